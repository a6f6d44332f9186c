/*
 * Checks three built-in icon tables, each an array of rows with an icon name, a resource path, a
 * mode and a size, closed by a row whose name is null. The helpers pick a table and walk it until
 * that null name; the test slots compare what they collect with fixed counts, paths and ordering
 * rules. One test also decodes the images behind the paths, for which initTestCase() must have
 * registered the resources. The tables are only read, so the slots pass nothing on to each other.
 */
#include "icons/icontableentry.h"

#include <QImageReader>
#include <QSet>
#include <QtTest>

using Velto::IconDB::IconTableEntry;

namespace {

// Turns the "table" column of the test data into a table. A name other than "default" and "2015"
// gives the 2018 table, so a further table needs a branch of its own here.
const IconTableEntry *tableByName(const QString &name)
{
    if (name == "default")
        return Velto::IconDB::defaultIconTable;
    if (name == "2015")
        return Velto::IconDB::iconTable2015;
    return Velto::IconDB::iconTable2018;
}

// Counts the rows before the closing one, so the result is also the index of the closing row;
// shape() relies on that when it reads t[count].
int rowCount(const IconTableEntry *table)
{
    int count = 0;
    while (table[count].iconName)
        ++count;
    return count;
}

// The rows of one icon, found by its name as written.
QVector<IconTableEntry> rowsOf(const IconTableEntry *table, const char *name)
{
    QVector<IconTableEntry> rows;
    for (const IconTableEntry *row = table; row->iconName; ++row) {
        // The comparison minds case: "3dmode" and "3DMode" are different names here. The walk goes
        // on to the table's end, so rows of one name need not stand together.
        if (qstrcmp(row->iconName, name) == 0)
            rows.append(*row);
    }
    return rows;
}

// The paths of one icon's rows, in table order.
QList<QByteArray> pathsOf(const IconTableEntry *table, const char *name)
{
    // Each path becomes a QByteArray, so comparing two lists compares characters; raw pointers
    // would compare addresses.
    QList<QByteArray> paths;
    for (const IconTableEntry &row : rowsOf(table, name))
        paths.append(row.resourcePath);
    return paths;
}

// A missing row yields "<no row>" because an empty path is a legal table value: in the 2018 table
// "3DMode" has a row with "" at size 64, while "Zotero" has no row at that size.
QString pathOf(const IconTableEntry *table, const char *name, int size, int mode)
{
    for (const IconTableEntry &row : rowsOf(table, name)) {
        if (row.size == size && row.mode == mode)
            return QString::fromLatin1(row.resourcePath);
    }
    return QStringLiteral("<no row>");
}

void addTableRows()
{
    QTest::addColumn<QString>("table");
    QTest::newRow("default") << "default";
    QTest::newRow("2015") << "2015";
    QTest::newRow("2018") << "2018";
}

} // namespace

// Qt Test runs the private slots in the order declared, with initTestCase() once before the
// others. A slot ending in _data fills the rows for the slot named without that ending, which then
// runs once per row.
class TestIconTables : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void shape_data();
    void shape();
    void orderingRules_data();
    void orderingRules();
    void tableByYear_data();
    void tableByYear();
    void paths_data();
    void paths();
    void sharedKeysAndFiles();
    void everyPathIsAReadablePicture_data();
    void everyPathIsAReadablePicture();
};

void TestIconTables::initTestCase()
{
    // Qt needs this call when a resource collection is linked in from a static library; the ":/"
    // paths might otherwise not open.
    Q_INIT_RESOURCE(icons);
}

void TestIconTables::shape_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("icons");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("runLengths"); // rows per icon: icons with that many
    QTest::addColumn<int>("emptyPaths");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");

    QTest::newRow("default") << "default" << 145 << 1740 << "12:145" << 0
                             << "AddUser IconsLinux/Add_User_3_16_n_p.png 0 16"
                             << "ZoomOut IconsPNG/Zoom_Out_48_h_t.png 2 48";
    QTest::newRow("2015") << "2015" << 186 << 2232 << "12:186" << 0
                          << "3DMode Icons2015/3DMode_16_n_p.png 0 16"
                          << "Zotero Icons2015/Zotero_48_h_p.png 2 48";
    // The counts must agree with each other: 2 + 7 + 8 + 177 = 194 icons, and 2 * 1 + 7 * 4 + 8 *
    // 12 + 177 * 18 = 3312 rows. The eight icons with 12 rows are those that sharedKeysAndFiles()
    // finds unchanged from 2015.
    QTest::newRow("2018") << "2018" << 194 << 3312 << "1:2 4:7 12:8 18:177" << 210
                          << "3DMode Icons2018/3DMode_16_c_p.png 0 16"
                          << "Image_MenuCheckMark indicator_menucheckmark-18x18.png 0 18";
}

