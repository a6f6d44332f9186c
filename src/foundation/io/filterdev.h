#pragma once

#include <QByteArray>
#include <QIODevice>

namespace Velto::Util {

class FilterBase;

// A device that inflates what it reads from, or deflates what it writes to, the device of its
// filter.
class FilterDev : public QIODevice
{
public:
    // A new filter device for the MIME type on inDevice; null for a null device or an unknown type.
    static QIODevice *device(QIODevice *inDevice, const QString &mimeType, bool autoDeleteInDevice = true);

    explicit FilterDev(FilterBase *filter, bool autoDeleteFilterBase = false);
    ~FilterDev() override;

    // The data has no gzip framing (raw deflate). Call before open().
    void setSkipHeaders();

    bool open(OpenMode mode) override;
    void close() override;
    bool seek(qint64 pos) override;
    bool atEnd() const override;

protected:
    qint64 readData(char *data, qint64 maxlen) override;
    qint64 writeData(const char *data, qint64 len) override;

private:
    bool discard(qint64 count);
    qint64 deflateInput(const char *data, qint64 len, bool finish);

    FilterBase *m_filter;
    bool m_autoDeleteFilterBase;
    bool m_skipHeaders = false;
    bool m_needHeader = true;
    bool m_openedUnderlyingDevice = false;
    bool m_ignoreData = false;
    QByteArray m_buffer;
    int m_result = 0;
};

} // namespace Velto::Util
