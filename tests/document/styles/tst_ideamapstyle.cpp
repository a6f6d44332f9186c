/*
 * Checks IdeaMapStyle, which holds the look of a map: palettes, age colours, labels, link defaults
 * and one entry of idea defaults for each of nine node kinds. The style is written as an
 * IdeaMapStyle element with one IdeaStyle child per kind, and the tests compare that text, read it
 * back, or read elements with absent or unusable values. Absent and unusable are different cases:
 * an absent number or switch reads as 0 or false, while an unknown key or an empty palette leaves
 * the held value. The remaining tests cover the setters, which signal only on a real change, and
 * the lookups with their fallbacks. Node kinds are single bits from 1 to 256, so a value such as 3
 * serves as a kind without an entry.
 */
#include "document/styles/ideamapstyle.h"
#include "document/styles/stylexml.h"

#include <QGuiApplication>
#include <QtTest>

using namespace Velto::Document;
using Velto::Global::Enums;

using ColorPairs = QVector<QPair<QColor, QColor>>;

namespace {

// A new style uses these eleven colours for its fill palette, its line palette and the fills of
// its automatic colour pairs. autoFillColorSkipsTheLastPair relies on the count and on the first
// two colours.
const QString builtInPalette
    = "#ff00ff;#0000ff;#90ee90;#ff0000;#ffff00;#add8e6;#ffa500;#40e0d0;#dda0dd;#ffc0cb;#f0e68c";

// An "IdeaMapStyle" element with name, description and the given attributes.
QDomElement styleElement(const QString &attributes, const QString &children = QString())
{
    // The name and description are fixed so that tests can ignore them. Anything not passed in is
    // absent from the element and reads by the rules for missing values.
    return parseElement(QStringLiteral("<IdeaMapStyle name=\"n\" description=\"d\" %1>%2</IdeaMapStyle>")
                            .arg(attributes, children));
}

} // namespace

class TestIdeaMapStyle : public QObject
{
    Q_OBJECT
private slots:
    void newStyleWritesItsDefaults();
    void writtenStyleReadsBackEqual();
    void bareElementReadsMissingValues();
    void unusableValuesKeepTheHeldOnes_data();
    void unusableValuesKeepTheHeldOnes();
    void arrowSizeThreeMeansTwenty_data();
    void arrowSizeThreeMeansTwenty();
    void pairPaletteFromTwoLists_data();
    void pairPaletteFromTwoLists();
    void ideaStyleElementUpdatesItsKind();
    void settersSignalOnlyOnChange();
    void everyKindSettersSignalPerKindInOrder();
    void fontSizeScalesTruncated();
    void autoFillColorSkipsTheLastPair_data();
    void autoFillColorSkipsTheLastPair();
    void labelsAndKindsWithoutEntry();
    void assignCopiesKindsWithoutSignals();
    void statusMarkersAreBuiltIn();
};

