// Table ideas: the table with its set, number and caption, the live table made on first use from the
// stored table XML, its edits reported as edits of the idea, and the body of the kind.

#include "document/ideas/ideakindoperations.h"
#include "document/ideas/ideanode.h"
#include "document/styles/documentsettings.h"
#include "document/styles/tablestyle.h"
#include "document/styles/textviewstyle.h"
#include "document/undo/operationhandle.h"
#include "tables/model/table.h"

#include <memory>

namespace Velto::Document {

namespace {

// A new table of an idea: 8 columns by 20 rows in the text view's font and colours. The private
// setters leave the table nothing to undo.
TableLib::Table *newIdeaTable(const DocumentSettings *settings, QObject *parent)
{
    auto *table = new TableLib::Table(QUuid::createUuid(), parent, QSize(8, 20));
    if (const TextViewStyle *style = settings ? settings->textViewStyle() : nullptr) {
        table->setDefaultFont_p(style->textViewTextFont());
        table->setDefaultColor_p(style->textViewTextColor());
        table->setDefaultBackgroundColor_p(style->textViewBackgroundColor());
    }
    return table;
}

} // namespace

TableLib::Table *IdeaNode::existingTable() const
{
    // An empty stand-in for a refused table is never what the idea holds.
    const IdeaKindContent &content = kindContent();
    return content.tableRefused ? nullptr : content.table.data();
}

TableLib::Table *IdeaNode::table()
{
    if (kindContent().table)
        return kindContent().table.data();
    TableLib::Table *made = newIdeaTable(documentSettings(), this);
    IdeaKindContent &content = editKindContent();
    content.tableRefused = !made->loadFromXmlString(content.tableXML);
    content.table = made;
    connect(made, &TableLib::Table::contentsChanged, this, &IdeaNode::handleTableContentsChanged,
        Qt::UniqueConnection);
    connect(made, &TableLib::Table::decorationChanged, this, &IdeaNode::handleTableDecorationChanged,
        Qt::UniqueConnection);
    return made;
}

TableLib::Table *IdeaNode::bodyTable() const
{
    // Making the table is making a cache of the stored text: it is made once, not parsed per page.
    return const_cast<IdeaNode *>(this)->table();
}

QString IdeaNode::tableXML() const
{
    const IdeaKindContent &content = kindContent();
    return content.table && !content.tableRefused ? content.table->toXmlString() : content.tableXML;
}

void IdeaNode::setTableXML(const QString &xml)
{
    if (xml != tableXML())
        pushOp(new TableNodeTableXMLOp(this, xml));
}

void IdeaNode::setTableXML_p(const QString &xml)
{
    if (xml == tableXML())
        return;
    IdeaKindContent &content = editKindContent();
    content.tableXML = xml;
    if (content.table) {
        if (xml.isEmpty()) {
            // An empty text reads nothing; the table it stands for is a new one.
            const std::unique_ptr<TableLib::Table> blank(newIdeaTable(documentSettings(), nullptr));
            content.tableRefused = !content.table->loadFromXmlString(blank->toXmlString());
        } else {
            content.tableRefused = !content.table->loadFromXmlString(xml);
        }
    }
    handleTableContentsChanged();
}

void IdeaNode::setTableSet(int set)
{
    if (set != kindContent().tableSet)
        pushOp(new TableNodeTableSetOp(this, set));
}

void IdeaNode::handleTableContentsChanged()
{
    if (!isLive())
        return;
    emitContentsChanged();
    emit tableChanged();
    emitNodeChanged(ContentChanged);
    if (!m_hasSeparateTitle)
        emit titleChanged(title());
    recalcWordCount(true);
    markDateModified();
}

void IdeaNode::handleTableDecorationChanged()
{
    if (!isLive())
        return;
    emitContentsChanged();
    emitNodeChanged(ContentChanged);
    emit tableChanged();
    if (!m_hasSeparateTitle)
        emit titleChanged(title());
    markDateModified();
}

void IdeaNode::appendTableRebuildOps(NodeOpVector &ops)
{
    ops.append(new TableNodeTableXMLOp(this, tableXML()));
    ops.append(new TableNodeTableSetOp(this, kindContent().tableSet));
}

void IdeaNode::appendUnrecordedOps(NodeOpVector &ops)
{
    DrawableNode::appendUnrecordedOps(ops);
    // The live table's edits are steps of its own stack: the document's steps never saw its content.
    if (existingTable())
        ops.append(new TableNodeTableXMLOp(this, tableXML()));
}

IdeaNode *IdeaNode::addTableIdea(Node *parent, int layer, const UIUtil::Vec2D &position)
{
    if (!parent)
        return nullptr;
    const VeltoUtil::OperationHandle handle = parent->operationHandle(tr("add table idea"));
    return addIdea(TableIdea, parent, layer, position);
}

QString IdeaNode::tableCaptionLine(int layer, bool withAnchors, const QString &refText) const
{
    const DocumentSettings *settings = documentSettings();
    const TableStyle *style = settings ? settings->tableStyle() : nullptr;
    if (!style)
        return QString();
    return numberedCaptionLine(style, style->tableSet(kindContent().tableSet), QStringLiteral("tableset"),
        tableNo(layer), withAnchors, refText);
}

QString IdeaNode::tableBodyHtml(int layer, bool withAnchors, const QString &refText) const
{
    const DocumentSettings *settings = documentSettings();
    if (subtype() != TableIdea || !settings || !settings->tableStyle() || !settings->bibStyle())
        return QString();
    QString html = QStringLiteral("<br>").repeated(pageBreakCount()) + QStringLiteral("<pn>");
    html += bodyTable()->toHtml();
    if (!kindContent().caption.isEmpty() || tableNo(layer) != 0
        || !kindContent().bibRef.fieldKeys().isEmpty()) {
        html += QStringLiteral("<table width=\"100%\">");
        html += tableCaptionLine(layer, withAnchors, refText);
        html += QStringLiteral("</table>");
    }
    return html + QStringLiteral("</pn>");
}

bool IdeaNode::isTableBodyEmpty(int) const
{
    return subtype() != TableIdea || bodyTable()->isBlank();
}

} // namespace Velto::Document
