#pragma once

#include <QStringList>

namespace Velto::VeltoUtil {

// The "title" of every text idea ("Text" element) of a document file, in file order, duplicates
// kept, without loading the document. Empty for a missing file or one that is not XML.
QStringList readTextIdeaTitles(const QString &path);

} // namespace Velto::VeltoUtil
