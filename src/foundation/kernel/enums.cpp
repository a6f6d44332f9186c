/*
 * Translates the program's enum values to and from text keys, and to translated labels, icon
 * names, pixel sizes, Qt flags and HTML words, by scanning constant tables. The helpers at the top
 * walk a table from its first row to an end row whose key is null, and the public functions mostly
 * pick the table and the value to return for an unknown key. Plain enums match one row by
 * equality, while alignments and frame styles are bit sets whose members are joined with
 * semicolons. Row order matters, because it decides the order of value lists and joined keys, and
 * which HTML word wins. The tables are constant and there is no shared state, so calls need no
 * particular order.
 */
#include "foundation/kernel/enums.h"

#include "foundation/kernel/headingid.h"

#include <QCoreApplication>
#include <QStringList>

namespace Velto::Global {

namespace {

// Must stay equal to the context literal inside the QT_TRANSLATE_NOOP macros below. The macros
// only mark text for extraction and the lookup happens later with this string, so a difference
// between the two would leave labels untranslated.
const char *const context = "Velto::Global::Enums";

// One enum value with its text forms. The end is marked by a null key and not by value 0, because
// 0 is a real value in many tables, such as "noarrowstyle".
struct Row
{
    int value;
    // Matched exactly and with case. Renaming a key makes text written with the old spelling
    // unknown, unless the reading function handles it as subtreeLayoutFromKey does.
    const char *key; // null ends a table
    // Untranslated source text, or null where the enum has no label here.
    const char *label;
};

// Returns the key of the first row with this value, or a null string when there is none. Values
// are compared rather than used as an index, so gaps and rows out of numeric order are fine.
QString keyOf(const Row *table, int value)
{
    for (const Row *r = table; r->key; ++r) {
        if (r->value == value)
            return QString::fromLatin1(r->key);
    }
    return QString();
}

// Translates at the time of the call, so a label follows the translators installed then. An
// unknown value and a known value without a label both give a null string and can't be told apart
// by the caller.
QString labelOf(const Row *table, int value)
{
    for (const Row *r = table; r->key; ++r) {
        if (r->value == value)
            return r->label ? QCoreApplication::translate(context, r->label) : QString();
    }
    return QString();
}

// The inverse of keyOf. An empty key matches no row and gives the fallback, so the fallback should
// be chosen with the table's real values in mind: -1 where 0 is a member, 0 where the rows start
// at 1.
int valueOf(const Row *table, const QString &key, int fallback)
{
    for (const Row *r = table; r->key; ++r) {
        if (key == QLatin1String(r->key))
            return r->value;
    }
    return fallback;
}

// Keeps table order, not numeric order: fillStyleRows gives 14 first and then 0, 1, 2. Moving a
// row therefore changes the order callers see.
QList<int> valuesOf(const Row *table)
{
    QList<int> values;
    for (const Row *r = table; r->key; ++r)
        values.append(r->value);
    return values;
}

// Keeps one part for each value, in order and with duplicates. A value that toKey does not know
// becomes an empty part, so the later ones keep their positions. An empty list gives an empty
// string.
template <typename F> QString listToKeys(const QList<int> &values, F toKey)
{
    QStringList keys;
    for (int v : values)
        keys.append(toKey(v));
    return keys.join(QLatin1Char(';'));
}

// Yields as many values as there are parts, with unknown parts turned into the fallback of
// fromKey. Splitting an empty string gives one empty part, so the result is then a list holding
// that one fallback, not an empty list.
template <typename F> QList<int> listFromKeys(const QString &keys, F fromKey)
{
    QList<int> values;
    const QStringList parts = keys.split(QLatin1Char(';'));
    for (const QString &part : parts)
        values.append(fromKey(part));
    return values;
}

// A row of value 0 belongs only to the empty set.
bool isMember(int flags, int value)
{
    // Zero needs its own case because (flags & 0) == 0 holds for any flags, which would put a zero
    // row in every set. The comparison with value, rather than a test for non-zero, requires all
    // bits of the row to be present.
    return value == 0 ? flags == 0 : (flags & value) == value;
}

// Writes keys in table order, whatever order the bits were set in. Bits without a row are dropped
// silently, and flags 0 gives an empty string with the tables used here, as neither has a row of
// value 0.
QString flagsToKeys(const Row *table, int flags)
{
    QStringList keys;
    for (const Row *r = table; r->key; ++r) {
        if (isMember(flags, r->value))
            keys.append(QString::fromLatin1(r->key));
    }
    return keys.join(QLatin1Char(';'));
}

// Adds bits to start and never removes any, so the order of keys and repeated keys make no
// difference. Unknown and empty parts are skipped, which leaves start as the result when nothing
// matches.
int flagsFromKeys(const Row *table, const QString &keys, int start)
{
    int flags = start;
    const QStringList parts = keys.split(QLatin1Char(';'));
    for (const QString &part : parts) {
        for (const Row *r = table; r->key; ++r) {
            if (part == QLatin1String(r->key))
                flags |= r->value;
        }
    }
    return flags;
}

const Row arrowStyleRows[] = {
    { 0, "noarrowstyle", nullptr },
    { 1, "outline", nullptr },
    { 2, "filled", nullptr },
    { 3, "triangle", nullptr },
    { 0, nullptr, nullptr },
};

// There is no row for 1, so lineStyleToKey(1) returns an empty string.
const Row lineStyleRows[] = {
    { 0, "polygon", nullptr },
    { 2, "flowchart", nullptr },
    { 0, nullptr, nullptr },
};

const Row directionRows[] = {
    { 0, "nodirection", nullptr },
    { 1, "lefttoright", nullptr },
    { 2, "righttoleft", nullptr },
    { 3, "bothways", nullptr },
    { 0, nullptr, nullptr },
};

const Row controlPanelPositionRows[] = {
    { 0, "topleft", nullptr },
    { 1, "topright", nullptr },
    { 2, "bottomleft", nullptr },
    { 3, "bottomright", nullptr },
    { 0, nullptr, nullptr },
};

// Unlike the Row tables, the table of this type has no end row and must be walked by its array
// bounds. A loop that waits for a null key would run past it.
struct IconSizeRow
{
    int value;
    const char *key;
    int pixels;
};

const Row iconSizeRows[] = {
    { 0, "tiny", nullptr },
    { 1, "small", nullptr },
    { 2, "normal", nullptr },
    { 3, "large", nullptr },
    { 4, "huge", nullptr },
    { 0, nullptr, nullptr },
};

// The values must keep in step with iconSizeRows. A size added only there would have a key but
// would get the default number of pixels.
const IconSizeRow iconPixelRows[] = {
    { 0, "tiny", 16 },
    { 1, "small", 24 },
    { 2, "normal", 32 },
    { 3, "large", 48 },
    { 4, "huge", 64 },
};

const Row titleLocationRows[] = {
    { 0, "ontop", QT_TRANSLATE_NOOP("Velto::Global::Enums", "on top (centered)") },
    { 1, "underneath", QT_TRANSLATE_NOOP("Velto::Global::Enums", "underneath") },
    { 2, "above", QT_TRANSLATE_NOOP("Velto::Global::Enums", "above") },
    { 3, "left", QT_TRANSLATE_NOOP("Velto::Global::Enums", "left") },
    { 4, "right", QT_TRANSLATE_NOOP("Velto::Global::Enums", "right") },
    { 5, "invisible", QT_TRANSLATE_NOOP("Velto::Global::Enums", "invisible") },
    { 0, nullptr, nullptr },
};

const Row autoColorRows[] = {
    { 0, "none", QT_TRANSLATE_NOOP("Velto::Global::Enums", "Do not change color automatically") },
    { 1, "level",
        QT_TRANSLATE_NOOP("Velto::Global::Enums",
            "Use Level Dependent Color (Chapter, Section, Subsection, Paragraph, etc..)") },
    { 2, "priority",
        QT_TRANSLATE_NOOP(
            "Velto::Global::Enums", "Chapter Dependent Color (Introduction, Chapter 1, Chapter 2, etc..)") },
    { 0, nullptr, nullptr },
};

// "nofill" stands first although its value is 14, so it also leads the list from fillStyleValues.
// These numbers are not those of Qt::BrushStyle, where 0 means no brush while here it is solid, so
// a value can't simply be cast.
const Row fillStyleRows[] = {
    { 14, "nofill", QT_TRANSLATE_NOOP("Velto::Global::Enums", "Not filled") },
    { 0, "solid", QT_TRANSLATE_NOOP("Velto::Global::Enums", "Solid") },
    { 1, "dense1", QT_TRANSLATE_NOOP("Velto::Global::Enums", "Dense 1") },
    { 2, "dense2", QT_TRANSLATE_NOOP("Velto::Global::Enums", "Dense 2") },
    { 3, "dense3", QT_TRANSLATE_NOOP("Velto::Global::Enums", "Dense 3") },
    { 4, "dense4", QT_TRANSLATE_NOOP("Velto::Global::Enums", "Dense 4") },
    { 5, "dense5", QT_TRANSLATE_NOOP("Velto::Global::Enums", "Dense 5") },
    { 6, "dense6", QT_TRANSLATE_NOOP("Velto::Global::Enums", "Dense 6") },
    { 7, "dense7", QT_TRANSLATE_NOOP("Velto::Global::Enums", "Dense 7") },
    { 8, "hor", QT_TRANSLATE_NOOP("Velto::Global::Enums", "Horizontal Lines") },
    { 9, "ver", QT_TRANSLATE_NOOP("Velto::Global::Enums", "Vertical Lines") },
    { 10, "cross", QT_TRANSLATE_NOOP("Velto::Global::Enums", "Cross Lines") },
    { 11, "bdiag", QT_TRANSLATE_NOOP("Velto::Global::Enums", "Backward Diagonal Lines") },
    { 12, "fdiag", QT_TRANSLATE_NOOP("Velto::Global::Enums", "Forward Diagonal Lines") },
    { 13, "diagcross", QT_TRANSLATE_NOOP("Velto::Global::Enums", "Diagonal Crossed Lines") },
    { 15, "lineargradient", QT_TRANSLATE_NOOP("Velto::Global::Enums", "Linear Gradient") },
    { 16, "radialgradient", QT_TRANSLATE_NOOP("Velto::Global::Enums", "Radial Gradient") },
    { 0, nullptr, nullptr },
};

// "visiblein2d" is the stored key of the grid shown only in the tilted 3-D view.
const Row gridVisibilityRows[] = {
    { 1, "notvisible", QT_TRANSLATE_NOOP("Velto::Global::Enums", "Not Visible") },
    { 2, "visiblein2d", QT_TRANSLATE_NOOP("Velto::Global::Enums", "Visible in 3D") },
    { 3, "visiblealways", QT_TRANSLATE_NOOP("Velto::Global::Enums", "Always Visible") },
    { 0, nullptr, nullptr },
};

const Row orientationRows[] = {
    { 1, "clockwise", nullptr },
    { 2, "counterclockwise", nullptr },
    { 0, nullptr, nullptr },
};

const Row paragraphStructureStyleRows[] = {
    { 0, "backgroundcolor", QT_TRANSLATE_NOOP("Velto::Global::Enums", "Background Color") },
    { 1, "textcolor", QT_TRANSLATE_NOOP("Velto::Global::Enums", "Text Color") },
    { 2, "underlinecolor", QT_TRANSLATE_NOOP("Velto::Global::Enums", "Underline Color") },
    { 3, "underlinewavecolor", QT_TRANSLATE_NOOP("Velto::Global::Enums", "Underline (Wave) Color") },
    { 4, "underlinedashdot",
        QT_TRANSLATE_NOOP("Velto::Global::Enums", "Underline Style (Dash, Dot, DashDot)") },
    { 0, nullptr, nullptr },
};

const Row splitterLayoutRows[] = {
    { 0, "maptext", nullptr },
    { 1, "textmap", nullptr },
    { 2, "mapovertext", nullptr },
    { 3, "textovermap", nullptr },
    { 4, "text", nullptr },
    { 5, "map", nullptr },
    { 0, nullptr, nullptr },
};

// Here -1 is a real row. An unknown key read by unitMeasureFromKey gives -1, which is written back
// as "invalid" instead of as an empty string.
const Row unitMeasureRows[] = {
    { -1, "invalid", nullptr },
    { 0, "inch", nullptr },
    { 1, "cm", nullptr },
    { 0, nullptr, nullptr },
};

const Row imageAlignmentRows[] = {
    { 0, "notaligned", nullptr },
    { 1, "centered", nullptr },
    { 2, "stretched", nullptr },
    { 3, "tiled", nullptr },
    { 0, nullptr, nullptr },
};

const Row subtreeLayoutRows[] = {
    { 0, "star", QT_TRANSLATE_NOOP("Velto::Global::Enums", "&Star") },
    { 1, "topdown", QT_TRANSLATE_NOOP("Velto::Global::Enums", "&Top down") },
    { 2, "bottomup", QT_TRANSLATE_NOOP("Velto::Global::Enums", "&Bottom up") },
    { 3, "lefttoright", QT_TRANSLATE_NOOP("Velto::Global::Enums", "&Left to right") },
    { 4, "righttoleft", QT_TRANSLATE_NOOP("Velto::Global::Enums", "&Right to left") },
    { 5, "simplelistleft", QT_TRANSLATE_NOOP("Velto::Global::Enums", "&Simple list left") },
    { 6, "simplelistright", QT_TRANSLATE_NOOP("Velto::Global::Enums", "S&imple list right") },
    { 7, "simplelistalternating", QT_TRANSLATE_NOOP("Velto::Global::Enums", "Si&mple list alternating") },
    { 8, "sideways", QT_TRANSLATE_NOOP("Velto::Global::Enums", "S&ideways") },
    { 9, "sandwich", QT_TRANSLATE_NOOP("Velto::Global::Enums", "S&andwich") },
    { 0, nullptr, nullptr },
};

// Icon names, by the same value as the rows above.
const Row subtreeLayoutIconRows[] = {
    { 0, "layoutstar", nullptr },
    { 1, "layouttoptobottom", nullptr },
    { 2, "layoutbottomtotop", nullptr },
    { 3, "layoutlefttoright", nullptr },
    { 4, "layoutrighttoleft", nullptr },
    { 5, "simplelistleft", nullptr },
    { 6, "simplelistright", nullptr },
    { 7, "simplelistalternating", nullptr },
    { 8, "layoutsideways", nullptr },
    { 9, "layoutsandwich", nullptr },
    { 0, nullptr, nullptr },
};

// An alignment bit with its label, HTML word and Qt flag. It is a separate type from Row, so the
// Row helpers can't read it and the functions that need these columns loop themselves.
struct AlignmentRow
{
    int value;
    const char *key;
    const char *label;
    const char *html;
    int qtFlag;
};

// Values are single bits that can be combined, and "none" has a bit of its own, so an explicit
// none (1) differs from no flags at all (0). The order of rows decides which word alignmentToHtml
// returns when several bits are set.
const AlignmentRow alignmentRows[] = {
    { 1, "none", QT_TRANSLATE_NOOP("Velto::Global::Enums", "none"), "", 0 },
    { 2, "left", QT_TRANSLATE_NOOP("Velto::Global::Enums", "left"), "left", Qt::AlignLeft },
    { 4, "right", QT_TRANSLATE_NOOP("Velto::Global::Enums", "right"), "right", Qt::AlignRight },
    { 8, "hcenter", QT_TRANSLATE_NOOP("Velto::Global::Enums", "centered horizontally"), "center",
        Qt::AlignHCenter },
    { 16, "justify", QT_TRANSLATE_NOOP("Velto::Global::Enums", "justified"), "justify", Qt::AlignJustify },
    { 32, "top", QT_TRANSLATE_NOOP("Velto::Global::Enums", "top"), "top", Qt::AlignTop },
    { 64, "bottom", QT_TRANSLATE_NOOP("Velto::Global::Enums", "bottom"), "bottom", Qt::AlignBottom },
    { 128, "vcenter", QT_TRANSLATE_NOOP("Velto::Global::Enums", "centered vertically"), "middle",
        Qt::AlignVCenter },
    { 256, "absolute", QT_TRANSLATE_NOOP("Velto::Global::Enums", "aligned absolute"), "middle",
        Qt::AlignAbsolute },
    { 0, nullptr, nullptr, nullptr, 0 },
};

// Repeats the values and keys of alignmentRows in the form the Row helpers take. A change to a
// value or key has to be made in both tables, or the keys and the labels or Qt flags would
// disagree.
const Row alignmentKeyRows[] = {
    { 1, "none", nullptr },
    { 2, "left", nullptr },
    { 4, "right", nullptr },
    { 8, "hcenter", nullptr },
    { 16, "justify", nullptr },
    { 32, "top", nullptr },
    { 64, "bottom", nullptr },
    { 128, "vcenter", nullptr },
    { 256, "absolute", nullptr },
    { 0, nullptr, nullptr },
};

// Normal and bold edges have separate bits, and the normal ones come first. Flags 12, which is 4 +
// 8, are therefore written as "right;leftbold".
const Row frameStyleRows[] = {
    { 1, "none", nullptr },
    { 2, "left", nullptr },
    { 8, "right", nullptr },
    { 32, "top", nullptr },
    { 128, "bottom", nullptr },
    { 4, "leftbold", nullptr },
    { 16, "rightbold", nullptr },
    { 64, "topbold", nullptr },
    { 256, "bottombold", nullptr },
    { 0, nullptr, nullptr },
};

// The last two values are out of numeric order (4 before 3), which is harmless because keyOf
// searches by value.
const Row dockWidgetKeyRows[] = {
    { 0, "CLIPARTVIEWER", nullptr },
    { 1, "MINDMAPLAYERS", nullptr },
    { 2, "IDEALAYERVISIBILITY", nullptr },
    { 4, "PRESENTATIONCONTROL", nullptr },
    { 3, "ZOTEROVIEWER", nullptr },
    { 0, nullptr, nullptr },
};

const Row toolBarKeyRows[] = {
    { 0, "MENU", nullptr },
    { 1, "FILE", nullptr },
    { 2, "EDIT", nullptr },
    { 3, "OPERATION", nullptr },
    { 4, "ZOOM", nullptr },
    { 7, "TOOLS", nullptr },
    { 5, "VIEW", nullptr },
    { 6, "HELP", nullptr },
    { 8, "EDITRESIZE", nullptr },
    { 12, "EDITFONTSETTINGS", nullptr },
    { 13, "EDITSTYLE", nullptr },
    { 9, "MINDMAP", nullptr },
    { 10, "TEXTEDIT", nullptr },
    { 11, "IDEASHAPESETTINGS", nullptr },
    { 14, "LINKSETTINGS", nullptr },
    { 15, "TILTWHEEL", nullptr },
    { 16, "ROTATEWHEEL", nullptr },
    { 17, "PRINTPREVIEW", nullptr },
    { 18, "PRINTPREVIEWZOOM", nullptr },
    { 19, "PRINTPREVIEWNAV", nullptr },
    { 20, "AUTOCAM", nullptr },
    { 21, "PRESENTATION", nullptr },
    { 22, "SCHEDULER", nullptr },
    { 23, "NOTES", nullptr },
    { 24, "TEXTEDITMENU", nullptr },
    { 25, "TEXTEDITFILE", nullptr },
    { 26, "TEXTEDITEDIT", nullptr },
    { 27, "TEXTEDITFONT", nullptr },
    { 28, "TEXTEDITFORMAT", nullptr },
    { 29, "TEXTEDITSTYLE", nullptr },
    { 30, "TEXTEDITLINKS", nullptr },
    { 31, "TEXTEDITVALIGN", nullptr },
    { 32, "TEXTEDITUNDOREDO", nullptr },
    { 33, "TEXTEDITEXTRA", nullptr },
    { 34, "FINDER", nullptr },
    { 35, "LAYER", nullptr },
    { 36, "GETTINGSTARTED", nullptr },
    { 37, "TABLE", nullptr },
    { 38, "DUMMY", nullptr },
    { 0, nullptr, nullptr },
};

} // namespace

QString Enums::arrowStyleToKey(int value)
{
    return keyOf(arrowStyleRows, value);
}
// Returns -1 for an unknown key, since 0 is already "noarrowstyle".
int Enums::arrowStyleFromKey(const QString &key)
{
    return valueOf(arrowStyleRows, key, -1);
}

QString Enums::lineStyleToKey(int value)
{
    return keyOf(lineStyleRows, value);
}
int Enums::lineStyleFromKey(const QString &key)
{
    return valueOf(lineStyleRows, key, -1);
}

QString Enums::directionToKey(int value)
{
    return keyOf(directionRows, value);
}
int Enums::directionFromKey(const QString &key)
{
    return valueOf(directionRows, key, -1);
}

QString Enums::controlPanelPositionToKey(int value)
{
    return keyOf(controlPanelPositionRows, value);
}
int Enums::controlPanelPositionFromKey(const QString &key)
{
    return valueOf(controlPanelPositionRows, key, -1);
}

QString Enums::iconSizeToKey(int value)
{
    return keyOf(iconSizeRows, value);
}
int Enums::iconSizeFromKey(const QString &key)
{
    return valueOf(iconSizeRows, key, -1);
}
// Unknown values fall through to 32, the same width as "normal", so the caller always gets a
// usable size.
int Enums::iconSizeToPixels(int value)
{
    for (const IconSizeRow &row : iconPixelRows) {
        if (row.value == value)
            return row.pixels;
    }
    return 32;
}

QString Enums::titleLocationToKey(int value)
{
    return keyOf(titleLocationRows, value);
}
int Enums::titleLocationFromKey(const QString &key)
{
    return valueOf(titleLocationRows, key, -1);
}
QString Enums::titleLocationLabel(int value)
{
    return labelOf(titleLocationRows, value);
}
QList<int> Enums::titleLocationValues()
{
    return valuesOf(titleLocationRows);
}

QString Enums::autoIdeaFillTextColorAlgorithmToKey(int value)
{
    return keyOf(autoColorRows, value);
}
int Enums::autoIdeaFillTextColorAlgorithmFromKey(const QString &key)
{
    return valueOf(autoColorRows, key, -1);
}
QString Enums::autoIdeaFillTextColorAlgorithmLabel(int value)
{
    return labelOf(autoColorRows, value);
}
QList<int> Enums::autoIdeaFillTextColorAlgorithmValues()
{
    return valuesOf(autoColorRows);
}

QString Enums::fillStyleToKey(int value)
{
    return keyOf(fillStyleRows, value);
}
// An unknown or empty key gives FillNone, not the -1 that many of the other readers return.
int Enums::fillStyleFromKey(const QString &key)
{
    return valueOf(fillStyleRows, key, FillNone);
}
QString Enums::fillStyleLabel(int value)
{
    return labelOf(fillStyleRows, value);
}
QList<int> Enums::fillStyleValues()
{
    return valuesOf(fillStyleRows);
}

QString Enums::gridVisibilityToKey(int value)
{
    return keyOf(gridVisibilityRows, value);
}
// Rows start at 1, which leaves 0 free to mean an unknown key. Passing that 0 to
// gridVisibilityToKey gives an empty string.
int Enums::gridVisibilityFromKey(const QString &key)
{
    return valueOf(gridVisibilityRows, key, 0);
}
QString Enums::gridVisibilityLabel(int value)
{
    return labelOf(gridVisibilityRows, value);
}
QList<int> Enums::gridVisibilityValues()
{
    return valuesOf(gridVisibilityRows);
}
// Hands the single-value function to the shared list helper, so both forms use the same keys: the
// values 1 and 3 become "notvisible;visiblealways".
QString Enums::gridVisibilityListToKeys(const QList<int> &values)
{
    return listToKeys(values, gridVisibilityToKey);
}
QList<int> Enums::gridVisibilityListFromKeys(const QString &keys)
{
    return listFromKeys(keys, gridVisibilityFromKey);
}

QString Enums::orientationToKey(int value)
{
    return keyOf(orientationRows, value);
}
// As with grid visibility, 0 is no row of the table and marks an unknown key.
int Enums::orientationFromKey(const QString &key)
{
    return valueOf(orientationRows, key, 0);
}
QString Enums::orientationListToKeys(const QList<int> &values)
{
    return listToKeys(values, orientationToKey);
}
QList<int> Enums::orientationListFromKeys(const QString &keys)
{
    return listFromKeys(keys, orientationFromKey);
}

QString Enums::paragraphStructureStyleToKey(int value)
{
    return keyOf(paragraphStructureStyleRows, value);
}
int Enums::paragraphStructureStyleFromKey(const QString &key)
{
    return valueOf(paragraphStructureStyleRows, key, -1);
}
QString Enums::paragraphStructureStyleLabel(int value)
{
    return labelOf(paragraphStructureStyleRows, value);
}
QList<int> Enums::paragraphStructureStyleValues()
{
    return valuesOf(paragraphStructureStyleRows);
}

QString Enums::splitterLayoutToKey(int value)
{
    return keyOf(splitterLayoutRows, value);
}
int Enums::splitterLayoutFromKey(const QString &key)
{
    return valueOf(splitterLayoutRows, key, -1);
}

QString Enums::unitMeasureToKey(int value)
{
    return keyOf(unitMeasureRows, value);
}
int Enums::unitMeasureFromKey(const QString &key)
{
    return valueOf(unitMeasureRows, key, -1);
}

// Only 0 counts as portrait; any other number becomes landscape.
QPageLayout::Orientation Enums::convertPageOrientation(PageOrientation orientation)
{
    return int(orientation) == 0 ? QPageLayout::Portrait : QPageLayout::Landscape;
}

// The inverse of the overload above, relying on QPageLayout::Portrait being 0.
Enums::PageOrientation Enums::convertPageOrientation(QPageLayout::Orientation orientation)
{
    return int(orientation) == 0 ? Portrait : Landscape;
}

QString Enums::imageAlignmentToKey(int value)
{
    return keyOf(imageAlignmentRows, value);
}
int Enums::imageAlignmentFromKey(const QString &key)
{
    return valueOf(imageAlignmentRows, key, -1);
}

QString Enums::subtreeLayoutToKey(int value)
{
    return keyOf(subtreeLayoutRows, value);
}
// The two keys checked first have no row in subtreeLayoutRows and would otherwise give -1. They
// are only read: subtreeLayoutToKey writes the current keys, so a document saved again no longer
// contains the old ones.
int Enums::subtreeLayoutFromKey(const QString &key)
{
    // Keys of older documents.
    if (key == QLatin1String("tree"))
        return LayoutStar;
    if (key == QLatin1String("simplelist"))
        return LayoutSimpleListAlternating;
    return valueOf(subtreeLayoutRows, key, -1);
}
QString Enums::subtreeLayoutLabel(int value)
{
    return labelOf(subtreeLayoutRows, value);
}
// Uses keyOf on the icon table, whose key column holds icon names. A layout added to
// subtreeLayoutRows needs a row there too, or its icon name is empty.
QString Enums::subtreeLayoutIconName(int value)
{
    return keyOf(subtreeLayoutIconRows, value);
}
QString Enums::subtreeLayoutListToKeys(const QList<int> &values)
{
    return listToKeys(values, subtreeLayoutToKey);
}
// Goes through subtreeLayoutFromKey, so the older keys are understood inside lists as well. An
// unknown part becomes -1 and keeps its place.
QList<int> Enums::subtreeLayoutListFromKeys(const QString &keys)
{
    return listFromKeys(keys, subtreeLayoutFromKey);
}
// Depends on the three simple lists having the adjacent values 5 to 7 in subtreeLayoutRows.
bool Enums::isSimpleListLayout(int value)
{
    return value >= 5 && value <= 7;
}
// Covers the four directions (1 to 4), sideways (8) and sandwich (9). Star (0), the simple lists
// and an unknown -1 are not tree layouts, so false here does not imply a simple list.
bool Enums::isTreeLayout(int value)
{
    return (value >= 1 && value <= 4) || value == 8 || value == 9;
}

// Flags 34, which is 2 + 32, give "left;top"; flags 1 give "none" and flags 0 an empty string.
QString Enums::alignmentToKeys(int flags)
{
    return flagsToKeys(alignmentKeyRows, flags);
}
// Starts from 0, so text without a known key gives no flags at all, while "none" gives 1.
int Enums::alignmentFromKeys(const QString &keys)
{
    return flagsFromKeys(alignmentKeyRows, keys, 0);
}

// Joins translated labels with an ampersand and no spaces, so 34 reads "left&top" when
// untranslated. This is text for display, and alignmentFromKeys can't read it back.
QString Enums::alignmentLabels(int flags)
{
    QStringList labels;
    for (const AlignmentRow *r = alignmentRows; r->key; ++r) {
        if (isMember(flags, r->value))
            labels.append(QCoreApplication::translate(context, r->label));
    }
    return labels.join(QLatin1Char('&'));
}

QList<int> Enums::alignmentValues()
{
    return valuesOf(alignmentKeyRows);
}

// The "none" row adds 0, so none and no flags both become an empty Qt alignment.
Qt::Alignment Enums::alignmentToQt(int flags)
{
    int qt = 0;
    for (const AlignmentRow *r = alignmentRows; r->key; ++r) {
        if (isMember(flags, r->value))
            qt |= r->qtFlag;
    }
    return Qt::Alignment(qt);
}

// Here the Qt flag is the value tested. The "none" row has Qt flag 0 and so matches only when
// qtFlags is 0, giving 1. AlignLeft with AlignTop gives 2 + 32 = 34, and a Qt flag without a row,
// such as AlignBaseline, adds nothing.
int Enums::alignmentFromQt(int qtFlags)
{
    int flags = 0;
    for (const AlignmentRow *r = alignmentRows; r->key; ++r) {
        if (isMember(qtFlags, r->qtFlag))
            flags |= r->value;
    }
    return flags;
}

// Returns a single word, that of the first matching row: 34 gives "left" and the top part is lost.
// "none" comes first with an empty word, so flags 3 give an empty string even though left is set.
// To get one axis of a combined value, use the two functions below.
QString Enums::alignmentToHtml(int flags)
{
    for (const AlignmentRow *r = alignmentRows; r->key; ++r) {
        if (isMember(flags, r->value))
            return QString::fromLatin1(r->html);
    }
    return QString();
}

// Masking first keeps the "none" bit and the vertical bits from influencing the choice. If several
// horizontal bits remain, the earliest row wins, so left beats right.
QString Enums::horizontalAlignmentToHtml(int flags)
{
    const int part = flags & (AlignLeft | AlignRight | AlignHCenter | AlignJustify);
    return part ? alignmentToHtml(part) : QString();
}

// Without the mask a horizontal bit would win, as its rows come first; with it, 34 leaves 32 and
// gives "top". The absolute bit is not in the mask, so on its own it gives an empty string here
// although its row has a word.
QString Enums::verticalAlignmentToHtml(int flags)
{
    const int part = flags & (AlignTop | AlignBottom | AlignVCenter);
    return part ? alignmentToHtml(part) : QString();
}

QString Enums::frameStyleToKeys(int flags)
{
    return flagsToKeys(frameStyleRows, flags);
}
// Starts from FrameNone, so text without a known key gives FrameNone. Bits of the keys that are
// found are added to it and do not replace it.
int Enums::frameStyleFromKeys(const QString &keys)
{
    return flagsFromKeys(frameStyleRows, keys, FrameNone);
}

QString Enums::dockWidgetKeyToKey(int value)
{
    return keyOf(dockWidgetKeyRows, value);
}
QString Enums::toolBarKeyToKey(int value)
{
    return keyOf(toolBarKeyRows, value);
}

} // namespace Velto::Global

namespace Velto::Util {

// The candidates numberStyleFromExample tries, in this order. A new style has to be added here
// before its example can be recognized; NumberStyleNone is left out because it is the answer for
// no match.
QList<int> numberStyleCodes()
{
    return { NumberStyleArabic, NumberStyleAlphaLower, NumberStyleAlphaUpper, NumberStyleRomanLower,
        NumberStyleRomanUpper };
}

// Finds the style by producing the example of each candidate and comparing the whole text, so no
// second table of examples has to be kept in step. The first equal example wins.
int numberStyleFromExample(const QString &example)
{
    for (int code : numberStyleCodes()) {
        if (numberStyleExample(code) == example)
            return code;
    }
    return NumberStyleNone;
}

} // namespace Velto::Util
