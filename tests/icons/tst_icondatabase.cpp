/*
 * Checks the icon database in layers: rows of a picture table are gathered into a PixmapSet per
 * name, and IconDatabaseImpl serves icons and pixmaps from those sets. The cases either build a
 * PixmapSet by hand, or build a local database from a year or a small table, so they share no
 * database state. The last case exercises the process-wide instance instead. Every picture comes
 * from the bundled resources, which have to be registered before the first case runs. Pictures are
 * compared pixel by pixel through imageOf(), which brings both sides to one format first.
 */
#include "foundation/kernel/enums.h"
#include "icons/icondatabase.h"
#include "icons/icontableentry.h"
#include "icons/pixmapset.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSet>
#include <QtTest>

using Velto::Global::Enums;
using Velto::IconDB::IconDatabase;
using Velto::IconDB::IconDatabaseImpl;
using Velto::IconDB::IconTableEntry;
using Velto::IconDB::PixmapSet;

namespace {

// Pictures of the bundled icon resources, 16, 24, 32 and 48 pixels square.
#define ADD_USER(size, mode) "IconsLinux/Add_User_3_" #size "_" mode "_p.png"
// The size is turned into text by the preprocessor, so it has to be a bare number, while the mode
// has to be a string literal. CLOSE(16, "n") gives "IconsPNG/Close_16_n_t.png".
#define CLOSE(size, mode) "IconsPNG/Close_" #size "_" mode "_t.png"

// Stops at the first pixel with any alpha. A null picture has no pixels and so counts as
// transparent, which is why the caller checks the size first.
bool fullyTransparent(const QPixmap &picture)
{
    const QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0)
                return false;
        }
    }
    return true;
}

// Compared as the pixmaps hold them: premultiplied, so that round trips do not blur the comparison.
QImage imageOf(const QPixmap &picture)
{
    return picture.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// QIcon::pixmap() may return a picture smaller than requested but does not scale up, so a
// comparison through this overload also notices an icon that lacks the size.
QImage imageOf(const QIcon &icon, int size, QIcon::Mode mode = QIcon::Normal)
{
    return imageOf(icon.pixmap(QSize(size, size), mode));
}

// Takes the path as the tables spell it, without the ":/" prefix.
QImage resourceImage(const char *path)
{
    return imageOf(QPixmap(QStringLiteral(":/") + QLatin1String(path)));
}

} // namespace

// QtTest runs the private slots in their order of declaration, initTestCase() first. A slot ending
// in _data supplies the rows for the slot of the same name, which runs once per row.
class TestIconDatabase : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void sizes_data();
    void sizes();
    void everyIconOfEverySetLoads_data();
    void everyIconOfEverySetLoads();
    void missingSizeIsScaledFromTheLargest();
    void singleRowServesEverySize();
    void namesAreExactOrLowerCase();
    void laterSetOfTheSameNameReplacesTheEarlier();
    void rowsAreFittedToTheirSize();
    void picturesAreDecodedWhenFirstAskedFor();
    void iconsAreCachedPerNameAndSize();
    void composedIconHasTheOverlayTopRight();
    void processWideDatabase();
};

void TestIconDatabase::initTestCase()
{
    Velto::IconDB::registerPictureResources();
    // Stops the run early if the pictures did not get registered, instead of letting every later
    // case fail on null pictures.
    QVERIFY(QFile::exists(QStringLiteral(":/" ADD_USER(48, "n"))));
}

// The two sizes differ in the huge row: the tool-bar size is 64, but icons asked for without a
// size are built at 32. The value 99 matches no known size and has to fall back to 32 for both.
void TestIconDatabase::sizes_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("iconSize");
    QTest::addColumn<int>("defaultSize");
    QTest::newRow("tiny") << int(Enums::IconSizeTiny) << 16 << 16;
    QTest::newRow("large") << int(Enums::IconSizeLarge) << 48 << 48;
    QTest::newRow("huge") << int(Enums::IconSizeHuge) << 64 << 32;
    QTest::newRow("unknown") << 99 << 32 << 32;
}

