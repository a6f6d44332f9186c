// Template macros, the clean-up of what empty values leave, and the grouping of citations in a text.
#include "references/model/bibcitation.h"

#include <QTextDocumentFragment>
#include <QtTest>

using namespace Velto::BibRefLib;
using Groups = QList<QPair<QStringList, bool>>;

// Qt Test calls a slot ending in _data first, then runs the slot of the same name once per row it
// added. A renamed slot or column has to be changed in both places, since QFETCH looks a column up
// by its text and type.
class TestBibCitation : public QObject
{
    Q_OBJECT
private slots:
    void substituteMacro_data();
    void substituteMacro();
    void cleanUpFormattedText_data();
    void cleanUpFormattedText();
    void findCitationGroups_data();
    void findCitationGroups();
    void citationsMissingFromThePlainTextStandAlone();
    void unterminatedAnchorGivesNoGroups();
};

// A macro is its name between percent signs. A filled value is put in and nothing else changes; an
// empty one takes some of the text around the macro with it.
void TestBibCitation::substituteMacro_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("result");
    // The name is matched by case, so %Year% stays while both %year% are replaced.
    QTest::newRow("value everywhere") << "%year%, %year% (%Year%)"
                                      << "year"
                                      << "2000"
                                      << "2000, 2000 (%Year%)";
    QTest::newRow("value is not cleaned") << "  %a% ()"
                                          << "a"
                                          << "x"
                                          << "  x ()";
    // An empty value tidies up only where its macro stood: year does not occur here, so the
    // leading blanks and the brackets that were already empty survive.
    QTest::newRow("absent macro untouched") << "  %author% ()"
                                            << "year"
                                            << ""
                                            << "  %author% ()";
    QTest::newRow("empty brackets go, blank before stop stays") << "%author% (%year%)."
                                                                << "year"
                                                                << ""
                                                                << "%author% .";
    // The comma that goes is the one after the macro. In the next row nothing follows %title%, so
    // the comma before it stays and just the trailing blank is cut.
    QTest::newRow("with its comma") << "%author%, %title%, %year%"
                                    << "title"
                                    << ""
                                    << "%author%, %year%";
    QTest::newRow("at the end") << "%author%, %title%"
                                << "title"
                                << ""
                                << "%author%,";
    // Read as a regular expression, a+ would mean one or more letters a and miss the plus sign, so
    // the name has to be taken literally.
    QTest::newRow("name with an expression character") << "%a+%, b"
                                                       << "a+"
                                                       << ""
                                                       << "b";
    QTest::newRow("adjacent macros") << "%n%%n%:x"
                                     << "n"
                                     << ""
                                     << "x";
    QTest::newRow("punctuation kinds") << "a%n%:b%n%.c%n%;d%n%!e%n%/f%n%\\g%n%$h%n%?"
                                       << "n"
                                       << ""
                                       << "abcdefgh?";
}

void TestBibCitation::substituteMacro()
{
    QFETCH(QString, text);
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(QString, result);
    QCOMPARE(BibUtils::substituteMacro(text, name, value), result);
}

// Removing one empty thing can leave another empty around it, so these rows also check that the
// clean-up reaches the outer layers.
void TestBibCitation::cleanUpFormattedText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");
    QTest::newRow("italic around empty brackets") << "<i>()</i>"
                                                  << "";
    QTest::newRow("empty quotes and markup") << "a \"\" b '' <b></b><p></p>c"
                                             << "a b c";
    QTest::newRow("blank brackets") << "a [ ] { \t} b"
                                    << "a b";
    QTest::newRow("blanks before closing marks") << "(a , b ; c )"
                                                 << "(a, b; c)";
    // Stops parted by a blank both go even with a single character after them, unlike the unbroken
    // double stop in the rows below.
    QTest::newRow("stop blank stop") << "a. .b"
                                     << "ab";
    QTest::newRow("double stop at the end stays") << "ab.."
                                                  << "ab..";
    QTest::newRow("double stop before one character stays") << "ab..c"
                                                            << "ab..c";
    // An unbroken double stop goes once two characters follow it. With none (ab..) or one (ab..c)
    // it stays, and three stops in a row are left alone.
    QTest::newRow("double stop inside goes") << "ab..cd"
                                             << "abcd";
    QTest::newRow("ellipsis stays") << "ab...cd"
                                    << "ab...cd";
    QTest::newRow("white space simplified") << "  a \n b  "
                                            << "a b";
    // Four layers collapse from the inside: {} leaves <b></b>, that leaves (), then [], then
    // nothing. Brackets and markup alternate, so one pass for each kind would not be enough.
    QTest::newRow("nested empties") << "[(<b>{}</b>)]"
                                    << "";
}

