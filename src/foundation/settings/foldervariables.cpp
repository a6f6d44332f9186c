#include "foundation/settings/foldervariables.h"

#include "foundation/kernel/versionid.h"

#include <QCoreApplication>
#include <QStandardPaths>

namespace Velto::Util {

QString expandFolderVariables(const QString &text)
{
    if (!text.contains(QLatin1Char('%')))
        return text;
    // applicationDirPath() complains without an application object.
    const QString appDir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    const QString versionText = QCoreApplication::applicationVersion();
    const VersionId version(versionText);

    // The order matters: a value holding a later variable's name is expanded again by that step.
    QString result = text;
    result.replace(QLatin1String("%APPNAME%"), QCoreApplication::applicationName());
    result.replace(QLatin1String("%APPDIRPATH%"), appDir);
    result.replace(QLatin1String("%APPVERSION%"), versionText);
    result.replace(QLatin1String("%APPVERSIONMAJOR%"), QString::number(version.major()));
    result.replace(QLatin1String("%APPVERSIONMINOR%"), QString::number(version.minor()));
    result.replace(QLatin1String("%APPVERSIONPACHLEVEL%"), QString::number(version.patchLevel()));
    // Linux sessions name the user in USER; USERNAME is the Windows name, honoured when it is set.
    // Without this every user of a shared installation would get the same per-user folder.
    QString userName = qEnvironmentVariable("USERNAME");
    if (userName.isEmpty())
        userName = qEnvironmentVariable("USER");
    result.replace(QLatin1String("%USERNAME%"), userName);
    result.replace(
        QLatin1String("%USERDESKTOP%"), QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    result.replace(QLatin1String("%USERDOCUMENTS%"),
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    result.replace(
        QLatin1String("%USERHOME%"), QStandardPaths::writableLocation(QStandardPaths::HomeLocation));
    result.replace(
        QLatin1String("%USERAPPDATA%"), QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    result.replace(QLatin1String("%USERLOCALAPPDATA%"),
        QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation));
    return result;
}

} // namespace Velto::Util
