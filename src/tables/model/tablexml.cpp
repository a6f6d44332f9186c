#include "tables/model/tablexml.h"

#include "foundation/kernel/enums.h"
#include "foundation/kernel/exception.h"
#include "foundation/text/valuetext.h"
#include "tables/model/cellvaluetypes.h"
#include "tables/model/table.h"
#include "tables/model/tablecell.h"
#include "tables/model/tablerowcolumn.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QFile>
#include <QMimeData>
#include <QSaveFile>
#include <QUndoStack>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <limits>

namespace Velto::TableLib {

namespace {

using Enums = Global::Enums;

const char tableContext[] = "Velto::TableLib::Table";
// Deeper nesting than any table file has; the DOM would recurse through it.
const int maxXmlDepth = 256;

QString tableText(const char *text)
{
    return QCoreApplication::translate(tableContext, text);
}

// Where the XML breaks or nests too deeply: reason, line and column; empty reason when sound.
struct XmlProblem
{
    QString reason;
    int line = 0;
    int column = 0;
};

XmlProblem checkNesting(const QByteArray &data)
{
    QXmlStreamReader reader(data);
    int depth = 0;
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::StartElement && ++depth > maxXmlDepth)
            return { tableText("elements nested too deeply"), int(reader.lineNumber()),
                int(reader.columnNumber()) };
        if (token == QXmlStreamReader::EndElement)
            --depth;
    }
    return {};
}

// The first element named name at or below the node, in document order, without recursion.
QDomElement findElement(const QDomNode &start, const QString &name)
{
    QDomNode node = start;
    while (!node.isNull()) {
        if (node.isElement() && node.toElement().tagName() == name)
            return node.toElement();
        if (node.hasChildNodes()) {
            node = node.firstChild();
            continue;
        }
        while (!node.isNull() && node != start && node.nextSibling().isNull())
            node = node.parentNode();
        if (node.isNull() || node == start)
            break;
        node = node.nextSibling();
    }
    return QDomElement();
}

bool lowerTagIs(const QDomElement &element, const char *name)
{
    return element.tagName().toLower() == QLatin1String(name);
}

const QFont &newCellFont()
{
    static const QFont font = TableCell(QUuid(), 0, 0).font();
    return font;
}

// An index attribute, -1 when absent.
int indexAttribute(const QDomElement &element, const QString &name)
{
    return element.hasAttribute(name) ? UIUtil::stringToInt(element.attribute(name)) : -1;
}

Util::Exception tooLarge()
{
    return Util::Exception(
        tableText("The table is larger than %1 columns or %2 rows.").arg(maxTableColumns).arg(maxTableRows));
}

// The grid a "SpreadSheet" element needs: its size, grown to reach every cell. Throws when the
// size, an index or a cell lies beyond the limits.
QSize neededSize(const QDomElement &sheet, const QSize &current)
{
    qint64 columns = current.width();
    qint64 rows = current.height();
    if (sheet.hasAttribute(QStringLiteral("size"))) {
        const QSize size = UIUtil::stringToSize(sheet.attribute(QStringLiteral("size")));
        columns = qMax(0, size.width());
        rows = qMax(0, size.height());
    }
    if (columns > maxTableColumns || rows > maxTableRows)
        throw tooLarge();
    for (QDomElement group = sheet.firstChildElement(); !group.isNull(); group = group.nextSiblingElement()) {
        const QString tag = group.tagName();
        const bool isRows = tag == QLatin1String("Rows");
        if (isRows || tag == QLatin1String("Columns")) {
            const QString attribute = isRows ? QStringLiteral("row") : QStringLiteral("column");
            for (QDomElement item = group.firstChildElement(); !item.isNull();
                 item = item.nextSiblingElement()) {
                if (indexAttribute(item, attribute) >= (isRows ? maxTableRows : maxTableColumns))
                    throw tooLarge();
            }
        } else if (tag == QLatin1String("Cells")) {
            for (QDomElement cell = group.firstChildElement(); !cell.isNull();
                 cell = cell.nextSiblingElement()) {
                const CellCoords coords = CellCoords::fromString(cell.attribute(QStringLiteral("coords")));
                if (!coords.isValid() || coords.row() < 0 || coords.column() < 0)
                    continue;
                if (coords.row() >= maxTableRows || coords.column() >= maxTableColumns)
                    throw tooLarge();
                rows = qMax<qint64>(rows, coords.row() + 1);
                columns = qMax<qint64>(columns, coords.column() + 1);
            }
        }
    }
    return QSize(int(columns), int(rows));
}

