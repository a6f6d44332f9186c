#pragma once

#include <QList>

class QString;

namespace Velto::BibRefLib {
class BibRefStruct;
}

namespace Velto::Persistence {

// Reads tagged reference text: RIS lines ("TY  - JOUR", "AU  - Smith, J.", "ER  -") and, for a few
// tags, the older "%"-tagged form ("%0", "%A", "%~"). A record begins at each start tag and runs to the
// next one; an end tag does not close it.
class RISReader
{
public:
    // Longer texts are refused at once.
    static constexpr int maxTextLength = 10000000;

    // A start tag, and an end tag or at least three lines with a known tag.
    static bool canRead(const QString &text);
    // The records of the text; empty when canRead is false.
    static QList<BibRefLib::BibRefStruct> read(const QString &text);

    // The first two characters; empty for a shorter line.
    static QString tagOfLine(const QString &line);
    // The line from its fourth character, without the blanks and the "-" that separate it from the tag.
    static QString valueOfLine(const QString &line);
    // The line's tag is a tag of the table, or an alternative "%" tag (exact, with case).
    static bool isTagLine(const QString &line);
    // The field a tag fills; 0 for a tag that fills none or is not in the table.
    static int fieldForTag(const QString &tag);
    // The reference type of a type code or type name, in any letter case; "misc" for anything else.
    static int refTypeFromName(const QString &value);
};

} // namespace Velto::Persistence
