#include "io/native/xmldocimporter.h"

#include "document/core/documentobj.h"
#include "foundation/io/xmlsplit.h"
#include "foundation/io/xmltree.h"
#include "foundation/kernel/exception.h"
#include "foundation/kernel/versionid.h"
#include "foundation/text/decodebudget.h"
#include "foundation/text/valuetext.h"
#include "io/native/conversion/docconversion.h"
#include "io/native/nativefilelimits.h"
#include "io/native/xmldocversionreader.h"
#include "richtext/xmltag.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QXmlStreamReader>

#include <cstring>
#include <functional>
#include <future>
#include <system_error>

namespace Velto::Persistence {

namespace {

using Util::findByte;
using Util::findBytes;

// The format version this reader reads; older files are converted up to it, newer ones refused.
const Util::VersionId &readerVersion()
{
    static const Util::VersionId version(1, 19, 0);
    return version;
}

QString threePartVersion(const Util::VersionId &version)
{
    return QStringLiteral("%1.%2.%3").arg(version.major()).arg(version.minor()).arg(version.patchLevel());
}

// The bounds of the preview as the writer makes it.
constexpr int previewMaxWidth = 400;
constexpr int previewMaxHeight = 300;

// The first CDATA section of the first "Preview" element, read in one streaming pass that keeps the
// file's bounds; null when the file breaks one or is not well-formed.
QString previewCData(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QXmlStreamReader reader(&file);
    NativeFileLimits limits(fileName);
    QString data;
    bool found = false;
    bool inPreview = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.hasError())
            return QString();
        limits.check(reader);
        if (found)
            continue;
        if (reader.isStartElement()) {
            inPreview = reader.name() == QLatin1String("Preview");
        } else if (inPreview) {
            // Only a CDATA section that comes first counts.
            if (reader.isCDATA()) {
                data = reader.text().toString();
                found = true;
            }
            inPreview = false;
        }
    }
    return data;
}

// A character reference beyond the first 65 536 characters: the classic parser keeps only its low
// 16 bits, the stream parser the whole character.
bool hasWideCharacterReference(const QByteArray &bytes)
{
    const char *begin = bytes.constData();
    const char *end = begin + bytes.size();
    for (const char *at = findBytes(begin, end, "&#", 2); at; at = findBytes(at + 2, end, "&#", 2)) {
        const char *close = findByte(at + 2, end, ';');
        if (!close)
            return true;
        const QByteArray digits = QByteArray::fromRawData(at + 2, int(close - at - 2));
        const bool hex = digits.startsWith('x');
        bool ok = false;
        const qulonglong code = hex ? digits.mid(1).toULongLong(&ok, 16) : digits.toULongLong(&ok, 10);
        if (!ok || code > 0xffff)
            return true;
    }
    return false;
}

// Whether the DOM the stream parser builds of the bytes could differ from the classic parser's:
// the stream parser drops CDATA sections of nothing but white space (an empty one holds no text in
// either), turns tabs and line breaks
// written as they are in attribute values into spaces, turns a carriage return written as it is
// into a line break and reads wide character references whole; the classic parser keeps each as it
// was. The writer writes none of these, so its files take the faster parser. Anything not plainly
// ASCII-compatible or not closed takes the classic one too.
bool needsClassicParser(const QByteArray &bytes)
{
    const char *const begin = bytes.constData();
    const char *const end = begin + bytes.size();
    if (bytes.size() >= 2 && (begin[0] == '\0' || begin[1] == '\0'))
        return true;
    if (findByte(begin, end, '\r') || hasWideCharacterReference(bytes))
        return true;
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    const auto startsWith = [end](const char *at, const char *text, size_t length) {
        return size_t(end - at) >= length && memcmp(at, text, length) == 0;
    };
    for (const char *at = findByte(begin, end, '<'); at; at = findByte(at, end, '<')) {
        if (startsWith(at, "<!--", 4)) {
            const char *close = findBytes(at + 4, end, "-->", 3);
            if (!close)
                return true;
            at = close + 3;
        } else if (startsWith(at, "<![CDATA[", 9)) {
            const char *close = findBytes(at + 9, end, "]]>", 3);
            if (!close)
                return true;
            // An empty section (the writer's empty preview or body) reads as no text in both trees.
            const char *i = at + 9;
            while (i < close && isSpace(*i))
                ++i;
            if (i == close && close != at + 9)
                return true;
            at = close + 3;
        } else if (startsWith(at, "<?", 2)) {
            const char *close = findBytes(at + 2, end, "?>", 2);
            if (!close)
                return true;
            at = close + 2;
        } else if (startsWith(at, "<!", 2)) {
            at += 2;
        } else {
            const char *i = at + 1;
            for (; i < end && *i != '>'; ++i) {
                const char quote = *i;
                if (quote != '"' && quote != '\'')
                    continue;
                const char *close = findByte(i + 1, end, quote);
                if (!close)
                    return true;
                if (findByte(i + 1, close, '\t') || findByte(i + 1, close, '\n'))
                    return true;
                i = close;
            }
            if (i >= end)
                return true;
            at = i + 1;
        }
    }
    return false;
}

