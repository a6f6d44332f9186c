/*
 * Creates the document's styles as child objects and connects their change signals by run-time
 * lookup, so that an edit to a style marks the settings dirty, then emits that style's own signal,
 * then documentSettingsChanged. Reading takes title and description from the settings element and
 * then walks the whole given tree, offering its nodes to the styles; writing runs over the same
 * ordered list, which stylesInOrder builds. The style pointers turn null when a style is deleted,
 * so they are tested before use. The m_readTitleGiven and m_readDescriptionGiven flags carry
 * information from readXml to readStyle during one read.
 */
#include "document/styles/documentsettings.h"

#include "document/styles/bibstyle.h"
#include "document/styles/documentprintsettings.h"
#include "document/styles/ideamapstyle.h"
#include "document/styles/imagestyle.h"
#include "document/styles/presentationstyle.h"
#include "document/styles/tablestyle.h"
#include "document/styles/testcoachstyle.h"
#include "document/styles/textviewstyle.h"
#include "document/styles/tocstyle.h"
#include "document/styles/webexportstyle.h"

#include <QDomElement>
#include <QMetaMethod>
#include <QXmlStreamWriter>

namespace Velto::Document {

namespace {

// A QPointer becomes null by itself when its object is deleted, so this is where a style destroyed
// elsewhere shows up. Despite its wording the warning stops nothing; the caller receives null and
// has to test for it.
template <typename Style> Style *presentStyle(const QPointer<Style> &style, const char *className)
{
    if (!style)
        qWarning("Fatal: DocumentSettings object has no %s", className);
    return style.data();
}

// The first element at or below the node whose tag, lower-cased, is "documentsettings".
QDomElement findSettingsElement(const QDomNode &node, int depth)
{
    // A node that is not an element, such as the document node, becomes a null element here, and
    // the search goes on in its children.
    const QDomElement element = node.toElement();
    if (!element.isNull() && element.tagName().toLower() == QLatin1String("documentsettings"))
        return element;
    // Bounds the recursion on deeply nested input. A node at the limit has already been tested
    // above and only its children are left out, which gives the same reach as readStyles.
    if (depth >= StyleBase::maxStyleTextDepth)
        return QDomElement();
    // The search is depth first: a settings element nested inside the first child is found before
    // one that is itself the second child.
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        const QDomElement found = findSettingsElement(child, depth + 1);
        if (!found.isNull())
            return found;
    }
    return QDomElement();
}

} // namespace

// Each style gets this object as parent, so Qt deletes it together with the settings. Connecting
// comes after creation, so nothing a style does in its own constructor reaches the relay. The slot
// names are plain text matched at run time: a slot renamed without its string here still compiles,
// but is no longer found.
DocumentSettings::DocumentSettings(
    QObject *parent, Util::VariableContainer *valueContainer, Util::VariableDefTable *definitionTable)
    : QObject(parent)
    , SettingsContainer(valueContainer, definitionTable)
{
    m_ideaMapStyle = new IdeaMapStyle(this);
    connectRelay(m_ideaMapStyle, "onIdeaMapStyleChanged");
    m_bibStyle = new BibStyle(this);
    connectRelay(m_bibStyle, "onBibStyleChanged");
    m_imageStyle = new ImageStyle(this);
    connectRelay(m_imageStyle, "onImageStyleChanged");
    m_textViewStyle = new TextViewStyle(this);
    connectRelay(m_textViewStyle, "onTextViewStyleChanged");
    m_tocStyle = new TOCStyle(this);
    connectRelay(m_tocStyle, "onTocStyleChanged");
    m_presentationStyle = new PresentationStyle(this);
    connectRelay(m_presentationStyle, "onPresentationStyleChanged");
    m_webExportStyle = new WebExportStyle(this);
    connectRelay(m_webExportStyle, "onWebExportStyleChanged");
    m_testCoachStyle = new TestCoachStyle(this);
    connectRelay(m_testCoachStyle, "onTestCoachStyleChanged");
    m_printSettings = new DocumentPrintSettings(this);
    connectRelay(m_printSettings, "onPrintSettingsChanged");
    m_tableStyle = new TableStyle(this);
    connectRelay(m_tableStyle, "onTableStyleChanged");
}

