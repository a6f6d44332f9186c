/*
 * Holds the text and byte forms of stored values to fixed results, from numbers, dates and colours
 * to ids, maps, compressed bytes, pictures and variants. It uses literal texts, round trips, and
 * comparison with what Qt, zlib or Python make of the same input. Damaged input is tested beside
 * good input, because the readers are expected to answer it with an empty or default value. The
 * slots don't build on one another, and the one that changes the process's time zone puts it back.
 */
#include "foundation/geometry/vec2dlist.h"
#include "foundation/text/uuidtext.h"
#include "foundation/text/valuetext.h"

#include <QBuffer>
#include <QDomDocument>
#include <QImage>
#include <QImageWriter>
#include <QMatrix>
#include <QPalette>
#include <QPolygonF>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>
#include <zlib.h>

#include <cstring>
#include <ctime>

using namespace Velto::UIUtil;

// Qt Test calls the private slots in the order declared and treats a name ending in _data as the
// row builder of the slot without that ending. The two names must therefore be changed together.
class TestValueText : public QObject
{
    Q_OBJECT
private slots:
    void numbersUseCLocale();
    void numbersAndDatesAsQtWritesThem_data();
    void numbersAndDatesAsQtWritesThem();
    void datesAsQtReadsThem_data();
    void datesAsQtReadsThem();
    void boolReader_data();
    void boolReader();
    void pointsSizesRects();
    void sizeFScan_data();
    void sizeFScan();
    void matrixText_data();
    void matrixText();
    void matrixNumbersReadAsToDouble_data();
    void matrixNumbersReadAsToDouble();
    void colorWriter();
    void colorReader_data();
    void colorReader();
    void colorPair();
    void vectorsAndLists();
    void uuidForms();
    void uuidReadAsQUuidReadsIt_data();
    void uuidReadAsQUuidReadsIt();
    void stringMaps();
    void colorFontUuidMaps();
    void byteLists();
    void z64RoundTripAndStandardDecoding();
    void z64DecodesWithPython();
    void damagedCompressedDataGivesEmpty_data();
    void damagedCompressedDataGivesEmpty();
    void images();
    void picturesInARowAreEachWholeAndAlone();
    void variantForms();
    void variantTypeNames();
    void mutatedInputsNeverCrash();
    void htmlEscapingAndEntities_data();
    void htmlEscapingAndEntities();
    void cdata();
};

// Numbers and dates are formatted by hand for speed; the stored text must stay what Qt writes.
void TestValueText::numbersAndDatesAsQtWritesThem_data()
{
    // The two columns have nothing to do with each other; they share rows to save a second table.
    // Columns must be added before the first row.
    QTest::addColumn<double>("number");
    QTest::addColumn<QDateTime>("date");
    QTest::newRow("whole") << 70.0 << QDateTime(QDate(2024, 2, 29), QTime(13, 5, 9));
    // UTC is written with a trailing "Z", and the 999 milliseconds are dropped, as Qt::ISODate has
    // whole seconds. The number keeps six significant digits: -7322.47.
    QTest::newRow("utc") << -7322.467119749345
                         << QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59, 999), Qt::UTC);
    // The year has to be padded to four digits: 0012-01-02.
    QTest::newRow("small year") << 1e-7 << QDateTime(QDate(12, 1, 2), QTime(0, 0));
    QTest::newRow("last year") << 123456789.0 << QDateTime(QDate(9999, 12, 31), QTime(1, 2, 3), Qt::UTC);
    // Qt::ISODate covers the years 0 to 9999, so this row and the next expect an empty text for
    // the date. The row above holds the last year that is still written.
    QTest::newRow("beyond") << qInf() << QDateTime(QDate(10000, 1, 1), QTime(1, 2, 3));
    QTest::newRow("before") << -0.0 << QDateTime(QDate(-5, 1, 1), QTime(1, 2, 3));
    // A fixed offset of 3600 seconds is written as "+01:00", a third ending beside "Z" for UTC and
    // nothing for local time.
    QTest::newRow("offset") << qQNaN()
                            << QDateTime(QDate(2020, 6, 1), QTime(1, 2, 3), Qt::OffsetFromUTC, 3600);
    QTest::newRow("invalid") << 1e300 << QDateTime();
}

void TestValueText::numbersAndDatesAsQtWritesThem()
{
    QFETCH(double, number);
    QFETCH(QDateTime, date);
    // "%1" formats without the user's locale, unlike "%L1", and precision -1 means Qt's default of
    // six digits. This makes it the reference for the hand-written formatter.
    QCOMPARE(doubleToString(number), QString::fromLatin1("%1").arg(number, 0, 'g', -1, QLatin1Char(' ')));
    QCOMPARE(dateTimeToString(date), date.toString(Qt::ISODate));
}

void TestValueText::datesAsQtReadsThem_data()
{
    QTest::addColumn<QString>("text");
    // Accepted spellings and near misses are mixed on purpose, because no result is listed: Qt
    // decides for each text. Among them are lower-case "t" and "z", offsets with and without a
    // colon, a comma before the fraction, hour 24, 29 February in a common year, and the hours
    // that the change to and from summer time skips and repeats.
    const char *texts[] = { "2024-03-05T07:08:09", "2024-03-05T07:08:09Z", "2024-03-05t07:08:09z",
        "2024-03-05T07:08:09+02:00", "2024-03-05T07:08:09-0530", "2024-03-05T07:08:09+14:00",
        "2024-03-05T07:08:09+25:00", "2024-03-05T07:08:09.123", "2024-03-05T07:08:09,5Z",
        "2024-03-05 07:08:09", "2024-03-05T07:08", "2024-03-05T24:00:00", "2024-03-05T24:00:01",
        "2024-02-29T12:00:00", "2023-02-29T12:00:00", "2024-13-01T00:00:00", "0000-01-01T00:00:00",
        "9999-12-31T23:59:59", "2024-03-05", "2024-03-05T", "2024/03/05T07:08:09", "+2024-03-05T07:08:09",
        "2024-03-05T7:8:9", "2024-03-05T07:08:60", "2021-03-28T02:30:00", "2021-10-31T02:30:00",
        "2021-03-28T01:59:59Z", "yesterday", "", " 2024-03-05T07:08:09" };
    for (const char *text : texts)
        QTest::newRow(text) << QString::fromLatin1(text);
}

