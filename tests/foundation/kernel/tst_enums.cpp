/*
 * Checks the conversions between numeric enum codes and the texts that stand for them: keys,
 * labels, icon names, Qt flags and HTML words. One table drives a shared loop for the enums that
 * follow a plain code-to-key pattern, while separate slots cover lists, bit flags and special
 * fallbacks. Expected codes and keys are largely written as literals, so renumbering an enum or
 * renaming a key shows up as a failed comparison. The slots share no state and can run in any
 * order.
 */
#include "foundation/kernel/enums.h"
#include "foundation/kernel/headingid.h"

#include <QtTest>

using Velto::Global::Enums;

namespace {

using ToKey = QString (*)(int);
using FromKey = int (*)(const QString &);

// One row per enum. Plain function pointers are enough because the conversions need no object, and
// they let a single loop handle unrelated enums through int.
struct KeyedEnum
{
    const char *name;
    ToKey toKey;
    FromKey fromKey;
    // What fromKey returns for text it does not recognise. It is -1 for many enums, but FillStyle
    // falls back to 14 ("nofill"), and GridVisibility and Orientation to 0, a code outside their
    // listed values.
    int unknown;
    // Runs parallel to keys: values.at(i) belongs to keys.at(i). Both lists need the same length,
    // since the loop counts over values and indexes keys with the same i.
    QList<int> values;
    QStringList keys;
};

// Codes need not start at 0 or be contiguous: LineStyle has only 0 and 2, and FillStyle lists 14
// first. For UnitMeasure, -1 is both a listed value with the key "invalid" and the result for
// unknown text, so the two cases cannot be told apart after reading.
QList<KeyedEnum> keyedEnums()
{
    return {
        { "ArrowStyle", Enums::arrowStyleToKey, Enums::arrowStyleFromKey, -1, { 0, 1, 2, 3 },
            { "noarrowstyle", "outline", "filled", "triangle" } },
        { "LineStyle", Enums::lineStyleToKey, Enums::lineStyleFromKey, -1, { 0, 2 },
            { "polygon", "flowchart" } },
        { "Direction", Enums::directionToKey, Enums::directionFromKey, -1, { 0, 1, 2, 3 },
            { "nodirection", "lefttoright", "righttoleft", "bothways" } },
        { "ControlPanelPosition", Enums::controlPanelPositionToKey, Enums::controlPanelPositionFromKey, -1,
            { 0, 1, 2, 3 }, { "topleft", "topright", "bottomleft", "bottomright" } },
        { "IconSize", Enums::iconSizeToKey, Enums::iconSizeFromKey, -1, { 0, 1, 2, 3, 4 },
            { "tiny", "small", "normal", "large", "huge" } },
        { "TitleLocation", Enums::titleLocationToKey, Enums::titleLocationFromKey, -1, { 0, 1, 2, 3, 4, 5 },
            { "ontop", "underneath", "above", "left", "right", "invisible" } },
        { "AutoIdeaFillTextColorAlgorithm", Enums::autoIdeaFillTextColorAlgorithmToKey,
            Enums::autoIdeaFillTextColorAlgorithmFromKey, -1, { 0, 1, 2 }, { "none", "level", "priority" } },
        { "FillStyle", Enums::fillStyleToKey, Enums::fillStyleFromKey, 14,
            { 14, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16 },
            { "nofill", "solid", "dense1", "dense2", "dense3", "dense4", "dense5", "dense6", "dense7", "hor",
                "ver", "cross", "bdiag", "fdiag", "diagcross", "lineargradient", "radialgradient" } },
        { "GridVisibility", Enums::gridVisibilityToKey, Enums::gridVisibilityFromKey, 0, { 1, 2, 3 },
            { "notvisible", "visiblein2d", "visiblealways" } },
        { "Orientation", Enums::orientationToKey, Enums::orientationFromKey, 0, { 1, 2 },
            { "clockwise", "counterclockwise" } },
        { "ParagraphStructureStyle", Enums::paragraphStructureStyleToKey,
            Enums::paragraphStructureStyleFromKey, -1, { 0, 1, 2, 3, 4 },
            { "backgroundcolor", "textcolor", "underlinecolor", "underlinewavecolor", "underlinedashdot" } },
        { "SplitterLayout", Enums::splitterLayoutToKey, Enums::splitterLayoutFromKey, -1,
            { 0, 1, 2, 3, 4, 5 }, { "maptext", "textmap", "mapovertext", "textovermap", "text", "map" } },
        { "UnitMeasure", Enums::unitMeasureToKey, Enums::unitMeasureFromKey, -1, { -1, 0, 1 },
            { "invalid", "inch", "cm" } },
        { "ImageAlignment", Enums::imageAlignmentToKey, Enums::imageAlignmentFromKey, -1, { 0, 1, 2, 3 },
            { "notaligned", "centered", "stretched", "tiled" } },
        { "SubtreeLayout", Enums::subtreeLayoutToKey, Enums::subtreeLayoutFromKey, -1,
            { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 },
            { "star", "topdown", "bottomup", "lefttoright", "righttoleft", "simplelistleft",
                "simplelistright", "simplelistalternating", "sideways", "sandwich" } },
    };
}

} // namespace