void writeDocument(QXmlStreamWriter &writer, const Table &table)
{
    writer.setAutoFormatting(true);
    writer.writeStartDocument(QStringLiteral("1.0"));
    table.writeXml(&writer);
    writer.writeEndDocument();
}

} // namespace

// Properties

void TableProperties::writeXml(QXmlStreamWriter *writer) const
{
    if (!writer)
        return;
    writer->writeAttribute(QStringLiteral("defaultfont"), UIUtil::fontToString(defaultFont()));
    writer->writeAttribute(QStringLiteral("defaultcolor"), UIUtil::colorToString(defaultColor()));
    writer->writeAttribute(
        QStringLiteral("defaultbackgroundcolor"), UIUtil::colorToString(defaultBackgroundColor()));
    writer->writeAttribute(QStringLiteral("defaultalignment"), Enums::alignmentToKeys(defaultAlignment()));
    writer->writeAttribute(QStringLiteral("borderwidth"), UIUtil::intToString(borderLineWidth()));
    writer->writeAttribute(QStringLiteral("cellpadding"), UIUtil::intToString(cellPadding()));
    writer->writeAttribute(QStringLiteral("bordercolor"), UIUtil::colorToString(borderColor()));
}

void TableProperties::readXml(const QDomNode &node)
{
    const QDomElement element = node.toElement();
    if (element.isNull())
        return;
    const auto has = [&element](const char *name) { return element.hasAttribute(QLatin1String(name)); };
    const auto text = [&element](const char *name) { return element.attribute(QLatin1String(name)); };
    if (has("defaultfont"))
        setDefaultFont(UIUtil::stringToFont(text("defaultfont")));
    if (has("defaultcolor"))
        setDefaultColor(UIUtil::stringToColor(text("defaultcolor")));
    if (has("defaultbackgroundcolor"))
        setDefaultBackgroundColor(UIUtil::stringToColor(text("defaultbackgroundcolor")));
    if (has("defaultalignment"))
        setDefaultAlignment(Enums::Alignment(Enums::alignmentFromKeys(text("defaultalignment")) & 0x1ff));
    if (has("borderwidth"))
        setBorderLineWidth(UIUtil::stringToInt(text("borderwidth")));
    if (has("cellpadding"))
        setCellPadding(UIUtil::stringToInt(text("cellpadding")));
    if (has("bordercolor"))
        setBorderColor(UIUtil::stringToColor(text("bordercolor")));
}

// Rows and columns

void TableRowColumn::writeXml(int index, QXmlStreamWriter *writer) const
{
    if (!writer)
        return;
    writer->writeStartElement(elementName());
    writer->writeAttribute(QStringLiteral("id"), UIUtil::uuidToString(uuid()));
    writer->writeAttribute(indexAttributeName(), UIUtil::intToString(index));
    if (size() != -1)
        writer->writeAttribute(sizeAttributeName(), UIUtil::intToString(size()));
    if (!isVisible())
        writer->writeAttribute(QStringLiteral("visible"), UIUtil::boolToString(false));
    writer->writeEndElement();
}

int TableRowColumn::readXml(const QDomNode &node)
{
    const QDomElement element = node.toElement();
    if (element.hasAttribute(sizeAttributeName()))
        setSize(UIUtil::stringToInt(element.attribute(sizeAttributeName())));
    if (element.hasAttribute(QStringLiteral("visible")))
        setVisible(UIUtil::stringToBool(element.attribute(QStringLiteral("visible"))));
    return indexAttribute(element, indexAttributeName());
}

