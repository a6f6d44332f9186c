/*
 * Reads xlsx workbooks out of their zip archive: it lists the sheet names and turns one sheet into
 * cells with values, formulas and styles, plus the extent of the grid they cover. The constructor
 * opens the archive and finds the "xl" folder, from which the later reads start. Reading a sheet
 * first loads the shared strings and styles, then locates the sheet's part and streams its cells,
 * resolving their numbers against those two lists. The workbook, relationship and style parts go
 * through a DOM, while shared strings and sheets are only streamed. Nothing is cached between
 * calls, and broken XML ends a call with a Util::Exception.
 */
#include "tables/model/xlsxworkbook.h"

#include "foundation/io/zip.h"
#include "foundation/kernel/exception.h"
#include "foundation/text/valuetext.h"
#include "tables/model/tablexml.h"

#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QHash>
#include <QXmlStreamReader>

namespace Velto::TableLib {

namespace {

// Deeper than any SpreadsheetML part nests; the DOM would recurse through deeper trees.
const int maxXlsxDepth = 256;

// The text itself is the lookup key within the "TableLib::Table" context, so rewording a message
// here loses its translation and shows the new English text instead.
QString xlsxText(const char *text)
{
    return QCoreApplication::translate("TableLib::Table", text);
}

Util::Exception parseError(const QString &reason, const QString &partName)
{
    // The two-argument arg() fills both markers in one pass, so a "%2" that happens to occur in
    // the reason is not replaced by the part name.
    return Util::Exception(xlsxText("Error '%1' when parsing %2 file").arg(reason, partName));
}

// Also after a loop: a reader that fails inside a skipped element ends the loop quietly.
void throwOnError(const QXmlStreamReader &reader, const QString &partName)
{
    if (reader.hasError())
        throw parseError(reader.errorString(), partName);
}

// xsd:boolean as the writers use it: Excel writes "1", Calc "true".
bool isTrue(const QString &text)
{
    return text == QLatin1String("1") || text == QLatin1String("true");
}

// An on/off element such as <b/> or <b val="0"/>: present means on unless its value says off.
bool isOn(const QDomElement &element)
{
    // A missing attribute reads as a null string, which equals none of the three words and so
    // means on. The "none" is there for underlines, where val names a line style: <u/> and <u
    // val="double"/> are on, <u val="none"/> is off.
    const QString value = element.attribute(QStringLiteral("val"));
    return value != QLatin1String("0") && value != QLatin1String("false") && value != QLatin1String("none");
}

// Steps a stream reader to its next token and refuses what the DOM or the parser should not meet:
// document type declarations (entity expansion) and nesting beyond the limit.
QXmlStreamReader::TokenType nextToken(QXmlStreamReader &reader, int &depth, const QString &partName)
{
    const QXmlStreamReader::TokenType token = reader.readNext();
    if (token == QXmlStreamReader::DTD)
        throw parseError(xlsxText("document type declarations are not read"), partName);
    // The depth counts the element just entered, so the root has depth 1 and the first element at
    // depth 257 is refused. On an end tag the count drops before the caller sees it: after the end
    // of an element at depth 4 the caller finds 3. Callers that let the reader consume an end tag
    // by itself must lower the depth themselves.
    if (token == QXmlStreamReader::StartElement && ++depth > maxXlsxDepth)
        throw parseError(xlsxText("elements nested too deeply"), partName);
    if (token == QXmlStreamReader::EndElement)
        --depth;
    throwOnError(reader, partName);
    return token;
}

// Runs over the data twice on purpose: the stream pass rejects document types and deep nesting
// before the DOM gets to see the data. Swapping the two would build the tree first and make the
// check useless.
QDomDocument parseXml(const QByteArray &data, const QString &partName)
{
    QXmlStreamReader reader(data);
    int depth = 0;
    while (!reader.atEnd())
        nextToken(reader, depth, partName);
    QDomDocument document;
    QString message;
    // Namespace processing is off, so names keep their prefix. The search for an attribute ending
    // in ":id" in sheetData depends on this.
    if (!document.setContent(data, false, &message))
        throw parseError(message, partName);
    return document;
}

// Does not return null: every way of failing throws with its own message, so callers use the
// result without a check.
const Util::ArchiveDirectory *findFolder(const Util::ArchiveDirectory *directory, const QString &name)
{
    const Util::ArchiveEntry *entry = directory->findEntry(name);
    if (!entry || !directory->entryNames().contains(name))
        throw Util::Exception(xlsxText("Failed to find '%1' folder").arg(name));
    if (!entry->isDirectory())
        throw Util::Exception(xlsxText("Found '%1' but is not a folder").arg(name));
    const auto *folder = dynamic_cast<const Util::ArchiveDirectory *>(entry);
    if (!folder)
        throw Util::Exception(xlsxText("Found '%1' but could not access as directory").arg(name));
    return folder;
}

QString fileNameOf(const QString &path)
{
    // Gives "sheet2.xml" for "xl/worksheets/sheet2.xml", and the whole text when there is no
    // slash.
    return path.section(QLatin1Char('/'), -1);
}

// Text of a stream element and everything below it.
QString elementText(QXmlStreamReader &reader, int &depth, const QString &partName)
{
    // This call consumes the end tag without passing through nextToken, which is why the depth is
    // lowered by hand below. Without that, every later depth test in the caller would be off by
    // one.
    QString text = reader.readElementText(QXmlStreamReader::IncludeChildElements);
    throwOnError(reader, partName);
    --depth;
    return text;
}

// Collects the texts of "t" elements directly below the current element and below its "r" runs,
// not those of phonetic runs; the reader ends on the element's end.
QString runTexts(QXmlStreamReader &reader, int &depth, const QString &partName)
{
    // The reader stands on the start tag of the element, so base is that element's own depth. Its
    // children are at base + 1, the texts inside its runs at base + 2, and its end tag is the one
    // that brings the depth below base.
    const int base = depth;
    QString text;
    while (!reader.atEnd()) {
        const auto token = nextToken(reader, depth, partName);
        if (token == QXmlStreamReader::EndElement && depth < base)
            break;
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QStringRef name = reader.name();
        // Testing base + 2 without looking at the parent works because children other than "t" and
        // "r" are skipped whole below, so only a run can lead to that level. In
        // <si><r><t>ab</t></r><rPh><t>x</t></rPh></si> the result is "ab".
        if (name == QLatin1String("t") && (depth == base + 1 || depth == base + 2))
            text += elementText(reader, depth, partName);
        else if (depth == base + 1 && name != QLatin1String("r")) {
            // Phonetic runs and the like are not part of the text.
            reader.skipCurrentElement();
            --depth;
        }
    }
    throwOnError(reader, partName);
    return text;
}

// A cell position such as "B3": letters, then digits, nothing else. Large numbers are capped, so
// that they read as positions beyond the grid rather than overflow.
bool readPosition(const QString &text, qint64 &row, qint64 &column)
{
    // The cap is far above both grid limits, yet small enough that multiplying it by 26 or 10 and
    // adding a digit still fits in 64 bits.
    const qint64 cap = qint64(1) << 40;
    int at = 0;
    column = 0;
    for (; at < text.size() && text.at(at).toUpper() >= QLatin1Char('A')
         && text.at(at).toUpper() <= QLatin1Char('Z');
         ++at)
        column = qMin(cap, column * 26 + (text.at(at).toUpper().unicode() - 'A' + 1));
    const int letters = at;
    qint64 number = 0;
    for (; at < text.size() && text.at(at) >= QLatin1Char('0') && text.at(at) <= QLatin1Char('9'); ++at)
        number = qMin(cap, number * 10 + (text.at(at).unicode() - '0'));
    // Rejects a missing letter or digit part, anything after the digits, and row 0. The column has
    // been written by then, so the output arguments mean something only when the result is true.
    if (letters == 0 || at == letters || at != text.size() || number < 1)
        return false;
    row = number - 1;
    column -= 1;
    return true;
}

// Lenient number reading: a text that is not a number reads as 0.
double toNumber(const QString &text)
{
    return text.trimmed().toDouble();
}

QString normalizedFormula(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar ch : text) {
        if (!ch.isSpace())
            result.append(ch.toUpper());
    }
    return result;
}

// The table's references have no absolute form: "$A$1" reads as A1. Text in quotes stays.
QString withoutAnchors(const QString &text)
{
    QString result;
    result.reserve(text.size());
    bool quoted = false;
    for (const QChar ch : text) {
        // A doubled quote inside a literal flips the flag twice, so it is right again afterwards.
        // The formula "a$"&$B$2 becomes "a$"&B2: the dollar in the literal is kept, the two
        // anchors go.
        if (ch == QLatin1Char('"'))
            quoted = !quoted;
        if (quoted || ch != QLatin1Char('$'))
            result.append(ch);
    }
    return result;
}

// An rgb attribute wins over an indexed one, since it is applied last. With neither, or with a
// number outside the palette, the colour stays invalid, and the callers take that as "no colour".
// A null element has no attributes and ends the same way.
QColor readColor(const QDomElement &element, const QVector<QColor> &palette)
{
    QColor color;
    const QString indexed = element.attribute(QStringLiteral("indexed"));
    bool ok = false;
    const int index = indexed.toInt(&ok);
    if (ok && index >= 0 && index < palette.size())
        color = palette.at(index);
    const QString rgb = element.attribute(QStringLiteral("rgb"));
    if (!rgb.isEmpty())
        color = UIUtil::stringToColor(rgb);
    return color;
}

struct XlsxFont
{
    QFont font;
    QColor color;
};

XlsxFont readFont(const QDomElement &element, const QVector<QColor> &palette)
{
    XlsxFont result;
    QFont &font = result.font;
    // Family and size start from fixed values, so a font element that lacks "name" or "sz", or has
    // a size out of range, still yields a complete font.
    font.setFamily(QStringLiteral("Arial"));
    font.setPointSize(12);
    bool bold = false;
    for (QDomElement child = element.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        const QString tag = child.tagName();
        if (tag == QLatin1String("b")) {
            bold = isOn(child);
        } else if (tag == QLatin1String("i")) {
            font.setItalic(isOn(child));
        } else if (tag == QLatin1String("u")) {
            font.setUnderline(isOn(child));
        } else if (tag == QLatin1String("sz")) {
            bool ok = false;
            const double size = child.attribute(QStringLiteral("val")).toDouble(&ok);
            // The writers' own range of font sizes.
            if (ok && size >= 1 && size <= 409)
                font.setPointSizeF(size);
        } else if (tag == QLatin1String("name")) {
            font.setFamily(child.attribute(QStringLiteral("val")));
        } else if (tag == QLatin1String("color")) {
            result.color = readColor(child, palette);
        }
    }
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    return result;
}

// Packs both directions into one number with separate bits, so they combine freely: centred
// horizontally and placed at the top gives 8 | 32 = 40. Values not listed here, and missing
// attributes, leave the bits of their direction at zero.
int readAlignment(const QDomElement &xf)
{
    int alignment = 0;
    for (QDomElement child = xf.firstChildElement(QStringLiteral("alignment")); !child.isNull();
         child = child.nextSiblingElement(QStringLiteral("alignment"))) {
        const QString horizontal = child.attribute(QStringLiteral("horizontal"));
        if (horizontal == QLatin1String("left"))
            alignment |= 2;
        else if (horizontal == QLatin1String("right"))
            alignment |= 4;
        else if (horizontal == QLatin1String("center"))
            alignment |= 8;
        const QString vertical = child.attribute(QStringLiteral("vertical"));
        if (vertical == QLatin1String("top"))
            alignment |= 32;
        else if (vertical == QLatin1String("bottom"))
            alignment |= 64;
        else if (vertical == QLatin1String("center"))
            alignment |= 128;
    }
    return alignment;
}

bool readLocked(const QDomElement &xf)
{
    for (QDomElement child = xf.firstChildElement(QStringLiteral("protection")); !child.isNull();
         child = child.nextSiblingElement(QStringLiteral("protection"))) {
        if (isTrue(child.attribute(QStringLiteral("locked"))))
            return true;
    }
    return false;
}

// An index attribute that must address one of count entries; -1 otherwise.
int indexIn(const QString &text, int count)
{
    bool ok = false;
    const int index = text.trimmed().toInt(&ok);
    // Numbers count from 0, so with five entries "4" is accepted and "5" gives -1. Empty text
    // fails the conversion and gives -1 too, which lets callers pass on a missing attribute as it
    // is.
    return ok && index >= 0 && index < count ? index : -1;
}

// A shared formula: its text (normalised), the cells that share it and the cell that defines it.
struct SharedFormula
{
    // The range decides which followers may use the formula, and the distance from the origin
    // decides how far its references are moved for each of them.
    CellRange range;
    QString text;
    CellCoords origin;
};

// One "c" element as read.
struct RawCell
{
    CellCoords coords;
    QString type;
    QString style;
    QString value;
    // The flags tell an absent element from an empty one: a cell without "v" stays blank, while an
    // empty <v/> counts as a value, the number 0 or an empty text depending on the type.
    bool hasValue = false;
    QString inlineText;
    bool hasInline = false;
    bool hasFormula = false;
    QString formula;
    QString formulaType;
    QString formulaRef;
    QString formulaIndex;
};

} // namespace

