/*
 * Drives one zlib stream that either inflates or deflates, as chosen by init. The caller lends
 * input and output memory through the two buffer setters, runs uncompress or compress, and reads
 * the remaining counts to see how far it got. Pointers are stored, not bytes, so the memory must
 * stay valid while the stream uses it.
 */
#include "foundation/io/gzipfilter.h"

#include <zlib.h>

namespace Velto::Util {

struct GZipFilter::Stream
{
    z_stream z {};
};

GZipFilter::GZipFilter()
    : m_stream(new Stream)
{ }

GZipFilter::~GZipFilter()
{
    terminate();
}

bool GZipFilter::init(int mode)
{
    // Frees the state of an earlier init, and must run while m_mode still names that earlier mode.
    terminate();
    m_stream->z = z_stream {};
    m_stream->z.zalloc = Z_NULL;
    m_stream->z.zfree = Z_NULL;
    m_stream->z.opaque = Z_NULL;
    const bool raw = filterFlags() == 0;
    int rc = Z_STREAM_ERROR;
    if (mode == QIODevice::ReadOnly) {
        // 32 + 15: detect gzip or zlib framing by itself.
        rc = inflateInit2(&m_stream->z, raw ? -MAX_WBITS : MAX_WBITS + 32);
    } else if (mode == QIODevice::WriteOnly) {
        // With MAX_WBITS at 15, 15 + 16 = 31 makes zlib write a gzip header and trailer, while -15
        // gives raw deflate.
        rc = deflateInit2(&m_stream->z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, raw ? -MAX_WBITS : MAX_WBITS + 16,
            8, Z_DEFAULT_STRATEGY);
    }
    m_mode = mode;
    m_isInitialized = rc == Z_OK;
    return m_isInitialized;
}

bool GZipFilter::terminate()
{
    if (!m_isInitialized)
        return true;
    const int rc = m_mode == QIODevice::ReadOnly ? inflateEnd(&m_stream->z) : deflateEnd(&m_stream->z);
    m_isInitialized = false;
    return rc == Z_OK;
}

void GZipFilter::reset()
{
    // inflateReset keeps the chosen framing but leaves the input pointer and count alone, so the
    // caller has to clear the input itself.
    if (m_isInitialized && m_mode == QIODevice::ReadOnly)
        inflateReset(&m_stream->z);
}

// zlib reads and writes the gzip framing itself.
bool GZipFilter::readHeader()
{
    return true;
}
bool GZipFilter::writeHeader(const QByteArray &)
{
    return true;
}

void GZipFilter::setOutBuffer(char *data, uint maxlen)
{
    m_stream->z.next_out = reinterpret_cast<Bytef *>(data);
    m_stream->z.avail_out = maxlen;
}

void GZipFilter::setInBuffer(const char *data, uint size)
{
    m_stream->z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data));
    m_stream->z.avail_in = size;
}

uint GZipFilter::inBufferAvailable() const
{
    return m_stream->z.avail_in;
}

uint GZipFilter::outBufferAvailable() const
{
    return m_stream->z.avail_out;
}

FilterBase::Result GZipFilter::uncompress()
{
    if (!m_isInitialized || m_mode != QIODevice::ReadOnly)
        return Error;
    const int rc = inflate(&m_stream->z, Z_SYNC_FLUSH);
    if (rc == Z_OK)
        return Ok;
    if (rc == Z_STREAM_END)
        return End;
    // Z_BUF_ERROR only says no progress was possible with the buffers given; the caller ends the
    // read when no more input comes.
    if (rc == Z_BUF_ERROR)
        return Ok;
    return Error;
}

FilterBase::Result GZipFilter::compress(bool finish)
{
    if (!m_isInitialized || m_mode != QIODevice::WriteOnly)
        return Error;
    // With Z_FINISH, Ok means that output space ran out before the end: the caller empties the
    // buffer and calls again until End.
    const int rc = deflate(&m_stream->z, finish ? Z_FINISH : Z_NO_FLUSH);
    if (rc == Z_OK || rc == Z_BUF_ERROR)
        return Ok;
    if (rc == Z_STREAM_END)
        return End;
    return Error;
}

} // namespace Velto::Util