// Cells

void TableCell::writeXml(QXmlStreamWriter *writer) const
{
    if (!writer)
        return;
    writer->writeStartElement(QStringLiteral("Cell"));
    writer->writeAttribute(QStringLiteral("id"), UIUtil::uuidToString(uuid()));
    writer->writeAttribute(QStringLiteral("coords"), m_coords.toString());
    if (m_rowSpan != 1)
        writer->writeAttribute(QStringLiteral("rowspan"), UIUtil::intToString(m_rowSpan));
    if (m_colSpan != 1)
        writer->writeAttribute(QStringLiteral("colspan"), UIUtil::intToString(m_colSpan));
    if (!m_value.isNull())
        writer->writeAttribute(QStringLiteral("value"), m_value.toString());
    if (m_valueType != ValueString)
        writer->writeAttribute(QStringLiteral("valuetype"), valueTypeKey(m_valueType));
    if (!m_formula.isEmpty())
        writer->writeAttribute(QStringLiteral("formula"), m_formula);
    if (!m_name.isEmpty())
        writer->writeAttribute(QStringLiteral("name"), m_name);
    if (m_locked)
        writer->writeAttribute(QStringLiteral("islocked"), UIUtil::boolToString(true));
    if (m_hidden)
        writer->writeAttribute(QStringLiteral("ishidden"), UIUtil::boolToString(true));
    if (m_color != QColor(Qt::black))
        writer->writeAttribute(QStringLiteral("color"), UIUtil::colorToString(m_color));
    if (m_backgroundColor != QColor(Qt::transparent))
        writer->writeAttribute(QStringLiteral("backgroundcolor"), UIUtil::colorToString(m_backgroundColor));
    if (m_font != newCellFont())
        writer->writeAttribute(QStringLiteral("font"), UIUtil::fontToString(m_font));
    if (!m_formatString.isEmpty())
        writer->writeAttribute(QStringLiteral("formatstring"), m_formatString);
    if (!m_inputMask.isEmpty())
        writer->writeAttribute(QStringLiteral("inputmask"), m_inputMask);
    if (m_alignment != (Enums::AlignRight | Enums::AlignHCenter))
        writer->writeAttribute(QStringLiteral("alignment"), Enums::alignmentToKeys(m_alignment));
    if (m_frameStyle != Enums::FrameNone)
        writer->writeAttribute(QStringLiteral("framestyle"), Enums::frameStyleToKeys(m_frameStyle));
    if (m_displayType != DisplayString)
        writer->writeAttribute(QStringLiteral("displaytype"), displayTypeKey(m_displayType));
    if (!m_bibRef.fieldKeys().isEmpty())
        m_bibRef.writeXml(writer);
    writer->writeEndElement();
}