XlsxWorkbook::XlsxWorkbook(const QString &fileName)
    : m_fileName(fileName)
    , m_zip(new Util::Zip(fileName))
{
    // Both the archive's root and the "xl" folder are checked here, and a failure throws out of
    // the constructor. The reading methods rely on that and use m_xl and the root without testing
    // them.
    if (!m_zip->open(QIODevice::ReadOnly))
        throw Util::Exception(xlsxText("Failed to open file '%1' for reading").arg(fileName));
    const Util::ArchiveDirectory *root = m_zip->rootDir();
    if (!root)
        throw Util::Exception(xlsxText("Failed to open file '%1' for reading").arg(fileName));
    m_xl = findFolder(root, QStringLiteral("xl"));
}

XlsxWorkbook::~XlsxWorkbook() = default;

QByteArray XlsxWorkbook::readMember(const Util::ArchiveDirectory *directory, const QString &path) const
{
    const QString name = fileNameOf(path);
    const Util::ArchiveEntry *entry = directory->findEntry(path);
    if (!entry)
        throw Util::Exception(xlsxText("Failed to find '%1'").arg(name));
    if (!entry->isFile())
        throw Util::Exception(xlsxText("Found %1 but is not a file").arg(name));
    const auto *file = dynamic_cast<const Util::ArchiveFile *>(entry);
    if (!file)
        throw Util::Exception(xlsxText("Found %1 but could not access as file").arg(name));
    // The size is tested before data() is called, so that an oversized part is refused without its
    // content being fetched.
    if (file->size() > maxXlsxPartSize)
        throw Util::Exception(
            xlsxText("The part %1 is larger than %2 MiB").arg(name).arg(maxXlsxPartSize / (1024 * 1024)));
    const QByteArray data = file->data();
    // A part whose size is 0 is returned as empty data. Empty data from a part that claims a size
    // means the content could not be read.
    if (data.isEmpty() && file->size() != 0)
        throw Util::Exception(xlsxText("Found %1 but could not access as file").arg(name));
    return data;
}

