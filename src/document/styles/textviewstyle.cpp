/*
 * Holds the settings of a text view and of its page headers and footers, and moves them between
 * fields, XML attributes and other styles. Each setting has a setter that stores and signals only
 * a real change, and both assign and readAttributes go through these setters, so loading or
 * copying a style reaches listeners one setting at a time. Heading fonts, heading colours and
 * structure colours keep the length given in the constructor, while the level names are replaced
 * as a whole list. writeAttributes and readAttributes share the attribute names as separate
 * literals, which have to agree.
 */
#include "document/styles/textviewstyle.h"

#include "foundation/text/valuetext.h"

#include <QDomElement>
#include <QGuiApplication>
#include <QXmlStreamWriter>

using Velto::Global::Enums;
namespace VT = Velto::UIUtil;

namespace Velto::Document {

namespace {

// Builds one bold font per heading level. The number of sizes also sets how many levels can have a
// font, since setTextViewHeadingFont accepts only places already in the list: level 0 gets 20
// points, level 1 gets 16, level 2 gets 14 and levels 3 to 8 get 12.
QVector<QFont> defaultHeadingFonts()
{
    static const int sizes[] = { 20, 16, 14, 12, 12, 12, 12, 12, 12 };
    QVector<QFont> fonts;
    for (int size : sizes) {
        QFont font;
        font.setWeight(QFont::Bold);
        font.setPointSize(size);
        fonts.append(font);
    }
    return fonts;
}

// The level names joined by ";", each without the separator so that it reads back as one name.
QString levelTypesText(const QVector<QString> &names)
{
    QStringList parts;
    // Taken by value because remove edits the string in place and the style's own names must stay
    // as they are. The names "a;b" and "c" become "ab;c", which splits back into two names instead
    // of three.
    for (QString name : names)
        parts.append(name.remove(QLatin1Char(';')));
    return parts.join(QLatin1Char(';'));
}

// The entry at index; past the end the fallback, before the start (or in a list of one) the first.
template <typename T> T textViewListEntry(const QVector<T> &list, int index, const T &fallback)
{
    // Testing for the end and the empty list first means that first() below never runs on an empty
    // list. With nine entries, index 9 gives the fallback and index 8 the last entry.
    if (list.isEmpty() || index >= list.size())
        return fallback;
    if (index < 0 || list.size() == 1)
        return list.first();
    return list.at(index);
}

} // namespace

// Sets the fields directly, so no change signal is emitted for the defaults. The nine heading
// fonts, nine black heading colours and three structure colours fix the lengths of those lists,
// because the later setters only overwrite entries. The nine level names start at the document
// itself, so index 0 is "document" and index 3 is "subsection 1". The texts between percent signs
// are stored as they stand.
TextViewStyle::TextViewStyle(QObject *parent)
    : StyleBase(parent, QStringLiteral("default"), QStringLiteral("Default style"))
    , m_labelNumbersMaxLevel(99)
    , m_textViewHeadingStyle(QStringLiteral("all,1.1.1.1.1.1.1.1.1"))
    , m_includeLabelNumbersInText(true)
    , m_includeIdeaTitlesInText(true)
    , m_ideaTitlesMaxLevel(99)
    , m_ideaTitlesUseColor(false)
    , m_ideaTitlesUseTextColor(false)
    , m_ideaTitlesUseFillColor(false)
    , m_textViewTextColor(Qt::black)
    , m_textViewPastedTextColor(Qt::black)
    , m_textViewBackgroundColor(Qt::white)
    , m_textViewFindBackgroundColor(Qt::yellow)
    , m_textViewFindTextColor(Qt::black)
    , m_textViewSelectionBackgroundColor(Qt::blue)
    , m_textViewSelectionTextColor(Qt::white)
    , m_textViewParagraphIndent(20)
    , m_textViewLineHeight(100)
    , m_showParagraphStructure(false)
    , m_insertPageBreak(false)
    , m_insertPageBreakLevel(2)
    , m_inTextDirectRefMacro(QStringLiteral("%leveltype% %fullid% (<i>\"%title%\"</i>)"))
    , m_inTextIndirectRefMacro(QStringLiteral("%leveltype% %fullid% <i>\"%title%\"</i>"))
    , m_headerStartPage(0)
    , m_footerCentre(QStringLiteral("<i>%pageno%</i>"))
    , m_footerStartPage(0)
    , m_swapHeaderFooterLeftRight(true)
    , m_headerColor(Qt::black)
    , m_footerColor(Qt::black)
    , m_headerAddHorizontalLine(false)
    , m_footerAddHorizontalLine(false)
    , m_textViewHeadingFonts(defaultHeadingFonts())
    , m_textViewHeadingColors(9, QColor(Qt::black))
    , m_paragraphStructureStyle(Enums::ParagraphBackgroundColor)
    , m_paragraphStructureElementColors({ QColor(QStringLiteral("#f3c2c2")),
          QColor(QStringLiteral("#f1e96d")), QColor(QStringLiteral("#bdefac")) })
    , m_levelTypes({ QStringLiteral("document"), QStringLiteral("chapter"), QStringLiteral("section"),
          QStringLiteral("subsection 1"), QStringLiteral("subsection 2"), QStringLiteral("subsection 3"),
          QStringLiteral("subsection 4"), QStringLiteral("subsection 5"), QStringLiteral("subsection 6") })
{ }

TextViewStyle::~TextViewStyle() = default;

QString TextViewStyle::elementName() const
{
    return QStringLiteral("TextViewStyle");
}

Util::VersionId TextViewStyle::version() const
{
    return Util::VersionId(1, 0, 0);
}

// Any number is kept as given, negative ones included, and the same holds for the other integer
// settings here; a caller that needs a range has to apply it first.
void TextViewStyle::setLabelNumbersMaxLevel(int value)
{
    if (changeValue(m_labelNumbersMaxLevel, value))
        emit labelNumbersMaxLevelChanged(value);
}

void TextViewStyle::setTextViewHeadingStyle(const QString &value)
{
    if (changeValue(m_textViewHeadingStyle, value))
        emit textViewHeadingStyleChanged(value);
}

void TextViewStyle::setIncludeLabelNumbersInText(bool value)
{
    if (changeValue(m_includeLabelNumbersInText, value))
        emit includeLabelNumbersInTextChanged(value);
}

void TextViewStyle::setIncludeIdeaTitlesInText(bool value)
{
    if (changeValue(m_includeIdeaTitlesInText, value))
        emit includeIdeaTitlesInTextChanged(value);
}

void TextViewStyle::setIdeaTitlesMaxLevel(int value)
{
    if (changeValue(m_ideaTitlesMaxLevel, value))
        emit ideaTitlesMaxLevelChanged(value);
}

// The three idea title colour switches are independent: setting this one leaves the text and fill
// switches as they are.
void TextViewStyle::setIdeaTitlesUseColor(bool value)
{
    if (changeValue(m_ideaTitlesUseColor, value))
        emit ideaTitlesUseColorChanged(value);
}

void TextViewStyle::setIdeaTitlesUseTextColor(bool value)
{
    if (changeValue(m_ideaTitlesUseTextColor, value))
        emit ideaTitlesUseTextColorChanged(value);
}

void TextViewStyle::setIdeaTitlesUseFillColor(bool value)
{
    if (changeValue(m_ideaTitlesUseFillColor, value))
        emit ideaTitlesUseFillColorChanged(value);
}

void TextViewStyle::setTextViewTextFont(const QFont &value)
{
    if (changeValue(m_textViewTextFont, value))
        emit textViewTextFontChanged(value);
}

// QColor compares the colour model as well as the components, so the same shade given once as RGB
// and once as HSV counts as a change and is announced.
void TextViewStyle::setTextViewTextColor(const QColor &value)
{
    if (changeValue(m_textViewTextColor, value))
        emit textViewTextColorChanged(value);
}

void TextViewStyle::setTextViewPastedTextFont(const QFont &value)
{
    if (changeValue(m_textViewPastedTextFont, value))
        emit textViewPastedTextFontChanged(value);
}

void TextViewStyle::setTextViewPastedTextColor(const QColor &value)
{
    if (changeValue(m_textViewPastedTextColor, value))
        emit textViewPastedTextColorChanged(value);
}

void TextViewStyle::setTextViewBackgroundColor(const QColor &value)
{
    if (changeValue(m_textViewBackgroundColor, value))
        emit textViewBackgroundColorChanged(value);
}

// Background and text colour of a found passage are separate settings with separate signals.
// Changing both gives listeners a moment in which the new background stands with the old text
// colour; the selection colours behave alike.
void TextViewStyle::setTextViewFindBackgroundColor(const QColor &value)
{
    if (changeValue(m_textViewFindBackgroundColor, value))
        emit textViewFindBackgroundColorChanged(value);
}

void TextViewStyle::setTextViewFindTextColor(const QColor &value)
{
    if (changeValue(m_textViewFindTextColor, value))
        emit textViewFindTextColorChanged(value);
}

void TextViewStyle::setTextViewSelectionBackgroundColor(const QColor &value)
{
    if (changeValue(m_textViewSelectionBackgroundColor, value))
        emit textViewSelectionBackgroundColorChanged(value);
}

void TextViewStyle::setTextViewSelectionTextColor(const QColor &value)
{
    if (changeValue(m_textViewSelectionTextColor, value))
        emit textViewSelectionTextColorChanged(value);
}

void TextViewStyle::setTextViewParagraphIndent(int value)
{
    if (changeValue(m_textViewParagraphIndent, value))
        emit textViewParagraphIndentChanged(value);
}

void TextViewStyle::setTextViewLineHeight(int value)
{
    if (changeValue(m_textViewLineHeight, value))
        emit textViewLineHeightChanged(value);
}

void TextViewStyle::setShowParagraphStructure(bool value)
{
    if (changeValue(m_showParagraphStructure, value))
        emit showParagraphStructureChanged(value);
}

void TextViewStyle::setInsertPageBreak(bool value)
{
    if (changeValue(m_insertPageBreak, value))
        emit insertPageBreakChanged(value);
}

// Stored apart from the switch in setInsertPageBreak, so the level survives while page breaks are
// turned off.
void TextViewStyle::setInsertPageBreakLevel(int value)
{
    if (changeValue(m_insertPageBreakLevel, value))
        emit insertPageBreakLevelChanged(value);
}

// Placeholders such as %title% are kept as typed; nothing is replaced when the text is stored, so
// it can be written back to XML unexpanded.
void TextViewStyle::setInTextDirectRefMacro(const QString &value)
{
    if (changeValue(m_inTextDirectRefMacro, value))
        emit inTextDirectRefMacroChanged(value);
}

void TextViewStyle::setInTextIndirectRefMacro(const QString &value)
{
    if (changeValue(m_inTextIndirectRefMacro, value))
        emit inTextIndirectRefMacroChanged(value);
}

void TextViewStyle::setHeaderLeft(const QString &value)
{
    if (changeValue(m_headerLeft, value))
        emit headerLeftChanged(value);
}

void TextViewStyle::setHeaderCentre(const QString &value)
{
    if (changeValue(m_headerCentre, value))
        emit headerCentreChanged(value);
}

void TextViewStyle::setHeaderRight(const QString &value)
{
    if (changeValue(m_headerRight, value))
        emit headerRightChanged(value);
}

void TextViewStyle::setHeaderStartPage(int value)
{
    if (changeValue(m_headerStartPage, value))
        emit headerStartPageChanged(value);
}

void TextViewStyle::setFooterLeft(const QString &value)
{
    if (changeValue(m_footerLeft, value))
        emit footerLeftChanged(value);
}

void TextViewStyle::setFooterCentre(const QString &value)
{
    if (changeValue(m_footerCentre, value))
        emit footerCentreChanged(value);
}

void TextViewStyle::setFooterRight(const QString &value)
{
    if (changeValue(m_footerRight, value))
        emit footerRightChanged(value);
}

void TextViewStyle::setFooterStartPage(int value)
{
    if (changeValue(m_footerStartPage, value))
        emit footerStartPageChanged(value);
}

// Only the switch is stored. The left and right texts stay in their own fields, so turning it off
// and on loses nothing.
void TextViewStyle::setSwapHeaderFooterLeftRight(bool value)
{
    if (changeValue(m_swapHeaderFooterLeftRight, value))
        emit swapHeaderFooterLeftRightChanged(value);
}

void TextViewStyle::setHeaderFont(const QFont &value)
{
    if (changeValue(m_headerFont, value))
        emit headerFontChanged(value);
}

void TextViewStyle::setHeaderColor(const QColor &value)
{
    if (changeValue(m_headerColor, value))
        emit headerColorChanged(value);
}

void TextViewStyle::setFooterFont(const QFont &value)
{
    if (changeValue(m_footerFont, value))
        emit footerFontChanged(value);
}

void TextViewStyle::setFooterColor(const QColor &value)
{
    if (changeValue(m_footerColor, value))
        emit footerColorChanged(value);
}

void TextViewStyle::setHeaderAddHorizontalLine(bool value)
{
    if (changeValue(m_headerAddHorizontalLine, value))
        emit headerAddHorizontalLineChanged(value);
}

void TextViewStyle::setFooterAddHorizontalLine(bool value)
{
    if (changeValue(m_footerAddHorizontalLine, value))
        emit footerAddHorizontalLineChanged(value);
}

// Past the last level the application's font is returned, for example for level 9 of nine; a
// negative level gives the font of level 0.
QFont TextViewStyle::textViewHeadingFont(int level) const
{
    return textViewListEntry(m_textViewHeadingFonts, level, QGuiApplication::font());
}

QColor TextViewStyle::textViewHeadingColor(int level) const
{
    return textViewListEntry(m_textViewHeadingColors, level, QColor(Qt::black));
}

// With the three colours of the constructor, index 2 gives the last one, index 3 gives grey and
// index -1 the first.
QColor TextViewStyle::paragraphStructureElementColor(int index) const
{
    return textViewListEntry(m_paragraphStructureElementColors, index, QColor(Qt::gray));
}

// Unlike the font and colour getters, value() answers with an empty string on both sides of the
// list, so index -1 does not give the first name.
QString TextViewStyle::levelType(int index) const
{
    return m_levelTypes.value(index);
}

// Overwrites entry by entry up to the shorter of the two lists. Two fonts change levels 0 and 1
// and leave the others; a tenth font is dropped. Each level that differs sends its own signal, and
// none is sent for the list as a whole.
void TextViewStyle::setTextViewHeadingFonts(const QVector<QFont> &fonts)
{
    for (int i = 0; i < fonts.size() && i < m_textViewHeadingFonts.size(); ++i)
        setTextViewHeadingFont(i, fonts.at(i));
}

void TextViewStyle::setTextViewHeadingFont(int level, const QFont &font)
{
    // The range tests have to stand before changeValue: the condition stops at the first false
    // one, so the list is never indexed outside its bounds. A level out of range is ignored
    // without a signal.
    if (level >= 0 && level < m_textViewHeadingFonts.size()
        && changeValue(m_textViewHeadingFonts[level], font))
        emit textViewHeadingFontChanged(level, font);
}

void TextViewStyle::setTextViewHeadingColors(const QVector<QColor> &colors)
{
    for (int i = 0; i < colors.size() && i < m_textViewHeadingColors.size(); ++i)
        setTextViewHeadingColor(i, colors.at(i));
}

void TextViewStyle::setTextViewHeadingColor(int level, const QColor &color)
{
    if (level >= 0 && level < m_textViewHeadingColors.size()
        && changeValue(m_textViewHeadingColors[level], color))
        emit textViewHeadingColorChanged(level, color);
}

// The field is a plain int, hence the cast before the comparison. The value is not checked here;
// readAttributes filters out the invalid key before it calls.
void TextViewStyle::setParagraphStructureStyle(Enums::ParagraphStructureStyle style)
{
    if (changeValue(m_paragraphStructureStyle, int(style)))
        emit paragraphStructureStyleChanged(style);
}

void TextViewStyle::setParagraphStructureElementColors(const QVector<QColor> &colors)
{
    for (int i = 0; i < colors.size() && i < m_paragraphStructureElementColors.size(); ++i)
        setParagraphStructureElementColor(i, colors.at(i));
}

void TextViewStyle::setParagraphStructureElementColor(int index, const QColor &color)
{
    if (index >= 0 && index < m_paragraphStructureElementColors.size()
        && changeValue(m_paragraphStructureElementColors[index], color))
        emit paragraphStructureElementColorChanged(index, color);
}

// Replaces the whole list, length included, and sends one signal for it. After a list of four
// names, levelType(4) is empty and setLevelType does nothing for index 4 until a longer list is
// set.
void TextViewStyle::setLevelTypes(const QVector<QString> &names)
{
    if (changeValue(m_levelTypes, names))
        emit levelTypesChanged(names);
}

void TextViewStyle::setLevelType(int index, const QString &name)
{
    // Both limits count: a list of twelve names can be changed only at 0 to 8, a list of four only
    // at 0 to 3.
    if (index >= 0 && index < 9 && index < m_levelTypes.size() && changeValue(m_levelTypes[index], name))
        emit levelTypeChanged(index, name);
}

// Copies through the setters, so listeners hear of each setting that differs and of no other.
// Copying a style onto itself changes nothing. A setting added to the class has to be added here
// too, or copies keep their own value for it.
void TextViewStyle::assign(const TextViewStyle *other)
{
    if (!other)
        return;
    assignBase(other);
    setLabelNumbersMaxLevel(other->m_labelNumbersMaxLevel);
    setTextViewHeadingStyle(other->m_textViewHeadingStyle);
    setIncludeLabelNumbersInText(other->m_includeLabelNumbersInText);
    setIncludeIdeaTitlesInText(other->m_includeIdeaTitlesInText);
    setIdeaTitlesMaxLevel(other->m_ideaTitlesMaxLevel);
    setIdeaTitlesUseColor(other->m_ideaTitlesUseColor);
    setIdeaTitlesUseTextColor(other->m_ideaTitlesUseTextColor);
    setIdeaTitlesUseFillColor(other->m_ideaTitlesUseFillColor);
    setTextViewTextFont(other->m_textViewTextFont);
    setTextViewTextColor(other->m_textViewTextColor);
    setTextViewPastedTextFont(other->m_textViewPastedTextFont);
    setTextViewPastedTextColor(other->m_textViewPastedTextColor);
    setTextViewHeadingFonts(other->m_textViewHeadingFonts);
    setTextViewHeadingColors(other->m_textViewHeadingColors);
    setTextViewBackgroundColor(other->m_textViewBackgroundColor);
    setTextViewFindBackgroundColor(other->m_textViewFindBackgroundColor);
    setTextViewFindTextColor(other->m_textViewFindTextColor);
    setTextViewSelectionBackgroundColor(other->m_textViewSelectionBackgroundColor);
    setTextViewSelectionTextColor(other->m_textViewSelectionTextColor);
    setTextViewParagraphIndent(other->m_textViewParagraphIndent);
    setTextViewLineHeight(other->m_textViewLineHeight);
    setShowParagraphStructure(other->m_showParagraphStructure);
    setParagraphStructureStyle(Enums::ParagraphStructureStyle(other->m_paragraphStructureStyle));
    setParagraphStructureElementColors(other->m_paragraphStructureElementColors);
    setInsertPageBreak(other->m_insertPageBreak);
    setInsertPageBreakLevel(other->m_insertPageBreakLevel);
    setLevelTypes(other->m_levelTypes);
    setInTextDirectRefMacro(other->m_inTextDirectRefMacro);
    setInTextIndirectRefMacro(other->m_inTextIndirectRefMacro);
    setHeaderLeft(other->m_headerLeft);
    setHeaderCentre(other->m_headerCentre);
    setHeaderRight(other->m_headerRight);
    setHeaderStartPage(other->m_headerStartPage);
    setFooterLeft(other->m_footerLeft);
    setFooterCentre(other->m_footerCentre);
    setFooterRight(other->m_footerRight);
    setFooterStartPage(other->m_footerStartPage);
    setSwapHeaderFooterLeftRight(other->m_swapHeaderFooterLeftRight);
    setHeaderFont(other->m_headerFont);
    setHeaderColor(other->m_headerColor);
    setFooterFont(other->m_footerFont);
    setFooterColor(other->m_footerColor);
    setHeaderAddHorizontalLine(other->m_headerAddHorizontalLine);
    setFooterAddHorizontalLine(other->m_footerAddHorizontalLine);
}

void TextViewStyle::writeAttributes(QXmlStreamWriter *writer)
{
    // Must run between the start of the element and its first child, as writeXml does; the base
    // part comes first, so version, name and description lead.
    StyleBase::writeAttributes(writer);
    const auto write = [writer](const char *name, const QString &value) {
        writer->writeAttribute(QLatin1String(name), value);
    };
    // Each name here has its counterpart in readAttributes. Some are shorter than the setting,
    // such as pagebreaklevel and headeraddline, so a name has to be changed in both methods, or
    // the value is written and then read as missing.
    write("labelnumbersmaxlevel", VT::intToString(m_labelNumbersMaxLevel));
    write("textviewheadingstyle", m_textViewHeadingStyle);
    write("includelabelnumbersintext", VT::boolToString(m_includeLabelNumbersInText));
    write("includeideatitlesintext", VT::boolToString(m_includeIdeaTitlesInText));
    write("ideatitlesmaxlevel", VT::intToString(m_ideaTitlesMaxLevel));
    write("ideatitlesusecolor", VT::boolToString(m_ideaTitlesUseColor));
    write("ideatitlesusetextcolor", VT::boolToString(m_ideaTitlesUseTextColor));
    write("ideatitlesusefillcolor", VT::boolToString(m_ideaTitlesUseFillColor));
    write("textfont", VT::fontToString(m_textViewTextFont));
    write("textcolor", VT::colorToString(m_textViewTextColor));
    write("pastedtextfont", VT::fontToString(m_textViewPastedTextFont));
    write("pastedtextcolor", VT::colorToString(m_textViewPastedTextColor));
    write("headingfonts", VT::fontVectorToString(m_textViewHeadingFonts));
    write("headingcolors", VT::colorVectorToString(m_textViewHeadingColors));
    write("backgroundcolor", VT::colorToString(m_textViewBackgroundColor));
    write("findbackgroundcolor", VT::colorToString(m_textViewFindBackgroundColor));
    write("findtextcolor", VT::colorToString(m_textViewFindTextColor));
    write("selectionbackgroundcolor", VT::colorToString(m_textViewSelectionBackgroundColor));
    write("selectiontextcolor", VT::colorToString(m_textViewSelectionTextColor));
    write("paragraphindent", VT::intToString(m_textViewParagraphIndent));
    write("lineheight", VT::intToString(m_textViewLineHeight));
    write("showparagraphstructure", VT::boolToString(m_showParagraphStructure));
    // Written as a key, not as a number, so the text in the element does not depend on the
    // numbering of the enum.
    write("paragraphstructurestyle", Enums::paragraphStructureStyleToKey(m_paragraphStructureStyle));
    write("paragraphstructurecolors", VT::colorVectorToString(m_paragraphStructureElementColors));
    write("insertpagebreak", VT::boolToString(m_insertPageBreak));
    write("pagebreaklevel", VT::intToString(m_insertPageBreakLevel));
    write("leveltypes", levelTypesText(m_levelTypes));
    // The stream writer escapes the quotes and angle brackets in these texts, so the default
    // macros survive as attribute values.
    write("intextdirectrefmacro", m_inTextDirectRefMacro);
    write("intextindirectrefmacro", m_inTextIndirectRefMacro);
    write("headerleft", m_headerLeft);
    write("headercentre", m_headerCentre);
    write("headerright", m_headerRight);
    write("headerstartpage", VT::intToString(m_headerStartPage));
    write("footerleft", m_footerLeft);
    write("footercentre", m_footerCentre);
    write("footerright", m_footerRight);
    write("footerstartpage", VT::intToString(m_footerStartPage));
    write("swapheaderfooterleftright", VT::boolToString(m_swapHeaderFooterLeftRight));
    write("headerfont", VT::fontToString(m_headerFont));
    write("headercolor", VT::colorToString(m_headerColor));
    write("footerfont", VT::fontToString(m_footerFont));
    write("footercolor", VT::colorToString(m_footerColor));
    write("headeraddline", VT::boolToString(m_headerAddHorizontalLine));
    write("footeraddline", VT::boolToString(m_footerAddHorizontalLine));
}

bool TextViewStyle::readAttributes(const QDomNode &node)
{
    const QDomElement element = node.toElement();
    // Another element, or a node that is no element, is passed over as a success, not an error.
    // Children are not visited, so the search for the element is left to readXml in the base
    // class.
    if (element.isNull() || element.tagName() != elementName())
        return true;
    // Named with its class so that the base version runs; an unqualified call would come back into
    // this method. It sets name and description only where the attributes exist.
    const bool result = StyleBase::readAttributes(node);
    // A missing attribute gives an empty string, the same as an empty one. Passed to a text setter
    // it therefore clears the value held: an element without headerleft leaves an empty left
    // header.
    const auto text = [&element](const char *name) { return element.attribute(QLatin1String(name)); };
    // A missing font is the default font, without the toolkit's complaint about an empty description.
    const auto font = [&text](const char *name) {
        const QString description = text(name);
        return description.isEmpty() ? QFont() : VT::stringToFont(description);
    };
    // The numbers, switches and colours are converted and set whether or not their attribute
    // exists; the result for an empty text is up to the conversion.
    setLabelNumbersMaxLevel(VT::stringToInt(text("labelnumbersmaxlevel")));
    setTextViewHeadingStyle(text("textviewheadingstyle"));
    setIncludeLabelNumbersInText(VT::stringToBool(text("includelabelnumbersintext")));
    setIncludeIdeaTitlesInText(VT::stringToBool(text("includeideatitlesintext")));
    setIdeaTitlesMaxLevel(VT::stringToInt(text("ideatitlesmaxlevel")));
    setIdeaTitlesUseColor(VT::stringToBool(text("ideatitlesusecolor")));
    setIdeaTitlesUseTextColor(VT::stringToBool(text("ideatitlesusetextcolor")));
    setIdeaTitlesUseFillColor(VT::stringToBool(text("ideatitlesusefillcolor")));
    setTextViewTextFont(font("textfont"));
    setTextViewTextColor(VT::stringToColor(text("textcolor")));
    setTextViewPastedTextFont(font("pastedtextfont"));
    setTextViewPastedTextColor(VT::stringToColor(text("pastedtextcolor")));
    // Three fonts read here set levels 0 to 2 and leave 3 to 8 as they were; the list held never
    // shrinks or grows from reading.
    setTextViewHeadingFonts(VT::stringToFontVector(text("headingfonts")));
    setTextViewHeadingColors(VT::stringToColorVector(text("headingcolors")));
    setTextViewBackgroundColor(VT::stringToColor(text("backgroundcolor")));
    setTextViewFindBackgroundColor(VT::stringToColor(text("findbackgroundcolor")));
    setTextViewFindTextColor(VT::stringToColor(text("findtextcolor")));
    setTextViewSelectionBackgroundColor(VT::stringToColor(text("selectionbackgroundcolor")));
    setTextViewSelectionTextColor(VT::stringToColor(text("selectiontextcolor")));
    setTextViewParagraphIndent(VT::stringToInt(text("paragraphindent")));
    setTextViewLineHeight(VT::stringToInt(text("lineheight")));
    setShowParagraphStructure(VT::stringToBool(text("showparagraphstructure")));
    // A key that names no style, or none at all, keeps the style held.
    const int structureStyle = Enums::paragraphStructureStyleFromKey(text("paragraphstructurestyle"));
    if (structureStyle != Enums::ParagraphStyleInvalid)
        setParagraphStructureStyle(Enums::ParagraphStructureStyle(structureStyle));
    setParagraphStructureElementColors(VT::stringToColorVector(text("paragraphstructurecolors")));
    setInsertPageBreak(VT::stringToBool(text("insertpagebreak")));
    setInsertPageBreakLevel(VT::stringToInt(text("pagebreaklevel")));
    // The guard matters because setLevelTypes replaces the whole list: without it, an element
    // lacking this attribute would put the split of an empty text in place of the names held.
    if (element.hasAttribute(QStringLiteral("leveltypes")))
        setLevelTypes(VT::splitToStringVector(text("leveltypes"), QStringLiteral(";")));
    setInTextDirectRefMacro(text("intextdirectrefmacro"));
    setInTextIndirectRefMacro(text("intextindirectrefmacro"));
    setHeaderLeft(text("headerleft"));
    setHeaderCentre(text("headercentre"));
    setHeaderRight(text("headerright"));
    setHeaderStartPage(VT::stringToInt(text("headerstartpage")));
    setFooterLeft(text("footerleft"));
    setFooterCentre(text("footercentre"));
    setFooterRight(text("footerright"));
    setFooterStartPage(VT::stringToInt(text("footerstartpage")));
    setSwapHeaderFooterLeftRight(VT::stringToBool(text("swapheaderfooterleftright")));
    setHeaderFont(font("headerfont"));
    setHeaderColor(VT::stringToColor(text("headercolor")));
    setFooterFont(font("footerfont"));
    setFooterColor(VT::stringToColor(text("footercolor")));
    setHeaderAddHorizontalLine(VT::stringToBool(text("headeraddline")));
    setFooterAddHorizontalLine(VT::stringToBool(text("footeraddline")));
    // Carries only the outcome of the base reading; a text that fails to convert does not turn it
    // to false.
    return result;
}

} // namespace Velto::Document
