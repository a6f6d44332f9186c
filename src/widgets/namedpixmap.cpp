/*
 * Forwards picture names to a lookup function held in a function-local static, which
 * setNamedPixmapLookup() replaces; while it is empty, the result is a null picture.
 */
#include "widgets/namedpixmap.h"

namespace Velto::UIUtil {

namespace {

std::function<QPixmap(const QString &)> &namedPixmapLookup()
{
    static std::function<QPixmap(const QString &)> lookup;
    return lookup;
}

} // namespace

QPixmap namedPixmap(const QString &name)
{
    const auto &lookup = namedPixmapLookup();
    return lookup ? lookup(name) : QPixmap();
}

void setNamedPixmapLookup(std::function<QPixmap(const QString &)> lookup)
{
    namedPixmapLookup() = std::move(lookup);
}

} // namespace Velto::UIUtil
