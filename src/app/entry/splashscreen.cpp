/*
 * Keeps the process's one splash screen in a shared guarded pointer: creation fills it, lookup
 * reads it and closing empties it. Each message is painted together with the stored first line, so
 * a new text replaces only the second line.
 */
#include "app/entry/splashscreen.h"

#include "widgets/messageboxes.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

namespace Velto::UIUtil {

namespace {

QPointer<SplashScreen> &theSplashScreen()
{
    // QPointer turns null when the widget is deleted elsewhere, so callers see no splash rather
    // than a dangling pointer.
    static QPointer<SplashScreen> splash;
    return splash;
}

QPixmap fitToHalfScreen(const QPixmap &pixmap)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen || pixmap.isNull())
        return pixmap;
    // On a 1920x1080 screen the limit is 960x540, so an 800x800 picture becomes 540x540; a smaller
    // picture is enlarged.
    return pixmap.scaled(screen->geometry().size() / 2, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace

SplashScreen::SplashScreen(const QPixmap &pixmap, const QString &firstLine, const QColor &color)
    : QSplashScreen(pixmap)
    , m_firstLine(firstLine)
    , m_color(color)
{ }

SplashScreen::~SplashScreen() = default;

SplashScreen *SplashScreen::createSplashScreen(
    const QPixmap &pixmap, const QString &firstLine, const QColor &color)
{
    if (SplashScreen *existing = theSplashScreen().data())
        return existing;
    auto *splash = new SplashScreen(fitToHalfScreen(pixmap), firstLine, color);
    theSplashScreen() = splash;
    setSplashScreenCloser(&SplashScreen::closeSplashScreen);
    splash->show();
    return splash;
}

SplashScreen *SplashScreen::splashScreen()
{
    return theSplashScreen().data();
}

void SplashScreen::closeSplashScreen()
{
    SplashScreen *splash = theSplashScreen().data();
    if (!splash)
        return;
    // Emptied before hiding and deleting, so a nested call meanwhile finds no splash and returns.
    theSplashScreen() = nullptr;
    splash->hide();
    delete splash;
}

void SplashScreen::message(const QString &text, int)
{
    // The two-argument arg() fills both places in one pass, so a "%2" inside the first line stays
    // as text.
    showMessage(QStringLiteral("%1\n%2").arg(m_firstLine, text), Qt::AlignBottom | Qt::AlignLeft, m_color);
}

} // namespace Velto::UIUtil
