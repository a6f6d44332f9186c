/*
 * Writes tables, lines and cells as XML and reads them back from files, strings, DOM nodes and the
 * clipboard. A whole sheet is read in two passes over the same text: checkTableXml() parses it,
 * measures the grid and counts the cells, and only then does readSheet() replace the table's
 * contents, so a refused text leaves the table as it was. The stream helpers for elements rely on
 * one another to leave the reader at the end of the element they were given. Many settings are
 * written only when they differ from the default, and reading leaves a setting without an
 * attribute untouched.
 */
#include "tables/model/tablexml.h"

#include "foundation/kernel/enums.h"
#include "foundation/kernel/exception.h"
#include "foundation/text/valuetext.h"
#include "tables/model/cellvaluetypes.h"
#include "tables/model/table.h"
#include "tables/model/tablecell.h"
#include "tables/model/tablerowcolumn.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDomDocument>
#include <QFile>
#include <QMimeData>
#include <QSaveFile>
#include <QTextStream>
#include <QUndoStack>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cmath>
#include <limits>

namespace Velto::TableLib {

namespace {

using Enums = Global::Enums;

// The same context as Table's own tr(), so that the free functions here find the same
// translations.
const char tableContext[] = "Velto::TableLib::Table";
// Deeper nesting than any table file has.
const int maxXmlDepth = 256;

QString tableText(const char *text)
{
    return QCoreApplication::translate(tableContext, text);
}

// Names are matched as written, prefixes included: no namespace processing.
QXmlStreamReader *prepared(QXmlStreamReader *reader)
{
    reader->setNamespaceProcessing(false);
    return reader;
}

bool nameIs(const QXmlStreamReader &reader, QLatin1String name)
{
    return reader.qualifiedName() == name;
}

bool lowerNameIs(const QXmlStreamReader &reader, QLatin1String name)
{
    return reader.qualifiedName().compare(name, Qt::CaseInsensitive) == 0;
}

// The attributes of a DOM element or of a stream reader's start element.
class XmlAttributes
{
public:
    explicit XmlAttributes(const QDomElement &element)
        : m_element(element)
        , m_isElement(true)
    { }
    explicit XmlAttributes(const QXmlStreamAttributes &attributes)
        : m_attributes(attributes)
    { }
    bool has(QLatin1String name) const
    {
        return m_isElement ? m_element.hasAttribute(name) : m_attributes.hasAttribute(name);
    }
    QString text(QLatin1String name) const
    {
        return m_isElement ? m_element.attribute(name) : m_attributes.value(name).toString();
    }
    bool has(const QString &name) const
    {
        return m_isElement ? m_element.hasAttribute(name) : m_attributes.hasAttribute(name);
    }
    QString text(const QString &name) const
    {
        return m_isElement ? m_element.attribute(name) : m_attributes.value(name).toString();
    }

private:
    // m_isElement tells which of the two members holds the attributes; the other stays empty.
    QDomElement m_element;
    QXmlStreamAttributes m_attributes;
    bool m_isElement = false;
};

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
        // Climbs from the last child until some ancestor has a next sibling, but not above start.
        // For a start A with children B and D, where B holds C, the order is A, B, C, then up to B
        // and on to D; from D the climb reaches A and the search ends.
        while (!node.isNull() && node != start && node.nextSibling().isNull())
            node = node.parentNode();
        if (node.isNull() || node == start)
            break;
        node = node.nextSibling();
    }
    return QDomElement();
}

// Moves the reader to the next start element at or below the depth it was at; false at the end of the
// element that encloses the reader's position (or of the document).
bool nextStartElement(QXmlStreamReader &reader, int &depth)
{
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            return true;
        }
        // depth counts the elements entered since the caller set it to 0. An end at depth 0
        // therefore belongs to the enclosing element, and the -1 it leaves ends the walk.
        if (token == QXmlStreamReader::EndElement && --depth < 0)
            return false;
    }
    return false;
}

// The child start elements of the element the reader is at, one per call; false after its end.
bool nextChildElement(QXmlStreamReader &reader)
{
    // Works if the previous child was read or skipped to its end. Otherwise that child's own
    // children would pass for siblings, and its end for the end of the parent. A parse error makes
    // atEnd() true, so it ends the loop too.
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::StartElement)
            return true;
        if (token == QXmlStreamReader::EndElement)
            return false;
    }
    return false;
}