void TestIdeaMapStyle::newStyleWritesItsDefaults()
{
    IdeaMapStyle style(nullptr);
    const QVector<XmlElement> elements = elementsOf(writeToText(style));
    // One element for the map and one for each of the nine kinds.
    QCOMPARE(elements.size(), 10);
    const XmlElement &map = elements.at(0);
    // The names are compared as a list, so the order in which the writer puts them out is fixed as
    // well. Below, the values are looked up by name, for some of the attributes.
    QCOMPARE(map.attributeNames(),
        QStringList({ "version", "name", "description", "fillcolorpalette", "linecolorpalette", "agecolors",
            "agenoofmins", "showmodifiedage", "selecteditemcolor", "selecteditemlinewidth",
            "shownumberlabels", "labelssize", "showlocks", "showideapoints", "showwordcount",
            "autoideafillcolorpalette", "autoideafillcoloralgorithm", "autoideatextcolorpalette",
            "linkfillcolor", "linklinecolor", "linktextcolor", "linklinewidth", "linkfont", "linkarrowstyle",
            "linkdirection", "linklinestyle", "linkarrowsize" }));
    const QVector<QPair<QString, QString>> expected = {
        { "fillcolorpalette", builtInPalette },
        { "linecolorpalette", builtInPalette },
        { "agecolors", "#0000ff;#ff0000" },
        { "agenoofmins", "10080" },
        { "showmodifiedage", "true" },
        { "selecteditemcolor", "#000000" },
        { "selecteditemlinewidth", "2" },
        { "shownumberlabels", "false" },
        { "labelssize", "30" },
        { "showlocks", "true" },
        { "showideapoints", "false" },
        { "autoideafillcolorpalette", builtInPalette },
        { "autoideafillcoloralgorithm", "level" },
        { "autoideatextcolorpalette", QVector<QString>(11, "#000000").toList().join(';') },
        { "linkfillcolor", "#ff00ff" },
        { "linklinewidth", "2" },
        { "linkfont", QFont().toString() },
        { "linkarrowstyle", "noarrowstyle" },
        { "linkdirection", "nodirection" },
        { "linklinestyle", "polygon" },
        { "linkarrowsize", "20" },
    };
    for (const auto &attribute : expected)
        QCOMPARE(map.value(attribute.first), attribute.second);

    // The kinds are written in ascending order of their bits, from text with 1 to loi with 256.
    // The position in this list is therefore also the position of the element, shifted by one
    // because the map element comes first.
    const QStringList kinds = { "text", "hyperlink", "toc", "bib", "bibref", "table", "lot", "image", "loi" };
    for (int i = 0; i < kinds.size(); ++i) {
        const XmlElement &idea = elements.at(i + 1);
        QCOMPARE(idea.name, QStringLiteral("IdeaStyle"));
        QCOMPARE(idea.attributeNames(),
            QStringList({ "nodetype", "fillcolor", "textcolor", "fillstyle", "titlelocation", "font",
                "shapename", "shapeuuid", "showtypelabel" }));
        QCOMPARE(idea.value("nodetype"), kinds.at(i));
        QCOMPARE(idea.value("fillcolor"), QStringLiteral("#ff0000"));
        QCOMPARE(idea.value("textcolor"), QStringLiteral("#000000"));
        QCOMPARE(idea.value("fillstyle"), QStringLiteral("solid"));
        // Two defaults depend on the kind: an image has its title underneath, the others on top,
        // and a text idea hides its type label while the others show theirs.
        QCOMPARE(idea.value("titlelocation"), kinds.at(i) == "image" ? "underneath" : "ontop");
        QCOMPARE(idea.value("shapename"), QStringLiteral("bubble"));
        QCOMPARE(idea.value("shapeuuid"), QUuid().toString());
        QCOMPARE(idea.value("showtypelabel"), kinds.at(i) == "text" ? "false" : "true");
    }
}