void TestIconTables::shape()
{
    QFETCH(QString, table);
    QFETCH(int, icons);
    QFETCH(int, rows);
    QFETCH(QString, runLengths);
    QFETCH(int, emptyPaths);
    QFETCH(QString, first);
    QFETCH(QString, last);

    const IconTableEntry *t = tableByName(table);
    const int count = rowCount(t);
    // A mismatch leaves the slot at once. As the expected counts are above zero, t[count - 1]
    // below is then sure to be a real row.
    QCOMPARE(count, rows);
    // The end row is all zero.
    QVERIFY(!t[count].resourcePath);
    QCOMPARE(t[count].mode, 0);
    QCOMPARE(t[count].size, 0);

    auto describe = [](const IconTableEntry &row) {
        return QStringLiteral("%1 %2 %3 %4").arg(row.iconName, row.resourcePath).arg(row.mode).arg(row.size);
    };
    QCOMPARE(describe(t[0]), first);
    QCOMPARE(describe(t[count - 1]), last);

    QMap<int, int> iconsByRunLength;
    int runs = 0;
    int empty = 0;
    // Steps from run to run: end stops at the first row with another name, and end - i is the
    // run's length. A name whose rows stood in two places would count as two runs and push runs
    // above the expected number of icons.
    for (int i = 0; i < count;) {
        int end = i;
        while (end < count && qstrcmp(t[end].iconName, t[i].iconName) == 0)
            ++end;
        ++iconsByRunLength[end - i];
        ++runs;
        i = end;
    }
    for (int i = 0; i < count; ++i)
        empty += t[i].resourcePath[0] == '\0';
    QStringList lengths;
    // QMap iterates in ascending key order, which fixes the order of the joined text: 1, 4, 12, 18
    // for the 2018 table.
    for (auto it = iconsByRunLength.cbegin(); it != iconsByRunLength.cend(); ++it)
        lengths << QStringLiteral("%1:%2").arg(it.key()).arg(it.value());
    QCOMPARE(runs, icons);
    QCOMPARE(lengths.join(' '), runLengths);
    QCOMPARE(empty, emptyPaths);
}

void TestIconTables::orderingRules_data()
{
    addTableRows();
}

void TestIconTables::orderingRules()
{
    QFETCH(QString, table);
    const IconTableEntry *t = tableByName(table);
    const QSet<int> iconSizes { 16, 24, 32, 48, 64, 128 };
    const QSet<int> indicatorSizes { 9, 11, 13, 18 };

    QSet<QString> keys;
    for (int i = 0; t[i].iconName;) {
        const QString name = QString::fromLatin1(t[i].iconName);
        // One run per name, and no other run whose name differs only in case.
        QVERIFY2(!keys.contains(name.toLower()), qPrintable(name));
        keys.insert(name.toLower());

        int end = i;
        while (t[end].iconName && qstrcmp(t[end].iconName, t[i].iconName) == 0)
            ++end;
        // Tells the two kinds of icon apart. Equal first and last sizes cover a run of one row,
        // and end the test before t[i + 1], which would belong to the next icon. Otherwise a
        // second row outside mode 1 marks a run with one row per size. A full icon starts with
        // modes 0, 1, 2 and ends at a larger size, so both parts are false.
        const bool singleMode = t[i].size == t[end - 1].size || t[i + 1].mode != 1;
        for (int r = i; r < end; ++r) {
            const IconTableEntry &row = t[r];
            QVERIFY2(row.resourcePath, qPrintable(name));
            QVERIFY2(iconSizes.contains(row.size) || (table == "2018" && indicatorSizes.contains(row.size)),
                qPrintable(QStringLiteral("%1 size %2").arg(name).arg(row.size)));
            if (singleMode) {
                // Only the 2018 set has icons with the normal mode alone, one row per size.
                QCOMPARE(table, QStringLiteral("2018"));
                QCOMPARE(row.mode, 0);
                if (r > i)
                    QVERIFY2(row.size > t[r - 1].size, qPrintable(name));
            } else {
                // Full icons: every size in the modes 0, 1, 2, sizes ascending.
                const int k = r - i;
                QVERIFY2(row.mode == k % 3, qPrintable(QStringLiteral("%1 row %2").arg(name).arg(k)));
                // k - k % 3 is the first row of a size's group: for k = 5 it is 3, so rows 3, 4
                // and 5 must share one size.
                QCOMPARE(row.size, t[i + k - k % 3].size);
                if (k >= 3 && k % 3 == 0)
                    QVERIFY2(row.size > t[r - 1].size, qPrintable(name));
            }
        }
        // Catches a last group cut short: a run of 11 rows could pass the checks in the loop, but
        // 11 % 3 is 2.
        if (!singleMode)
            QCOMPARE((end - i) % 3, 0);
        i = end;
    }
}

