/*
 * Holds native files to fixed limits when they are read, and refuses a save whose result would
 * break them. On reading, the size is checked first, then each XML token updates the depth and
 * element counts. On saving, checkDocument walks the document, checkWritten follows the output
 * piece by piece in the order written, and checkWrittenFile weighs the finished counts. Meanwhile
 * the picture and blob encoders charge a thread-local WrittenDecodeTally, whose sum shares one
 * memory budget with that last check. Every refusal is a thrown Util::Exception.
 */
#include "io/native/nativefilelimits.h"

#include "document/core/blobnode.h"
#include "document/core/documentobj.h"
#include "document/core/layerednode.h"
#include "document/core/nodereader.h"
#include "document/ideas/ideanode.h"
#include "foundation/kernel/exception.h"
#include "foundation/text/decodebudget.h"
#include "foundation/text/valuetext.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSize>
#include <QVector>
#include <QXmlStreamReader>

#include <algorithm>

// If the two drifted apart, checkDocument could pass an embedded file that the reader then refuses
// to inflate.
static_assert(Velto::Persistence::NativeFileLimits::maxEmbeddedFileSize == Velto::UIUtil::maxUncompressedSize,
    "an embedded file is as large as the reader inflates");

namespace Velto::Persistence {

namespace {

// Qt looks a translation up by context and source text together, so the context must stay the one
// these texts are catalogued under.
QString limitsText(const char *text)
{
    return QCoreApplication::translate("Velto::Persistence::XMLDocImporter", text);
}

// Wraps the reason in the common sentence and throws; callers rely on it not returning and have no
// code for going on.
[[noreturn]] void refuseSave(const QString &reason)
{
    throw Util::Exception(
        limitsText("The document is not saved, as it could not be opened again: %1").arg(reason));
}

// The tally the writer's encoders on this thread charge; none outside a save.
thread_local NativeFileLimits::WrittenDecodeTally *runningTally = nullptr;

// The size a z64 text's frame claims: its first four bytes, big-endian, are the inflated size.
qint64 claimedZ64Size(const QString &z64)
{
    // Eight base64 characters give six bytes, enough for the four needed without decoding the
    // whole text. A text that starts "AAEAAA" gives the bytes 0, 1, 0, 0, so 65536.
    const QByteArray head = QByteArray::fromBase64(z64.left(8).toLatin1());
    if (head.size() < 4)
        return 0;
    const auto *bytes = reinterpret_cast<const uchar *>(head.constData());
    // Widened before shifting, so a first byte of 0x80 or more does not turn the size negative.
    return (qint64(bytes[0]) << 24) | (qint64(bytes[1]) << 16) | (qint64(bytes[2]) << 8) | qint64(bytes[3]);
}

} // namespace

NativeFileLimits::NativeFileLimits(const QString &fileName)
    : m_fileName(fileName)
{ }

// Counts from the given depth, so that levels already open around the checked part count towards
// maxDepth.
NativeFileLimits::NativeFileLimits(const QString &fileName, int depth)
    : m_fileName(fileName)
    , m_depth(depth)
{ }

// A file that does not exist passes; readFile reports it when opening fails.
void NativeFileLimits::checkSize(const QString &fileName)
{
    const QFileInfo info(fileName);
    if (info.exists())
        checkSize(info.size(), fileName);
}

void NativeFileLimits::checkSize(qint64 size, const QString &fileName)
{
    if (size > maxFileSize) {
        throw Util::Exception(limitsText("The file %1 is larger than %2 MiB and is not read.")
                                  .arg(fileName)
                                  .arg(maxFileSize / (1024 * 1024)));
    }
}

// Checks the size before opening and again after each piece, because a file may grow while it is
// read and a sequential device tells no useful size beforehand.
QByteArray NativeFileLimits::readFile(const QString &fileName)
{
    checkSize(fileName);
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Util::Exception(limitsText("Failed to open file %1 for reading.").arg(fileName));
    QByteArray bytes;
    // The cast needs maxFileSize + 1 to fit in an int.
    if (!file.isSequential())
        bytes.reserve(int(qMin(file.size(), maxFileSize) + 1));
    constexpr qint64 piece = 1024 * 1024;
    for (;;) {
        // Asks for up to one byte more than allowed, so a file that is too large shows itself by
        // that byte. At exactly maxFileSize bytes the next request is for one byte, and an empty
        // answer means the file fits.
        const QByteArray read = file.read(qMin(piece, maxFileSize + 1 - bytes.size()));
        if (read.isEmpty())
            break;
        bytes.append(read);
        checkSize(bytes.size(), fileName);
    }
    // An empty read means the end or a failure alike; without this test a failed read would pass
    // as a short file.
    if (file.error() != QFileDevice::NoError)
        throw Util::Exception(limitsText("Failed to read file %1.").arg(fileName));
    return bytes;
}

// Tests the layers first, then visits the nodes once, counting ideas and adding up embedded bytes.
// A value equal to its limit passes. The visiting order does not matter, as only counts and sums
// are kept; a null document or node is skipped.
void NativeFileLimits::checkDocument(Document::DocumentObj *document)
{
    if (!document)
        return;
    const auto refuse = refuseSave;
    if (const Document::LayeredNode *layers = document->documentNode()) {
        if (layers->noOfLayers() > Document::LayeredNode::maxLayers) {
            refuse(limitsText("it has more than %1 layers.").arg(Document::LayeredNode::maxLayers));
        }
    }
    int ideas = 0;
    qint64 embedded = 0;
    const auto addEmbedded = [&](const QByteArray &bytes) {
        if (bytes.size() > maxEmbeddedFileSize) {
            refuse(limitsText("it holds an embedded file or animation larger than %1 MiB.")
                       .arg(maxEmbeddedFileSize / (1024 * 1024)));
        }
        embedded += bytes.size();
    };
    // A stack rather than recursion: a document may nest deeply.
    QVector<Document::Node *> pending { document->rootNode() };
    while (!pending.isEmpty()) {
        Document::Node *node = pending.takeLast();
        if (!node)
            continue;
        if (auto *idea = qobject_cast<Document::IdeaNode *>(node)) {
            if (++ideas > Document::NodeReadUnit::maxIdeas) {
                refuse(limitsText("it has more than %1 ideas.")
                           .arg(QLocale().toString(Document::NodeReadUnit::maxIdeas)));
            }
            addEmbedded(idea->fileBlob());
            addEmbedded(idea->movie());
        } else if (auto *blob = qobject_cast<Document::BlobNode *>(node)) {
            addEmbedded(blob->blob());
        }
        pending += node->childNodes();
    }
    // Tested apart from the single sizes: files that each fit may together exceed the budget.
    if (embedded > UIUtil::DecodeBudget::maxBytes) {
        refuse(limitsText("its embedded files and animations take more than %1 MiB together.")
                   .arg(UIUtil::DecodeBudget::maxBytes / (1024 * 1024)));
    }
}

// Returns the text instead of throwing, so the caller decides how to report it.
QString NativeFileLimits::tooLargeToSaveText()
{
    return limitsText("The document is not saved, as its file would be larger than %1 MiB, which "
                      "cannot be opened again.")
        .arg(maxFileSize / (1024 * 1024));
}

// Streams through the file without building a tree, throwing only for a broken limit. A file that
// cannot be opened or is malformed ends the scan quietly.
void NativeFileLimits::scan(const QString &fileName)
{
    checkSize(fileName);
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QXmlStreamReader reader(&file);
    NativeFileLimits limits(fileName);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.hasError())
            return;
        limits.check(reader);
    }
}

