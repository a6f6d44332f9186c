#pragma once

// The files an export writes beside its page or refers to, and the page's image sources pointed at
// the folder the images are written into.

#include <QString>
#include <QStringList>

namespace Velto::Document {
class DocumentObj;
}

namespace Velto::Persistence {

// The last component of a file name; empty for "", "." and "..", so that nothing lands outside the
// chosen folder.
QString bareImageFileName(const QString &name);
// The text view wraps image and table bodies in its own "pn" element, which browsers and validators
// do not know: a page written for them carries a div of that class instead, styled by the same rule.
QString htmlForBrowsers(QString page);
// Every image tag whose source is a local name gets folderName + "/" + its bare file name; sources with
// a scheme (http:, data: ...) stay. The text unchanged for an empty folder name.
QString prefixImageSources(const QString &html, const QString &folderName);
// With links, the bare names of the local files that hyperlink ideas and links in bodies point to; with
// images, "images" + the native separator + each image source the page points into that folder. In
// child order, repeats kept; empty for a null document or an invalid layer.
QStringList exportedFileNames(Document::DocumentObj *document, int layer, bool links, bool images);
// The local image sources and the local link targets (a file URL by its bare name, a relative one by
// its decoded path) of a page, each with the idea title (" " for an empty one), for the check that
// they exist beside the page.
void collectPageLinks(
    QStringList &linkTargets, QStringList &linkingIdeas, const QString &html, const QString &ideaTitle);
// The bare names DocExporter::writeImages writes, in writing order.
QStringList writtenImageNames(Document::DocumentObj *document);

} // namespace Velto::Persistence
