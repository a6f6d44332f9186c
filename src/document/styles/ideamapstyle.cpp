/*
 * Holds the look of an idea map: an IdeaStyle entry for each node kind, palettes, link defaults
 * and display switches. The constructor fills the entries and copies palettes and fonts from
 * process-wide defaults, so those must be set earlier to have an effect. Afterwards no kind is
 * added or removed: setters and the XML reader ignore a kind without an entry, getters answer a
 * fallback. Setters hand the member and the new value to changeValue and signal only if it answers
 * true; assign and the reader go largely through these setters. Plain values are stored as
 * attributes, the kinds as child elements.
 */
#include "document/styles/ideamapstyle.h"

#include "foundation/text/valuetext.h"

#include <QDomElement>
#include <QGuiApplication>
#include <QXmlStreamWriter>

#include <optional>

using Velto::Global::Enums;
namespace VT = Velto::UIUtil;

namespace Velto::Document {

namespace {

// Set once by the program's start-up; unset values answer the built-in fallbacks.
struct ProgramDefaults
{
    // An empty optional means "not set", which differs from a value that is itself empty: a
    // palette set to an empty list is answered as empty, not replaced by the built-in colours.
    std::optional<QColor> canvasColor;
    std::optional<QColor> ideaColor;
    std::optional<QString> shapeName;
    std::optional<QList<QColor>> palette;
    std::optional<QFont> font;
    // These switches have no unset state; the initial values written here are the fallbacks.
    bool ideaEditorSubWindows = true;
    bool simpleListLayout = false;
    bool treeLayout = false;
    bool threeDView = false;
    bool linkIdeas = true;
};

// The object is built on first use, so it may be called at any point of start-up, whatever the
// order in which static objects are initialised. Every style in the process sees the same values.
ProgramDefaults &programDefaults()
{
    static ProgramDefaults defaults;
    return defaults;
}

// The order is the order of the palette indexes, with #ff00ff at index 0. The texts are parsed by
// defaultColorPalette, so each has to be a form that QColor understands.
const char *const builtInPalette[] = { "#ff00ff", "#0000ff", "#90ee90", "#ff0000", "#ffff00", "#add8e6",
    "#ffa500", "#40e0d0", "#dda0dd", "#ffc0cb", "#f0e68c" };

struct StatusMarker
{
    // The untranslated source text; the constructor passes it through tr() before it is stored in
    // a style.
    const char *text;
    const char *iconName;
};

// QT_TRANSLATE_NOOP only marks a text for extraction. Its context has to name the class whose tr()
// looks the text up later, otherwise the translation is not found. The order fixes a marker's
// index in both marker lists: "done" has index 2 and belongs to "Checkmark_Green".
const StatusMarker statusMarkers[] = {
    { QT_TRANSLATE_NOOP("Velto::Document::IdeaMapStyle", "unknown"), "Question" },
    { QT_TRANSLATE_NOOP("Velto::Document::IdeaMapStyle", "working on it"), "Wrench" },
    { QT_TRANSLATE_NOOP("Velto::Document::IdeaMapStyle", "done"), "Checkmark_Green" },
    { QT_TRANSLATE_NOOP("Velto::Document::IdeaMapStyle", "love it"), "Heart" },
    { QT_TRANSLATE_NOOP("Velto::Document::IdeaMapStyle", "favourite"), "Favorite" },
    { QT_TRANSLATE_NOOP("Velto::Document::IdeaMapStyle", "happy"), "Smiley_Face" },
    { QT_TRANSLATE_NOOP("Velto::Document::IdeaMapStyle", "unhappy"), "Unhappy_Face" },
    { QT_TRANSLATE_NOOP("Velto::Document::IdeaMapStyle", "bug"), "Bug" },
    { QT_TRANSLATE_NOOP("Velto::Document::IdeaMapStyle", "lights off"), "Bulb_Off" },
    { QT_TRANSLATE_NOOP("Velto::Document::IdeaMapStyle", "lights on"), "Bulb_On" },
    { QT_TRANSLATE_NOOP("Velto::Document::IdeaMapStyle", "error"), "Error" },
    { QT_TRANSLATE_NOOP("Velto::Document::IdeaMapStyle", "don't touch"), "No_Entry" },
    { QT_TRANSLATE_NOOP("Velto::Document::IdeaMapStyle", "warning"), "Warning" },
    { QT_TRANSLATE_NOOP("Velto::Document::IdeaMapStyle", "flash"), "Lightning" },
    { QT_TRANSLATE_NOOP("Velto::Document::IdeaMapStyle", "red flag"), "Flag_Red" },
    { QT_TRANSLATE_NOOP("Velto::Document::IdeaMapStyle", "yellow flag"), "Flag_Yellow" },
    { QT_TRANSLATE_NOOP("Velto::Document::IdeaMapStyle", "green flag"), "Flag_Green" },
};

} // namespace

// Members are initialised directly, so no signals are emitted. Palettes and fonts are copies of
// the program defaults at this moment; setting other defaults later leaves this style as it is.
// The age span of 10080 minutes is seven days, 7 x 24 x 60.
IdeaMapStyle::IdeaMapStyle(QObject *parent)
    : StyleBase(parent, QStringLiteral("default"), QStringLiteral("Default style"))
    , m_defaultFillColorPalette(defaultColorPalette().toVector())
    , m_defaultLineColorPalette(defaultColorPalette().toVector())
    , m_ageColors(QColor(Qt::blue), QColor(Qt::red))
    , m_ageNoOfMins(10080)
    , m_selectedItemColor(Qt::black)
    , m_selectedItemLineWidth(2)
    , m_labelsSize(30)
    , m_showLocks(true)
    , m_showNumberLabels(false)
    , m_showIdeaPoints(false)
    , m_showWordCount(false)
    , m_showModifiedAge(true)
    , m_autoIdeaFillTextColorAlgorithm(Enums::AutoColorLevel)
    , m_autoPalette(defaultAutoIdeaFillTextColorPalette().toVector())
    , m_defaultLinkFillColor(Qt::magenta)
    , m_defaultLinkTextColor(Qt::black)
    , m_defaultLinkLineWidth(2)
    , m_defaultLinkLineColor(Qt::black)
    , m_defaultLinkArrowStyle(Enums::ArrowStyleNone)
    , m_defaultLinkDirection(Enums::DirectionNone)
    , m_defaultLinkLineStyle(Enums::LineStylePolygon)
    , m_defaultLinkArrowSize(20)
    , m_defaultLinkFont(defaultFont())
{
    const QFont font = defaultFont();
    // This loop settles which kinds the style knows, because the setters below look entries up and
    // do not insert. All kinds start alike with two exceptions: images have the title underneath,
    // and text nodes show no type label.
    for (int kind : NodeTypes::types()) {
        IdeaStyle style;
        style.nodeType = kind;
        style.fillColor = QColor(Qt::red);
        style.textColor = QColor(Qt::black);
        style.fillStyle = Enums::FillSolid;
        style.titleLocation = kind == IdeaNodeTypes::Image ? Enums::TitleUnderneath : Enums::TitleOnTop;
        style.font = font;
        // Entries start with this name and not with defaultShapeName(), which this class answers
        // only for a kind that has no entry.
        style.shapeName = QStringLiteral("bubble");
        style.showTypeLabel = kind != IdeaNodeTypes::Text;
        m_ideaStyles.insert(kind, style);
    }
    // The texts are translated once, here. A style keeps the language that was active when it was
    // built, even if another translator is installed afterwards.
    for (const StatusMarker &marker : statusMarkers)
        m_ideaStatusMarkers.append(qMakePair(tr(marker.text), QString::fromLatin1(marker.iconName)));
}

IdeaMapStyle::~IdeaMapStyle() = default;

QString IdeaMapStyle::elementName() const
{
    return QStringLiteral("IdeaMapStyle");
}

Util::VersionId IdeaMapStyle::version() const
{
    return Util::VersionId(1, 2, 0);
}

// ---- program-wide defaults

void IdeaMapStyle::setDefaultCanvasColor(const QColor &color)
{
    programDefaults().canvasColor = color;
}

// The fallback depends only on whether a value was set, so an invalid colour, once set, is
// answered as it is.
QColor IdeaMapStyle::defaultCanvasColor()
{
    return programDefaults().canvasColor.value_or(QColor(Qt::white));
}

void IdeaMapStyle::setDefaultIdeaColor(const QColor &color)
{
    programDefaults().ideaColor = color;
}

QColor IdeaMapStyle::defaultIdeaColor()
{
    return programDefaults().ideaColor.value_or(QColor(Qt::blue));
}

void IdeaMapStyle::setDefaultShapeName(const QString &name)
{
    programDefaults().shapeName = name;
}

QString IdeaMapStyle::defaultShapeName()
{
    return programDefaults().shapeName.value_or(QStringLiteral("circle"));
}

void IdeaMapStyle::setDefaultColorPalette(const QList<QColor> &palette)
{
    programDefaults().palette = palette;
}

// Answers a list of its own each time, so a caller may change it freely. Until a palette has been
// set, the eleven built-in texts are parsed on every call.
QList<QColor> IdeaMapStyle::defaultColorPalette()
{
    if (programDefaults().palette)
        return *programDefaults().palette;
    QList<QColor> palette;
    for (const char *name : builtInPalette)
        palette.append(QColor(QLatin1String(name)));
    return palette;
}

// Starts from the palette in force, so a program palette also decides the automatic colours of
// styles built later. Every fill is paired with black text: a palette of three colours gives three
// pairs, an empty one gives none.
QList<QPair<QColor, QColor>> IdeaMapStyle::defaultAutoIdeaFillTextColorPalette()
{
    QList<QPair<QColor, QColor>> pairs;
    for (const QColor &color : defaultColorPalette())
        pairs.append(qMakePair(color, QColor(Qt::black)));
    return pairs;
}

void IdeaMapStyle::setDefaultFont(const QFont &font)
{
    programDefaults().font = font;
}

// With no font set this is a default-constructed QFont, which is the application's default font at
// the time of the call.
QFont IdeaMapStyle::defaultFont()
{
    return programDefaults().font.value_or(QFont());
}

// This switch and those that follow belong to the process, not to one style: setting one emits no
// signal, and writeAttributes does not store it.
void IdeaMapStyle::setIdeaEditorSubWindowsEnabled(bool b)
{
    programDefaults().ideaEditorSubWindows = b;
}

bool IdeaMapStyle::ideaEditorSubWindowsEnabled()
{
    return programDefaults().ideaEditorSubWindows;
}

void IdeaMapStyle::setSimpleListLayoutEnabled(bool b)
{
    programDefaults().simpleListLayout = b;
}

bool IdeaMapStyle::simpleListLayoutEnabled()
{
    return programDefaults().simpleListLayout;
}

void IdeaMapStyle::setTreeLayoutEnabled(bool b)
{
    programDefaults().treeLayout = b;
}

bool IdeaMapStyle::treeLayoutEnabled()
{
    return programDefaults().treeLayout;
}

void IdeaMapStyle::setThreeDViewEnabled(bool b)
{
    programDefaults().threeDView = b;
}

bool IdeaMapStyle::threeDViewEnabled()
{
    return programDefaults().threeDView;
}

void IdeaMapStyle::setLinkIdeasEnabled(bool b)
{
    programDefaults().linkIdeas = b;
}

bool IdeaMapStyle::linkIdeasEnabled()
{
    return programDefaults().linkIdeas;
}

bool IdeaMapStyle::titleAlwaysUnderneath()
{
    return false;
}

// ---- getters

QStringList IdeaMapStyle::ideaStatusMarkerTextList() const
{
    // Entry i belongs to the same marker as entry i of ideaStatusMarkerFileNameList, since both
    // walk the same list of pairs. Callers can therefore use one index for both.
    QStringList texts;
    for (const auto &marker : m_ideaStatusMarkers)
        texts.append(marker.first);
    return texts;
}

QStringList IdeaMapStyle::ideaStatusMarkerFileNameList() const
{
    QStringList names;
    for (const auto &marker : m_ideaStatusMarkers)
        names.append(marker.second);
    return names;
}

// White is answered only for a kind without an entry; known kinds start out red. Looking up with
// constFind neither inserts an entry for an unknown kind, as operator[] on a changeable container
// would, nor detaches shared data. The getters below follow the same pattern.
QColor IdeaMapStyle::defaultIdeaFillColor(int kind) const
{
    const auto it = m_ideaStyles.constFind(kind);
    return it != m_ideaStyles.constEnd() ? it->fillColor : QColor(Qt::white);
}

QColor IdeaMapStyle::defaultIdeaTextColor(int kind) const
{
    const auto it = m_ideaStyles.constFind(kind);
    return it != m_ideaStyles.constEnd() ? it->textColor : QColor(Qt::black);
}

int IdeaMapStyle::defaultIdeaFillStyle(int kind) const
{
    const auto it = m_ideaStyles.constFind(kind);
    return it != m_ideaStyles.constEnd() ? it->fillStyle : Enums::FillSolid;
}

int IdeaMapStyle::defaultIdeaTitleAlignment(int kind) const
{
    // Asked before the entry, so an answer of true would override the location of every kind
    // without touching the stored values.
    if (titleAlwaysUnderneath())
        return Enums::TitleUnderneath;
    const auto it = m_ideaStyles.constFind(kind);
    return it != m_ideaStyles.constEnd() ? it->titleLocation : Enums::TitleOnTop;
}

// The fallback here is the application font, not the program default font that the constructor
// copies into the entries.
QFont IdeaMapStyle::defaultIdeaFont(int kind) const
{
    const auto it = m_ideaStyles.constFind(kind);
    return it != m_ideaStyles.constEnd() ? it->font : QGuiApplication::font();
}

QString IdeaMapStyle::defaultIdeaShapeName(int kind) const
{
    const auto it = m_ideaStyles.constFind(kind);
    return it != m_ideaStyles.constEnd() ? it->shapeName : defaultShapeName();
}

QUuid IdeaMapStyle::defaultIdeaShapeUuid(int kind) const
{
    const auto it = m_ideaStyles.constFind(kind);
    return it != m_ideaStyles.constEnd() ? it->shapeUuid : QUuid();
}

// A kind without an entry answers false, so ideaTypesWithLabel needs no check of its own.
bool IdeaMapStyle::showIdeaTypeLabel(int kind) const
{
    const auto it = m_ideaStyles.constFind(kind);
    return it != m_ideaStyles.constEnd() && it->showTypeLabel;
}

// The kinds come in the order of NodeTypes::types(), whatever order the entries are held in.
QList<int> IdeaMapStyle::ideaTypesWithLabel() const
{
    QList<int> kinds;
    for (int kind : NodeTypes::types()) {
        if (showIdeaTypeLabel(kind))
            kinds.append(kind);
    }
    return kinds;
}

QColor IdeaMapStyle::autoIdeaFillColor(int index) const
{
    // A single pair would make the divisor below zero, and a negative index would give a negative
    // position. Both cases answer white, as does an empty palette.
    if (index < 0 || m_autoPalette.size() <= 1)
        return QColor(Qt::white);
    return m_autoPalette.at(index % (m_autoPalette.size() - 1)).first;
}

// ---- setters

void IdeaMapStyle::setDefaultFillColorPalette(const QVector<QColor> &palette)
{
    // Two signals of the same name go out for one change, with and without the palette. A receiver
    // connected to both, as DocumentSettings is through its relay, is called twice.
    if (!changeValue(m_defaultFillColorPalette, palette))
        return;
    emit defaultFillColorPaletteChanged(palette);
    emit defaultFillColorPaletteChanged();
}

void IdeaMapStyle::setDefaultLineColorPalette(const QVector<QColor> &palette)
{
    if (!changeValue(m_defaultLineColorPalette, palette))
        return;
    emit defaultLineColorPaletteChanged(palette);
    emit defaultLineColorPaletteChanged();
}

// The pair is held as one value but signalled as two arguments, so changing one of the two colours
// still reports both.
void IdeaMapStyle::setAgeColors(const QPair<QColor, QColor> &colors)
{
    if (changeValue(m_ageColors, colors))
        emit ageColorsChanged(colors.first, colors.second);
}

void IdeaMapStyle::setAgeNoOfMins(int minutes)
{
    if (changeValue(m_ageNoOfMins, minutes))
        emit ageNoOfMinsChanged(minutes);
}

void IdeaMapStyle::setSelectedItemColor(const QColor &color)
{
    if (changeValue(m_selectedItemColor, color))
        emit selectedItemColorChanged(color);
}

void IdeaMapStyle::setSelectedItemLineWidth(int width)
{
    if (changeValue(m_selectedItemLineWidth, width))
        emit selectedItemLineWidthChanged(width);
}

// The iterator is tested first because changeValue receives a reference into the entry, and the
// end iterator must not be dereferenced. For a kind without an entry nothing happens and nothing
// is signalled.
void IdeaMapStyle::setShowIdeaTypeLabel(IdeaNodeType kind, bool show)
{
    const auto it = m_ideaStyles.find(kind);
    if (it != m_ideaStyles.end() && changeValue(it->showTypeLabel, show))
        emit showIdeaTypeLabelsChanged(kind, show);
}

void IdeaMapStyle::setLabelsSize(int size)
{
    if (changeValue(m_labelsSize, size))
        emit labelsSizeChanged(size);
}

void IdeaMapStyle::setShowLocks(bool show)
{
    if (changeValue(m_showLocks, show))
        emit showLocksChanged(show);
}

void IdeaMapStyle::setShowNumberLabels(bool show)
{
    if (changeValue(m_showNumberLabels, show))
        emit showNumberLabelsChanged(show);
}

void IdeaMapStyle::setShowIdeaPoints(bool show)
{
    if (changeValue(m_showIdeaPoints, show))
        emit showIdeaPointsChanged(show);
}

void IdeaMapStyle::setShowWordCount(bool show)
{
    if (changeValue(m_showWordCount, show))
        emit showWordCountChanged(show);
}

void IdeaMapStyle::setShowModifiedAge(bool show)
{
    if (changeValue(m_showModifiedAge, show))
        emit showModifiedAgeChanged(show);
}

// The common path of the setters for one kind: find the entry, change the field that the member
// pointer selects, then emit the matching signal with kind and value. T is deduced from both the
// field and the value, so their types have to agree exactly. The template is defined in this
// source file, so only code here can instantiate it.
template <typename T, typename Signal>
void IdeaMapStyle::setKindValue(int kind, T IdeaStyle::*field, const T &value, Signal signal)
{
    const auto it = m_ideaStyles.find(kind);
    if (it != m_ideaStyles.end() && changeValue((*it).*field, value))
        emit(this->*signal)(kind, value);
}

void IdeaMapStyle::setDefaultIdeaFillColor(IdeaNodeType kind, const QColor &color)
{
    setKindValue(kind, &IdeaStyle::fillColor, color, &IdeaMapStyle::defaultIdeaFillColorChanged);
}

// Goes through the setter for one kind, so each kind that changes sends its own signal. There is
// no combined signal: with nine kinds a single call can cause up to nine.
void IdeaMapStyle::setDefaultIdeaFillColor(const QColor &color)
{
    for (int kind : NodeTypes::types())
        setDefaultIdeaFillColor(IdeaNodeType(kind), color);
}

void IdeaMapStyle::setDefaultIdeaTextColor(IdeaNodeType kind, const QColor &color)
{
    setKindValue(kind, &IdeaStyle::textColor, color, &IdeaMapStyle::defaultIdeaTextColorChanged);
}

void IdeaMapStyle::setDefaultIdeaTextColor(const QColor &color)
{
    for (int kind : NodeTypes::types())
        setDefaultIdeaTextColor(IdeaNodeType(kind), color);
}

void IdeaMapStyle::setDefaultIdeaFillStyle(IdeaNodeType kind, Enums::FillStyle style)
{
    // The field is an int, and setKindValue deduces a single type from field and value, so the
    // enum has to be converted; passed as it is, it would not compile.
    setKindValue(kind, &IdeaStyle::fillStyle, int(style), &IdeaMapStyle::defaultIdeaFillStyleChanged);
}

void IdeaMapStyle::setDefaultIdeaFillStyle(Enums::FillStyle style)
{
    for (int kind : NodeTypes::types())
        setDefaultIdeaFillStyle(IdeaNodeType(kind), style);
}

void IdeaMapStyle::setDefaultIdeaFont(IdeaNodeType kind, const QFont &font)
{
    setKindValue(kind, &IdeaStyle::font, font, &IdeaMapStyle::defaultIdeaFontChanged);
}

void IdeaMapStyle::setDefaultIdeaFont(const QFont &font)
{
    for (int kind : NodeTypes::types())
        setDefaultIdeaFont(IdeaNodeType(kind), font);
}

// Works on a copy of the kind's font and stores it through the normal setter, so the other font
// properties stay and one signal carries the finished font. For a kind without an entry the copy
// starts from the application font, and the setter then drops it.
template <typename Change> void IdeaMapStyle::changeKindFont(int kind, Change change)
{
    QFont font = defaultIdeaFont(kind);
    change(font);
    setDefaultIdeaFont(IdeaNodeType(kind), font);
}

// Each kind starts from its own font, so differences between kinds survive: making all of them
// bold leaves their sizes and families as they were.
template <typename Change> void IdeaMapStyle::changeEveryKindFont(Change change)
{
    for (int kind : NodeTypes::types())
        changeKindFont(kind, change);
}

// Qt ignores a point size of zero or less with a warning, so such a call leaves the sizes as they
// are. A font sized in pixels becomes one sized in points.
void IdeaMapStyle::setDefaultIdeaFontSize(int sz)
{
    changeEveryKindFont([sz](QFont &font) { font.setPointSize(sz); });
}

void IdeaMapStyle::setDefaultIdeaFontUnderline(bool b)
{
    changeEveryKindFont([b](QFont &font) { font.setUnderline(b); });
}

// Switching off always means the normal weight, not the earlier one: a light or semi-bold font
// becomes normal too.
void IdeaMapStyle::setDefaultIdeaFontBold(bool b)
{
    changeEveryKindFont([b](QFont &font) { font.setWeight(b ? QFont::Bold : QFont::Normal); });
}

// Switching off sets the normal style, so an oblique font is straightened as well.
void IdeaMapStyle::setDefaultIdeaFontItalic(bool b)
{
    changeEveryKindFont([b](QFont &font) { font.setStyle(b ? QFont::StyleItalic : QFont::StyleNormal); });
}

// The lambda holds the family by reference, which is enough because it runs only before this call
// returns.
void IdeaMapStyle::setDefaultIdeaFontFamily(const QString &family)
{
    changeEveryKindFont([&family](QFont &font) { font.setFamily(family); });
}

void IdeaMapStyle::setDefaultIdeaFontSize(IdeaNodeType kind, int sz)
{
    changeKindFont(kind, [sz](QFont &font) { font.setPointSize(sz); });
}

namespace {

void scalePointSize(QFont &font, double scale)
{
    // A font sized in pixels has no point size to scale.
    const int size = int(font.pointSize() * scale);
    // The product is cut to a whole number, so scaling is not reversible: 10 points times 1.1 give
    // 11, and 11 times 0.9 give 9.9, stored as 9. A result of 0, such as 1 point times 0.5, leaves
    // the font unchanged.
    if (font.pointSize() > 0 && size > 0)
        font.setPointSize(size);
}

} // namespace

// The factor applies to each kind's current size, so repeated calls add up: sizes 10 and 20 become
// 20 and 40 with a factor of 2, and 40 and 80 when called again.
void IdeaMapStyle::adjustDefaultIdeaFontSize(double scale)
{
    changeEveryKindFont([scale](QFont &font) { scalePointSize(font, scale); });
}

void IdeaMapStyle::adjustDefaultIdeaFontSize(IdeaNodeType kind, double scale)
{
    changeKindFont(kind, [scale](QFont &font) { scalePointSize(font, scale); });
}

void IdeaMapStyle::setDefaultIdeaFontUnderline(IdeaNodeType kind, bool b)
{
    changeKindFont(kind, [b](QFont &font) { font.setUnderline(b); });
}

void IdeaMapStyle::setDefaultIdeaFontBold(IdeaNodeType kind, bool b)
{
    changeKindFont(kind, [b](QFont &font) { font.setWeight(b ? QFont::Bold : QFont::Normal); });
}

void IdeaMapStyle::setDefaultIdeaFontItalic(IdeaNodeType kind, bool b)
{
    changeKindFont(kind, [b](QFont &font) { font.setStyle(b ? QFont::StyleItalic : QFont::StyleNormal); });
}

void IdeaMapStyle::setDefaultIdeaFontFamily(IdeaNodeType kind, const QString &family)
{
    changeKindFont(kind, [&family](QFont &font) { font.setFamily(family); });
}

void IdeaMapStyle::setDefaultIdeaShapeUuid(IdeaNodeType kind, const QUuid &uuid)
{
    setKindValue(kind, &IdeaStyle::shapeUuid, uuid, &IdeaMapStyle::defaultIdeaShapeUuidChanged);
}

void IdeaMapStyle::setDefaultIdeaShapeName(IdeaNodeType kind, const QString &name)
{
    setKindValue(kind, &IdeaStyle::shapeName, name, &IdeaMapStyle::defaultIdeaShapeNameChanged);
}

void IdeaMapStyle::setDefaultIdeaTitleAlignment(IdeaNodeType kind, Enums::TitleLocation location)
{
    setKindValue(
        kind, &IdeaStyle::titleLocation, int(location), &IdeaMapStyle::defaultIdeaTitleAlignmentChanged);
}

void IdeaMapStyle::setDefaultIdeaTitleAlignment(Enums::TitleLocation location)
{
    for (int kind : NodeTypes::types())
        setDefaultIdeaTitleAlignment(IdeaNodeType(kind), location);
}

// The algorithm is held as an int, while the signal carries the enum; the link's arrow style,
// direction and line style are handled in the same way.
void IdeaMapStyle::setAutoIdeaFillTextColorAlgorithm(Enums::AutoIdeaFillTextColorAlgorithm algorithm)
{
    if (changeValue(m_autoIdeaFillTextColorAlgorithm, int(algorithm)))
        emit autoIdeaFillTextColorAlgorithmChanged(algorithm);
}

// An empty palette is refused and the one held stays. The reader relies on this when neither
// colour list is present.
void IdeaMapStyle::setAutoIdeaFillTextColorPalette(const QVector<QPair<QColor, QColor>> &palette)
{
    if (!palette.isEmpty() && changeValue(m_autoPalette, palette))
        emit autoIdeaFillTextColorPaletteChanged(palette);
}

// Changes only the fill half of the pair. The range is checked before the element is accessed, so
// an index outside the palette is ignored and the palette does not grow.
void IdeaMapStyle::setAutoIdeaFillColor(int index, const QColor &color)
{
    if (index >= 0 && index < m_autoPalette.size() && changeValue(m_autoPalette[index].first, color))
        emit autoIdeaFillColorChanged(index, color);
}

void IdeaMapStyle::setAutoIdeaTextColor(int index, const QColor &color)
{
    if (index >= 0 && index < m_autoPalette.size() && changeValue(m_autoPalette[index].second, color))
        emit autoIdeaTextColorChanged(index, color);
}

void IdeaMapStyle::setIdeaStatusMarkerTextList(const QStringList &)
{ }
void IdeaMapStyle::setIdeaStatusMarkerFileNameList(const QStringList &)
{ }
void IdeaMapStyle::setIdeaStatusMarker(int, const QString &, const QString &)
{ }
void IdeaMapStyle::setIdeaStatusMarkerText(int, const QString &)
{ }
void IdeaMapStyle::setIdeaStatusMarkerFileName(int, const QString &)
{ }

void IdeaMapStyle::setDefaultLinkFillColor(const QColor &color)
{
    if (changeValue(m_defaultLinkFillColor, color))
        emit defaultLinkFillColorChanged(color);
}

void IdeaMapStyle::setDefaultLinkTextColor(const QColor &color)
{
    if (changeValue(m_defaultLinkTextColor, color))
        emit defaultLinkTextColorChanged(color);
}

void IdeaMapStyle::setDefaultLinkLineWidth(int width)
{
    if (changeValue(m_defaultLinkLineWidth, width))
        emit defaultLinkLineWidthChanged(width);
}

void IdeaMapStyle::setDefaultLinkLineColor(const QColor &color)
{
    if (changeValue(m_defaultLinkLineColor, color))
        emit defaultLinkLineColorChanged(color);
}

void IdeaMapStyle::setDefaultLinkArrowStyle(Enums::ArrowStyle style)
{
    if (changeValue(m_defaultLinkArrowStyle, int(style)))
        emit defaultLinkArrowStyleChanged(style);
}

void IdeaMapStyle::setDefaultLinkDirection(Enums::Direction direction)
{
    if (changeValue(m_defaultLinkDirection, int(direction)))
        emit defaultLinkDirectionChanged(direction);
}

void IdeaMapStyle::setDefaultLinkLineStyle(Enums::LineStyle style)
{
    if (changeValue(m_defaultLinkLineStyle, int(style)))
        emit defaultLinkLineStyleChanged(style);
}

void IdeaMapStyle::setDefaultLinkArrowSize(int size)
{
    if (changeValue(m_defaultLinkArrowSize, size))
        emit defaultLinkArrowSizeChanged(size);
}

// This font belongs to the links alone; the setters that change the font of every kind do not
// touch it.
void IdeaMapStyle::setDefaultLinkFont(const QFont &font)
{
    if (changeValue(m_defaultLinkFont, font))
        emit defaultLinkFontChanged(font);
}

// ---- copy

void IdeaMapStyle::assign(const IdeaMapStyle *other)
{
    // With a null source nothing changes. Otherwise the values go mostly through the setters, so
    // listeners hear of the values that differ.
    if (!other)
        return;
    assignBase(other);
    setDefaultFillColorPalette(other->m_defaultFillColorPalette);
    setDefaultLineColorPalette(other->m_defaultLineColorPalette);
    setAgeColors(other->m_ageColors);
    setAgeNoOfMins(other->m_ageNoOfMins);
    setSelectedItemColor(other->m_selectedItemColor);
    setSelectedItemLineWidth(other->m_selectedItemLineWidth);
    setLabelsSize(other->m_labelsSize);
    setShowLocks(other->m_showLocks);
    setShowNumberLabels(other->m_showNumberLabels);
    setShowIdeaPoints(other->m_showIdeaPoints);
    setShowWordCount(other->m_showWordCount);
    setShowModifiedAge(other->m_showModifiedAge);
    for (auto it = other->m_ideaStyles.constBegin(); it != other->m_ideaStyles.constEnd(); ++it) {
        // Without this test operator[] would insert an entry for a kind this style does not have,
        // and the set of kinds would no longer be the one the constructor made.
        if (m_ideaStyles.contains(it.key()))
            m_ideaStyles[it.key()] = it.value();
    }
    // The members are ints and the setters take enums, hence the conversions back here and for the
    // link values below.
    setAutoIdeaFillTextColorAlgorithm(
        Enums::AutoIdeaFillTextColorAlgorithm(other->m_autoIdeaFillTextColorAlgorithm));
    // If the other style holds an empty palette, the setter refuses it and this style keeps its
    // own.
    setAutoIdeaFillTextColorPalette(other->m_autoPalette);
    setDefaultLinkFillColor(other->m_defaultLinkFillColor);
    setDefaultLinkTextColor(other->m_defaultLinkTextColor);
    setDefaultLinkLineWidth(other->m_defaultLinkLineWidth);
    setDefaultLinkLineColor(other->m_defaultLinkLineColor);
    setDefaultLinkArrowStyle(Enums::ArrowStyle(other->m_defaultLinkArrowStyle));
    setDefaultLinkDirection(Enums::Direction(other->m_defaultLinkDirection));
    setDefaultLinkLineStyle(Enums::LineStyle(other->m_defaultLinkLineStyle));
    setDefaultLinkArrowSize(other->m_defaultLinkArrowSize);
    setDefaultLinkFont(other->m_defaultLinkFont);
}

// ---- XML

void IdeaMapStyle::writeAttributes(QXmlStreamWriter *writer)
{
    // Runs while the start element is still open, which is the only time QXmlStreamWriter accepts
    // attributes; the entries of the kinds follow in writeChildren. Each name written here has to
    // match the one readStyleAttributes looks for.
    StyleBase::writeAttributes(writer);
    // The pairs are split into two lists stored as separate attributes. Position i in both belongs
    // to the same pair, which is how the reader joins them again.
    QVector<QColor> fills, texts;
    for (const auto &pair : m_autoPalette) {
        fills.append(pair.first);
        texts.append(pair.second);
    }
    const auto write = [writer](const char *name, const QString &value) {
        writer->writeAttribute(QLatin1String(name), value);
    };
    write("fillcolorpalette", VT::colorVectorToString(m_defaultFillColorPalette));
    write("linecolorpalette", VT::colorVectorToString(m_defaultLineColorPalette));
    write("agecolors", VT::colorPairToString(m_ageColors));
    write("agenoofmins", VT::intToString(m_ageNoOfMins));
    write("showmodifiedage", VT::boolToString(m_showModifiedAge));
    write("selecteditemcolor", VT::colorToString(m_selectedItemColor));
    write("selecteditemlinewidth", VT::intToString(m_selectedItemLineWidth));
    write("shownumberlabels", VT::boolToString(m_showNumberLabels));
    write("labelssize", VT::intToString(m_labelsSize));
    write("showlocks", VT::boolToString(m_showLocks));
    write("showideapoints", VT::boolToString(m_showIdeaPoints));
    write("showwordcount", VT::boolToString(m_showWordCount));
    write("autoideafillcolorpalette", VT::colorVectorToString(fills));
    // Enum values are stored by key rather than by number, so renumbering an enum does not change
    // the meaning of stored styles, while renaming a key does.
    write("autoideafillcoloralgorithm",
        Enums::autoIdeaFillTextColorAlgorithmToKey(m_autoIdeaFillTextColorAlgorithm));
    write("autoideatextcolorpalette", VT::colorVectorToString(texts));
    write("linkfillcolor", VT::colorToString(m_defaultLinkFillColor));
    write("linklinecolor", VT::colorToString(m_defaultLinkLineColor));
    write("linktextcolor", VT::colorToString(m_defaultLinkTextColor));
    write("linklinewidth", VT::intToString(m_defaultLinkLineWidth));
    write("linkfont", VT::fontToString(m_defaultLinkFont));
    write("linkarrowstyle", Enums::arrowStyleToKey(m_defaultLinkArrowStyle));
    write("linkdirection", Enums::directionToKey(m_defaultLinkDirection));
    write("linklinestyle", Enums::lineStyleToKey(m_defaultLinkLineStyle));
    write("linkarrowsize", VT::intToString(m_defaultLinkArrowSize));
}

// Writes the entry of every kind, changed or not. qAsConst keeps the loop from detaching a
// container that shares its data with a copy.
void IdeaMapStyle::writeChildren(QXmlStreamWriter *writer)
{
    for (const IdeaStyle &style : qAsConst(m_ideaStyles))
        style.writeXml(writer);
}

bool IdeaMapStyle::readAttributes(const QDomNode &node)
{
    // For a node that is not an element this is a null element with an empty tag name, so the
    // comparison below simply fails.
    const QDomElement element = node.toElement();
    if (element.tagName() == QLatin1String("IdeaStyle"))
        readIdeaStyle(element);
    // Called for an IdeaStyle element too, after its kind's entry has taken it; the answer comes
    // from readStyleElement alone. The style's own attributes are read through the callback.
    return readStyleElement(node, [this](const QDomElement &own) { readStyleAttributes(own); });
}

void IdeaMapStyle::readStyleAttributes(const QDomElement &element)
{
    // An absent attribute reads as an empty text, the same as one that is present but empty. Where
    // that difference matters, has() is asked as well.
    const auto text = [&element](const char *name) { return element.attribute(QLatin1String(name)); };
    const auto has = [&element](const char *name) { return element.hasAttribute(QLatin1String(name)); };

    // A palette that reads empty, an age pair that is not two colours and a key that names nothing
    // keep the values held: the style never holds what it could not use.
    const QVector<QColor> fillPalette = VT::stringToColorVector(text("fillcolorpalette"));
    if (!fillPalette.isEmpty())
        setDefaultFillColorPalette(fillPalette);
    const QVector<QColor> linePalette = VT::stringToColorVector(text("linecolorpalette"));
    if (!linePalette.isEmpty())
        setDefaultLineColorPalette(linePalette);
    const QPair<QColor, QColor> ageColors = VT::stringToColorPair(text("agecolors"));
    // Both colours must be valid; one good colour beside an unreadable one does not replace half
    // of the pair.
    if (ageColors.first.isValid() && ageColors.second.isValid())
        setAgeColors(ageColors);
    setAgeNoOfMins(VT::stringToInt(text("agenoofmins")));
    setShowModifiedAge(VT::stringToBool(text("showmodifiedage")));
    // If the attribute is absent, the colour held stays. The width below is treated alike, whereas
    // the values around these two are set from whatever the conversion makes of an empty text.
    if (has("selecteditemcolor"))
        setSelectedItemColor(VT::stringToColor(text("selecteditemcolor")));
    if (has("selecteditemlinewidth"))
        setSelectedItemLineWidth(VT::stringToInt(text("selecteditemlinewidth")));
    setShowNumberLabels(VT::stringToBool(text("shownumberlabels")));
    setLabelsSize(VT::stringToInt(text("labelssize")));
    setShowLocks(VT::stringToBool(text("showlocks")));
    setShowIdeaPoints(VT::stringToBool(text("showideapoints")));
    setShowWordCount(VT::stringToBool(text("showwordcount")));

    const QVector<QColor> fills = VT::stringToColorVector(text("autoideafillcolorpalette"));
    const QVector<QColor> texts = VT::stringToColorVector(text("autoideatextcolorpalette"));
    QVector<QPair<QColor, QColor>> pairs;
    // The longer list decides the number of pairs and the shorter one is filled up, with light
    // grey for fills and black for texts. Three fills and one text give three pairs, the last two
    // with black text; one fill and two texts give a second pair of black's counterpart, light
    // grey, with the second text.
    for (int i = 0; i < qMax(fills.size(), texts.size()); ++i) {
        pairs.append(qMakePair(i < fills.size() ? fills.at(i) : QColor(Qt::lightGray),
            i < texts.size() ? texts.at(i) : QColor(Qt::black)));
    }
    // If both lists were empty, so is this one, and the setter then keeps the palette held.
    setAutoIdeaFillTextColorPalette(pairs);

    // A key that names no algorithm comes back as AutoColorInvalid and is skipped. The arrow
    // style, direction and line style further down are checked against their own invalid values in
    // the same way.
    const int algorithm = Enums::autoIdeaFillTextColorAlgorithmFromKey(text("autoideafillcoloralgorithm"));
    if (algorithm != Enums::AutoColorInvalid)
        setAutoIdeaFillTextColorAlgorithm(Enums::AutoIdeaFillTextColorAlgorithm(algorithm));

    setDefaultLinkFillColor(VT::stringToColor(text("linkfillcolor")));
    setDefaultLinkLineColor(VT::stringToColor(text("linklinecolor")));
    setDefaultLinkTextColor(VT::stringToColor(text("linktextcolor")));
    setDefaultLinkLineWidth(VT::stringToInt(text("linklinewidth")));
    setDefaultLinkFont(VT::stringToFont(text("linkfont")));
    const int arrowStyle = Enums::arrowStyleFromKey(text("linkarrowstyle"));
    if (arrowStyle != Enums::ArrowStyleInvalid)
        setDefaultLinkArrowStyle(Enums::ArrowStyle(arrowStyle));
    const int direction = Enums::directionFromKey(text("linkdirection"));
    if (direction != Enums::DirectionInvalid)
        setDefaultLinkDirection(Enums::Direction(direction));
    const int lineStyle = Enums::lineStyleFromKey(text("linklinestyle"));
    if (lineStyle != Enums::LineStyleInvalid)
        setDefaultLinkLineStyle(Enums::LineStyle(lineStyle));
    setDefaultLinkArrowSize(VT::stringToInt(text("linkarrowsize")));

    // Styles before format 2 wrote an arrow size of 3 where they meant the standard size.
    if (storedVersion().major() < 2 && m_defaultLinkArrowSize == 3)
        setDefaultLinkArrowSize(20);
}

void IdeaMapStyle::readIdeaStyle(const QDomElement &element)
{
    // Only the nine kinds have entries; an element for no kind is dropped.
    const auto it = m_ideaStyles.find(NodeTypes::typeFromKey(element.attribute(QStringLiteral("nodetype"))));
    // The entry is updated in place. If two elements name the same kind, both are read into the
    // same entry, in the order they arrive.
    if (it != m_ideaStyles.end())
        it->readAttributes(element);
}

} // namespace Velto::Document