// Looks at values of type double alone; a text such as "nan" stays a text and is stored as it is.
bool isNonFiniteNumber(const QVariant &value)
{
    return value.userType() == QMetaType::Double && !std::isfinite(value.toDouble());
}

// Taken from a throwaway cell on first use and kept, so that "font" is left out exactly when a
// cell's font equals the one such a new cell starts with.
const QFont &newCellFont()
{
    static const QFont font = TableCell(QUuid(), 0, 0).font();
    return font;
}

// An index attribute, -1 when absent.
int indexAttribute(const XmlAttributes &attributes, const QString &name)
{
    return attributes.has(name) ? UIUtil::stringToInt(attributes.text(name)) : -1;
}

Util::Exception tooManyCells()
{
    return Util::Exception(tableText("The table has more than %1 cells.").arg(maxTableCells));
}

bool insideLimits(const CellCoords &coords)
{
    // Rows and columns count from 0, so the last place allowed is row maxTableRows - 1 and column
    // maxTableColumns - 1.
    return coords.isValid() && coords.row() >= 0 && coords.column() >= 0 && coords.row() < maxTableRows
        && coords.column() < maxTableColumns;
}

void readPropertyAttributes(TableProperties &properties, const XmlAttributes &attributes)
{
    const auto has = [&attributes](const char *name) { return attributes.has(QLatin1String(name)); };
    const auto text = [&attributes](const char *name) { return attributes.text(QLatin1String(name)); };
    if (has("defaultfont"))
        properties.setDefaultFont(UIUtil::stringToFont(text("defaultfont")));
    if (has("defaultcolor"))
        properties.setDefaultColor(UIUtil::stringToColor(text("defaultcolor")));
    if (has("defaultbackgroundcolor"))
        properties.setDefaultBackgroundColor(UIUtil::stringToColor(text("defaultbackgroundcolor")));
    // The mask lets the lowest nine bits through: a combined key value of 0x201 would become
    // 0x001.
    if (has("defaultalignment"))
        properties.setDefaultAlignment(
            Enums::Alignment(Enums::alignmentFromKeys(text("defaultalignment")) & 0x1ff));
    if (has("borderwidth"))
        properties.setBorderLineWidth(UIUtil::stringToInt(text("borderwidth")));
    if (has("cellpadding"))
        properties.setCellPadding(UIUtil::stringToInt(text("cellpadding")));
    if (has("bordercolor"))
        properties.setBorderColor(UIUtil::stringToColor(text("bordercolor")));
}

int readRowColumnAttributes(TableRowColumn &item, const XmlAttributes &attributes)
{
    // The item names its own attributes, "height" and "row" or "width" and "column", so one
    // function serves both kinds. The index is merely returned: a line cannot move itself, and its
    // place is up to the caller.
    const QString sizeName = item.sizeAttributeName();
    if (attributes.has(sizeName))
        item.setSize(UIUtil::stringToInt(attributes.text(sizeName)));
    if (attributes.has(QLatin1String("visible")))
        item.setVisible(UIUtil::stringToBool(attributes.text(QLatin1String("visible"))));
    return indexAttribute(attributes, item.indexAttributeName());
}