void TableCell::readXml(const QDomNode &node)
{
    const QDomElement element = findElement(node, QStringLiteral("Cell"));
    if (element.isNull())
        return;
    const auto has = [&element](const char *name) { return element.hasAttribute(QLatin1String(name)); };
    const auto text = [&element](const char *name) { return element.attribute(QLatin1String(name)); };
    // Spans end inside the grid; a detached cell inside the largest grid.
    const Table *owner = ownerTable();
    const qint64 rows = owner ? owner->rowCount() : maxTableRows;
    const qint64 columns = owner ? owner->columnCount() : maxTableColumns;
    const auto clipped
        = [](int span, qint64 room) { return int(qBound<qint64>(1, span, qMax<qint64>(1, room))); };
    if (has("rowspan"))
        setRowSpan_p(clipped(UIUtil::stringToInt(text("rowspan")), rows - m_coords.row()));
    if (has("colspan"))
        setColSpan_p(clipped(UIUtil::stringToInt(text("colspan")), columns - m_coords.column()));
    if (has("value"))
        setValue_p(QVariant(text("value")));
    if (has("valuetype"))
        setValueType_p(valueTypeFromKey(text("valuetype")));
    if (has("formula"))
        setFormula_p(text("formula"));
    if (has("name"))
        setName_p(text("name"));
    if (has("islocked"))
        setLocked_p(UIUtil::stringToBool(text("islocked")));
    if (has("ishidden"))
        setHidden_p(UIUtil::stringToBool(text("ishidden")));
    if (has("color"))
        setColor_p(UIUtil::stringToColor(text("color")));
    if (has("backgroundcolor"))
        setBackgroundColor_p(UIUtil::stringToColor(text("backgroundcolor")));
    if (has("font"))
        setFont_p(UIUtil::stringToFont(text("font")));
    if (has("formatstring"))
        setFormatString_p(text("formatstring"));
    if (has("inputmask"))
        setInputMask_p(text("inputmask"));
    if (has("alignment"))
        setAlignment_p(Enums::Alignment(Enums::alignmentFromKeys(text("alignment")) & 0x1ff));
    if (has("framestyle"))
        setFrameStyle_p(Enums::frameStyleFromKeys(text("framestyle")));
    if (has("displaytype"))
        setDisplayType_p(displayTypeFromKey(text("displaytype")));
    const QDomElement ref = element.firstChildElement(QStringLiteral("BibRef"));
    if (!ref.isNull()) {
        BibRefLib::BibRefStruct read;
        read.readXml(ref);
        setBibRef_p(read);
    }
}

// The table

void Table::writeXml(QXmlStreamWriter *writer) const
{
    if (!writer)
        return;
    writer->writeStartElement(QStringLiteral("SpreadSheet"));
    writer->writeAttribute(QStringLiteral("id"), UIUtil::uuidToString(uuid()));
    writer->writeAttribute(
        QStringLiteral("size"), UIUtil::sizeToString(QSize(m_columns.size(), m_rows.size())));
    TableProperties::writeXml(writer);
    writer->writeStartElement(QStringLiteral("Rows"));
    for (int index = 0; index < m_rows.size(); ++index)
        m_rows.at(index)->writeXml(index, writer);
    writer->writeEndElement();
    writer->writeStartElement(QStringLiteral("Columns"));
    for (int index = 0; index < m_columns.size(); ++index)
        m_columns.at(index)->writeXml(index, writer);
    writer->writeEndElement();
    writer->writeStartElement(QStringLiteral("Cells"));
    for (const TableCell *cell : cells(true))
        cell->writeXml(writer);
    writer->writeEndElement();
    writer->writeEndElement();
}

void Table::readXml(const QDomNode &node)
{
    const QDomElement sheet = findElement(node, QStringLiteral("SpreadSheet"));
    if (sheet.isNull())
        return;
    // Everything that can refuse the file is checked before the first change.
    const QSize size = neededSize(sheet, QSize(m_columns.size(), m_rows.size()));

    setState(ItemLoading);
    if (!m_cells.isEmpty()) {
        beginResetModel();
        const QList<TableCell *> old = m_cells.values();
        qDeleteAll(old);
        endResetModel();
    }
    // A missing or unreadable id keeps the table's own: commands find the table by it.
    const QUuid id = UIUtil::stringToUuid(sheet.attribute(QStringLiteral("id")));
    if (!id.isNull())
        setUuid(id);
    setSize(size);
    TableProperties::readXml(sheet);

    const auto freshId = [this](const QUuid &read) {
        return read.isNull() || read == uuid() || m_items.contains(read) ? QUuid::createUuid() : read;
    };
    for (QDomElement group = sheet.firstChildElement(); !group.isNull(); group = group.nextSiblingElement()) {
        const QString tag = group.tagName();
        if (tag == QLatin1String("Cells")) {
            for (QDomElement element = group.firstChildElement(); !element.isNull();
                 element = element.nextSiblingElement()) {
                const CellCoords coords = CellCoords::fromString(element.attribute(QStringLiteral("coords")));
                // Cells left of or above the grid have no place in it.
                if (!coords.isValid() || coords.row() < 0 || coords.column() < 0)
                    continue;
                const QUuid id = freshId(UIUtil::stringToUuid(element.attribute(QStringLiteral("id"))));
                addCell(id, coords)->readXml(element);
            }
        } else if (tag == QLatin1String("Rows") || tag == QLatin1String("Columns")) {
            const bool isRows = tag == QLatin1String("Rows");
            const QString attribute = isRows ? QStringLiteral("row") : QStringLiteral("column");
            for (QDomElement element = group.firstChildElement(); !element.isNull();
                 element = element.nextSiblingElement()) {
                const int index = indexAttribute(element, attribute);
                const int count = isRows ? m_rows.size() : m_columns.size();
                // An index beyond the end would leave a gap: such an element is ignored.
                if (index < 0 || index > count)
                    continue;
                TableRowColumn *item = isRows ? static_cast<TableRowColumn *>(row(index))
                                              : static_cast<TableRowColumn *>(column(index));
                if (!item)
                    item = insertRowColumn_p(isRows, index,
                        freshId(UIUtil::stringToUuid(element.attribute(QStringLiteral("id")))));
                if (item)
                    item->readXml(element);
            }
        }
    }
    setState(ItemLive);
    // Undo after loading must not bring the old contents back over the loaded ones.
    m_macros.clear();
    if (m_undoStack)
        m_undoStack->clear();
}

