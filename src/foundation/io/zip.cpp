/*
 * Reads, extracts and writes zip archives. Reading walks the records from the first byte to the
 * end record: local headers leave facts keyed by raw name, and the central records that follow
 * turn them into tree entries. An entry opens its data as a chain of devices that window, inflate
 * and check it. Writing goes through prepare, write and finish for each member, then closing
 * patches the local headers and writes the central directory. Both sides share m_offset, the place
 * where the central directory starts and the next member goes.
 */
#include "foundation/io/zip.h"

#include "foundation/io/filterdev.h"
#include "foundation/io/limitediodevice.h"
#include "foundation/kernel/clock.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QHash>
#include <QtDebug>

#include <algorithm>
#include <zlib.h>

namespace Velto::Util {

namespace {

// None of the signatures holds a zero byte, so comparing a QByteArray with one as a C string
// covers all four bytes.
const char LocalSig[] = "PK\3\4";
const char CentralSig[] = "PK\1\2";
const char EndSig[] = "PK\5\6";
const char DescriptorSig[] = "PK\7\x08";
const char Zip64EndSig[] = "PK\6\6";
const char Zip64LocatorSig[] = "PK\6\7";

// Deeper names than this are refused: nobody packs them, and they only cost stack and memory.
constexpr int MaxPathDepth = 256;
// deflate cannot expand by more than about 1032:1; a larger stated ratio is a forged header.
constexpr qint64 MaxDeflateRatio = 1032;
// No member that an idea map or a workbook holds comes near this; a larger stated size is a bomb.
constexpr qint64 MaxMemberSize = qint64(256) << 20;

quint16 le16(const char *p)
{
    // Plain char may be signed, so each byte goes through uchar first; otherwise a byte of 0x80 or
    // more would spread its sign into the upper bits. The bytes 34 12 give 0x1234.
    return quint16(uchar(p[0]) | (uchar(p[1]) << 8));
}

quint32 le32(const char *p)
{
    // The casts to quint32 come before the shifts, because an int shifted left by 24 could run
    // into its sign bit.
    return quint32(uchar(p[0])) | (quint32(uchar(p[1])) << 8) | (quint32(uchar(p[2])) << 16)
        | (quint32(uchar(p[3])) << 24);
}

quint64 le64(const char *p)
{
    return quint64(le32(p)) | (quint64(le32(p + 4)) << 32);
}

// The zip64 extra block (id 1) holds 64-bit values for the fields that hold 0xFFFFFFFF, in the
// order of the fields given.
void readZip64Extra(const QByteArray &extra, std::initializer_list<qint64 *> fields)
{
    // A block needs four bytes for its id and length. One that claims more than is left ends the
    // loop, and the fields filled so far keep their values.
    for (int at = 0; extra.size() - at >= 4;) {
        const int id = le16(extra.constData() + at);
        const int len = le16(extra.constData() + at + 2);
        if (len > extra.size() - at - 4)
            break;
        if (id == 0x0001) {
            const char *z = extra.constData() + at + 4;
            int left = len;
            for (qint64 *field : fields) {
                // A field without the marker takes nothing from the block. With sizes 0xFFFFFFFF
                // and 100 and an offset of 0xFFFFFFFF, the first eight bytes go to the first size
                // and the next eight to the offset. The top bit is masked off so that the signed
                // result cannot be negative.
                if (*field == 0xFFFFFFFF && left >= 8) {
                    *field = qint64(le64(z) & 0x7FFFFFFFFFFFFFFFull);
                    z += 8;
                    left -= 8;
                }
            }
        }
        at += 4 + len;
    }
}

// Where a member goes in the tree: "." and ".." parts and leading slashes are dropped, so that no
// name can reach outside the archive's root however it is written.
QString treePath(const QString &name)
{
    // cleanPath resolves the inner "..", as in "a/../b", but leaves leading ones, which the loop
    // then drops: "../../x" becomes "x". A name made only of such parts gives an empty string,
    // which callers must expect.
    QStringList parts;
    const QString clean = QDir::cleanPath(name);
    for (const QString &part : clean.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part != QLatin1String(".") && part != QLatin1String(".."))
            parts.append(part);
    }
    return parts.join(QLatin1Char('/'));
}

void put16(QByteArray &out, quint32 v)
{
    // Only the low 16 bits are written and higher ones are dropped silently, so callers have to
    // check the range first where it matters.
    out.append(char(v & 0xff));
    out.append(char((v >> 8) & 0xff));
}

void put32(QByteArray &out, quint32 v)
{
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

qint32 fromDosTime(quint16 time, quint16 date)
{
    // The date packs years since 1980 in the top seven bits, then four bits of month and five of
    // day; the time packs hours, minutes and two-second units. A date of 0x0021 is 1 January 1980.
    // Fields that form no real date or time, such as month 0, give -1.
    const QDate d((date >> 9) + 1980, (date >> 5) & 15, date & 31);
    const QTime t(time >> 11, (time >> 5) & 63, (time & 31) * 2);
    const QDateTime dt(d, t, Qt::LocalTime);
    if (!d.isValid() || !t.isValid() || !dt.isValid())
        return -1;
    return qint32(dt.toSecsSinceEpoch());
}

void toDosTime(qint64 secs, quint16 &time, quint16 &date)
{
    const QDateTime dt = QDateTime::fromSecsSinceEpoch(secs, Qt::LocalTime);
    const QDate d = dt.date();
    // Seven bits of year reach from 1980 to 2107. Anything outside becomes midnight on 1 January
    // 1980, the earliest moment the format can hold.
    if (!dt.isValid() || d.year() < 1980 || d.year() > 2107) {
        time = 0;
        date = 0x0021;
        return;
    }
    const QTime t = dt.time();
    // Seconds are halved to fit five bits, so odd ones round down: 13:45:31 is stored as 26624 +
    // 1440 + 15 = 28079 and reads back as 13:45:30.
    time = quint16(t.hour() * 2048 + t.minute() * 32 + t.second() / 2);
    date = quint16((d.year() - 1980) * 512 + d.month() * 32 + d.day());
}

// What the walk learns from a local header and keeps until the central record of the same raw name
// turns up. A headerPos of -1 marks the default value that a lookup gives for a name without a
// local header. The content is kept only for short stored members, since a symbolic link has its
// target there.
struct LocalFacts
{
    qint32 mtime = 0;
    int extraLength = 0;
    QByteArray content;
    qint64 headerPos = -1;
};

// Extra field of a local header; false for a broken timestamp block.
bool parseExtra(const QByteArray &extra, qint32 &mtime)
{
    bool timestampSeen = false;
    int pos = 0;
    while (extra.size() - pos >= 4) {
        const char *p = extra.constData() + pos;
        const quint16 id = le16(p);
        const int size = le16(p + 2);
        pos += 4;
        // A block that runs past the field ends the parsing without an error, and a time found
        // earlier stands.
        if (size > extra.size() - pos)
            break;
        const char *b = extra.constData() + pos;
        // The extended timestamp block starts with a flags byte, and bit 0 says that a
        // modification time follows it. This time replaces the coarser DOS time the caller put in
        // mtime.
        if (id == 0x5455) {
            if (size == 0)
                return false;
            const int flags = uchar(b[0]);
            int need = 1;
            if (flags & 1) {
                if (size < 5)
                    return false;
                mtime = qint32(le32(b + 1));
                need += 4;
            }
            // Bits 1 and 2 each announce four more bytes. Flags of 3 need 1 + 4 + 4 = 9 bytes;
            // with only 5 present the time is still taken, but an older-style block after it may
            // replace it.
            need += ((flags & 2) ? 4 : 0) + ((flags & 4) ? 4 : 0);
            if (size >= need)
                timestampSeen = true;
        } else if (id == 0x5855 && !timestampSeen) {
            if (size < 8)
                return false;
            // The older Unix block holds the access time first and the modification time second,
            // hence the offset of 4.
            mtime = qint32(le32(b + 4));
        }
        pos += size;
    }
    return true;
}

// Why a scan is needed: the sizes come after the data, the stated size exceeds the whole device,
// or foreign bytes precede the first record. The first two accept the same records. Prefix ignores
// central records and descriptors and accepts an end record, which is how an empty archive starts.
enum class ScanMode
{
    Descriptor,
    Impossible,
    Prefix
};

// Finds the next record after data whose length is not known. Leaves the device at that record.
bool scanForRecord(QIODevice *dev, ScanMode mode)
{
    char c;
    for (;;) {
        if (!dev->getChar(&c))
            return false;
        if (c != 'P')
            continue;
        const QByteArray three = dev->read(3);
        if (three.size() < 3)
            return false;
        const QByteArray sig = QByteArray(1, 'P') + three;
        if (mode != ScanMode::Prefix && sig == DescriptorSig) {
            // crc, then 32-bit or (zip64) 64-bit sizes: take the length after which a record follows.
            const qint64 after = dev->pos();
            // The probe moves the device, so both outcomes below finish with a seek of their own.
            // If a record follows at neither length, 12 is assumed and the caller's walk judges
            // what it meets there.
            auto recordAt = [dev](qint64 at) {
                if (!dev->seek(at))
                    return false;
                const QByteArray s = dev->read(4);
                return s == LocalSig || s == CentralSig || s == EndSig || s == DescriptorSig;
            };
            if (!recordAt(after + 12) && recordAt(after + 20))
                return dev->seek(after + 20);
            return dev->seek(after + 12);
        }
        // Four bytes were consumed, so going back four puts the device on the 'P' of the
        // signature, where the walk expects to read it.
        if (sig == LocalSig || (mode != ScanMode::Prefix && sig == CentralSig)
            || (mode == ScanMode::Prefix && sig == EndSig))
            return dev->seek(dev->pos() - 4);
        // One of the three bytes may itself begin a signature. For "PPK\3\4" the first try reads
        // "PPK\3", so the scan returns to just after the first 'P' and finds the record at the
        // second.
        if (three.contains('P') && !dev->seek(dev->pos() - 3))
            return false;
    }
}

// Reads a member through a window or an inflating device, never past its stored size, and fails
// the read that would complete it unless size and CRC-32 match.
class CheckedMemberDevice : public QIODevice
{
public:
    // Takes ownership of `inner`, which must already be open and stand at the start of the
    // member's data.
    CheckedMemberDevice(QIODevice *inner, const QString &path, qint64 size, quint32 crc)
        : m_inner(inner)
        , m_path(path)
        , m_size(size)
        , m_crc(crc)
    {
        // The device is open from construction on. Unbuffered keeps QIODevice from reading ahead,
        // so that pos() and m_done agree between calls.
        setOpenMode(QIODevice::ReadOnly | QIODevice::Unbuffered);
        m_running = ::crc32(0, nullptr, 0);
    }
    ~CheckedMemberDevice() override { delete m_inner; }

    bool isSequential() const override { return false; }
    qint64 size() const override { return m_size; }

    bool seek(qint64 pos) override
    {
        if (pos < 0 || pos > m_size)
            return false;
        if (pos == this->pos())
            return true;
        if (pos < this->pos()) {
            // The CRC covers the whole member, so reading starts again from the beginning.
            if (!m_inner->seek(0))
                return false;
            m_done = 0;
            m_failed = false;
            m_running = ::crc32(0, nullptr, 0);
            // The base class call only resets what pos() answers; the inner device was rewound
            // above. The loop below then starts from zero as well.
            QIODevice::seek(0);
        }
        // Skipping forward reads the bytes and throws them away, because the checksum has to see
        // each of them. A seek from 0 to 10000 asks for 8192 and then, if that was filled, for
        // 1808 bytes. The reads call readData directly, so pos() stays put until the final base
        // class seek.
        char scratch[8192];
        qint64 at = this->pos();
        while (at < pos) {
            const qint64 got = readData(scratch, std::min<qint64>(sizeof scratch, pos - at));
            if (got <= 0)
                return false;
            at += got;
        }
        return QIODevice::seek(pos);
    }

protected:
    qint64 readData(char *data, qint64 maxlen) override
    {
        if (m_failed)
            return -1;
        // The stated size caps each read, so a stream that inflates to more cannot hand out the
        // surplus.
        maxlen = std::min(maxlen, m_size - m_done);
        // At the end the answer is 0. A member of size 0 never gets to the check after a read, so
        // it is checked here instead and gives -1 when the stream does hold something.
        if (maxlen <= 0)
            return m_size == 0 && !verifyEnd() ? -1 : 0;
        const qint64 got = m_inner->read(data, maxlen);
        if (got < 0)
            return failWith(QObject::tr("cannot read or inflate the data"));
        // An end of data here is early, as bytes are still owed; passing on 0 would look like a
        // normal end to the reader.
        if (got == 0)
            return failWith(QObject::tr("the data ends after %1 of %2 bytes").arg(m_done).arg(m_size));
        m_running = ::crc32_z(m_running, reinterpret_cast<const Bytef *>(data), size_t(got));
        m_done += got;
        // The check runs before the last chunk is handed over, so a reader sees -1 in place of the
        // final bytes of a damaged member. Chunks returned earlier were not checked yet.
        if (m_done == m_size && !verifyEnd())
            return -1;
        return got;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    bool verifyEnd()
    {
        // Reads at the end of an empty member come here again and again; after one success the
        // inner device is not asked any more.
        if (m_verified)
            return true;
        char extra;
        // One byte more is requested to learn whether the stream really ends at the stated size;
        // anything but a clean 0 is a failure.
        const qint64 more = m_inner->read(&extra, 1);
        if (more != 0) {
            failWith(more < 0 ? QObject::tr("cannot read or inflate the data")
                              : QObject::tr("the data is longer than its stored size %1").arg(m_size));
            return false;
        }
        if (m_running != m_crc) {
            failWith(QObject::tr("CRC-32 mismatch"));
            return false;
        }
        m_verified = true;
        return true;
    }
    qint64 failWith(const QString &why)
    {
        qWarning().noquote() << QObject::tr("Zip member %1: %2").arg(m_path, why);
        // The failure sticks: further reads give -1 until a seek to an earlier position starts the
        // member over.
        m_failed = true;
        return -1;
    }

    QIODevice *m_inner;
    QString m_path;
    qint64 m_size;
    quint32 m_crc;
    // Bytes taken from m_inner and included in m_running. During a forward seek this runs ahead of
    // pos().
    qint64 m_done = 0;
    unsigned long m_running = 0;
    bool m_failed = false;
    bool m_verified = false;
};

} // namespace

// `name` is the last part alone, as the tree shows it, while `path` is the full name as stored.
// `position` is where the member's data begins, after its local header.
ZipFileEntry::ZipFileEntry(Zip *zip, const QString &name, quint32 access, qint32 date, const QString &user,
    const QString &group, const QString &symLinkTarget, const QString &path, qint64 position, qint64 size,
    int encoding, qint64 compressedSize)
    : ArchiveFile(zip, name, access, date, user, group, symLinkTarget, position, size)
    , m_path(path)
    , m_encoding(encoding)
    , m_compressedSize(compressedSize)
{ }

// The caller owns the returned device. It is a window on the stored bytes, an inflating filter
// where the member is deflated, and the checking device outermost. The archive's own device is
// used underneath, so it must stay open meanwhile. Null means that the member was refused or could
// not be opened.
QIODevice *ZipFileEntry::createDevice() const
{
    QIODevice *dev = archive() ? archive()->device() : nullptr;
    if (!dev)
        return nullptr;
    if (m_encoding != 0 && m_encoding != 8) {
        qWarning().noquote()
            << QObject::tr("Zip member %1: unsupported compression method %2").arg(m_path).arg(m_encoding);
        return nullptr;
    }
    if (size() > MaxMemberSize) {
        qWarning().noquote() << QObject::tr("Zip member %1: its size of %2 bytes is more than %3 bytes")
                                    .arg(m_path)
                                    .arg(size())
                                    .arg(MaxMemberSize);
        return nullptr;
    }
    // The extra 1024 bytes leave slack for tiny members: 10 compressed bytes may claim up to 10 *
    // 1032 + 1024 = 11344 bytes.
    if (m_encoding == 8 && size() > m_compressedSize * MaxDeflateRatio + 1024) {
        qWarning().noquote() << QObject::tr(
            "Zip member %1: stored size %2 is impossible for %3 compressed bytes")
                                    .arg(m_path)
                                    .arg(size())
                                    .arg(m_compressedSize);
        return nullptr;
    }
    QIODevice *inner = new LimitedIODevice(dev, position(), m_compressedSize);
    // With no compressed bytes there is no deflate stream to open, so the empty window is used as
    // it is; a stated size above 0 then fails on reading.
    if (m_encoding == 8 && m_compressedSize != 0) {
        QIODevice *filter = FilterDev::device(inner, QStringLiteral("application/x-gzip"), true);
        // Zip stores the bare deflate stream without the gzip header, and the filter has to know
        // this before it is opened.
        static_cast<FilterDev *>(filter)->setSkipHeaders();
        if (!filter->open(QIODevice::ReadOnly)) {
            delete filter;
            return nullptr;
        }
        inner = filter;
    }
    return new CheckedMemberDevice(inner, m_path, size(), m_crc32);
}

// Gives the whole member or nothing: a failure at any point returns an empty array, which is also
// the result for an empty member.
QByteArray ZipFileEntry::data() const
{
    QScopedPointer<QIODevice> dev(createDevice());
    if (!dev)
        return QByteArray();
    // The cast to int cannot overflow, because createDevice has already refused sizes above
    // MaxMemberSize.
    QByteArray bytes(int(size()), Qt::Uninitialized);
    qint64 done = 0;
    while (done < size()) {
        // A read may deliver less than was asked for, as an inflating device often does, so the
        // loop goes on until the stated size is reached.
        const qint64 got = dev->read(bytes.data() + done, size() - done);
        if (got <= 0)
            return QByteArray();
        done += got;
    }
    // A member of size 0 is checked too (it must not inflate to anything).
    char probe;
    if (dev->read(&probe, 1) != 0)
        return QByteArray();
    return bytes;
}

Zip::Zip(const QString &fileName)
    : Archive(fileName)
{ }

Zip::Zip(QIODevice *device)
    : Archive(device)
{ }

// An open archive must be closed while the object is still a Zip; virtual calls made from the base
// class destructor no longer reach the overrides here.
Zip::~Zip()
{
    if (isOpen())
        close();
}

bool Zip::close()
{
    // The base class closes first, since writing the central directory needs m_fileList. That list
    // owns nothing: its entries belong to the tree or, if the tree did not take them, to
    // m_detached, which is why only the latter are deleted here.
    const bool ok = Archive::close();
    m_fileList.clear();
    m_pathCounts.clear();
    qDeleteAll(m_detached);
    m_detached.clear();
    m_currentFile = nullptr;
    m_currentDevice = nullptr;
    return ok;
}

// Returns false so that a caller can set the error and leave in one statement.
bool Zip::fail(const QString &message)
{
    setErrorString(fileName().isEmpty() ? QObject::tr("Damaged zip archive: %1").arg(message)
                                        : QObject::tr("Damaged zip archive %1: %2").arg(fileName(), message));
    return false;
}

bool Zip::openArchive(int mode)
{
    m_fileList.clear();
    m_pathCounts.clear();
    qDeleteAll(m_detached);
    m_detached.clear();
    m_offset = 0;
    m_currentFile = nullptr;
    m_currentDevice = nullptr;
    // A new archive starts with no entries and its first member at offset 0. In the other modes
    // the existing records are read, which sets m_offset for members to be added.
    if (mode == QIODevice::WriteOnly)
        return true;
    return readDirectory();
}

bool Zip::checkSpans(QVector<Span> &spans)
{
    // Members that share bytes are how small archives inflate to terabytes; unzip refuses them too.
    std::sort(spans.begin(), spans.end(), [](const Span &a, const Span &b) { return a.start < b.start; });
    // Once sorted by start, comparing neighbours is enough: a span reaching into any later one
    // also reaches into the next. Spans of [0, 100) and [100, 180) only touch and pass; had the
    // second begun at 90, it would be refused.
    for (int i = 1; i < spans.size(); ++i) {
        if (spans.at(i).start < spans.at(i - 1).end)
            return fail(QObject::tr("members overlap at offset %1 (a zip bomb)").arg(spans.at(i).start));
    }
    // With no overlaps the last span also ends last, so it alone has to be compared with the start
    // of the central directory.
    if (!spans.isEmpty() && spans.last().end > m_offset)
        return fail(QObject::tr("member data overlaps the central directory (a zip bomb)"));
    return true;
}

// Each branch of the loop handles one record and leaves the device at the start of the next. Local
// headers come first and fill `facts`; central records use them to make the entries; the end
// record finishes the walk. m_offset is set by the first central record, and 0 means that none was
// met yet.
bool Zip::readDirectory()
{
    QIODevice *dev = device();
    const qint64 deviceSize = dev->size();
    const qint32 openTime = qint32(Util::Clock::currentDateTime().toSecsSinceEpoch());
    QHash<QByteArray, LocalFacts> facts;
    QVector<Span> spans;
    // Foreign bytes are tolerated only before the first record. After that, a signature that is
    // not known ends the walk with an error.
    bool startOfFile = true;
    if (!dev->seek(0))
        return fail(QObject::tr("cannot seek"));

    for (;;) {
        const qint64 recordPos = dev->pos();
        const QByteArray sig = dev->read(4);
        if (sig.size() < 4)
            return fail(QObject::tr("unexpected end at offset %1").arg(recordPos));

        if (sig == EndSig) {
            // An archive without members has no central record, so its end record marks where new
            // members go.
            if (m_offset == 0)
                m_offset = recordPos;
            return checkSpans(spans);
        }

        if (sig == Zip64EndSig || sig == Zip64LocatorSig) {
            // zip64 end record (its own length follows the signature) and its locator (20 bytes):
            // the central records were read already, so both are only stepped over.
            qint64 next = recordPos + 20;
            if (sig == Zip64EndSig) {
                const QByteArray length = dev->read(8);
                if (length.size() < 8)
                    return fail(QObject::tr("truncated zip64 end record at offset %1").arg(recordPos));
                const quint64 rest = le64(length.constData());
                // The comparison is made unsigned and before the cast, so a huge length can
                // neither turn negative nor overflow the sum below. A length of 44 puts the next
                // record at recordPos + 4 + 8 + 44.
                if (rest > quint64(deviceSize))
                    return fail(QObject::tr("broken zip64 end record at offset %1").arg(recordPos));
                next = recordPos + 12 + qint64(rest);
            }
            if (next > deviceSize || !dev->seek(next))
                return fail(QObject::tr("truncated zip64 record at offset %1").arg(recordPos));
            startOfFile = false;
            continue;
        }

        if (sig == LocalSig) {
            if (!dev->seek(recordPos + 6))
                return fail(QObject::tr("cannot seek"));
            // These are bytes 6 to 29 of the header, so each offset below is the one in the record
            // less 6: the method at 8 is read at 2, and the name length at 26 is read at 20.
            const QByteArray h = dev->read(24);
            if (h.size() < 24)
                return fail(QObject::tr("truncated local header at offset %1").arg(recordPos));
            const int flags = uchar(h[0]);
            const int method = le16(h.constData() + 2);
            LocalFacts f;
            f.headerPos = recordPos;
            f.mtime = fromDosTime(le16(h.constData() + 4), le16(h.constData() + 6));
            qint64 csize = le32(h.constData() + 12);
            qint64 usize = le32(h.constData() + 16);
            const int nameLength = le16(h.constData() + 20);
            f.extraLength = le16(h.constData() + 22);
            const QByteArray name = dev->read(nameLength);
            if (name.size() < nameLength)
                return fail(QObject::tr("truncated name at offset %1").arg(recordPos));
            const qint64 extraStart = dev->pos();
            const QByteArray extra = dev->read(f.extraLength);
            // The uncompressed size comes first in the zip64 block although the header states it
            // second; swapping the two pointers would swap the sizes.
            readZip64Extra(extra, { &usize, &csize });
            // Only the first 47 bytes are searched for a timestamp, and a block cut by that limit
            // is ignored. The seek after it relies on the stated length, not on what was parsed.
            if (!parseExtra(extra.left(47), f.mtime))
                return fail(QObject::tr("broken extra field at offset %1").arg(recordPos));
            if (!dev->seek(extraStart + f.extraLength))
                return fail(QObject::tr("cannot seek"));
            // Bit 3 says that the sizes follow the data in a descriptor, so those in the header
            // cannot be used to step over it.
            if (flags & 8) {
                if (!scanForRecord(dev, ScanMode::Descriptor))
                    return fail(QObject::tr("no record after the data at offset %1").arg(recordPos));
            } else if (method == 0 && usize >= 1 && usize <= 4095) {
                // Whether the member is a symbolic link is known only from its central record, so
                // short stored contents are kept for that. Reading them also moves the device past
                // the data.
                f.content = dev->read(usize);
                if (f.content.size() < int(usize))
                    return fail(QObject::tr("truncated data at offset %1").arg(recordPos));
            } else if (csize > deviceSize) {
                // A size larger than the device cannot be true, so the next record is searched for
                // instead.
                if (!scanForRecord(dev, ScanMode::Impossible))
                    return fail(QObject::tr("no record after the data at offset %1").arg(recordPos));
            } else if (!dev->seek(dev->pos() + csize)) {
                return fail(QObject::tr("cannot seek"));
            }
            // A later local header with the same raw name replaces the earlier facts.
            facts.insert(name, f);
            startOfFile = false;
            continue;
        }

        if (sig == CentralSig) {
            if (m_offset == 0)
                m_offset = recordPos;
            const QByteArray r = dev->read(42);
            if (r.size() < 42)
                return fail(QObject::tr("truncated central record at offset %1").arg(recordPos));
            const char *p = r.constData() - 4; // so that p[n] is byte n of the record
            const int host = uchar(p[5]);
            const int method = le16(p + 10);
            const quint32 crc = le32(p + 16);
            qint64 csize = le32(p + 20);
            qint64 usize = le32(p + 24);
            const int nameLength = le16(p + 28);
            const int extraLength = le16(p + 30);
            const int commentLength = le16(p + 32);
            // The upper half of the external attributes, which holds the Unix mode when the host
            // byte is 3. For other hosts a plain readable file or directory is assumed.
            const quint32 attrHigh = le16(p + 40);
            qint64 headerOffset = le32(p + 42);
            const QByteArray rawName = dev->read(nameLength);
            if (rawName.size() < nameLength)
                return fail(QObject::tr("truncated name at offset %1").arg(recordPos));
            const QByteArray extra = dev->read(extraLength);
            readZip64Extra(extra, { &usize, &csize, &headerOffset });
            // Worked out now because the checks below move the device to local headers; the walk
            // resumes from here.
            const qint64 nextRecord = recordPos + 46 + nameLength + extraLength + commentLength;
            QString name = QFile::decodeName(rawName);
            const LocalFacts f = facts.value(rawName);
            const bool haveFacts = f.headerPos >= 0;
            const qint32 mtime = haveFacts ? f.mtime : openTime;
            quint32 access = host == 3 ? attrHigh : 0100644;
            if (name.count(QLatin1Char('/')) > MaxPathDepth)
                return fail(QObject::tr("the name %1 is nested too deeply").arg(name.left(80)));

            if (name.endsWith(QLatin1Char('/'))) {
                name.chop(1);
                if (host != 3)
                    access = 040755;
                const QString clean = treePath(name);
                const ArchiveEntry *existing = clean.isEmpty() ? nullptr : rootDir()->findEntry(clean);
                // The directory may exist already, made by findOrCreate for a member below it that
                // was listed earlier; then it is kept as it is.
                if (!clean.isEmpty() && !(existing && existing->isDirectory())) {
                    const int slash = clean.lastIndexOf(QLatin1Char('/'));
                    ArchiveDirectory *parent = slash < 0 ? rootDir() : findOrCreate(clean.left(slash));
                    auto *dir = new ArchiveDirectory(this, clean.mid(slash + 1), access, mtime,
                        rootDir()->user(), rootDir()->group(), QString());
                    // The tree owns the entry only once it has accepted it; a refused one is still
                    // ours to delete.
                    if (!parent->addEntry(dir))
                        delete dir;
                }
            } else {
                // The local header must really be where the record says; an archive with bytes put
                // in front without adjusting the offsets has it where the walk met it.
                qint64 dataPos = -1;
                for (qint64 candidate : { headerOffset, haveFacts ? f.headerPos : qint64(-1) }) {
                    // A local header has at least 30 fixed bytes, so an offset that leaves less
                    // room cannot be right and the next candidate is tried.
                    if (candidate < 0 || candidate > deviceSize - 30 || !dev->seek(candidate))
                        continue;
                    const QByteArray lh = dev->read(30);
                    if (lh.size() < 30 || !lh.startsWith(LocalSig))
                        continue;
                    const int ln = le16(lh.constData() + 26);
                    const int lx = le16(lh.constData() + 28);
                    if (dev->read(ln) != rawName)
                        continue;
                    headerOffset = candidate;
                    // The lengths are taken from the local header because its extra field may
                    // differ in length from the central one. A header at 100 with a name of 5 and
                    // an extra field of 28 bytes has its data at 163.
                    dataPos = candidate + 30 + ln + lx;
                    break;
                }
                if (dataPos < 0)
                    return fail(QObject::tr("no local header for %1").arg(name));
                if (csize < 0 || usize < 0 || dataPos + csize > deviceSize)
                    return fail(QObject::tr("the data of %1 runs past the end").arg(name));
                // The span runs from the header to the end of the data, so checkSpans notices
                // shared headers as well as shared data.
                spans.append({ headerOffset, dataPos + csize });
                QString target;
                // The top four bits of the mode are the file type, and 0xA000 is a symbolic link,
                // whose target is its content.
                if ((access & 0xF000) == 0xA000)
                    target = QFile::decodeName(f.content);
                // The path keeps the name as stored, for display; the tree gets the cleaned one.
                const QString clean = treePath(name);
                const int slash = clean.lastIndexOf(QLatin1Char('/'));
                auto *entry = new ZipFileEntry(this, clean.mid(slash + 1), access, mtime, rootDir()->user(),
                    rootDir()->group(), target, name, dataPos, usize, method, csize);
                entry->m_headerStart = headerOffset;
                entry->m_crc32 = crc;
                ArchiveDirectory *parent = slash < 0 ? rootDir() : findOrCreate(clean.left(slash));
                if (!parent->addEntry(entry)) {
                    delete entry;
                } else {
                    // m_pathCounts counts the entries of m_fileList by path, so the two must
                    // change together.
                    m_fileList.append(entry);
                    ++m_pathCounts[entry->path()];
                }
            }
            if (!dev->seek(nextRecord))
                return fail(QObject::tr("cannot seek to offset %1").arg(nextRecord));
            startOfFile = false;
            continue;
        }

        if (!startOfFile)
            return fail(QObject::tr("unknown record at offset %1").arg(recordPos));
        // Bytes before the first record, such as a self-extracting stub.
        if (!dev->seek(recordPos + 1) || !scanForRecord(dev, ScanMode::Prefix))
            return fail(QObject::tr("no zip record found"));
        startOfFile = false;
    }
}

// The announced size and the access and change times are not used here. Leaves the header on the
// device with filler for the values not yet known, and m_currentDevice ready for writeData.
bool Zip::doPrepareWriting(const QString &name, const QString &user, const QString &group, qint64,
    quint32 perm, qint64, qint64 mtime, qint64)
{
    if (!isOpen()) {
        qWarning("Zip::writeFile: You must open the zip file before writing to it\n");
        return false;
    }
    if (!(mode() & QIODevice::WriteOnly)) {
        qWarning("Zip::writeFile: You must open the zip file for writing\n");
        return false;
    }
    // A member left open by the caller is finished first, since its sizes depend on where the
    // device stands now.
    if (m_currentFile)
        doFinishWriting(0);
    const QByteArray encoded = QFile::encodeName(name);
    // The name length is a 16-bit field, so the limit applies to the encoded bytes and not to the
    // characters.
    if (encoded.isEmpty() || encoded.size() > 0xFFFF) {
        setErrorString(QObject::tr("Invalid member name %1").arg(name.left(80)));
        return false;
    }
    QIODevice *dev = device();
    // In an archive opened for adding, this is where the old central directory began; new members
    // overwrite it and closeArchive writes a fresh one.
    if (!dev->seek(m_offset))
        return false;
    // A member written again replaces the earlier one. The counts spare a scan of every member per
    // write, which made packages of thousands of members quadratic.
    for (int i = m_pathCounts.value(name) > 0 ? m_fileList.size() - 1 : -1; i >= 0; --i) {
        ZipFileEntry *old = m_fileList.at(i);
        if (old->path() == name) {
            m_pathCounts.remove(name);
            m_fileList.removeAt(i);
            // An entry lies either in m_detached or in the tree and must leave its holder before
            // it is deleted. The old member's bytes stay in the file, but the new central
            // directory does not list them.
            if (!m_detached.removeOne(old))
                rootDir()->takeEntry(old);
            delete old;
        }
    }
    if (mtime < 0)
        mtime = Util::Clock::currentDateTime().toSecsSinceEpoch();
    const int slash = name.lastIndexOf(QLatin1Char('/'));
    ArchiveDirectory *parent = slash < 0 ? rootDir() : findOrCreate(name.left(slash));
    const qint64 headerStart = dev->pos();
    // The data begins right after the 30 fixed bytes and the name, as no extra field is written
    // here. Both sizes start at 0 and are set by doFinishWriting.
    auto *entry = new ZipFileEntry(this, name.mid(slash + 1), perm, qint32(mtime), user, group, QString(),
        name, headerStart + 30 + encoded.size(), 0, m_compression, 0);
    entry->m_headerStart = headerStart;
    // A directory's own record ("a/b/") has an empty last part: it is listed, but not in the tree.
    if (!parent->addEntry(entry))
        m_detached.append(entry);
    m_fileList.append(entry);
    ++m_pathCounts[entry->path()];
    m_currentFile = entry;
    m_written = 0;

    quint16 dosTime, dosDate;
    toDosTime(mtime, dosTime, dosDate);
    QByteArray h(LocalSig, 4);
    put16(h, 20);
    put16(h, 0);
    put16(h, quint32(m_compression));
    put16(h, dosTime);
    put16(h, dosDate);
    // Twelve bytes of filler at offset 14 for the CRC-32, the compressed and the uncompressed
    // size; closeArchive overwrites them.
    h.append("CRCqCSIZUSIZ", 12);
    put16(h, quint32(encoded.size()));
    put16(h, 0);
    h.append(encoded);
    if (dev->write(h) != h.size())
        return false;
    m_crc = quint32(::crc32(0, nullptr, 0));
    if (m_compression == 0) {
        // A stored member goes straight to the archive's device. doFinishWriting recognises this
        // case by comparing the pointers and does not close or delete it.
        m_currentDevice = dev;
        return true;
    }
    QIODevice *filter = FilterDev::device(dev, QStringLiteral("application/x-gzip"), false);
    if (!filter)
        return false;
    static_cast<FilterDev *>(filter)->setSkipHeaders();
    m_currentDevice = filter;
    return filter->open(QIODevice::WriteOnly);
}

bool Zip::writeData(const char *data, qint64 size)
{
    if (!m_currentFile || !m_currentDevice)
        return false;
    // Empty writes are answered before zlib is called, because crc32_z with a null pointer would
    // start the checksum anew.
    if (size <= 0)
        return size == 0;
    // The checksum and m_written cover the bytes before compression, as the format demands.
    m_crc = quint32(::crc32_z(m_crc, reinterpret_cast<const Bytef *>(data), size_t(size)));
    m_written += size;
    return m_currentDevice->write(data, size) == size;
}

bool Zip::doFinishWriting(qint64 size)
{
    if (!m_currentFile)
        return false;
    if (m_currentDevice && m_currentDevice != device()) {
        // Closing the filter writes out what it still holds back, so it has to come before the
        // device position is used for the compressed size.
        m_currentDevice->close();
        delete m_currentDevice;
    }
    m_currentDevice = nullptr;
    // The bytes really written decide the stored size, so that the CRC-32 and size always agree.
    if (size != m_written)
        qWarning().noquote() << QObject::tr("Zip member %1: %2 bytes written, %3 announced")
                                    .arg(m_currentFile->path())
                                    .arg(m_written)
                                    .arg(size);
    m_currentFile->setSize(m_written);
    // What lies between the header with its name and the present position is the compressed data.
    // With a header at 100, a name of 5 bytes and the device at 175, that is 40.
    m_currentFile->m_compressedSize = device()->pos() - m_currentFile->m_headerStart - 30
        - QFile::encodeName(m_currentFile->path()).size();
    m_currentFile->m_crc32 = m_crc;
    // Tells closeArchive that this member's local header still has filler to be replaced.
    m_currentFile->m_writtenHere = true;
    m_currentFile = nullptr;
    m_offset = device()->pos();
    return true;
}

bool Zip::doWriteDir(const QString &name, const QString &user, const QString &group, quint32 perm,
    qint64 atime, qint64 mtime, qint64 ctime)
{
    QString n = name;
    // The trailing slash is what marks a directory in a zip; readDirectory recognises one in the
    // same way.
    if (!n.endsWith(QLatin1Char('/')))
        n += QLatin1Char('/');
    return writeFile(n, user, group, nullptr, 0, perm, atime, mtime, ctime);
}

bool Zip::doWriteSymLink(const QString &name, const QString &target, const QString &user,
    const QString &group, quint32 perm, qint64 atime, qint64 mtime, qint64 ctime)
{
    const int saved = m_compression;
    // Link targets are stored uncompressed, because readDirectory takes them only from the
    // contents of stored members.
    m_compression = 0;
    // The file type bits are replaced and the permissions kept: 0100777 becomes 0120777.
    if (!prepareWriting(name, user, group, 0, (perm & ~0xF000u) | 0xA000u, atime, mtime, ctime)) {
        m_compression = saved;
        return false;
    }
    const QByteArray encoded = QFile::encodeName(target);
    bool ok = writeData(encoded.constData(), encoded.size());
    // Finishing comes before `ok` in the expression so that it also runs after a failed write and
    // no member stays open.
    ok = finishWriting(encoded.size()) && ok;
    m_compression = saved == 8 ? 8 : 0;
    return ok;
}

bool Zip::closeArchive()
{
    if (!(mode() & QIODevice::WriteOnly))
        return true;
    if (m_currentFile)
        doFinishWriting(0);
    QIODevice *dev = device();
    bool ok = true;
    // The end record counts members in 16 bits. The error is remembered in `ok`, while the writing
    // goes on.
    if (m_fileList.size() > 0xFFFF) {
        setErrorString(QObject::tr("Too many members for a zip archive: %1").arg(m_fileList.size()));
        ok = false;
    }
    // The directory goes right after the last member. The patches below move the device, hence the
    // seek back to this offset before writing.
    const qint64 centralStart = m_offset;
    for (ZipFileEntry *e : qAsConst(m_fileList)) {
        // Members that were already in the archive keep their local headers untouched.
        if (!e->m_writtenHere)
            continue;
        if (!dev->seek(e->m_headerStart + 14))
            return false;
        QByteArray patch;
        put32(patch, e->m_crc32);
        put32(patch, quint32(e->m_compressedSize));
        put32(patch, quint32(e->size()));
        if (dev->write(patch) != patch.size())
            return false;
    }
    if (!dev->seek(centralStart))
        return false;
    QByteArray central;
    for (ZipFileEntry *e : qAsConst(m_fileList)) {
        const QByteArray encoded = QFile::encodeName(e->path());
        quint16 dosTime, dosDate;
        toDosTime(e->date(), dosTime, dosDate);
        // Sizes and offsets are written as 32-bit fields without zip64 records, so larger values
        // make the result false.
        if (e->m_compressedSize > 0xFFFFFFFFll || e->size() > 0xFFFFFFFFll
            || e->m_headerStart > 0xFFFFFFFFll) {
            setErrorString(QObject::tr("Zip member %1 is too large").arg(e->path()));
            ok = false;
        }
        central.append(CentralSig, 4);
        // The high byte 3 names Unix as the host, which makes readDirectory take the mode from the
        // attributes; the low byte is format version 2.0.
        put16(central, 0x0314);
        put16(central, 20);
        put16(central, 0);
        put16(central, quint32(e->encoding()));
        put16(central, dosTime);
        put16(central, dosDate);
        put32(central, e->m_crc32);
        put32(central, quint32(e->m_compressedSize));
        put32(central, quint32(e->size()));
        put16(central, quint32(encoded.size()));
        // Length of the extra field appended after the name: two bytes of id, two of size, one of
        // flags and four of time.
        put16(central, 9);
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        // The mode goes into the upper half of the external attributes, where readDirectory looks
        // for it.
        put32(central, e->access() << 16);
        put32(central, quint32(e->m_headerStart));
        central.append(encoded);
        // "UT" is the id 0x5455 in little-endian order, followed by the size 5, which covers the
        // flags byte and the time. It keeps the time to the second, unlike the DOS fields.
        central.append("UT\5\0\7", 5);
        put32(central, quint32(e->date()));
    }
    QByteArray end(EndSig, 4);
    put16(end, 0);
    put16(end, 0);
    // The count appears twice, for this disk and for the whole archive, which are the same in an
    // archive of one piece.
    put16(end, quint32(m_fileList.size()));
    put16(end, quint32(m_fileList.size()));
    put32(end, quint32(central.size()));
    put32(end, quint32(centralStart));
    put16(end, 0);
    if (dev->write(central) != central.size() || dev->write(end) != end.size())
        return false;
    // Appending may leave the old, longer directory behind the new end record.
    if (auto *file = qobject_cast<QFileDevice *>(dev))
        file->resize(dev->pos());
    return ok;
}

} // namespace Velto::Util