// Read with and without the memo, twice each, under a zone with summer time, the result is Qt's.
void TestValueText::datesAsQtReadsThem()
{
    QFETCH(QString, text);
    // Sets the zone for the length of the slot. A failing QCOMPARE returns from the function at
    // once, so putting the old zone back is left to a destructor, which runs on that path too.
    struct ZoneScope
    {
        ZoneScope()
            : zone(qgetenv("TZ"))
        {
            // In POSIX notation: one hour ahead of UTC (the sign is inverted), summer time from
            // the last Sunday in March until the last Sunday in October at 03:00. On 28 March 2021
            // the local time 02:30 doesn't exist, and on 31 October 2021 it occurs twice.
            qputenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
            // The C library picks up a changed TZ when tzset() is called, hence the call after
            // each change.
            tzset();
        }
        ~ZoneScope()
        {
            // A null array means that TZ was not set at all, which is different from set but
            // empty, so the variable is removed again.
            if (zone.isNull())
                qunsetenv("TZ");
            else
                qputenv("TZ", zone);
            tzset();
        }
        const QByteArray zone;
    } zoneScope;
    // Must follow the zone change, since a text without an offset is read as local time.
    const QDateTime expected = QDateTime::fromString(text, Qt::ISODate);
    QVector<QDateTime> read { stringToDateTime(text), stringToDateTime(text) };
    {
        // The memo object lives until the end of this block, so the two reads above run without it
        // and the two below with it.
        const DateTimeTextMemo memo;
        read << stringToDateTime(text);
        // A different text in between: the next read must still give the result for its own text,
        // not for the one read last.
        stringToDateTime(QStringLiteral("2001-01-01T00:00:00"));
        read << stringToDateTime(text);
    }
    // QDateTime's == compares the moment alone, so 07:08:09 UTC would equal the same instant
    // written with an offset. Comparing the parts also catches a wrong time spec or offset, and
    // the parts of invalid results.
    for (const QDateTime &value : read) {
        QCOMPARE(value.isValid(), expected.isValid());
        QCOMPARE(value.timeSpec(), expected.timeSpec());
        QCOMPARE(value.date(), expected.date());
        QCOMPARE(value.time(), expected.time());
        QCOMPARE(value.offsetFromUtc(), expected.offsetFromUtc());
        QCOMPARE(value.toMSecsSinceEpoch(), expected.toMSecsSinceEpoch());
        QCOMPARE(value.toString(Qt::ISODate), expected.toString(Qt::ISODate));
    }
}

void TestValueText::numbersUseCLocale()
{
    // The German-locale run of this test proves these stay independent of the user's locale.
    QCOMPARE(doubleToString(0.5), QStringLiteral("0.5"));
    // Six significant digits are kept, so a number with more of them doesn't come back unchanged.
    // 1e6 needs seven digits and therefore switches to exponent form.
    QCOMPARE(doubleToString(1234.567), QStringLiteral("1234.57"));
    QCOMPARE(doubleToString(1e6), QStringLiteral("1e+06"));
    QCOMPARE(realToString(1234.567), doubleToString(1234.567));
    QCOMPARE(realToString(-0.125), QStringLiteral("-0.125"));
    QCOMPARE(stringToDouble(QStringLiteral("2.5")), 2.5);
    // A decimal comma makes the whole text unreadable: the result is 0, not 2.
    QCOMPARE(stringToDouble(QStringLiteral("2,5")), 0.0);
    QCOMPARE(intToString(-12), QStringLiteral("-12"));
    QCOMPARE(stringToInt(QStringLiteral("x")), 0);
    QCOMPARE(pointFToString(QPointF(1.5, -2.25)), QStringLiteral("1.5,-2.25"));
}

// True is the word "true" in any case, or a text that reads as the integer 1, which lets "+1" and
// "01" through. Everything else tested is false, including "2" and "yes".
void TestValueText::boolReader_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("value");
    QTest::newRow("true") << "true" << true;
    QTest::newRow("TRUE") << "TRUE" << true;
    QTest::newRow("1") << "1" << true;
    QTest::newRow("+1") << "+1" << true;
    QTest::newRow("01") << "01" << true;
    QTest::newRow("yes") << "yes" << false;
    QTest::newRow("2") << "2" << false;
    QTest::newRow("empty") << "" << false;
}

void TestValueText::boolReader()
{
    QFETCH(QString, text);
    QFETCH(bool, value);
    QCOMPARE(stringToBool(text), value);
}

void TestValueText::pointsSizesRects()
{
    QCOMPARE(pointToString(QPoint(3, -4)), QStringLiteral("3,-4"));
    QCOMPARE(stringToPoint(QStringLiteral("3,-4")), QPoint(3, -4));
    // A wrong number of parts discards the whole text, while a single unreadable part in the right
    // number of them counts as 0 and leaves its neighbour alone: "1,x" gives (1, 0).
    QCOMPARE(stringToPoint(QStringLiteral("3")), QPoint(0, 0));
    QCOMPARE(stringToPoint(QStringLiteral("1,2,3")), QPoint(0, 0));
    QCOMPARE(stringToPoint(QStringLiteral("1,x")), QPoint(1, 0));
    QCOMPARE(stringToPointF(QStringLiteral("1.5, 2")), QPointF(1.5, 2));
    QCOMPARE(sizeToString(QSize(7, 8)), QStringLiteral("7,8"));
    QCOMPARE(stringToSize(QStringLiteral("7,8")), QSize(7, 8));
    // The fallback is an explicit 0 by 0, not a default QSize, which would be -1 by -1 and
    // invalid.
    QCOMPARE(stringToSize(QStringLiteral("7")), QSize(0, 0));
    QCOMPARE(sizeFToString(QSizeF(2.5, 3)), QStringLiteral("2.5,3"));
    // The fractions are exact in binary and short enough for six digits, so the round trip can be
    // compared for equality.
    const QRectF r(1.5, -2, 30.25, 4);
    QCOMPARE(rectFToString(r), QStringLiteral("1.5,-2,30.25,4"));
    QCOMPARE(stringToRectF(rectFToString(r)), r);
    QCOMPARE(stringToRectF(QStringLiteral("1,2,3")), QRectF());
    const QVector3D v(1.5f, -2.f, 0.25f);
    QCOMPARE(vector3DToString(v), QStringLiteral("1.5,-2,0.25"));
    QCOMPARE(stringToVector3D(vector3DToString(v)), v);
    QCOMPARE(stringToVector3D(QStringLiteral("1,2")), QVector3D());
    // The time has whole seconds because the text carries nothing finer.
    const QDateTime dt(QDate(2024, 2, 29), QTime(13, 5, 9));
    QCOMPARE(stringToDateTime(dateTimeToString(dt)), dt);
    QVERIFY(!stringToDateTime(QStringLiteral("yesterday")).isValid());
    QFont font(QStringLiteral("Liberation Serif"), 13);
    font.setBold(true);
    QCOMPARE(stringToFont(fontToString(font)), font);
    // An empty text gives the default font's size, not a font of size 0.
    QCOMPARE(stringToFont(QString()).pointSize(), QFont().pointSize());
}

void TestValueText::sizeFScan_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QSizeF>("size");
    QTest::newRow("plain") << "2.5,3" << QSizeF(2.5, 3);
    QTest::newRow("blank after comma") << "2.5, 3" << QSizeF(2.5, 3);
    // The scan stops at a blank before the comma, so the width stands and the height stays 0. A
    // blank after the comma, as in the row above, does no harm.
    QTest::newRow("blank before comma") << "2.5 ,3" << QSizeF(2.5, 0);
    QTest::newRow("exponent") << "1e3,-0.5" << QSizeF(1000, -0.5);
    QTest::newRow("garbage") << "x,y" << QSizeF(0, 0);
    QTest::newRow("empty") << "" << QSizeF(0, 0);
}

void TestValueText::sizeFScan()
{
    QFETCH(QString, text);
    QFETCH(QSizeF, size);
    QCOMPARE(stringToSizeF(text), size);
}

void TestValueText::matrixText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QMatrix>("matrix");
    QTest::newRow("translation") << "1 0 0 1 5 6" << QMatrix(1, 0, 0, 1, 5, 6);
    // Four numbers are the part without translation. With five or seven, the first four still
    // count and the rest is ignored, so "2 0 0 2 5 6 7" has no translation. Two give the identity.
    QTest::newRow("scale") << "2 0 0 2" << QMatrix(2, 0, 0, 2, 0, 0);
    QTest::newRow("five parts") << "2 0 0 2 5" << QMatrix(2, 0, 0, 2, 0, 0);
    QTest::newRow("seven parts") << "2 0 0 2 5 6 7" << QMatrix(2, 0, 0, 2, 0, 0);
    QTest::newRow("two parts") << "1 2" << QMatrix();
    QTest::newRow("id") << "id" << QMatrix();
    QTest::newRow("empty") << "" << QMatrix();
    // The empty part between two blanks is skipped and doesn't count as a number.
    QTest::newRow("doubled blanks") << "0.5  0 0 0.5" << QMatrix(0.5, 0, 0, 0.5, 0, 0);
}

