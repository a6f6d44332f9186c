#pragma once

#include <cstdint>

namespace Velto {
namespace IconDB {

// One row of a static icon table: the picture of one icon in one size and mode. A table is a constant
// array of rows, the rows of one icon standing together, closed by a row whose iconName is null, so a
// reader needs no row count.
struct IconTableEntry
{
    const char *iconName; // as written in the table ("AddUser"); look-ups lower-case it for their keys
    const char *resourcePath; // below ":/", never null; empty where the set has no picture
    std::int32_t mode; // QIcon::Normal (0), QIcon::Disabled (1) or QIcon::Active (2)
    std::int32_t size; // edge of the square picture in pixels
};

// The icon sets: the default one (for the years 2013 and none), the 2015 one and the 2018 one.
extern const IconTableEntry defaultIconTable[];
extern const IconTableEntry iconTable2015[];
extern const IconTableEntry iconTable2018[];

// The table of the icon set of the given year: 2015 and 2018 have their own, every other year the default.
const IconTableEntry *iconTableForYear(int year);

} // namespace IconDB
} // namespace Velto