// The QPointer members are destroyed first; the styles follow when the QObject base deletes its
// children.
DocumentSettings::~DocumentSettings() = default;

// Every change signal of the source, inherited ones included, reaches the relay slot; listeners of
// the settings need not know each style's signals.
void DocumentSettings::connectRelay(QObject *source, const char *slotName)
{
    // During construction metaObject() answers this class even if a subclass is being built, and
    // methodOffset() skips inherited methods. The name is searched for inside the signature,
    // "onBibStyleChanged" in "onBibStyleChanged()", and the first hit is taken, so a slot name
    // must not be contained in that of another slot.
    const QMetaObject *own = metaObject();
    QMetaMethod slot;
    for (int i = own->methodOffset(); i < own->methodCount(); ++i) {
        const QMetaMethod method = own->method(i);
        if (method.methodType() == QMetaMethod::Slot && method.methodSignature().contains(slotName)) {
            slot = method;
            break;
        }
    }
    const QMetaObject *meta = source->metaObject();
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod signal = meta->method(i);
        const QByteArray name = signal.name();
        // Renaming the QObject says nothing about the style's content, so objectNameChanged must
        // not make the settings dirty. Overloads are separate methods and are connected one by
        // one. The relay slots take no parameters, which Qt accepts for signals that carry some.
        if (signal.methodType() == QMetaMethod::Signal && name.contains("Changed")
            && !name.contains("objectNameChanged"))
            connect(source, signal, this, slot, Qt::UniqueConnection);
    }
}

// The dirty flag is set before either signal, so a listener that asks isDirty() already gets true.
// The argument points to one of this class's signals, which is all that differs between the slots
// below.
void DocumentSettings::relay(void (DocumentSettings::*specific)())
{
    setDirty();
    emit(this->*specific)();
    emit documentSettingsChanged();
}

// Reached through the connection the constructor makes by name, not by a direct call in this
// class; the same holds for the other relay slots.
void DocumentSettings::onIdeaMapStyleChanged()
{
    relay(&DocumentSettings::ideaMapStyleChanged);
}

void DocumentSettings::onImageStyleChanged()
{
    relay(&DocumentSettings::imageStyleChanged);
}

void DocumentSettings::onTextViewStyleChanged()
{
    relay(&DocumentSettings::textViewStyleChanged);
}

void DocumentSettings::onBibStyleChanged()
{
    relay(&DocumentSettings::bibStyleChanged);
}

void DocumentSettings::onTocStyleChanged()
{
    relay(&DocumentSettings::tocStyleChanged);
}

void DocumentSettings::onPresentationStyleChanged()
{
    relay(&DocumentSettings::presentationStyleChanged);
}

void DocumentSettings::onWebExportStyleChanged()
{
    relay(&DocumentSettings::webExportStyleChanged);
}

void DocumentSettings::onTestCoachStyleChanged()
{
    relay(&DocumentSettings::testCoachStyleChanged);
}

void DocumentSettings::onPrintSettingsChanged()
{
    relay(&DocumentSettings::printSettingsChanged);
}

void DocumentSettings::onTableStyleChanged()
{
    relay(&DocumentSettings::tableStyleChanged);
}

IdeaMapStyle *DocumentSettings::ideaMapStyle() const
{
    return presentStyle(m_ideaMapStyle, "IdeaMapStyle");
}

TextViewStyle *DocumentSettings::textViewStyle() const
{
    return presentStyle(m_textViewStyle, "TextViewStyle");
}

BibStyle *DocumentSettings::bibStyle() const
{
    return presentStyle(m_bibStyle, "BibStyle");
}

ImageStyle *DocumentSettings::imageStyle() const
{
    return presentStyle(m_imageStyle, "ImageStyle");
}

TOCStyle *DocumentSettings::tocStyle() const
{
    return presentStyle(m_tocStyle, "TOCStyle");
}

PresentationStyle *DocumentSettings::presentationStyle() const
{
    return presentStyle(m_presentationStyle, "PresentationStyle");
}

WebExportStyle *DocumentSettings::webExportStyle() const
{
    return presentStyle(m_webExportStyle, "WebExportStyle");
}

