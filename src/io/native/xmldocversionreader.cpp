#include "io/native/xmldocversionreader.h"

#include "foundation/io/spandevice.h"
#include "foundation/io/xmlsplit.h"
#include "foundation/io/xmltree.h"
#include "foundation/kernel/exception.h"
#include "io/native/nativefilelimits.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>
#include <QXmlStreamReader>

#include <vector>

namespace Velto::Persistence {

namespace {

QString versionReaderText(const char *text)
{
    return QCoreApplication::translate("XMLDocVersionReader", text);
}

// The content side of the probe: the version of the "Velto" elements met.
class XMLDocVersionParser
{
public:
    void startElement(const QXmlStreamReader &reader)
    {
        if (reader.qualifiedName() != QLatin1String("Velto"))
            return;
        found = true;
        for (const QXmlStreamAttribute &attribute : reader.attributes()) {
            if (attribute.qualifiedName() == QLatin1String("version"))
                version.setFromString(attribute.value().toString());
        }
    }

    Util::VersionId version { 0, 0, 0 };
    bool found = false;
};

// The error side of the probe: the parser's fatal error in the program's words.
class XMLDocVersionHandler
{
public:
    static Util::Exception fatalError(const QXmlStreamReader &reader)
    {
        return Util::Exception(versionReaderText("Fatal error on line %1 column %2 '%3'")
                                   .arg(reader.lineNumber())
                                   .arg(reader.columnNumber())
                                   .arg(reader.errorString()));
    }
};

// Makes room in `tree` for the nodes and attributes of [data, data + size), counted rather than
// guessed from the size; never more than a guess from the size would, however the bytes are made.
void reserveFor(
    Util::XmlTree &tree, const char *data, qint64 size, qint64 nodesBefore = 0, qint64 attributesBefore = 0)
{
    const Util::XmlMarkupCount count = Util::XmlMarkupCount::of(data, data + size);
    tree.reserve(nodesBefore + qMin(count.nodes + 1, size / 32 + 1),
        attributesBefore + qMin(count.attributes, size / 16));
}

// One run of sibling nodes of a file read apart, inside a made-up element, into a tree of its own.
// The run fails on anything the single pass would treat otherwise than the run alone: a parse error, a
// broken bound, a "Velto" element (whose version must be taken in file order).
class XMLDocRunReader
{
public:
    void read(const char *data, qint64 size, int depth, const QString &fileName)
    {
        try {
            NativeFileLimits limits(fileName, depth - 1);
            XMLDocVersionParser parser;
            ok = Util::readXmlRun(
                data, size, [&limits](const QXmlStreamReader &reader) { limits.check(reader); },
                [&](const QXmlStreamReader &reader) {
                    if (reader.isStartElement()) {
                        parser.startElement(reader);
                        if (parser.found)
                            return false;
                    }
                    tree.addToken(reader);
                    return true;
                });
            elements = limits.elementCount() - 1;
        } catch (...) {
            // Read again in one pass, which words the failure.
            ok = false;
        }
    }

