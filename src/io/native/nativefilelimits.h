#pragma once

#include <QString>
#include <QtGlobal>

class QXmlStreamReader;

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

    explicit NativeFileLimits(const QString &fileName);
    // The bounds of a part of the file read apart, which starts inside elements open `depth` deep.
    NativeFileLimits(const QString &fileName, int depth);

    // Throws Util::Exception when the file is larger than maxFileSize. A missing file passes: its
    // readers report it.
    static void checkSize(const QString &fileName);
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