void TestIdeaMapStyle::writtenStyleReadsBackEqual()
{
    // Nearly every value is moved off its default, so that an attribute lost in writing or reading
    // shows up as the default in the copy.
    IdeaMapStyle style(nullptr);
    style.setName("school");
    style.setDefaultFillColorPalette({ Qt::red, Qt::green });
    // Transparent differs from black in its alpha alone, so the colour text has to carry alpha for
    // the palettes to compare equal.
    style.setDefaultLineColorPalette({ Qt::transparent, QColor("#123456") });
    style.setAgeColors({ Qt::yellow, Qt::cyan });
    style.setAgeNoOfMins(60);
    style.setShowModifiedAge(false);
    style.setSelectedItemColor(Qt::darkRed);
    style.setSelectedItemLineWidth(5);
    style.setShowNumberLabels(true);
    style.setLabelsSize(12);
    style.setShowLocks(false);
    style.setShowIdeaPoints(true);
    style.setShowWordCount(true);
    // The pairs are written as two attributes, one list of fills and one of texts, and are put
    // together again by position when read.
    style.setAutoIdeaFillTextColorPalette({ { Qt::red, Qt::white }, { Qt::blue, Qt::yellow } });
    style.setAutoIdeaFillTextColorAlgorithm(Enums::AutoColorPriority);
    style.setDefaultLinkFillColor(Qt::gray);
    style.setDefaultLinkLineColor(Qt::darkBlue);
    style.setDefaultLinkTextColor(Qt::darkGreen);
    style.setDefaultLinkLineWidth(4);
    QFont font("Liberation Serif", 14);
    font.setItalic(true);
    style.setDefaultLinkFont(font);
    style.setDefaultLinkArrowStyle(Enums::ArrowStyleTriangle);
    style.setDefaultLinkDirection(Enums::DirectionBothWays);
    style.setDefaultLinkLineStyle(Enums::LineStyleFlowchart);
    style.setDefaultLinkArrowSize(3);
    style.setDefaultIdeaShapeUuid(IdeaNodeTypes::Table, QUuid::createUuid());
    style.setDefaultIdeaShapeName(IdeaNodeTypes::Table, "box");
    style.setDefaultIdeaFillStyle(IdeaNodeTypes::Bib, Enums::FillRadialGradient);
    style.setDefaultIdeaTitleAlignment(IdeaNodeTypes::Text, Enums::TitleInvisible);
    style.setDefaultIdeaFont(IdeaNodeTypes::LOI, font);
    style.setShowIdeaTypeLabel(IdeaNodeTypes::Text, true);

    IdeaMapStyle copy(nullptr);
    // The style is read into a new object, which holds defaults until then, so equal values can
    // come from the XML alone.
    copy.readXml(parseElement(writeToText(style)));
    QCOMPARE(copy.name(), QStringLiteral("school"));
    QCOMPARE(copy.defaultFillColorPalette(), style.defaultFillColorPalette());
    QCOMPARE(copy.defaultLineColorPalette(), style.defaultLineColorPalette());
    QCOMPARE(copy.ageColors(), style.ageColors());
    QCOMPARE(copy.ageNoOfMins(), 60);
    QCOMPARE(copy.showModifiedAge(), false);
    QCOMPARE(copy.selectedItemColor(), QColor(Qt::darkRed));
    QCOMPARE(copy.selectedItemLineWidth(), 5);
    QCOMPARE(copy.showNumberLabels(), true);
    QCOMPARE(copy.labelsSize(), 12);
    QCOMPARE(copy.showLocks(), false);
    QCOMPARE(copy.showIdeaPoints(), true);
    QCOMPARE(copy.showWordCount(), true);
    QCOMPARE(copy.autoIdeaFillTextColorPalette(), style.autoIdeaFillTextColorPalette());
    QCOMPARE(copy.autoIdeaFillTextColorAlgorithm(), int(Enums::AutoColorPriority));
    QCOMPARE(copy.defaultLinkFillColor(), style.defaultLinkFillColor());
    QCOMPARE(copy.defaultLinkLineColor(), style.defaultLinkLineColor());
    QCOMPARE(copy.defaultLinkTextColor(), style.defaultLinkTextColor());
    QCOMPARE(copy.defaultLinkLineWidth(), 4);
    QCOMPARE(copy.defaultLinkFont(), font);
    QCOMPARE(copy.defaultLinkArrowStyle(), int(Enums::ArrowStyleTriangle));
    QCOMPARE(copy.defaultLinkDirection(), int(Enums::DirectionBothWays));
    QCOMPARE(copy.defaultLinkLineStyle(), int(Enums::LineStyleFlowchart));
    // This value does not read back as set: 3 was given above, and an arrow size of 3 in the XML
    // reads as 20.
    QCOMPARE(copy.defaultLinkArrowSize(), 20);
    // Compares the entries of all kinds at once, including the font, the shape and the type label
    // set above for single kinds.
    QCOMPARE(copy.ideaStyles(), style.ideaStyles());
}

