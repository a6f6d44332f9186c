/*
 * Checks how TextViewStyle writes its settings as attributes of one element, reads them back, and
 * guards its lists of heading fonts, heading colours, structure colours and level names. Most
 * tests compare the written text of a style, which covers many settings in one comparison, or read
 * a small hand-made element and look at what changed. Signal spies show that only real changes are
 * announced. Several tests rest on the defaults of a new style, so changing a default affects more
 * than the tests that name it.
 */
#include "document/styles/stylexml.h"
#include "document/styles/textviewstyle.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QtTest>

using namespace Velto::Document;
using Velto::Global::Enums;

namespace {

// Name and description are always present, so an empty argument gives an element that lacks only
// the attributes specific to this style.
QDomElement textViewElement(const QString &attributes)
{
    return parseElement(QStringLiteral("<TextViewStyle name=\"n\" description=\"d\" %1/>").arg(attributes));
}

} // namespace

class TestTextViewStyle : public QObject
{
    Q_OBJECT
private slots:
    void newStyleWritesEveryAttributeInOrder();
    void defaultsOfHeadingsAndTemplates();
    void writtenStyleReadsBackEqualWithoutSignals();
    void bareElementReadsNeutralValues();
    void invalidStructureStyleKeepsTheHeldOne_data();
    void invalidStructureStyleKeepsTheHeldOne();
    void headingColorsChangeOnlyExistingEntries();
    void entryGettersAndSettersStayInsideTheLists();
    void levelNameWithSeparatorReadsBackAsOneName();
    void tagInOtherCaseIsNotRead();
    void assignCopiesEverySetting();
};

// Pins the exact attribute list and its order as well as a choice of default values. An attribute
// added to the writer has to be added here at the same position.
void TestTextViewStyle::newStyleWritesEveryAttributeInOrder()
{
    TextViewStyle style(nullptr);
    const XmlElement written = elementsOf(writeToText(style)).value(0);
    const QStringList expected = { "version", "name", "description", "labelnumbersmaxlevel",
        "textviewheadingstyle", "includelabelnumbersintext", "includeideatitlesintext", "ideatitlesmaxlevel",
        "ideatitlesusecolor", "ideatitlesusetextcolor", "ideatitlesusefillcolor", "textfont", "textcolor",
        "pastedtextfont", "pastedtextcolor", "headingfonts", "headingcolors", "backgroundcolor",
        "findbackgroundcolor", "findtextcolor", "selectionbackgroundcolor", "selectiontextcolor",
        "paragraphindent", "lineheight", "showparagraphstructure", "paragraphstructurestyle",
        "paragraphstructurecolors", "insertpagebreak", "pagebreaklevel", "leveltypes", "intextdirectrefmacro",
        "intextindirectrefmacro", "headerleft", "headercentre", "headerright", "headerstartpage",
        "footerleft", "footercentre", "footerright", "footerstartpage", "swapheaderfooterleftright",
        "headerfont", "headercolor", "footerfont", "footercolor", "headeraddline", "footeraddline" };
    QCOMPARE(written.attributeNames(), expected);
    QCOMPARE(written.value("version"), QString("1.0.0"));
    QCOMPARE(written.value("textviewheadingstyle"), QString("all,1.1.1.1.1.1.1.1.1"));
    QCOMPARE(written.value("footercentre"), QString("<i>%pageno%</i>"));
    QCOMPARE(written.value("paragraphstructurestyle"), QString("backgroundcolor"));
    QCOMPARE(written.value("paragraphstructurecolors"), QString("#f3c2c2;#f1e96d;#bdefac"));
    // Nine colours are joined with separators only between them: nine times "#000000;" less the
    // last character leaves eight semicolons.
    QCOMPARE(written.value("headingcolors"), QString("#000000;").repeated(9).chopped(1));
    QCOMPARE(written.value("selectionbackgroundcolor"), QString("#0000ff"));
    QCOMPARE(written.value("leveltypes"),
        QString("document;chapter;section;subsection 1;subsection 2;subsection 3;subsection 4;subsection 5;"
                "subsection 6"));
    // Fonts, unlike colours and level names, carry a separator after the last entry too, so nine
    // fonts give nine semicolons.
    QVERIFY(written.value("headingfonts").endsWith(';'));
    QCOMPARE(written.value("headingfonts").count(';'), 9);
    QCOMPARE(written.value("swapheaderfooterleftright"), QString("true"));
    QCOMPARE(written.value("headerstartpage"), QString("0"));
}

void TestTextViewStyle::defaultsOfHeadingsAndTemplates()
{
    TextViewStyle style(nullptr);
    // Indexed by level from 0, so only the first three levels are larger than 12 points.
    const int sizes[] = { 20, 16, 14, 12, 12, 12, 12, 12, 12 };
    QCOMPARE(style.textViewHeadingFonts().size(), 9);
    for (int level = 0; level < 9; ++level) {
        QCOMPARE(style.textViewHeadingFont(level).pointSize(), sizes[level]);
        QCOMPARE(style.textViewHeadingFont(level).weight(), int(QFont::Bold));
    }
    QCOMPARE(style.inTextDirectRefMacro(), QString("%leveltype% %fullid% (<i>\"%title%\"</i>)"));
    QCOMPARE(style.inTextIndirectRefMacro(), QString("%leveltype% %fullid% <i>\"%title%\"</i>"));
    // Levels count from 0: document, chapter and section take 0 to 2, so index 3 is "subsection
    // 1".
    QCOMPARE(style.levelType(3), QString("subsection 1"));
}