void TestIconDatabase::sizes()
{
    QFETCH(int, value);
    QFETCH(int, iconSize);
    QFETCH(int, defaultSize);
    IconDatabaseImpl db(value, 0);
    QCOMPARE(db.iconSize(), iconSize);
    QCOMPARE(db.defaultSize(), defaultSize);
    // Asked without a size, the icon is built at the default size, not at the tool-bar size.
    const QIcon icon = db.icon(QStringLiteral("open"), 0);
    QCOMPARE(icon.availableSizes(), QList<QSize>() << QSize(defaultSize, defaultSize));
    QCOMPARE(db.pixmap(QStringLiteral("open")).size(), QSize(defaultSize, defaultSize));
}

void TestIconDatabase::everyIconOfEverySetLoads_data()
{
    QTest::addColumn<int>("year");
    QTest::newRow("default") << 0;
    QTest::newRow("2015") << 2015;
    QTest::newRow("2018") << 2018;
}

void TestIconDatabase::everyIconOfEverySetLoads()
{
    QFETCH(int, year);
    IconDatabaseImpl db(Enums::IconSizeNormal, year);
    QSet<QString> names;
    // The table ends at a row with a null name. An icon has several rows, one per size and mode,
    // so the set reduces them to one entry per name.
    for (const IconTableEntry *row = Velto::IconDB::iconTableForYear(year); row->iconName; ++row)
        names.insert(QString::fromLatin1(row->iconName));
    for (const QString &name : names) {
        // The two lookups use different keys: icon() is given the lower-case name, largestPixmap()
        // the spelling of the table.
        const QIcon icon = db.icon(name.toLower(), 24);
        QVERIFY2(!icon.isNull(), qPrintable(name));
        QVERIFY2(!icon.pixmap(24, QIcon::Normal).isNull(), qPrintable(name));
        QVERIFY2(!db.largestPixmap(name).isNull(), qPrintable(name));
    }
}

void TestIconDatabase::missingSizeIsScaledFromTheLargest()
{
    // Each row holds name, path, mode and size. The modes are the values of QIcon::Mode: 0 is
    // Normal, 1 Disabled and 2 Active.
    static const IconTableEntry table[] = {
        { "AddUser", ADD_USER(16, "n"), 0, 16 },
        { "AddUser", ADD_USER(16, "d"), 1, 16 },
        { "AddUser", ADD_USER(16, "h"), 2, 16 },
        { "AddUser", ADD_USER(24, "n"), 0, 24 },
        { "AddUser", ADD_USER(24, "d"), 1, 24 },
        { "AddUser", ADD_USER(24, "h"), 2, 24 },
        { nullptr, nullptr, 0, 0 },
    };
    IconDatabaseImpl db(Enums::IconSizeNormal, table);
    const QIcon icon = db.icon(QStringLiteral("adduser"), 32);
    for (QIcon::Mode mode : { QIcon::Normal, QIcon::Disabled, QIcon::Active })
        QCOMPARE(icon.availableSizes(mode), QList<QSize>() << QSize(32, 32));
    const QPixmap from24 = QPixmap(QStringLiteral(":/" ADD_USER(24, "n")));
    // The table stops at 24, so the 32 pixel picture has to come from the 24 one, not the 16. The
    // match is exact, so the database has to scale as QPixmap::scaled() does by default, without
    // smoothing.
    QCOMPARE(imageOf(icon, 32), imageOf(from24.scaled(32, 32)));
    QCOMPARE(db.pixmap(QStringLiteral("adduser"), 32).size(), QSize(32, 32));

    // The disabled picture is a grey form of the normal one.
    const QImage disabled = imageOf(icon, 32, QIcon::Disabled).convertToFormat(QImage::Format_ARGB32);
    QVERIFY(disabled != imageOf(icon, 32));
    bool sawOpaque = false;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const QRgb p = disabled.pixel(x, y);
            if (qAlpha(p) == 0)
                continue;
            // Without this flag a wholly transparent picture would pass the loop with no pixel
            // compared.
            sawOpaque = true;
            QVERIFY(qRed(p) == qGreen(p) && qGreen(p) == qBlue(p));
        }
    }
    QVERIFY(sawOpaque);
}

// A name with one row is not scaled: the icon keeps its 24 pixel picture whether 0, 16 or 48 is
// asked for, unlike the six-row table above, where a missing size is built.
void TestIconDatabase::singleRowServesEverySize()
{
    static const IconTableEntry table[] = {
        { "Lonely", ADD_USER(24, "n"), 0, 24 },
        { nullptr, nullptr, 0, 0 },
    };
    IconDatabaseImpl db(Enums::IconSizeNormal, table);
    for (int size : { 0, 16, 48 }) {
        const QIcon icon = db.icon(QStringLiteral("lonely"), size);
        QCOMPARE(icon.availableSizes(QIcon::Normal), QList<QSize>() << QSize(24, 24));
    }
}