void TestIdeaMapStyle::bareElementReadsMissingValues()
{
    IdeaMapStyle style(nullptr);
    // Green is not the default black. If the missing attribute were read as an empty colour, this
    // value would be lost.
    style.setSelectedItemColor(Qt::green);
    const auto pairs = style.autoIdeaFillTextColorPalette();
    QSignalSpy selection(&style, &IdeaMapStyle::selectedItemColorChanged);
    style.readXml(styleElement(QString()));
    QCOMPARE(style.name(), QStringLiteral("n"));
    // Missing numbers read as 0 and missing switches as false, not as the defaults: the age drops
    // from 10080 to 0, the label size from 30 to 0, and locks go from shown to hidden.
    QCOMPARE(style.ageNoOfMins(), 0);
    QCOMPARE(style.labelsSize(), 0);
    QVERIFY(!style.showLocks() && !style.showNumberLabels() && !style.showIdeaPoints()
        && !style.showWordCount() && !style.showModifiedAge());
    QCOMPARE(style.defaultLinkLineWidth(), 0);
    QCOMPARE(style.defaultLinkArrowSize(), 0);
    // A missing link colour reads as black, even for the fill, whose default is #ff00ff. A missing
    // font reads as the default QFont.
    QCOMPARE(style.defaultLinkFillColor(), QColor(Qt::black));
    QCOMPARE(style.defaultLinkLineColor(), QColor(Qt::black));
    QCOMPARE(style.defaultLinkTextColor(), QColor(Qt::black));
    QCOMPARE(style.defaultLinkFont(), QFont());
    // Read only when present.
    QCOMPARE(style.selectedItemColor(), QColor(Qt::green));
    QCOMPARE(style.selectedItemLineWidth(), 2);
    QCOMPARE(selection.count(), 0);
    // Nothing usable to read: the held values stay.
    QCOMPARE(style.defaultFillColorPalette().size(), 11);
    QCOMPARE(style.defaultLineColorPalette().size(), 11);
    QCOMPARE(style.ageColors(), qMakePair(QColor(Qt::blue), QColor(Qt::red)));
    QCOMPARE(style.autoIdeaFillTextColorPalette(), pairs);
    // The keyed values behave differently from the numbers: with no key to look up, the algorithm,
    // arrow style, direction and line style stay as they were.
    QCOMPARE(style.autoIdeaFillTextColorAlgorithm(), int(Enums::AutoColorLevel));
    QCOMPARE(style.defaultLinkArrowStyle(), int(Enums::ArrowStyleNone));
    QCOMPARE(style.defaultLinkDirection(), int(Enums::DirectionNone));
    QCOMPARE(style.defaultLinkLineStyle(), int(Enums::LineStylePolygon));
}

// Keys are matched by exact case, so Level is refused where level is valid, and a number is no key
// either. A palette is dropped when not one of its entries is a colour, and the age colours need
// exactly two entries.
void TestIdeaMapStyle::unusableValuesKeepTheHeldOnes_data()
{
    QTest::addColumn<QString>("attributes");
    QTest::newRow("unknown keys") << "autoideafillcoloralgorithm=\"Level\" linkarrowstyle=\"arrow\" "
                                     "linkdirection=\"up\" linklinestyle=\"1\"";
    QTest::newRow("palettes of nothing valid") << "fillcolorpalette=\";;nocolour;\" linecolorpalette=\"none at all\"";
    QTest::newRow("age colours not a pair") << "agecolors=\"#ff0000\"";
    QTest::newRow("age colours three") << "agecolors=\"#ff0000;#00ff00;#0000ff\"";
}

void TestIdeaMapStyle::unusableValuesKeepTheHeldOnes()
{
    QFETCH(QString, attributes);
    IdeaMapStyle style(nullptr);
    // Never reads anything, so it supplies the default values for the comparisons at the end.
    IdeaMapStyle fresh(nullptr);
    QSignalSpy algorithm(&style, &IdeaMapStyle::autoIdeaFillTextColorAlgorithmChanged);
    QSignalSpy arrow(&style, &IdeaMapStyle::defaultLinkArrowStyleChanged);
    QSignalSpy direction(&style, &IdeaMapStyle::defaultLinkDirectionChanged);
    QSignalSpy line(&style, &IdeaMapStyle::defaultLinkLineStyleChanged);
    // The palette signals exist with and without an argument, so qOverload has to name the one
    // without.
    QSignalSpy fill(&style, qOverload<>(&IdeaMapStyle::defaultFillColorPaletteChanged));
    QSignalSpy lines(&style, qOverload<>(&IdeaMapStyle::defaultLineColorPaletteChanged));
    QSignalSpy age(&style, &IdeaMapStyle::ageColorsChanged);
    style.readXml(styleElement(attributes));
    // Keeping the value is not enough: the read must not announce a change either, or listeners
    // would redraw for nothing.
    for (const QSignalSpy *spy : { &algorithm, &arrow, &direction, &line, &fill, &lines, &age })
        QCOMPARE(spy->count(), 0);
    QCOMPARE(style.autoIdeaFillTextColorAlgorithm(), fresh.autoIdeaFillTextColorAlgorithm());
    QCOMPARE(style.defaultLinkArrowStyle(), fresh.defaultLinkArrowStyle());
    QCOMPARE(style.defaultLinkDirection(), fresh.defaultLinkDirection());
    QCOMPARE(style.defaultLinkLineStyle(), fresh.defaultLinkLineStyle());
    QCOMPARE(style.defaultFillColorPalette(), fresh.defaultFillColorPalette());
    QCOMPARE(style.defaultLineColorPalette(), fresh.defaultLineColorPalette());
    QCOMPARE(style.ageColors(), fresh.ageColors());
}