void TestIconTables::tableByYear_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<QString>("table");

    QTest::newRow("2015") << 2015 << "2015";
    QTest::newRow("2018") << 2018 << "2018";
    QTest::newRow("2013") << 2013 << "default";
    QTest::newRow("none") << 0 << "default";
    // A year between two sets is not rounded down to the older one.
    QTest::newRow("between the sets") << 2016 << "default";
    QTest::newRow("later") << 2019 << "default";
    QTest::newRow("negative") << -2015 << "default";
}

void TestIconTables::tableByYear()
{
    QFETCH(int, year);
    QFETCH(QString, table);
    // Compares pointers, so the function must return the table itself; a copy with equal rows
    // would fail.
    QCOMPARE(Velto::IconDB::iconTableForYear(year), tableByName(table));
}

void TestIconTables::paths_data()
{
    QTest::addColumn<QString>("table");
    // The literals for this column are wrapped in QByteArray, since a bare literal is stored as a
    // QString and would not match the column's type.
    QTest::addColumn<QByteArray>("icon");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("path");

    QTest::newRow("default list form")
        << "default" << QByteArray("ListAlphaLower") << 16 << 0 << "IconsPNG/List_Alpha_Lower_16n.png";
    QTest::newRow("default normal and active share")
        << "default" << QByteArray("CreateLinkedIdeas") << 16 << 2 << "IconsPNG/CreateLinkedIdeas_16_h.png";
    QTest::newRow("default 2013 folder")
        << "default" << QByteArray("UserProperties") << 48 << 1 << "Icons2013/User_Properties_48_d_p.png";
    QTest::newRow("default locked") << "default" << QByteArray("Lock") << 24 << 0
                                    << "IconsPNG/Locked_24_n_p.png";
    QTest::newRow("2015 underscore kept")
        << "2015" << QByteArray("Arrow_Down") << 16 << 0 << "Icons2015/Arrow_Down_16_n_p.png";
    QTest::newRow("2015 keeps default path")
        << "2015" << QByteArray("ViewUser") << 32 << 1 << "IconsLinux/View_User_3_32_d_p.png";
    QTest::newRow("2018 group A") << "2018" << QByteArray("AddUser") << 128 << 2
                                  << "Icons2018/AddUser_128_h_p.png";
    QTest::newRow("2018 group B large is empty") << "2018" << QByteArray("3DMode") << 64 << 0 << "";
    QTest::newRow("2018 group C large")
        << "2018" << QByteArray("ArrangeMindMap") << 64 << 0 << "IconsPNG/Arrange_Mind_Map_64_n_t.png";
    QTest::newRow("2018 group D small")
        << "2018" << QByteArray("MindMapLayers") << 24 << 1 << "Icons2015/MindMapLayers_24_d_p.png";
    QTest::newRow("2018 group D large")
        << "2018" << QByteArray("MindMapLayers") << 64 << 0 << "IconsPNG/Mind_Map_64_n_t.png";
    QTest::newRow("2018 group E one file")
        << "2018" << QByteArray("StickyIdeas") << 128 << 1 << "IconsPNG/StickyIdeas_128_n.png";
    QTest::newRow("2018 group F no large") << "2018" << QByteArray("Zotero") << 64 << 0 << "<no row>";
    QTest::newRow("2018 group H normal")
        << "2018" << QByteArray("BatchConvert") << 16 << 0 << "IconsPNG/Move_To_16_c_t.png";
    QTest::newRow("2018 group H disabled")
        << "2018" << QByteArray("BatchConvert") << 16 << 1 << "IconsPNG/Move_To_16_d_t.png";
    QTest::newRow("2018 group H linux")
        << "2018" << QByteArray("ViewUser") << 128 << 0 << "IconsLinux/View_User_3_128_c_p.png";
    QTest::newRow("2018 group I") << "2018" << QByteArray("ListAlphaLower") << 64 << 0
                                  << "IconsPNG/List_Alpha_Lower_64c.png";
    QTest::newRow("2018 group J") << "2018" << QByteArray("ShowParagraphStructure") << 128 << 2
                                  << "IconsPNG/ShowParagraphStructure";
    QTest::newRow("2018 group K") << "2018" << QByteArray("Bibliography") << 16 << 0 << "";
    QTest::newRow("2018 ribbon") << "2018" << QByteArray("RibbonMinimize") << 16 << 0
                                 << "Icons2018/RibbonMinimize_16.png";
    QTest::newRow("2018 indicator") << "2018" << QByteArray("Image_RibbonButtonPopupMenu") << 11 << 0
                                    << "qaccess_button-11x11.png";
}