// Must see every token of the file in order, as the depth is the balance of start and end
// elements. An empty element such as "<a/>" gives both tokens, so it balances too.
void NativeFileLimits::check(const QXmlStreamReader &reader)
{
    switch (reader.tokenType()) {
    case QXmlStreamReader::StartElement:
        if (++m_depth > maxDepth) {
            throw Util::Exception(
                limitsText("The file %1 nests elements deeper than %2 levels and is not read.")
                    .arg(m_fileName)
                    .arg(maxDepth));
        }
        ++m_elements;
        checkElementCount();
        break;
    case QXmlStreamReader::EndElement:
        --m_depth;
        break;
    case QXmlStreamReader::DTD:
    case QXmlStreamReader::EntityReference:
        // Entities can only be declared in a document type declaration; refusing it refuses them.
        throw Util::Exception(
            limitsText("The file %1 holds a document type or entity declaration and is not read.")
                .arg(m_fileName));
    default:
        break;
    }
}

void NativeFileLimits::addElements(int count)
{
    // Clamped so a huge count cannot overflow the sum; maxElements + 1 is already enough to be
    // refused.
    m_elements += qMin(count, maxElements + 1);
    checkElementCount();
}

// A small state machine over the written text. The markup state and m_run outlive the call, so a
// tag, comment or CDATA section may be split between pieces anywhere. m_run means something
// different in each state: a trailing slash in a start tag, closing brackets in CDATA, dashes in a
// comment.
void NativeFileLimits::checkWritten(const QString &piece)
{
    followCharacters(piece);
    const QChar *at = piece.constData();
    const QChar *const end = at + piece.size();
    while (at < end) {
        const char16_t c = at->unicode();
        switch (m_markup) {
        case Markup::Text:
            at = std::find(at, end, QLatin1Char('<'));
            if (at == end)
                return;
            m_markup = Markup::Open;
            break;
        case Markup::Open:
            if (c == u'/') {
                m_markup = Markup::EndTag;
            } else if (c == u'!') {
                m_markup = Markup::Bang;
            } else if (c == u'?') {
                m_markup = Markup::Declaration;
            } else {
                m_markup = Markup::StartTag;
                m_run = 0;
                ++m_elements;
                if (m_elements > maxElements) {
                    refuseSave(limitsText("its file would hold more than %1 elements.")
                                   .arg(QLocale().toString(maxElements)));
                }
                if (++m_depth > maxDepth) {
                    refuseSave(
                        limitsText("its file would nest elements deeper than %1 levels.").arg(maxDepth));
                }
            }
            break;
        case Markup::StartTag: {
            // Attributes hold no '>' of their own: the first one ends the tag.
            const QChar *close = std::find(at, end, QChar(u'>'));
            // The slash may have ended the previous piece: after "<a/" m_run is 1, and the next
            // piece ">" has nothing before its bracket to look at. The element then still counts
            // as closed and the depth goes back down.
            const bool slash = close > at ? close[-1] == QLatin1Char('/') : m_run != 0;
            if (close == end) {
                m_run = slash;
                return;
            }
            if (slash)
                --m_depth;
            m_markup = Markup::Text;
            at = close;
            break;
        }
        case Markup::EndTag:
            if (c == u'>') {
                --m_depth;
                m_markup = Markup::Text;
            }
            break;
        case Markup::Bang:
            // "<![CDATA[" and "<!--"; the rest of their openers holds no character that ends them.
            m_markup = c == u'[' ? Markup::CData : c == u'-' ? Markup::Comment : Markup::Declaration;
            // Starts at -1 because the opener's second dash is still to come and brings it to 0.
            // Thus "<!-->" does not end the comment, while "<!-- -->" reaches 2 before its '>' and
            // does.
            m_run = c == u'-' ? -1 : 0;
            // The characters of "CDATA[" still to skip after the first bracket.
            m_cdataOpener = 6;
            m_cdataText = false;
            m_cdataSolid = false;
            break;
        case Markup::CData:
            if (m_cdataOpener > 0) {
                --m_cdataOpener;
            } else if (c == u']') {
                ++m_run;
            } else if (c == u'>' && m_run >= 2) {
                // Brackets before the closing two are text.
                m_cdataSolid = m_cdataSolid || m_run > 2;
                m_cdataText = m_cdataText || m_run > 2;
                // A section holding only white space makes the file classic, so checkWrittenFile
                // will weigh it; "<![CDATA[ ]]>" does, the empty "<![CDATA[]]>" does not. With
                // "]]]>" the run is 3, so one bracket is solid text.
                if (m_cdataText && !m_cdataSolid)
                    m_classic = true;
                m_markup = Markup::Text;
                m_run = 0;
            } else {
                const bool space = c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
                m_cdataSolid = m_cdataSolid || m_run > 0 || !space;
                m_cdataText = true;
                m_run = 0;
            }
            break;
        case Markup::Comment: {
            if (c == u'-') {
                ++m_run;
            } else {
                if (c == u'>' && m_run >= 2)
                    m_markup = Markup::Text;
                m_run = 0;
            }
            break;
        }
        case Markup::Declaration:
            if (c == u'>')
                m_markup = Markup::Text;
            break;
        }
        ++at;
    }
}

