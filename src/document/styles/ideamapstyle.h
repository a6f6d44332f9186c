/*
 * Keeps the look as plain values: getters hand out copies, slots take changes, and signals tell
 * listeners. Values that differ per idea kind sit in one map from kind to IdeaStyle, and the
 * private templates exist to change one field or one font in it. The static members are shared by
 * the whole program; IdeaStyle's constructor reads the idea colour and the shape name from them,
 * so they have to be set before the first style is built. Saving uses an XML stream writer and
 * loading a DOM element, so a new stored value needs a change on both sides.
 */
#pragma once

// How one document's idea map looks: the colour palettes, the colouring by age, the selection, the
// labels, one default look per idea kind, the automatic colouring by level or priority, the status
// markers and the default look of new links. A few program-wide defaults, set once at start-up from
// the running variant before any document exists, seed every new style.

#include "document/core/nodetypes.h"
#include "document/styles/ideastyle.h"
#include "document/styles/stylebase.h"
#include "foundation/kernel/enums.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QMap>
#include <QPair>
#include <QStringList>
#include <QUuid>
#include <QVector>

// Named only by reference in the private readers, so the forward declaration is enough here; code
// that reads an element needs the full Qt header.
class QDomElement;

namespace Velto::Document {

// As a QObject this class can't be copied, so assign is the way to carry values from one style to
// another.
class IdeaMapStyle : public StyleBase
{
    Q_OBJECT

public:
    using IdeaNodeType = IdeaNodeTypes::IdeaNodeType;

    // A style with a parent is deleted by that parent. The int and bool members have no
    // initialisers of their own, so the constructor must set each of them; one left out would hold
    // an indeterminate value.
    explicit IdeaMapStyle(QObject *parent);
    ~IdeaMapStyle() override;

    QString elementName() const override;
    Util::VersionId version() const override;
    // Has to run while the style's start tag is still open: QXmlStreamWriter accepts attributes
    // only before any child or text is written, so this comes before writeChildren.
    void writeAttributes(QXmlStreamWriter *writer) override;
    void writeChildren(QXmlStreamWriter *writer) override;
    // Takes a node, while the private readers take elements. QDomNode::toElement answers a null
    // element for a node of another type, and a null element has no attributes.
    bool readAttributes(const QDomNode &node) override;

    // Copies every value but the status markers; per-kind looks are copied without signals, and
    // only for kinds both styles have.
    void assign(const IdeaMapStyle *other);

    // The palette is returned by value. Changing the returned vector leaves the style as it was;
    // pass the changed copy to the setter.
    QVector<QColor> defaultFillColorPalette() const { return m_defaultFillColorPalette; }
    QVector<QColor> defaultLineColorPalette() const { return m_defaultLineColorPalette; }
    QPair<QColor, QColor> ageColors() const { return m_ageColors; }
    int ageNoOfMins() const { return m_ageNoOfMins; }
    QColor selectedItemColor() const { return m_selectedItemColor; }
    int selectedItemLineWidth() const { return m_selectedItemLineWidth; }
    int labelsSize() const { return m_labelsSize; }
    bool showLocks() const { return m_showLocks; }
    bool showNumberLabels() const { return m_showNumberLabels; }
    bool showIdeaPoints() const { return m_showIdeaPoints; }
    bool showWordCount() const { return m_showWordCount; }
    bool showModifiedAge() const { return m_showModifiedAge; }
    // A copy of the whole map, keyed by kind. Its contains() tells a kind that has an entry from
    // one without, which the per-kind getters below can't do.
    QMap<int, IdeaStyle> ideaStyles() const { return m_ideaStyles; }
    // Getters answer enum values as int while the setters take the enum type, so passing a value
    // back needs a cast.
    int autoIdeaFillTextColorAlgorithm() const { return m_autoIdeaFillTextColorAlgorithm; }
    QVector<QPair<QColor, QColor>> autoIdeaFillTextColorPalette() const { return m_autoPalette; }
    QVector<QPair<QString, QString>> ideaStatusMarkers() const { return m_ideaStatusMarkers; }
    QStringList ideaStatusMarkerTextList() const;
    QStringList ideaStatusMarkerFileNameList() const;
    QColor defaultLinkFillColor() const { return m_defaultLinkFillColor; }
    QColor defaultLinkTextColor() const { return m_defaultLinkTextColor; }
    int defaultLinkLineWidth() const { return m_defaultLinkLineWidth; }
    QColor defaultLinkLineColor() const { return m_defaultLinkLineColor; }
    int defaultLinkArrowStyle() const { return m_defaultLinkArrowStyle; }
    int defaultLinkDirection() const { return m_defaultLinkDirection; }
    int defaultLinkLineStyle() const { return m_defaultLinkLineStyle; }
    int defaultLinkArrowSize() const { return m_defaultLinkArrowSize; }
    QFont defaultLinkFont() const { return m_defaultLinkFont; }

