/*
 * Works out the user's folder paths and, on request, makes the folders. Two helpers do most of the
 * work: copiedFolder fills a new folder from its installation counterpart, while emptyFolder only
 * makes the directory. The icons folder has its own logic because it lies elsewhere and has a
 * translated name. A path is returned even when a folder could not be made, so the result does not
 * tell success from failure.
 */
#include "app/folders/userveltofolders.h"

#include "app/folders/veltoinstallationinfo.h"
#include "foundation/io/fileutils.h"
#include "foundation/settings/settings.h"

#include <QCoreApplication>
#include <QDir>

namespace Velto::VeltoUtil {

namespace {

QString userFolderPath(const char *name)
{
    // The base is turned to "/" before joining and the whole path back afterwards, so the result
    // never mixes separators.
    return QDir::toNativeSeparators(QDir::fromNativeSeparators(Util::userApplicationDataFolder(false))
        + QLatin1Char('/') + QLatin1String(name));
}

// A user folder that mirrors an installation folder.
QString copiedFolder(const char *name, const QString &installed, bool create, bool update)
{
    const QString folder = userFolderPath(name);
    if (!create)
        return folder;
    // With create alone an existing folder is left as it is, so a template the user deleted stays
    // away; with update it is copied in again as a missing file.
    if (!Util::folderExists(folder)) {
        if (Util::ensureFolderExists(folder))
            Util::copyFolderContents(installed, folder);
    } else if (update) {
        Util::updateFolderContents(installed, folder);
    }
    return folder;
}

QString emptyFolder(const char *name, bool create)
{
    const QString folder = userFolderPath(name);
    if (create)
        Util::ensureFolderExists(folder);
    return folder;
}

} // namespace

QString UserVeltoFolders::templatesFolder(bool create, bool update)
{
    // The installation folder is looked up even when create is false, so the exception
    // VeltoInstallationInfo throws for missing settings can come out of here, as with the other
    // copied folders.
    return copiedFolder("Templates", VeltoInstallationInfo::templatesFolder(), create, update);
}

QString UserVeltoFolders::profilesFolder(bool create, bool)
{
    return emptyFolder("Profiles", create);
}

QString UserVeltoFolders::iconsFolder(bool create, bool)
{
    const QString base = Util::userPicturesFolder();
    if (!Util::folderExists(base))
        return base;
    // The name depends on the translation in use, so another program language can lead to another
    // folder.
    const QString name
        = QCoreApplication::translate("VeltoUtil::UserVeltoFolders", "My Icons", "Name of icons folder");
    QDir dir(base);
    if (!create)
        return QDir::toNativeSeparators(dir.filePath(name));
    // A plain file of this name also passes the exists test; cd then fails and the pictures folder
    // is returned instead.
    if (!dir.exists(name) && !dir.mkdir(name))
        return base;
    if (!dir.cd(name))
        return base;
    return QDir::toNativeSeparators(dir.absolutePath());
}

QString UserVeltoFolders::dictionariesFolder(bool create, bool)
{
    return emptyFolder("Dictionaries", create);
}

QString UserVeltoFolders::stylesFolder(bool create, bool update)
{
    return copiedFolder("Styles", VeltoInstallationInfo::stylesFolder(), create, update);
}

QString UserVeltoFolders::phraseBanksFolder(bool create, bool update)
{
    return copiedFolder("Phrasebanks", VeltoInstallationInfo::phraseBanksFolder(), create, update);
}

QString UserVeltoFolders::examplesFolder(bool create, bool update)
{
    return copiedFolder("Examples", VeltoInstallationInfo::examplesFolder(), create, update);
}

// The examples folder has no flag here. For profiles, icons and dictionaries the second argument
// has no effect, as those methods ignore it.
void UserVeltoFolders::createUserFolders(
    bool templates, bool profiles, bool icons, bool dictionaries, bool styles, bool phraseBanks)
{
    if (templates)
        templatesFolder(true, true);
    if (profiles)
        profilesFolder(true, true);
    if (icons)
        iconsFolder(true, true);
    if (dictionaries)
        dictionariesFolder(true, true);
    if (styles)
        stylesFolder(true, true);
    if (phraseBanks)
        phraseBanksFolder(true, true);
}

} // namespace Velto::VeltoUtil
