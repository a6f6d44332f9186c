#pragma once

#include <QString>

namespace Velto::VeltoUtil {

// The user's own folders in the running version's user data folder (the icons folder lives in the
// user's pictures folder). With `create` a missing folder is made, and the copies of installation
// folders are filled from them; with `update` as well, files of the installation that are missing
// or newer than the user's copy are copied over. The user's own files are never deleted.
// Results use native separators.
class UserVeltoFolders
{
public:
    static QString templatesFolder(bool create, bool update);
    static QString profilesFolder(bool create, bool update);
    static QString iconsFolder(bool create, bool update);
    static QString dictionariesFolder(bool create, bool update);
    static QString stylesFolder(bool create, bool update);
    static QString phraseBanksFolder(bool create, bool update);
    static QString examplesFolder(bool create, bool update);

    // The first-run creation: every folder whose flag is set, created and updated.
    static void createUserFolders(
        bool templates, bool profiles, bool icons, bool dictionaries, bool styles, bool phraseBanks);
};

} // namespace Velto::VeltoUtil