// A name's position in this list is the index that readSheet expects: sheetData counts the "sheet"
// elements in the same order. A sheet without a name therefore still adds an empty entry, because
// leaving it out would shift those behind it.
QStringList XlsxWorkbook::sheetNames() const
{
    const QDomDocument workbook
        = parseXml(readMember(m_xl, QStringLiteral("workbook.xml")), QStringLiteral("workbook.xml"));
    QStringList names;
    for (QDomElement sheets = workbook.documentElement().firstChildElement(QStringLiteral("sheets"));
         !sheets.isNull(); sheets = sheets.nextSiblingElement(QStringLiteral("sheets"))) {
        for (QDomElement sheet = sheets.firstChildElement(QStringLiteral("sheet")); !sheet.isNull();
             sheet = sheet.nextSiblingElement(QStringLiteral("sheet")))
            names.append(sheet.attribute(QStringLiteral("name")));
    }
    return names;
}

QStringList XlsxWorkbook::sharedStrings() const
{
    // A workbook without any text cell needs no shared strings.
    const QString partName = QStringLiteral("sharedStrings.xml");
    if (!m_xl->findEntry(partName))
        return {};
    QXmlStreamReader reader(readMember(m_xl, partName));
    QStringList strings;
    int depth = 0;
    while (!reader.atEnd()) {
        // Depth 2 is a direct child of the root, one per shared string. Each adds one entry even
        // when its text is empty, because cells refer to the strings by position. runTexts reads
        // up to the child's end tag, so the loop goes on with the next one.
        if (nextToken(reader, depth, partName) == QXmlStreamReader::StartElement && depth == 2)
            strings.append(runTexts(reader, depth, partName));
    }
    throwOnError(reader, partName);
    return strings;
}