// What the classic parser's tree of the bytes takes; the writer counts its files the same way.
qint64 classicDomCost(const QByteArray &bytes, int elements)
{
    return NativeFileLimits::classicTreeCost(bytes.size(), elements, bytes.count('='));
}

// Opens the importer's operation in its log window and ends it however the read ends.
class ImporterLogScope
{
public:
    explicit ImporterLogScope(XMLDocImporter *importer)
        : m_importer(importer)
    {
        m_importer->start();
        m_importer->setStepTitle(m_importer->description());
    }
    ~ImporterLogScope() { m_importer->done(); }
    ImporterLogScope(const ImporterLogScope &) = delete;
    ImporterLogScope &operator=(const ImporterLogScope &) = delete;

private:
    XMLDocImporter *m_importer;
};

} // namespace

XMLDocImporter::XMLDocImporter() = default;

XMLDocImporter::~XMLDocImporter() = default;

QString XMLDocImporter::filter() const
{
    return tr("Corvane Documents (*.vtd)");
}

QString XMLDocImporter::description() const
{
    return tr("Corvane Document");
}

QStringList XMLDocImporter::extensions() const
{
    return nativeExtensions();
}

void XMLDocImporter::logConversionStep(
    const QString &fileName, const QString &fromVersion, const QString &toVersion)
{
    emit message(
        tr("Converting %1 from version %2 to version %3...").arg(fileName, fromVersion, toVersion), 0);
}

Util::VersionId XMLDocImporter::convert(
    const QString &fileName, QDomDocument &dom, const Util::VersionId &found)
{
    // The patch part plays no part in the format: 1.3.1 is converted as 1.3.
    Util::VersionId current(found.major(), found.minor(), 0);
    for (const ConversionStep &step : conversionChain()) {
        if (!(current == Util::VersionId(step.from)))
            continue;
        logConversionStep(fileName, QString::fromLatin1(step.from), QString::fromLatin1(step.to));
        current = step.convert(dom);
        setDocumentVersion(dom, current);
    }
    return current;
}

void XMLDocImporter::import(const QString &fileName, Document::DocumentObj *document, bool keepProperties)
{
    emit message(tr("Reading %1...").arg(fileName), 0);
    if (!document)
        return;
    {
        const ImporterLogScope logScope(this);
        readInto(fileName, document, keepProperties);
    }
    emit message(tr("Parsing %1 done.").arg(fileName), 0);
}

void XMLDocImporter::readInto(const QString &fileName, Document::DocumentObj *document, bool keepProperties)
{
    const QFileInfo info(fileName);
    // An empty file is no document: opened as a new one it would be saved over the file the user
    // meant to open.
    if (info.exists() && info.isFile() && info.size() == 0)
        throw Util::Exception(tr("The file %1 is empty.").arg(fileName));
    if (!info.exists()) {
        try {
            XMLDocVersionReader().read(fileName);
        } catch (const Util::Exception &error) {
            throw Util::Exception::withContext(
                error, tr("Failed to determine file version '%1'").arg(fileName));
        }
    }
    // Every pass below reads these bytes: a second open could find other ones.
    const QByteArray bytes = NativeFileLimits::readFile(fileName);
    if (bytes.isEmpty())
        throw Util::Exception(tr("The file %1 is empty.").arg(fileName));
    // Everything this read decodes, the DOM of an older file included, comes out of one budget.
    const UIUtil::DecodeBudget budget;

    // A file the stream parser reads as the classic one would is built into the tree by the probe's
    // own pass; any other is parsed again below, once its version is known. The scan that tells them
    // apart runs beside the probe, which builds the tree meanwhile and drops it if the scan says so.
    std::future<bool> classicScan;
    try {
        classicScan = std::async(std::launch::async, needsClassicParser, std::cref(bytes));
    } catch (const std::system_error &) {
        // No thread to spare: the scan runs below, after the probe.
    }
    Util::XmlTree tree;
    XMLDocVersionReader probe;
    Util::VersionId found;
    try {
        found = probe.read(bytes, fileName, &tree);
    } catch (const Util::Exception &error) {
        if (classicScan.valid())
            classicScan.wait();
        if (probe.limitBroken())
            throw;
        throw Util::Exception::withContext(error, tr("Failed to determine file version '%1'").arg(fileName));
    }
    const bool buildWhileProbing = !(classicScan.valid() ? classicScan.get() : needsClassicParser(bytes));
    if (!buildWhileProbing)
        tree = Util::XmlTree();
    if (readerVersion() < found) {
        throw Util::Exception(tr(
            "This file has been written with a program that is newer than this one.<br>(Program document "
            "reader version (%1) is older than file version (%2).)<br>You need to update the program to be "
            "able to read this file.")
                                  .arg(threePartVersion(readerVersion()), threePartVersion(found)));
    }
    // Versions before 1.0 were never written by a released program; their layout is unknown.
    if (probe.foundVeltoElement() && found.major() < 1) {
        throw Util::Exception(
            tr("The file %1 has the format version %2, which is older than any this program "
               "can read.")
                .arg(fileName, threePartVersion(found)));
    }

    // Older files are read as they always were, for their conversion; the classic parser also words
    // any error the user sees. The bytes are those the probe kept within the bounds.
    if (found < readerVersion() || !buildWhileProbing) {
        tree = Util::XmlTree();
        UIUtil::DecodeBudget::charge(classicDomCost(bytes, probe.elementCount()));
        QDomDocument dom;
        QString parseError;
        int line = 0;
        int column = 0;
        if (!dom.setContent(bytes, false, &parseError, &line, &column))
            throw Util::Exception(tr("%1, line %2, column %3").arg(parseError).arg(line).arg(column));
        if (found < readerVersion())
            convert(fileName, dom, found);
        tree = Util::XmlTree::fromDom(dom);
    }
    const int firstLineEnd = bytes.indexOf('\n');
    const QString encoding = readXmlEncoding(
        QString::fromUtf8(bytes.left(firstLineEnd < 0 ? 4096 : qMin(firstLineEnd + 1, 4096))));

    emit message(tr("Parsing %1...").arg(fileName), 0);
    try {
        // The reader ends with the document's consistency pass; a second one would find nothing to do.
        document->readXml(
            tree.document(), m_readingTemplate ? 1 : 0, m_readLayers ? 1 : 0, keepProperties ? 1 : 0);
    } catch (const Util::Exception &error) {
        throw Util::Exception::withContext(error, tr("Failed to read '%1'<br>").arg(fileName));
    }
    document->setFileEncoding(encoding);
    document->setClean();
    LogClient::message(0, tr("Done."));
}

