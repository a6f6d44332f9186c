#include "mapview/canvas/canvasideatitletextedit.h"

#include "app/views/textjob.h"
#include "app/widgetset/texteditcolors.h"
#include "mapview/canvas/canvasideanode.h"
#include "shapes/shape.h"
#include "shapes/shapedrawdata.h"

#include <QAbstractTextDocumentLayout>
#include <QGraphicsProxyWidget>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

namespace Velto::MMView {

CanvasIdeaTitleTextEdit::CanvasIdeaTitleTextEdit(
    CanvasIdeaNode *owner, bool showIconInBackground, double iconBrightness)
    : QTextEdit(nullptr)
    , m_owner(owner)
    , m_showIconInBackground(showIconInBackground)
    , m_iconBrightness(iconBrightness)
{
    // Its menus are windows of their own, not items on the map.
    setWindowFlags(windowFlags() | Qt::BypassGraphicsProxyWidget);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAcceptRichText(false);
    keepWordsWhole();
    setAttribute(Qt::WA_KeyCompression, false);
    setFrameStyle(QFrame::Plain | QFrame::NoFrame);
    setLineWidth(1);
    refreshBackground();
    if (ViewMan::TextJobFactory *factory = ViewMan::textJobFactory()) {
        m_spellJob = factory->createSpellJob(this);
        m_speechJob = factory->createSpeechJob(this);
        for (ViewMan::TextJob *job : { m_spellJob.data(), m_speechJob.data() })
            if (job)
                connect(job, &ViewMan::TextJob::chunkFinished, this,
                    &CanvasIdeaTitleTextEdit::handleJobFinished, Qt::UniqueConnection);
    }
}

CanvasIdeaTitleTextEdit::~CanvasIdeaTitleTextEdit() = default;

void CanvasIdeaTitleTextEdit::keepWordsWhole()
{
    // As the map shows titles: a word wider than the edit widens it instead of being broken.
    setWordWrapMode(QTextOption::WordWrap);
}

void CanvasIdeaTitleTextEdit::expectUserPass(ViewMan::TextJob *job)
{
    if (!job)
        return;
    if (job == m_spellJob)
        m_userSpellPass = true;
    else if (job == m_speechJob)
        m_userSpeechPass = true;
}

void CanvasIdeaTitleTextEdit::clearUserPasses()
{
    m_userSpellPass = false;
    m_userSpeechPass = false;
}

void CanvasIdeaTitleTextEdit::handleJobFinished()
{
    QObject *job = sender();
    bool expected = false;
    if (job && job == m_spellJob) {
        expected = m_userSpellPass;
        m_userSpellPass = false;
    } else if (job && job == m_speechJob) {
        expected = m_userSpeechPass;
        m_userSpeechPass = false;
    }
    if (expected && m_owner)
        m_owner->hideTitleEdit();
}

double CanvasIdeaTitleTextEdit::shapeRatio() const
{
    const ShapeLib::Shape *shape = m_owner ? m_owner->ShapeClient::shape() : nullptr;
    if (!shape)
        return 0.0;
    const double r = shape->aspectRatio(m_owner.data());
    return r > 0 && std::isfinite(r) ? r : 0.0;
}

void CanvasIdeaTitleTextEdit::refreshBackground()
{
    CanvasIdeaNode *owner = m_owner;
    // Without the picture behind the text the plain palette colour shows.
    if (!owner || !m_showIconInBackground)
        return;
    const QSize s = size();
    if (s.isEmpty())
        return;
    const QColor color = palette().color(backgroundRole());
    // The editor of an idea enlarged many times is as large as the idea: a picture of its size took
    // gigabytes. Past a few mebipixels the picture is drawn smaller and stretched over the editor.
    constexpr double maxPixels = 4.0 * 1024 * 1024;
    const double scale = std::min(1.0, std::sqrt(maxPixels / (double(s.width()) * s.height())));
    QPixmap pixmap(std::max(1, int(s.width() * scale)), std::max(1, int(s.height() * scale)));
    pixmap.fill(color);
    {
        QPainter painter(&pixmap);
        painter.scale(double(pixmap.width()) / s.width(), double(pixmap.height()) / s.height());
        ShapeLib::ShapeDrawData fill;
        fill.setFillColor(color);
        fill.setFillStyle(owner->CanvasItem::fillStyle());
        painter.setBrush(fill.brush());
        if (const ShapeLib::Shape *shape = owner->ShapeClient::shape()) {
            owner->decodeImage();
            const QSize inner(s.width() - 2, s.height() - 2);
            shape->paintInRect(&painter, QPointF(inner.width() / 2, inner.height() / 2), inner, color,
                owner->ShapeClient::image(), false, false, true, false, 1.0);
        }
    }
    QImage picture = pixmap.toImage();
    if (m_iconBrightness != 0)
        picture = UIUtil::lightenImage(picture, m_iconBrightness);
    QBrush brush(picture);
    if (picture.size() != s)
        brush.setTransform(QTransform::fromScale(
            double(s.width()) / picture.width(), double(s.height()) / picture.height()));
    QPalette background;
    background.setBrush(viewport()->backgroundRole(), brush);
    viewport()->setPalette(background);
}

QMenu *CanvasIdeaTitleTextEdit::createContextMenu(const QPoint &pos)
{
    QMenu *menu = createStandardContextMenu(pos);
    if (menu && m_spellJob)
        m_spellJob->extendContextMenu(menu, pos);
    return menu;
}

void CanvasIdeaTitleTextEdit::paintEvent(QPaintEvent *event)
{
    QTextEdit::paintEvent(event);
    QPainter painter(viewport());
    painter.drawRect(QRect(1, 1, viewport()->width() - 2, viewport()->height() - 2));
}

bool CanvasIdeaTitleTextEdit::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::Paint) {
        const QSizeF doc = document()->size();
        const QSize port = viewport()->size();
        const bool grows = m_owner && m_owner->ShapeClient::shape();
        // An edit that does not grow breaks a word too wide for it rather than hide its end.
        if (!grows && doc.width() > port.width())
            setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        if (grows && (doc.height() > port.height() || doc.width() > port.width())) {
            const double r = shapeRatio();
            double w = doc.width();
            double h = doc.height();
            if (doc.width() > port.width()) {
                if (r != 0)
                    h = w / r;
            } else if (r != 0) {
                w = h * r;
            }
            // A word wider than the edit can grow is the one broken where the line ends.
            if (doc.width() > port.width() && w > LargestSide)
                setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            const QSize grown(int(std::min(w, double(LargestSide))), int(std::min(h, double(LargestSide))));
            if (grown != size()) {
                m_growing = true;
                setMinimumSize(grown);
                setMaximumSize(grown);
                m_growing = false;
            }
        }
    }
    return QTextEdit::viewportEvent(event);
}