void TestValueText::matrixText()
{
    QFETCH(QString, text);
    QFETCH(QMatrix, matrix);
    QCOMPARE(stringToMatrix(text), matrix);
    // The writer picks the shortest form that loses nothing but digits: "id" for the identity,
    // four numbers without translation, six with it. The second case shows that translation alone
    // is enough to need six.
    QCOMPARE(matrixToString(QMatrix(2, 0, 0, 2, 0, 0)), QStringLiteral("2 0 0 2"));
    QCOMPARE(matrixToString(QMatrix(1, 0, 0, 1, 5, 6)), QStringLiteral("1 0 0 1 5 6"));
    QCOMPARE(matrixToString(QMatrix()), QStringLiteral("id"));
    QCOMPARE(matrixToString(QMatrix(0.5, 0.25, 0, 1.5, 0, -2.5)), QStringLiteral("0.5 0.25 0 1.5 0 -2.5"));
}

void TestValueText::matrixNumbersReadAsToDouble_data()
{
    QTest::addColumn<QString>("number");
    for (const char *number : { "0", "-0", "007", "1.", ".5", "-.5", "1.e5", "1e+5", "1E5", "+2", "1e-400",
             "1e400", "--1", "1-", "1e5e5", "1e", ".", "-", "0.1", "0.30000000000000004", "4.9e-324",
             "-1e-320", "2.2250738585072011e-308", "123456789012345678901234567890", "\t3", "3\n", "inf",
             "-nan", "0x10", "1,5", "abc" })
        QTest::newRow(number) << QString::fromLatin1(number);
}

// Every number of a matrix reads as QString::toDouble reads it, to the bit, refusals included.
void TestValueText::matrixNumbersReadAsToDouble()
{
    QFETCH(QString, number);
    const double expected = number.toDouble();
    // Six parts select the full form, with the number under test in five places. The fixed "1" in
    // fifth place shows that an odd spelling next to it neither shifts nor spoils the other parts.
    const QString text
        = QStringList { number, number, number, number, QStringLiteral("1"), number }.join(QLatin1Char(' '));
    const QMatrix matrix = stringToMatrix(text);
    for (const double value : { matrix.m11(), matrix.m12(), matrix.m21(), matrix.m22(), matrix.dy() }) {
        // NaN has many bit patterns and equals none, so it is tested apart. For the rest the bytes
        // are compared, because == takes -0 for 0 and QCOMPARE allows doubles a small difference.
        if (qIsNaN(expected))
            QVERIFY(qIsNaN(value));
        else
            QVERIFY2(std::memcmp(&value, &expected, sizeof value) == 0,
                qPrintable(QString::number(value, 'g', 17)));
    }
    QCOMPARE(matrix.dx(), 1.0);
}

void TestValueText::colorWriter()
{
    QCOMPARE(colorToString(QColor(255, 0, 0)), QStringLiteral("#ff0000"));
    // "transparent" is written for Qt::transparent, black with alpha 0. The next two lines show
    // that red with alpha 0 or 128 is written without its alpha, so alpha doesn't survive this
    // form.
    QCOMPARE(colorToString(QColor(Qt::transparent)), QStringLiteral("transparent"));
    QCOMPARE(colorToString(QColor(255, 0, 0, 0)), QStringLiteral("#ff0000"));
    QCOMPARE(colorToString(QColor(255, 0, 0, 128)), QStringLiteral("#ff0000"));
    QCOMPARE(colorToString(QColor(0x1a, 0x2b, 0x3c)), QStringLiteral("#1a2b3c"));
    QCOMPARE(colorToString(QColor::fromHsv(200, 90, 12)), QColor::fromHsv(200, 90, 12).name());
    // An invalid colour is written as black and thus comes back as a valid one.
    QCOMPARE(colorToString(QColor()), QStringLiteral("#000000"));
    QCOMPARE(htmlColorName(QColor(0x1a, 0x2b, 0x3c)), QStringLiteral("#1a2b3c"));
}

void TestValueText::colorReader_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("color");
    QTest::newRow("hash") << "#ff8000" << QColor(255, 128, 0);
    QTest::newRow("no hash") << "ff8000" << QColor(255, 128, 0);
    QTest::newRow("upper case") << "FF8000" << QColor(255, 128, 0);
    // Exactly eight digits mean alpha first, then red, green and blue. Seven or nine digits are
    // read as plain red, green, blue with the surplus dropped.
    QTest::newRow("alpha first") << "80ff8000" << QColor(255, 128, 0, 128);
    QTest::newRow("name is not read") << "red" << QColor(0, 0, 0);
    // The digits are taken in pairs, not doubled as in CSS: "ab" is 171, the lone "c" is 12, and
    // nothing is left for blue.
    QTest::newRow("short") << "#abc" << QColor(171, 12, 0);
    QTest::newRow("transparent") << "Transparent" << QColor(Qt::transparent);
    QTest::newRow("hash transparent") << "#transparent" << QColor(Qt::transparent);
    QTest::newRow("empty") << "" << QColor(0, 0, 0);
    // The pair "-1" is read as a signed number, whose low byte is 255.
    QTest::newRow("sign") << "-1ff00" << QColor(255, 255, 0);
    QTest::newRow("mixed case") << "#aBcDeF" << QColor(0xab, 0xcd, 0xef);
    QTest::newRow("alpha with hash") << "#00123456" << QColor(0x12, 0x34, 0x56, 0);
    QTest::newRow("seven digits") << "#1234567" << QColor(0x12, 0x34, 0x56);
    QTest::newRow("nine digits") << "123456789" << QColor(0x12, 0x34, 0x56);
    // Blanks are removed before the pairs are formed; otherwise the second pair would be " 3" and
    // green would be 3.
    QTest::newRow("blank inside") << "12 3456" << QColor(0x12, 0x34, 0x56);
    QTest::newRow("leading blank") << " 123456" << QColor(0x12, 0x34, 0x56);
    QTest::newRow("bad digit late") << "1234zz" << QColor(0x12, 0x34, 0);
    QTest::newRow("bad alpha digit") << "g0ff8000" << QColor(0, 0, 0);
    // One hash is removed, and the second is a bad digit that ends the reading, so the result is
    // black. Going on to the later pairs would have given 0x23 and 0x45. In "1234zz" the two pairs
    // before the bad digit stand.
    QTest::newRow("two hashes") << "##123456" << QColor(0, 0, 0);
    QTest::newRow("wide character") << QString::fromUtf8("12345\u00e9") << QColor(0x12, 0x34, 0x05);
}

void TestValueText::colorReader()
{
    QFETCH(QString, text);
    QFETCH(QColor, color);
    const QColor read = stringToColor(text);
    // rgba() of an invalid QColor is opaque black, so without this check an invalid result would
    // pass in the rows that expect black.
    QVERIFY(read.isValid());
    QCOMPARE(read.rgba(), color.rgba());
}