    // Per-kind values; a kind without entry answers a fixed fallback.
    QColor defaultIdeaFillColor(int kind) const;
    // The kind is a plain int, so a number that names no kind, such as -1, can be asked for and
    // gets the fallback.
    QColor defaultIdeaTextColor(int kind) const;
    int defaultIdeaFillStyle(int kind) const;
    int defaultIdeaTitleAlignment(int kind) const;
    QFont defaultIdeaFont(int kind) const;
    QString defaultIdeaShapeName(int kind) const;
    QUuid defaultIdeaShapeUuid(int kind) const;
    bool showIdeaTypeLabel(int kind) const;
    // The kinds, in kind order, whose ideas show their kind label.
    QList<int> ideaTypesWithLabel() const;

    // The fill colour for automatic colouring: the pair at index modulo (pairs - 1); white for a
    // negative index or a palette of fewer than two pairs.
    QColor autoIdeaFillColor(int index) const;

    // Program-wide defaults; a getter of a value never set answers the built-in fallback.
    static void setDefaultCanvasColor(const QColor &color);
    static QColor defaultCanvasColor();
    // Read by IdeaStyle's constructor at the moment an object is built. A later call therefore
    // leaves existing IdeaStyle objects as they are and affects only those built afterwards.
    static void setDefaultIdeaColor(const QColor &color);
    static QColor defaultIdeaColor();
    // Works like the idea colour: IdeaStyle copies the name when it is constructed, so order
    // matters here too.
    static void setDefaultShapeName(const QString &name);
    static QString defaultShapeName();
    static void setDefaultColorPalette(const QList<QColor> &palette);
    static QList<QColor> defaultColorPalette();
    static QList<QPair<QColor, QColor>> defaultAutoIdeaFillTextColorPalette();
    static void setDefaultFont(const QFont &font);
    static QFont defaultFont();
    // This switch and the ones below belong to the program and not to a document, so changing one
    // affects what every open document's code sees. Being static, they have no style object to
    // send a change signal from.
    static void setIdeaEditorSubWindowsEnabled(bool b);
    static bool ideaEditorSubWindowsEnabled();
    static void setSimpleListLayoutEnabled(bool b);
    static bool simpleListLayoutEnabled();
    static void setTreeLayoutEnabled(bool b);
    static bool treeLayoutEnabled();
    static void setThreeDViewEnabled(bool b);
    static bool threeDViewEnabled();
    // Whether hyperlink and reference ideas show as links in the text; on unless start-up turns it off.
    static void setLinkIdeasEnabled(bool b);
    static bool linkIdeasEnabled();
    static bool titleAlwaysUnderneath();

signals:
    void defaultFillColorPaletteChanged(const QVector<QColor> &palette);
    void defaultTextColorPaletteChanged(const QVector<QColor> &palette);
    void defaultLineColorPaletteChanged(const QVector<QColor> &palette);
    // Overloads the signal of the same name that carries the palette. Connecting by member pointer
    // needs qOverload to pick one, otherwise the call is ambiguous and doesn't compile.
    void defaultFillColorPaletteChanged();
    void defaultLineColorPaletteChanged();
    // Carries the two colours separately while setAgeColors takes a pair, so joining two styles
    // needs a lambda that builds the pair.
    void ageColorsChanged(const QColor &first, const QColor &second);
    void ageNoOfMinsChanged(int minutes);
    void selectedItemColorChanged(const QColor &color);
    void selectedItemLineWidthChanged(int width);
    void showNumberLabelsChanged(bool show);
    // Argument types are spelled with their full namespace because moc and string-based
    // connections compare them as text; a shortened name would not match. This signal carries the
    // enum type and so fits setShowIdeaTypeLabel directly.
    void showIdeaTypeLabelsChanged(Velto::Document::IdeaNodeTypes::IdeaNodeType kind, bool show);
    void showLocksChanged(bool show);
    void showIdeaPointsChanged(bool show);
    void showWordCountChanged(bool show);
    void labelsSizeChanged(int size);
    void showModifiedAgeChanged(bool show);
    // The kind travels as int here, but the matching setter takes IdeaNodeType. C++ has no
    // implicit conversion from int to an enum, so a direct connection to that setter doesn't
    // compile; use a lambda with a cast.
    void defaultIdeaFillColorChanged(int kind, const QColor &color);
    void defaultIdeaTextColorChanged(int kind, const QColor &color);
    void defaultIdeaFillStyleChanged(int kind, int style);
    void defaultIdeaFontChanged(int kind, const QFont &font);
    void defaultIdeaShapeUuidChanged(int kind, const QUuid &uuid);
    void defaultIdeaShapeNameChanged(int kind, const QString &name);
    void defaultIdeaTitleAlignmentChanged(int kind, int location);
    void autoIdeaFillTextColorAlgorithmChanged(int algorithm);
    void autoIdeaFillColorChanged(int index, const QColor &color);
    void autoIdeaFillTextColorPaletteChanged(const QVector<QPair<QColor, QColor>> &palette);
    void autoIdeaTextColorChanged(int index, const QColor &color);
    void autoIdeaTextColorPaletteChanged(const QVector<QColor> &palette);
    // Declared for listeners of the marker table, which stays the built-in one.
    void ideaStatusMarkerChanged(int index, const QString &text, const QString &fileName);
    void ideaStatusMarkerTextChanged(int index, const QString &text);
    void ideaStatusMarkerFileNameChanged(int index, const QString &fileName);
    void defaultLinkFillColorChanged(const QColor &color);
    void defaultLinkTextColorChanged(const QColor &color);
    void defaultLinkLineWidthChanged(int width);
    void defaultLinkLineColorChanged(const QColor &color);
    void defaultLinkArrowStyleChanged(int style);
    void defaultLinkDirectionChanged(int direction);
    void defaultLinkLineStyleChanged(int style);
    void defaultLinkArrowSizeChanged(int size);
    void defaultLinkFontChanged(const QFont &font);

public slots:
    void setDefaultFillColorPalette(const QVector<QColor> &palette);
    void setDefaultLineColorPalette(const QVector<QColor> &palette);
    void setAgeColors(const QPair<QColor, QColor> &colors);
    void setAgeNoOfMins(int minutes);
    void setSelectedItemColor(const QColor &color);
    void setSelectedItemLineWidth(int width);
    void setShowIdeaTypeLabel(Velto::Document::IdeaNodeTypes::IdeaNodeType kind, bool show);
    void setLabelsSize(int size);
    void setShowLocks(bool show);
    void setShowNumberLabels(bool show);
    void setShowIdeaPoints(bool show);
    void setShowWordCount(bool show);
    void setShowModifiedAge(bool show);