// Looks for what makes the file classic: a carriage return, or a numeric character reference that
// is malformed, too long or above 0xffff. Its state also carries over between pieces, so "&#6"
// followed by "5;" is one reference.
void NativeFileLimits::followCharacters(const QString &piece)
{
    // Counted before the early return, since a classic file needs the full number. Signs in plain
    // text count too, so the sum is never below the number of attributes.
    m_equalSigns += piece.count(QLatin1Char('='));
    if (m_classic)
        return;
    if (piece.contains(QLatin1Char('\r'))) {
        m_classic = true;
        return;
    }
    // A reference the reader takes whole has decimal or "x" and hexadecimal digits up to 0xffff.
    constexpr int longestReference = 16;
    const QChar *const end = piece.constEnd();
    for (const QChar *at = piece.constBegin(); at < end; ++at) {
        if (m_reference < 0 && !m_afterAmpersand) {
            at = std::find(at, end, QChar(u'&'));
            if (at == end)
                return;
            m_afterAmpersand = true;
            continue;
        }
        const QChar ch = *at;
        const char16_t c = ch.unicode();
        if (m_reference < 0) {
            if (c == u'#') {
                m_reference = 0;
                m_referenceHex = false;
                m_referenceValue = 0;
            }
            // A named reference such as "&amp;" drops out here, and the search for the next
            // ampersand resumes.
            m_afterAmpersand = c == u'&';
            continue;
        }
        if (c == u';') {
            // The "x" was counted in m_reference but is no digit. For "&#x41;" m_reference is 3,
            // so there are 2 digits, and the value is 65; "&#x;" has none and makes the file
            // classic.
            const int digits = m_reference - (m_referenceHex ? 1 : 0);
            if (digits == 0 || m_referenceValue > 0xffff)
                m_classic = true;
            m_reference = -1;
            continue;
        }
        if (m_reference == 0 && c == u'x') {
            m_referenceHex = true;
            ++m_reference;
            continue;
        }
        // QChar::isDigit also accepts digits of other scripts, hence the ASCII bound.
        const int digit = ch.isDigit() && c < 0x80     ? c - u'0'
            : m_referenceHex && c >= u'a' && c <= u'f' ? c - u'a' + 10
            : m_referenceHex && c >= u'A' && c <= u'F' ? c - u'A' + 10
                                                       : -1;
        if (digit < 0 || ++m_reference > longestReference) {
            m_classic = true;
            return;
        }
        // Held at 0x10000, which is past the largest accepted value, so more digits can neither
        // overflow it nor bring it back into range.
        m_referenceValue = qMin<qint64>(m_referenceValue * (m_referenceHex ? 16 : 10) + digit, 0x10000);
    }
}

