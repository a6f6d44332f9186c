/*
 * Tests the translation between colour names and colours in both directions against the X colour
 * database installed on the machine. initTestCase() reads that database, trims it to the rows the
 * program is expected to know and appends two greys; the other database tests derive their
 * expected values from the resulting m_rows. Row order matters throughout: where a name or a
 * colour occurs more than once, the first row decides. The remaining tests use fixed values for
 * special colours, hex notation and unknown texts.
 */
#include "foundation/text/colornames.h"

#include <algorithm>

#include <QFile>
#include <QMap>
#include <QSet>
#include <QtTest>

using namespace Velto::UIUtil;

namespace {

// One database row, with the name spelled as in the database. The same colour may appear in
// several rows under different spellings.
struct RgbRow
{
    QString name;
    QColor color;
};

// Debian's X colour database, read independently of the program's table.
QVector<RgbRow> readRgbTxt()
{
    QVector<RgbRow> rows;
    QFile file(QStringLiteral("/usr/share/X11/rgb.txt"));
    // A missing database gives an empty list, which initTestCase() then reports through its row
    // count.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return rows;
    while (!file.atEnd()) {
        const QString line = QString::fromLatin1(file.readLine()).trimmed();
        // Blank lines and comment lines, which start with "!", hold no colour.
        if (line.isEmpty() || line.startsWith(QLatin1Char('!')))
            continue;
        const QStringList parts = line.split(QRegularExpression(QStringLiteral("\\s+")));
        if (parts.size() < 4)
            continue;
        // Names may contain blanks, so everything from the fourth field on is joined again: "248
        // 248 255 ghost white" splits into five parts, and the last two become "ghost white".
        rows.append({ parts.mid(3).join(QLatin1Char(' ')),
            QColor(parts.at(0).toInt(), parts.at(1).toInt(), parts.at(2).toInt()) });
    }
    return rows;
}

// Debian's own rows in its copy of the X database.
const QStringList debianAdditions = { QStringLiteral("DebianRed") };

// Writes a colour as "red,green,blue,alpha", for readable failure messages and as a map key. An
// invalid QColor comes out as "0,0,0,255", the same as black, so validity needs a check of its
// own.
QString rgbText(const QColor &c)
{
    return QStringLiteral("%1,%2,%3,%4").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

} // namespace

class TestColorNames : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void everyDatabaseNameReadsItsColour();
    void everyDatabaseColourGetsItsFirstName();
    void namesListHoldsBothSpellingsOnce();
    void addedGreysAndSpecialValues();
    void otherTexts_data();
    void otherTexts();

private:
    QVector<RgbRow> m_rows; // the database less its last two rows (light green), then the added greys
};

// Runs once before the test functions; when a check fails here, Qt Test skips them.
void TestColorNames::initTestCase()
{
    QVector<RgbRow> rows = readRgbTxt();
    QVERIFY2(rows.size() > 700, "Debian's /usr/share/X11/rgb.txt (package x11-common) is needed");
    // The next two checks make sure that the rows cut off by position are the two light green
    // ones. A database with a different ending fails here instead of losing other rows unnoticed.
    QCOMPARE(rows.last().name, QStringLiteral("LightGreen"));
    QCOMPARE(rows.at(rows.size() - 2).name, QStringLiteral("light green"));
    rows.resize(rows.size() - 2);
    // Rows that Debian adds to the X database are not the program's names.
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                   [](const RgbRow &row) { return debianAdditions.contains(row.name); }),
        rows.end());
    // Counted after the removals and before the two greys are added, so m_rows ends up with 752
    // rows.
    QCOMPARE(rows.size(), 750);
    // The greys go last on purpose of order: the database's own "dark grey" row comes earlier and
    // wins when a name is read, while 128,128,128 still gets its name from this row.
    rows.append({ QStringLiteral("dark grey"), QColor(128, 128, 128) });
    rows.append({ QStringLiteral("light grey"), QColor(192, 192, 192) });
    m_rows = rows;
}

void TestColorNames::everyDatabaseNameReadsItsColour()
{
    // The first row whose lower-case name matches wins.
    QMap<QString, QColor> expected;
    // Keys are in lower case, but blanks stay, so "ghost white" and "GhostWhite" remain two
    // separate entries.
    for (const RgbRow &row : qAsConst(m_rows)) {
        if (!expected.contains(row.name.toLower()))
            expected.insert(row.name.toLower(), row.color);
    }
    for (const RgbRow &row : qAsConst(m_rows)) {
        const QColor want = expected.value(row.name.toLower());
        QCOMPARE(rgbText(textToColor(row.name)), rgbText(want));
        QCOMPARE(rgbText(textToColor(row.name.toUpper())), rgbText(want));
        QCOMPARE(rgbText(textToColor(row.name.toLower())), rgbText(want));
    }
}

