/*
 * Keeps the settings of the text view in private fields and tells listeners about changes through
 * Qt signals. Inline getters hand out the stored values as copies, so changes go in through the
 * public slots, which can be connected directly to the signals of editing widgets. Most settings
 * are single values; heading fonts, heading colours, structure colours and level names are lists,
 * with extra getters and slots that work on one index. The settings travel to and from XML through
 * writeAttributes and readAttributes, and from one style object to another through assign.
 */
#pragma once

// How a document reads as linear text: the fonts and colours of body text and the nine heading
// levels, the colours of the text view, indent and line height, heading numbers and titles, the
// paragraph-structure highlights, page breaks, the names of the document levels with the templates
// of in-text references to ideas, and the printed header and footer.

#include "document/styles/stylebase.h"
#include "foundation/kernel/enums.h"

#include <QColor>
#include <QFont>
#include <QVector>

namespace Velto::Document {

// Qt objects cannot be copied by value, so one style takes over another's settings through assign,
// while two pointers to the same style share each later change. A new setting needs a field, a
// getter, a slot and a signal, and it also has to enter assign and both attribute methods, or it
// would be missing from copies or from saved files.
class TextViewStyle : public StyleBase
{
    Q_OBJECT

public:
    // There is no default for the parent, so the caller has to decide about ownership: a QObject
    // parent deletes its children, while with nullptr the creator has to delete the style.
    explicit TextViewStyle(QObject *parent);
    ~TextViewStyle() override;

    QString elementName() const override;
    Util::VersionId version() const override;
    // QXmlStreamWriter accepts attributes only directly after a start element, so the caller must
    // have opened the style's element and written no content into it yet.
    void writeAttributes(QXmlStreamWriter *writer) override;
    bool readAttributes(const QDomNode &node) override;

    // Copies every setting; the colour and font lists only as far as this style's entries reach.
    void assign(const TextViewStyle *other);

    // Answers the stored limit even while includeLabelNumbersInText is false, so a caller has to
    // test that flag as well. The same holds for ideaTitlesMaxLevel and includeIdeaTitlesInText.
    int labelNumbersMaxLevel() const { return m_labelNumbersMaxLevel; }
    QString textViewHeadingStyle() const { return m_textViewHeadingStyle; }
    bool includeLabelNumbersInText() const { return m_includeLabelNumbersInText; }
    bool includeIdeaTitlesInText() const { return m_includeIdeaTitlesInText; }
    int ideaTitlesMaxLevel() const { return m_ideaTitlesMaxLevel; }
    // The three colour flags are stored and answered independently. This getter does not look at
    // the text and fill flags, nor they at it, so code that draws titles has to combine them
    // itself.
    bool ideaTitlesUseColor() const { return m_ideaTitlesUseColor; }
    bool ideaTitlesUseTextColor() const { return m_ideaTitlesUseTextColor; }
    bool ideaTitlesUseFillColor() const { return m_ideaTitlesUseFillColor; }
    QFont textViewTextFont() const { return m_textViewTextFont; }
    QColor textViewTextColor() const { return m_textViewTextColor; }
    // Pasted text has its own font and colour. The getters do not fall back to the body text
    // values, so a change of the body font leaves this answer as it was.
    QFont textViewPastedTextFont() const { return m_textViewPastedTextFont; }
    QColor textViewPastedTextColor() const { return m_textViewPastedTextColor; }
    QColor textViewBackgroundColor() const { return m_textViewBackgroundColor; }
    QColor textViewFindBackgroundColor() const { return m_textViewFindBackgroundColor; }
    QColor textViewFindTextColor() const { return m_textViewFindTextColor; }
    QColor textViewSelectionBackgroundColor() const { return m_textViewSelectionBackgroundColor; }
    QColor textViewSelectionTextColor() const { return m_textViewSelectionTextColor; }
    int textViewParagraphIndent() const { return m_textViewParagraphIndent; }
    int textViewLineHeight() const { return m_textViewLineHeight; }
    bool showParagraphStructure() const { return m_showParagraphStructure; }
    bool insertPageBreak() const { return m_insertPageBreak; }
    // The level stays readable while insertPageBreak is false, so switching page breaks off and on
    // again need not lose the chosen level. Test the flag before acting on the level.
    int insertPageBreakLevel() const { return m_insertPageBreakLevel; }
    QString inTextDirectRefMacro() const { return m_inTextDirectRefMacro; }
    QString inTextIndirectRefMacro() const { return m_inTextIndirectRefMacro; }
    QString headerLeft() const { return m_headerLeft; }
    QString headerCentre() const { return m_headerCentre; }
    QString headerRight() const { return m_headerRight; }
    // Header and footer each have a start page of their own; code that prints both must compare
    // the page number with each value separately.
    int headerStartPage() const { return m_headerStartPage; }
    QString footerLeft() const { return m_footerLeft; }
    QString footerCentre() const { return m_footerCentre; }
    QString footerRight() const { return m_footerRight; }
    int footerStartPage() const { return m_footerStartPage; }
    // One flag covers both header and footer. The getters of the parts ignore it: with "A" stored
    // on the left and "B" on the right, headerLeft answers "A" whether the flag is set or not, so
    // the code that lays out pages has to do the exchange.
    bool swapHeaderFooterLeftRight() const { return m_swapHeaderFooterLeftRight; }
    QFont headerFont() const { return m_headerFont; }
    QColor headerColor() const { return m_headerColor; }
    QFont footerFont() const { return m_footerFont; }
    QColor footerColor() const { return m_footerColor; }
    bool headerAddHorizontalLine() const { return m_headerAddHorizontalLine; }
    bool footerAddHorizontalLine() const { return m_footerAddHorizontalLine; }