class TestEnums : public QObject
{
    Q_OBJECT
private slots:
    void keysRoundTripAndDefaults();
    void labelsAndValueLists();
    void listForms();
    void subtreeLayouts();
    void alignmentFlags_data();
    void alignmentFlags();
    void alignmentQtAndHtml();
    void frameStyles();
    void toolBarAndDockKeys();
    void miscellaneous();
    void numberStyles();
};

// Walks the table in both directions, code to key and key to code, then feeds each reader text
// that must not match. A new enum of this pattern needs only a new row.
void TestEnums::keysRoundTripAndDefaults()
{
    // A failed QCOMPARE returns from the slot, so the first mismatch also ends the checks for the
    // enums after it.
    for (const KeyedEnum &e : keyedEnums()) {
        for (int i = 0; i < e.values.size(); ++i) {
            QCOMPARE(e.toKey(e.values.at(i)), e.keys.at(i));
            QCOMPARE(e.fromKey(e.keys.at(i)), e.values.at(i));
            // Keys are compared in full and case-sensitively.
            QCOMPARE(e.fromKey(e.keys.at(i).toUpper()), e.unknown);
            // A trailing blank makes the key unknown, so callers that read padded text have to
            // trim it themselves.
            QCOMPARE(e.fromKey(e.keys.at(i) + QLatin1Char(' ')), e.unknown);
        }
        QCOMPARE(e.fromKey(QStringLiteral("no such key")), e.unknown);
        // Empty text takes the same fallback as a wrong key, for instance 14 for FillStyle and 0
        // for Orientation.
        QCOMPARE(e.fromKey(QString()), e.unknown);
        // 99 lies outside the values of every row. An unknown code gives empty text; QString's
        // comparison treats null and empty as equal, so this does not tell them apart.
        QCOMPARE(e.toKey(99), QString());
    }
    // 1 is the gap between the two line styles 0 and 2. It must stay empty and not slide to a
    // neighbouring key.
    QCOMPARE(Enums::lineStyleToKey(1), QString());
}