bool Table::saveToFile(const QString &fileName) const
{
    QSaveFile file(fileName);
    const auto failure = [&] {
        return Util::Exception(tableText("Failed to open file '%1' for writing (reason: '%2')")
                                   .arg(fileName, file.errorString()));
    };
    if (!file.open(QIODevice::WriteOnly))
        throw failure();
    QXmlStreamWriter writer(&file);
    writer.setCodec("UTF-8");
    writeDocument(writer, *this);
    if (writer.hasError() || !file.commit())
        throw failure();
    return true;
}

bool Table::loadFromFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Util::Exception(tableText("Failed to open file '%1' for reading (reason: '%2')")
                                  .arg(fileName, file.errorString()));
    const QByteArray data = file.readAll();
    const auto parseFailure = [&fileName](const QString &reason, int line, int column) {
        return Util::Exception(tableText("Failed to parse file '%1' for (reason: '%2' line: %3 column: %4)")
                                   .arg(fileName, reason)
                                   .arg(line)
                                   .arg(column));
    };
    const XmlProblem nesting = checkNesting(data);
    if (!nesting.reason.isEmpty())
        throw parseFailure(nesting.reason, nesting.line, nesting.column);
    QDomDocument document;
    QString message;
    int line = 0;
    int column = 0;
    if (!document.setContent(data, false, &message, &line, &column))
        throw parseFailure(message, line, column);
    readXml(document);
    return true;
}

QString Table::toXmlString() const
{
    QString text;
    QXmlStreamWriter writer(&text);
    writeDocument(writer, *this);
    return text;
}

void Table::loadFromXmlString(const QString &text)
{
    const QByteArray data = text.toUtf8();
    if (!checkNesting(data).reason.isEmpty())
        return;
    QDomDocument document;
    document.setContent(text);
    try {
        for (QDomNode child = document.firstChild(); !child.isNull(); child = child.nextSibling())
            readXml(child);
    } catch (const Util::Exception &) {
        // A refused table reads nothing.
    }
}

// Clipboard

QString nativeTableMimeType()
{
    return QStringLiteral("application/corvane-table");
}

bool hasNativeTable(const QMimeData *mimeData)
{
    return mimeData && mimeData->hasFormat(nativeTableMimeType());
}