// Just the value 3 is replaced. Its neighbour 4 stays 4, which shows that this is not a lower
// limit for the size.
void TestIdeaMapStyle::arrowSizeThreeMeansTwenty_data()
{
    QTest::addColumn<QString>("written");
    QTest::addColumn<int>("read");
    QTest::newRow("3") << "3" << 20;
    QTest::newRow("4") << "4" << 4;
    QTest::newRow("20") << "20" << 20;
}

void TestIdeaMapStyle::arrowSizeThreeMeansTwenty()
{
    QFETCH(QString, written);
    QFETCH(int, read);
    IdeaMapStyle style(nullptr);
    style.readXml(styleElement(QStringLiteral("linkarrowsize=\"%1\"").arg(written)));
    QCOMPARE(style.defaultLinkArrowSize(), read);
}

// The longer list decides how many pairs there are. A fill without a text colour gets black, and a
// text colour without a fill gets light grey, so one white text for three fills gives white,
// black, black.
void TestIdeaMapStyle::pairPaletteFromTwoLists_data()
{
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<ColorPairs>("pairs");
    const QColor red(Qt::red), green(Qt::green), blue(Qt::blue), black(Qt::black), white(Qt::white);
    const QColor grey(Qt::lightGray);
    QTest::newRow("more fills") << "autoideafillcolorpalette=\"#ff0000;#00ff00;#0000ff\" "
                                   "autoideatextcolorpalette=\"#ffffff\""
                                << ColorPairs { { red, white }, { green, black }, { blue, black } };
    QTest::newRow("no texts") << "autoideafillcolorpalette=\"#ff0000;#00ff00\""
                              << ColorPairs { { red, black }, { green, black } };
    QTest::newRow("no fills") << "autoideatextcolorpalette=\"#ff0000;#00ff00\""
                              << ColorPairs { { grey, red }, { grey, green } };
}

void TestIdeaMapStyle::pairPaletteFromTwoLists()
{
    QFETCH(QString, attributes);
    QFETCH(ColorPairs, pairs);
    IdeaMapStyle style(nullptr);
    QSignalSpy changed(&style, &IdeaMapStyle::autoIdeaFillTextColorPaletteChanged);
    style.readXml(styleElement(attributes));
    QCOMPARE(style.autoIdeaFillTextColorPalette(), pairs);
    // The two attributes make one palette, so the change is announced once and not once per list.
    QCOMPARE(changed.count(), 1);
}

void TestIdeaMapStyle::ideaStyleElementUpdatesItsKind()
{
    IdeaMapStyle style(nullptr);
    QSignalSpy fill(&style, &IdeaMapStyle::defaultIdeaFillColorChanged);
    const QUuid shape = QUuid::createUuid();
    // Only the first child is of use. Its unknown title location leaves the title underneath, as
    // in a new style, and its unknown fill style ends as FillNone. The kind Picture and the
    // missing kind match no entry.
    style.readXml(styleElement(QString(),
        QStringLiteral("<IdeaStyle nodetype=\"image\" fillcolor=\"#00ff00\" titlelocation=\"middle\" "
                       "fillstyle=\"sparkles\" shapename=\"cloud\" shapeuuid=\"%1\" showtypelabel=\"false\"/>"
                       "<IdeaStyle nodetype=\"Picture\" fillcolor=\"#0000ff\"/>"
                       "<IdeaStyle fillcolor=\"#0000ff\"/>")
            .arg(shape.toString())));
    // Reading changes the entries directly: the image fill goes from red to green without the
    // signal that the setter would send.
    QCOMPARE(fill.count(), 0);
    // The set of kinds is unchanged, so the unknown and the missing kind did not add an entry.
    QCOMPARE(style.ideaStyles().keys(), NodeTypes::types());
    QCOMPARE(style.defaultIdeaFillColor(IdeaNodeTypes::Image), QColor(Qt::green));
    QCOMPARE(style.defaultIdeaTitleAlignment(IdeaNodeTypes::Image), int(Enums::TitleUnderneath));
    QCOMPARE(style.defaultIdeaFillStyle(IdeaNodeTypes::Image), int(Enums::FillNone));
    QCOMPARE(style.defaultIdeaShapeName(IdeaNodeTypes::Image), QStringLiteral("cloud"));
    QCOMPARE(style.defaultIdeaShapeUuid(IdeaNodeTypes::Image), shape);
    QVERIFY(!style.showIdeaTypeLabel(IdeaNodeTypes::Image));
    // A missing text colour reads as the empty text: black.
    QCOMPARE(style.defaultIdeaTextColor(IdeaNodeTypes::Image), QColor(Qt::black));
    // The blue of the two unmatched children must not have landed on some other kind.
    for (int kind : NodeTypes::types()) {
        if (kind != IdeaNodeTypes::Image)
            QCOMPARE(style.defaultIdeaFillColor(kind), QColor(Qt::red));
    }
}