// Samples the display labels and pins the order of the value lists. Labels are separate texts from
// the keys: title location 0 has the key "ontop" but the label "on top (centered)".
void TestEnums::labelsAndValueLists()
{
    QCOMPARE(Enums::titleLocationValues(), QList<int>({ 0, 1, 2, 3, 4, 5 }));
    QCOMPARE(Enums::titleLocationLabel(0), QStringLiteral("on top (centered)"));
    QCOMPARE(Enums::titleLocationLabel(9), QString());
    QCOMPARE(Enums::autoIdeaFillTextColorAlgorithmValues(), QList<int>({ 0, 1, 2 }));
    QCOMPARE(Enums::autoIdeaFillTextColorAlgorithmLabel(1),
        QStringLiteral("Use Level Dependent Color (Chapter, Section, Subsection, Paragraph, etc..)"));
    QCOMPARE(Enums::autoIdeaFillTextColorAlgorithmLabel(2),
        QStringLiteral("Chapter Dependent Color (Introduction, Chapter 1, Chapter 2, etc..)"));
    // The unfilled style leads the list although its code is 14, so a position in this list is not
    // the code. The 17 entries match the codes 0 to 16.
    QCOMPARE(Enums::fillStyleValues().first(), 14);
    QCOMPARE(Enums::fillStyleValues().size(), 17);
    QCOMPARE(Enums::fillStyleLabel(14), QStringLiteral("Not filled"));
    // Solid takes code 0, so the dense styles start at 1 and the number in the label equals the
    // code.
    QCOMPARE(Enums::fillStyleLabel(5), QStringLiteral("Dense 5"));
    QCOMPARE(Enums::fillStyleLabel(13), QStringLiteral("Diagonal Crossed Lines"));
    QCOMPARE(Enums::gridVisibilityValues(), QList<int>({ 1, 2, 3 }));
    QCOMPARE(Enums::gridVisibilityLabel(2), QStringLiteral("Visible in 3D"));
    QCOMPARE(Enums::paragraphStructureStyleValues(), QList<int>({ 0, 1, 2, 3, 4 }));
    QCOMPARE(Enums::paragraphStructureStyleLabel(4), QStringLiteral("Underline Style (Dash, Dot, DashDot)"));
    // Fill values 0 to 13 follow the toolkit's brush styles from solid on.
    QCOMPARE(Enums::FillSolid + 1, int(Qt::SolidPattern));
    // The offset of one comes from Qt::NoBrush holding 0 in Qt's enum. Solid is 0 here and 1
    // there, and the diagonal cross is 13 here and 14 there; converting without the shift would
    // pick the neighbouring pattern.
    QCOMPARE(Enums::FillDiagonalCross + 1, int(Qt::DiagCrossPattern));
}

// Lists of enum values are stored as keys joined by semicolons. Pieces keep their position, so an
// unreadable one turns into the enum's fallback code instead of being dropped.
void TestEnums::listForms()
{
    // The empty middle piece becomes 0, giving 3, 0, 1. Writing the same list turns 0 back into an
    // empty piece, so the text survives the round trip.
    QCOMPARE(Enums::gridVisibilityListFromKeys(QStringLiteral("visiblealways;;notvisible")),
        QList<int>({ 3, 0, 1 }));
    QCOMPARE(Enums::gridVisibilityListToKeys({ 3, 0, 1 }), QStringLiteral("visiblealways;;notvisible"));
    // Empty text counts as one empty piece, so the result is a list holding a single 0 and not an
    // empty list.
    QCOMPARE(Enums::gridVisibilityListFromKeys(QString()), QList<int>({ 0 }));
    // "x" is no orientation and becomes 0, which keeps the list at three entries.
    QCOMPARE(Enums::orientationListFromKeys(QStringLiteral("counterclockwise;clockwise;x")),
        QList<int>({ 2, 1, 0 }));
    QCOMPARE(Enums::orientationListToKeys({ 1, 2 }), QStringLiteral("clockwise;counterclockwise"));
    // "tree" and "simplelist" are accepted as further names for 0 and 7, while "bad" gives -1.
    QCOMPARE(Enums::subtreeLayoutListFromKeys(QStringLiteral("tree;simplelist;sandwich;bad")),
        QList<int>({ 0, 7, 9, -1 }));
    // Writing uses only the main names, so a list read from "tree;simplelist" is written back as
    // "star;simplelistalternating".
    QCOMPARE(Enums::subtreeLayoutListToKeys({ 0, 7 }), QStringLiteral("star;simplelistalternating"));
}