void TestIconDatabase::namesAreExactOrLowerCase()
{
    IconDatabaseImpl db(Enums::IconSizeNormal, 0);
    // An expected message has to be announced before the call that prints it, and the case fails
    // if it does not appear.
    QTest::ignoreMessage(QtDebugMsg, "IconDatabase Internal: Failed to find pixmapset AddUser.");
    QVERIFY(db.icon(QStringLiteral("AddUser"), 16).isNull());
    QVERIFY(!db.icon(QStringLiteral("adduser"), 16).isNull());

    // This lookup goes by the table's spelling, the reverse of icon(): "AddUser" is found and
    // "adduser" is not. The form with a space is found too, and a size of 20 comes back as exactly
    // 20.
    QCOMPARE(db.pixmapByTableName(QStringLiteral("AddUser"), 16).size(), QSize(16, 16));
    QCOMPARE(db.pixmapByTableName(QStringLiteral("Add User"), 20).size(), QSize(20, 20));
    QTest::ignoreMessage(QtDebugMsg, "IconDatabase Internal: Failed to find pixmap adduser.");
    QVERIFY(db.pixmapByTableName(QStringLiteral("adduser"), 16).isNull());

    QCOMPARE(db.largestPixmap(QStringLiteral("AddUser")).width(), 48);
    QTest::ignoreMessage(QtDebugMsg, "IconDatabase Internal: Failed to find pixmap nosuch.");
    QVERIFY(db.pixmap(QStringLiteral("nosuch"), 16).isNull());
}

void TestIconDatabase::laterSetOfTheSameNameReplacesTheEarlier()
{
    static const IconTableEntry table[] = {
        { "Split", ADD_USER(24, "n"), 0, 24 },
        { "Split", ADD_USER(24, "d"), 1, 24 },
        { "Other", CLOSE(16, "n"), 0, 16 },
        { "Other", CLOSE(16, "d"), 1, 16 },
        { "Split", CLOSE(16, "n"), 0, 16 },
        { "Split", CLOSE(16, "d"), 1, 16 },
        { nullptr, nullptr, 0, 0 },
    };
    IconDatabaseImpl db(Enums::IconSizeNormal, table);
    // The rows of "Other" split "Split" into two runs. A width of 16 shows that the second run
    // replaced the first; had they been merged, the largest would be 24.
    QCOMPARE(db.largestPixmap(QStringLiteral("Split")).width(), 16);
    QCOMPARE(imageOf(db.pixmap(QStringLiteral("split"), 16)), resourceImage(CLOSE(16, "n")));
}