void TestValueText::colorPair()
{
    const auto pair = qMakePair(QColor(255, 0, 0), QColor(0, 0, 255));
    QCOMPARE(colorPairToString(pair), QStringLiteral("#ff0000;#0000ff"));
    QCOMPARE(stringToColorPair(colorPairToString(pair)), pair);
    // Without a ";" there is no pair, and both colours are invalid. With a ";" an empty half is
    // read like any empty colour text and gives black.
    auto single = stringToColorPair(QStringLiteral("#ff0000"));
    QVERIFY(!single.first.isValid() && !single.second.isValid());
    single = stringToColorPair(QString());
    QVERIFY(!single.first.isValid() && !single.second.isValid());
    const auto half = stringToColorPair(QStringLiteral("#ff0000;"));
    QCOMPARE(half.first, QColor(255, 0, 0));
    QCOMPARE(half.second, QColor(0, 0, 0));
    // Two words are looked up in the application's palette, so the expected colour is fetched at
    // run time as well.
    QCOMPARE(
        stringToColor(QStringLiteral("foreground")), QGuiApplication::palette().color(QPalette::WindowText));
    QCOMPARE(stringToColor(QStringLiteral("background")), QGuiApplication::palette().color(QPalette::Window));
}

void TestValueText::vectorsAndLists()
{
    // An empty text is one empty part, hence one false and not an empty vector. Empty parts in the
    // middle count too.
    QCOMPARE(stringToBoolVector(QString()), QVector<bool>({ false }));
    QCOMPARE(stringToBoolVector(QStringLiteral("true;;false")), QVector<bool>({ true, false, false }));
    QCOMPARE(boolVectorToString({ true, false }), QStringLiteral("true;false"));

    QCOMPARE(intVectorToString({ 1, -2, 30 }), QStringLiteral("1;-2;30"));
    // Unlike the bool reader, this one skips empty parts, so a trailing ";" adds no 0.
    QCOMPARE(stringToIntVector(QStringLiteral("1;;-2;30;")), QVector<int>({ 1, -2, 30 }));

    // 9 has no name and is written as an empty part, which explains the trailing ";". Reading
    // turns an empty part into -1, so an unknown value comes back as unknown, not as 9.
    QCOMPARE(imageAlignmentVectorToString({ 0, 3, 9 }), QStringLiteral("notaligned;tiled;"));
    QCOMPARE(stringToImageAlignmentVector(QStringLiteral("centered;;stretched")), QVector<int>({ 1, -1, 2 }));

    // The separator is deleted from the items before joining, so "a;b" becomes "ab". That loses a
    // character but keeps the number of items right when the text is split again. A separator of
    // two characters works the same way below.
    QCOMPARE(joinStringList({ QStringLiteral("a;b"), QStringLiteral("c") }, QStringLiteral(";")),
        QStringLiteral("ab;c"));
    QCOMPARE(splitToStringList(QStringLiteral("a||b"), QStringLiteral("|")), QStringList({ "a", "", "b" }));
    QCOMPARE(joinStringVector({ QStringLiteral("x||y"), QStringLiteral("z") }, QStringLiteral("||")),
        QStringLiteral("xy||z"));
    QCOMPARE(
        splitToStringVector(QStringLiteral("xy||z"), QStringLiteral("||")), QVector<QString>({ "xy", "z" }));

    QCOMPARE(colorVectorToString({ QColor(255, 0, 0), QColor(Qt::transparent) }),
        QStringLiteral("#ff0000;transparent"));
    // Names such as GhostWhite are known here, although stringToColor() doesn't read "red". Empty
    // and unknown parts are dropped, so five parts give three colours and positions may shift.
    QCOMPARE(stringToColorVector(QStringLiteral("#ff0000;;GhostWhite;no such colour;transparent")),
        QVector<QColor>({ QColor(255, 0, 0), QColor(248, 248, 255), QColor(Qt::transparent) }));

    const QVector<QFont> fonts { QFont(QStringLiteral("Liberation Sans"), 10),
        QFont(QStringLiteral("Liberation Mono"), 8) };
    const QString fontText = fontVectorToString(fonts);
    // The writer closes the list with a ";", and the reader must not make an extra font of the
    // empty rest.
    QVERIFY(fontText.endsWith(QLatin1Char(';')));
    QCOMPARE(stringToFontVector(fontText), fonts);

    const QList<QRectF> rects { QRectF(0, 0, 1, 1), QRectF(1.5, 2, 3, 4) };
    QCOMPARE(stringToRectFList(rectFListToString(rects)), rects);
    // An empty part keeps its place as a default rectangle, so later rectangles don't move up.
    QCOMPARE(stringToRectFList(QStringLiteral("0,0,1,1;;1,1,1,1")).at(1), QRectF());

    const QVector<QVector3D> vecs { QVector3D(1, 2, 3), QVector3D(0.5f, 0, -1) };
    QCOMPARE(stringToVector3DVector(vector3DVectorToString(vecs)), vecs);
    // The empty part after the last ";" counts as a vector of its own.
    QCOMPARE(stringToVector3DVector(QStringLiteral("1,2,3;")).size(), 2);

    Vec2DList points;
    points.append(Vec2D(0.5, -0.12));
    points.append(Vec2D(1, 2));
    QCOMPARE(pointListToString(points), QStringLiteral("0.5,-0.12 1,2 "));
}

void TestValueText::uuidReadAsQUuidReadsIt_data()
{
    QTest::addColumn<QString>("text");
    // Digits of both cases in one id, so the reader can't depend on either.
    const QString id = QStringLiteral("01234567-89ab-CDEF-0f1e-2d3c4b5a6978");
    QTest::newRow("bare") << id;
    QTest::newRow("braced") << QLatin1Char('{') + id + QLatin1Char('}');
    QTest::newRow("opening brace only") << QLatin1Char('{') + id;
    QTest::newRow("closing brace only") << id + QLatin1Char('}');
    QTest::newRow("followed by more") << id + QStringLiteral(";x}{");
    QTest::newRow("upper case") << id.toUpper();
    QTest::newRow("all f") << QStringLiteral("ffffffff-ffff-ffff-ffff-ffffffffffff");
    QTest::newRow("null") << QStringLiteral("00000000-0000-0000-0000-000000000000");
    QTest::newRow("empty") << QString();
    QTest::newRow("brace alone") << QStringLiteral("{");
    // 35 characters, one too few. The next row puts braces around the same text, so the total
    // length alone would let it pass.
    QTest::newRow("one digit short") << id.left(35);
    QTest::newRow("braced, one digit short") << QLatin1Char('{') + id.left(35) + QLatin1Char('}');
    QTest::newRow("two braces") << QStringLiteral("{{") + id;
    QTest::newRow("leading blank") << QLatin1Char(' ') + id;
    // 32 digits and four zeros make 36 characters again, so the missing dashes have to be noticed,
    // not the length. The next row also has 36 characters, with the first dash one place early.
    QTest::newRow("no dashes") << QString(id).remove(QLatin1Char('-')) + QStringLiteral("0000");
    QTest::newRow("dash moved") << QStringLiteral("0123456-789ab-cdef-0f1e-2d3c4b5a6978");
    QTest::newRow("letter past f") << QString(id).replace(30, 1, QLatin1Char('g'));
    // Unicode counts U+0663 as a digit with the value 3, but an id takes plain hex digits.
    QTest::newRow("digit beyond Latin-1") << QString(id).replace(3, 1, QChar(0x0663));
    QTest::newRow("Latin-1 letter") << QString(id).replace(20, 1, QChar(0xe9));
    // The low byte of U+0130 is 0x30, the code of "0". Cutting the character down to eight bits
    // before testing it would accept this text.
    QTest::newRow("wide letter whose low byte is a digit") << QString(id).replace(0, 1, QChar(0x0130));
    QTest::newRow("nul inside") << QString(id).replace(10, 1, QChar(0));
}

