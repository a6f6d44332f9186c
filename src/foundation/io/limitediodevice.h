#pragma once

#include <QIODevice>

namespace Velto::Util {

// A read-only window of `length` bytes from `start` on another device. The window positions the
// underlying device before every read, so several windows on one device can be read in turn.
class LimitedIODevice : public QIODevice
{
public:
    LimitedIODevice(QIODevice *device, qint64 start, qint64 length);

    bool open(OpenMode mode) override;
    void close() override;
    bool isSequential() const override;
    qint64 size() const override;
    bool seek(qint64 pos) override;
    qint64 bytesAvailable() const override;

protected:
    qint64 readData(char *data, qint64 maxlen) override;
    qint64 writeData(const char *data, qint64 len) override;

private:
    QIODevice *m_underlyingDevice;
    qint64 m_start;
    qint64 m_length;
};

} // namespace Velto::Util