void TestColorNames::everyDatabaseColourGetsItsFirstName()
{
    // The key is the colour's text, because QColor has no ordering that QMap could use.
    QMap<QString, QString> firstName;
    for (const RgbRow &row : qAsConst(m_rows)) {
        const QString key = rgbText(row.color);
        if (!firstName.contains(key))
            firstName.insert(key, row.name);
    }
    for (const RgbRow &row : qAsConst(m_rows))
        QCOMPARE(colorToText(row.color), firstName.value(rgbText(row.color)));
    QCOMPARE(colorToText(QColor(0, 0, 0)), QStringLiteral("black"));
    // Both "gray" and "grey" stand for 190,190,190; the row that comes first gives the name.
    QCOMPARE(colorToText(QColor(190, 190, 190)), QStringLiteral("gray"));
}

// The list must hold each name as written and in lower case. "GhostWhite" therefore yields two
// entries, while "ghost white" is the same in both forms and may appear just once.
void TestColorNames::namesListHoldsBothSpellingsOnce()
{
    const QStringList names = colorNames();
    QCOMPARE(names.count(QStringLiteral("GhostWhite")), 1);
    QCOMPARE(names.count(QStringLiteral("ghostwhite")), 1);
    QCOMPARE(names.count(QStringLiteral("ghost white")), 1);
    QVERIFY(!names.contains(QStringLiteral("light green")));
    QStringList sorted = names;
    // Sorting compares QChar values, so names with a capital letter come before those in lower
    // case.
    std::sort(sorted.begin(), sorted.end());
    QCOMPARE(names, sorted);
    QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), names.size());
    // Every database name, as written and in lower case, and nothing else.
    QSet<QString> expected;
    for (const RgbRow &row : qAsConst(m_rows))
        expected << row.name << row.name.toLower();
    QCOMPARE(QSet<QString>(names.begin(), names.end()), expected);
    QCOMPARE(colorNames(), names); // built once
}

void TestColorNames::addedGreysAndSpecialValues()
{
    QCOMPARE(colorToText(QColor(128, 128, 128)), QStringLiteral("dark grey"));
    // Transparency does not affect the name: a half-transparent grey is still "dark grey".
    QCOMPARE(colorToText(QColor(128, 128, 128, 128)), QStringLiteral("dark grey"));
    QCOMPARE(colorToText(QColor(192, 192, 192)), QStringLiteral("light grey"));
    // Reading and writing are not inverse for the added greys: 128,128,128 is written as "dark
    // grey", but that text reads back as 169,169,169.
    QCOMPARE(rgbText(textToColor(QStringLiteral("dark grey"))), QStringLiteral("169,169,169,255"));
    QCOMPARE(rgbText(textToColor(QStringLiteral("light grey"))), QStringLiteral("211,211,211,255"));
    QCOMPARE(rgbText(textToColor(QStringLiteral("grey"))), QStringLiteral("190,190,190,255"));
    QCOMPARE(rgbText(textToColor(QStringLiteral("gray"))), QStringLiteral("190,190,190,255"));
    QCOMPARE(rgbText(textToColor(QStringLiteral("green"))), QStringLiteral("0,255,0,255"));
    // Qt::transparent is black with alpha 0. It must give "none", not "black", although alpha is
    // ignored for the grey above.
    QCOMPARE(colorToText(QColor(Qt::transparent)), QStringLiteral("none"));
    QCOMPARE(colorToText(QColor(1, 2, 3)), QStringLiteral("#010203"));
    // A colour without a name is written as lower-case hex: 215 is d7, 7 is 07 and 81 is 51.
    QCOMPARE(colorToText(QColor(215, 7, 81)), QStringLiteral("#d70751"));
    QVERIFY(!textToColor(QStringLiteral("DebianRed")).isValid());
}

void TestColorNames::otherTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("rgba");
    QTest::newRow("hash") << "#ff8000" << true << "255,128,0,255";
    // In the eight-digit form alpha comes first: 80 is alpha 128, which rgbText() prints last.
    QTest::newRow("hash with alpha") << "#80ff8000" << true << "255,128,0,128";
    // The light green rows were taken out of the expected names, yet this text must still give a
    // colour; QColor's own names include it.
    QTest::newRow("toolkit name") << "lightgreen" << true << "144,238,144,255";
    QTest::newRow("unknown") << "no such colour" << false << "";
    QTest::newRow("empty") << "" << false << "";
}

void TestColorNames::otherTexts()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(QString, rgba);
    const QColor c = textToColor(text);
    QCOMPARE(c.isValid(), valid);
    // For an invalid colour the numbers mean nothing, so just the validity is compared.
    if (valid)
        QCOMPARE(rgbText(c), rgba);
}

QTEST_MAIN(TestColorNames)
#include "tst_colornames.moc"