bool writeNativeTable(QMimeData *mimeData, const TableProperties *properties, const QList<TableCell *> &cells,
    const QList<TableRow *> &rows, const QList<TableColumn *> &columns)
{
    if (!mimeData || !properties || cells.isEmpty())
        return false;
    QByteArray data;
    QXmlStreamWriter writer(&data);
    writer.setCodec("UTF-8");
    writer.writeStartDocument(QStringLiteral("1.0"));
    writer.writeStartElement(QStringLiteral("NativeTable"));
    writer.writeStartElement(QStringLiteral("TableProperties"));
    properties->writeXml(&writer);
    writer.writeEndElement();
    writer.writeStartElement(QStringLiteral("Cells"));
    for (const TableCell *cell : cells)
        cell->writeXml(&writer);
    writer.writeEndElement();
    if (!rows.isEmpty()) {
        writer.writeStartElement(QStringLiteral("Rows"));
        for (int index = 0; index < rows.size(); ++index)
            rows.at(index)->writeXml(index, &writer);
        writer.writeEndElement();
    }
    if (!columns.isEmpty()) {
        writer.writeStartElement(QStringLiteral("Columns"));
        for (int index = 0; index < columns.size(); ++index)
            columns.at(index)->writeXml(index, &writer);
        writer.writeEndElement();
    }
    writer.writeEndElement();
    writer.writeEndDocument();
    mimeData->setData(nativeTableMimeType(), data);
    return true;
}

namespace {

// The cells of one "Cells" element of a copy, detached.
void readNativeCells(const QDomElement &group, QList<TableCell *> &cells)
{
    for (QDomElement element = group.firstChildElement(); !element.isNull();
         element = element.nextSiblingElement()) {
        if (!lowerTagIs(element, "cell"))
            continue;
        const CellCoords coords = CellCoords::fromString(element.attribute(QStringLiteral("coords")));
        if (!coords.isValid() || coords.row() < 0 || coords.column() < 0 || coords.row() >= maxTableRows
            || coords.column() >= maxTableColumns)
            continue;
        QUuid id = UIUtil::stringToUuid(element.attribute(QStringLiteral("id")));
        if (id.isNull())
            id = QUuid::createUuid();
        auto *cell = new TableCell(id, coords.row(), coords.column());
        cell->readXml(element);
        cells.append(cell);
    }
}

template <typename Item>
void readNativeItems(const QDomElement &group, const QString &name, QList<Item *> &items)
{
    qDeleteAll(items);
    items.clear();
    for (QDomElement element = group.firstChildElement(name); !element.isNull();
         element = element.nextSiblingElement(name)) {
        auto *item = new Item(nullptr, QUuid::createUuid());
        item->readXml(element);
        items.append(item);
    }
}

} // namespace

bool readNativeTable(const QMimeData *mimeData, TableProperties *properties, QList<TableCell *> &cells,
    QList<TableRow *> &rows, QList<TableColumn *> &columns)
{
    if (!properties || !hasNativeTable(mimeData))
        return false;
    qDeleteAll(cells);
    cells.clear();
    qDeleteAll(rows);
    rows.clear();
    qDeleteAll(columns);
    columns.clear();
    const QByteArray data = mimeData->data(nativeTableMimeType());
    try {
        const XmlProblem nesting = checkNesting(data);
        QDomDocument document;
        QString message = nesting.reason;
        int line = nesting.line;
        int column = nesting.column;
        if (!nesting.reason.isEmpty()
            || !document.setContent(QString::fromUtf8(data), false, &message, &line, &column))
            throw Util::Exception(
                tableText("parsing error %1 at line %2 column %3").arg(message).arg(line).arg(column),
                0x80000001u);
        for (QDomElement top = document.firstChildElement(); !top.isNull(); top = top.nextSiblingElement()) {
            if (!lowerTagIs(top, "nativetable"))
                continue;
            for (QDomElement child = top.firstChildElement(); !child.isNull();
                 child = child.nextSiblingElement()) {
                if (lowerTagIs(child, "tableproperties"))
                    properties->readXml(child);
                else if (lowerTagIs(child, "cells"))
                    readNativeCells(child, cells);
                else if (lowerTagIs(child, "rows"))
                    readNativeItems(child, QStringLiteral("Row"), rows);
                else if (lowerTagIs(child, "columns"))
                    readNativeItems(child, QStringLiteral("Column"), columns);
            }
        }
    } catch (const Util::Exception &) {
        return false;
    }
    return true;
}

} // namespace Velto::TableLib
