/*
 * Stores the choices for a table of contents and converts them to and from XML attributes. Two
 * maps hold a flag for each idea kind, and their keys are fixed at construction; lists of kind and
 * flag pairs carry these flags between the maps, the attribute text and other styles. Reading and
 * assigning both go through the public setters, so listeners hear of changes from either source
 * just as from a direct call. The word-count switch stands apart: it is shared by the whole
 * process and is neither copied nor written.
 */
#include "document/styles/tocstyle.h"

#include "foundation/text/valuetext.h"

#include <QDomElement>
#include <QXmlStreamWriter>

namespace VT = Velto::UIUtil;

namespace Velto::Document {

namespace {

// Returning a reference lets the static setter and getter work on the same variable. As a local
// static it exists from the first call on, whatever the order in which other files initialise
// their globals. It has no lock, so it must be set before other threads read it.
bool &showWordCountSwitch()
{
    static bool enabled = false;
    return enabled;
}

// Gives each known kind an entry, which matters beyond the value itself, because the setters
// refuse kinds without one. The loops must keep their order: insert replaces an existing value, so
// running the first loop last would turn the five enabled kinds off again.
QMap<int, bool> defaultKindFlags()
{
    QMap<int, bool> flags;
    for (int kind : NodeTypes::types())
        flags.insert(kind, false);
    for (int kind : { IdeaNodeTypes::Text, IdeaNodeTypes::TOC, IdeaNodeTypes::Bib, IdeaNodeTypes::LOT,
             IdeaNodeTypes::LOI })
        flags.insert(kind, true);
    return flags;
}

} // namespace

TOCStyle::TOCStyle(QObject *parent)
    : StyleBase(parent, QStringLiteral("default"), QStringLiteral("Default style"))
    , m_includeIdeaTypeInTOC(defaultKindFlags())
    , m_ideaTypeUsesLabel(defaultKindFlags())
{ }

TOCStyle::~TOCStyle() = default;

// readAttributes passes over an element with any other tag, so changing this name would leave the
// settings in existing files unread.
QString TOCStyle::elementName() const
{
    return QStringLiteral("TOCStyle");
}

Util::VersionId TOCStyle::version() const
{
    return Util::VersionId(2, 0, 0);
}

void TOCStyle::setShowWordCountEnabled(bool b)
{
    showWordCountSwitch() = b;
}

bool TOCStyle::showWordCountEnabled()
{
    return showWordCountSwitch();
}

// QMap iterates by ascending key, which gives the list its kind order. The cast back to the enum
// relies on the keys having come from kind codes.
TOCStyle::KindFlags TOCStyle::flagList(const QMap<int, bool> &map)
{
    KindFlags flags;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it)
        flags.append({ IdeaNodeType(it.key()), it.value() });
    return flags;
}

// Collecting the parts in a map sorts them by key text instead of by kind number, so equal
// settings give equal text. With keys "b" true and "a" false the result is "a:false;b:true". If a
// key occurs twice in the list, the last value stays.
QString TOCStyle::ideaTypeFlagsToString(const KindFlags &flags)
{
    QMap<QString, QString> entries;
    for (const auto &flag : flags)
        entries.insert(NodeTypes::keyFromType(flag.first), VT::boolToString(flag.second));
    QStringList parts;
    for (auto it = entries.constBegin(); it != entries.constEnd(); ++it)
        parts.append(it.key() + QLatin1Char(':') + it.value());
    return parts.join(QLatin1Char(';'));
}

TOCStyle::KindFlags TOCStyle::ideaTypeFlagsFromString(const QString &text)
{
    KindFlags flags;
    const QMap<QString, QString> entries = VT::stringToStringMap(text);
    for (auto it = entries.constBegin(); it != entries.constEnd(); ++it) {
        const int kind = NodeTypes::typeFromKey(it.key());
        // Codes of zero or below are dropped here, so an unknown key is left out and the remaining
        // entries are still used.
        if (kind > 0)
            flags.append({ IdeaNodeType(kind), VT::stringToBool(it.value()) });
    }
    return flags;
}

void TOCStyle::setIncludeIdeaTypeInTOC(IdeaNodeType kind, bool include)
{
    // A code that is no kind would add an entry with an empty key to the written list.
    if (m_includeIdeaTypeInTOC.contains(kind) && changeValue(m_includeIdeaTypeInTOC[kind], include))
        emit includeIdeaTypeInTOCChanged(kind, include);
}

void TOCStyle::setIncludeIdeaTypeInTOCList(const KindFlags &flags)
{
    // Works as a merge: kinds that the list does not name keep their flag, and an empty list
    // changes nothing.
    for (const auto &flag : flags)
        setIncludeIdeaTypeInTOC(flag.first, flag.second);
}

void TOCStyle::setIdeaTypeUsesLabel(IdeaNodeType kind, bool uses)
{
    // The contains test has to come first, because operator[] on a QMap inserts a missing key. The
    // reference it returns lets changeValue write straight into the map.
    if (m_ideaTypeUsesLabel.contains(kind) && changeValue(m_ideaTypeUsesLabel[kind], uses))
        emit ideaTypeUsesLabelChanged(kind, uses);
}

void TOCStyle::setIdeaTypeUsesLabelList(const KindFlags &flags)
{
    for (const auto &flag : flags)
        setIdeaTypeUsesLabel(flag.first, flag.second);
}

// changeValue does the storing, and the signal goes out only when it answers true. The level is
// taken without a range check, so zero and negative numbers reach it too.
void TOCStyle::setMaxTOCLevel(int level)
{
    if (changeValue(m_maxTOCLevel, level))
        emit maxTOCLevelChanged(level);
}

void TOCStyle::setIndentTOCLevel(bool indent)
{
    if (changeValue(m_indentTOCLevel, indent))
        emit indentTOCLevelChanged(indent);
}