void TestBibCitation::cleanUpFormattedText()
{
    QFETCH(QString, text);
    QFETCH(QString, result);
    QCOMPARE(BibUtils::cleanUpFormattedText(text), result);
}

namespace {

// The blank is listed too, so that a comma followed by a blank still joins two citations.
const QVector<QChar> separators { ',', ';', ' ' };
const QVector<QPair<QChar, QChar>> brackets { { '(', ')' }, { '{', '}' }, { '[', ']' } };

QString anchor(int n, const QString &text)
{
    return QStringLiteral("<a href=\"#%1\">%2</a>").arg(n).arg(text);
}

// The plain text is made from the same html, so both arguments describe one text. Groups become
// pairs because these compare by value, letting one QCOMPARE check number, order and content.
Groups groupsOf(const QString &html)
{
    const QString plain = QTextDocumentFragment::fromHtml(html).toPlainText();
    Groups groups;
    for (const BibUtils::CitationGroup &group :
        BibUtils::findCitationGroups(html, plain, separators, brackets))
        groups << qMakePair(group.anchors, group.bracketed);
    return groups;
}

} // namespace

void TestBibCitation::findCitationGroups_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<Groups>("groups");
    const QString a1 = anchor(1, "A1"), b2 = anchor(2, "B2"), c3 = anchor(3, "C3");
    // The plain text reads "(A1, B2) and C3 says". Only separators lie between A1 and B2, so they
    // form one group inside the brackets; the word "and" starts a new group for C3.
    QTest::newRow("bracketed pair and a lone one") << "(" + a1 + ", " + b2 + ") and " + c3 + " says"
                                                   << Groups { { { a1, b2 }, true }, { { c3 }, false } };
    QTest::newRow("semicolon joins, a word parts")
        << a1 + "; " + b2 + " and " + c3 << Groups { { { a1, b2 }, false }, { { c3 }, false } };
    // The end of the text serves as the closing side here, while a closing bracket with no opening
    // one, as in the next row, does not count.
    QTest::newRow("open bracket up to the end") << "see [ " + a1 + "  " << Groups { { { a1 }, true } };
    QTest::newRow("closing without opening") << a1 + ")" << Groups { { { a1 }, false } };
    QTest::newRow("mixed pairs count") << "{" + a1 + "]" << Groups { { { a1 }, true } };
    // The heading's own letter H remains in the plain text between A1 and B2, which keeps them in
    // separate groups.
    QTest::newRow("anchor holding a heading is no citation")
        << a1 + " <a name=\"x\"><h1>H</h1></a> " + b2 << Groups { { { a1 }, false }, { { b2 }, false } };
    QTest::newRow("no anchors") << "plain (text)" << Groups();
    // An anchor without visible text cannot be placed: it stands alone, the others group as usual.
    const QString empty = anchor(9, "");
    // The empty citation cuts the run "(A1, B2, C3)" in two: A1 has just the opening bracket and
    // B2 with C3 just the closing one, so neither part counts as bracketed.
    QTest::newRow("empty citation text") << "(" + a1 + ", " + empty + b2 + ", " + c3
            + ")" << Groups { { { a1 }, false }, { { empty }, true }, { { b2, c3 }, false } };
}

void TestBibCitation::findCitationGroups()
{
    QFETCH(QString, html);
    QFETCH(Groups, groups);
    QCOMPARE(groupsOf(html), groups);
}

void TestBibCitation::citationsMissingFromThePlainTextStandAlone()
{
    const QString a1 = anchor(1, "A1"), b2 = anchor(2, "B2");
    const QList<BibUtils::CitationGroup> groups
        = BibUtils::findCitationGroups(a1 + " " + b2, QStringLiteral("A1 only"), separators, brackets);
    // QCOMPARE leaves the function on failure, so the at() calls below are not reached with a list
    // that is too short.
    QCOMPARE(groups.size(), 2);
    QCOMPARE(groups.at(0).anchors, QStringList { a1 });
    // A1 does occur in the plain text, with no bracket near it, yet its group is expected to be
    // marked as bracketed as well.
    QVERIFY(groups.at(0).bracketed);
    QVERIFY(groups.at(1).bracketed);
}

// One anchor that is never closed voids the whole result, including the well-formed A1 before it.
void TestBibCitation::unterminatedAnchorGivesNoGroups()
{
    const QString html = anchor(1, "A1") + " <a href=\"#2\">B2";
    QVERIFY(BibUtils::findCitationGroups(html, QStringLiteral("A1 B2"), separators, brackets).isEmpty());
}

// QTextDocumentFragment belongs to Qt Gui, so this test needs more than a core application object.
QTEST_MAIN(TestBibCitation)
#include "tst_bibcitation.moc"
