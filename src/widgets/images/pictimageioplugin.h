#pragma once

#include <QImageIOHandler>
#include <QImageIOPlugin>

namespace Velto::UIUtil {

// Reads QuickDraw pictures through the toolkit's image reader (QPictFile does the work).
class PictImageIOHandler : public QImageIOHandler
{
public:
    bool canRead() const override;
    bool read(QImage *image) override;
};

} // namespace Velto::UIUtil

// The static plug-in that offers the handler for the formats "pict" and "pct" only.
class PictImageIOPlugin : public QImageIOPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QImageIOHandlerFactoryInterface" FILE "pict.json")

public:
    Capabilities capabilities(QIODevice *device, const QByteArray &format) const override;
    QImageIOHandler *create(QIODevice *device, const QByteArray &format = QByteArray()) const override;
};
