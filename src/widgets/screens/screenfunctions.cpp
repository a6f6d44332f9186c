/*
 * Describes the screens as text, tests how much of a rectangle they show and gives a widget's
 * scale. The first two read the screens through `screenGeometries`, so a source set here replaces
 * the real ones for both; the scale comes from the widget's own QScreen and ignores the source.
 */
#include "widgets/screens/screenfunctions.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace Velto::UIUtil {

namespace {

ScreenGeometrySource &geometrySource()
{
    static ScreenGeometrySource source;
    return source;
}

qint64 area(const QRect &rect)
{
    // Widened before multiplying: 100000 by 100000 pixels is 10^10, beyond a 32-bit int.
    return rect.isEmpty() ? 0 : qint64(rect.width()) * qint64(rect.height());
}

} // namespace

void setScreenGeometrySource(ScreenGeometrySource source)
{
    geometrySource() = std::move(source);
}

QList<QRect> screenGeometries()
{
    if (geometrySource())
        return geometrySource()();
    QList<QRect> geometries;
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (QScreen *screen : screens)
        geometries.append(screen->geometry());
    return geometries;
}

QString screenConfigurationText()
{
    const QList<QRect> geometries = screenGeometries();
    QString text = QStringLiteral("sc=%1").arg(geometries.size());
    for (int i = 0; i < geometries.size(); ++i) {
        const QRect &rect = geometries.at(i);
        text += QStringLiteral(",{i=%1,tl={%2,%3},br={%4,%5}}")
                    .arg(i)
                    .arg(rect.left())
                    .arg(rect.top())
                    .arg(rect.right())
                    .arg(rect.bottom());
    }
    return text;
}

bool isRectVisibleOnScreens(const QRect &rect, double fraction)
{
    const qint64 whole = area(rect);
    // Without this, 0 >= fraction * 0 would hold and an empty rectangle would count as visible.
    if (whole == 0)
        return false;
    const QList<QRect> geometries = screenGeometries();
    for (const QRect &screen : geometries) {
        // Each screen is judged alone: a rectangle split evenly between two screens fails a
        // fraction of 0.6.
        if (double(area(rect.intersected(screen))) >= fraction * double(whole))
            return true;
    }
    return false;
}

double screenScaleFactor(QWidget *widget)
{
    if (!widget)
        return 1.0;
    // The handle is null until the native window exists. A screen with 120 dots per inch gives
    // 1.25.
    QWindow *handle = widget->window()->windowHandle();
    QScreen *screen = handle ? handle->screen() : nullptr;
    if (!screen)
        return 1.0;
    return screen->logicalDotsPerInch() / 96.0;
}

} // namespace Velto::UIUtil