void TestIconDatabase::rowsAreFittedToTheirSize()
{
    PixmapSet set(QStringLiteral("Fit"));
    QTest::ignoreMessage(QtDebugMsg, "PixmapSet: no picture at \":/IconsPNG/Gone_16_n_t.png\"");
    QTest::ignoreMessage(QtDebugMsg, "PixmapSet: no picture at \":/IconsPNG/Gone_24_n_t.png\"");
    set.add(QStringLiteral(ADD_USER(32, "n")), QIcon::Normal, 40); // smaller: centred on a square
    set.add(QStringLiteral(ADD_USER(48, "n")), QIcon::Active, 20); // larger: scaled down
    set.add(QStringLiteral("IconsPNG/Gone_16_n_t.png"), QIcon::Disabled, 16); // missing, size known
    set.add(QStringLiteral("IconsPNG/Gone_24_n_t.png"), QIcon::Disabled, 0); // missing, size from path
    set.add(QString(), QIcon::Disabled, 0);

    // Rows keep the order in which they were added. The fourth was given size 0 and takes 24 from
    // its file name; the last has neither path nor size and stays at 0.
    QCOMPARE(set.sizes(), QList<int>() << 40 << 20 << 16 << 24 << 0);
    QCOMPARE(set.modes(), QList<int>() << 0 << 2 << 1 << 1 << 1);

    const QPixmap centred = set.pixmap(40, QIcon::Normal);
    QCOMPARE(centred.size(), QSize(40, 40));
    // The border is (40 - 32) / 2 = 4 pixels on each side, so the untouched picture starts at (4,
    // 4), and (1, 1) lies in the transparent border.
    QCOMPARE(imageOf(centred).copy(4, 4, 32, 32), resourceImage(ADD_USER(32, "n")));
    QCOMPARE(qAlpha(centred.toImage().pixel(1, 1)), 0);

    QCOMPARE(set.pixmap(20, QIcon::Active).size(), QSize(20, 20));
    const QPixmap transparent = set.pixmap(16, QIcon::Disabled);
    QCOMPARE(transparent.size(), QSize(16, 16));
    QVERIFY(fullyTransparent(transparent));
    // The null pictures of size 0 are never the largest.
    QCOMPARE(set.largestPixmap(QIcon::Disabled).size(), QSize(16, 16));
    QVERIFY(set.pixmap(24, QIcon::Disabled).isNull());

    // A tall picture scaled down is centred on its square too.
    PixmapSet tall(QStringLiteral("Tall"));
    tall.add(QStringLiteral("Images/VeltoMacStyleWizardBackground.png"), QIcon::Normal, 40);
    const QPixmap fitted = tall.pixmap(40, QIcon::Normal);
    QCOMPARE(fitted.size(), QSize(40, 40));
    // Scaled to a height of 40, the picture is narrower than the square, so the left edge is
    // transparent while the centre is covered.
    QCOMPARE(qAlpha(fitted.toImage().pixel(0, 20)), 0);
    QVERIFY(qAlpha(fitted.toImage().pixel(20, 20)) != 0);
    QCOMPARE(tall.largestPixmap(QIcon::Normal).size(), QSize(40, 40));
}

void TestIconDatabase::picturesAreDecodedWhenFirstAskedFor()
{
    PixmapSet set(QStringLiteral("AddUser"));
    const auto decoded = QSharedPointer<Velto::IconDB::DecodedPictures>::create();
    set.add(QStringLiteral(ADD_USER(16, "n")), QIcon::Normal, 16, decoded);
    set.add(QStringLiteral(ADD_USER(16, "d")), QIcon::Disabled, 16, decoded);
    set.add(QStringLiteral(ADD_USER(24, "n")), QIcon::Normal, 24, decoded);
    set.add(QStringLiteral(ADD_USER(48, "n")), QIcon::Normal, 48, decoded);
    set.add(QStringLiteral(ADD_USER(48, "d")), QIcon::Disabled, 48, decoded);
    set.add(QStringLiteral(ADD_USER(48, "n")), QIcon::Normal, 0, decoded); // no size: decoded at once
    QCOMPARE(set.sizes(), QList<int>() << 16 << 16 << 24 << 48 << 48 << 48);
    // Decoding is tracked per row: row 5 names the same file as row 3 and is decoded already, yet
    // row 3 still counts as undecoded.
    for (int row = 0; row < 5; ++row)
        QVERIFY(!set.isDecoded(row));
    QVERIFY(set.isDecoded(5));

    // Asked for, a picture is the bundled one, and no other row is decoded with it.
    QCOMPARE(imageOf(set.pixmap(24, QIcon::Normal)), resourceImage(ADD_USER(24, "n")));
    QCOMPARE(set.isDecoded(2), true);
    for (int row : { 0, 1, 3, 4 })
        QVERIFY(!set.isDecoded(row));
    // Rows 3 and 5 are both 48 pixels and Normal; the earlier one has to be picked, which shows in
    // row 3 becoming decoded.
    QCOMPARE(imageOf(set.largestPixmap(QIcon::Normal)), resourceImage(ADD_USER(48, "n")));
    QVERIFY(set.isDecoded(3));
    QVERIFY(!set.isDecoded(0));
    QCOMPARE(imageOf(set.pixmap(16, QIcon::Normal)), resourceImage(ADD_USER(16, "n")));
    QVERIFY(!set.isDecoded(1));

    // The disabled rows are greyed once decoded, as before.
    const QImage grey = imageOf(set.pixmap(16, QIcon::Disabled)).convertToFormat(QImage::Format_ARGB32);
    QVERIFY(set.isDecoded(1));
    QVERIFY(grey != imageOf(set.pixmap(16, QIcon::Normal)));
    for (int y = 0; y < grey.height(); ++y) {
        for (int x = 0; x < grey.width(); ++x) {
            const QRgb p = grey.pixel(x, y);
            // Transparent pixels need no exception here, since the premultiplied form that
            // imageOf() returns leaves them zero in every channel.
            QVERIFY(qRed(p) == qGreen(p) && qGreen(p) == qBlue(p));
        }
    }
    QVERIFY(!set.isDecoded(4));

    // Through the database too.
    IconDatabaseImpl db(Enums::IconSizeNormal, 0);
    QCOMPARE(imageOf(db.pixmap(QStringLiteral("adduser"), 24)), resourceImage(ADD_USER(24, "n")));
}