// Covers what the subtree layouts have beyond the shared table: extra accepted names, menu labels,
// icon names and the split into lists and trees.
void TestEnums::subtreeLayouts()
{
    QCOMPARE(Enums::subtreeLayoutFromKey(QStringLiteral("tree")), 0);
    QCOMPARE(Enums::subtreeLayoutFromKey(QStringLiteral("simplelist")), 7);
    // In Qt menu and button texts the ampersand marks the next letter as the shortcut, so it is
    // part of the expected label.
    QCOMPARE(Enums::subtreeLayoutLabel(6), QStringLiteral("S&imple list right"));
    QCOMPARE(Enums::subtreeLayoutLabel(9), QStringLiteral("S&andwich"));
    // Indexed by layout code. Icon names differ from the keys in places: code 1 has the key
    // "topdown" but the icon "layouttoptobottom".
    const QStringList icons { "layoutstar", "layouttoptobottom", "layoutbottomtotop", "layoutlefttoright",
        "layoutrighttoleft", "simplelistleft", "simplelistright", "simplelistalternating", "layoutsideways",
        "layoutsandwich" };
    for (int v = 0; v < 10; ++v) {
        QCOMPARE(Enums::subtreeLayoutIconName(v), icons.at(v));
        // Codes 5, 6 and 7 are the simple lists. Moving one of them out of this block would break
        // the range used here.
        QCOMPARE(Enums::isSimpleListLayout(v), v >= 5 && v <= 7);
        // The star layout, code 0, is neither a tree nor a list, so one predicate is not simply
        // the opposite of the other.
        QCOMPARE(Enums::isTreeLayout(v), v != 0 && !(v >= 5 && v <= 7));
    }
    // -1 is what an unknown key reads as, and 10 is the first code past the end. Both must answer
    // no twice; a tree test written only as "not star and not a list" would wrongly accept them.
    QVERIFY(!Enums::isTreeLayout(-1) && !Enums::isSimpleListLayout(-1));
    QVERIFY(!Enums::isTreeLayout(10) && !Enums::isSimpleListLayout(10));
}

// Alignment is a set of bits, one for each of nine keys, from 1 for "none" to 256 for "absolute".
// Keys are written in rising bit order, so 2 + 32 gives "left;top".
void TestEnums::alignmentFlags_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("keys");
    QTest::newRow("left top") << 2 + 32 << "left;top";
    QTest::newRow("empty") << 0 << "";
    QTest::newRow("none") << 1 << "none";
    // "none" is an ordinary bit here: it can stand beside others and does not clear them.
    QTest::newRow("none with others") << 1 + 8 << "none;hcenter";
    // 511 is 1 + 2 + 4 and so on up to 256, thus every defined bit at once.
    QTest::newRow("all") << 511 << "none;left;right;hcenter;justify;top;bottom;vcenter;absolute";
    // 1024 lies above the defined bits and leaves no trace in the text.
    QTest::newRow("unknown bits") << 1024 << "";
}

void TestEnums::alignmentFlags()
{
    QFETCH(int, flags);
    QFETCH(QString, keys);
    QCOMPARE(Enums::alignmentToKeys(flags), keys);
    // The mask 511 allows for undefined bits being lost on the way: 1024 writes as empty text and
    // reads back as 0, which equals 1024 & 511.
    QCOMPARE(Enums::alignmentFromKeys(keys), flags & 511);
    // Unlike the enum lists above, a flag set skips empty and unknown pieces, leaving 2 + 32 = 34.
    // This and the checks below do not use the row and simply repeat for each one.
    QCOMPARE(Enums::alignmentFromKeys(QStringLiteral("left;;bogus;top")), 34);
    QCOMPARE(Enums::alignmentFromKeys(QString()), 0);
    QCOMPARE(Enums::alignmentValues(), QList<int>({ 1, 2, 4, 8, 16, 32, 64, 128, 256 }));
    // Labels are joined with "&", whereas keys are joined with a semicolon.
    QCOMPARE(Enums::alignmentLabels(8 + 128), QStringLiteral("centered horizontally&centered vertically"));
    QCOMPARE(Enums::alignmentLabels(0), QString());
}