Util::VersionId readDocumentVersion(const QString &fileName)
{
    return XMLDocVersionReader().read(fileName);
}

QString readXmlEncoding(const QString &line)
{
    return UIUtil::XMLTag(line).attribute(QStringLiteral("encoding"));
}

bool setDocumentVersion(QDomDocument &domDocument, const Util::VersionId &version)
{
    const QString text = QStringLiteral("%1.%2").arg(version.major()).arg(version.minor());
    bool changed = false;
    const QDomNodeList elements = domDocument.elementsByTagName(QStringLiteral("Velto"));
    for (int i = 0; i < elements.count(); ++i) {
        QDomElement element = elements.at(i).toElement();
        const QString old = element.attribute(QStringLiteral("version"));
        if (old.isEmpty() || old == text)
            continue;
        element.setAttribute(QStringLiteral("version"), text);
        changed = true;
    }
    return changed;
}

bool isNativeDocument(const QString &fileName)
{
    try {
        return readDocumentVersion(fileName).major() > 0;
    } catch (const Util::Exception &) {
        return false;
    }
}

QImage readPreviewImage(const QString &fileName)
{
    const QFileInfo info(fileName);
    if (!info.isFile() || info.size() == 0)
        return QImage();
    QString data;
    try {
        NativeFileLimits::checkSize(fileName);
        data = previewCData(fileName);
    } catch (const Util::Exception &) {
        return QImage();
    }
    if (data.isEmpty())
        return QImage();
    const QImage image = UIUtil::compressedBase64ToImage(data, QStringLiteral("png"));
    // The writer never stores a larger one; a file that does is not trusted with the space.
    if (image.width() > previewMaxWidth || image.height() > previewMaxHeight)
        return image.scaled(previewMaxWidth, previewMaxHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

QStringList nativeExtensions()
{
    return { QStringLiteral("vtd"), QStringLiteral("vtt"), QStringLiteral("fbd"), QStringLiteral("fbt"),
        QStringLiteral("vjd"), QStringLiteral("vjt"), QStringLiteral("vod"), QStringLiteral("vot"),
        QStringLiteral("qcd"), QStringLiteral("qct"), QStringLiteral("pnd"), QStringLiteral("pnt"),
        QStringLiteral("mld"), QStringLiteral("mlt") };
}

QStringList nativeFilePatterns()
{
    return XMLDocImporter().filePatterns();
}

void listNativeFiles(const QString &folder, QStringList &list)
{
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return;
    const QStringList names = dir.entryList(nativeFilePatterns(),
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : names)
        list.append(dir.absoluteFilePath(name));
}

void listNativeFilesInSubfolders(const QString &folder, QStringList &list)
{
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return;
    const QStringList subfolders
        = dir.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : subfolders)
        listNativeFiles(dir.absoluteFilePath(name), list);
}

} // namespace Velto::Persistence