void TestIconDatabase::iconsAreCachedPerNameAndSize()
{
    IconDatabaseImpl db(Enums::IconSizeNormal, 0);
    // Counts are compared with this starting value, so entries present from construction do not
    // matter.
    const int before = db.cachedIconCount();
    db.icon(QStringLiteral("open"), 0);
    db.icon(QStringLiteral("open"), 0);
    db.icon(QStringLiteral("open"), db.defaultSize()); // the same entry
    QCOMPARE(db.cachedIconCount(), before + 1);
    db.icon(QStringLiteral("open"), 16);
    QCOMPARE(db.cachedIconCount(), before + 2);
    QTest::ignoreMessage(QtDebugMsg, "IconDatabase Internal: Failed to find pixmapset nosuch.");
    db.icon(QStringLiteral("nosuch"), 16);
    // A failed lookup leaves no entry behind.
    QCOMPARE(db.cachedIconCount(), before + 2);
}

void TestIconDatabase::composedIconHasTheOverlayTopRight()
{
    IconDatabaseImpl db(Enums::IconSizeNormal, 0);
    // Both parts are fetched before the count is taken, so their own cache entries are not
    // mistaken for those of the composed icons.
    const QIcon base = db.icon(QStringLiteral("adduser"), 0);
    const QIcon overlay = db.icon(QStringLiteral("close"), 0);
    const int countBefore = db.cachedIconCount();
    const QIcon composed = db.composedIcon(QStringLiteral("adduser"), QStringLiteral("close"), 16);
    const QIcon again = db.composedIcon(QStringLiteral("adduser"), QStringLiteral("close"), 48);
    // The two requests differ in size and add two entries in all, although both icons give the
    // same picture at 24.
    QCOMPARE(db.cachedIconCount(), countBefore + 2);
    QCOMPARE(imageOf(again, 24), imageOf(composed, 24));

    const QImage picture = imageOf(composed, 24);
    const QImage original = imageOf(base, 24);
    QCOMPARE(picture.size(), QSize(24, 24));
    // The left half and the bottom-right quarter are the base picture's.
    QCOMPARE(picture.copy(0, 0, 12, 24), original.copy(0, 0, 12, 24));
    QCOMPARE(picture.copy(12, 12, 12, 12), original.copy(12, 12, 12, 12));
    // The overlay covers the 12 by 12 quarter that starts at (12, 0). This checks that the quarter
    // changed, not its exact pixels.
    QVERIFY(picture.copy(12, 0, 12, 12) != original.copy(12, 0, 12, 12));
    QVERIFY(!imageOf(overlay, 12).isNull());
    for (QIcon::Mode mode : { QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected })
        QVERIFY(!composed.pixmap(24, mode).isNull());
}

void TestIconDatabase::processWideDatabase()
{
    // Holds because the earlier cases build IconDatabaseImpl objects directly and do not call
    // create().
    QVERIFY(!IconDatabase::instance());
    IconDatabase::create(Enums::IconSizeLarge, 2018);
    IconDatabase *first = IconDatabase::instance();
    QVERIFY(first);
    // A second create() while an instance exists has no effect: the pointer stays the same and the
    // size is still 48 from the first call.
    IconDatabase::create(Enums::IconSizeSmall, 0);
    QCOMPARE(IconDatabase::instance(), first);
    QCOMPARE(first->iconSize(), 48);
    // The pointer held in first must not be used after this call.
    IconDatabase::destroyInstance();
    QVERIFY(!IconDatabase::instance());
}

// Supplies main() with the application object that QPixmap needs. The .moc file is included below
// because a Q_OBJECT class defined in a source file needs its generated code in the same unit.
QTEST_MAIN(TestIconDatabase)
#include "tst_icondatabase.moc"
