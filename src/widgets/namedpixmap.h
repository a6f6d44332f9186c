#pragma once

#include <QPixmap>
#include <QString>
#include <functional>

namespace Velto::UIUtil {

// Pictures by short lower-case name ("filelink", "launch", ...). The pixmap database lives above this
// module, so the application installs the lookup at start-up; without one, or for a name it lacks,
// the result is a null picture.
QPixmap namedPixmap(const QString &name);
// Null clears the lookup.
void setNamedPixmapLookup(std::function<QPixmap(const QString &name)> lookup);

} // namespace Velto::UIUtil