// Every text reads as the id QUuid reads from it.
void TestValueText::uuidReadAsQUuidReadsIt()
{
    QFETCH(QString, text);
    QCOMPARE(readUuid(text), QUuid::fromString(text));
    QCOMPARE(stringToUuid(text), QUuid(text));
    // No row contains a comma, so a text that isn't empty is a list of exactly one id, a null one
    // if it can't be read.
    QCOMPARE(stringToUuidList(text), text.isEmpty() ? QList<QUuid>() : QList<QUuid>({ QUuid(text) }));
}

void TestValueText::uuidForms()
{
    const QUuid a = QUuid::createUuid();
    const QUuid b = QUuid::createUuid();
    // 32 digits and four dashes, without braces.
    QCOMPARE(uuidToString(a).size(), 36);
    QVERIFY(!uuidToString(a).contains(QLatin1Char('{')));
    // Written as QUuid writes it, every digit in place.
    const QList<QUuid> ids { a, b, QUuid(), QUuid(QStringLiteral("{ffffffff-ffff-ffff-ffff-ffffffffffff}")),
        QUuid(QStringLiteral("{01234567-89ab-cdef-0f1e-2d3c4b5a6978}")) };
    for (const QUuid &id : ids) {
        QCOMPARE(uuidToString(id), id.toString(QUuid::WithoutBraces));
        // The id is added behind what the string already holds.
        QString text = QStringLiteral("x,");
        appendUuid(text, id);
        QCOMPARE(text, QStringLiteral("x,") + id.toString(QUuid::WithoutBraces));
    }
    QCOMPARE(uuidToBracedString(a), a.toString());
    QCOMPARE(stringToUuid(uuidToString(a)), a);
    QCOMPARE(stringToUuid(uuidToBracedString(a)), a);
    QVERIFY(stringToUuid(QStringLiteral("nonsense")).isNull());

    QCOMPARE(uuidListToString({}), QString());
    QVERIFY(stringToUuidList(QString()).isEmpty());
    // Null ids are left out when writing, so a list that contains them comes back shorter. When
    // reading, an unreadable part does become a null id, as the check after next shows.
    QCOMPARE(uuidListToString({ a, QUuid(), b }), uuidToString(a) + QLatin1Char(',') + uuidToString(b));
    QCOMPARE(stringToUuidList(uuidListToString({ a, b })), QList<QUuid>({ a, b }));
    QCOMPARE(stringToUuidList(uuidToString(a) + QStringLiteral(",bad")), QList<QUuid>({ a, QUuid() }));
    // Empty parts are no ids; a part with blanks or braces reads as a QUuid reads it.
    QCOMPARE(stringToUuidList(QStringLiteral(",,") + uuidToString(a) + QStringLiteral(",,")
                 + uuidToBracedString(b) + QStringLiteral(",")),
        QList<QUuid>({ a, b }));
    // A lone blank between commas is not an empty part: it is read as an id and gives a null one.
    QCOMPARE(
        stringToUuidList(QStringLiteral(" ") + uuidToString(a) + QStringLiteral(", ,") + uuidToString(b)),
        QList<QUuid>({ QUuid(QStringLiteral(" ") + uuidToString(a)), QUuid(), b }));
    QCOMPARE(stringToUuidList(QStringLiteral(",")), QList<QUuid>());

    QCOMPARE(stringToUuidVector(uuidVectorToString({ a, b })), QVector<QUuid>({ a, b }));
    // The vector form writes braces, the list form does not. stringToUuid() reads both.
    QVERIFY(uuidVectorToString({ a }).startsWith(QLatin1Char('{')));

    // The empty list in the middle must keep its place between the other two.
    const QVector<QList<QUuid>> nested { { a, b }, {}, { b } };
    QCOMPARE(stringToUuidListVector(uuidListVectorToString(nested)), nested);
    QCOMPARE(uuidListVectorToString({}), QString());
}

void TestValueText::stringMaps()
{
    using Map = QMap<QString, QString>;
    // Even an empty text gives one entry: the key "default" with an empty value.
    QCOMPARE(stringToStringMap(QString()), Map({ { "default", "" } }));
    // A part is cut at its first colon, so the value "2:3" keeps the second one.
    QCOMPARE(stringToStringMap(QStringLiteral("a:1;b:2:3")), Map({ { "a", "1" }, { "b", "2:3" } }));
    // A part without a colon is dropped here, a repeated key keeps its last value, and an empty
    // key is allowed.
    QCOMPARE(stringToStringMap(QStringLiteral("a:1;x;b:2")), Map({ { "a", "1" }, { "b", "2" } }));
    QCOMPARE(stringToStringMap(QStringLiteral("a:1;a:2")), Map({ { "a", "2" } }));
    QCOMPARE(stringToStringMap(QStringLiteral(":v;")), Map({ { "", "v" } }));
    // A text without ";" is the single value of every key, as stored values have always read.
    QCOMPARE(stringToStringMap(QStringLiteral("k:v")), Map({ { "default", "k:v" } }));

    const Map one { { "key", "value" } };
    // A map of one entry survives because the writer puts ";" behind each entry. Written as
    // "key:value" without it, the text would be read as the single value of "default".
    QCOMPARE(stringToStringMap(stringMapToString(one)), one);
    const Map two { { "b", "x:y" }, { "a", "" } };
    // Entries come out in key order, as QMap keeps them, and an empty value is still written.
    QCOMPARE(stringMapToString(two), QStringLiteral("a:;b:x:y;"));
    QCOMPARE(stringToStringMap(stringMapToString(two)), two);
}

void TestValueText::colorFontUuidMaps()
{
    const auto single = stringToColorMap(QStringLiteral("#ff0000"));
    QCOMPARE(single.size(), 1);
    QCOMPARE(single.value(QStringLiteral("default")), QColor(255, 0, 0));
    // A single value goes through the "#" reader, which does not know names.
    QCOMPARE(stringToColorMap(QStringLiteral("red")).value(QStringLiteral("default")), QColor(0, 0, 0));

    // "c" has no colon and "d" no colour, so both are dropped. In the last part the text after the
    // second colon is ignored, whereas the string map would have kept it as part of the value.
    const auto colors = stringToColorMap(QStringLiteral("a:red;b:#0000ff;c;d:;e:GhostWhite:x"));
    QCOMPARE(colors.keys(), QStringList({ "a", "b", "e" }));
    QCOMPARE(colors.value(QStringLiteral("a")), QColor(255, 0, 0));
    QCOMPARE(colors.value(QStringLiteral("b")), QColor(0, 0, 255));
    QCOMPARE(colors.value(QStringLiteral("e")), QColor(248, 248, 255));

    const QUuid u = QUuid::createUuid();
    const auto uuids = stringToUuidMap(QStringLiteral("x:") + uuidToString(u) + QStringLiteral(";y:bad"));
    QCOMPARE(uuids.value(QStringLiteral("x")), u);
    // contains() is needed because value() returns a null id for a missing key as well. An
    // unreadable id keeps its key, unlike an unreadable colour.
    QVERIFY(uuids.contains(QStringLiteral("y")) && uuids.value(QStringLiteral("y")).isNull());

    const QFont f(QStringLiteral("Liberation Serif"), 15);
    const auto fonts = stringToFontMap(QStringLiteral("title:") + fontToString(f) + QLatin1Char(';'));
    QCOMPARE(fonts.value(QStringLiteral("title")), f);
    QCOMPARE(stringToFontMap(fontToString(f)).value(QStringLiteral("default")), f);
}