// Everything of a "Cell" element but its reference; spans end inside the grid, a detached cell's inside
// the largest grid.
void readCellAttributes(TableCell &cell, const XmlAttributes &attributes)
{
    const auto has = [&attributes](const char *name) { return attributes.has(QLatin1String(name)); };
    const auto text = [&attributes](const char *name) { return attributes.text(QLatin1String(name)); };
    // A cell from the clipboard has no parent yet and is measured against the largest grid. For a
    // cell in a table, the grid must have its final size before this runs, or spans would be cut
    // too short.
    const Table *owner = cell.parentItem() ? cell.parentItem()->toTable() : nullptr;
    const qint64 rows = owner ? owner->rowCount() : maxTableRows;
    const qint64 columns = owner ? owner->columnCount() : maxTableColumns;
    // In a grid of 10 rows, a cell in row 8 has room for 2, so a rowspan of 5 becomes 2 and one of
    // 0 becomes 1. The inner qMax keeps the upper bound from falling below the lower one, which
    // qBound requires.
    const auto clipped
        = [](int span, qint64 room) { return int(qBound<qint64>(1, span, qMax<qint64>(1, room))); };
    if (has("rowspan"))
        cell.setRowSpan_p(clipped(UIUtil::stringToInt(text("rowspan")), rows - cell.coords().row()));
    if (has("colspan"))
        cell.setColSpan_p(clipped(UIUtil::stringToInt(text("colspan")), columns - cell.coords().column()));
    // Goes in as plain text; what kind of value it stands for is told separately by "valuetype".
    if (has("value"))
        cell.setValue_p(QVariant(text("value")));
    if (has("valuetype"))
        cell.setValueType_p(valueTypeFromKey(text("valuetype")));
    if (has("formula"))
        cell.setFormula_p(text("formula"));
    if (has("name"))
        cell.setName_p(text("name"));
    if (has("islocked"))
        cell.setLocked_p(UIUtil::stringToBool(text("islocked")));
    if (has("ishidden"))
        cell.setHidden_p(UIUtil::stringToBool(text("ishidden")));
    if (has("color"))
        cell.setColor_p(UIUtil::stringToColor(text("color")));
    if (has("backgroundcolor"))
        cell.setBackgroundColor_p(UIUtil::stringToColor(text("backgroundcolor")));
    if (has("font"))
        cell.setFont_p(UIUtil::stringToFont(text("font")));
    if (has("formatstring"))
        cell.setFormatString_p(text("formatstring"));
    if (has("inputmask"))
        cell.setInputMask_p(text("inputmask"));
    if (has("alignment"))
        cell.setAlignment_p(Enums::Alignment(Enums::alignmentFromKeys(text("alignment")) & 0x1ff));
    if (has("framestyle"))
        cell.setFrameStyle_p(Enums::frameStyleFromKeys(text("framestyle")));
    if (has("displaytype"))
        cell.setDisplayType_p(displayTypeFromKey(text("displaytype")));
}

// The reader is at a "Cell" element: its attributes, then its first "BibRef" child; leaves the reader
// at the element's end.
void readCellElement(QXmlStreamReader &reader, TableCell &cell)
{
    // The attributes have to be read first, because the reader drops them as soon as it moves on
    // to a child.
    readCellAttributes(cell, XmlAttributes(reader.attributes()));
    bool refRead = false;
    while (nextChildElement(reader)) {
        if (!refRead && nameIs(reader, QLatin1String("BibRef"))) {
            BibRefLib::BibRefStruct read;
            // The loop counts on this call ending at the end of "BibRef"; a further "BibRef" is
            // skipped like an unknown element.
            read.readXml(&reader);
            cell.setBibRef_p(read);
            refRead = true;
        } else {
            reader.skipCurrentElement();
        }
    }
}

// The reader is at a child of "Cells": the first "Cell" element at or below it is read; leaves the
// reader at the child's end.
void readCellContent(QXmlStreamReader &reader, TableCell &cell)
{
    if (nameIs(reader, QLatin1String("Cell"))) {
        readCellElement(reader, cell);
        return;
    }
    int depth = 0;
    bool read = false;
    // Goes on after the cell has been read, so that the rest of the child is consumed and the
    // caller finds the reader at its end.
    while (nextStartElement(reader, depth)) {
        if (!read && nameIs(reader, QLatin1String("Cell"))) {
            readCellElement(reader, cell);
            read = true;
            // readCellElement() has consumed the end of "Cell", whose start had raised depth to 1.
            // Back at 0, the end of the surrounding child gives -1 and stops the walk; without
            // this step the walk would run on into the next sibling.
            --depth;
        }
    }
}

// The first "SpreadSheet" element as the first pass finds it: the grid it needs, within the limits and
// grown to reach every cell inside them, and the number of those cells.
struct SheetCheck
{
    // Set at the start of the element, whereas size is filled at its end. A text that breaks off
    // in between fails the check, so an unfilled size is not used.
    bool found = false;
    QSize size;
    int cellCount = 0;
};