QVector<XlsxCellStyle> XlsxWorkbook::styles() const
{
    // Without styles every cell keeps the table's look.
    const QString partName = QStringLiteral("styles.xml");
    if (!m_xl->findEntry(partName))
        return {};
    const QDomDocument document = parseXml(readMember(m_xl, partName), partName);
    const QVector<QColor> colors = palette();
    QVector<XlsxFont> fonts;
    // One background per fill (none for an empty pattern), so fill numbers stay in step.
    QVector<QColor> fills;
    QVector<XlsxCellStyle> styles;
    const QDomElement root = document.documentElement();
    for (QDomElement part = root.firstChildElement(); !part.isNull(); part = part.nextSiblingElement()) {
        const QString tag = part.tagName();
        if (tag == QLatin1String("fonts")) {
            for (QDomElement font = part.firstChildElement(QStringLiteral("font")); !font.isNull();
                 font = font.nextSiblingElement(QStringLiteral("font")))
                fonts.append(readFont(font, colors));
        } else if (tag == QLatin1String("fills")) {
            for (QDomElement fill = part.firstChildElement(QStringLiteral("fill")); !fill.isNull();
                 fill = fill.nextSiblingElement(QStringLiteral("fill"))) {
                QColor background;
                const QDomElement pattern = fill.firstChildElement(QStringLiteral("patternFill"));
                const QString patternType = pattern.attribute(QStringLiteral("patternType"));
                // The visible colour of a solid fill is its foreground colour, hence fgColor. A
                // fill without a patternFill child, such as a gradient, has an empty pattern type
                // and gets no background.
                if (!patternType.isEmpty() && patternType != QLatin1String("none"))
                    background = readColor(pattern.firstChildElement(QStringLiteral("fgColor")), colors);
                fills.append(background);
            }
        } else if (tag == QLatin1String("cellXfs")) {
            // Font and fill numbers are resolved against what has been read so far. This relies on
            // the order of a styles part, where fonts and fills come before cellXfs; numbers that
            // point past the lists are treated as absent.
            for (QDomElement xf = part.firstChildElement(QStringLiteral("xf")); !xf.isNull();
                 xf = xf.nextSiblingElement(QStringLiteral("xf"))) {
                XlsxCellStyle style;
                const int fontId = indexIn(xf.attribute(QStringLiteral("fontId")), fonts.size());
                if (fontId >= 0)
                    style.font = fonts.at(fontId).font;
                // The font is stored even when applyFont is off, and the flag goes along so that
                // the user of the style can decide. The text colour is different: it is set only
                // when the flag is on and the font has a valid colour.
                style.applyFont = isTrue(xf.attribute(QStringLiteral("applyFont")));
                if (style.applyFont && fontId >= 0 && fonts.at(fontId).color.isValid()) {
                    style.textColor = fonts.at(fontId).color;
                    style.hasTextColor = true;
                }
                if (isTrue(xf.attribute(QStringLiteral("applyAlignment")))) {
                    style.alignment = readAlignment(xf);
                    style.hasAlignment = true;
                }
                if (isTrue(xf.attribute(QStringLiteral("applyProtection")))) {
                    style.locked = readLocked(xf);
                    style.hasLocked = true;
                }
                const int fillId = indexIn(xf.attribute(QStringLiteral("fillId")), fills.size());
                // Calc leaves applyFill out and still shows the fill: only an explicit "off" counts.
                const QString applyFill = xf.attribute(QStringLiteral("applyFill"));
                if (applyFill != QLatin1String("0") && applyFill != QLatin1String("false") && fillId >= 0
                    && fills.at(fillId).isValid()) {
                    style.background = fills.at(fillId);
                    style.hasBackground = true;
                }
                // Every xf adds an entry, including one that sets nothing, since the "s" attribute
                // of a cell is a position in this list.
                styles.append(style);
            }
        }
    }
    return styles;
}

