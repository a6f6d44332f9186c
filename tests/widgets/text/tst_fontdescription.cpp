/*
 * Checks the readable description of a font, with and without family and size, and the time stamp
 * built into the program. The font cases are table rows, each giving one QFont and the two texts
 * expected for it. The stamp is compared with the times of a source file and of the test program
 * itself.
 */
#include "widgets/appinfo/programbuilddate.h"
#include "widgets/text/fontdescription.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QFont>
#include <QtTest>

using namespace Velto::UIUtil;

class TestFontDescription : public QObject
{
    Q_OBJECT
private slots:
    void describesFont_data();
    void describesFont();
    void buildDateIsStampedAtBuildTime();
};

void TestFontDescription::describesFont_data()
{
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("withSize");

    // The attributes are set in a different order from the expected text, which shows that the
    // order of the description is fixed: bold, underlined, italic.
    QFont boldItalic("Arial", 12);
    boldItalic.setBold(true);
    boldItalic.setItalic(true);
    boldItalic.setUnderline(true);
    QTest::newRow("bold underlined italic") << boldItalic << "Bold,Underlined,Italic"
                                            << "Arial,12pt,Bold,Underlined,Italic";

    QFont medium("Arial", 12);
    // 57 is QFont::Medium on Qt 5's weight scale. Bold begins just above it, so the next row uses
    // 58.
    medium.setWeight(57);
    QTest::newRow("medium is not bold") << medium << ""
                                        << "Arial,12pt";
    QFont heavier("Arial", 12);
    heavier.setWeight(58);
    QTest::newRow("above medium is bold") << heavier << "Bold"
                                          << "Arial,12pt,Bold";

    // With no attributes the plain text is empty, and the longer one ends after the size.
    QTest::newRow("plain, no trailing comma") << QFont("Liberation Serif", 10) << ""
                                              << "Liberation Serif,10pt";

    QFont half("Arial");
    half.setPointSizeF(10.5);
    QTest::newRow("fractional size") << half << ""
                                     << "Arial,10.5pt";

    // A family string with commas is a list of fallbacks; the description names the first.
    QFont twoFamilies("Arial,Helvetica", 9);
    QTest::newRow("first family only") << twoFamilies << ""
                                       << "Arial,9pt";

    // Setting a pixel size leaves the font without a point size, which Qt reports as -1, and that
    // number appears in the text as it is.
    QFont pixels("Arial");
    pixels.setPixelSize(14);
    QTest::newRow("pixel sized") << pixels << ""
                                 << "Arial,-1pt";

    QFont lines("Arial", 8);
    // An oblique style is described as italic too.
    lines.setStyle(QFont::StyleOblique);
    lines.setStrikeOut(true);
    lines.setOverline(true);
    QTest::newRow("oblique, struck out, overlined") << lines << "Italic,Strikeout,Overlined"
                                                    << "Arial,8pt,Italic,Strikeout,Overlined";
}

void TestFontDescription::describesFont()
{
    QFETCH(QFont, font);
    QFETCH(QString, plain);
    QFETCH(QString, withSize);
    QCOMPARE(fontToPrettyString(font), plain);
    QCOMPARE(fontToPrettyStringWithSize(font), withSize);
}

void TestFontDescription::buildDateIsStampedAtBuildTime()
{
    const QDateTime built = programBuildDate();
    QVERIFY(built.isValid());
    // The stamp is kept in UTC, so the comparisons below do not depend on the local time zone.
    QCOMPARE(built.timeSpec(), Qt::UTC);
    // Stamped by the build after the sources were last changed, and before this program was linked:
    // a stamp served stale by a compiler cache would be older than the source.
    const QFileInfo source(
        QStringLiteral(VELTO_TEST_DATA_DIR "/../../src/widgets/appinfo/programbuilddate.cpp"));
    QVERIFY(source.exists());
    // Whole seconds are compared, so a fraction of a second between the two times cannot fail the
    // test. The message prints both times, since a bare failure would not show how far apart they
    // are.
    QVERIFY2(built.toSecsSinceEpoch() >= source.lastModified().toSecsSinceEpoch(),
        qPrintable(
            built.toString(Qt::ISODate) + " < " + source.lastModified().toUTC().toString(Qt::ISODate)));
    const QFileInfo program(QCoreApplication::applicationFilePath());
    // Linking finishes the program file after the stamp was compiled, so the file's time is the
    // upper limit.
    QVERIFY(built.toSecsSinceEpoch() <= program.lastModified().toSecsSinceEpoch());
    QVERIFY(built <= QDateTime::currentDateTimeUtc());
}

QTEST_MAIN(TestFontDescription)
#include "tst_fontdescription.moc"
