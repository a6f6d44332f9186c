// The idea-map view as a printable view, and the pictures of the map the exporters write.

#include "mapview/view/mindmapviewimpl.h"

#include "document/core/documentobj.h"
#include "document/styles/documentprintsettings.h"
#include "document/styles/documentsettings.h"
#include "mapview/canvas/canvas.h"
#include "mapview/view/mapprintsettings.h"

#include <QImage>
#include <QPainter>

namespace Velto::MMView {

// Draws the whole map through the canvas's renderMap into a recorded page, a pixel image or a
// recorded picture. Each target gets its size first, then a painter, then the rectangle the map is
// to fill. An empty map rectangle gives an empty result in all three. The has-queries look only at
// the document, so a caller still has to handle a null image or picture after a true answer.
QList<QPicture> MindmapViewImpl::printPages(const QRect &pageRect, bool, QProgressDialog *)
{
    if (m_canvas->mapRect().isEmpty() || pageRect.isEmpty())
        return {};
    QPicture picture;
    picture.setBoundingRect(pageRect);
    QPainter painter(&picture);
    // Paper has its own colour: the map's background is left out while it is drawn.
    m_canvas->renderMap(&painter, QRectF(pageRect), false);
    // Ending the painter completes the recording before the picture is copied into the returned
    // list.
    painter.end();
    return { picture };
}

QImage MindmapViewImpl::image()
{
    const QRectF source = m_canvas->mapRect();
    if (!m_document || source.isEmpty())
        return QImage();
    QImage image(Canvas::mapImageSize(source.size()), QImage::Format_ARGB32_Premultiplied);
    // QImage is null when its size is empty or the memory cannot be had, and a painter cannot
    // begin on it.
    if (image.isNull())
        return image;
    // A background with transparent parts shows white, as on screen.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHints(
        QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    // The target comes from the image's own pixels, not from the source, because mapImageSize
    // decides how large the image is.
    m_canvas->renderMap(&painter, QRectF(QPointF(0, 0), QSizeF(image.size())), true);
    return image;
}

bool MindmapViewImpl::hasImage()
{
    return !m_document.isNull();
}

QPicture MindmapViewImpl::picture(int)
{
    const QRectF source = m_canvas->mapRect();
    if (!m_document || source.isEmpty())
        return QPicture();
    // The bounds start at the origin wherever the map lies in the scene. toSize rounds each side,
    // so 200.6 by 99.4 becomes 201 by 99.
    const QRect bounds(QPoint(0, 0), source.size().toSize());
    QPicture picture;
    picture.setBoundingRect(bounds);
    QPainter painter(&picture);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    m_canvas->renderMap(&painter, QRectF(bounds), true);
    painter.end();
    return picture;
}

bool MindmapViewImpl::hasPicture()
{
    return !m_document.isNull();
}

QString MindmapViewImpl::text()
{
    return m_document ? m_canvas->htmlImageMap() : QString();
}

bool MindmapViewImpl::hasText()
{
    return !m_document.isNull();
}

UIUtil::PrintSettings *MindmapViewImpl::printSettings()
{
    Document::DocumentSettings *settings = m_document ? m_document->documentSettings().data() : nullptr;
    Document::DocumentPrintSettings *print = settings ? settings->printSettings().data() : nullptr;
    if (!print)
        return nullptr;
    if (!m_printSettings)
        m_printSettings = new MapPrintSettings(this);
    // The source and orientation are set again on every call, because the one settings object is
    // reused while the document's settings or the map's shape may have changed.
    m_printSettings->setSource(print);
    m_printSettings->setMapOrientation(Global::Enums::PageOrientation(preferredOrientation()));
    return m_printSettings;
}

QString MindmapViewImpl::printDocName()
{
    return m_document ? m_document->caption() : QString();
}

void MindmapViewImpl::printMessage(const QString &text, int timeout)
{
    showMessage(text, timeout);
}

int MindmapViewImpl::preferredOrientation()
{
    const QRectF scene = m_canvas->mapRect();
    // A map 300 wide and 200 high gives 1; a square or empty one gives 0. printSettings casts this
    // number to the page orientation.
    return scene.width() > scene.height() ? 1 : 0;
}

} // namespace Velto::MMView