void TestValueText::byteLists()
{
    QByteArray bytes;
    for (int i = 0; i <= 40; ++i)
        bytes.append(char(i));
    // Bytes are written in base 36, so 39 is "13" and 40 is "14" (36 + 4). The line break follows
    // the item at index 40, the last one here.
    const QString text = bytesToBase36List(bytes);
    QVERIFY(text.startsWith(QStringLiteral("0,1,2,")));
    QVERIFY(text.endsWith(QStringLiteral(",13,14\n")));
    QCOMPARE(base36ListToBytes(text), bytes);

    // 255 is 7 * 36 + 3, hence "73".
    QCOMPARE(bytesToBase36List(QByteArray("\xff\x0a", 2)), QStringLiteral("73,a"));
    QCOMPARE(base36ListToBytes(QStringLiteral("73,a")), QByteArray("\xff\x0a", 2));
    QCOMPARE(bytesToBase36List(QByteArray()), QString());
    QCOMPARE(base36ListToBytes(QString()), QByteArray());
    // A leading "#" marks an item as hexadecimal, so "#ff" is 255 too.
    QCOMPARE(base36ListToBytes(QStringLiteral("#0a,#ff")), QByteArray("\x0a\xff", 2));

    // Line breaks every 40 items stand before the next comma and are skipped when reading.
    QByteArray big(1000, '\0');
    // 37 has no factor in common with 256, so the pattern runs through all byte values.
    for (int i = 0; i < big.size(); ++i)
        big[i] = char((i * 37) & 0xff);
    const QString bigText = bytesToBase36List(big);
    // Breaks follow the items at index 40, 80 and so on up to 960, which makes 24 in 1000 items.
    QCOMPARE(bigText.count(QLatin1Char('\n')), 24);
    QVERIFY(bigText.contains(QStringLiteral("\n,")));
    QCOMPARE(base36ListToBytes(bigText), big);
    // Blanks, line breaks and dashes between the digits are skipped. The result is wider than a
    // byte, since two digits in base 36 can reach 1295.
    QCOMPARE(parseByteDigits(QByteArray(" 7-3\n"), 36), quint16(7 * 36 + 3));
}

void TestValueText::z64RoundTripAndStandardDecoding()
{
    QByteArray data;
    for (int i = 0; i < 5000; ++i)
        data.append(char(i % 251));
    const QString text = byteArrayToCompressedBase64(data);
    QCOMPARE(compressedBase64ToByteArray(text), data);

    // By hand: Base64, a 4-byte big-endian length, a zlib stream.
    const QByteArray raw = QByteArray::fromBase64(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // The next lines read four header bytes and pass on what follows them.
    QVERIFY(raw.size() > 4);
    const auto *p = reinterpret_cast<const uchar *>(raw.constData());
    // 5000 is 0x1388, stored as 00 00 13 88. The bytes are widened before shifting so that the
    // high one isn't shifted into the sign of an int.
    const uLongf claimed = (uLongf(p[0]) << 24) | (uLongf(p[1]) << 16) | (uLongf(p[2]) << 8) | uLongf(p[3]);
    QCOMPARE(claimed, uLongf(data.size()));
    QByteArray out(int(claimed), '\0');
    // Goes in as the room available and comes out as the number of bytes written.
    uLongf outLen = claimed;
    QCOMPARE(
        ::uncompress(reinterpret_cast<Bytef *>(out.data()), &outLen, p + 4, uLong(raw.size() - 4)), Z_OK);
    QCOMPARE(out, data);

    QCOMPARE(uncompressBytes(compressBytes(data, 9)), data);
    QCOMPARE(uncompressBytes(compressBytes(QByteArray())), QByteArray());
    QCOMPARE(compressedBase64ToByteArray(byteArrayToCompressedBase64(QByteArray("x"))), QByteArray("x"));
}

void TestValueText::z64DecodesWithPython()
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    // A missing interpreter is a failure, not a skipped test, so the check can't drop out
    // unnoticed.
    QVERIFY2(!python.isEmpty(), "python3 is needed (scripts/install-deps.sh installs it)");
    const QByteArray data = QByteArray("Velto idea map ").repeated(300);
    const QString text = byteArrayToCompressedBase64(data);
    QProcess proc;
    proc.start(python,
        { QStringLiteral("-c"),
            QStringLiteral("import sys,base64,zlib,struct\n"
                           "raw=base64.b64decode(sys.stdin.read(), validate=True)\n"
                           "n=struct.unpack('>I', raw[:4])[0]\n"
                           "out=zlib.decompress(raw[4:])\n"
                           "assert n==len(out)\n"
                           "sys.stdout.write(out.decode('ascii'))\n") });
    QVERIFY(proc.waitForStarted(10000));
    proc.write(text.toLatin1());
    // The script reads until end of input and would wait for more until the timeout below if the
    // channel stayed open.
    proc.closeWriteChannel();
    QVERIFY(proc.waitForFinished(30000));
    QCOMPARE(proc.exitCode(), 0);
    QCOMPARE(proc.readAllStandardOutput(), data);
}

void TestValueText::damagedCompressedDataGivesEmpty_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // qCompress() writes the unpacked length in four bytes, here 00 00 27 10 for 10000, and then
    // the zlib stream. The variants below each spoil one part of that.
    const QByteArray good = qCompress(QByteArray(10000, 'a'));
    QByteArray huge = good;
    huge[0] = '\x7f'; // claims about two gigabytes
    QByteArray overRatio = good;
    overRatio[0] = '\x01'; // claims 16 MiB from a few dozen bytes
    // A zlib stream ends with a four-byte checksum, so cutting six bytes removes that and the last
    // two bytes of data.
    QByteArray truncated = good.left(good.size() - 6);
    QByteArray garbage = good;
    // Starting at 6 leaves the length and the two-byte zlib header intact, so the damage shows
    // only while unpacking.
    for (int i = 6; i < garbage.size(); ++i)
        garbage[i] = char(0x5a ^ i);
    QByteArray tooSmallClaim = good;
    tooSmallClaim[1] = 0;
    tooSmallClaim[2] = 0;
    tooSmallClaim[3] = 1; // stream holds more than claimed: accepted within the limits
    QTest::newRow("huge claim") << huge;
    QTest::newRow("claim beyond the stream") << overRatio;
    QTest::newRow("truncated") << truncated;
    QTest::newRow("garbage") << garbage;
    // The size is given because the bytes are zeros, at which a plain C string would end.
    QTest::newRow("short") << QByteArray("\x00\x00", 2);
    QTest::newRow("empty") << QByteArray();
    // Claims five bytes but has no stream behind the length.
    QTest::newRow("header only") << QByteArray("\x00\x00\x00\x05", 4);
}

void TestValueText::damagedCompressedDataGivesEmpty()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(uncompressBytes(bytes).isEmpty());
    // Encoded properly, so the Base64 layer accepts the text and the damage reaches the unpacking
    // step. The picture reader gets the same text.
    QVERIFY(compressedBase64ToByteArray(QString::fromLatin1(bytes.toBase64())).isEmpty());
    QVERIFY(compressedBase64ToImage(QString::fromLatin1(bytes.toBase64()), QStringLiteral("PNG")).isNull());
}