// The flag values here are not Qt's, so a plain cast between the two would be wrong; these checks
// pin the mapping and the HTML words derived from it.
void TestEnums::alignmentQtAndHtml()
{
    // 16 is Qt::AlignAbsolute, but in this enum 16 means "justify" and "absolute" is 256.
    QCOMPARE(int(Enums::alignmentToQt(256)), 16);
    QCOMPARE(Enums::alignmentFromQt(16), 256);
    // No Qt alignment at all becomes the explicit "none" bit 1, not 0.
    QCOMPARE(Enums::alignmentFromQt(0), 1);
    QCOMPARE(Enums::alignmentToQt(2 + 128), Qt::AlignLeft | Qt::AlignVCenter);
    QCOMPARE(Enums::alignmentFromQt(Qt::AlignRight | Qt::AlignBottom), 4 + 64);
    // Qt::AlignCenter is a combination of horizontal and vertical centring, so it has to split
    // into two bits and join again.
    QCOMPARE(Enums::alignmentToQt(Enums::alignmentFromQt(Qt::AlignCenter)), Qt::AlignCenter);
    QCOMPARE(Enums::alignmentToHtml(8 + 128), QStringLiteral("center"));
    QCOMPARE(Enums::alignmentToHtml(0), QString());
    QCOMPARE(Enums::verticalAlignmentToHtml(8 + 128), QStringLiteral("middle"));
    QCOMPARE(Enums::horizontalAlignmentToHtml(8 + 128), QStringLiteral("center"));
    // Absolute belongs to neither axis, so it has no HTML word in either function.
    QCOMPARE(Enums::horizontalAlignmentToHtml(256), QString());
    QCOMPARE(Enums::verticalAlignmentToHtml(256), QString());
    // Each function looks only at its own axis: of 16 + 64, the horizontal one takes justify and
    // the vertical one bottom.
    QCOMPARE(Enums::horizontalAlignmentToHtml(16 + 64), QStringLiteral("justify"));
    QCOMPARE(Enums::verticalAlignmentToHtml(16 + 64), QStringLiteral("bottom"));
}

// Frame styles are bit sets as well, but reading adds the "none" bit 1 in every case shown, so
// text and flags do not always round trip exactly.
void TestEnums::frameStyles()
{
    QCOMPARE(Enums::frameStyleToKeys(1 + 2 + 32), QStringLiteral("none;left;top"));
    QCOMPARE(Enums::frameStyleFromKeys(Enums::frameStyleToKeys(1 + 2 + 32)), 35);
    // The result is 1 + 2: bit 1 is set although the text does not name "none".
    QCOMPARE(Enums::frameStyleFromKeys(QStringLiteral("left")), 3);
    QCOMPARE(Enums::frameStyleFromKeys(QString()), 1);
    // The key order is fixed by the writer and does not follow the bit values: "top" holds bit 32,
    // the sixth bit, yet comes fourth.
    QCOMPARE(Enums::frameStyleToKeys(511),
        QStringLiteral("none;left;right;top;bottom;leftbold;rightbold;topbold;bottombold"));
    // The input adds up to 340 without bit 1 and comes back as 341.
    QCOMPARE(Enums::frameStyleFromKeys(Enums::frameStyleToKeys(4 + 16 + 64 + 256)), 1 + 4 + 16 + 64 + 256);
}