TestCoachStyle *DocumentSettings::testCoachStyle() const
{
    return presentStyle(m_testCoachStyle, "TestCoachStyle");
}

TableStyle *DocumentSettings::tableStyle() const
{
    return presentStyle(m_tableStyle, "TableStyle");
}

// An equal title ends here without a signal, so a listener that writes the same title back does
// not start a loop.
void DocumentSettings::setTitle(const QString &title)
{
    if (m_title == title)
        return;
    m_title = title;
    emit titleChanged(title);
    emit documentSettingsChanged();
}

void DocumentSettings::setDescription(const QString &description)
{
    if (m_description == description)
        return;
    m_description = description;
    emit descriptionChanged(description);
    emit documentSettingsChanged();
}

// Signals only on the step from false to true: three style changes in a row give three
// documentSettingsChanged signals but one isDirtyChanged.
void DocumentSettings::setDirty()
{
    if (m_isDirty)
        return;
    m_isDirty = true;
    emit isDirtyChanged(true);
}

// Works in both directions, so this is the way to clear the flag. The styles and the print
// settings are not told.
void DocumentSettings::setIsDirty(bool dirty)
{
    if (m_isDirty == dirty)
        return;
    m_isDirty = dirty;
    emit isDirtyChanged(dirty);
}

// A new kind of style needs an entry here to be read or written. Null entries are dropped, so
// callers may use entry.style without a test; the getters log a missing style again on every call.
QVector<DocumentSettings::StyleSlot> DocumentSettings::stylesInOrder() const
{
    const StyleSlot all[] = {
        { StyleBase::IdeaMapStyleMask, ideaMapStyle() },
        { StyleBase::BibStyleMask, bibStyle() },
        { StyleBase::ImageStyleMask, imageStyle() },
        { StyleBase::TextViewStyleMask, textViewStyle() },
        { StyleBase::TOCStyleMask, tocStyle() },
        { StyleBase::PresentationStyleMask, presentationStyle() },
        { StyleBase::WebExportStyleMask, webExportStyle() },
        { StyleBase::TestCoachStyleMask, testCoachStyle() },
        { StyleBase::TableStyleMask, tableStyle() },
    };
    QVector<StyleSlot> present;
    for (const StyleSlot &entry : all) {
        if (entry.style)
            present.append(entry);
    }
    return present;
}

// The mask chooses styles only: with a mask of 0 the element, title and description are still
// written, and the print settings depend on their own dirty flag.
void DocumentSettings::writeXml(QXmlStreamWriter *writer, int mask)
{
    writer->writeStartElement(QStringLiteral("DocumentSettings"));
    // Attributes have to come before the first child element, because QXmlStreamWriter accepts
    // them only directly after a start element.
    writer->writeAttribute(QStringLiteral("title"), m_title);
    writer->writeAttribute(QStringLiteral("description"), m_description);
    for (const StyleSlot &entry : stylesInOrder()) {
        if (mask & entry.bit)
            entry.style->writeXml(writer);
    }
    if (m_printSettings && m_printSettings->isDirty())
        m_printSettings->writeXml(writer);
    writer->writeEndElement();
}

int DocumentSettings::readXml(const QDomNode &node, int mask)
{
    const QDomElement settings = findSettingsElement(node, 0);
    if (settings.isNull())
        return 0;
    // Attribute names are compared exactly, unlike the tag. An absent attribute keeps the value
    // held, an empty one clears it.
    const QDomNamedNodeMap attributes = settings.attributes();
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomNode attribute = attributes.item(i);
        if (attribute.nodeName() == QLatin1String("title"))
            setTitle(attribute.nodeValue());
        else if (attribute.nodeName() == QLatin1String("description"))
            setDescription(attribute.nodeValue());
    }
    // Suppose a style named "default" is read. With title="" in the element the title stays empty;
    // with no title attribute and no title held before, it becomes "default".
    m_readTitleGiven = settings.hasAttribute(QStringLiteral("title"));
    m_readDescriptionGiven = settings.hasAttribute(QStringLiteral("description"));
    // The walk starts at the node passed in, not at the settings element, so a style standing
    // beside that element is read too. The flags are cleared right after, since they describe this
    // element only.
    const int read = readStyles(node, mask, 0);
    m_readTitleGiven = m_readDescriptionGiven = false;
    if (m_printSettings)
        m_printSettings->readXml(settings);
    return read;
}

