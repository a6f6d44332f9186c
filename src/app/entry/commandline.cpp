/*
 * Turns program arguments into a file list and carries that list as one text message between two
 * program runs. parse() makes the paths absolute, filesMessage() packs them for sending, and
 * parseFilesMessage() unpacks them on the other side. The two message functions must keep the same
 * prefix, separator and encoding.
 */
#include "app/entry/commandline.h"

#include <QDir>
#include <QUrl>

namespace Velto::VeltoApp {

namespace {

const char noSingleAppSwitch[] = "/nosingleapp";
const char openPrefix[] = "open ";
const char showMessage[] = "show";

QString encodedName(QString name)
{
    // The percent sign goes first; replaced second, it would also change the one in "%3F". "a?b%"
    // becomes "a%3Fb%25".
    name.replace(QLatin1Char('%'), QLatin1String("%25"));
    name.replace(QLatin1Char('?'), QLatin1String("%3F"));
    return name;
}

} // namespace

CommandLine CommandLine::parse(const QStringList &arguments, const QString &workingFolder)
{
    CommandLine result;
    const QDir base(workingFolder);
    for (int i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument.isEmpty())
            continue;
        if (argument.toLower() == QLatin1String(noSingleAppSwitch)) {
            result.singleInstance = false;
            continue;
        }
        // The running instance has another working folder: only absolute names mean the same file there.
        result.files.append(QDir::cleanPath(base.absoluteFilePath(argument)));
    }
    return result;
}

QString filesMessage(const QStringList &files)
{
    if (files.isEmpty())
        return QLatin1String(showMessage);
    QStringList encoded;
    encoded.reserve(files.size());
    for (const QString &file : files)
        encoded.append(encodedName(file));
    return QLatin1String(openPrefix) + encoded.join(QLatin1Char('?'));
}

bool parseFilesMessage(const QString &message, QStringList *files)
{
    // A null list is allowed: the call then just tells whether this is an "open" message.
    if (files)
        files->clear();
    if (!message.startsWith(QLatin1String(openPrefix)))
        return false;
    if (!files)
        return true;
    // Names arrive with their own "?" encoded, so each "?" left is a separator: "open /a?/b%3Fc"
    // gives "/a" and "/b?c".
    const QStringList parts = message.mid(int(qstrlen(openPrefix))).split(QLatin1Char('?'));
    for (const QString &part : parts) {
        if (!part.isEmpty())
            files->append(QUrl::fromPercentEncoding(part.toUtf8()));
    }
    return true;
}

} // namespace Velto::VeltoApp
