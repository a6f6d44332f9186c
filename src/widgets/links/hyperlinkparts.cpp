/*
 * Turns link addresses into field text and back, and handles the file side of embedding and
 * saving. The URL functions keep no state and work only on their arguments. The file functions
 * show their choosers and messages over the given parent. A failed read or write arrives as an
 * exception that is caught and shown here, so a caller of a read sees just an optional without a
 * value.
 */
#include "widgets/links/hyperlinkparts.h"

#include "foundation/io/blobio.h"
#include "foundation/kernel/exception.h"
#include "foundation/settings/settingsvariablecontainersingleton.h"
#include "foundation/text/valuetext.h"
#include "widgets/filedialog.h"
#include "widgets/messageboxes.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace Velto::VeltoUtil::HyperlinkParts {

QString addressText(const QUrl &url)
{
    // Port -1 is QUrl's sign for no port in the URL. For scheme http, host h, port 8080, path /a,
    // query q=1 and fragment top the result is "h:8080/a?q=1#top".
    QString text = url.host(QUrl::FullyDecoded);
    if (url.port() != -1)
        text += QLatin1Char(':') + QString::number(url.port());
    text += url.path(QUrl::FullyDecoded);
    // The query stays encoded while host and path are decoded: a "%26" inside a value would
    // otherwise turn into "&" and read as a separator.
    if (!url.query(QUrl::FullyEncoded).isEmpty())
        text += QLatin1Char('?') + url.query(QUrl::FullyEncoded);
    if (!url.fragment().isEmpty())
        text += QLatin1Char('#') + url.fragment();
    return text;
}

QString otherText(const QUrl &url)
{
    const QString text = url.toString();
    if (text == QLatin1String("://") || text == QLatin1String("//") || text == QLatin1String("///"))
        return QString();
    return text;
}

QUrl webUrl(const QString &text)
{
    if (text.startsWith(QLatin1String("http://")) || text.startsWith(QLatin1String("https:/")))
        return QUrl(text, QUrl::TolerantMode);
    return QUrl(QStringLiteral("http://%1").arg(text), QUrl::TolerantMode);
}

QUrl withPath(QUrl url, const QString &path)
{
    if (QFileInfo(path).isRelative())
        url.setAuthority(QString());
    // Decoded mode takes a percent sign as part of the file name, so "50%.txt" is stored as
    // "50%25.txt" and reads back unchanged.
    url.setPath(path, QUrl::DecodedMode);
    return url;
}

QUuid linkedIdea(const QUrl &url, bool ideaLinksAllowed, const QMap<QUuid, QString> &ideas)
{
    // A URL with a scheme is ruled out first, because the fragment of a web address is a place in
    // that page and not an idea.
    if (!ideaLinksAllowed || !url.scheme().isEmpty())
        return QUuid();
    // Text that is no QUuid parses to a null one, and an idea missing from the map is turned into
    // null as well, so callers need just one test.
    const QUuid idea(url.fragment(QUrl::FullyDecoded));
    return !idea.isNull() && ideas.contains(idea) ? idea : QUuid();
}

QUrl ideaUrl(const QUuid &idea)
{
    QUrl url;
    url.setFragment(idea.toString());
    return url;
}

QString browseStartFolder(
    const QString &fieldText, const QString &defaultFolder, const QString &documentFileName)
{
    // With the document /d/doc, the field "img/a.png" starts in /d, the document's folder, and not
    // in /d/img. An absolute "/x/a.png" starts in /x whatever the document is. A relative name
    // without a document file is handed on as it stands.
    if (fieldText.isEmpty())
        return defaultFolder;
    const QFileInfo file(fieldText);
    if (file.isRelative())
        return documentFileName.isEmpty() ? fieldText : QFileInfo(documentFileName).path();
    return file.path();
}

namespace {

// The general option lives in the application's options, above this module; its value is in the store.
bool restrictedChooser()
{
    return Velto::UIUtil::SettingsVariableContainerSingleton::instance()
        ->peekValue(QStringLiteral("restrictfiledialog"))
        .toBool();
}

} // namespace