// Call it after the whole text has gone through checkWritten, or the counts are too low. What the
// thread's tally has spent is added, as the tree and the decoded pictures draw on the same budget.
void NativeFileLimits::checkWrittenFile(qint64 bytes) const
{
    if (!m_classic)
        return;
    const qint64 spent = runningTally ? runningTally->m_spent : 0;
    if (classicTreeCost(bytes, m_elements, m_equalSigns) + spent > UIUtil::DecodeBudget::maxBytes) {
        refuseSave(limitsText("its file would take more than %1 MiB of memory to read.")
                       .arg(UIUtil::DecodeBudget::maxBytes / (1024 * 1024)));
    }
}

// For 10,000,000 bytes with 100,000 elements and 200,000 attributes this gives 20,000,000 +
// 25,000,000 + 120,000,000 = 165,000,000 bytes.
qint64 NativeFileLimits::classicTreeCost(qint64 bytes, qint64 elements, qint64 attributes)
{
    // A little more than measured with Qt 5.15: the text twice over, about 220 bytes an element and
    // 450 to 620 an attribute.
    constexpr qint64 bytesPerElement = 250;
    constexpr qint64 bytesPerAttribute = 600;
    return bytes * 2 + elements * bytesPerElement + attributes * bytesPerAttribute;
}

