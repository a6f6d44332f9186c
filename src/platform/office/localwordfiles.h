#pragma once

#include "platform/office/localworddocument.h"

#include <QPair>
#include <QVector>

namespace Velto::Platform::LocalWordFiles {

// Pictures larger than this are left out: a hostile file must not make the program decode it.
constexpr qint64 maxPicturePixels = 64 * 1024 * 1024;
// Pages larger than this are not read.
constexpr qint64 maxHtmlSize = 64 * 1024 * 1024;

// Reads a picture file and re-encodes it as PNG into the picture; false with a reason otherwise.
bool loadPicture(const QString &path, LocalWordDocument::Picture &picture, QString *error);
// The members of a .docx package holding the document.
QVector<QPair<QString, QByteArray>> docxMembers(const LocalWordDocument &document);
// Whether another program holds the file open: it leaves its lock or owner file beside it.
bool openElsewhere(const QString &path);
// Text with the characters XML 1.0 does not allow dropped (lone surrogates among them).
QString xmlSafe(const QString &text);
// Reads one bibliography "Source" element (in the Office bibliography namespace or none) into a
// source of the document's list; false with a reason for anything else.
bool readSource(const QString &xml, LocalWordDocument::Source &source, QString *error);
// Fills an empty document from an HTML page: paragraphs, headings, bold, italic and underline, and
// each picture as a picture linked to its file. Pictures outside the page's folder are left out.
bool readHtml(const QString &path, LocalWordDocument &document, QString *error);

} // namespace Velto::Platform::LocalWordFiles
