#pragma once

#include <QList>

class QString;
class QXmlStreamWriter;

namespace Velto::BibRefLib {
class BibRefStruct;
}

namespace Velto::Persistence {

// Writes references as a Microsoft Office bibliography source list, the file Word reads as its list
// of sources. Every element is in the default namespace; the tables are the reader's.
class MSXmlBibliographyWriter
{
public:
    // The whole document: the declaration, "Sources" with its namespace attributes, one "Source" each.
    static void write(const QList<BibRefLib::BibRefStruct> &records, QXmlStreamWriter &writer);
    // One "Source". Works on a copy: a record without tag or id gets them in what is written only.
    static void writeSource(const BibRefLib::BibRefStruct &record, QXmlStreamWriter &writer);
    // "NameList" with one "Person" per ";"-separated person of "Last, Middle, First" parts.
    static void writeNameList(const QString &personText, QXmlStreamWriter &writer);

    static QString sourceTypeName(int type);
    static QString elementNameOfField(int field);
};

} // namespace Velto::Persistence