    // The forms without a kind apply to every kind, in kind order; a kind without entry is left alone.
    void setDefaultIdeaFillColor(Velto::Document::IdeaNodeTypes::IdeaNodeType kind, const QColor &color);
    void setDefaultIdeaFillColor(const QColor &color);
    void setDefaultIdeaTextColor(Velto::Document::IdeaNodeTypes::IdeaNodeType kind, const QColor &color);
    void setDefaultIdeaTextColor(const QColor &color);
    void setDefaultIdeaFillStyle(
        Velto::Document::IdeaNodeTypes::IdeaNodeType kind, Velto::Global::Enums::FillStyle style);
    void setDefaultIdeaFillStyle(Velto::Global::Enums::FillStyle style);
    void setDefaultIdeaFont(Velto::Document::IdeaNodeTypes::IdeaNodeType kind, const QFont &font);
    // Replaces the whole font, so kinds that had different fonts end up alike. The setters for
    // size, underline, bold, italic and family change just that property and let the kinds keep
    // their other differences.
    void setDefaultIdeaFont(const QFont &font);
    void setDefaultIdeaFontSize(int sz);
    void setDefaultIdeaFontUnderline(bool b);
    void setDefaultIdeaFontBold(bool b);
    void setDefaultIdeaFontItalic(bool b);
    void setDefaultIdeaFontFamily(const QString &family);
    void setDefaultIdeaFontSize(Velto::Document::IdeaNodeTypes::IdeaNodeType kind, int sz);
    // Scales the point size, truncated toward zero.
    void adjustDefaultIdeaFontSize(double scale);
    // Truncation makes repeated scaling drift: 11 points times 1.25 is 13.75 and becomes 13, and
    // 13 times 0.8 is 10.4 and becomes 10, not the 11 it started from.
    void adjustDefaultIdeaFontSize(Velto::Document::IdeaNodeTypes::IdeaNodeType kind, double scale);
    void setDefaultIdeaFontUnderline(Velto::Document::IdeaNodeTypes::IdeaNodeType kind, bool b);
    void setDefaultIdeaFontBold(Velto::Document::IdeaNodeTypes::IdeaNodeType kind, bool b);
    void setDefaultIdeaFontItalic(Velto::Document::IdeaNodeTypes::IdeaNodeType kind, bool b);
    void setDefaultIdeaFontFamily(Velto::Document::IdeaNodeTypes::IdeaNodeType kind, const QString &family);
    void setDefaultIdeaShapeUuid(Velto::Document::IdeaNodeTypes::IdeaNodeType kind, const QUuid &uuid);
    void setDefaultIdeaShapeName(Velto::Document::IdeaNodeTypes::IdeaNodeType kind, const QString &name);
    void setDefaultIdeaTitleAlignment(
        Velto::Document::IdeaNodeTypes::IdeaNodeType kind, Velto::Global::Enums::TitleLocation location);
    void setDefaultIdeaTitleAlignment(Velto::Global::Enums::TitleLocation location);

