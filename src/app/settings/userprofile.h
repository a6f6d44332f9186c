#pragma once

#include <QCoreApplication>
#include <QString>

#include <functional>

class QDomDocument;

namespace Velto::SettingsUI {

// A user profile: the program-wide settings marked for profiles, the recent files and the favourite
// clip-art folders in one XML file (UTF-16 little-endian without byte-order mark, root element
// "VeltoUserProfile"). The access-control password is never part of a profile.
class UserProfile
{
    Q_DECLARE_TR_FUNCTIONS(Velto::SettingsUI::UserProfile)
public:
    // The profile's text as it is written.
    static QString text();
    // Writes the profile, replacing the file. Throws Util::Exception when the file cannot be written.
    static void save(const QString &fileName);
    // Reads and checks the whole file first, then replaces the profile settings, the recent files and
    // the favourite folders. Throws Util::Exception (and changes nothing) for a file that cannot be
    // read, is not well-formed XML (the parser's message with ", line N, column M") or holds a value
    // that does not fit its setting. `lastStep` (may be empty) runs after the lists were read. False
    // when a step of the restore reported failure; the steps before it have taken effect.
    static bool restore(
        const QString &fileName, const std::function<bool(const QDomDocument *)> &lastStep = {});

    // Profiles larger than this are refused unread.
    static constexpr qint64 maxFileBytes = 16 * 1024 * 1024;
};

} // namespace Velto::SettingsUI
