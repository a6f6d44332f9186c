#pragma once

#include "io/import/docimporter.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QVector>

class QFont;

namespace Velto::Document {
class IdeaNode;
}

namespace Velto::Persistence {

class InspirationBytes;

// Reads an Inspiration 7 document or template into a new idea map. The whole file is read into record
// tables first (objects, links, paragraphs, text strings, fonts, notes, pictures, colours); only when
// that succeeds are the boxes spread over the canvas and turned into ideas, links and notes, so a
// damaged file leaves the document as it was. Symbols stored as QuickDraw pictures are drawn by a
// small interpreter in two marker colours (red areas, blue lines) and recoloured per object.
class InspirationImporter : public DocImporter
{
    Q_OBJECT

public:
    struct FontEntry
    {
        int nameStringId = 0;
        int fontNumber = 0;
    };
    struct LinkRecord
    {
        int id = 0;
        int firstObjectId = 0;
        int secondObjectId = 0;
        int arrowA = 0;
        int arrowB = 0;
        int lineKind = 0;
        int lineWidth = 0;
        int lineColorIndex = 0;
        int labelParagraphId = 0;
        // Vertical and horizontal values in turn, in the units of the object boxes.
        QVector<int> points;
    };
    struct NoteEntry
    {
        int objectId = 0;
        int paragraphId = 0;
    };
    struct ObjectRecord
    {
        int id = 0;
        int top = 0;
        int left = 0;
        int height = 0;
        int width = 0;
        int type = 0;
        int pictureId = 0;
        int lineColorIndex = 0;
        int fillColorIndex = 0;
        int titleParagraphId = 0;
        // The idea made from the object; null until the import makes one.
        Document::IdeaNode *idea = nullptr;
    };
    struct ParagraphRecord
    {
        int id = 0;
        int fontNumber = 0;
        int textColorIndex = 0;
        QString text;
    };
    struct TextStringRecord
    {
        int id = 0;
        QString text;
    };
    struct PictureRecord
    {
        int resourceId = 0;
        // 10 PICT, 71 JPEG, 72 GIF, 73 animated GIF, -1 anything else.
        int kind = -1;
        // Null for a colour table or a block that could not be drawn.
        QImage image;
    };

    // The file and table limits beyond which a file is refused rather than read.
    static constexpr qint64 maxFileSize = 256 * 1024 * 1024;
    static constexpr int maxRecords = 100000;
    static constexpr qint64 maxImagePixels = 64 * 1024 * 1024;
    static constexpr int maxPictSide = 4096;

    InspirationImporter();
    ~InspirationImporter() override;

    void import(const QString &fileName, Document::DocumentObj *document, bool keepProperties) override;
    QString filter() const override;
    QString description() const override;
    QStringList extensions() const override;

    // Whether the file opens and starts with the Inspiration header.
    static bool canImportFile(const QString &fileName);
    // Whether the 128-byte header starts with "application/x-inspiration".
    static bool isInspirationStream(const QByteArray &header);

    // Reads every record after the header into the tables. Throws the unknown-record failure (with the
    // file name for the message) when a marker, count or length does not fit the file.
    void readFile(const QByteArray &bytes, const QString &fileName);

    // 0 "$$Head$$", 1 "$$recO$$", 2 "$$Reco$$", 3 anything else.
    static int readRecordMarker(const QByteArray &marker);
    // The kind of a data record by its 8-character name: 0 Document ... 7 TextStri, 8 skipped.
    static int recordKind(const QByteArray &name);
    // Paragraph bytes with their copy and escape switches; text-string bytes whole. NUL is dropped and
    // bytes above 0x7F are Windows-1252, the code page of the program that writes these files.
    static QString decodeParagraphText(const QByteArray &bytes);
    static QString decodeTextString(const QByteArray &bytes);
    // The 66 colours every file can name by index.
    static QVector<QColor> fixedColors();

    // Draws a QuickDraw picture (versions 1 and 2): areas red, lines blue, the white surround
    // transparent. Null for anything it cannot draw completely.
    static QImage drawPictPicture(const QByteArray &bytes);
    // The symbol in the object's colours: red becomes the fill, blue the line, white transparent.
    static QImage recolorPicture(const QImage &image, const QColor &fill, const QColor &line);

    // Spreads the object boxes (and link points) over the layer's canvas, centred.
    void layoutObjects(Document::DocumentObj *document);
    // The font with the family the paragraph's font number names, when the tables name one.
    QFont paragraphFont(const QFont &font, const ParagraphRecord &paragraph) const;

    const QVector<ObjectRecord> &objects() const { return m_objects; }
    const QVector<LinkRecord> &links() const { return m_links; }
    const QVector<ParagraphRecord> &paragraphs() const { return m_paragraphs; }
    const QVector<TextStringRecord> &textStrings() const { return m_textStrings; }
    const QVector<FontEntry> &fonts() const { return m_fonts; }
    const QVector<NoteEntry> &notes() const { return m_notes; }
    const QVector<PictureRecord> &pictures() const { return m_pictures; }
    const QVector<QColor> &colorTable() const { return m_colors; }
    int backgroundColorIndex() const { return m_backgroundColorIndex; }

private:
    void readDataRecord(InspirationBytes &in);
    void readDocumentRecord(InspirationBytes &in, int variant, int bodyLength);
    void readFontTable(InspirationBytes &in);
    void readLinkRecord(InspirationBytes &in, int id);
    void readNoteControl(InspirationBytes &in);
    void readObjectRecord(InspirationBytes &in, int variant, int id, int bodyLength);
    void readParagraphRecord(InspirationBytes &in, int id, int bodyLength);
    void readTextString(InspirationBytes &in, int id, int bodyLength);
    void readResourceRecord(InspirationBytes &in, int bodyLength);
    PictureRecord pictureFromBlock(QByteArray block);
    // The unknown-record failure, thrown for every damage that stops the reading.
    [[noreturn]] void failReading() const;
    void checkTableSize(int size) const;

    void buildDocument(Document::DocumentObj *document);
    void convertObjects(Document::DocumentObj *document);
    void convertLinks(Document::DocumentObj *document);
    void convertNotes();
    const ParagraphRecord *paragraphById(int id) const;
    const PictureRecord *pictureFor(const ObjectRecord &object) const;
    QColor tableColor(int index, const QColor &otherwise = QColor()) const;

    QVector<ObjectRecord> m_objects;
    QVector<LinkRecord> m_links;
    QVector<ParagraphRecord> m_paragraphs;
    QVector<TextStringRecord> m_textStrings;
    QVector<FontEntry> m_fonts;
    QVector<NoteEntry> m_notes;
    QVector<PictureRecord> m_pictures;
    QVector<QColor> m_colors;
    // Where the first paragraph and text string of each id stand in their tables.
    QHash<int, int> m_firstParagraph;
    QHash<int, int> m_firstTextString;
    int m_backgroundColorIndex = 0;
    // Counts for the failure message: head, end and data records read so far.
    int m_headRecords = 0;
    int m_endRecords = 0;
    int m_dataRecords = 0;
    QString m_fileName;
};

} // namespace Velto::Persistence