    void setAutoIdeaFillTextColorAlgorithm(Velto::Global::Enums::AutoIdeaFillTextColorAlgorithm algorithm);
    // An empty palette is ignored.
    void setAutoIdeaFillTextColorPalette(const QVector<QPair<QColor, QColor>> &palette);
    // An index outside the palette is ignored.
    void setAutoIdeaFillColor(int index, const QColor &color);
    // The index is used as it stands here, unlike in autoIdeaFillColor, which wraps it. With five
    // pairs, index 6 is ignored here, while autoIdeaFillColor takes 6 modulo 4 and answers the
    // pair at 2.
    void setAutoIdeaTextColor(int index, const QColor &color);

    // The marker table is the built-in one; these change nothing.
    void setIdeaStatusMarkerTextList(const QStringList &texts);
    void setIdeaStatusMarkerFileNameList(const QStringList &fileNames);
    void setIdeaStatusMarker(int index, const QString &text, const QString &fileName);
    void setIdeaStatusMarkerText(int index, const QString &text);
    void setIdeaStatusMarkerFileName(int index, const QString &fileName);

    void setDefaultLinkFillColor(const QColor &color);
    void setDefaultLinkTextColor(const QColor &color);
    void setDefaultLinkLineWidth(int width);
    void setDefaultLinkLineColor(const QColor &color);
    void setDefaultLinkArrowStyle(Velto::Global::Enums::ArrowStyle style);
    void setDefaultLinkDirection(Velto::Global::Enums::Direction direction);
    void setDefaultLinkLineStyle(Velto::Global::Enums::LineStyle style);
    void setDefaultLinkArrowSize(int size);
    void setDefaultLinkFont(const QFont &font);

private:
    void readStyleAttributes(const QDomElement &element);
    void readIdeaStyle(const QDomElement &element);
    // T is deduced from both the field and the value, so the two types must match exactly. For
    // fillStyle, an int field, an Enums::FillStyle argument gives a second, conflicting T and
    // doesn't compile; convert it to int first.
    template <typename T, typename Signal>
    void setKindValue(int kind, T IdeaStyle::*field, const T &value, Signal signal);
    // The private templates are only declared here, so they can be used just in the source file
    // that defines them.
    template <typename Change> void changeKindFont(int kind, Change change);
    template <typename Change> void changeEveryKindFont(Change change);

    QVector<QColor> m_defaultFillColorPalette;
    QVector<QColor> m_defaultLineColorPalette;
    QPair<QColor, QColor> m_ageColors;
    int m_ageNoOfMins;
    QColor m_selectedItemColor;
    int m_selectedItemLineWidth;
    int m_labelsSize;
    bool m_showLocks;
    bool m_showNumberLabels;
    bool m_showIdeaPoints;
    bool m_showWordCount;
    bool m_showModifiedAge;
    // QMap iterates in ascending key order, which gives the kind order promised above. Look kinds
    // up with find, contains or value: operator[] on a missing kind would insert a default
    // IdeaStyle with nodeType -1, and the kind would no longer count as having no entry.
    QMap<int, IdeaStyle> m_ideaStyles;
    int m_autoIdeaFillTextColorAlgorithm;
    // The palette's size decides how indexes wrap: index 4 gives the pair at 0 with five pairs (4
    // modulo 4), but the pair at 4 with six (4 modulo 5).
    QVector<QPair<QColor, QColor>> m_autoPalette;
    // Holds the built-in table, which the setters leave alone; that is why assign can skip it
    // without two styles drifting apart.
    QVector<QPair<QString, QString>> m_ideaStatusMarkers;
    QColor m_defaultLinkFillColor;
    QColor m_defaultLinkTextColor;
    int m_defaultLinkLineWidth;
    QColor m_defaultLinkLineColor;
    int m_defaultLinkArrowStyle;
    int m_defaultLinkDirection;
    int m_defaultLinkLineStyle;
    int m_defaultLinkArrowSize;
    QFont m_defaultLinkFont;
};

} // namespace Velto::Document