void CanvasIdeaTitleTextEdit::resizeEvent(QResizeEvent *event)
{
    QTextEdit::resizeEvent(event);
    const QSize before = event->oldSize();
    const QSize now = event->size();
    // Only growth with the text keeps the centre: a size given from outside comes with its place.
    if (m_owner && m_growing && before.isValid()
        && (now.width() > before.width() || now.height() > before.height())) {
        const double r = shapeRatio();
        QSize target = now;
        if (now.width() > before.width()) {
            if (r != 0)
                target.setHeight(std::min(int(now.width() / r), LargestSide));
        } else if (r != 0) {
            target.setWidth(std::min(int(now.height() * r), LargestSide));
        }
        // Fitting the size to the shape resizes once more: that resize must not move the edit again.
        m_growing = false;
        const QPoint topLeft = pos();
        const QRect recentred(topLeft.x() - (target.width() - before.width()) / 2,
            topLeft.y() - (target.height() - before.height()) / 2, target.width(), target.height());
        setMinimumSize(target);
        setMaximumSize(target);
        setGeometry(recentred);
        // The editor scales around its centre while the map is zoomed out.
        if (QGraphicsProxyWidget *proxy = graphicsProxyWidget())
            proxy->setTransformOriginPoint(QRectF(QPointF(), proxy->size()).center());
        m_growing = true;
    }
    if (before != now)
        refreshBackground();
}

} // namespace Velto::MMView