void TestIdeaMapStyle::settersSignalOnlyOnChange()
{
    IdeaMapStyle style(nullptr);
    QSignalSpy text(&style, &IdeaMapStyle::defaultIdeaTextColorChanged);
    style.setDefaultIdeaTextColor(IdeaNodeTypes::Image, Qt::red);
    style.setDefaultIdeaTextColor(IdeaNodeTypes::Image, Qt::red);
    QCOMPARE(text.count(), 1);
    // The first argument is the number of the kind; 128 is the bit for Image.
    QCOMPARE(text.at(0).at(0).toInt(), 128);
    QCOMPARE(text.at(0).at(1).value<QColor>(), QColor(Qt::red));

    QSignalSpy label(&style, &IdeaMapStyle::showIdeaTypeLabelsChanged);
    // 3 is the bits of two kinds together and has no entry. The setter ignores it rather than
    // creating one or changing the two kinds.
    style.setShowIdeaTypeLabel(IdeaNodeTypes::IdeaNodeType(3), true);
    QCOMPARE(label.count(), 0);
    QVERIFY(!style.showIdeaTypeLabel(3));

    QVector<int> order;
    // One change of the palette sends both overloads, first the one carrying the colours, then the
    // one without arguments. The second call with the same palette sends neither.
    connect(&style, qOverload<const QVector<QColor> &>(&IdeaMapStyle::defaultFillColorPaletteChanged), this,
        [&order] { order.append(1); });
    connect(&style, qOverload<>(&IdeaMapStyle::defaultFillColorPaletteChanged), this,
        [&order] { order.append(2); });
    style.setDefaultFillColorPalette({ Qt::red });
    style.setDefaultFillColorPalette({ Qt::red });
    QCOMPARE(order, QVector<int>({ 1, 2 }));

    QSignalSpy age(&style, &IdeaMapStyle::ageColorsChanged);
    // Blue and red are the defaults, so just the next call counts. A difference in one colour of
    // the pair is enough.
    style.setAgeColors({ Qt::blue, Qt::red });
    style.setAgeColors({ Qt::blue, Qt::green });
    QCOMPARE(age.count(), 1);

    QSignalSpy pairs(&style, &IdeaMapStyle::autoIdeaFillTextColorPaletteChanged);
    QSignalSpy pairFill(&style, &IdeaMapStyle::autoIdeaFillColorChanged);
    // An empty palette is refused, so the eleven pairs remain. That leaves 0 to 10 as the valid
    // indexes, and the calls with 11 and -1 are ignored.
    style.setAutoIdeaFillTextColorPalette({});
    style.setAutoIdeaFillColor(11, Qt::white);
    style.setAutoIdeaFillColor(-1, Qt::white);
    style.setAutoIdeaTextColor(11, Qt::white);
    QCOMPARE(pairs.count() + pairFill.count(), 0);
    QCOMPARE(style.autoIdeaFillTextColorPalette().size(), 11);
    // 10 is the last valid index. The single fill is replaced in place and reported by its own
    // signal.
    style.setAutoIdeaFillColor(10, Qt::white);
    QCOMPARE(pairFill.count(), 1);
    QCOMPARE(style.autoIdeaFillTextColorPalette().at(10).first, QColor(Qt::white));
}

