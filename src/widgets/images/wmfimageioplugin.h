#pragma once

#include <QImageIOHandler>
#include <QImageIOPlugin>

namespace Velto::UIUtil {

// Reads Windows metafiles through the toolkit's image reader: the bounding box in metafile units is
// taken as hundredths of a millimetre and rasterised at 72 pixels per inch.
class WMFImageIOHandler : public QImageIOHandler
{
public:
    // Pictures beyond these bounds are refused rather than allocated.
    static constexpr int maxSide = 16384;
    static constexpr qint64 maxPixels = qint64(64) * 1024 * 1024;

    bool canRead() const override;
    bool read(QImage *image) override;
};

} // namespace Velto::UIUtil

// The static plug-in that offers the handler for the format "wmf" only.
class WMFImageIOPlugin : public QImageIOPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QImageIOHandlerFactoryInterface" FILE "wmf.json")

public:
    Capabilities capabilities(QIODevice *device, const QByteArray &format) const override;
    QImageIOHandler *create(QIODevice *device, const QByteArray &format = QByteArray()) const override;
};
