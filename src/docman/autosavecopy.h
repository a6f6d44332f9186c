#pragma once

#include <QString>

class QObject;

namespace Velto::DocMan {

// What a document last saw of its autosave copy (size and modification time), so that autosave
// never replaces a copy that another run or program wrote since. The record lives on the document.
void rememberAutoSaveCopy(QObject *document, const QString &copy);
// True when the copy does not exist or is as the document last read or wrote it.
bool autoSaveCopyIsOurs(const QObject *document, const QString &copy);

} // namespace Velto::DocMan
