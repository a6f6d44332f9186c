#pragma once

#include <QColor>
#include <QSplashScreen>
#include <QString>

namespace Velto::UIUtil {

// The variant's picture with two lines of text, shown while the program starts and while the first
// window's managers are set up: the first line stays (the copyright line), the second is the latest
// message. There is at most one in the process. It installs itself as the message helpers' splash
// closer, so no message box opens hidden behind it. A mouse press only hides it.
class SplashScreen : public QSplashScreen
{
    Q_OBJECT

public:
    ~SplashScreen() override;

    // Makes, shows and returns the splash screen, the pixmap scaled smoothly to fit half the primary
    // screen's width and height. While one exists it is returned unchanged and the arguments are unused.
    static SplashScreen *createSplashScreen(
        const QPixmap &pixmap, const QString &firstLine, const QColor &color);
    // The splash screen, or null.
    static SplashScreen *splashScreen();
    // Hides and deletes the splash screen when there is one.
    static void closeSplashScreen();

    using QSplashScreen::message;
    QString firstLine() const { return m_firstLine; }
    QColor textColor() const { return m_color; }

public slots:
    // Shows the first line and the text at the bottom left in the text colour; the time is unused.
    void message(const QString &text, int milliseconds);

private:
    SplashScreen(const QPixmap &pixmap, const QString &firstLine, const QColor &color);

    QString m_firstLine;
    QColor m_color;
};

} // namespace Velto::UIUtil
