#pragma once

#include <QByteArray>
#include <QComboBox>
#include <QIcon>
#include <QLineEdit>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QUrl>
#include <QUuid>
#include <optional>

#include "widgets/namedpixmap.h"

class QFileInfo;
class QWidget;

// What the hyperlink editor widget and the hyperlink dialog share: the address text of a link, the
// link kinds' URL rules, the file choosers and the reading of a file to embed. Both forms have the
// same controls under the same names, so the lock state is applied to either.
namespace Velto::VeltoUtil::HyperlinkParts {

// Host, ":port", path, "?query" and "#fragment" of the URL, without scheme and slashes.
QString addressText(const QUrl &url);
// The text of the Other page: the URL's full text, empty for the texts of an empty address.
QString otherText(const QUrl &url);
// The URL of a web address as typed: kept when it starts with "http://" or "https:/", else "http://"
// is put in front.
QUrl webUrl(const QString &text);
// The URL with its path replaced (decoded mode). A relative path cannot follow an authority, so
// then the authority goes, and the result stays a valid link to the file.
QUrl withPath(QUrl url, const QString &path);
// The idea a URL points to: idea links allowed, no scheme, a fragment that is a known idea's QUuid.
// Null otherwise.
QUuid linkedIdea(const QUrl &url, bool ideaLinksAllowed, const QMap<QUuid, QString> &ideas);
// The URL of a link to the idea: only the QUuid's text (braces included) as its fragment.
QUrl ideaUrl(const QUuid &idea);

// Where the file chooser starts for the name in the file field.
QString browseStartFolder(
    const QString &fieldText, const QString &defaultFolder, const QString &documentFileName);
// The open and save choosers ("Open File", "Save File As", "All files (*.*)"), restricted when the
// option "restrictfiledialog" says so. The texts are translated in `context`. Empty on cancel.
QString chooseFileToOpen(QWidget *parent, const QString &startFolder, const char *context);
QString chooseFileToSave(QWidget *parent, const QString &startName, const char *context);

// Whether the file is larger than a document reads back embedded (256 MiB): it would save but never
// open again. Every way of embedding a file asks this and refuses with the same message.
bool tooLargeToEmbed(const QFileInfo &file);
QString tooLargeToEmbedText(const QFileInfo &file);

// Reads the whole file; a failure is shown and gives nothing.
std::optional<QByteArray> readFile(QWidget *parent, const QString &fileName);
// Writes the bytes as the whole file; a failure is shown.
void writeFile(QWidget *parent, const QString &fileName, const QByteArray &bytes);
// Checks that the file exists and is a regular file, asks whether to load it and reads it. Every
// refusal or failure is shown (texts in `context`) and gives nothing.
std::optional<QByteArray> askAndReadFileToEmbed(
    QWidget *parent, const QString &fileName, const char *context);

// Read-only fields and disabled kind and file buttons while the link is locked.
template <class Form> void applyLock(Form *form, bool locked)
{
    for (QLineEdit *edit :
        { form->titleLE, form->urlPathLE, form->fileNameLE, form->adressLE, form->emailAddressLE })
        edit->setReadOnly(locked);
    if (QLineEdit *edit = form->ideaCB->lineEdit())
        edit->setReadOnly(locked);
    for (QWidget *control :
        { static_cast<QWidget *>(form->hyperlinkTypeBG), static_cast<QWidget *>(form->fileContainedCB),
            static_cast<QWidget *>(form->saveFilePB), static_cast<QWidget *>(form->browseFileNamePB) })
        control->setEnabled(!locked);
}

// The pictures of the five kind buttons.
template <class Form> void setKindIcons(Form *form)
{
    using Velto::UIUtil::namedPixmap;
    form->fileTypeRB->setIcon(QIcon(namedPixmap(QStringLiteral("filelink"))));
    form->webTypeRB->setIcon(QIcon(namedPixmap(QStringLiteral("weblink"))));
    form->mailTypeRB->setIcon(QIcon(namedPixmap(QStringLiteral("maillink"))));
    form->otherTypeRB->setIcon(QIcon(namedPixmap(QStringLiteral("hyperlink"))));
    form->ideaTypeRB->setIcon(QIcon(namedPixmap(QStringLiteral("mindmap"))));
}

// Fills the idea chooser with (text, QUuid) entries; the idea kind is offered only with entries.
template <class Form> void fillIdeas(Form *form, const QList<QPair<QString, QUuid>> &entries)
{
    form->ideaCB->clear();
    for (const auto &entry : entries)
        form->ideaCB->addItem(entry.first, entry.second);
    form->ideaTypeRB->setEnabled(!entries.isEmpty());
}

} // namespace Velto::VeltoUtil::HyperlinkParts
