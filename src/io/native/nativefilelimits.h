#pragma once

#include <QString>
#include <QtGlobal>

class QByteArray;
class QSize;
class QXmlStreamReader;

namespace Velto::Document {
class DocumentObj;
}

namespace Velto::Persistence {

// The bounds a native file must keep before any reader builds something from it. A file is outside
// input: a huge file, deep nesting or millions of elements would exhaust memory in the DOM, and a
// document type declaration could define entities that expand without end. The writer never produces
// any of these, so a file that does is refused, with a message naming the bound.
class NativeFileLimits
{
public:
    static constexpr qint64 maxFileSize = qint64(512) * 1024 * 1024;
    static constexpr int maxDepth = 256;
    static constexpr int maxElements = 5000000;
    // A file embedded in an idea: the reader inflates no larger one.
    static constexpr qint64 maxEmbeddedFileSize = qint64(256) * 1024 * 1024;

    explicit NativeFileLimits(const QString &fileName);
    // The bounds of a part of the file read apart, which starts inside elements open `depth` deep.
    NativeFileLimits(const QString &fileName, int depth);

    // Throws Util::Exception when the file is larger than maxFileSize. A missing file passes: its
    // readers report it.
    static void checkSize(const QString &fileName);
    static void checkSize(qint64 size, const QString &fileName);
    // The file's bytes, read once and never more than maxFileSize, so that every pass over them sees
    // the same bytes, also from a file that changes between reads. Throws when the file cannot be
    // read or is larger.
    static QByteArray readFile(const QString &fileName);
    // Throws, naming the bound, when the document holds what the readers refuse: more ideas than a
    // read creates, more layers, an embedded file or animation larger than maxEmbeddedFileSize, or
    // more embedded data together than one read decodes. For the writer, before it writes.
    static void checkDocument(Document::DocumentObj *document);
    // The writer's message for a file that would pass maxFileSize.
    static QString tooLargeToSaveText();
    // Reads the whole file as a stream and throws when it breaks a bound. Errors of well-formedness
    // end the scan quietly: the reader that follows reports them in its own words.
    static void scan(const QString &fileName);

    // Throws when the token the reader just read breaks a bound; for readers that stream the file
    // themselves.
    void check(const QXmlStreamReader &reader);
    // The elements counted so far.
    int elementCount() const { return m_elements; }
    // Counts the elements of a part of the file that another reader checked; throws when the sum
    // breaks the bound.
    void addElements(int count);

    // For the writer: follows the markup of the text it writes, piece by piece as written, and
    // throws the writer's message when the file would hold more elements or nest them deeper than
    // a read allows. The text is what QXmlStreamWriter writes: '<' and '>' stand for themselves
    // only in markup and in CDATA sections.
    void checkWritten(const QString &piece);
    // For the writer, once the file is written whole (`bytes` long, with what its tally counted):
    // throws the writer's message when the reader would build the file's tree with the classic
    // parser and that tree, with what the file decodes, would pass the read's budget. The reader
    // takes the classic parser for characters the faster one reads otherwise: a carriage return,
    // a CDATA section of white space alone, a character reference it cannot take whole.
    void checkWrittenFile(qint64 bytes) const;

    // What the classic parser's tree of a file takes: `bytes` of text, `elements` and `attributes`.
    static qint64 classicTreeCost(qint64 bytes, qint64 elements, qint64 attributes);

    // What reading the file being written will decode, counted as the reader charges it: the
    // inflated size of each blob and picture and the pixels of each picture. While one lives on a
    // thread, the writer's encoders on that thread charge it; past the read's budget, or for a
    // picture the reader would not decode, they throw the writer's message.
    class WrittenDecodeTally
    {
    public:
        WrittenDecodeTally();
        ~WrittenDecodeTally();
        WrittenDecodeTally(const WrittenDecodeTally &) = delete;
        WrittenDecodeTally &operator=(const WrittenDecodeTally &) = delete;

        // An embedded file or animation of `size` bytes.
        static void chargeBlob(qint64 size);
        // A picture; `z64` is the text written for it, whose frame names its inflated size.
        static void chargePicture(const QSize &size, const QString &z64);
        // Called before a picture is encoded: throws when the reader would not decode it.
        static void checkPicture(const QSize &size);

    private:
        friend class NativeFileLimits;
        static void charge(qint64 bytes);

        WrittenDecodeTally *m_outer;
        qint64 m_spent = 0;
    };

private:
    void checkElementCount() const;

    // Where the text written so far stopped: the markup the next piece goes on with.
    enum class Markup : quint8
    {
        Text,
        Open,
        StartTag,
        EndTag,
        Bang,
        CData,
        Comment,
        Declaration
    };

    QString m_fileName;
    int m_depth = 0;
    int m_elements = 0;
    Markup m_markup = Markup::Text;
    // In a start tag: the last character was '/'. In CDATA or a comment: the closing run seen.
    int m_run = 0;
    // What tells the reader's choice of parser, and the attributes it counts by their '='.
    void followCharacters(const QString &piece);
    qint64 m_equalSigns = 0;
    bool m_classic = false;
    bool m_afterAmpersand = false;
    // In a character reference: the characters after "&#" so far; -1 outside one.
    int m_reference = -1;
    bool m_referenceHex = false;
    qint64 m_referenceValue = 0;
    // In a CDATA section: the characters of "CDATA[" still to come, whether it holds any text and
    // whether any of that is not white space.
    int m_cdataOpener = 0;
    bool m_cdataText = false;
    bool m_cdataSolid = false;
};

} // namespace Velto::Persistence
