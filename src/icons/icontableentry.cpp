/*
 * Maps a year to one of three static icon tables; 2017, for example, gets the default one.
 */
#include "icons/icontableentry.h"

namespace Velto {
namespace IconDB {

const IconTableEntry *iconTableForYear(int year)
{
    switch (year) {
    case 2015:
        return iconTable2015;
    case 2018:
        return iconTable2018;
    default:
        return defaultIconTable;
    }
}

} // namespace IconDB
} // namespace Velto
