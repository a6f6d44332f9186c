/*
 * Checks TOCStyle, which holds the settings of a table of contents: two lists of switches per idea
 * kind, plus level limits, column widths and single switches. Settings are written as attributes
 * and read back, with signal spies counting what was announced. The tests also pin the less
 * regular parts of the format, such as the text form of the kind lists and the switch that is
 * stored as a number. One switch is static and so shared by the whole process.
 */
#include "document/styles/stylexml.h"
#include "document/styles/tocstyle.h"

#include <QSignalSpy>
#include <QtTest>

using namespace Velto::Document;
using Kind = IdeaNodeTypes::IdeaNodeType;

class TestTOCStyle : public QObject
{
    Q_OBJECT
private slots:
    void newStyleWritesItsDefaults();
    void writtenStyleReadsIntoAFreshOneSilently();
    void bareElementReadsMissingValues();
    void kindListText_data();
    void kindListText();
    void indentIsReadAsANumber_data();
    void indentIsReadAsANumber();
    void signalNamesAsListenersConnect();
    void perKindSetterSignalsOnlyOnChange();
    void tagInOtherCaseIsNotRead();
    void wordCountSwitchIsProgramWide();
};

void TestTOCStyle::newStyleWritesItsDefaults()
{
    TOCStyle style(nullptr);
    const XmlElement written = elementsOf(writeToText(style)).value(0);
    // Both lists start out with the same values, and their entries are written sorted by key, not
    // in the order of the enum codes.
    const QString kinds = "bib:true;bibref:false;hyperlink:false;image:false;loi:true;lot:true;table:false;"
                          "text:true;toc:true";
    // Compared as an ordered list of pairs, so a changed order fails just like a changed value.
    // The indent switch is written as 0, while the other switches use true and false.
    const QVector<QPair<QString, QString>> expected = {
        { "version", "2.0.0" },
        { "name", "default" },
        { "description", "Default style" },
        { "includeideatype", kinds },
        { "ideatypeuseslabel", kinds },
        { "maxtoclevel", "3" },
        { "indenttoclevel", "0" },
        { "droptrailingdot", "true" },
        { "usefulllabelnumber", "true" },
        { "labelnumbercolumnwidth", "10" },
        { "titlecolumnwidth", "80" },
        { "pagecolumnwidth", "10" },
        { "showwordcountmaxlevel", "1" },
    };
    QCOMPARE(written.attributes, expected);
}

// A fresh target already holds what the default source writes, so the first read is silent. Then
// three settings are moved off their defaults, and the second read gives exactly three signals,
// one for each.
void TestTOCStyle::writtenStyleReadsIntoAFreshOneSilently()
{
    TOCStyle source(nullptr);
    TOCStyle target(nullptr);
    AllSignalsSpy spy(&target);
    target.readXml(parseElement(writeToText(source)));
    QCOMPARE(spy.count(), 0);

    source.setIncludeIdeaTypeInTOC(IdeaNodeTypes::Image, true);
    source.setIndentTOCLevel(true);
    source.setShowWordCountMaxLevel(4);
    target.readXml(parseElement(writeToText(source)));
    QCOMPARE(writeToText(target), writeToText(source));
    QCOMPARE(spy.count(), 3);
}

// Missing numbers read as 0 and missing switches as false, but the word count level and the kind
// lists keep what they held.
void TestTOCStyle::bareElementReadsMissingValues()
{
    TOCStyle style(nullptr);
    // The default is 1, so a 5 after reading proves that the value was kept and not reset.
    style.setShowWordCountMaxLevel(5);
    QSignalSpy maxSpy(&style, &TOCStyle::maxTOCLevelChanged);
    QSignalSpy kindSpy(&style, &TOCStyle::includeIdeaTypeInTOCChanged);
    style.readXml(parseElement("<TOCStyle version=\"2.0.0\" name=\"n\" description=\"d\"/>"));
    QCOMPARE(style.maxTOCLevel(), 0);
    QCOMPARE(style.titleColumnWidthInTOC(), 0);
    QCOMPARE(style.pageNumberColumnWidthInTOC(), 0);
    QVERIFY(!style.dropTrailingDot());
    QVERIFY(!style.useFullLabelNumberInTOC());
    QCOMPARE(style.showWordCountMaxLevel(), 5);
    QVERIFY(style.includeIdeaTypeInTOC(IdeaNodeTypes::Text));
    QCOMPARE(maxSpy.count(), 1);
    QCOMPARE(kindSpy.count(), 0);
}

// A text without any semicolon gives no entries, so a single entry needs one after it. "TRUE" and
// "1" count as true, "yes" as false. Parts with an unknown key or no colon are dropped, and of two
// parts with the same key the later one wins.
void TestTOCStyle::kindListText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("single entry without separator") << "text:false" << QString();
    QTest::newRow("single entry with separator") << "text:false;"
                                                 << "text:false";
    QTest::newRow("value forms") << "toc:TRUE;loi:1;lot:yes;sparkle:true;noColon"
                                 << "toc:true;lot:false;loi:true";
    QTest::newRow("later part wins") << "bib:true;bib:false"
                                     << "bib:false";
    QTest::newRow("key case") << "Text:true;text:false"
                              << "text:false";
}