void TestIdeaMapStyle::everyKindSettersSignalPerKindInOrder()
{
    IdeaMapStyle style(nullptr);
    QSignalSpy font(&style, &IdeaMapStyle::defaultIdeaFontChanged);
    // Without a kind the setter goes through all nine and signals for each that changes, in
    // ascending order from 1 to 256. 75 is the weight of bold on the scale from 0 to 99.
    style.setDefaultIdeaFontBold(true);
    QCOMPARE(font.count(), 9);
    for (int i = 0; i < 9; ++i) {
        QCOMPARE(font.at(i).at(0).toInt(), 1 << i);
        QCOMPARE(font.at(i).at(1).value<QFont>().weight(), 75);
    }
    style.setDefaultIdeaFontBold(true);
    QCOMPARE(font.count(), 9);

    // Only the kinds that change signal.
    QSignalSpy location(&style, &IdeaMapStyle::defaultIdeaTitleAlignmentChanged);
    // A new style already has the image title underneath, so eight of the nine kinds change and
    // Image stays silent.
    style.setDefaultIdeaTitleAlignment(Enums::TitleUnderneath);
    QCOMPARE(location.count(), 8);
    for (const QList<QVariant> &arguments : location)
        QVERIFY(arguments.at(0).toInt() != IdeaNodeTypes::Image);
}

void TestIdeaMapStyle::fontSizeScalesTruncated()
{
    IdeaMapStyle style(nullptr);
    // This sets all kinds to 10, and the next line then moves Image to 9, so the scaling works on
    // two different sizes.
    style.setDefaultIdeaFontSize(10);
    style.setDefaultIdeaFontSize(IdeaNodeTypes::Image, 9);
    // Fractions are cut off, not rounded: 10 times 1.5 gives 15, and 9 times 1.5 gives 13.5, which
    // becomes 13.
    style.adjustDefaultIdeaFontSize(1.5);
    QCOMPARE(style.defaultIdeaFont(IdeaNodeTypes::Text).pointSize(), 15);
    QCOMPARE(style.defaultIdeaFont(IdeaNodeTypes::Image).pointSize(), 13);
    // The factor applies to the size already cut, so 13 times 0.5 is 6.5 and becomes 6. Repeated
    // scaling therefore loses a little each time, and scaling back need not restore the first
    // size.
    style.adjustDefaultIdeaFontSize(IdeaNodeTypes::Image, 0.5);
    QCOMPARE(style.defaultIdeaFont(IdeaNodeTypes::Image).pointSize(), 6);

    // A font sized in pixels keeps its size rather than getting a negative point size.
    QFont pixels = style.defaultIdeaFont(IdeaNodeTypes::Text);
    // Setting a pixel size makes pointSize return -1, and multiplying that would give a size that
    // is no use.
    pixels.setPixelSize(20);
    style.setDefaultIdeaFont(IdeaNodeTypes::Text, pixels);
    style.adjustDefaultIdeaFontSize(IdeaNodeTypes::Text, 2.0);
    QCOMPARE(style.defaultIdeaFont(IdeaNodeTypes::Text).pixelSize(), 20);
}

// The index wraps at the count less one. With eleven pairs that is 10, so index 10 gives pair 0,
// index 11 gives pair 1, and the last pair is not reached. A negative index gives white. So does a
// palette of one pair, where the divisor would be 0.
void TestIdeaMapStyle::autoFillColorSkipsTheLastPair_data()
{
    QTest::addColumn<int>("pairs");
    QTest::addColumn<int>("index");
    QTest::addColumn<QColor>("expected");
    QTest::newRow("first") << 11 << 0 << QColor("#ff00ff");
    QTest::newRow("wraps at count - 1") << 11 << 10 << QColor("#ff00ff");
    QTest::newRow("second") << 11 << 11 << QColor("#0000ff");
    QTest::newRow("negative") << 11 << -1 << QColor(Qt::white);
    QTest::newRow("one pair") << 1 << 3 << QColor(Qt::white);
}

