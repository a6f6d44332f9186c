/*
 * Keeps the numbered sets, the common number style and the text templates of a style, and moves
 * them to and from XML. Changes go through setters that store first and then emit, while the set
 * signals are raised through virtual hooks so that each derived style can use its own signal
 * names. Writing puts the templates on the style element and each set in an empty child element.
 * Reading restores the style's own attributes, drops the sets held, collects the stored ones and
 * finally checks the default set name. The same-style flag has to be set before the number style,
 * because it decides whether that style reaches the sets.
 */
#include "document/styles/numberingstyle.h"

#include "foundation/kernel/enums.h"
#include "foundation/text/valuetext.h"

#include <QCoreApplication>
#include <QDomElement>
#include <QXmlStreamWriter>

namespace VT = Velto::UIUtil;

namespace Velto::Document {

namespace {

// Indexed by NumberingSet::TextId, so the order must follow that enum. These are stored attribute
// names: changing one makes the text under the old name unreadable.
const char *const setTextKeys[NumberingSet::TextCount]
    = { "intitle", "intextbeginsingular", "intextbeginplural", "intextsingular", "intextplural", "inlist" };

// Ties a template id to its attribute key, which lets the writing order differ from the id order.
struct TemplateRow
{
    int id;
    const char *key;
};

// In the order of writing.
const TemplateRow templateRows[] = {
    { NumberingStyle::InTextDirectMacro, "intextdirectmacro" },
    { NumberingStyle::InTextIndirectMacro, "intextindirectmacro" },
    { NumberingStyle::InListMacro, "inlistmacro" },
    { NumberingStyle::InCaptionMacro, "incaptionmacro" },
    { NumberingStyle::InCaptionEmptyMacro, "incaptionemptymacro" },
    { NumberingStyle::InTextConcat, "intextconcat" },
    { NumberingStyle::InTextLastConcat, "intextlastconcat" },
};

// By id; "%set%" stands for the style's own placeholder word.
const char *const defaultTemplates[NumberingStyle::StringCount] = {
    "%set% %index%",
    "<i>%set% %index%</i>",
    "%set% %index%: %caption%",
    "%set% %index%",
    "%set% %index%: <i>%caption%</i> (%ref%)",
    " , ",
    " and ",
};

} // namespace

NumberingSet::NumberingSet()
    : m_texts(TextCount)
{ }

NumberingSet::NumberingSet(const QString &name, const QString &description, const QVector<QString> &texts)
    : m_name(name)
    , m_description(description)
    , m_texts(texts)
{
    // Brings the texts to exactly six: a shorter vector gains empty entries and a longer one loses
    // its tail.
    m_texts.resize(TextCount);
}

NumberingSet::~NumberingSet() = default;

NumberingSet NumberingSet::fromRow(const Row &row, const char *context)
{
    // The row holds the name at 0, the description at 1 and text id n at 2 + n, so InList (5)
    // comes from row[7].
    QVector<QString> texts;
    for (int id = 0; id < TextCount; ++id)
        texts.append(QCoreApplication::translate(context, row[2 + id]));
    return NumberingSet(
        QCoreApplication::translate(context, row[0]), QCoreApplication::translate(context, row[1]), texts);
}

// The number style counts too, so assignNumbering() also replaces a set that differs in nothing
// else.
bool NumberingSet::operator==(const NumberingSet &other) const
{
    return m_name == other.m_name && m_description == other.m_description && m_texts == other.m_texts
        && numberStyle == other.numberStyle;
}

QString NumberingSet::string(int id) const
{
    // QVector::value() answers an empty string for an index out of range, where at() would assert
    // or read past the end.
    return m_texts.value(id);
}

void NumberingSet::setString(int id, const QString &text)
{
    if (id >= 0 && id < m_texts.size())
        m_texts[id] = text;
}

QString NumberingSet::textKey(int id)
{
    return id >= 0 && id < TextCount ? QString::fromLatin1(setTextKeys[id]) : QString();
}

NumberingStyle::NumberingStyle(QObject *parent, const QString &setWord, const char *translationContext,
    const QList<NumberingSet> &defaultSets)
    : StyleBase(parent, QStringLiteral("default"), QStringLiteral("Default style"))
    , m_sets(defaultSets)
    , m_defaultSetName(defaultSets.isEmpty() ? QString() : defaultSets.first().name())
    , m_sameNumberStyles(true)
    , m_numberStyle(Util::NumberStyleArabic)
{
    // With the set word "imageset" the first template becomes "%imageset% %index%".
    const QString placeholder = QLatin1Char('%') + setWord + QLatin1Char('%');
    for (const char *text : defaultTemplates) {
        const QString source = QString::fromLatin1(text).replace(QLatin1String("%set%"), placeholder);
        // The lookup comes after the substitution, so translations must be keyed by the text with
        // the real placeholder in it. Appending in array order makes the position in m_strings
        // equal to the StringId.
        m_strings.append(QCoreApplication::translate(translationContext, source.toUtf8().constData()));
    }
}

NumberingStyle::~NumberingStyle() = default;

int NumberingStyle::numberStyle() const
{
    return m_sameNumberStyles ? m_numberStyle : int(Util::NumberStyleNone);
}

QString NumberingStyle::string(int id) const
{
    return m_strings.value(id);
}

void NumberingStyle::setSameNumberStyles(bool b)
{
    // Only the flag changes here; the sets keep the number styles they have.
    if (changeValue(m_sameNumberStyles, b))
        emit sameNumberStylesChanged(b);
}

void NumberingStyle::setNumberStyle(Util::NumberStyle style)
{
    if (!changeValue(m_numberStyle, int(style)))
        return;
    // Sent even while the sets are numbered apart, when numberStyle() goes on answering
    // NumberStyleNone.
    emit numberStyleChanged(style);
    // Sets numbered apart keep their own styles unless the derived class asks otherwise;
    // ImageStyle does not, so there the loop runs only with the flag on.
    if (!m_sameNumberStyles && !numberStyleAlwaysReachesSets())
        return;
    for (int i = 0; i < m_sets.size(); ++i) {
        m_sets[i].numberStyle = style;
        emitSetChanged(i);
    }
}

void NumberingStyle::setString(int id, const QString &text)
{
    if (id >= 0 && id < m_strings.size() && changeValue(m_strings[id], text))
        emit stringChanged(id, text);
}

void NumberingStyle::setStrings(const QVector<QString> &texts)
{
    // The vector is complete before the first signal, so a listener may read any entry.
    m_strings = texts;
    for (int i = 0; i < m_strings.size(); ++i)
        emit stringChanged(i, m_strings.at(i));
}

QStringList NumberingStyle::setNames() const
{
    QStringList names;
    for (const NumberingSet &set : m_sets)
        names.append(set.name());
    return names;
}

bool NumberingStyle::hasSet(const QString &name) const
{
    return setNames().contains(name);
}

void NumberingStyle::addSet(const NumberingSet &set)
{
    m_sets.append(set);
    emitSetChanged(m_sets.size() - 1);
}

void NumberingStyle::removeSet(int i)
{
    if (i >= 0 && i < m_sets.size())
        m_sets.removeAt(i);
}

void NumberingStyle::replaceSet(int i, const NumberingSet &set)
{
    if (i < 0 || i >= m_sets.size())
        return;
    m_sets[i] = set;
    emitSetChanged(i);
}

void NumberingStyle::replaceSets(const QList<NumberingSet> &sets)
{
    m_sets = sets;
    // Only indexes of the new list are announced: going from seven sets to three emits 0, 1 and 2,
    // and an empty list emits nothing.
    for (int i = 0; i < m_sets.size(); ++i)
        emitSetChanged(i);
}

void NumberingStyle::changeDefaultSetName(const QString &name)
{
    if (changeValue(m_defaultSetName, name))
        emitDefaultSetNameChanged(name);
}

// The source must not be null. The flag goes first because setNumberStyle() consults it, and the
// sets follow the number style because that call may overwrite the style of each set.
void NumberingStyle::assignNumbering(const NumberingStyle *other)
{
    assignBase(other);
    setSameNumberStyles(other->sameNumberStyles());
    // While the sets are numbered apart the common style is hidden (numberStyle() answers none);
    // taking that "none" would announce a change nobody made.
    if (other->sameNumberStyles())
        setNumberStyle(Util::NumberStyle(other->numberStyle()));
    // Only what differs is announced; lists of another length are taken whole.
    if (m_sets.size() == other->m_sets.size()) {
        for (int i = 0; i < m_sets.size(); ++i) {
            if (m_sets.at(i) != other->m_sets.at(i))
                replaceSet(i, other->m_sets.at(i));
        }
    } else {
        replaceSets(other->m_sets);
    }
    if (m_strings.size() == other->m_strings.size()) {
        for (int id = 0; id < m_strings.size(); ++id)
            setString(id, other->m_strings.at(id));
    } else {
        setStrings(other->m_strings);
    }
    // Comes last so that listeners already find the copied sets when the default name is
    // announced.
    changeDefaultSetName(other->m_defaultSetName);
}

void NumberingStyle::writeAttributes(QXmlStreamWriter *writer)
{
    StyleBase::writeAttributes(writer);
    writer->writeAttribute(QStringLiteral("samenumberstyle"), VT::boolToString(m_sameNumberStyles));
    // Stores what numberStyle() answers, so with sets numbered apart the hidden common style is
    // not written.
    writer->writeAttribute(QStringLiteral("numberstyle"), Util::numberStyleExample(numberStyle()));
    writer->writeAttribute(defaultSetAttribute(), m_defaultSetName);
    for (const TemplateRow &row : templateRows)
        writer->writeAttribute(QLatin1String(row.key), string(row.id));
}

void NumberingStyle::writeChildren(QXmlStreamWriter *writer)
{
    // One empty element per set, with everything in attributes; list order is kept, and it decides
    // the fallback default on reading.
    for (const NumberingSet &set : qAsConst(m_sets)) {
        writer->writeEmptyElement(setElementName());
        writer->writeAttribute(QStringLiteral("name"), set.name());
        writer->writeAttribute(QStringLiteral("description"), set.description());
        writer->writeAttribute(QStringLiteral("numberstyle"), Util::numberStyleExample(set.numberStyle));
        for (int id = 0; id < NumberingSet::TextCount; ++id)
            writer->writeAttribute(NumberingSet::textKey(id), set.string(id));
    }
}

void NumberingStyle::readOwnAttributes(const QDomElement &element)
{
    // Must precede the number style, which looks at this flag to decide whether to touch the sets.
    setSameNumberStyles(VT::stringToBool(element.attribute(QStringLiteral("samenumberstyle"))));
    setNumberStyle(
        Util::NumberStyle(Util::numberStyleFromExample(element.attribute(QStringLiteral("numberstyle")))));
    // A template that is missing or empty keeps its text.
    for (const TemplateRow &row : templateRows) {
        const QString text = element.attribute(QLatin1String(row.key));
        if (!text.isEmpty())
            setString(row.id, text);
    }
    if (element.hasAttribute(defaultSetAttribute()))
        changeDefaultSetName(element.attribute(defaultSetAttribute()));
    // The sets stored below replace the ones held.
    m_sets.clear();
}

NumberingSet NumberingStyle::readSet(const QDomElement &element) const
{
    NumberingSet set;
    set.setName(element.attribute(QStringLiteral("name")));
    set.setDescription(element.attribute(QStringLiteral("description")));
    set.numberStyle = Util::numberStyleFromExample(element.attribute(QStringLiteral("numberstyle")));
    for (int id = 0; id < NumberingSet::TextCount; ++id) {
        const QString text = element.attribute(NumberingSet::textKey(id));
        // A fresh set starts with six empty texts, so a missing attribute leaves its text empty.
        if (!text.isEmpty())
            set.setString(id, text);
    }
    return set;
}

// Serves both the style's own element and its set elements, told apart by tag name. Sets are
// appended directly, so reading them emits no set signal.
bool NumberingStyle::readAttributes(const QDomNode &node)
{
    const QDomElement element = node.toElement();
    // Nodes that are not elements, such as comments or plain text, are passed over as a success.
    if (element.isNull())
        return true;
    if (element.tagName() == setElementName())
        m_sets.append(readSet(element));
    // Has to run before the default name is checked, since readOwnAttributes() may bring in a new
    // name and clears the sets. If the stored name is "figure" but the sets are "map" and "chart",
    // the default becomes "map"; with no sets it becomes empty.
    const bool result = readStyleElement(node, [this](const QDomElement &own) { readOwnAttributes(own); });
    // The default set must name a set that was read.
    if (element.tagName() == elementName() && !hasSet(m_defaultSetName))
        changeDefaultSetName(m_sets.isEmpty() ? QString() : m_sets.first().name());
    return result;
}

} // namespace Velto::Document
