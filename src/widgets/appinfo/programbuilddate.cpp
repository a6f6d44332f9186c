#include "widgets/appinfo/programbuilddate.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>

namespace Velto::UIUtil {

// Defined in the source file that the build generates (seconds since 1970 in UTC; 0 when unknown).
extern const qint64 buildTimeStamp;

QDateTime programBuildDate()
{
    if (buildTimeStamp > 0)
        return QDateTime::fromSecsSinceEpoch(buildTimeStamp, Qt::UTC);
    if (!QCoreApplication::instance())
        return QDateTime();
    const QFileInfo program(QCoreApplication::applicationFilePath());
    if (!program.exists())
        return QDateTime();
    // Not every file system keeps a creation time.
    const QDateTime created = program.birthTime();
    return (created.isValid() ? created : program.lastModified()).toUTC();
}

} // namespace Velto::UIUtil