// Turns each parsed flag back into "key:value" text, so a failing row shows readable entries. An
// empty expected text must give an empty list, which is why empty parts are skipped when it is
// split.
void TestTOCStyle::kindListText()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QStringList entries;
    for (const auto &flag : TOCStyle::ideaTypeFlagsFromString(text))
        entries << NodeTypes::keyFromType(flag.first) + ":" + (flag.second ? "true" : "false");
    // Read in key order, so sorted by key text.
    QStringList expectedEntries = expected.split(';', Qt::SkipEmptyParts);
    std::sort(expectedEntries.begin(), expectedEntries.end());
    QCOMPARE(entries, expectedEntries);
}

// The attribute is taken as a number and any value other than 0 should mean on: "2" does, while
// the word "true" is not a number and gives false.
void TestTOCStyle::indentIsReadAsANumber_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("expected");
    QTest::newRow("true word") << "true" << false;
    QTest::newRow("two") << "2" << true;
    QTest::newRow("zero") << "0" << false;
}

void TestTOCStyle::indentIsReadAsANumber()
{
    QFETCH(QString, value);
    QFETCH(bool, expected);
    TOCStyle style(nullptr);
    // Starting from the opposite value makes sure that the expected one comes from the read.
    style.setIndentTOCLevel(!expected);
    style.readXml(parseElement(QString("<TOCStyle indenttoclevel=\"%1\"/>").arg(value)));
    QCOMPARE(style.indentTOCLevel(), expected);
}

// The string form of SIGNAL() is resolved at run time, so these spellings are part of the
// interface: renaming a signal would still compile, but connections made by name would stop
// working. The spies must therefore be valid before their counts mean anything.
void TestTOCStyle::signalNamesAsListenersConnect()
{
    TOCStyle style(nullptr);
    QSignalSpy full(&style, SIGNAL(useFullLableNumberInTOCChanged(bool)));
    QSignalSpy label(&style, SIGNAL(labelNumberColumWidthInTOCChanged(int)));
    QSignalSpy title(&style, SIGNAL(titleColumWidthInTOCChanged(int)));
    QSignalSpy page(&style, SIGNAL(pageNumberColumWidthInTOCChanged(int)));
    QVERIFY(full.isValid() && label.isValid() && title.isValid() && page.isValid());
    style.setUseFullLabelNumberInTOC(false);
    style.setLabelNumberColumnWidthInTOC(20);
    style.setTitleColumnWidthInTOC(70);
    // The page column is 10 wide by default, so this sets the same value and must not signal; the
    // three calls above all change something.
    style.setPageNumberColumnWidthInTOC(10);
    QCOMPARE(full.count() + label.count() + title.count(), 3);
    QCOMPARE(page.count(), 0);
}

// Text is included by default and Hyperlink is not, so only the second call is a change. Its
// signal carries the kind's code, 2, and the new value.
void TestTOCStyle::perKindSetterSignalsOnlyOnChange()
{
    TOCStyle style(nullptr);
    QSignalSpy spy(&style, &TOCStyle::includeIdeaTypeInTOCChanged);
    style.setIncludeIdeaTypeInTOC(IdeaNodeTypes::Text, true);
    QCOMPARE(spy.count(), 0);
    style.setIncludeIdeaTypeInTOC(IdeaNodeTypes::Hyperlink, true);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0), QVariantList({ 2, true }));
    // A code that is no kind adds no entry.
    style.setIncludeIdeaTypeInTOC(Kind(3), true);
    QCOMPARE(style.includeIdeaTypeInTOCList().size(), 9);
    // Asking for a code that is no kind gives false, the same answer as for a kind that is
    // switched off.
    QVERIFY(!style.includeIdeaTypeInTOC(3));

    TOCStyle copy(nullptr);
    QSignalSpy copySpy(&copy, &TOCStyle::includeIdeaTypeInTOCChanged);
    // The two styles differ in the Hyperlink entry alone, so copying the list signals once and not
    // once per kind.
    copy.assign(&style);
    QCOMPARE(copySpy.count(), 1);
    QCOMPARE(writeToText(copy), writeToText(style));
}

// The tag must match with case, so the 9 is not applied and the default of 3 stays, although the
// call returns true.
void TestTOCStyle::tagInOtherCaseIsNotRead()
{
    TOCStyle style(nullptr);
    QVERIFY(style.readAttributes(parseElement("<tocstyle maxtoclevel=\"9\"/>")));
    QCOMPARE(style.maxTOCLevel(), 3);
}

void TestTOCStyle::wordCountSwitchIsProgramWide()
{
    QVERIFY(!TOCStyle::showWordCountEnabled());
    TOCStyle::setShowWordCountEnabled(true);
    QVERIFY(TOCStyle::showWordCountEnabled());
    // The switch belongs to the class and outlives the test, so it is put back to the value
    // checked at the start.
    TOCStyle::setShowWordCountEnabled(false);
}

QTEST_MAIN(TestTOCStyle)
#include "tst_tocstyle.moc"
