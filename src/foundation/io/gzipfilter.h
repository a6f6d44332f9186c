#pragma once

#include "foundation/io/filterbase.h"

#include <memory>

namespace Velto::Util {

// zlib's deflate and inflate. Without headers (filter flags 0) the data is raw deflate as in zip
// members; with headers it is gzip framing (inflate also accepts zlib framing).
class GZipFilter : public FilterBase
{
public:
    GZipFilter();
    ~GZipFilter() override;

    bool init(int mode) override;
    int mode() const override { return m_mode; }
    bool terminate() override;
    void reset() override;
    bool readHeader() override;
    bool writeHeader(const QByteArray &fileName) override;
    void setOutBuffer(char *data, uint maxlen) override;
    void setInBuffer(const char *data, uint size) override;
    uint inBufferAvailable() const override;
    uint outBufferAvailable() const override;
    Result uncompress() override;
    Result compress(bool finish) override;

private:
    struct Stream;
    std::unique_ptr<Stream> m_stream;
    int m_mode = 0;
    bool m_isInitialized = false;
};

} // namespace Velto::Util
