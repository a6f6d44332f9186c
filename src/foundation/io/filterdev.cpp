/*
 * Reads and writes compressed data as if it were plain, moving bytes between the caller, one
 * 8192-byte buffer and the filter's device. Reading fills the buffer with compressed input and
 * inflates straight into the caller's memory; writing deflates into the buffer and passes it on
 * when it is full or the stream is being finished. m_result carries the outcome from call to call,
 * so an end or an error stays in force until a rewind or a new open.
 */
#include "foundation/io/filterdev.h"

#include "foundation/io/filterbase.h"

#include <QtDebug>
#include <algorithm>

namespace Velto::Util {

namespace {
constexpr int BufferSize = 8192;
constexpr qint64 DiscardBlock = 3 * BufferSize;
} // namespace

// The result owns the filter, and the filter owns inDevice when autoDeleteInDevice is set. When
// null is returned, nothing is deleted and inDevice remains the caller's.
QIODevice *FilterDev::device(QIODevice *inDevice, const QString &mimeType, bool autoDeleteInDevice)
{
    if (!inDevice)
        return nullptr;
    FilterBase *filter = FilterBase::findFilterByMimeType(mimeType);
    if (!filter)
        return nullptr;
    filter->setDevice(inDevice, autoDeleteInDevice);
    return new FilterDev(filter, true);
}

FilterDev::FilterDev(FilterBase *filter, bool autoDeleteFilterBase)
    : m_filter(filter)
    , m_autoDeleteFilterBase(autoDeleteFilterBase)
{ }

FilterDev::~FilterDev()
{
    if (isOpen())
        close();
    if (m_autoDeleteFilterBase)
        delete m_filter;
}

void FilterDev::setSkipHeaders()
{
    m_skipHeaders = true;
}

bool FilterDev::open(OpenMode mode)
{
    if (isOpen()) {
        qWarning() << "already open";
        return true;
    }
    if (!m_filter || !m_filter->device())
        return false;
    const OpenMode plain = mode & ~(QIODevice::Unbuffered | QIODevice::Text);
    if (plain != QIODevice::ReadOnly && plain != QIODevice::WriteOnly)
        return false;
    if (plain == QIODevice::ReadOnly) {
        m_buffer.clear();
    } else {
        m_buffer.resize(BufferSize);
        m_filter->setOutBuffer(m_buffer.data(), BufferSize);
    }
    m_needHeader = !m_skipHeaders;
    // Has to precede init, where GZipFilter picks raw or framed data from these flags.
    m_filter->setFilterFlags(m_skipHeaders ? 0 : 1);
    if (!m_filter->init(int(plain)))
        return false;
    // GZipFilter::init replaces the whole zlib state, including the output buffer set earlier, so
    // it is set again here.
    if (plain == QIODevice::WriteOnly)
        m_filter->setOutBuffer(m_buffer.data(), BufferSize);
    bool ok = true;
    m_openedUnderlyingDevice = false;
    if (!m_filter->device()->isOpen()) {
        ok = m_filter->device()->open(plain);
        m_openedUnderlyingDevice = ok;
    }
    m_result = FilterBase::Ok;
    // Unbuffered, so that pos() is always the count of bytes inflated or deflated so far.
    setOpenMode(plain | QIODevice::Unbuffered);
    return ok;
}

void FilterDev::close()
{
    if (!isOpen())
        return;
    // Finishing writes out the last compressed bytes, so it must precede terminate and the closing
    // of the device.
    if (openMode() & QIODevice::WriteOnly)
        deflateInput(nullptr, 0, true);
    m_filter->terminate();
    if (m_openedUnderlyingDevice)
        m_filter->device()->close();
    m_openedUnderlyingDevice = false;
    setOpenMode(QIODevice::NotOpen);
}

qint64 FilterDev::readData(char *data, qint64 maxlen)
{
    if (m_result == FilterBase::End)
        return 0;
    if (m_result == FilterBase::Error)
        return -1;
    if (!(openMode() & QIODevice::ReadOnly))
        return -1;
    QIODevice *in = m_filter->device();
    uint window = uint(std::min<qint64>(maxlen, m_ignoreData ? DiscardBlock : qint64(UINT_MAX / 2)));
    m_filter->setOutBuffer(data, window);
    qint64 produced = 0;
    while (produced < maxlen) {
        bool noMoreInput = false;
        if (m_filter->inBufferEmpty()) {
            m_buffer.resize(BufferSize);
            const qint64 got = in->read(m_buffer.data(), BufferSize);
            if (got <= 0) {
                noMoreInput = true;
                m_filter->setInBuffer(m_buffer.data(), 0);
            } else {
                m_filter->setInBuffer(m_buffer.data(), uint(got));
            }
        }
        if (m_needHeader) {
            m_filter->readHeader();
            m_needHeader = false;
        }
        const uint availBefore = m_filter->outBufferAvailable();
        m_result = m_filter->uncompress();
        if (m_result == FilterBase::Error) {
            qWarning() << "FilterDev: Error when uncompressing data";
            break;
        }
        const uint availAfter = m_filter->outBufferAvailable();
        if (availAfter > availBefore) {
            qWarning() << " last availOut " << availBefore << " smaller than new avail_out=" << availAfter
                       << " !";
            m_result = FilterBase::Error;
            break;
        }
        const qint64 count = availBefore - availAfter;
        produced += count;
        if (m_result == FilterBase::End)
            break;
        // One round without new input is still allowed, as zlib may hold output that did not fit
        // earlier.
        if (noMoreInput && count == 0) {
            // The compressed data ended before its stream did: damaged or truncated.
            qWarning() << "FilterDev: Error when uncompressing data (unexpected end of data)";
            m_result = FilterBase::Error;
            break;
        }
        if (!m_ignoreData) {
            data += count;
            window = uint(std::min<qint64>(maxlen - produced, qint64(UINT_MAX / 2)));
        } else {
            window = uint(std::min<qint64>(window, maxlen - produced));
        }
        m_filter->setOutBuffer(data, window);
    }
    // Bytes inflated before an error are delivered first; the next read then returns -1.
    if (produced == 0 && m_result == FilterBase::Error)
        return -1;
    return produced;
}

bool FilterDev::discard(qint64 count)
{
    // Skipping 60000 bytes takes rounds of at most 24576, 24576 and 10848.
    QByteArray scratch(int(std::min(count, DiscardBlock)), Qt::Uninitialized);
    m_ignoreData = true;
    qint64 done = 0;
    while (done < count) {
        const qint64 got = readData(scratch.data(), std::min<qint64>(count - done, scratch.size()));
        if (got <= 0)
            break;
        done += got;
    }
    m_ignoreData = false;
    // readData was called directly, without QIODevice::read to advance the position, so it is
    // advanced here by what was really skipped.
    QIODevice::seek(pos() + done);
    return done == count;
}

bool FilterDev::seek(qint64 pos)
{
    if (!isOpen() || !(openMode() & QIODevice::ReadOnly) || pos < 0)
        return false;
    const qint64 current = this->pos();
    // After an error the filter must be reset even when the position does not change.
    if (pos == current && m_result != FilterBase::Error)
        return true;
    // Inflating only runs forward, so going back starts over: from 1000 to 400, the device is
    // rewound and 400 bytes are inflated and dropped. From 400 to 1000, just the 600 bytes between
    // are dropped.
    if (pos == 0 || pos <= current) {
        m_needHeader = !m_skipHeaders;
        m_result = FilterBase::Ok;
        // Forgets compressed bytes read ahead, so that the next read fetches from the rewound
        // device.
        m_filter->setInBuffer(nullptr, 0);
        m_filter->reset();
        QIODevice::seek(0);
        const bool ok = m_filter->device()->reset();
        if (pos == 0 || !ok)
            return ok;
        return discard(pos);
    }
    return discard(pos - current);
}

bool FilterDev::atEnd() const
{
    // The filter must have reported the end of its stream, so this can still be false after the
    // last byte was delivered; the next read then returns 0.
    return m_result == FilterBase::End && QIODevice::bytesAvailable() == 0 && m_filter->device()->atEnd();
}

qint64 FilterDev::writeData(const char *data, qint64 len)
{
    return deflateInput(data, len, data == nullptr);
}

qint64 FilterDev::deflateInput(const char *data, qint64 len, bool finish)
{
    // Once the end has been written, further calls do nothing, so close() cannot finish the same
    // stream twice.
    if (m_result != FilterBase::Ok)
        return 0;
    if (!(openMode() & QIODevice::WriteOnly))
        return -1;
    QIODevice *out = m_filter->device();
    qint64 consumed = 0;
    // zlib counts in uint; hand large inputs over in slices.
    auto feed = [&]() {
        const qint64 slice = std::min<qint64>(len - consumed, 1 << 30);
        m_filter->setInBuffer(data ? data + consumed : nullptr, uint(std::max<qint64>(slice, 0)));
        return slice;
    };
    qint64 slice = feed();
    // When finishing, the loop goes on after the input is used up until the filter reports End,
    // since the remaining output may need several buffers.
    while (consumed < len || finish) {
        m_result = m_filter->compress(finish);
        if (m_result == FilterBase::Error) {
            qWarning() << "FilterDev: Error when compressing data";
            break;
        }
        if (m_filter->inBufferEmpty() || m_result == FilterBase::End) {
            consumed += slice - m_filter->inBufferAvailable();
            slice = feed();
        }
        // Without finish, a partly filled buffer is kept for the next call. When finishing, it
        // goes out after each round: with 5192 bytes free, 8192 - 5192 = 3000 are written.
        if (m_filter->outBufferFull() || m_result == FilterBase::End || finish) {
            const qint64 towrite = BufferSize - m_filter->outBufferAvailable();
            const qint64 written = out->write(m_buffer.constData(), towrite);
            if (written != towrite) {
                qWarning() << "FilterDev::write. Could only write " << written << " out of " << towrite
                           << " bytes";
                m_result = FilterBase::Error;
                return 0;
            }
            if (m_result == FilterBase::End)
                break;
            m_filter->setOutBuffer(m_buffer.data(), BufferSize);
        }
    }
    return consumed;
}

} // namespace Velto::Util
