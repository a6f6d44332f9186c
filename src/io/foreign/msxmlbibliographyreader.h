#pragma once

#include <QList>

class QString;

namespace Velto::BibRefLib {
class BibRefStruct;
}

namespace Velto::Persistence {

struct BibXmlNode;

// Reads Microsoft Office's bibliography source lists ("Sources" in the Office bibliography namespace,
// one "Source" per reference). Names are compared by their local names, without prefix. The element
// and source-type tables serve the writer too.
class MSXmlBibliographyReader
{
public:
    // Well-formed, namespace-correct XML whose top-level element is "source" or "sources" (any case).
    static bool canRead(const QString &text);
    // One reference per "Source" of a top-level "Sources" element, or the one of a top-level "Source".
    static QList<BibRefLib::BibRefStruct> read(const QString &text);
    // One reference from a text holding a single "Source"; an empty one without type otherwise.
    static BibRefLib::BibRefStruct referenceFromSourceXml(const QString &text);

    static QList<BibRefLib::BibRefStruct> readSources(const BibXmlNode &sources);
    static void readSource(const BibXmlNode &source, BibRefLib::BibRefStruct &record);
    // The "Author", "Editor" and "Translator" roles of a source's "Author" element.
    static void readContributors(const BibXmlNode &author, BibRefLib::BibRefStruct &record);
    // The persons of the role's last "NameList", joined with "; ".
    static QString nameList(const BibXmlNode &role);
    // The non-empty parts Last, Middle and First joined with ",".
    static QString personName(const BibXmlNode &person);

    // The type of a "SourceType" text in any case; 0 for a text without a row.
    static int refTypeFromSourceType(const QString &text);
    // The field of an element name in any case; 0 for a name without a row.
    static int fieldFromElementName(const QString &name);
    // The name the writer gives a type: its first row, "Miscellaneous" when it has none.
    static QString sourceTypeName(int type);
    // The element name the writer gives a field; empty when it has none.
    static QString elementNameOfField(int field);
};

} // namespace Velto::Persistence