// Writes a changed style, reads it into a fresh one and compares the two texts. The values are
// picked for what can get lost on the way: markup characters that need escaping, a list shorter
// than the default nine, and a colour with alpha.
void TestTextViewStyle::writtenStyleReadsBackEqualWithoutSignals()
{
    TextViewStyle source(nullptr);
    source.setName("Essay");
    source.setLabelNumbersMaxLevel(4);
    source.setIncludeIdeaTitlesInText(false);
    source.setTextViewTextColor(QColor("#123456"));
    source.setTextViewHeadingColor(2, QColor("#abcdef"));
    source.setParagraphStructureStyle(Enums::ParagraphUnderlineWaveColor);
    source.setParagraphStructureElementColor(1, Qt::green);
    source.setLevelTypes({ "book", "part" });
    source.setHeaderCentre("<b>Title</b> & more");
    source.setFooterStartPage(2);
    // Transparent is black with alpha 0; if the alpha were not written, it would read back as
    // opaque black.
    source.setTextViewBackgroundColor(Qt::transparent);
    const QString written = writeToText(source);

    TextViewStyle target(nullptr);
    target.readXml(parseElement(written));
    QCOMPARE(writeToText(target), written);
    QCOMPARE(target.levelTypes(), QVector<QString>({ "book", "part" }));
    QCOMPARE(target.textViewBackgroundColor(), QColor(Qt::transparent));

    // Reading the same again changes nothing, so nothing is announced.
    AllSignalsSpy spy(&target);
    // Proves that the spy really listens to the signals. Without this, a spy connected to nothing
    // would also count 0 below.
    QVERIFY(spy.signalKinds() > 44);
    target.readXml(parseElement(written));
    QCOMPARE(spy.count(), 0);
}

// A missing attribute is not handled the same way for each type: numbers become 0, switches false,
// colours black, fonts the default QFont and texts empty, while lists and the structure style stay
// as they were.
void TestTextViewStyle::bareElementReadsNeutralValues()
{
    TextViewStyle style(nullptr);
    // Differs from the default, which is written as "backgroundcolor", so a kept value can be told
    // from a reset one.
    style.setParagraphStructureStyle(Enums::ParagraphTextColor);
    const QVector<QColor> headingColors = style.textViewHeadingColors();
    QSignalSpy footerSpy(&style, &TextViewStyle::footerCentreChanged);
    style.readXml(textViewElement(QString()));
    QCOMPARE(style.name(), QString("n"));
    QCOMPARE(style.labelNumbersMaxLevel(), 0);
    QCOMPARE(style.textViewLineHeight(), 0);
    QCOMPARE(style.includeLabelNumbersInText(), false);
    QCOMPARE(style.swapHeaderFooterLeftRight(), false);
    QCOMPARE(style.textViewBackgroundColor(), QColor(Qt::black));
    QCOMPARE(style.textViewTextFont(), QFont());
    QCOMPARE(style.textViewHeadingStyle(), QString());
    QCOMPARE(style.footerCentre(), QString());
    // The default footer is not empty, so clearing it is a real change and signals once.
    QCOMPARE(footerSpy.count(), 1);
    // Lists and choices that were not written keep what they held.
    QCOMPARE(style.textViewHeadingColors(), headingColors);
    QCOMPARE(style.paragraphStructureStyle(), int(Enums::ParagraphTextColor));
    QCOMPARE(style.levelTypes().size(), 9);
}

// Only the last row holds a key the reader knows. Keys are matched with case, so "TextColor"
// counts as unknown.
void TestTextViewStyle::invalidStructureStyleKeepsTheHeldOne_data()
{
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<int>("expected");
    QTest::newRow("missing") << QString() << int(Enums::ParagraphUnderlineColor);
    QTest::newRow("unknown") << "paragraphstructurestyle=\"sparkle\"" << int(Enums::ParagraphUnderlineColor);
    QTest::newRow("other case") << "paragraphstructurestyle=\"TextColor\""
                                << int(Enums::ParagraphUnderlineColor);
    QTest::newRow("known") << "paragraphstructurestyle=\"underlinedashdot\""
                           << int(Enums::ParagraphUnderlineDashDot);
}

void TestTextViewStyle::invalidStructureStyleKeepsTheHeldOne()
{
    QFETCH(QString, attribute);
    QFETCH(int, expected);
    TextViewStyle style(nullptr);
    // Not the default, so the failing rows show that the held value survives and is not replaced
    // by the default.
    style.setParagraphStructureStyle(Enums::ParagraphUnderlineColor);
    style.readXml(textViewElement(attribute));
    QCOMPARE(style.paragraphStructureStyle(), expected);
}

