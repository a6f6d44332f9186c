#pragma once

#include <QList>

class QString;

namespace Velto::BibRefLib {
class BibRefStruct;
}

namespace Velto::Persistence {

struct BibXmlNode;

// Reads PubMed's XML article sets ("PubmedArticleSet" with one "PubmedArticle" per citation). Element
// names are compared in lower case and only the elements on the path to an article's journal, authors,
// title, pages, abstract and date are read.
class PubMedXMLReader
{
public:
    // Well-formed XML whose top-level element is "pubmedarticleset".
    static bool canRead(const QString &text);
    // One reference per article; empty for text that does not parse or holds no article set.
    static QList<BibRefLib::BibRefStruct> read(const QString &text);

    static QList<BibRefLib::BibRefStruct> readArticleSet(const BibXmlNode &set);
    static void readPubmedArticle(const BibXmlNode &article, BibRefLib::BibRefStruct &record);
    static void readMedlineCitation(const BibXmlNode &citation, BibRefLib::BibRefStruct &record);
    static void readArticle(const BibXmlNode &article, BibRefLib::BibRefStruct &record);
    // "journal": the title, then the volume, issue and publication date when there are any.
    static void readJournal(const BibXmlNode &journal, BibRefLib::BibRefStruct &record);
    // "Vol. 12 Issue No. 3 ( Jan 2005 )"; also sets the year and month of the publication date.
    static QString journalIssueText(const BibXmlNode &issue, BibRefLib::BibRefStruct &record);
    // "author": the names joined with ";".
    static void readAuthorList(const BibXmlNode &list, BibRefLib::BibRefStruct &record);
    // "Last, First".
    static QString authorName(const BibXmlNode &author);
    // The article's own date replaces the year and month of the journal issue, both always.
    static void readArticleDate(const BibXmlNode &date, BibRefLib::BibRefStruct &record);
};

} // namespace Velto::Persistence
