/*
 * Checks the single splash screen that createSplashScreen() makes and closeSplashScreen() deletes:
 * its text, its scaled picture, and the ways it goes out of sight. The tests share that one
 * instance through the static functions of SplashScreen, so cleanup() closes it after each test
 * and the next one starts with none. The last test runs once per data row, each row opening a
 * different kind of message box while a splash is up.
 */
#include "app/entry/splashscreen.h"
#include "foundation/kernel/exception.h"
#include "widgets/dialogscript.h"
#include "widgets/messageboxes.h"

#include <QApplication>
#include <QScreen>
#include <QtTest>

using namespace Velto::UIUtil;

using ShowBox = void (*)();
// Lets the function pointer travel in a QVariant, which addColumn() and QFETCH need for the "show"
// column.
Q_DECLARE_METATYPE(ShowBox)

class TestSplashScreen : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void showsFirstLineAndLatestMessageInItsColour();
    void secondCreateReturnsTheFirstUnchanged();
    void pictureFitsHalfTheScreen();
    void mousePressOnlyHides();
    void messageBoxesCloseIt_data();
    void messageBoxesCloseIt();
};

void TestSplashScreen::cleanup()
{
    SplashScreen::closeSplashScreen();
    QVERIFY(!SplashScreen::splashScreen());
}

void TestSplashScreen::showsFirstLineAndLatestMessageInItsColour()
{
    QPixmap picture(400, 300);
    picture.fill(Qt::white);
    SplashScreen *splash = SplashScreen::createSplashScreen(picture, "(c) Velto", Qt::red);
    QVERIFY(splash->isVisible());
    QCOMPARE(SplashScreen::splashScreen(), splash);

    // The second message replaces this one, so only the first line and the newest text remain.
    splash->message("Loading shapes...", 0);
    // A message with place markers of its own is shown as it is.
    splash->message("Setting up %1 Manager...", 2000);
    QCOMPARE(splash->message(), QString("(c) Velto\nSetting up %1 Manager..."));

    // The text is drawn in red at the bottom left: the lower left quarter has red pixels, the upper
    // half and the lower right corner none.
    const QImage shown = splash->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Both edges are counted, since QRect::bottom() and right() name the last row and column
    // inside the area.
    auto redPixels = [&shown](const QRect &area) {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor c = shown.pixelColor(x, y);
                if (c.red() > 200 && c.green() < 120 && c.blue() < 120)
                    ++count;
            }
        }
        return count;
    };
    const int w = shown.width();
    const int h = shown.height();
    QVERIFY(redPixels(QRect(0, h / 2, w / 2, h - h / 2)) > 0);
    QCOMPARE(redPixels(QRect(0, 0, w, h / 2)), 0);
    // For a width of 400 the strip starts at 360 and is 40 wide. Taking the rest of the width, not
    // a tenth of it, keeps the last column in when the division is not even.
    QCOMPARE(redPixels(QRect(w * 9 / 10, h / 2, w - w * 9 / 10, h - h / 2)), 0);
}

void TestSplashScreen::secondCreateReturnsTheFirstUnchanged()
{
    QPixmap first(200, 100);
    first.fill(Qt::white);
    SplashScreen *splash = SplashScreen::createSplashScreen(first, "first", Qt::black);
    const QSize size = splash->pixmap().size();
    QPixmap second(50, 50);
    second.fill(Qt::blue);
    QCOMPARE(SplashScreen::createSplashScreen(second, "second", Qt::green), splash);
    QCOMPARE(splash->pixmap().size(), size);
    splash->message("now", 0);
    QCOMPARE(splash->message(), QString("first\nnow"));
}

void TestSplashScreen::pictureFitsHalfTheScreen()
{
    const QSize half = QGuiApplication::primaryScreen()->geometry().size() / 2;
    // Wider than half the screen's proportions: the width fills, the height keeps the aspect.
    QPixmap picture(half.width() / 4, half.height() / 8);
    picture.fill(Qt::white);
    SplashScreen *splash = SplashScreen::createSplashScreen(picture, QString(), Qt::black);
    // On a 1920x1080 screen half is 960x540 and the picture 240x67, so it grows four times to
    // 960x268.
    QCOMPARE(splash->pixmap().size(), picture.size().scaled(half, Qt::KeepAspectRatio));
    QCOMPARE(splash->pixmap().width(), half.width());
}

void TestSplashScreen::mousePressOnlyHides()
{
    QPixmap picture(100, 100);
    picture.fill(Qt::white);
    SplashScreen *splash = SplashScreen::createSplashScreen(picture, QString(), Qt::black);
    QTest::mousePress(splash, Qt::LeftButton);
    QVERIFY(!splash->isVisible());
    // The press hides the window but leaves the instance in place, unlike the message boxes below.
    QCOMPARE(SplashScreen::splashScreen(), splash);
}

void TestSplashScreen::messageBoxesCloseIt_data()
{
    QTest::addColumn<ShowBox>("show");
    QTest::newRow("information") << ShowBox([] { informationMessage(nullptr, "t", "x"); });
    QTest::newRow("question") << ShowBox([] { questionMessage(nullptr, "t", "x"); });
    QTest::newRow("warning") << ShowBox([] { warningMessage(nullptr, "t", "x"); });
    QTest::newRow("critical") << ShowBox([] { criticalMessage(nullptr, "t", "x"); });
    QTest::newRow("fatal error") << ShowBox([] { showFatalError(nullptr, Velto::Util::Exception("x")); });
}

void TestSplashScreen::messageBoxesCloseIt()
{
    QFETCH(ShowBox, show);
    QPixmap picture(100, 100);
    picture.fill(Qt::white);
    // A QPointer becomes null when its object is deleted, so the last check shows that the box
    // deleted the splash and did not just hide it.
    const QPointer<SplashScreen> splash = SplashScreen::createSplashScreen(picture, QString(), Qt::black);
    DialogScript script;
    show();
    QCOMPARE(script.messageBoxes().size(), 1);
    QVERIFY(!SplashScreen::splashScreen());
    QVERIFY(splash.isNull());
}

QTEST_MAIN(TestSplashScreen)
#include "tst_splashscreen.moc"