// The first pass over a table text: it must parse and nest no deeper than the limit (0: no limit);
// false when not, with the reason, line and column in the reader. With check, the first
// "SpreadSheet" element is checked too.
bool checkTableXml(QXmlStreamReader &reader, int depthLimit, const QSize &current, SheetCheck *check)
{
    enum Group
    {
        OtherGroup,
        RowsGroup,
        ColumnsGroup,
        CellsGroup
    };
    // The root element has depth 1. sheetDepth is the depth of "SpreadSheet" while the walk is
    // inside it and -1 outside, which no depth of an open element equals.
    int depth = 0;
    int sheetDepth = -1;
    Group group = OtherGroup;
    // A sheet without a "size" attribute starts from the table's present size and can only grow
    // from there.
    qint64 columns = current.width();
    qint64 rows = current.height();
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::EndElement) {
            // depth is lowered after this test, so here it is still that of the element being
            // closed. check is not null at this point, since sheetDepth is set only when there is
            // one.
            if (depth == sheetDepth) {
                sheetDepth = -1;
                check->size = QSize(int(columns), int(rows));
            }
            --depth;
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        // The increment comes first so that depth is counted even when the limit is 0.
        // raiseError() makes the reader report the reason and position just as for a syntax error.
        if (++depth > depthLimit && depthLimit > 0) {
            reader.raiseError(tableText("elements nested too deeply"));
            return false;
        }
        if (sheetDepth < 0) {
            // Later sheets and elements outside the sheet are still parsed and counted for depth,
            // but their contents are not looked at.
            if (!check || check->found || !nameIs(reader, QLatin1String("SpreadSheet")))
                continue;
            check->found = true;
            sheetDepth = depth;
            const XmlAttributes attributes(reader.attributes());
            if (attributes.has(QLatin1String("size"))) {
                const QSize size = UIUtil::stringToSize(attributes.text(QLatin1String("size")));
                columns = qBound(0, size.width(), maxTableColumns);
                rows = qBound(0, size.height(), maxTableRows);
            }
        } else if (depth == sheetDepth + 1) {
            // Set at each direct child of the sheet and valid for the grandchildren that follow,
            // until the next direct child begins.
            group = nameIs(reader, QLatin1String("Rows"))  ? RowsGroup
                : nameIs(reader, QLatin1String("Columns")) ? ColumnsGroup
                : nameIs(reader, QLatin1String("Cells"))   ? CellsGroup
                                                           : OtherGroup;
        } else if (depth == sheetDepth + 2 && group == CellsGroup) {
            // A cell outside the largest grid has no place in any table: it is left out.
            const CellCoords coords
                = CellCoords::fromString(reader.attributes().value(QLatin1String("coords")));
            if (!insideLimits(coords))
                continue;
            // readSheet() applies the same limits to the same elements, whatever their name, so
            // this number matches the cells it adds and the grid has room for them all. With a
            // size of 3 columns and 2 rows, a cell at C5 has row 4 and column 2 and makes it 3 by
            // 5.
            ++check->cellCount;
            rows = qMax<qint64>(rows, coords.row() + 1);
            columns = qMax<qint64>(columns, coords.column() + 1);
        }
    }
    return !reader.hasError();
}

void writeDocument(QXmlStreamWriter &writer, const Table &table)
{
    // The line breaks and indents this adds do no harm when reading, as the readers here react to
    // start and end elements and pass over the text between them.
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
    // Writes into the start element that the caller has just opened, so it must be called before
    // that element gets a child.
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
    // A node that is no element converts to a null element, and the properties stay as they are.
    const QDomElement element = node.toElement();
    if (!element.isNull())
        readPropertyAttributes(*this, XmlAttributes(element));
}

// Rows and columns

void TableRowColumn::writeXml(int index, QXmlStreamWriter *writer) const
{
    if (!writer)
        return;
    writer->writeStartElement(elementName());
    writer->writeAttribute(QStringLiteral("id"), UIUtil::uuidToString(uuid()));
    // The index comes from the caller: in a sheet it is the line's place in the table, in a
    // clipboard copy its place among the copied lines.
    writer->writeAttribute(indexAttributeName(), UIUtil::intToString(index));
    // A missing size attribute leaves the -1 of a new line in place when it is read back.
    if (size() != -1)
        writer->writeAttribute(sizeAttributeName(), UIUtil::intToString(size()));
    if (!isVisible())
        writer->writeAttribute(QStringLiteral("visible"), UIUtil::boolToString(false));
    writer->writeEndElement();
}

int TableRowColumn::readXml(const QDomNode &node)
{
    return readRowColumnAttributes(*this, XmlAttributes(node.toElement()));
}

// Cells

