#pragma once

#include <QString>
#include <QtGlobal>

class QByteArray;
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

private:
    void checkElementCount() const;

    QString m_fileName;
    int m_depth = 0;
    int m_elements = 0;
};

} // namespace Velto::Persistence