// Finds the sheet's part in two steps: the position gives a relationship id in workbook.xml, and
// the id gives a target path in the relationships part. partName is set before the part is read,
// and readSheet uses it in its own error messages.
QByteArray XlsxWorkbook::sheetData(int index, QString &partName) const
{
    const QDomDocument workbook
        = parseXml(readMember(m_xl, QStringLiteral("workbook.xml")), QStringLiteral("workbook.xml"));
    // The relationship id of the sheet at that position.
    QString relationId;
    int position = 0;
    for (QDomElement sheets = workbook.documentElement().firstChildElement(QStringLiteral("sheets"));
         !sheets.isNull(); sheets = sheets.nextSiblingElement(QStringLiteral("sheets"))) {
        for (QDomElement sheet = sheets.firstChildElement(QStringLiteral("sheet")); !sheet.isNull();
             sheet = sheet.nextSiblingElement(QStringLiteral("sheet")), ++position) {
            if (position != index)
                continue;
            const QDomNamedNodeMap attributes = sheet.attributes();
            for (int i = 0; i < attributes.count(); ++i) {
                const QDomAttr attribute = attributes.item(i).toAttr();
                // The prefix is the writer's choice, usually "r", so only the end of the name is
                // compared. The colon keeps other attributes such as "sheetId" from matching.
                if (attribute.name().endsWith(QLatin1String(":id")))
                    relationId = attribute.value();
            }
        }
    }
    QString target;
    const QString relsPath = QStringLiteral("_rels/workbook.xml.rels");
    const Util::ArchiveEntry *rels = m_xl->findEntry(relsPath);
    if (!relationId.isEmpty() && rels && rels->isFile()) {
        const QDomDocument document = parseXml(readMember(m_xl, relsPath), fileNameOf(relsPath));
        for (QDomElement relation
             = document.documentElement().firstChildElement(QStringLiteral("Relationship"));
             !relation.isNull(); relation = relation.nextSiblingElement(QStringLiteral("Relationship"))) {
            if (relation.attribute(QStringLiteral("Id")) == relationId
                && relation.attribute(QStringLiteral("TargetMode")) != QLatin1String("External")) {
                target = relation.attribute(QStringLiteral("Target"));
                break;
            }
        }
    }
    // Reached when there is no sheet at that index, no relationships part, or no usable target in
    // it; external targets are passed over above. Index 0 then means "sheet1.xml". The sum is made
    // in 64 bits so that the largest int does not overflow.
    if (target.isEmpty()) {
        // Without relationships the sheet's position names its part.
        partName = QStringLiteral("sheet%1.xml").arg(qint64(index) + 1);
        return readMember(findFolder(m_xl, QStringLiteral("worksheets")), partName);
    }
    // Targets are relative to the "xl" folder, or absolute from the archive's root.
    const QString path = target.startsWith(QLatin1Char('/'))
        ? QDir::cleanPath(target.mid(1))
        : QDir::cleanPath(QStringLiteral("xl/") + target);
    partName = fileNameOf(path);
    // After cleaning, ".." can remain at the front only if the target climbs above the archive's
    // root, as "../../a.xml" does.
    if (path.startsWith(QLatin1String("..")))
        throw Util::Exception(xlsxText("Failed to find '%1'").arg(partName));
    return readMember(m_zip->rootDir(), path);
}

