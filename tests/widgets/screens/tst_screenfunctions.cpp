/*
 * Checks the text that describes a screen arrangement, the test for whether a rectangle is visible
 * enough, and the scale factor of a widget. Most cases replace the real screens with a function
 * returning fixed rectangles, which makes the results independent of the machine. That source is
 * global state and is reset after each test.
 */
#include "widgets/screens/screenfunctions.h"

#include <QApplication>
#include <QWidget>
#include <QtTest>

using namespace Velto::UIUtil;

Q_DECLARE_METATYPE(QList<QRect>)

class TestScreenFunctions : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after each test function and data row. Without it an injected arrangement
    // would still be in place when toolkitScreensAreUsedWithoutASource() runs.
    void cleanup() { setScreenGeometrySource(nullptr); }
    void arrangementText_data();
    void arrangementText();
    void visibility_data();
    void visibility();
    void toolkitScreensAreUsedWithoutASource();
    void scaleFactorWithoutWindowIsOne();
};

void TestScreenFunctions::arrangementText_data()
{
    QTest::addColumn<QList<QRect>>("screens");
    QTest::addColumn<QString>("text");
    // The bottom right corner is the last pixel inside: 0 + 1920 - 1 = 1919.
    QTest::newRow("one full-hd screen")
        << QList<QRect> { QRect(0, 0, 1920, 1080) } << "sc=1,{i=0,tl={0,0},br={1919,1079}}";
    // Negative positions are kept: the right edge is -1280 + 1280 - 1 = -1 and the bottom 100 +
    // 1024 - 1 = 1123.
    QTest::newRow("second screen left of the first")
        << QList<QRect> { QRect(0, 0, 1920, 1080), QRect(-1280, 100, 1280, 1024) }
        << "sc=2,{i=0,tl={0,0},br={1919,1079}},{i=1,tl={-1280,100},br={-1,1123}}";
    QTest::newRow("no screen") << QList<QRect>() << "sc=0";
}

void TestScreenFunctions::arrangementText()
{
    QFETCH(QList<QRect>, screens);
    QFETCH(QString, text);
    setScreenGeometrySource([screens] { return screens; });
    QCOMPARE(screenConfigurationText(), text);
}

void TestScreenFunctions::visibility_data()
{
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<bool>("visible");
    QTest::newRow("inside") << QRect(100, 100, 800, 600) << true;
    QTest::newRow("exactly a tenth on the first screen") << QRect(1900, 0, 200, 100) << true;
    // Columns 0 to 99 are on the first screen, 100 of 2000, or 5 percent, below the required
    // tenth.
    QTest::newRow("95 % outside every screen") << QRect(-1900, 0, 2000, 100) << false;
    // Columns 1930 to 1969 lie wholly in the gap, which runs from 1920 to 1979.
    QTest::newRow("in the gap between screens") << QRect(1930, 0, 40, 40) << false;
    QTest::newRow("empty") << QRect(10, 10, 0, 0) << false;
}

void TestScreenFunctions::visibility()
{
    QFETCH(QRect, rect);
    QFETCH(bool, visible);
    // Two screens with a gap of 60 pixels between them.
    setScreenGeometrySource([] {
        return QList<QRect> { QRect(0, 0, 1920, 1080), QRect(1980, 0, 1000, 1000) };
    });
    QCOMPARE(isRectVisibleOnScreens(rect, 0.1), visible);
}

void TestScreenFunctions::toolkitScreensAreUsedWithoutASource()
{
    // The offscreen platform has one screen of 800 by 600.
    QCOMPARE(screenConfigurationText(), QStringLiteral("sc=1,{i=0,tl={0,0},br={799,599}}"));
}

void TestScreenFunctions::scaleFactorWithoutWindowIsOne()
{
    QCOMPARE(screenScaleFactor(nullptr), 1.0);
    // A widget that was never shown has no window yet, so it is treated like a null pointer.
    QWidget neverShown;
    QCOMPARE(screenScaleFactor(&neverShown), 1.0);
}

QTEST_MAIN(TestScreenFunctions)

#include "tst_screenfunctions.moc"