void TestValueText::images()
{
    QImage image(8, 5, QImage::Format_ARGB32);
    image.fill(QColor(10, 200, 30));
    // One pixel of another colour, off the centre, shows that content and orientation survive and
    // not just the size.
    image.setPixel(3, 2, qRgb(255, 0, 0));
    const QString z64 = imageToCompressedBase64(image, QStringLiteral("PNG"));
    QVERIFY(!z64.isEmpty());
    const QImage back = compressedBase64ToImage(z64, QStringLiteral("PNG"));
    QCOMPARE(back.size(), image.size());
    QCOMPARE(back.pixel(3, 2), qRgb(255, 0, 0));
    // A null image, or no image at all for the pointer form, gives a null text.
    QVERIFY(imageToCompressedBase64(QImage(), QStringLiteral("PNG")).isNull());
    QVERIFY(imageToCompressedBase64(nullptr, QStringLiteral("PNG")).isNull());

    QByteArray png;
    imageToByteArray(image, QStringLiteral("PNG"), png);
    QVERIFY(png.startsWith("\x89PNG"));
    QCOMPARE(base64ToImage(QString::fromLatin1(png.toBase64()), QStringLiteral("PNG")).size(), image.size());
    QCOMPARE(byteListToImage(bytesToBase36List(png), QStringLiteral("PNG")).pixel(3, 2), qRgb(255, 0, 0));

    // The same picture whose header claims 60000 x 60000 pixels is refused before decoding.
    QByteArray huge = png;
    // 60000 is 0xEA60. A PNG keeps width and height as big-endian 32-bit numbers at offsets 16 and
    // 20, behind the 8-byte signature and the length and type of the first chunk.
    const char side[4] = { 0x00, 0x00, char(0xEA), 0x60 };
    huge.replace(16, 4, side, 4);
    huge.replace(20, 4, side, 4);
    // The checksum covers the chunk's four type bytes and 13 data bytes, 17 from offset 12, and is
    // stored at 29. Left as it was, the picture could be turned down for a bad checksum and the
    // size limit would go untested.
    const uLong crc = crc32(0, reinterpret_cast<const Bytef *>(huge.constData() + 12), 17);
    const char crcBytes[4] = { char(crc >> 24), char(crc >> 16), char(crc >> 8), char(crc) };
    huge.replace(29, 4, crcBytes, 4);
    // Must be announced before the call that logs it. The test also fails if the warning doesn't
    // appear, which proves that the size was the reason.
    QTest::ignoreMessage(QtWarningMsg, "Refused an embedded image of 60000x60000 pixels");
    QVERIFY(base64ToImage(QString::fromLatin1(huge.toBase64()), QStringLiteral("PNG")).isNull());
    QByteArray untouched("keep");
    // With a format that can't be written, the caller's array keeps its content instead of being
    // emptied.
    imageToByteArray(image, QStringLiteral("NOSUCHFORMAT"), untouched);
    QCOMPARE(untouched, QByteArray("keep"));
    QVERIFY(base64ToImage(QStringLiteral("!!!"), QStringLiteral("PNG")).isNull());
}

void TestValueText::picturesInARowAreEachWholeAndAlone()
{
    // One writer serves a thread's pictures in turn: a small picture after a large one carries
    // nothing of it, and the bytes handed out stay as they were while later pictures are written.
    QImage large(300, 200, QImage::Format_ARGB32);
    large.fill(QColor(200, 40, 40));
    QImage small(4, 3, QImage::Format_RGB32);
    small.fill(QColor(0, 0, 255));
    for (const QString &format : { QStringLiteral("PNG"), QStringLiteral("JPEG") }) {
        QByteArray first;
        imageToByteArray(large, format, first);
        const QByteArray kept = first;
        QByteArray second;
        imageToByteArray(small, format, second);
        // The reference comes from a writer made for this picture alone, so any byte left over
        // from the large one would show as a difference.
        QByteArray alone;
        {
            QBuffer buffer(&alone);
            QVERIFY(buffer.open(QIODevice::WriteOnly));
            QVERIFY(QImageWriter(&buffer, format.toLatin1()).write(small));
        }
        QCOMPARE(second, alone);
        // Checked after the small picture was written, since that is when reused storage could
        // have changed the earlier result.
        QCOMPARE(first, kept);
        // Only sizes are compared here, because JPEG doesn't keep pixel values exactly.
        QCOMPARE(bytesToImage(first, format).size(), large.size());
        QCOMPARE(bytesToImage(second, format).size(), small.size());
    }
    const QString again = imageToCompressedBase64(small, QStringLiteral("PNG"));
    QCOMPARE(compressedBase64ToImage(again, QStringLiteral("PNG")).pixel(1, 1), qRgb(0, 0, 255));
}

void TestValueText::variantForms()
{
    // The bytes of QDataStream in base 36: four for the type (2 is int), one null flag, then four
    // for the value 5.
    QCOMPARE(variantToString(QVariant(5)), QStringLiteral("0,0,0,2,0,0,0,0,5"));
    // ";" and ":" separate items in other forms of this module but need no care here, because the
    // text holds byte values and not characters.
    const QList<QVariant> values { QVariant(QStringLiteral("Grüße; a:b")), QVariant(QSize(3, 4)),
        QVariant(QStringList({ "x", "y" })), QVariant(2.5), QVariant(true) };
    for (const QVariant &v : values)
        QCOMPARE(stringToVariant(variantToString(v)), v);
    // Lists within lists, a string list and a polygon show that types inside containers are kept
    // as well.
    const QVariantMap nested { { QStringLiteral("list"),
                                   QVariantList { 1, QStringLiteral("two"), QVariantList { 3.5 } } },
        { QStringLiteral("strings"), QStringList { "a", "b" } },
        { QStringLiteral("polygon"),
            QVariant::fromValue(QPolygonF(QVector<QPointF> { QPointF(1, 2), QPointF(3, 4) })) } };
    QCOMPARE(stringToVariant(variantToString(nested)), QVariant(nested));
    QVERIFY(!stringToVariant(QString()).isValid());
    // Damaged values that claim billions of list items read as nothing instead of allocating for them.
    QVERIFY(!stringToVariant(QStringLiteral("0,0,0,b,0,3j,73,73,73")).isValid());
    // The last four items, 3j,73,73,73, are 7f ff ff ff, a count of 2147483647. Here type 9, a
    // variant list, carries it; "b" above is 11, a string list.
    QVERIFY(!stringToVariant(QStringLiteral("0,0,0,9,0,3j,73,73,73")).isValid());
    // A map with one entry, an empty key and a string list as its value: the inflated count sits
    // one level down. The next line hides it inside a list, and the one after in type "1z", 36 +
    // 35 = 71, a polygon.
    QVERIFY(!stringToVariant(QStringLiteral("0,0,0,8,0,0,0,0,1,0,0,0,0,0,0,0,b,0,3j,73,73,73")).isValid());
    QVERIFY(!stringToVariant(QStringLiteral("0,0,0,9,0,0,0,0,1,0,0,0,b,0,3j,73,73,73")).isValid());
    QVERIFY(!stringToVariant(QStringLiteral("0,0,0,1z,0,3j,73,73,73")).isValid());
    // Two items are too few even for the four bytes of a type.
    QVERIFY(!stringToVariant(QStringLiteral("zz,zz")).isValid());
}

