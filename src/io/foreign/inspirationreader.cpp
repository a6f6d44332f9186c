// The record layer of the Inspiration reader: markers, data-record headers and the bodies that fill
// the importer's tables. Pictures are read in inspirationpictures.cpp, the document built in
// inspirationimporter.cpp.

#include "io/foreign/inspirationbytes.h"
#include "io/foreign/inspirationimporter.h"

#include "foundation/kernel/exception.h"

#include <QTextCodec>

namespace Velto::Persistence {

namespace {

// Reads the marked records after the file header into the importer's tables. readFile takes one
// marker at a time, skips head and end records by their size, and passes data records to
// readDataRecord, which picks a body reader by name and variant. The read position ties these
// methods together: every reader must leave it behind its body, for the next marker is expected
// there. Damage is reported by exception, through failReading or checkTableSize.
constexpr int inspirationHeaderSize = 128;
constexpr int inspirationDataHeaderSize = 52;

QString inspirationCodePageText(const QByteArray &bytes)
{
    QByteArray kept = bytes;
    kept.replace('\0', QByteArray());
    // Looked up once and kept. Without the codec, Latin-1 reads the bytes from 0x80 to 0x9F as
    // control characters, so a curly quote such as 0x93 does not survive.
    static QTextCodec *codec = QTextCodec::codecForName("Windows-1252");
    return codec ? codec->toUnicode(kept) : QString::fromLatin1(kept);
}

} // namespace

bool InspirationImporter::isInspirationStream(const QByteArray &header)
{
    return header.left(inspirationHeaderSize).startsWith("application/x-inspiration");
}

int InspirationImporter::readRecordMarker(const QByteArray &marker)
{
    if (marker == "$$Head$$")
        return 0;
    if (marker == "$$recO$$")
        return 1;
    if (marker == "$$Reco$$")
        return 2;
    return 3;
}

int InspirationImporter::recordKind(const QByteArray &name)
{
    // The position is the kind number that readDataRecord switches on. Names are padded with
    // spaces to eight characters, and the padding is part of the match.
    static const char *const names[]
        = { "Document", "FontTabl", "Link    ", "NoteCtrl", "Object  ", "Paragrap", "Resource", "TextStri" };
    // A NUL ends the name early, so "Link" followed by NUL is no link.
    const int nul = name.indexOf('\0');
    const QByteArray text = nul < 0 ? name : name.left(nul);
    for (int kind = 0; kind < 8; ++kind) {
        if (text == names[kind])
            return kind;
    }
    return 8;
}

QString InspirationImporter::decodeParagraphText(const QByteArray &bytes)
{
    QByteArray kept;
    kept.reserve(bytes.size());
    // Copying starts on, a NUL stops it, and 0x19 restarts it if 0xFC came at some point before.
    // The bytes A 00 B FC C 19 D give "AD": B and C fall in the stopped stretch and the switches
    // are dropped. A 0x19 without 0xFC before it counts as text while copying is on.
    bool copying = true;
    bool escape = false;
    for (const char c : bytes) {
        const auto byte = quint8(c);
        if (byte == 0x00) {
            copying = false;
        } else if (byte == 0xFC) {
            escape = true;
        } else if (byte == 0x19 && escape) {
            copying = true;
            escape = false;
        } else if (copying) {
            kept.append(c);
        }
    }
    return inspirationCodePageText(kept);
}

QString InspirationImporter::decodeTextString(const QByteArray &bytes)
{
    return inspirationCodePageText(bytes);
}

QVector<QColor> InspirationImporter::fixedColors()
{
    // The position is the colour index, so the repeated whites at 0 to 2 must stay: index 3 is
    // black and 13 is #0082B0.
    static const char *const names[] = { "white", "white", "white", "black", "#333333", "#545454", "#918787",
        "#B5BDB8", "#CAC5C5", "#E6E3E3", "#CAFDFD", "#B0E3E8", "#6ECCDC", "#0082B0", "#00EBFF", "#001E82",
        "#020073", "#0000D4", "#D4BDBD", "#CFCAE8", "#A88FCC", "#4F478F", "#70006E", "#4A00FF", "#4700A6",
        "#33006E", "#8C5E51", "#A38F7A", "#FFD9B3", "#FFC2AB", "#FF7F66", "#FF5938", "#FF7D96", "#FDB3A6",
        "#F82896", "#DE007F", "#D6005C", "#FF00FF", "#FF003A", "#D1003A", "#AD0000", "#E10000", "#026800",
        "#008738", "#00AB4F", "#B1FF80", "#42A10A", "#3AFF00", "#82FF00", "#D1ED05", "#FF7D21", "#FFA600",
        "#FFCC00", "#FFBF33", "#FFFF99", "#FFFF4C", "#FFFF00", "#EDFA2B", "#470000", "#541400", "#9E1C00",
        "#9E3000", "#997535", "#BA6300", "#D94C00", "#FF7A00" };
    QVector<QColor> colors;
    colors.reserve(int(std::size(names)));
    for (const char *name : names)
        colors.append(QColor(QLatin1String(name)));
    return colors;
}

void InspirationImporter::failReading() const
{
    // A record is counted after it has been read, so the damaged one is the next after these
    // counts.
    throw Util::Exception(
        tr("While parsing Inspiration file '%1': unknown record after HeadRec:%2, EndRec:%3, DataRec:%4")
            .arg(m_fileName)
            .arg(m_headRecords)
            .arg(m_endRecords)
            .arg(m_dataRecords));
}

// Call it before appending: a size of 99999 still has room for one entry, 100000 does not.
void InspirationImporter::checkTableSize(int size) const
{
    if (size >= maxRecords) {
        throw Util::Exception(tr("Failed to open file '%1'").arg(m_fileName) + QLatin1Char('\n')
            + tr("The file holds more than %1 records.").arg(maxRecords));
    }
}

void InspirationImporter::readFile(const QByteArray &bytes, const QString &fileName)
{
    m_fileName = fileName;
    m_headRecords = m_endRecords = m_dataRecords = 0;
    InspirationBytes in(bytes, inspirationHeaderSize);
    while (!in.atEnd()) {
        checkTableSize(m_headRecords + m_endRecords + m_dataRecords);
        switch (readRecordMarker(in.bytes(8))) {
        case 0: {
            // The length counts the marker and itself.
            const qint64 length = in.s32();
            in.skip(length - 12);
            ++m_headRecords;
            break;
        }
        case 1:
            in.skip(6);
            ++m_endRecords;
            break;
        case 2:
            readDataRecord(in);
            ++m_dataRecords;
            break;
        default:
            failReading();
        }
    }
}

void InspirationImporter::readDataRecord(InspirationBytes &in)
{
    const QByteArray name = in.bytes(8);
    const int variant = in.u16();
    const int id = in.s32();
    const int bodyLength = in.s32();
    // Name, variant, id and body length took 18 bytes; the other 34 of the header are not used.
    in.skip(inspirationDataHeaderSize - 18);
    const int kind = recordKind(name);
    // The readers of links, notes, fonts and objects go by their own fields; every other body by its
    // length, which must then fit the file.
    const bool byLength = kind != 1 && kind != 2 && kind != 3 && !(kind == 4 && variant == 1);
    // Passing this check is what lets the resource, paragraph and text readers take bodyLength
    // bytes without testing it again.
    if (byLength && (bodyLength < 0 || bodyLength > in.remaining()))
        failReading();
    switch (kind) {
    case 0:
        readDocumentRecord(in, variant, bodyLength);
        break;
    case 1:
        readFontTable(in);
        break;
    case 2:
        readLinkRecord(in, id);
        break;
    case 3:
        readNoteControl(in);
        break;
    case 4:
        readObjectRecord(in, variant, id, bodyLength);
        break;
    case 5:
        readParagraphRecord(in, id, bodyLength);
        break;
    case 6:
        readResourceRecord(in, bodyLength);
        break;
    case 7:
        readTextString(in, id, bodyLength);
        break;
    default:
        in.skip(bodyLength);
        break;
    }
}

void InspirationImporter::readDocumentRecord(InspirationBytes &in, int variant, int bodyLength)
{
    const qint64 start = in.pos();
    // The index is the two bytes at offset 408, hence the minimum of 410. Shorter bodies and other
    // variants leave the background as it was.
    if (variant == 1 && bodyLength >= 410) {
        in.skip(408);
        m_backgroundColorIndex = in.u16();
    }
    in.seek(start + bodyLength);
}

void InspirationImporter::readFontTable(InspirationBytes &in)
{
    const qint64 count = in.s32();
    if (count <= 0)
        return;
    // Twelve bytes an entry, multiplied in 64 bits so that a huge count cannot wrap and pass.
    if (count * 12 > in.remaining())
        failReading();
    for (qint64 i = 0; i < count; ++i) {
        checkTableSize(m_fonts.size());
        FontEntry entry;
        entry.nameStringId = in.s32();
        entry.fontNumber = in.s32();
        in.skip(4);
        m_fonts.append(entry);
    }
}

void InspirationImporter::readLinkRecord(InspirationBytes &in, int id)
{
    checkTableSize(m_links.size());
    // The fixed part is taken whole, so the fields can be fetched by offset while the stream
    // already stands at the point block behind it.
    const QByteArray body = in.bytes(152);
    const InspirationBytes fields(body);
    const auto u16At = [&fields](int at) { return int((fields.byteAt(at) << 8) | fields.byteAt(at + 1)); };
    // Joined as unsigned to keep the shift defined; FFFFFFFF comes out as -1.
    const auto s32At
        = [&fields, &u16At](int at) { return int((quint32(u16At(at)) << 16) | quint32(u16At(at + 2))); };
    LinkRecord link;
    link.id = id;
    link.arrowA = u16At(16);
    link.firstObjectId = s32At(20);
    link.arrowB = u16At(28);
    link.secondObjectId = s32At(32);
    link.lineWidth = s32At(48);
    link.lineColorIndex = u16At(58);
    link.lineKind = s32At(132);
    link.labelParagraphId = s32At(144);
    const qint64 blockLength = s32At(148);
    if (blockLength < 0 || blockLength > in.remaining())
        failReading();
    const qint64 blockEnd = in.pos() + blockLength;
    if (blockLength >= 4) {
        // Two bytes come before the values, so a block of 18 bytes holds 8 of them.
        in.skip(2);
        const qint64 count = (blockLength - 2) / 2;
        link.points.reserve(int(count));
        for (qint64 i = 0; i < count; ++i)
            link.points.append(in.u16());
    }
    in.seek(blockEnd);
    m_links.append(link);
}

void InspirationImporter::readNoteControl(InspirationBytes &in)
{
    const qint64 count = in.s32();
    if (count <= 0)
        return;
    // The loop reads 48 bytes an entry, and the skip after it passes 8 more for each, which makes
    // 56.
    if (count * 56 > in.remaining())
        failReading();
    for (qint64 i = 0; i < count; ++i) {
        checkTableSize(m_notes.size());
        NoteEntry entry;
        in.skip(4);
        entry.objectId = in.s32();
        in.skip(16);
        entry.paragraphId = in.s32();
        in.skip(20);
        m_notes.append(entry);
    }
    in.skip(8 * count);
}

void InspirationImporter::readObjectRecord(InspirationBytes &in, int variant, int id, int bodyLength)
{
    if (variant != 1) {
        in.skip(bodyLength);
        return;
    }
    checkTableSize(m_objects.size());
    // Fields sit at fixed offsets from here, and the stored body length is not consulted for this
    // variant. Vertical values come before horizontal ones, and the fill index before the line
    // index.
    const qint64 start = in.pos();
    ObjectRecord object;
    object.id = id;
    in.seek(start + 32);
    object.top = in.s32();
    object.left = in.s32();
    in.seek(start + 88);
    object.height = in.s32();
    object.width = in.s32();
    in.seek(start + 128);
    object.fillColorIndex = in.u16();
    object.lineColorIndex = in.u16();
    in.seek(start + 160);
    object.type = in.s32();
    object.pictureId = in.u16();
    in.seek(start + 242);
    object.titleParagraphId = in.s32();
    // The body ends at 286, where the next marker starts.
    in.seek(start + 286);
    m_objects.append(object);
}

void InspirationImporter::readParagraphRecord(InspirationBytes &in, int id, int bodyLength)
{
    checkTableSize(m_paragraphs.size());
    const QByteArray body = in.bytes(bodyLength);
    // Font number at offset 90, colour index at 96, text from 106; a body of 106 bytes or fewer
    // leaves the text empty.
    InspirationBytes fields(body, 90);
    ParagraphRecord paragraph;
    paragraph.id = id;
    paragraph.fontNumber = fields.u16();
    fields.seek(96);
    paragraph.textColorIndex = fields.u16();
    if (bodyLength > 106)
        paragraph.text = decodeParagraphText(body.mid(106));
    // The first paragraph with an id wins. The size is taken before the append, so it is the index
    // the new entry is about to get. Later duplicates are still stored, but the hash does not lead
    // to them.
    if (!m_firstParagraph.contains(id))
        m_firstParagraph.insert(id, m_paragraphs.size());
    m_paragraphs.append(paragraph);
}

void InspirationImporter::readTextString(InspirationBytes &in, int id, int bodyLength)
{
    checkTableSize(m_textStrings.size());
    const QByteArray body = in.bytes(bodyLength);
    TextStringRecord record;
    record.id = id;
    // The text follows four leading bytes.
    if (bodyLength > 4)
        record.text = decodeTextString(body.mid(4));
    if (!m_firstTextString.contains(id))
        m_firstTextString.insert(id, m_textStrings.size());
    m_textStrings.append(record);
}

} // namespace Velto::Persistence