void TestIconTables::paths()
{
    QFETCH(QString, table);
    QFETCH(QByteArray, icon);
    QFETCH(int, size);
    QFETCH(int, mode);
    QFETCH(QString, path);
    QCOMPARE(pathOf(tableByName(table), icon.constData(), size, mode), path);
}

void TestIconTables::sharedKeysAndFiles()
{
    using namespace Velto::IconDB;
    // The default set writes "3dmode" where the later ones write "3DMode": one key in all sets.
    QCOMPARE(rowsOf(defaultIconTable, "3dmode").size(), 12);
    QVERIFY(rowsOf(defaultIconTable, "3DMode").isEmpty());
    QCOMPARE(rowsOf(iconTable2015, "3DMode").size(), 12);
    QCOMPARE(rowsOf(iconTable2018, "3DMode").size(), 18);

    // Names that only some sets have.
    QCOMPARE(rowsOf(defaultIconTable, "MapView").size(), 12);
    QVERIFY(rowsOf(iconTable2015, "MapView").isEmpty());
    QVERIFY(rowsOf(iconTable2018, "Photos").isEmpty());
    QVERIFY(rowsOf(defaultIconTable, "Zotero").isEmpty());
    QCOMPARE(rowsOf(iconTable2015, "MenuIcon").size(), 12);
    QVERIFY(rowsOf(iconTable2018, "MenuIcon").isEmpty());

    // Icons that name the same image files, row for row.
    const QVector<QPair<const char *, const char *>> pairs { { "RemoteSearch", "Update1" },
        { "RemoteConnect", "Update2" }, { "RemoteControl", "Update3" } };
    for (const IconTableEntry *table : { defaultIconTable, iconTable2015, iconTable2018 }) {
        for (const auto &pair : pairs) {
            // Two names missing from a table would give two empty lists, which compare equal; this
            // check rules that out.
            QVERIFY(!pathsOf(table, pair.first).isEmpty());
            QCOMPARE(pathsOf(table, pair.first), pathsOf(table, pair.second));
        }
    }
    QCOMPARE(pathsOf(defaultIconTable, "3dmode"), pathsOf(defaultIconTable, "RotateAndTilt"));

    // The 2018 set keeps the 2015 paths of the icons it did not redraw.
    for (const char *name : { "AddReference", "AlignBottom", "AlignTop", "AlignVCenter", "Arrow_Down",
             "Arrow_Up", "SpellcheckContinuous", "Zotero" })
        QCOMPARE(pathsOf(iconTable2018, name), pathsOf(iconTable2015, name));
}

void TestIconTables::everyPathIsAReadablePicture_data()
{
    addTableRows();
}

void TestIconTables::everyPathIsAReadablePicture()
{
    QFETCH(QString, table);

    // A path that several sizes share cannot match them all; every other picture has its row's size.
    QHash<QString, QSet<int>> sizesOfPath;
    // Gathers the sizes from the three tables, whichever one is under test, because they share
    // files: a path used at 16 in one table and at 24 in another has two sizes and is spared the
    // width check below.
    for (const IconTableEntry *t :
        { Velto::IconDB::defaultIconTable, Velto::IconDB::iconTable2015, Velto::IconDB::iconTable2018 }) {
        for (const IconTableEntry *row = t; row->iconName; ++row)
            sizesOfPath[QString::fromLatin1(row->resourcePath)].insert(row->size);
    }

    QHash<QString, QSize> read;
    for (const IconTableEntry *row = tableByName(table); row->iconName; ++row) {
        const QString path = QString::fromLatin1(row->resourcePath);
        if (path.isEmpty())
            continue;
        // A file named by several rows is decoded once per table under test. A picture that cannot
        // be read is not stored, as the failed check leaves the slot before the insert.
        if (!read.contains(path)) {
            QImageReader reader(QStringLiteral(":/%1").arg(path));
            const QImage image = reader.read();
            QVERIFY2(!image.isNull(), qPrintable(path + ": " + reader.errorString()));
            read.insert(path, image.size());
        }
        const QSize size = read.value(path);
        // Holds for shared files too: they may miss the row's size but must be square.
        QCOMPARE(size.width(), size.height());
        if (sizesOfPath.value(path).size() == 1)
            QVERIFY2(size.width() == row->size, qPrintable(path));
    }
}

// The Q_OBJECT class is defined in a source file, so moc's output is included below, after the
// class it refers to.
QTEST_MAIN(TestIconTables)
#include "tst_icontables.moc"