void TableCell::writeXml(QXmlStreamWriter *writer) const
{
    if (!writer)
        return;
    writer->writeStartElement(QStringLiteral("Cell"));
    writer->writeAttribute(QStringLiteral("id"), UIUtil::uuidToString(uuid()));
    writer->writeAttribute(QStringLiteral("coords"), m_coords.toString());
    // From here on an attribute is written only when it differs from the default. Reading does not
    // set what is missing, so these defaults must agree with what a new TableCell starts with; a
    // changed default would alter the meaning of files already saved.
    if (m_rowSpan != 1)
        writer->writeAttribute(QStringLiteral("rowspan"), UIUtil::intToString(m_rowSpan));
    if (m_colSpan != 1)
        writer->writeAttribute(QStringLiteral("colspan"), UIUtil::intToString(m_colSpan));
    // An error value is no number to store: the formula gives it again when the table is read.
    if (!m_value.isNull())
        writer->writeAttribute(QStringLiteral("value"),
            valueErrorText().isEmpty() && !isNonFiniteNumber(m_value) ? m_value.toString()
                                                                      : QStringLiteral("0"));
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
    // The reference is a child element and has to come after the last attribute, because the
    // stream writer accepts no attributes once a child has begun.
    if (!m_bibRef.fieldKeys().isEmpty())
        m_bibRef.writeXml(writer);
    writer->writeEndElement();
}

void TableCell::readXml(const QDomNode &node)
{
    // The id and place in the element are not taken over: the cell keeps its own, and a node
    // without a "Cell" changes nothing.
    const QDomElement element = findElement(node, QStringLiteral("Cell"));
    if (element.isNull())
        return;
    readCellAttributes(*this, XmlAttributes(element));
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
    // QSize holds the columns as width and the rows as height, here and wherever the size is read.
    writer->writeStartElement(QStringLiteral("SpreadSheet"));
    writer->writeAttribute(QStringLiteral("id"), UIUtil::uuidToString(uuid()));
    writer->writeAttribute(
        QStringLiteral("size"), UIUtil::sizeToString(QSize(m_columnLines.count, m_rowLines.count)));
    TableProperties::writeXml(writer);
    // Plain lines are left out: the size makes them.
    const auto writeLines = [writer](const Lines &list, const QString &name) {
        writer->writeStartElement(name);
        for (auto it = list.items.constBegin(); it != list.items.constEnd(); ++it) {
            // Because of the gaps this leaves, the index attribute and not the order tells where a
            // line belongs.
            if (it.value()->size() != -1 || !it.value()->isVisible())
                it.value()->writeXml(it.key(), writer);
        }
        writer->writeEndElement();
    };
    writeLines(m_rowLines, QStringLiteral("Rows"));
    writeLines(m_columnLines, QStringLiteral("Columns"));
    writer->writeStartElement(QStringLiteral("Cells"));
    for (const TableCell *cell : cells(true))
        cell->writeXml(writer);
    writer->writeEndElement();
    writer->writeEndElement();
}

void Table::readXml(const QDomNode &node)
{
    // The node's text goes through the reader that files take; a DOM has no nesting to fear.
    QString text;
    QTextStream stream(&text);
    // The indent of -1 makes the DOM add no white space of its own.
    node.save(stream, -1);
    stream.flush();
    QXmlStreamReader check(text);
    QXmlStreamReader read(text);
    // A text that does not parse leaves the table unchanged without notice here, while too many
    // cells throw an exception through to the caller.
    readSheetXml(check, read, 0);
}

bool Table::readSheetXml(QXmlStreamReader &check, QXmlStreamReader &read, int depthLimit)
{
    SheetCheck sheet;
    if (!checkTableXml(*prepared(&check), depthLimit, QSize(m_columnLines.count, m_rowLines.count), &sheet))
        return false;
    // A well-formed text without a sheet counts as read and changes nothing.
    if (!sheet.found)
        return true;
    // Everything that can refuse the sheet is known before the first change.
    if (sheet.cellCount > maxTableCells)
        throw tooManyCells();
    prepared(&read);
    // The second reader starts again from the beginning and stops at the first "SpreadSheet" in
    // document order, at whatever depth, which is the one the check measured.
    while (!read.atEnd()) {
        if (read.readNext() == QXmlStreamReader::StartElement && nameIs(read, QLatin1String("SpreadSheet"))) {
            readSheet(read, sheet.size, sheet.cellCount);
            break;
        }
    }
    return true;
}