// Offers every node below the parent to the styles the mask chooses; a style reads the first node
// it matches and every later one too, so the last of several elements of one kind wins.
int DocumentSettings::readStyles(const QDomNode &parent, int mask, int depth)
{
    if (depth >= StyleBase::maxStyleTextDepth)
        return 0;
    int read = 0;
    const QVector<StyleSlot> styles = stylesInOrder();
    for (QDomNode child = parent.firstChild(); !child.isNull(); child = child.nextSibling()) {
        for (const StyleSlot &entry : styles) {
            // The mask is tested first, so a style that was not chosen is not asked to match.
            if ((mask & entry.bit) && entry.style->matches(child)) {
                readStyle(entry.style, child);
                read |= entry.bit;
            }
        }
        // Descends below matched nodes as well, so a style nested in another style's element is
        // still found; its bit is merged with those of the siblings.
        read |= readStyles(child, mask, depth + 1);
    }
    return read;
}

// The style is read first, so that name() reflects the node. Only an empty title is filled: if
// styles named "Blue" and then "Red" are read, the title becomes "Blue" and stays so.
void DocumentSettings::readStyle(StyleBase *style, const QDomNode &node)
{
    style->readXml(node);
    if (m_title.isEmpty() && !m_readTitleGiven && !style->name().isEmpty())
        setTitle(style->name());
    if (m_description.isEmpty() && !m_readDescriptionGiven && !style->description().isEmpty())
        setDescription(style->description());
}

// Title and description are taken over even when empty. Change signals that a style emits while it
// is being assigned pass through the relay and so make these settings dirty.
void DocumentSettings::assign(const DocumentSettings *other)
{
    if (!other)
        return;
    setTitle(other->m_title);
    setDescription(other->m_description);
    if (ideaMapStyle())
        m_ideaMapStyle->assign(other->ideaMapStyle());
    if (textViewStyle())
        m_textViewStyle->assign(other->textViewStyle());
    if (bibStyle())
        m_bibStyle->assign(other->bibStyle());
    if (imageStyle())
        m_imageStyle->assign(other->imageStyle());
    if (tocStyle())
        m_tocStyle->assign(other->tocStyle());
    if (presentationStyle())
        m_presentationStyle->assign(other->presentationStyle());
    if (webExportStyle())
        m_webExportStyle->assign(other->webExportStyle());
    if (tableStyle())
        m_tableStyle->assign(other->tableStyle());
}

void DocumentSettings::registerVariables(bool alreadyRegistered)
{
    Q_UNUSED(alreadyRegistered)
}

// The whole table is a single tr() text, so changing any character of it detaches the existing
// translations. Tags in the left column are escaped to be shown literally.
QString DocumentSettings::fontTagsHelpText()
{
    return tr(
        "<br>The font can be changed using HTML style tags:<br><table>\n"
        "<tr><td>Tag</td><td>Output</td></tr>\n"
        "<tr><td>&lt;b&gt;text&lt;/b&gt;</td><td>Bold text, i.e. <b>bold</b></td></tr>\n"
        "<tr><td>&lt;i&gt;text&lt;/i&gt;</td><td>Italic text, i.e. <i>italic</i></td></tr>\n"
        "<tr><td>&lt;u&gt;text&lt;/u&gt;</td><td>Underlined text, i.e. <u>underlined</u></td></tr>\n"
        "<tr><td>&lt;em&gt;text&lt;/em&gt;</td><td>Emphasised text, i.e. <em>emphasised</em></td></tr>\n"
        "<tr><td>&lt;strong&gt;text&lt;/strong&gt;</td><td>Strong text, i.e. "
        "<strong>strong</strong></td></tr>\n"
        "<tr><td>&lt;subb&gt;text&lt;/sub&gt;</td><td>Subscripted text, i.e. "
        "<sub>sub</sub>scripted</td></tr>\n"
        "<tr><td>&lt;supb&gt;text&lt;/sup&gt;</td><td>Superscripted text, i.e. "
        "<sup>super</sup>scripted</td></tr>\n"
        "</table>");
}

} // namespace Velto::Document
