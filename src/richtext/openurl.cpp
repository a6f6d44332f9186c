/*
 * Turns a target into a URL, asks the confirmation hook when that URL could run something, then
 * hands it to the installed opener or to the desktop. Both hooks are shared by the whole process
 * and live in function statics that the setters replace. The QUrl overload goes through the string
 * one, so the same checks apply to it.
 */
#include "richtext/openurl.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace Velto::UIUtil {

namespace {

std::function<bool(const QUrl &)> &opener()
{
    static std::function<bool(const QUrl &)> hook;
    return hook;
}

std::function<bool(const QUrl &)> &confirmation()
{
    static std::function<bool(const QUrl &)> hook;
    return hook;
}

// Whether opening the URL could start a program rather than show a page, a mail form or a document.
bool needsConfirmation(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")
        || scheme == QLatin1String("mailto"))
        return false;
    if (scheme != QLatin1String("file"))
        return true;
    // A folder may carry the execute bit without being a program, hence isFile(). A ".desktop"
    // name asks even without that bit.
    const QFileInfo info(url.toLocalFile());
    return (info.isFile() && info.isExecutable())
        || info.suffix().compare(QLatin1String("desktop"), Qt::CaseInsensitive) == 0;
}

} // namespace

QString encodeUrlWhitespace(const QString &text)
{
    QString encoded = text;
    // Percent signs are left alone, so a text already encoded is not encoded twice.
    encoded.replace(QLatin1Char('\n'), QLatin1String("%0D%0A"));
    encoded.replace(QLatin1Char('\t'), QLatin1String("%09"));
    encoded.replace(QLatin1Char(' '), QLatin1String("%20"));
    return encoded;
}

bool openUrl(const QString &target, int *error)
{
    QUrl url;
    // "file:notes.txt" is read as the path "notes.txt" and made absolute against the working
    // directory.
    if (target.startsWith(QLatin1String("file:")) && !target.startsWith(QLatin1String("file:///")))
        url = QUrl::fromLocalFile(QFileInfo(target.mid(5)).absoluteFilePath());
    else if (!target.isEmpty() && QFileInfo::exists(target))
        url = QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath());
    else
        url = QUrl(target, QUrl::TolerantMode);

    if (url.isValid() && needsConfirmation(url) && !(confirmation() && confirmation()(url))) {
        if (error)
            *error = openUrlDeclined;
        return false;
    }
    // After a success error keeps the value the caller gave it.
    const bool opened = url.isValid() && (opener() ? opener()(url) : QDesktopServices::openUrl(url));
    if (!opened && error)
        *error = -1;
    return opened;
}

bool openUrl(const QUrl &url, int *error)
{
    return openUrl(encodeUrlWhitespace(url.toString()), error);
}

void setUrlOpener(std::function<bool(const QUrl &)> hook)
{
    opener() = std::move(hook);
}

void setUrlOpenConfirmation(std::function<bool(const QUrl &)> hook)
{
    confirmation() = std::move(hook);
}

} // namespace Velto::UIUtil
