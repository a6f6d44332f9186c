/*
 * Holds the settings of a bibliography style, starts them from built-in defaults and carries them
 * to and from XML. Single settings live in members whose setters signal a change; list entry and
 * caption templates live in two maps keyed by reference type, both filled through storeTypeMacro.
 * Saving writes the single settings as attributes of the style's element and the templates as
 * child elements, and reading sends both back through the setters, so listeners hear of loaded
 * values as of edited ones. A new setting has to be added to assign, writeAttributes and
 * readStyleAttributes alike, or it is lost on copying or saving.
 */
#include "document/styles/bibstyle.h"

#include "foundation/text/valuetext.h"

#include <QDomElement>
#include <QXmlStreamWriter>

namespace BU = Velto::BibRefLib::BibUtils;
namespace VT = Velto::UIUtil;

namespace Velto::Document {

namespace {

// Lets several reference types share one template. The constructor splits the keys at each single
// blank, so a doubled blank in a row would produce an empty key.
struct BibListTextRow
{
    const char *refTypes;
    const char *macro;
};

// Reference type keys separated by blanks, with their list entry template.
const BibListTextRow bibListTextRows[] = {
    { "article", "%author% (%year%). %title%. <i>%journal%</i>. %pages%" },
    { "book booklet", "%author% (%year%). <i>%title%</i>. %address%: %publisher%" },
    { "booksection", "%author% (%year%). <i>%title%</i>. %address%: %publisher% %pages%" },
    { "bookpart", "%author% (%year%). %chapter% <i>%title%</i>, %address%: %publisher% %edition% %pages%" },
    { "mastersthesis", "%author% (%year%). <i>%title%</i>. MSc/MA Dissertation, %school%" },
    { "manual misc proceedings proceedingsarticle techreport unpublished",
        "%author% (%year%). <i>%title%</i>." },
    { "phdthesis", "%author% (%year%). <i>%title%</i>. PhD Thesis, %school%" },
    { "webpage",
        "%author% (%year%). <i>%title%</i> [Online]. %address%: %publisher%. Available at: %url% [Accessed: "
        "%accessdate%]" },
    { "electronicarticle",
        "%author% (%year%). %title%. <i>%journal%</i> [Online]. Available at: %url% [Accessed: "
        "%accessdate%]" },
    { "artwork", "%artist% %year%, <i>%title%</i>, %medium%, %dimension%, %repository%" },
    { "advertisement",
        "%title%. (%year%) <i>%campaigntitle%</i>. [%medium%] At: %url% (Accessed: %accessdate%)" },
    // A film starts with the template of a film still.
    { "filmstill film",
        "%title%. (%year%) From: <i>%filmtitle%</i>. Directed by: %director% [%medium%] %placeofproduction%: "
        "%studio% At: %url% (Accessed: %accessdate%)" },
    { "photographonline", "%artist% (%year%), <i>%title%</i> [%medium%] At: %url% (Accessed: %accessdate%)" },
    { "unpublishedphotograph", "%artist% (%year%) <i>%title%</i> [%medium%] In possession of: %owner%" },
    { "onlineimage", "<i>%title%</i> (%year%) [%medium%] At: %url% (Accessed: %accessdate%)" },
    { "bookimage",
        "%artist% (%year%) <i>%title%</i> [%medium%] In: %author% <i>%booktitle%</i> Plate %plateno%. "
        "%address%: "
        "%publisher%" },
    { "magazineimage", "%artist% (%year%) <i>%title%</i> [%medium%] In: %journal% %volume% %pages%" },
};

// Serves as the first caption template for each type named in the table above, whatever its list
// entry looks like.
const char defaultCaptionMacro[] = "%caption% (%ref%)";

// Stores the template of a type in one of the two maps; true when it is new or changed.
bool storeTypeMacro(QMap<int, BibMacroForType> &macros, int type, const QString &macro)
{
    // Type 0 is never stored, and writeChildren skips it too, so a name that resolves to 0 has no
    // effect.
    if (type == 0)
        return false;
    auto it = macros.find(type);
    // An equal template counts as no change, so the callers send no signal for it.
    if (it != macros.end() && it->macro == macro)
        return false;
    // QMap::insert replaces an existing entry, so a type has one template at most and the latest
    // wins.
    macros.insert(type, BibMacroForType(type, macro));
    return true;
}

} // namespace

// The defaults describe a numbered style: citations and list entries show "[%index%]" and the list
// is ordered by that index. Members are initialized directly, so nothing is signalled during
// construction. Up to 3 authors are named in the text, while the 0 for the list means no limit.
BibStyle::BibStyle(QObject *parent)
    : StyleBase(parent, QStringLiteral("default"), QStringLiteral("Default indexed style"))
    , m_bibTitle(QStringLiteral("References"))
    , m_refStyle(BU::RefStyleIndexed)
    , m_authorNameAlgorithm(BU::LastNameIfNotUniqueInitials)
    , m_authorNameInListAlgorithm(BU::LastNameIfNotUniqueInitials)
    , m_sortOrder(BU::SortByIndex)
    , m_dateFormat(QStringLiteral("dd.MM.yyyy"))
    , m_maxNoAuthorsInText(3)
    , m_maxNoAuthorsInList(0)
    , m_unknownAuthorString(QStringLiteral("Unknown"))
    , m_andAuthorDirectString(QStringLiteral(" and "))
    , m_andAuthorIndirectString(QStringLiteral(" & "))
    , m_etalAuthorString(QStringLiteral(" et al."))
    , m_sortAuthorsInRef(true)
    , m_unknownYearString(QStringLiteral("[no date]"))
    , m_inTextIdStyleString(QStringLiteral("[%index%]"))
    , m_inTextIdConcatString(QStringLiteral("; "))
    , m_inTextIdLastConcatString(QStringLiteral(" and "))
    , m_inListIdStyleString(QStringLiteral("[%index%]"))
    , m_inListIndent(40)
    , m_inTextQuoteStyleString(QStringLiteral("<i>\"%quote%\"</i>"))
{
    // A static local is initialized once, so the types are registered with the first style made
    // and not again. Qt needs the names to find the types at run time, for instance in queued
    // connections.
    static const bool registered = [] {
        qRegisterMetaType<RefType>("Velto::BibRefLib::BibUtils::RefType");
        qRegisterMetaType<RefStyle>("Velto::BibRefLib::BibUtils::RefStyle");
        qRegisterMetaType<SortOrder>("Velto::BibRefLib::BibUtils::SortOrder");
        qRegisterMetaType<AuthorNameAlgorithm>("Velto::BibRefLib::BibUtils::AuthorNameAlgorithm");
        return true;
    }();
    Q_UNUSED(registered)
    for (const BibListTextRow &row : bibListTextRows) {
        // A row such as "book booklet" is split into two keys, and both types get the same
        // template. The map is filled directly, not through the setters, so no signal is sent.
        const QStringList keys = QString::fromLatin1(row.refTypes).split(QLatin1Char(' '));
        for (const QString &key : keys)
            storeTypeMacro(m_listTextMacros, BU::refTypeFromName(key), QString::fromLatin1(row.macro));
    }
    // The caption map takes its types from the same table, so a row added there gives its types
    // both a list entry and a caption.
    for (const BibListTextRow &row : bibListTextRows) {
        const QStringList keys = QString::fromLatin1(row.refTypes).split(QLatin1Char(' '));
        for (const QString &key : keys)
            storeTypeMacro(
                m_captionMacros, BU::refTypeFromName(key), QString::fromLatin1(defaultCaptionMacro));
    }
}

BibStyle::~BibStyle() = default;

QString BibStyle::elementName() const
{
    return QStringLiteral("BibStyle");
}

Util::VersionId BibStyle::version() const
{
    return Util::VersionId(1, 4, 0);
}

// The plain setters below follow this pattern: changeValue gets the member and the new value, and
// the signal goes out only when it returns true. Setting a value again is therefore silent, and a
// slot that writes the same value back starts no loop.
void BibStyle::setBibTitle(const QString &title)
{
    if (changeValue(m_bibTitle, title))
        emit bibTitleChanged(title);
}

void BibStyle::setSortOrder(SortOrder so)
{
    if (changeValue(m_sortOrder, so))
        emit sortOrderChanged(so);
}

// A key that names no order gives 0 and leaves the current order as it is. The cast to SortOrder
// selects the enum overload, so the call does not come back here.
void BibStyle::setSortOrder(const QString &key)
{
    if (const int order = BU::sortOrderFromName(key))
        setSortOrder(SortOrder(order));
}

void BibStyle::setRefStyle(RefStyle rs)
{
    if (changeValue(m_refStyle, rs))
        emit refStyleChanged(rs);
}

// Works like the sort order by key: 0 means an unknown name, and the style held is kept.
void BibStyle::setRefStyle(const QString &key)
{
    if (const int style = BU::refStyleFromName(key))
        setRefStyle(RefStyle(style));
}

// Applies to names in citations; authorsText uses the separate list algorithm when it formats for
// the reference list.
void BibStyle::setAuthorNameAlgorithm(AuthorNameAlgorithm algorithm)
{
    if (changeValue(m_authorNameAlgorithm, algorithm))
        emit authorNameAlgorithmChanged(algorithm);
}

void BibStyle::setAuthorNameInListAlgorithm(AuthorNameAlgorithm algorithm)
{
    if (changeValue(m_authorNameInListAlgorithm, algorithm))
        emit authorNameInListAlgorithmChanged(algorithm);
}

// The pattern is one for QDate::toString: the default "dd.MM.yyyy" shows 5 March 2004 as
// 05.03.2004.
void BibStyle::setDateFormat(const QString &df)
{
    if (changeValue(m_dateFormat, df))
        emit dateFormatChanged(df);
}

// With more authors than this a citation shows the first one and the et-al text; 0 switches the
// limit off.
void BibStyle::setMaxNoAuthorsInText(int i)
{
    if (changeValue(m_maxNoAuthorsInText, i))
        emit maxNoAuthorsInTextChanged(i);
}

// The same rule for the reference list, where the default of 0 names all authors.
void BibStyle::setMaxNoAuthorsInList(int i)
{
    if (changeValue(m_maxNoAuthorsInList, i))
        emit maxNoAuthorsInListChanged(i);
}

// Goes into the text as it is, so it may hold markup; the joining and et-al texts are escaped by
// authorsText.
void BibStyle::setUnknownAuthorString(const QString &s)
{
    if (changeValue(m_unknownAuthorString, s))
        emit unknownAuthorStringChanged(s);
}

// Must bring its own blanks, as in " and ", because authorsText puts none around it.
void BibStyle::setAndAuthorDirectString(const QString &s)
{
    if (changeValue(m_andAuthorDirectString, s))
        emit andAuthorDirectStringChanged(s);
}

// Used before the last name in indirect citations only; the reference list joins names with
// commas.
void BibStyle::setAndAuthorIndirectString(const QString &s)
{
    if (changeValue(m_andAuthorIndirectString, s))
        emit andAuthorIndirectStringChanged(s);
}

void BibStyle::setEtalAuthorString(const QString &s)
{
    if (changeValue(m_etalAuthorString, s))
        emit etalAuthorStringChanged(s);
}

// When on, the authors of one reference are put in order by name, which also decides who stands
// before the et-al text.
void BibStyle::setSortAuthorsInRef(bool b)
{
    if (changeValue(m_sortAuthorsInRef, b))
        emit sortAuthorsInRefChanged(b);
}

// Stands in for a year that is empty or "0", and a suffix letter may still be added after it.
void BibStyle::setUnknownYearString(const QString &s)
{
    if (changeValue(m_unknownYearString, s))
        emit unknownYearStringChanged(s);
}

// Read for citations of styles other than Harvard, which builds its citations without a template.
void BibStyle::setInTextIdStyleString(const QString &s)
{
    if (changeValue(m_inTextIdStyleString, s))
        emit inTextIdStyleStringChanged(s);
}

// Stands between citations except before the last one; in Harvard style it joins groups of one
// author, not single records.
void BibStyle::setInTextIdConcatString(const QString &s)
{
    if (changeValue(m_inTextIdConcatString, s))
        emit inTextIdConcatStringChanged(s);
}

// Used once in a citation, before the last record or author group, so two records are joined by
// this text alone.
void BibStyle::setInTextIdLastConcatString(const QString &s)
{
    if (changeValue(m_inTextIdLastConcatString, s))
        emit inTextIdLastConcatStringChanged(s);
}

void BibStyle::setInListIdStyleString(const QString &s)
{
    if (changeValue(m_inListIdStyleString, s))
        emit inListIdStyleStringChanged(s);
}

void BibStyle::setInListIndent(int i)
{
    if (changeValue(m_inListIndent, i))
        emit inListIndentChanged(i);
}

void BibStyle::setInTextQuoteStyleString(const QString &s)
{
    if (changeValue(m_inTextQuoteStyleString, s))
        emit inTextQuoteStyleStringChanged(s);
}

// The other overloads end up here, so a changed template is stored and signalled in one place.
void BibStyle::setListTextMacroForType(const BibMacroForType &pair)
{
    if (storeTypeMacro(m_listTextMacros, pair.refType, pair.macro))
        emit listTextStyleForTypeChanged(RefType(pair.refType), pair.macro);
}

// A name that resolves to type 0 is dropped by storeTypeMacro without a signal.
void BibStyle::setListTextMacroForType(const QString &reftype, const QString &style)
{
    setListTextMacroForType(BibMacroForType(BU::refTypeFromName(reftype), style));
}

void BibStyle::setListTextMacroForType(RefType type, const QString &style)
{
    setListTextMacroForType(BibMacroForType(type, style));
}

// Merges rather than replaces: types missing from the list keep their template, and each changed
// type sends its own signal.
void BibStyle::setListTextMacroForTypes(const QList<BibMacroForType> &l)
{
    for (const BibMacroForType &pair : l)
        setListTextMacroForType(pair);
}

// Same course as for list entries, but with the caption map and its own signal.
void BibStyle::setCaptionStyleForType(const BibMacroForType &pair)
{
    if (storeTypeMacro(m_captionMacros, pair.refType, pair.macro))
        emit captionMacroForTypeChanged(RefType(pair.refType), pair.macro);
}

void BibStyle::setCaptionStyleForType(const QString &reftype, const QString &style)
{
    setCaptionStyleForType(BibMacroForType(BU::refTypeFromName(reftype), style));
}

void BibStyle::setCaptionStyleForType(RefType type, const QString &style)
{
    setCaptionStyleForType(BibMacroForType(type, style));
}

void BibStyle::setCaptionStyleForTypes(const QList<BibMacroForType> &l)
{
    for (const BibMacroForType &pair : l)
        setCaptionStyleForType(pair);
}

// Copies through the setters, so listeners hear of each setting that really changes. A null source
// changes nothing.
void BibStyle::assign(const BibStyle *other)
{
    if (!other)
        return;
    assignBase(other);
    // Both template lists are merged in, so a type that only this style has a template for keeps
    // it.
    setListTextMacroForTypes(other->listTextMacros());
    setCaptionStyleForTypes(other->captionMacros());
    setBibTitle(other->m_bibTitle);
    setRefStyle(other->m_refStyle);
    setAuthorNameAlgorithm(other->m_authorNameAlgorithm);
    setAuthorNameInListAlgorithm(other->m_authorNameInListAlgorithm);
    setSortOrder(other->m_sortOrder);
    setDateFormat(other->m_dateFormat);
    setMaxNoAuthorsInText(other->m_maxNoAuthorsInText);
    setMaxNoAuthorsInList(other->m_maxNoAuthorsInList);
    setUnknownAuthorString(other->m_unknownAuthorString);
    setAndAuthorDirectString(other->m_andAuthorDirectString);
    setAndAuthorIndirectString(other->m_andAuthorIndirectString);
    setEtalAuthorString(other->m_etalAuthorString);
    setSortAuthorsInRef(other->m_sortAuthorsInRef);
    setUnknownYearString(other->m_unknownYearString);
    setInTextIdStyleString(other->m_inTextIdStyleString);
    setInTextIdConcatString(other->m_inTextIdConcatString);
    setInTextIdLastConcatString(other->m_inTextIdLastConcatString);
    setInListIdStyleString(other->m_inListIdStyleString);
    setInListIndent(other->m_inListIndent);
    setInTextQuoteStyleString(other->m_inTextQuoteStyleString);
}

// QXmlStreamWriter accepts attributes only right after the start of an element, so this has to run
// before writeChildren adds child elements.
void BibStyle::writeAttributes(QXmlStreamWriter *writer)
{
    StyleBase::writeAttributes(writer);
    const auto write = [writer](const char *name, const QString &value) {
        writer->writeAttribute(QLatin1String(name), value);
    };
    write("bibtitle", m_bibTitle);
    // Sort order, reference style and name algorithms are written by name, not number, and
    // readStyleAttributes looks the names up again.
    write("listsortedby", BU::sortOrderName(m_sortOrder));
    write("dateformat", m_dateFormat);
    write("refstyle", BU::refStyleName(m_refStyle));
    write("authoralgorithm", BU::authorNameAlgorithmName(m_authorNameAlgorithm));
    write("authorinlistalgorithm", BU::authorNameAlgorithmName(m_authorNameInListAlgorithm));
    // The attribute for the in-text limit ends in "inid"; the spelling has to match the one in
    // readStyleAttributes.
    write("maxnoauthorsinid", VT::intToString(m_maxNoAuthorsInText));
    write("maxnoauthorsinlist", VT::intToString(m_maxNoAuthorsInList));
    write("unknownauthor", m_unknownAuthorString);
    write("andauthordirect", m_andAuthorDirectString);
    write("andauthorindirect", m_andAuthorIndirectString);
    write("etalauthor", m_etalAuthorString);
    write("sortauthorsinref", VT::boolToString(m_sortAuthorsInRef));
    write("unknownyear", m_unknownYearString);
    write("intextidstyle", m_inTextIdStyleString);
    write("intextidconcat", m_inTextIdConcatString);
    write("intextidlastconcat", m_inTextIdLastConcatString);
    write("inlistidstyle", m_inListIdStyleString);
    write("inlistindent", VT::intToString(m_inListIndent));
    write("intextquotestyle", m_inTextQuoteStyleString);
}

void BibStyle::writeChildren(QXmlStreamWriter *writer)
{
    const QList<int> types = BU::refTypes();
    // One loop serves both maps, the list entries first and then the captions. The pairs hold
    // pointers, so the maps are not copied.
    for (const auto &[tag, macros] : { qMakePair(QStringLiteral("BibStyleListText"), &m_listTextMacros),
             qMakePair(QStringLiteral("BibStyleCaption"), &m_captionMacros) }) {
        for (int type : types) {
            if (type == 0)
                continue;
            writer->writeEmptyElement(tag);
            writer->writeAttribute(QStringLiteral("reftype"), BU::refTypeName(type));
            // QMap::value gives a default entry for a type without a template and does not insert
            // it, so the element is written for such a type as well.
            writer->writeAttribute(QStringLiteral("style"), macros->value(type).macro);
        }
    }
}

void BibStyle::readStyleAttributes(const QDomElement &element)
{
    // QDomElement::attribute returns an empty string for a missing attribute, so the text settings
    // read without a check become empty when theirs is absent.
    const auto text = [&element](const char *name) { return element.attribute(QLatin1String(name)); };
    const auto has = [&element](const char *name) { return element.hasAttribute(QLatin1String(name)); };
    setBibTitle(text("bibtitle"));
    setDateFormat(text("dateformat"));
    setUnknownAuthorString(text("unknownauthor"));
    setAndAuthorDirectString(text("andauthordirect"));
    setAndAuthorIndirectString(text("andauthorindirect"));
    setEtalAuthorString(text("etalauthor"));
    setUnknownYearString(text("unknownyear"));
    setInTextIdStyleString(text("intextidstyle"));
    setInTextIdConcatString(text("intextidconcat"));
    setInTextIdLastConcatString(text("intextidlastconcat"));
    setInListIdStyleString(text("inlistidstyle"));
    // Keys that are missing or name nothing keep the choice held.
    setSortOrder(text("listsortedby"));
    setRefStyle(text("refstyle"));
    setMaxNoAuthorsInText(VT::stringToInt(text("maxnoauthorsinid")));
    setMaxNoAuthorsInList(VT::stringToInt(text("maxnoauthorsinlist")));
    setSortAuthorsInRef(VT::stringToBool(text("sortauthorsinref")));
    // Checked first, so an element without this attribute keeps the quote template held, by
    // default the quoted text in italics.
    if (has("intextquotestyle"))
        setInTextQuoteStyleString(text("intextquotestyle"));
    // Same check for the indent, which otherwise stays as it was, 40 in a new style.
    if (has("inlistindent"))
        setInListIndent(VT::stringToInt(text("inlistindent")));
    // Makes the test for 0 that the sort order and reference style setters make for themselves
    // when given a key.
    if (const int algorithm = BU::authorNameAlgorithmFromName(text("authoralgorithm")))
        setAuthorNameAlgorithm(AuthorNameAlgorithm(algorithm));
    if (const int algorithm = BU::authorNameAlgorithmFromName(text("authorinlistalgorithm")))
        setAuthorNameInListAlgorithm(AuthorNameAlgorithm(algorithm));
}

bool BibStyle::readAttributes(const QDomNode &node)
{
    const QDomElement element = node.toElement();
    // Text and comment nodes are no elements; they are passed over and count as success.
    if (element.isNull())
        return true;
    // Type templates are taken wherever they stand below the style's element.
    const QString tag = element.tagName().toLower();
    // The tag was put in lower case above, so these literals must be lower case too, although
    // writeChildren writes "BibStyleListText" and "BibStyleCaption".
    if (tag == QLatin1String("bibstylelisttext"))
        setListTextMacroForType(
            element.attribute(QStringLiteral("reftype")), element.attribute(QStringLiteral("style")));
    else if (tag == QLatin1String("bibstylecaption"))
        setCaptionStyleForType(
            element.attribute(QStringLiteral("reftype")), element.attribute(QStringLiteral("style")));
    // Template elements reach this call as well as the style's own element. The lambda hands the
    // element it is given to readStyleAttributes, which sets the single settings.
    return readStyleElement(node, [this](const QDomElement &own) { readStyleAttributes(own); });
}

} // namespace Velto::Document
