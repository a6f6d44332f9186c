#pragma once

#include <QByteArray>
#include <QString>

namespace Velto::Util {

// Whole files as raw bytes (no text or line-end conversion). Every failure throws
// Velto::Util::Exception with a message naming the file.
class BlobIO
{
public:
    static QByteArray readFile(const QString &fileName);
    // Replaces the file's content as a whole: the new bytes go to a temporary file that takes the
    // old one's place only when everything was written, so a failure leaves the old content. Only
    // in a folder where no temporary file can be made is the file overwritten directly.
    // Returns true; never returns false.
    static bool writeFile(const QString &fileName, const QByteArray &data);
};

} // namespace Velto::Util