void TOCStyle::setDropTrailingDotInTOC(bool drop)
{
    if (changeValue(m_dropTrailingDotInTOC, drop))
        emit dropTrailingDotInTOCChanged(drop);
}

void TOCStyle::setUseFullLabelNumberInTOC(bool full)
{
    if (changeValue(m_useFullLabelNumberInTOC, full))
        emit useFullLableNumberInTOCChanged(full);
}

void TOCStyle::setLabelNumberColumnWidthInTOC(int width)
{
    if (changeValue(m_labelNumberColumnWidthInTOC, width))
        emit labelNumberColumWidthInTOCChanged(width);
}

void TOCStyle::setTitleColumnWidthInTOC(int width)
{
    if (changeValue(m_titleColumnWidthInTOC, width))
        emit titleColumWidthInTOCChanged(width);
}

void TOCStyle::setPageNumberColumnWidthInTOC(int width)
{
    if (changeValue(m_pageNumberColumnWidthInTOC, width))
        emit pageNumberColumWidthInTOCChanged(width);
}

void TOCStyle::setShowWordCountMaxLevel(int level)
{
    if (changeValue(m_showWordCountMaxLevel, level))
        emit showWordCountMaxLevelChanged(level);
}

void TOCStyle::assign(const TOCStyle *other)
{
    if (!other)
        return;
    assignBase(other);
    // Although the list setter only merges, this copies the full set: both objects built their
    // maps from the same defaults and the setters add no keys, so the source list names each kind
    // held here.
    setIncludeIdeaTypeInTOCList(other->includeIdeaTypeInTOCList());
    setIdeaTypeUsesLabelList(other->ideaTypeUsesLabelList());
    setMaxTOCLevel(other->m_maxTOCLevel);
    setIndentTOCLevel(other->m_indentTOCLevel);
    setDropTrailingDotInTOC(other->m_dropTrailingDotInTOC);
    setUseFullLabelNumberInTOC(other->m_useFullLabelNumberInTOC);
    setLabelNumberColumnWidthInTOC(other->m_labelNumberColumnWidthInTOC);
    setTitleColumnWidthInTOC(other->m_titleColumnWidthInTOC);
    setPageNumberColumnWidthInTOC(other->m_pageNumberColumnWidthInTOC);
    setShowWordCountMaxLevel(other->m_showWordCountMaxLevel);
}

void TOCStyle::writeAttributes(QXmlStreamWriter *writer)
{
    StyleBase::writeAttributes(writer);
    const auto write = [writer](const char *name, const QString &value) {
        writer->writeAttribute(QLatin1String(name), value);
    };
    write("includeideatype", ideaTypeFlagsToString(includeIdeaTypeInTOCList()));
    write("ideatypeuseslabel", ideaTypeFlagsToString(ideaTypeUsesLabelList()));
    write("maxtoclevel", VT::intToString(m_maxTOCLevel));
    // This flag is written as 1 or 0, unlike the other flags, which use the text of boolToString.
    // readAttributes parses it as a number and takes any value other than 0 as true, so both sides
    // must change together.
    write("indenttoclevel", VT::intToString(m_indentTOCLevel ? 1 : 0));
    write("droptrailingdot", VT::boolToString(m_dropTrailingDotInTOC));
    write("usefulllabelnumber", VT::boolToString(m_useFullLabelNumberInTOC));
    write("labelnumbercolumnwidth", VT::intToString(m_labelNumberColumnWidthInTOC));
    write("titlecolumnwidth", VT::intToString(m_titleColumnWidthInTOC));
    write("pagecolumnwidth", VT::intToString(m_pageNumberColumnWidthInTOC));
    write("showwordcountmaxlevel", VT::intToString(m_showWordCountMaxLevel));
}

bool TOCStyle::readAttributes(const QDomNode &node)
{
    const QDomElement element = node.toElement();
    // A node that is no element, or that belongs to another style, leaves this object untouched
    // and still counts as success, so true does not prove that anything was read.
    if (element.isNull() || element.tagName() != elementName())
        return true;
    // The base result is kept for the return value instead of ending the method, so the attributes
    // below are applied even when the base class answers false.
    const bool result = StyleBase::readAttributes(node);
    const auto text = [&element](const char *name) { return element.attribute(QLatin1String(name)); };
    setIncludeIdeaTypeInTOCList(ideaTypeFlagsFromString(text("includeideatype")));
    setIdeaTypeUsesLabelList(ideaTypeFlagsFromString(text("ideatypeuseslabel")));
    // A missing attribute arrives as empty text, and whatever the conversion makes of that
    // replaces the current level. The kind lists above differ: without entries they leave the
    // flags alone.
    setMaxTOCLevel(VT::stringToInt(text("maxtoclevel")));
    setIndentTOCLevel(VT::stringToInt(text("indenttoclevel")) != 0);
    setDropTrailingDotInTOC(VT::stringToBool(text("droptrailingdot")));
    setUseFullLabelNumberInTOC(VT::stringToBool(text("usefulllabelnumber")));
    setLabelNumberColumnWidthInTOC(VT::stringToInt(text("labelnumbercolumnwidth")));
    setTitleColumnWidthInTOC(VT::stringToInt(text("titlecolumnwidth")));
    setPageNumberColumnWidthInTOC(VT::stringToInt(text("pagecolumnwidth")));
    // Elements without this attribute keep the current level, which is 1 in a new style, instead
    // of taking the conversion of an empty text.
    if (element.hasAttribute(QStringLiteral("showwordcountmaxlevel")))
        setShowWordCountMaxLevel(VT::stringToInt(text("showwordcountmaxlevel")));
    return result;
}

} // namespace Velto::Document
