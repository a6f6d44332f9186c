/*
 * Builds the key by which equal looks share one record. A field added to LookValues must be added
 * here too, or looks differing only in it would share.
 */
#include "foundation/gui/sharedlook.h"

namespace Velto::UIUtil {

RecordKey LookValues::key() const
{
    RecordKey key;
    key.addFont(font);
    for (const QColor *color : { &fillColor, &textColor, &lineColor })
        key.addColor(*color);
    key.add(lineWidth);
    key.add(fillStyle);
    return key;
}

} // namespace Velto::UIUtil