// Becomes the thread's tally and keeps the one before it. Charges go to the innermost tally alone,
// not to the outer one as well.
NativeFileLimits::WrittenDecodeTally::WrittenDecodeTally()
    : m_outer(runningTally)
{
    runningTally = this;
}

// Puts the outer tally back, also when a refused save unwinds. Tallies must therefore end in
// reverse order, on the thread that began them.
NativeFileLimits::WrittenDecodeTally::~WrittenDecodeTally()
{
    runningTally = m_outer;
}

void NativeFileLimits::WrittenDecodeTally::chargeBlob(qint64 size)
{
    charge(size);
}

// Passes any size when no tally runs, so encoding outside a save is not limited. It needs only the
// dimensions, so it can be called before the picture is encoded.
void NativeFileLimits::WrittenDecodeTally::checkPicture(const QSize &size)
{
    if (runningTally && qint64(size.width()) * size.height() > UIUtil::maxImagePixels) {
        refuseSave(limitsText("it holds a picture of more than %1 megapixels.")
                       .arg(UIUtil::maxImagePixels / (1024 * 1024)));
    }
}

// Charges two buffers: the inflated data the text claims and the decoded pixels at 4 bytes each. A
// picture of 1000 x 500 adds 2,000,000 bytes for its pixels.
void NativeFileLimits::WrittenDecodeTally::chargePicture(const QSize &size, const QString &z64)
{
    checkPicture(size);
    charge(claimedZ64Size(z64));
    charge(qint64(size.width()) * size.height() * 4);
}

// Does nothing without a tally or for a size of 0 or less, so a text too short to claim a size
// costs nothing. A sum equal to the budget still passes.
void NativeFileLimits::WrittenDecodeTally::charge(qint64 bytes)
{
    WrittenDecodeTally *tally = runningTally;
    if (!tally || bytes <= 0)
        return;
    tally->m_spent += bytes;
    if (tally->m_spent > UIUtil::DecodeBudget::maxBytes) {
        refuseSave(limitsText("its embedded files and pictures would take more than %1 MiB of memory "
                              "to read.")
                       .arg(UIUtil::DecodeBudget::maxBytes / (1024 * 1024)));
    }
}

// Used on the reading side, so the message names the file; checkWritten makes the same comparison
// but refuses the save instead.
void NativeFileLimits::checkElementCount() const
{
    if (m_elements > maxElements) {
        throw Util::Exception(limitsText("The file %1 holds more than %2 elements and is not read.")
                                  .arg(m_fileName)
                                  .arg(maxElements));
    }
}

} // namespace Velto::Persistence