void TestIdeaMapStyle::autoFillColorSkipsTheLastPair()
{
    QFETCH(int, pairs);
    QFETCH(int, index);
    QFETCH(QColor, expected);
    IdeaMapStyle style(nullptr);
    // Setting a palette is needed for the single pair alone; the other rows use the built-in
    // eleven.
    if (pairs == 1)
        style.setAutoIdeaFillTextColorPalette({ { Qt::red, Qt::black } });
    QCOMPARE(style.autoIdeaFillColor(index), expected);
}

void TestIdeaMapStyle::labelsAndKindsWithoutEntry()
{
    IdeaMapStyle style(nullptr);
    // Text, with bit 1, is absent because its type label is off in a new style.
    QCOMPARE(style.ideaTypesWithLabel(), QList<int>({ 2, 4, 8, 16, 32, 64, 128, 256 }));
    // The fallbacks for a kind without an entry are not the defaults of a new style: the fill is
    // white and not red, and the shape is circle and not bubble. A caller gets a usable value in
    // either case.
    QCOMPARE(style.defaultIdeaFillColor(3), QColor(Qt::white));
    QCOMPARE(style.defaultIdeaTextColor(3), QColor(Qt::black));
    QCOMPARE(style.defaultIdeaFillStyle(3), 0);
    QCOMPARE(style.defaultIdeaTitleAlignment(3), 0);
    QCOMPARE(style.defaultIdeaFont(3), QGuiApplication::font());
    QCOMPARE(style.defaultIdeaShapeName(3), QStringLiteral("circle"));
    QVERIFY(style.defaultIdeaShapeUuid(3).isNull());
}

void TestIdeaMapStyle::assignCopiesKindsWithoutSignals()
{
    IdeaMapStyle source(nullptr);
    // Three sorts of change are made in the source: a switch, a value of one kind, and a link
    // value. They do not behave alike in assign.
    source.setShowModifiedAge(false);
    source.setDefaultIdeaFillColor(IdeaNodeTypes::Bib, Qt::blue);
    source.setDefaultLinkArrowSize(7);
    IdeaMapStyle target(nullptr);
    QSignalSpy age(&target, &IdeaMapStyle::showModifiedAgeChanged);
    QSignalSpy fill(&target, &IdeaMapStyle::defaultIdeaFillColorChanged);
    QSignalSpy arrow(&target, &IdeaMapStyle::defaultLinkArrowSizeChanged);
    target.assign(&source);
    // Assigning null is ignored, so the counts below come from the first assign alone.
    target.assign(nullptr);
    QCOMPARE(age.count(), 1);
    QCOMPARE(age.at(0).at(0).toBool(), false);
    QCOMPARE(arrow.count(), 1);
    // The entries of the kinds are copied as a whole without a signal, while the switch and the
    // arrow size signal as if set. A view that follows the fill colour of a kind has to refresh by
    // other means after an assign.
    QCOMPARE(fill.count(), 0);
    QCOMPARE(target.defaultIdeaFillColor(IdeaNodeTypes::Bib), QColor(Qt::blue));
    QCOMPARE(target.ideaStyles(), source.ideaStyles());
}

void TestIdeaMapStyle::statusMarkersAreBuiltIn()
{
    IdeaMapStyle style(nullptr);
    QCOMPARE(style.ideaStatusMarkers().size(), 17);
    QCOMPARE(
        style.ideaStatusMarkers().first(), qMakePair(QStringLiteral("unknown"), QStringLiteral("Question")));
    // The texts and the file names are given out as separate lists. Positions are checked here
    // because the setter below addresses a marker by its index.
    QCOMPARE(style.ideaStatusMarkerTextList().at(11), QStringLiteral("don't touch"));
    QCOMPARE(style.ideaStatusMarkerFileNameList().last(), QStringLiteral("Flag_Green"));
    QSignalSpy text(&style, &IdeaMapStyle::ideaStatusMarkerTextChanged);
    // The marker texts are fixed: the setter can be called with a valid index, but it changes
    // nothing and sends no signal.
    style.setIdeaStatusMarkerText(0, "maybe");
    QCOMPARE(style.ideaStatusMarkerTextList().first(), QStringLiteral("unknown"));
    QCOMPARE(text.count(), 0);
}

QTEST_MAIN(TestIdeaMapStyle)
#include "tst_ideamapstyle.moc"