    Util::XmlTree tree;
    int elements = 0;
    bool ok = false;
};

} // namespace

XMLDocVersionReader::XMLDocVersionReader()
    : m_version(0, 0, 0)
    , m_partedMinFileSize(1024 * 1024)
{ }

void XMLDocVersionReader::setPartedBuild(qint64 minFileSize, int maxRuns)
{
    m_partedMinFileSize = minFileSize;
    m_partedMaxRuns = maxRuns;
}

bool XMLDocVersionReader::readInParts(
    const char *data, qint64 size, const QString &fileName, Util::XmlTree &tree)
{
    const int maxRuns = m_partedMaxRuns > 0 ? m_partedMaxRuns : qBound(1, QThread::idealThreadCount(), 8);
    const Util::XmlSplit split = Util::XmlSplit::find(data, size, maxRuns);
    const int runCount = split.runCount();
    if (runCount < 2)
        return false;
    // The tree is built here from the part before the runs, the runs, and the part after them.
    Util::XmlTree built;
    // A run with more text than its room reads the file in one pass.
    std::vector<Util::XmlTree> parts = split.makeRunParts(built);
    if (parts.empty())
        return false;
    std::vector<XMLDocRunReader> runs(static_cast<size_t>(runCount));
    for (int i = 0; i < runCount; ++i)
        runs[size_t(i)].tree = std::move(parts[size_t(i)]);

    Util::XmlRunReaders readers(runCount, [&](int i) {
        const qint64 from = split.cuts.at(i);
        runs[size_t(i)].read(data + from, split.cuts.at(i + 1) - from, split.depth, fileName);
    });

    XMLDocVersionParser parser;
    try {
        Util::SpanDevice device;
        device.append(data, split.cuts.first());
        device.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        QXmlStreamReader reader(&device);
        NativeFileLimits limits(fileName);
        int depth = 0;
        bool lastWasStart = false;
        const auto readOn = [&] {
            while (!reader.atEnd()) {
                reader.readNext();
                if (reader.hasError())
                    return;
                limits.check(reader);
                lastWasStart = reader.isStartElement();
                if (lastWasStart) {
                    parser.startElement(reader);
                    ++depth;
                } else if (reader.isEndElement()) {
                    --depth;
                }
                built.addToken(reader);
            }
        };
        readOn();
        // The parser must stand just past the start tag of the element the runs lie in.
        if (reader.error() != QXmlStreamReader::PrematureEndOfDocumentError || !lastWasStart
            || depth != split.depth) {
            readers.cancel();
            return false;
        }
        readers.takeRest();
        // The tree takes the runs' nodes in one piece, each run's freed as soon as it is taken.
        qint64 nodes = built.nodeCount();
        qint64 attributes = built.attributeCount();
        for (const XMLDocRunReader &run : runs) {
            if (!run.ok)
                return false;
            nodes += run.tree.nodeCount() - 1;
            attributes += run.tree.attributeCount();
        }
        reserveFor(built, data + split.cuts.last(), size - split.cuts.last(), nodes, attributes);
        for (XMLDocRunReader &run : runs) {
            limits.addElements(run.elements);
            if (!built.appendChildren(std::move(run.tree)))
                return false;
        }
        device.append(data + split.cuts.last(), size - split.cuts.last());
        readOn();
        if (reader.hasError())
            return false;
        m_elementCount = limits.elementCount();
    } catch (...) {
        readers.cancel();
        return false;
    }
    tree = std::move(built);
    m_version = parser.version;
    m_foundVelto = parser.found;
    m_partCount = runCount;
    return true;
}

Util::VersionId XMLDocVersionReader::read(const QString &fileName, Util::XmlTree *tree)
{
    m_limitBroken = false;
    m_partCount = 0;
    m_elementCount = 0;
    QFile file(fileName);
    if (!file.exists())
        throw Util::Exception(versionReaderText("Failed to find file %1").arg(fileName));
    m_limitBroken = true;
    NativeFileLimits::checkSize(fileName);
    m_limitBroken = false;
    if (!file.open(QIODevice::ReadOnly))
        throw Util::Exception(versionReaderText("Failed to parse file."));

    if (tree && file.size() >= m_partedMinFileSize) {
        // The parts are read from the file's bytes in memory; a file they do not read cleanly is
        // read again below, in one pass that words its errors as always.
        const QByteArray bytes = file.readAll();
        if (bytes.size() == file.size() && readInParts(bytes.constData(), bytes.size(), fileName, *tree))
            return m_version;
        file.seek(0);
    }
    return readStream(&file, file.size(), fileName, tree);
}

Util::VersionId XMLDocVersionReader::read(
    const QByteArray &bytes, const QString &fileName, Util::XmlTree *tree)
{
    m_limitBroken = false;
    m_partCount = 0;
    m_elementCount = 0;
    if (bytes.size() > NativeFileLimits::maxFileSize) {
        m_limitBroken = true;
        NativeFileLimits::checkSize(bytes.size(), fileName);
    }
    if (tree && bytes.size() >= m_partedMinFileSize
        && readInParts(bytes.constData(), bytes.size(), fileName, *tree))
        return m_version;
    Util::SpanDevice device;
    device.append(bytes.constData(), bytes.size());
    device.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    return readStream(&device, bytes.size(), fileName, tree);
}

Util::VersionId XMLDocVersionReader::readStream(
    QIODevice *device, qint64 size, const QString &fileName, Util::XmlTree *tree)
{
    if (tree)
        tree->reserveFor(size);
    XMLDocVersionParser parser;
    NativeFileLimits limits(fileName);
    QXmlStreamReader reader(device);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.hasError()) {
            throw Util::Exception::withContext(
                XMLDocVersionHandler::fatalError(reader), versionReaderText("Failed to parse file."));
        }
        m_limitBroken = true;
        limits.check(reader);
        m_limitBroken = false;
        if (reader.isStartElement())
            parser.startElement(reader);
        if (tree)
            tree->addToken(reader);
    }
    m_version = parser.version;
    m_foundVelto = parser.found;
    m_elementCount = limits.elementCount();
    return m_version;
}

} // namespace Velto::Persistence