void Table::readSheet(QXmlStreamReader &reader, const QSize &size, int cellCount)
{
    // Whatever the state was before, the table is live when this function ends; in between,
    // setters find it loading.
    setState(ItemLoading);
    if (!m_cells.isEmpty()) {
        beginModelReset();
        // The list is a separate copy, so qDeleteAll() does not walk m_cells while its cells are
        // being destroyed.
        const QList<TableCell *> old = m_cells.values();
        qDeleteAll(old);
        endModelReset();
    }
    const XmlAttributes attributes(reader.attributes());
    // A missing or unreadable id keeps the table's own: commands find the table by it.
    const QUuid id = UIUtil::stringToUuid(attributes.text(QLatin1String("id")));
    if (!id.isNull())
        setUuid(id);
    // The grid takes the size without undo steps (none would be kept) and reports once.
    const int oldRows = m_rowLines.count;
    const int oldColumns = m_columnLines.count;
    // The size was already bounded by the check; bounding it again makes this function hold the
    // limits by itself.
    const int rows = qBound(0, size.height(), maxTableRows);
    const int columns = qBound(0, size.width(), maxTableColumns);
    beginModelReset();
    resizeLines(true, rows);
    resizeLines(false, columns);
    endModelReset();
    if (rows != oldRows || columns != oldColumns)
        emitSizeChanged();
    // Lines come and go at the end of the grid: from 4 to 10 rows reports 6 inserted at 4, from 10
    // to 4 reports 6 removed at 4.
    if (rows > oldRows)
        emit tableRowsInserted(oldRows, rows - oldRows);
    else if (rows < oldRows)
        emit tableRowsRemoved(rows, oldRows - rows);
    if (columns > oldColumns)
        emit tableColsInserted(oldColumns, columns - oldColumns);
    else if (columns < oldColumns)
        emit tableColsRemoved(columns, oldColumns - columns);
    readPropertyAttributes(*this, attributes);
    m_positions.reserve(cellCount);
    // m_items holds rows and columns besides the cells, so the number of new cells is added to
    // what is there.
    m_items.reserve(m_items.size() + cellCount);

    // An id can be used if it is not null, not the table's own and not taken by another item; a
    // second item with the same id gets a new one. Since a new id differs from the one read,
    // comparing result and argument also tells whether the read id was usable, which the line code
    // below relies on.
    const auto freshId = [this](const QUuid &read) {
        return read.isNull() || read == uuid() || m_items.contains(read) ? QUuid::createUuid() : read;
    };
    while (nextChildElement(reader)) {
        const bool isCells = nameIs(reader, QLatin1String("Cells"));
        const bool isRows = !isCells && nameIs(reader, QLatin1String("Rows"));
        // The groups may come in whatever order, because the grid already has its final size;
        // unknown ones are skipped whole.
        if (!isCells && !isRows && !nameIs(reader, QLatin1String("Columns"))) {
            reader.skipCurrentElement();
            continue;
        }
        const QString attribute = isRows ? QStringLiteral("row") : QStringLiteral("column");
        while (nextChildElement(reader)) {
            if (isCells) {
                CellCoords coords;
                QUuid cellId;
                {
                    // Let go before reading on: while a copy lives, the reader copies its buffer.
                    const QXmlStreamAttributes attributes = reader.attributes();
                    coords = CellCoords::fromString(attributes.value(QLatin1String("coords")));
                    cellId = QUuid::fromString(attributes.value(QLatin1String("id")));
                }
                // Cells outside the largest grid have no place in it.
                if (!insideLimits(coords))
                    reader.skipCurrentElement();
                else
                    readCellContent(reader, *addCell(freshId(cellId), coords));
                continue;
            }
            {
                // The block ends before skipCurrentElement() so that this copy of the attributes
                // is gone by then, for the reason given for the cells.
                const XmlAttributes attributes(reader.attributes());
                const int index = indexAttribute(attributes, attribute);
                const int count = isRows ? m_rowLines.count : m_columnLines.count;
                // An index beyond the end would leave a gap: such an element is ignored. A plain
                // line needs no object.
                const QString sizeName = isRows ? QStringLiteral("height") : QStringLiteral("width");
                // Plain means no size, or a size of -1, together with a line that is visible or
                // says nothing about it.
                const bool plain
                    = (!attributes.has(sizeName) || UIUtil::stringToInt(attributes.text(sizeName)) == -1)
                    && (!attributes.has(QLatin1String("visible"))
                        || UIUtil::stringToBool(attributes.text(QLatin1String("visible"))));
                // With 5 lines, index 5 appends one and index 6 is ignored. The second bound keeps
                // such an append within the largest grid.
                if (!plain && index >= 0 && index <= count
                    && index < (isRows ? maxTableRows : maxTableColumns)) {
                    // Null for a line that exists by count alone and has no object yet. The casts
                    // give both branches the common base type that the conditional operator needs.
                    TableRowColumn *item = isRows ? static_cast<TableRowColumn *>(row(index))
                                                  : static_cast<TableRowColumn *>(column(index));
                    const QUuid readId = UIUtil::stringToUuid(attributes.text(QLatin1String("id")));
                    if (!item) {
                        item = insertRowColumn_p(isRows, index, freshId(readId));
                    } else if (freshId(readId) == readId) {
                        // The grid made the item with an id of its own; the file's id keeps the
                        // table the same from one save to the next.
                        m_items.remove(item->uuid());
                        // m_items is keyed by uuid, so the entry is removed under the old id
                        // before the item changes it and is then entered under the new one.
                        item->setUuid(readId);
                        m_items.insert(readId, item);
                    }
                    if (item)
                        readRowColumnAttributes(*item, attributes);
                }
            }
            reader.skipCurrentElement();
        }
    }
    setState(ItemLive);
    // Undo after loading must not bring the old contents back over the loaded ones.
    m_macros.clear();
    // A table may have no undo stack.
    if (m_undoStack)
        m_undoStack->clear();
}

