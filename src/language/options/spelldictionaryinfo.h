#pragma once

#include <QString>

namespace Velto::SpellOptionsUI {

// What a dictionary folder's "info.xml" says of its dictionary: the attributes of its "dictionary"
// element.
class SpellDictionaryInfo
{
public:
    static constexpr int LineLimit = 100000;
    static constexpr qint64 LargestFile = 64 * 1024 * 1024;

    // Every field stays empty for a missing, unreadable, too large or unparsable file.
    void read(const QString &path);

    QString lang;
    QString variation;
    QString affixfile;
    QString dicfile;
    QString infofile;
    QString shorttitle;
    QString longtitle;
    QString comment;
};

} // namespace Velto::SpellOptionsUI
