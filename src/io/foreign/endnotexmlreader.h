#pragma once

#include <QList>

class QString;

namespace Velto::BibRefLib {
class BibRefStruct;
}

namespace Velto::Persistence {

struct BibXmlNode;

// Reads the XML reference lists that EndNote exports: "records" holding one "record" per reference,
// whose values EndNote wraps in further elements (such as "style").
class EndNoteXMLReader
{
public:
    // Well-formed XML with a "records" element anywhere.
    static bool canRead(const QString &text);
    // One reference per "record" element anywhere, in document order; empty for text that does not
    // parse. A record with nothing known stays an empty "misc" reference.
    static QList<BibRefLib::BibRefStruct> read(const QString &text);
    // Reads the node and everything below it into the record; a later element of a name replaces the
    // earlier one's value, except "author", which is appended.
    static void readElement(const BibXmlNode &node, BibRefLib::BibRefStruct &record);
    // The reference type of an EndNote type name, in any letter case; "misc" for names without a row.
    static int refTypeFromName(const QString &name);
};

} // namespace Velto::Persistence
