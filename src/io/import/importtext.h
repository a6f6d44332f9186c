#pragma once

#include <QtGlobal>

class QByteArray;
class QString;

namespace Velto::Persistence {

// Bounds on what the simple importers read: a larger file or more entries is refused with a message
// rather than filling memory or a map nobody can use.
constexpr qint64 maxImportFileBytes = 32 * 1024 * 1024;
constexpr int maxImportEntries = 100000;

// The whole file; throws Util::Exception with openFailure when it cannot be opened or read, and with a
// message of its own when it is larger than maxImportFileBytes.
QByteArray readImportFile(const QString &fileName, const QString &openFailure);

// Text of a file: a byte-order mark decides its Unicode encoding; otherwise valid UTF-8 is read as
// UTF-8, and anything else in the locale's encoding.
QString decodeImportText(const QByteArray &bytes);

// Throws Util::Exception when a file gave more than maxImportEntries entries.
void checkImportEntries(const QString &fileName, int count);

} // namespace Velto::Persistence