    // The lists are returned by value and share their data until one side is modified. Editing a
    // returned list therefore leaves the style unchanged and emits nothing; pass the edited list
    // to the matching slot instead.
    QVector<QFont> textViewHeadingFonts() const { return m_textViewHeadingFonts; }
    QVector<QColor> textViewHeadingColors() const { return m_textViewHeadingColors; }
    // Answers the plain number, so a caller that wants the enum type taken by
    // setParagraphStructureStyle has to cast it back.
    int paragraphStructureStyle() const { return m_paragraphStructureStyle; }
    QVector<QColor> paragraphStructureElementColors() const { return m_paragraphStructureElementColors; }
    // The length of this list is not fixed, so check the size before indexing the result, or ask
    // levelType for a single name.
    QVector<QString> levelTypes() const { return m_levelTypes; }

    // An index past the end answers the application font (black, grey); a negative index, or a list
    // of one entry, answers the first entry.
    QFont textViewHeadingFont(int level) const;
    QColor textViewHeadingColor(int level) const;
    QColor paragraphStructureElementColor(int index) const;
    // Empty text for an index outside the list.
    QString levelType(int index) const;

signals:
    // The signals pass the new value along, so a listener need not call back into the style.
    // Classes that connect by the SIGNAL text macros depend on these exact names and parameter
    // types, and a mismatch there shows up only at run time.
    void labelNumbersMaxLevelChanged(int value);
    void textViewHeadingStyleChanged(const QString &value);
    void includeLabelNumbersInTextChanged(bool value);
    void includeIdeaTitlesInTextChanged(bool value);
    void ideaTitlesMaxLevelChanged(int value);
    void ideaTitlesUseColorChanged(bool value);
    void ideaTitlesUseTextColorChanged(bool value);
    void ideaTitlesUseFillColorChanged(bool value);
    void textViewTextFontChanged(const QFont &value);
    void textViewTextColorChanged(const QColor &value);
    void textViewPastedTextFontChanged(const QFont &value);
    void textViewPastedTextColorChanged(const QColor &value);
    void textViewBackgroundColorChanged(const QColor &value);
    void textViewFindBackgroundColorChanged(const QColor &value);
    void textViewFindTextColorChanged(const QColor &value);
    void textViewSelectionBackgroundColorChanged(const QColor &value);
    void textViewSelectionTextColorChanged(const QColor &value);
    void textViewParagraphIndentChanged(int value);
    void textViewLineHeightChanged(int value);
    void showParagraphStructureChanged(bool value);
    void insertPageBreakChanged(bool value);
    void insertPageBreakLevelChanged(int value);
    void inTextDirectRefMacroChanged(const QString &value);
    void inTextIndirectRefMacroChanged(const QString &value);
    void headerLeftChanged(const QString &value);
    void headerCentreChanged(const QString &value);
    void headerRightChanged(const QString &value);
    void headerStartPageChanged(int value);
    void footerLeftChanged(const QString &value);
    void footerCentreChanged(const QString &value);
    void footerRightChanged(const QString &value);
    void footerStartPageChanged(int value);
    void swapHeaderFooterLeftRightChanged(bool value);
    void headerFontChanged(const QFont &value);
    void headerColorChanged(const QColor &value);
    void footerFontChanged(const QFont &value);
    void footerColorChanged(const QColor &value);
    void headerAddHorizontalLineChanged(bool value);
    void footerAddHorizontalLineChanged(bool value);
    // Heading fonts have no signal for the whole list. A listener that shows all levels has to
    // update the entry named by the level argument; the same applies to heading colours and
    // structure colours.
    void textViewHeadingFontChanged(int level, const QFont &font);
    void textViewHeadingColorChanged(int level, const QColor &color);
    void paragraphStructureStyleChanged(int style);
    void paragraphStructureElementColorChanged(int index, const QColor &color);
    // Level names have two signals, since the whole list may change its length while a single name
    // changes in place. A listener that mirrors the names should connect to both.
    void levelTypesChanged(const QVector<QString> &names);
    void levelTypeChanged(int index, const QString &name);

public slots:
    void setLabelNumbersMaxLevel(int value);
    void setTextViewHeadingStyle(const QString &value);
    void setIncludeLabelNumbersInText(bool value);
    void setIncludeIdeaTitlesInText(bool value);
    void setIdeaTitlesMaxLevel(int value);
    void setIdeaTitlesUseColor(bool value);
    void setIdeaTitlesUseTextColor(bool value);
    void setIdeaTitlesUseFillColor(bool value);
    void setTextViewTextFont(const QFont &value);
    void setTextViewTextColor(const QColor &value);
    void setTextViewPastedTextFont(const QFont &value);
    void setTextViewPastedTextColor(const QColor &value);
    void setTextViewBackgroundColor(const QColor &value);
    void setTextViewFindBackgroundColor(const QColor &value);
    void setTextViewFindTextColor(const QColor &value);
    void setTextViewSelectionBackgroundColor(const QColor &value);
    void setTextViewSelectionTextColor(const QColor &value);
    void setTextViewParagraphIndent(int value);
    void setTextViewLineHeight(int value);
    void setShowParagraphStructure(bool value);
    void setInsertPageBreak(bool value);
    void setInsertPageBreakLevel(int value);
    void setInTextDirectRefMacro(const QString &value);
    void setInTextIndirectRefMacro(const QString &value);
    void setHeaderLeft(const QString &value);
    void setHeaderCentre(const QString &value);
    void setHeaderRight(const QString &value);
    void setHeaderStartPage(int value);
    void setFooterLeft(const QString &value);
    void setFooterCentre(const QString &value);
    void setFooterRight(const QString &value);
    void setFooterStartPage(int value);
    void setSwapHeaderFooterLeftRight(bool value);
    void setHeaderFont(const QFont &value);
    void setHeaderColor(const QColor &value);
    void setFooterFont(const QFont &value);
    void setFooterColor(const QColor &value);
    void setHeaderAddHorizontalLine(bool value);
    void setFooterAddHorizontalLine(bool value);