XlsxSheet XlsxWorkbook::readSheet(int index, MoveFormula moveFormula) const
{
    const QStringList strings = sharedStrings();
    XlsxSheet sheet;
    sheet.styles = styles();
    QString partName;
    const QByteArray data = sheetData(index, partName);

    // Builds the exception and leaves throwing to the caller. The position comes from the file and
    // may be of any length, so only its first 40 characters go into the message.
    const auto beyond = [&](const QString &position) {
        return Util::Exception(xlsxText("Cell %1 in %2 lies beyond %3 columns or %4 rows.")
                                   .arg(position.left(40), partName)
                                   .arg(maxTableColumns)
                                   .arg(maxTableRows));
    };
    const auto unreadable = [&](const QString &position) {
        return Util::Exception(
            xlsxText("Cell position '%1' in %2 cannot be read.").arg(position.left(40), partName));
    };

    QVector<SharedFormula> shared;
    // Shared-formula number to its entry; the first definition counts.
    QHash<QString, int> sharedByIndex;
    // Called at the end tag of a cell, when value, formula and type are all known whatever their
    // order was. A reference that leads nowhere, such as a string number past the list, leaves the
    // cell blank instead of failing the import.
    const auto finishCell = [&](const RawCell &raw) {
        XlsxCell cell;
        cell.coords = raw.coords;
        cell.style = indexIn(raw.style, sheet.styles.size());
        const QString &type = raw.type;
        if (type == QLatin1String("s")) {
            const int stringIndex = raw.hasValue ? indexIn(raw.value, strings.size()) : -1;
            if (stringIndex >= 0) {
                cell.kind = XlsxCell::Text;
                cell.value = strings.at(stringIndex);
            }
        } else if (type.isEmpty() || type == QLatin1String("n")) {
            if (raw.hasValue) {
                cell.kind = XlsxCell::Number;
                cell.value = toNumber(raw.value);
            }
        } else if (type == QLatin1String("b")) {
            if (raw.hasValue) {
                cell.kind = XlsxCell::Bool;
                cell.value = isTrue(raw.value.trimmed());
            }
        } else if (type == QLatin1String("inlineStr")) {
            if (raw.hasInline) {
                cell.kind = XlsxCell::Text;
                cell.value = raw.inlineText;
            }
        } else if (type == QLatin1String("str") || type == QLatin1String("e") || type == QLatin1String("d")) {
            if (raw.hasValue) {
                cell.kind = XlsxCell::Text;
                cell.value = raw.value;
            }
        }
        if (raw.hasFormula) {
            if (raw.formulaType == QLatin1String("shared")) {
                // Neither a range nor a text marks a follower, which only names the number of the
                // shared formula. If B2 defines "A2*2" for B2:B10, the follower in B5 asks
                // moveFormula to shift that text by 3 rows and 0 columns. The defining cell must
                // come first in the file for this to work.
                if (raw.formulaRef.isEmpty() && raw.formula.isEmpty()) {
                    const int entry = sharedByIndex.value(raw.formulaIndex, -1);
                    // A follower outside its formula's range, or without one, keeps its value.
                    if (entry >= 0 && moveFormula
                        && shared.at(entry).range.contains(CellRange(cell.coords))) {
                        const SharedFormula &formula = shared.at(entry);
                        cell.formula = moveFormula(formula.text, cell.coords.row() - formula.origin.row(),
                            cell.coords.column() - formula.origin.column());
                    }
                } else {
                    cell.formula = withoutAnchors(raw.formula);
                    const CellRange range = CellRange::fromString(raw.formulaRef);
                    // Anchored references would move with the others: such followers keep their values.
                    if (range.isValid() && !raw.formula.isEmpty() && !raw.formula.contains(QLatin1Char('$'))
                        && !sharedByIndex.contains(raw.formulaIndex)) {
                        sharedByIndex.insert(raw.formulaIndex, shared.size());
                        shared.append({ range, normalizedFormula(raw.formula), cell.coords });
                    }
                }
            } else if (raw.formulaType != QLatin1String("dataTable")) {
                cell.formula = withoutAnchors(raw.formula);
            }
        }
        // A cell with nothing but a valid style is kept, as its look matters. One without even
        // that is dropped before the counts below, so it neither uses up the budget nor widens the
        // grid.
        if (cell.kind == XlsxCell::Blank && cell.formula.isEmpty() && cell.style < 0)
            return;
        // A few kilobytes of packed XML can hold millions of cells: the import stops at the budget
        // of one table, before it has built them all.
        if (sheet.cells.size() >= maxTableCells)
            throw Util::Exception(xlsxText("%1 holds more than %2 cells.").arg(partName).arg(maxTableCells));
        // Positions count from 0 and the extent from 1: a single cell at B3 gives 3 rows and 2
        // columns. The cells need not arrive in order.
        sheet.rowCount = qMax(sheet.rowCount, cell.coords.row() + 1);
        sheet.columnCount = qMax(sheet.columnCount, cell.coords.column() + 1);
        sheet.cells.append(cell);
    };

    QXmlStreamReader reader(data);
    int depth = 0;
    bool inSheetData = false;
    bool inRow = false;
    // Both counters hold the last position used, so starting at -1 puts the first row or cell
    // without an "r" attribute at 0. After a row marked "5", stored as 4, an unmarked row becomes
    // 5, which is the sheet's row 6.
    qint64 rowNumber = -1;
    qint64 columnNumber = -1;
    RawCell raw;
    bool inCell = false;
    while (!reader.atEnd()) {
        const auto token = nextToken(reader, depth, partName);
        if (token == QXmlStreamReader::EndElement) {
            // The depth has already dropped here, so 3 means that the element at depth 4, the
            // cell, has closed. In the same way 2 closes a row and 1 closes the sheet data.
            if (inCell && depth == 3) {
                inCell = false;
                finishCell(raw);
            } else if (depth == 2) {
                inRow = false;
            } else if (depth == 1) {
                inSheetData = false;
            }
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        // The name refers to the reader's own buffer and holds only until the reader moves on.
        // Each branch below compares it before reading any further.
        const QStringRef name = reader.name();
        const QXmlStreamAttributes attributes = reader.attributes();
        if (depth == 2) {
            inSheetData = name == QLatin1String("sheetData");
        } else if (depth == 3 && inSheetData && name == QLatin1String("row")) {
            inRow = true;
            const QString rowText = attributes.value(QLatin1String("r")).toString();
            if (rowText.isEmpty()) {
                ++rowNumber;
            } else {
                bool ok = false;
                const qint64 number = rowText.trimmed().toLongLong(&ok);
                if (!ok || number < 1)
                    throw unreadable(rowText);
                rowNumber = number - 1;
            }
            if (rowNumber >= maxTableRows)
                throw beyond(QString::number(rowNumber + 1));
            columnNumber = -1;
        } else if (depth == 4 && inRow && name == QLatin1String("c")) {
            // The same object serves all cells, so it is reset first; otherwise an empty cell
            // would inherit the value or formula of the one before it.
            raw = RawCell();
            inCell = true;
            const QString position = attributes.value(QLatin1String("r")).toString();
            if (position.isEmpty()) {
                // Without a position the cell follows the previous one in its row.
                raw.coords = CellCoords(int(rowNumber), int(qMin<qint64>(columnNumber + 1, maxTableColumns)));
            } else {
                qint64 row = 0;
                qint64 column = 0;
                if (!readPosition(position, row, column))
                    throw unreadable(position);
                // This test has to come before the conversion to int: a capped position does not
                // fit in one and could turn into a valid-looking cell. The cell's own position is
                // used for its row as well, even if the enclosing row element says otherwise.
                if (row >= maxTableRows || column >= maxTableColumns)
                    throw beyond(position);
                raw.coords = CellCoords(int(row), int(column));
            }
            if (raw.coords.row() >= maxTableRows || raw.coords.column() >= maxTableColumns)
                throw beyond(raw.coords.toString());
            columnNumber = raw.coords.column();
            raw.type = attributes.value(QLatin1String("t")).toString();
            raw.style = attributes.value(QLatin1String("s")).toString();
        } else if (depth == 5 && inCell) {
            if (name == QLatin1String("v")) {
                raw.value += elementText(reader, depth, partName);
                raw.hasValue = true;
            } else if (name == QLatin1String("f") && !raw.hasFormula) {
                raw.hasFormula = true;
                raw.formulaType = attributes.value(QLatin1String("t")).toString();
                raw.formulaRef = attributes.value(QLatin1String("ref")).toString();
                raw.formulaIndex = attributes.value(QLatin1String("si")).toString();
                raw.formula = elementText(reader, depth, partName);
            } else if (name == QLatin1String("is")) {
                raw.inlineText += runTexts(reader, depth, partName);
                raw.hasInline = true;
            }
        }
    }
    throwOnError(reader, partName);
    return sheet;
}

// The order is the meaning: an "indexed" attribute is used directly as a position. After the 64
// fixed colours come the system foreground at 64 and the system background at 65, so nothing may
// be inserted before them.
QVector<QColor> XlsxWorkbook::palette()
{
    // The default indexed colours of SpreadsheetML.
    static const char *const indexed[64] = { "000000", "FFFFFF", "FF0000", "00FF00", "0000FF", "FFFF00",
        "FF00FF", "00FFFF", "000000", "FFFFFF", "FF0000", "00FF00", "0000FF", "FFFF00", "FF00FF", "00FFFF",
        "800000", "008000", "000080", "808000", "800080", "008080", "C0C0C0", "808080", "9999FF", "993366",
        "FFFFCC", "CCFFFF", "660066", "FF8080", "0066CC", "CCCCFF", "000080", "FF00FF", "FFFF00", "00FFFF",
        "800080", "800000", "008080", "0000FF", "00CCFF", "CCFFFF", "CCFFCC", "FFFF99", "99CCFF", "FF99CC",
        "CC99FF", "FFCC99", "3366FF", "33CCCC", "99CC00", "FFCC00", "FF9900", "FF6600", "666699", "969696",
        "003366", "339966", "003300", "333300", "993300", "993366", "333399", "333333" };
    QVector<QColor> colors;
    colors.reserve(66);
    for (const char *color : indexed)
        colors.append(UIUtil::stringToColor(QLatin1Char('#') + QLatin1String(color)));
    colors.append(UIUtil::stringToColor(QStringLiteral("Foreground")));
    colors.append(UIUtil::stringToColor(QStringLiteral("Background")));
    return colors;
}

} // namespace Velto::TableLib
