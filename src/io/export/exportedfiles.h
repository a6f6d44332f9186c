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
// Every image tag whose source is a local name gets folderName + "/" + its bare file name; sources with
// a scheme (http:, data: ...) stay. The text unchanged for an empty folder name.
QString prefixImageSources(const QString &html, const QString &folderName);
// With links, the bare names of the local files that hyperlink ideas and links in bodies point to; with
// images, "images" + the native separator + each image source the page points into that folder. In
// child order, repeats kept; empty for a null document or an invalid layer.
QStringList exportedFileNames(Document::DocumentObj *document, int layer, bool links, bool images);

} // namespace Velto::Persistence