    // The list slots change only entries that exist here; the lists never grow or shrink.
    void setTextViewHeadingFonts(const QVector<QFont> &fonts);
    void setTextViewHeadingFont(int level, const QFont &font);
    void setTextViewHeadingColors(const QVector<QColor> &colors);
    void setTextViewHeadingColor(int level, const QColor &color);
    // The enum is written with its full namespace because moc records parameter types as text, and
    // text-based connections compare that text. The change signal carries an int, which does not
    // convert to the enum by itself, so connecting it to this slot of another style needs a cast
    // in between.
    void setParagraphStructureStyle(Velto::Global::Enums::ParagraphStructureStyle style);
    void setParagraphStructureElementColors(const QVector<QColor> &colors);
    void setParagraphStructureElementColor(int index, const QColor &color);
    // The level names are replaced as a whole, of any length; one name only inside levels 1 to 9.
    void setLevelTypes(const QVector<QString> &names);
    void setLevelType(int index, const QString &name);

private:
    // Numbers and flags have no initial value here, so the constructor must set each of them; one
    // left out would hold an indeterminate value. Members are initialised in the order of
    // declaration, whatever the order in the constructor's list.
    int m_labelNumbersMaxLevel;
    QString m_textViewHeadingStyle;
    bool m_includeLabelNumbersInText;
    bool m_includeIdeaTitlesInText;
    int m_ideaTitlesMaxLevel;
    bool m_ideaTitlesUseColor;
    bool m_ideaTitlesUseTextColor;
    bool m_ideaTitlesUseFillColor;
    // A default-built QFont follows the application font, but a default-built QColor is invalid,
    // so the colour fields need an explicit value in the constructor even where the fonts could do
    // without.
    QFont m_textViewTextFont;
    QColor m_textViewTextColor;
    QFont m_textViewPastedTextFont;
    QColor m_textViewPastedTextColor;
    QColor m_textViewBackgroundColor;
    QColor m_textViewFindBackgroundColor;
    QColor m_textViewFindTextColor;
    QColor m_textViewSelectionBackgroundColor;
    QColor m_textViewSelectionTextColor;
    int m_textViewParagraphIndent;
    int m_textViewLineHeight;
    bool m_showParagraphStructure;
    bool m_insertPageBreak;
    int m_insertPageBreakLevel;
    QString m_inTextDirectRefMacro;
    QString m_inTextIndirectRefMacro;
    QString m_headerLeft;
    QString m_headerCentre;
    QString m_headerRight;
    int m_headerStartPage;
    QString m_footerLeft;
    QString m_footerCentre;
    QString m_footerRight;
    int m_footerStartPage;
    bool m_swapHeaderFooterLeftRight;
    QFont m_headerFont;
    QColor m_headerColor;
    QFont m_footerFont;
    QColor m_footerColor;
    bool m_headerAddHorizontalLine;
    bool m_footerAddHorizontalLine;
    // A default-built QVector is empty, and the list slots change existing entries only. The
    // number of heading and structure entries is thus settled at construction, and an empty list
    // would ignore later settings.
    QVector<QFont> m_textViewHeadingFonts;
    QVector<QColor> m_textViewHeadingColors;
    int m_paragraphStructureStyle;
    QVector<QColor> m_paragraphStructureElementColors;
    QVector<QString> m_levelTypes;
};

} // namespace Velto::Document