void TestValueText::variantTypeNames()
{
    // Names are Qt's type names without the leading "Q" and with a capital first letter. The full
    // Qt name is read too, but case matters: "string" gives 0, which stands for no type.
    QCOMPARE(variantTypeFromName(QStringLiteral("String")), int(QMetaType::QString));
    QCOMPARE(variantTypeFromName(QStringLiteral("QString")), int(QMetaType::QString));
    QCOMPARE(variantTypeName(QMetaType::QString), QStringLiteral("String"));
    QCOMPARE(variantTypeFromName(QStringLiteral("string")), 0);
    QCOMPARE(variantTypeName(1), QStringLiteral("Bool"));
    QCOMPARE(variantTypeName(2), QStringLiteral("Int"));
    QCOMPARE(variantTypeName(6), QStringLiteral("Double"));
    QCOMPARE(variantTypeName(11), QStringLiteral("StringList"));
    QCOMPARE(variantTypeName(21), QStringLiteral("Size"));
    QCOMPARE(variantTypeName(64), QStringLiteral("Font"));
    QCOMPARE(variantTypeName(67), QStringLiteral("Color"));
    // Qt calls this type "qlonglong". The writer drops the "q" and the reader also takes the form
    // that keeps it as a capital.
    QCOMPARE(variantTypeName(4), QStringLiteral("Longlong"));
    QCOMPARE(variantTypeFromName(QStringLiteral("Qlonglong")), 4);
    QCOMPARE(variantTypeName(0), QString());
    // An id without a registered type gives an empty name, as 0 does.
    QCOMPARE(variantTypeName(1000), QString());
}

void TestValueText::htmlEscapingAndEntities_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("decoded");
    QTest::newRow("numeric repeated") << "&#65;&#65;B"
                                      << "AAB";
    // Numeric entities are decoded up to three decimal digits. Longer ones and hexadecimal ones
    // stay as they are.
    QTest::newRow("four digits stay") << "&#8364;"
                                      << "&#8364;";
    QTest::newRow("hex stays") << "&#x41;"
                               << "&#x41;";
    QTest::newRow("named") << "&lt;b&gt; &quot;x&quot; &apos;y&apos; &amp;"
                           << "<b> \"x\" 'y' &";
    // Decoding makes a single pass: the "&" that comes out of "&amp;" doesn't join the text behind
    // it to form a new entity. Replacing one kind of entity after another would break this row or
    // the two that follow.
    QTest::newRow("one pass amp") << "&amp;lt;"
                                  << "&lt;";
    QTest::newRow("one pass numeric") << "&#38;lt;"
                                      << "&lt;";
    QTest::newRow("amp before numeric") << "&amp;#65;"
                                        << "&#65;";
    QTest::newRow("other named stays") << "&nbsp;&copy;"
                                       << "&nbsp;&copy;";
    // Without the closing ";" or any digits nothing is decoded, and the text is kept in full.
    QTest::newRow("incomplete") << "& &# &#; &#12 &lt"
                                << "& &# &#; &#12 &lt";
    QTest::newRow("three digits") << "&#233;t&#233;" << QString::fromUtf8("été");
    QTest::newRow("leading zeros") << "&#065;"
                                   << "A";
}

void TestValueText::htmlEscapingAndEntities()
{
    QFETCH(QString, text);
    QFETCH(QString, decoded);
    QCOMPARE(decodeHtmlEntities(text), decoded);
    const QString plain = QStringLiteral("a<b & \"c\" > d");
    QCOMPARE(escapeHtml(plain), QStringLiteral("a&lt;b &amp; &quot;c&quot; &gt; d"));
    QCOMPARE(escapeHtmlText(plain), escapeHtml(plain));
    // Escaping followed by decoding gives the original back, which relies on the single pass for
    // texts that contain "&".
    QCOMPARE(decodeHtmlEntities(escapeHtml(plain)), plain);
    // The "&" in the family name makes the escaped and the plain form differ; with an ordinary
    // name the check would prove nothing.
    QFont f(QStringLiteral("A&B"), 9);
    QCOMPARE(fontToEscapedString(f), escapeHtml(fontToString(f)));
}

void TestValueText::cdata()
{
    QDomDocument doc;
    QVERIFY(doc.setContent(QStringLiteral("<r><a><![CDATA[x<y]]></a><b>text</b><c/></r>")));
    const QDomElement root = doc.documentElement();
    QCOMPARE(cdataText(root.firstChildElement(QStringLiteral("a"))), QStringLiteral("x<y"));
    // Ordinary text is not accepted in place of a CDATA section. Null tells "no section" from a
    // section that is empty.
    QVERIFY(cdataText(root.firstChildElement(QStringLiteral("b"))).isNull());
    QVERIFY(cdataText(root.firstChildElement(QStringLiteral("c"))).isNull());
    QVERIFY(cdataText(QDomNode()).isNull());

    // A text holding "]]>" is written as two adjacent sections.
    QVERIFY(doc.setContent(QStringLiteral("<d><![CDATA[a]]]]><![CDATA[>b]]><e/></d>")));
    // The first section holds "a]]" and the second ">b". Both are joined, and the element after
    // them adds nothing.
    QCOMPARE(cdataText(doc.documentElement()), QStringLiteral("a]]>b"));
}

void TestValueText::mutatedInputsNeverCrash()
{
    // A short fixed-seed fuzz run over the readers of stored bytes.
    const QVariantMap value { { QStringLiteral("a"),
                                  QVariantList { 1, QStringLiteral("x"), 2.5, QSize(1, 2) } },
        { QStringLiteral("b"), QStringList { "p", "q", "r" } } };
    QByteArray variantBytes;
    {
        // The inner block ends the stream before the bytes are used. save() writes the same layout
        // that variantForms() spells out above.
        QDataStream out(&variantBytes, QIODevice::WriteOnly);
        QVariant(value).save(out);
    }
    const QByteArray compressed = qCompress(QByteArray("some text that compresses, some text").repeated(20));
    // With a fixed seed a failure can be repeated, as each run damages the same bytes in the same
    // way.
    QRandomGenerator rng(20240229);
    for (int round = 0; round < 3000; ++round) {
        // Fresh copies in each round, so the damage is one to four changed bytes and doesn't pile
        // up over 3000 rounds.
        QByteArray v = variantBytes;
        QByteArray z = compressed;
        const int flips = 1 + int(rng.bounded(4));
        for (int i = 0; i < flips; ++i) {
            v[int(rng.bounded(v.size()))] = char(rng.bounded(256));
            z[int(rng.bounded(z.size()))] = char(rng.bounded(256));
        }
        // About one round in four is also cut short. The bound is exclusive, so at least one byte
        // goes and the array may end up empty.
        if (rng.bounded(4) == 0)
            v.truncate(int(rng.bounded(v.size())));
        // The result is ignored, because damaged bytes may still form a valid value. Coming back
        // at all is what is tested.
        stringToVariant(bytesToBase36List(v));
        const QByteArray inflated = uncompressBytes(z);
        // A changed length header may claim more, but the output must stay within the module's
        // limit.
        QVERIFY(inflated.size() <= maxUncompressedSize);
    }
}

// Fonts, the palette and pictures need a GUI application object, so the GUI-less main of the other
// text tests won't do here.
QTEST_MAIN(TestValueText)
#include "tst_valuetext.moc"