bool Table::saveToFile(const QString &fileName) const
{
    // QSaveFile writes to a temporary file and puts it in place of the target at commit(). If
    // anything fails before that, an existing file keeps its old contents.
    QSaveFile file(fileName);
    // A lambda, so that errorString() is asked at the moment of failure and not before anything
    // has happened.
    const auto failure = [&] {
        return Util::Exception(tableText("Failed to open file '%1' for writing (reason: '%2')")
                                   .arg(fileName, file.errorString()));
    };
    if (!file.open(QIODevice::WriteOnly))
        throw failure();
    QXmlStreamWriter writer(&file);
    // Set before the document starts, because the XML declaration names the encoding.
    writer.setCodec("UTF-8");
    writeDocument(writer, *this);
    // The writer is asked first: after a failed write commit() is not called, and the incomplete
    // file does not replace the old one.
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
    // One copy of the bytes for both passes, so that both read the same; through buffers, so that
    // neither reader decodes the whole text at once.
    QByteArray data = file.readAll();
    // Both buffers work on data through a pointer, so it must outlive them and stay unchanged
    // while they are open.
    QBuffer checkBuffer(&data);
    QBuffer readBuffer(&data);
    checkBuffer.open(QIODevice::ReadOnly);
    readBuffer.open(QIODevice::ReadOnly);
    QXmlStreamReader check(&checkBuffer);
    QXmlStreamReader read(&readBuffer);
    // The message comes from check, the reader that met the error; read has not moved yet. Nesting
    // beyond the limit arrives here as well, with the reason raised by the check.
    if (!readSheetXml(check, read, maxXmlDepth))
        throw Util::Exception(tableText("Failed to parse file '%1' for (reason: '%2' line: %3 column: %4)")
                                  .arg(fileName, check.errorString())
                                  .arg(check.lineNumber())
                                  .arg(check.columnNumber()));
    // Reading reports nothing cell by cell; an owner of a live table (a table idea) hears of the new
    // contents once.
    if (isLive()) {
        emit contentsChanged();
        emit decorationChanged();
    }
    return true;
}

QString Table::toXmlString() const
{
    QString text;
    QXmlStreamWriter writer(&text);
    writeDocument(writer, *this);
    return text;
}

bool Table::loadFromXmlString(const QString &text)
{
    QXmlStreamReader check(text);
    QXmlStreamReader read(text);
    try {
        readSheetXml(check, read, maxXmlDepth);
    } catch (const Util::Exception &) {
        // A refused table reads nothing.
        return false;
    }
    return true;
}

// Clipboard

QString nativeTableMimeType()
{
    return QStringLiteral("application/corvane-table");
}

bool hasNativeTable(const QMimeData *mimeData)
{
    // A null pointer counts as having no table, which readNativeTable() relies on.
    return mimeData && mimeData->hasFormat(nativeTableMimeType());
}