bool tooLargeToEmbed(const QFileInfo &file)
{
    // A missing file or a folder gives false, so this does not replace an existence check. A file
    // of exactly the maximum size still passes.
    return file.isFile() && file.size() > Velto::UIUtil::maxUncompressedSize;
}

QString tooLargeToEmbedText(const QFileInfo &file)
{
    // The context is fixed here, unlike in the functions that take one, so both forms share a
    // single translation. The limit is divided down from bytes to whole MiB.
    return QCoreApplication::translate("Velto::VeltoUtil::HyperlinkParts",
        "The file %1 is larger than %2 MiB and cannot be embedded in the document.")
        .arg(file.fileName())
        .arg(Velto::UIUtil::maxUncompressedSize / (1024 * 1024));
}

QString chooseFileToOpen(QWidget *parent, const QString &startFolder, const char *context)
{
    return Velto::UIUtil::FileDialog::getOpenFileName(restrictedChooser(), parent,
        QCoreApplication::translate(context, "Open File"), startFolder,
        QCoreApplication::translate(context, "All files (*.*)"));
}

QString chooseFileToSave(QWidget *parent, const QString &startName, const char *context)
{
    return Velto::UIUtil::FileDialog::getSaveFileName(restrictedChooser(), parent,
        QCoreApplication::translate(context, "Save File As"), startName,
        QCoreApplication::translate(context, "All files (*.*)"));
}

std::optional<QByteArray> readFile(QWidget *parent, const QString &fileName)
{
    // The size is tested here too, as this function can be called without the question below and a
    // file can grow while that question is open. Throwing sends the refusal through the same
    // message path as a read error.
    try {
        const QFileInfo info(fileName);
        if (tooLargeToEmbed(info))
            throw Velto::Util::Exception(tooLargeToEmbedText(info));
        return Velto::Util::BlobIO::readFile(fileName);
    } catch (const Velto::Util::Exception &failure) {
        Velto::UIUtil::showFatalError(parent, failure);
        return std::nullopt;
    }
}

void writeFile(QWidget *parent, const QString &fileName, const QByteArray &bytes)
{
    try {
        // The exception ends here, so the caller gets no sign of a failed write; only the user
        // sees the message.
        Velto::Util::BlobIO::writeFile(fileName, bytes);
    } catch (const Velto::Util::Exception &failure) {
        Velto::UIUtil::showFatalError(parent, failure);
    }
}

std::optional<QByteArray> askAndReadFileToEmbed(QWidget *parent, const QString &fileName, const char *context)
{
    const QFileInfo file(fileName);
    // Existence comes before the file type because a missing file is not a regular file either and
    // would get the wrong message.
    if (!file.exists()) {
        Velto::UIUtil::warningMessage(parent, QCoreApplication::translate(context, "File not found"),
            QCoreApplication::translate(context, "Failed to find file %1.").arg(file.fileName()));
        return std::nullopt;
    }
    if (!file.isFile()) {
        Velto::UIUtil::warningMessage(parent,
            QCoreApplication::translate(context, "File is not a regular file"),
            QCoreApplication::translate(context, "File %1 is not a regular file.").arg(file.fileName()));
        return std::nullopt;
    }
    // Checked before the question, so the user is not asked about a file that would be refused
    // after a Yes.
    if (tooLargeToEmbed(file)) {
        Velto::UIUtil::warningMessage(
            parent, QCoreApplication::translate(context, "File is too large"), tooLargeToEmbedText(file));
        return std::nullopt;
    }
    const auto answer = Velto::UIUtil::informationMessage(parent,
        QCoreApplication::translate(context, "Do you want to load the file?"),
        QCoreApplication::translate(
            context, "Do you want to load this file into the document (size %1 bytes)?")
            .arg(file.size()),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    // Any answer other than Yes loads nothing, and unlike the refusals above it shows no further
    // message.
    if (answer != QMessageBox::Yes)
        return std::nullopt;
    return readFile(parent, fileName);
}

} // namespace Velto::VeltoUtil::HyperlinkParts