void TestTextViewStyle::headingColorsChangeOnlyExistingEntries()
{
    TextViewStyle style(nullptr);
    QSignalSpy spy(&style, &TextViewStyle::textViewHeadingColorChanged);
    style.readXml(textViewElement("headingcolors=\"red;#00ff00;nonsense;blue;white\""));
    // The colour that does not parse is dropped, so the four others go to levels 1 to 4.
    QCOMPARE(spy.count(), 4);
    // Without the dropped colour, blue moves up from the fourth place to index 2. Index 4 gets
    // nothing from the text and stays black.
    QCOMPARE(style.textViewHeadingColor(2), QColor(Qt::blue));
    QCOMPARE(style.textViewHeadingColor(4), QColor(Qt::black));

    spy.clear();
    // The list keeps its nine entries, so the last three of the twelve colours are ignored.
    style.setTextViewHeadingColors(QVector<QColor>(12, QColor(Qt::red)));
    QCOMPARE(spy.count(), 8); // level 1 is red already
    QCOMPARE(style.textViewHeadingColors().size(), 9);
}

// Setters ignore an index outside the list and stay silent. Colour getters return the first entry
// for a negative index, while an index past the end gives a fallback: the application font for
// headings, gray for structure colours, an empty text for level names.
void TestTextViewStyle::entryGettersAndSettersStayInsideTheLists()
{
    TextViewStyle style(nullptr);
    QSignalSpy fontSpy(&style, &TextViewStyle::textViewHeadingFontChanged);
    QSignalSpy colorSpy(&style, &TextViewStyle::textViewHeadingColorChanged);
    style.setTextViewHeadingFont(9, QFont("Serif", 30));
    style.setTextViewHeadingColor(-1, Qt::red);
    QCOMPARE(fontSpy.count() + colorSpy.count(), 0);
    QCOMPARE(style.textViewHeadingFont(9), QGuiApplication::font());
    // Red makes the first entry differ from the other, black ones, so the read at -1 shows which
    // entry it returns.
    style.setTextViewHeadingColor(0, Qt::red);
    QCOMPARE(style.textViewHeadingColor(-1), QColor(Qt::red));
    QCOMPARE(style.paragraphStructureElementColor(5), QColor(Qt::gray));
    QCOMPARE(style.paragraphStructureElementColor(-2), QColor("#f3c2c2"));

    QSignalSpy levelSpy(&style, &TextViewStyle::levelTypeChanged);
    style.setLevelType(9, "beyond");
    QCOMPARE(levelSpy.count(), 0);
    // Replacing the whole list shortens it to three names and does not emit levelTypeChanged, as
    // the count of 0 below shows. Index 3 is now out of range, though it was valid before.
    style.setLevelTypes({ "a", "b", "c" });
    QCOMPARE(style.levelType(3), QString());
    style.setLevelType(3, "d");
    QCOMPARE(levelSpy.count(), 0);
    style.setLevelType(1, "B");
    QCOMPARE(levelSpy.count(), 1);
    QCOMPARE(style.levelType(1), QString("B"));
}

// The semicolon separates names in the attribute, so one inside a name is gone from the written
// text. If it stayed, "front;matter" would come back as two names and the list would grow from
// nine to ten. The name itself does not get its semicolon back.
void TestTextViewStyle::levelNameWithSeparatorReadsBackAsOneName()
{
    TextViewStyle source(nullptr);
    source.setLevelType(0, "front;matter");
    const QString written = writeToText(source);
    QVERIFY(elementsOf(written).value(0).value("leveltypes").startsWith("frontmatter;chapter;"));
    TextViewStyle target(nullptr);
    target.readXml(parseElement(written));
    QCOMPARE(target.levelType(0), QString("frontmatter"));
    QCOMPARE(target.levelTypes().size(), 9);
}

void TestTextViewStyle::tagInOtherCaseIsNotRead()
{
    TextViewStyle style(nullptr);
    // The result is true even though nothing was applied, so it does not tell whether the element
    // was the style's own. The name and the line height of 100 are the defaults.
    QVERIFY(style.readAttributes(parseElement("<textviewstyle name=\"other\" lineheight=\"7\"/>")));
    QCOMPARE(style.name(), QString("default"));
    QCOMPARE(style.textViewLineHeight(), 100);
}

// Comparing the written texts covers the settings without naming each one. A null source changes
// nothing, so the copied description is still there at the end.
void TestTextViewStyle::assignCopiesEverySetting()
{
    TextViewStyle source(nullptr);
    source.setDescription("copied");
    source.setInsertPageBreakLevel(3);
    source.setTextViewHeadingFont(8, QFont("Serif", 9));
    source.setLevelTypes({ "one" });
    source.setFooterColor(Qt::red);
    TextViewStyle target(nullptr);
    QSignalSpy levelSpy(&target, &TextViewStyle::levelTypesChanged);
    target.assign(&source);
    QCOMPARE(writeToText(target), writeToText(source));
    QCOMPARE(levelSpy.count(), 1);
    target.assign(nullptr);
    QCOMPARE(target.description(), QString("copied"));
}

QTEST_MAIN(TestTextViewStyle)
#include "tst_textviewstyle.moc"
