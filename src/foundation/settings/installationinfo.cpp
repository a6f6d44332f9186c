#include "foundation/settings/installationinfo.h"

#include "foundation/settings/settings.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QSettings>

namespace Velto::Util {

InstallationInfo::InstallationInfo()
{
    const QSettings *global = Settings::globalSettings();
    if (!global)
        return;
    const QString folder = global->value(QStringLiteral("ProgramInstallFolder")).toString();
    m_programInstallFolder = folder.isEmpty() ? QString() : QDir::cleanPath(folder);
    if (m_programInstallFolder.isEmpty()) {
        qDebug("InstallationInfo::InstallationInfo() failed to find installation information in registry");
        if (QCoreApplication::instance())
            m_programInstallFolder = QCoreApplication::applicationDirPath();
    }
}

QString InstallationInfo::programInstallFolder()
{
    return instance()->m_programInstallFolder;
}

} // namespace Velto::Util
