#pragma once

#include <QString>
#include <QStringList>

namespace Velto::VeltoApp {

// What the program takes from its arguments. Switches are recognised by their whole name only
// ("/nosingleapp" in any case); every other non-empty argument names a file to open, so an absolute
// path, which starts with "/" here, is a file and never a switch.
struct CommandLine
{
    QStringList files; // absolute paths, in command-line order
    bool singleInstance = true;

    // `arguments` includes the program name; relative file names are made absolute against `workingFolder`.
    static CommandLine parse(const QStringList &arguments, const QString &workingFolder);
};

// The message a second start hands to the running instance: "show" without files, otherwise "open "
// and the file names joined by "?". Each name is percent-encoded ("%" and "?") first, so a name that
// holds either character arrives whole.
QString filesMessage(const QStringList &files);
// The files of an "open" message, decoded; false (and no files) for any other message.
bool parseFilesMessage(const QString &message, QStringList *files);

} // namespace Velto::VeltoApp