bool writeNativeTable(QMimeData *mimeData, const TableProperties *properties, const QList<TableCell *> &cells,
    const QList<TableRow *> &rows, const QList<TableColumn *> &columns)
{
    // When this refuses, mimeData has not been touched; it is filled at the very end, once the
    // document is complete.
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
        // Plain lines are written too, unlike in a saved table, since a copied line is known by
        // its place in the list. The index therefore counts from 0 within the copy and says
        // nothing about the source table.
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

// The cells of one "Cells" element of a copy, detached; the reader is at the element.
void readNativeCells(QXmlStreamReader &reader, QList<TableCell *> &cells)
{
    while (nextChildElement(reader)) {
        const QXmlStreamAttributes attributes = reader.attributes();
        const CellCoords coords = CellCoords::fromString(attributes.value(QLatin1String("coords")));
        if (!lowerNameIs(reader, QLatin1String("cell")) || !coords.isValid() || coords.row() < 0
            || coords.column() < 0 || coords.row() >= maxTableRows || coords.column() >= maxTableColumns) {
            reader.skipCurrentElement();
            continue;
        }
        // The id of the copied cell is kept, and a new one is made only when it is missing or
        // unreadable.
        QUuid id = UIUtil::stringToUuid(attributes.value(QLatin1String("id")).toString());
        if (id.isNull())
            id = QUuid::createUuid();
        auto *cell = new TableCell(id, coords.row(), coords.column());
        // Appended before its contents are read, so that the caller's list already owns the cell
        // if reading throws.
        cells.append(cell);
        readCellContent(reader, *cell);
    }
}

// The "Row" or "Column" children of a copy's "Rows" or "Columns" element replace the items.
template <typename Item>
void readNativeItems(QXmlStreamReader &reader, QLatin1String name, QList<Item *> &items)
{
    qDeleteAll(items);
    items.clear();
    while (nextChildElement(reader)) {
        if (nameIs(reader, name)) {
            // A line without a table and with an id of its own, so that it cannot clash with the
            // line it was copied from. Its index() is -1 until it belongs to a table.
            auto *item = new Item(nullptr, QUuid::createUuid());
            items.append(item);
            // The returned index is not needed, as the order of the elements becomes the order of
            // the list.
            readRowColumnAttributes(*item, XmlAttributes(reader.attributes()));
        }
        // Moves to the end of the element in both cases, since a line is read from its attributes
        // alone.
        reader.skipCurrentElement();
    }
}

} // namespace

bool readNativeTable(const QMimeData *mimeData, TableProperties *properties, QList<TableCell *> &cells,
    QList<TableRow *> &rows, QList<TableColumn *> &columns)
{
    // The lists are still untouched when this refuses. From here on they are treated as owning
    // their items: what they hold is deleted, and what they receive is the caller's to delete.
    if (!properties || !hasNativeTable(mimeData))
        return false;
    qDeleteAll(cells);
    cells.clear();
    qDeleteAll(rows);
    rows.clear();
    qDeleteAll(columns);
    columns.clear();
    const QString text = QString::fromUtf8(mimeData->data(nativeTableMimeType()));
    QXmlStreamReader check(text);
    // Passing no SheetCheck limits this pass to syntax and depth. A text that fails it gives empty
    // lists and unchanged properties, not half a copy.
    if (!checkTableXml(*prepared(&check), maxXmlDepth, QSize(), nullptr))
        return false;
    QXmlStreamReader reader(text);
    prepared(&reader);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        // Skipping takes the contents along, so a "NativeTable" inside some other root element is
        // not found. The result is still true then, with empty lists.
        if (!lowerNameIs(reader, QLatin1String("nativetable"))) {
            reader.skipCurrentElement();
            continue;
        }
        while (nextChildElement(reader)) {
            if (lowerNameIs(reader, QLatin1String("tableproperties"))) {
                // Properties that the copy does not mention keep the values the caller passed in.
                readPropertyAttributes(*properties, XmlAttributes(reader.attributes()));
                reader.skipCurrentElement();
            } else if (lowerNameIs(reader, QLatin1String("cells"))) {
                readNativeCells(reader, cells);
            } else if (lowerNameIs(reader, QLatin1String("rows"))) {
                readNativeItems(reader, QLatin1String("Row"), rows);
            } else if (lowerNameIs(reader, QLatin1String("columns"))) {
                readNativeItems(reader, QLatin1String("Column"), columns);
            } else {
                reader.skipCurrentElement();
            }
        }
    }
    return true;
}

} // namespace Velto::TableLib
