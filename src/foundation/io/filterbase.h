#pragma once

#include <QByteArray>
#include <QIODevice>

class QString;

namespace Velto::Util {

// A compression filter between a device holding compressed data and the caller's buffers.
class FilterBase
{
public:
    enum Result
    {
        Ok = 0,
        End = 1,
        Error = 2
    };

    FilterBase();
    virtual ~FilterBase();

    // A new filter for the MIME type, owned by the caller; null for an unknown type.
    static FilterBase *findFilterByMimeType(const QString &mimeType);

    void setDevice(QIODevice *device, bool autoDelete = false);
    QIODevice *device() const { return m_device; }
    void setFilterFlags(int flags) { m_filterFlags = flags; }
    int filterFlags() const { return m_filterFlags; }

    virtual bool init(int mode) = 0;
    virtual int mode() const = 0;
    virtual bool terminate() { return true; }
    virtual void reset() { }
    virtual bool readHeader() = 0;
    virtual bool writeHeader(const QByteArray &fileName) = 0;
    virtual void setOutBuffer(char *data, uint maxlen) = 0;
    virtual void setInBuffer(const char *data, uint size) = 0;
    virtual bool inBufferEmpty() const { return inBufferAvailable() == 0; }
    virtual uint inBufferAvailable() const = 0;
    virtual bool outBufferFull() const { return outBufferAvailable() == 0; }
    virtual uint outBufferAvailable() const = 0;
    virtual Result uncompress() = 0;
    virtual Result compress(bool finish) = 0;
    virtual void virtualHook(int, void *) { }

private:
    Q_DISABLE_COPY(FilterBase)
    QIODevice *m_device = nullptr;
    bool m_deviceOwned = false;
    int m_filterFlags = 1;
};

} // namespace Velto::Util
