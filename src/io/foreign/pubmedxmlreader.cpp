/*
 * Turns PubMed article-set XML into one reference record per article. read() parses the text into
 * a node tree and walks down it with one function per element level; each passes on the same
 * record by reference, and the lower levels fill it in. canRead() only scans the text and builds
 * no tree. Nothing is kept between calls. Fields are written as their elements are met, so where
 * two elements supply the same field, their order in the document matters.
 */
#include "io/foreign/pubmedxmlreader.h"

#include "io/foreign/bibxmltree.h"
#include "references/model/bibrefstruct.h"
#include "references/model/bibutils.h"

#include <QStringList>

namespace Velto::Persistence {

using namespace BibRefLib::BibUtils;

namespace {

bool pubMedIs(const BibXmlNode *element, const char *lowerName)
{
    return element->name.compare(QLatin1String(lowerName), Qt::CaseInsensitive) == 0;
}

// Only whitespace at the two ends is removed; line breaks inside a long title or abstract stay as
// allText() delivers them.
QString pubMedText(const BibXmlNode *element)
{
    return element->allText().trimmed();
}

// The text of the last child element of the name; empty when there is none.
QString pubMedChildText(const BibXmlNode &parent, const char *lowerName)
{
    // The loop does not stop at a match, so a later element wins even when it is empty: "2004"
    // followed by an empty element of the same name gives an empty text.
    QString text;
    for (const BibXmlNode *child : parent.elements()) {
        if (pubMedIs(child, lowerName))
            text = pubMedText(child);
    }
    return text;
}

} // namespace

bool PubMedXMLReader::canRead(const QString &text)
{
    // The scan reports element names with their depth. The name counts only at depth 1, so an
    // article set nested inside some other XML is not accepted.
    bool found = false;
    const bool ok = scanBibXml(text, false, [&found](const QStringRef &name, int depth) {
        if (depth == 1 && name.compare(QLatin1String("pubmedarticleset"), Qt::CaseInsensitive) == 0)
            found = true;
    });
    // Both are needed: the name can be found early in a text that turns out to be malformed
    // further down.
    return ok && found;
}

QList<BibRefLib::BibRefStruct> PubMedXMLReader::read(const QString &text)
{
    QList<BibRefLib::BibRefStruct> records;
    BibXmlNode root;
    if (!parseBibXml(text, false, root))
        return records;
    // The root node is a container around the top-level element, not the article set itself, hence
    // this extra level.
    for (const BibXmlNode *top : root.elements()) {
        if (pubMedIs(top, "pubmedarticleset"))
            records = readArticleSet(*top);
    }
    return records;
}

QList<BibRefLib::BibRefStruct> PubMedXMLReader::readArticleSet(const BibXmlNode &set)
{
    QList<BibRefLib::BibRefStruct> records;
    for (const BibXmlNode *article : set.elements()) {
        if (!pubMedIs(article, "pubmedarticle"))
            continue;
        BibRefLib::BibRefStruct record;
        // The type starts as miscellaneous and becomes an article only in readArticle(). An entry
        // without a citation or article element therefore still yields a record, of this type.
        record.setRefType(RefTypeMisc);
        readPubmedArticle(*article, record);
        records.append(record);
    }
    return records;
}

void PubMedXMLReader::readPubmedArticle(const BibXmlNode &article, BibRefLib::BibRefStruct &record)
{
    for (const BibXmlNode *child : article.elements()) {
        if (pubMedIs(child, "medlinecitation"))
            readMedlineCitation(*child, record);
    }
}

void PubMedXMLReader::readMedlineCitation(const BibXmlNode &citation, BibRefLib::BibRefStruct &record)
{
    for (const BibXmlNode *child : citation.elements()) {
        if (pubMedIs(child, "article"))
            readArticle(*child, record);
    }
}

void PubMedXMLReader::readArticle(const BibXmlNode &article, BibRefLib::BibRefStruct &record)
{
    record.setRefType(RefTypeArticle);
    for (const BibXmlNode *child : article.elements()) {
        if (pubMedIs(child, "journal")) {
            readJournal(*child, record);
        } else if (pubMedIs(child, "authorlist")) {
            readAuthorList(*child, record);
        } else if (pubMedIs(child, "articletitle")) {
            record.setFieldFromString(FieldTitle, pubMedText(child), true);
        } else if (pubMedIs(child, "pagination")) {
            // Only the ready-made page range is taken; other children of the pagination element
            // are passed over.
            for (const BibXmlNode *pages : child->elements()) {
                if (pubMedIs(pages, "medlinepgn"))
                    record.setFieldFromString(FieldPages, pubMedText(pages), true);
            }
        } else if (pubMedIs(child, "abstract")) {
            for (const BibXmlNode *part : child->elements()) {
                if (pubMedIs(part, "abstracttext"))
                    record.setFieldFromString(FieldNote, pubMedText(part), true);
            }
        } else if (pubMedIs(child, "articledate")) {
            readArticleDate(*child, record);
        }
    }
}

void PubMedXMLReader::readJournal(const BibXmlNode &journal, BibRefLib::BibRefStruct &record)
{
    // Title and issue are collected first and joined after the loop, because PubMed puts the issue
    // ahead of the title. Writing the field inside the loop would make the result depend on that
    // order.
    QString title;
    QString issue;
    for (const BibXmlNode *child : journal.elements()) {
        if (pubMedIs(child, "title"))
            title = pubMedText(child);
        else if (pubMedIs(child, "journalissue"))
            issue = journalIssueText(*child, record);
    }
    // For the title "Some Journal", volume 12, number 3 and the date Jan 2005, the field becomes
    // "Some Journal Vol. 12 Issue No. 3 ( Jan 2005 )".
    if (!issue.isEmpty())
        title += QLatin1Char(' ') + issue;
    record.setFieldFromString(FieldJournal, title, true);
}

QString PubMedXMLReader::journalIssueText(const BibXmlNode &issue, BibRefLib::BibRefStruct &record)
{
    QString volume;
    QString number;
    QString date;
    for (const BibXmlNode *child : issue.elements()) {
        if (pubMedIs(child, "volume")) {
            volume = pubMedText(child);
        } else if (pubMedIs(child, "issue")) {
            number = pubMedText(child);
        } else if (pubMedIs(child, "pubdate")) {
            // Year and month serve twice: they go straight into the record and also into the text
            // returned for the journal field. A caller that wants only the text still changes the
            // record.
            QString year;
            QString month;
            for (const BibXmlNode *part : child->elements()) {
                if (pubMedIs(part, "year")) {
                    year = pubMedText(part);
                    record.setFieldFromString(FieldYear, year, true);
                } else if (pubMedIs(part, "month")) {
                    month = pubMedText(part);
                    record.setFieldFromString(FieldMonth, month, true);
                }
            }
            // The joining space makes this non-empty as soon as there is a publication date
            // element, so the test of the date below really asks whether that element was present.
            date = month + QLatin1Char(' ') + year;
        }
    }
    // Volume and number bring their own trailing space, so a missing part leaves no gap: volume 12
    // and Jan 2005 without a number give "Vol. 12 ( Jan 2005 )".
    QString text;
    if (!volume.isEmpty())
        text += QStringLiteral("Vol. %1 ").arg(volume);
    if (!number.isEmpty())
        text += QStringLiteral("Issue No. %1 ").arg(number);
    if (!date.isEmpty())
        text += QStringLiteral("( %1 )").arg(date);
    return text;
}

void PubMedXMLReader::readAuthorList(const BibXmlNode &list, BibRefLib::BibRefStruct &record)
{
    QStringList names;
    for (const BibXmlNode *author : list.elements()) {
        if (pubMedIs(author, "author"))
            names.append(authorName(*author));
    }
    // The names go in as one string with ";" between them, the same separator the RIS reader puts
    // between authors.
    record.setFieldFromString(FieldAuthor, names.join(QLatin1Char(';')), true);
}

QString PubMedXMLReader::authorName(const BibXmlNode &author)
{
    QString last;
    QString first;
    for (const BibXmlNode *child : author.elements()) {
        if (pubMedIs(child, "lastname"))
            last = pubMedText(child);
        else if (pubMedIs(child, "firstname") || pubMedIs(child, "forename"))
            first = pubMedText(child);
    }
    // The two-argument arg() fills both places in one pass, so a "%2" occurring in the last name
    // is not taken for a placeholder.
    return QStringLiteral("%1, %2").arg(last, first);
}

void PubMedXMLReader::readArticleDate(const BibXmlNode &date, BibRefLib::BibRefStruct &record)
{
    // Year and month are both passed on even if one is missing, as an empty text then, so that the
    // pair comes from one date and does not mix with the journal issue's. This relies on the
    // article date following the journal, as it does in PubMed's element order.
    record.setFieldFromString(FieldYear, pubMedChildText(date, "year"), true);
    record.setFieldFromString(FieldMonth, pubMedChildText(date, "month"), true);
}

} // namespace Velto::Persistence