// The codes are positions in these name lists. Inserting a tool bar in the middle shifts the codes
// after it, and the loop then reports the mismatch.
void TestEnums::toolBarAndDockKeys()
{
    const QStringList toolBars { "MENU", "FILE", "EDIT", "OPERATION", "ZOOM", "VIEW", "HELP", "TOOLS",
        "EDITRESIZE", "MINDMAP", "TEXTEDIT", "IDEASHAPESETTINGS", "EDITFONTSETTINGS", "EDITSTYLE",
        "LINKSETTINGS", "TILTWHEEL", "ROTATEWHEEL", "PRINTPREVIEW", "PRINTPREVIEWZOOM", "PRINTPREVIEWNAV",
        "AUTOCAM", "PRESENTATION", "SCHEDULER", "NOTES", "TEXTEDITMENU", "TEXTEDITFILE", "TEXTEDITEDIT",
        "TEXTEDITFONT", "TEXTEDITFORMAT", "TEXTEDITSTYLE", "TEXTEDITLINKS", "TEXTEDITVALIGN",
        "TEXTEDITUNDOREDO", "TEXTEDITEXTRA", "FINDER", "LAYER", "GETTINGSTARTED", "TABLE", "DUMMY" };
    for (int v = 0; v < toolBars.size(); ++v)
        QCOMPARE(Enums::toolBarKeyToKey(v), toolBars.at(v));
    QCOMPARE(Enums::toolBarKeyToKey(7), QStringLiteral("TOOLS"));
    // The list has 39 names, codes 0 to 38, so 39 is the first code past the end.
    QCOMPARE(Enums::toolBarKeyToKey(39), QString());
    QCOMPARE(Enums::toolBarKeyToKey(Enums::ToolBarDummy), QStringLiteral("DUMMY"));
    QCOMPARE(Enums::dockWidgetKeyToKey(3), QStringLiteral("ZOTEROVIEWER"));
    QCOMPARE(Enums::dockWidgetKeyToKey(4), QStringLiteral("PRESENTATIONCONTROL"));
    QCOMPARE(Enums::dockWidgetKeyToKey(0), QStringLiteral("CLIPARTVIEWER"));
    QCOMPARE(Enums::dockWidgetKeyToKey(5), QString());
}

void TestEnums::miscellaneous()
{
    // An unknown size falls back to 32 pixels, the same as "normal", code 2.
    QCOMPARE(Enums::iconSizeToPixels(7), 32);
    const QList<int> pixels { 16, 24, 32, 48, 64 };
    for (int v = 0; v < 5; ++v)
        QCOMPARE(Enums::iconSizeToPixels(v), pixels.at(v));
    // Overloads convert in both directions. A value outside the enum ends up as landscape, not
    // portrait.
    QCOMPARE(Enums::convertPageOrientation(Enums::PageOrientation(5)), QPageLayout::Landscape);
    QCOMPARE(Enums::convertPageOrientation(Enums::Portrait), QPageLayout::Portrait);
    QCOMPARE(Enums::convertPageOrientation(QPageLayout::Landscape), Enums::Landscape);
    QCOMPARE(Enums::convertPageOrientation(QPageLayout::Portrait), Enums::Portrait);
}

// Checks the heading number styles from headingid.h: a style is recognised by its whole example
// text, and an unlisted example gives 5, one past the last real code.
void TestEnums::numberStyles()
{
    QCOMPARE(Velto::Util::numberStyleCodes(), QList<int>({ 0, 1, 2, 3, 4 }));
    QCOMPARE(Velto::Util::numberStyleFromExample(QStringLiteral("i,ii,...")), 3);
    QCOMPARE(Velto::Util::numberStyleFromExample(QStringLiteral("1,2,...")), 0);
    QCOMPARE(Velto::Util::numberStyleFromExample(QStringLiteral("A,B,...")), 2);
    QCOMPARE(Velto::Util::numberStyleFromExample(QStringLiteral("x,y,...")), 5);
    for (int code : Velto::Util::numberStyleCodes())
        QCOMPARE(Velto::Util::numberStyleFromExample(Velto::Util::numberStyleExample(code)), code);
}

QTEST_GUILESS_MAIN(TestEnums)
#include "tst_enums.moc"
