/*
 * Tests the databases that hand out pictures, markers and cursors by name, along with the
 * on-demand store and the byte reader. initTestCase() registers the resources and makes the shared
 * icon database, which picture and marker lookups fall back on for names they do not hold. Some
 * tests build a local database for the year they need; others use the shared instances, which keep
 * their state from one slot to the next. Expected debug lines are announced beforehand with
 * QTest::ignoreMessage(), which fails the test if the line does not come.
 */
#include "app/entry/productvariant.h"
#include "foundation/kernel/enums.h"
#include "icons/cursordatabase.h"
#include "icons/icondatabase.h"
#include "icons/markerdatabase.h"
#include "icons/pixmapdatabase.h"
#include "icons/resourcepicture.h"

#include <QBitmap>
#include <QCursor>
#include <QImage>
#include <QPixmap>
#include <QSet>
#include <QtTest>

using Velto::IconDB::CursorDatabaseImpl;
using Velto::IconDB::IconDatabase;
using Velto::IconDB::MarkerDatabaseImpl;
using Velto::IconDB::PixmapDatabaseImpl;

namespace {

// QImage treats images of different formats as unequal, so both sides are brought to one format.
// Premultiplying also turns fully transparent pixels to zero, whatever colour was stored under
// them.
QImage imageOf(const QPixmap &picture)
{
    return picture.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

class TestPixmapDatabases : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyProductHasItsSplashScreen();
    void picturesByYear_data();
    void picturesByYear();
    void blanksAndSizes();
    void namesOutsideThePicturesGoToTheIcons();
    void missingPictureIsNullWithADebugLine();
    void picturesAreReadByContentWhenTheSuffixLies();
    void picturesAreDecodedWhenFirstAskedFor();
    void instanceIsMadeWhenMissing();
    void markersLoadUnderLowerCaseKeys();
    void markerFallbacks();
    void cursors_data();
    void cursors();
    void cursorNamesAreExact();
};

void TestPixmapDatabases::initTestCase()
{
    // Comes first because the ":/" paths used below are opened from these resources. The icon
    // database stays at 2018 for the whole run, even where a test's pixmap database is for another
    // year.
    Velto::IconDB::registerPictureResources();
    IconDatabase::create(Velto::Global::Enums::IconSizeNormal, 2018);
}

void TestPixmapDatabases::cleanupTestCase()
{
    // The icon database goes last, as the pixmap database asks it for names it does not hold.
    PixmapDatabaseImpl::destroyInstance();
    CursorDatabaseImpl::destroyInstance();
    IconDatabase::destroyInstance();
}

void TestPixmapDatabases::everyProductHasItsSplashScreen()
{
    PixmapDatabaseImpl db(2018);
    for (const QString &key : Velto::VeltoApp::productVariantKeys()) {
        // The variant is looked up by a path that ends in the key, and its application name gives
        // the picture's name: "Some App" would become "someapp_splashscreen".
        const Velto::VeltoApp::ProductVariant variant
            = Velto::VeltoApp::findProductVariant(QLatin1String("/opt/") + key);
        const QString name
            = variant.applicationName.toLower().remove(QLatin1Char(' ')) + QLatin1String("_splashscreen");
        const QPixmap splash = db.pixmap(name);
        QVERIFY2(!splash.isNull(), qPrintable(name));
        QVERIFY(splash.width() >= 300);
    }
}

// The year decides which names exist: "edit" and "listofimages" at 0, "textedit" and its kind at
// 2013. The absent column makes sure that the other set's names are not loaded as well.
void TestPixmapDatabases::picturesByYear_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<QString>("present");
    QTest::addColumn<QString>("absent");
    QTest::newRow("none") << 0 << "edit listofimages"
                          << "textedit tableedit imageref table tableref";
    QTest::newRow("2013") << 2013
                          << "textedit tableedit imageref listofimagerefs table tableref listoftablerefs"
                          << "edit listofimages";
    QTest::newRow("2018") << 2018 << "textedit imageref"
                          << "edit";
}

void TestPixmapDatabases::picturesByYear()
{
    QFETCH(int, year);
    QFETCH(QString, present);
    QFETCH(QString, absent);
    PixmapDatabaseImpl db(year);
    // The compiler joins these pieces, so each but the last ends with a blank; without it two
    // names would run together. A double blank would give an empty name, since split() keeps empty
    // parts.
    const QString always
        = QStringLiteral("hyperlink bibref bib toc textref text filelink maillink weblink mindmap "
                         "locked unlocked folder moviedoc musicdoc audiodoc textdoc blankdoc webdoc "
                         "imagedoc rotateclockwise rotatecounterclockwise rotatepageclockwise "
                         "rotatepagecounterclockwise launch note reference phrasebank image vtddoc "
                         "vttdoc zotero highlighterpenred autofillcolorlevel autofillcolorpriority "
                         "simplelistleft simplelistright simplelistalternating layoutsandwich "
                         "veltomastermacstylewizardbackground plainpenmacstylewizardbackground");
    for (const QString &name : (always + QLatin1Char(' ') + present).split(QLatin1Char(' '))) {
        // Both checks are needed: contains() is also true for an entry whose file is missing, as
        // missingPictureIsNullWithADebugLine() shows.
        QVERIFY2(db.contains(name), qPrintable(name));
        QVERIFY2(!db.pixmap(name).isNull(), qPrintable(name));
    }
    for (const QString &name : absent.split(QLatin1Char(' ')))
        QVERIFY2(!db.contains(name), qPrintable(name));
}

void TestPixmapDatabases::blanksAndSizes()
{
    PixmapDatabaseImpl db(0);
    const QPixmap star = db.pixmap(QStringLiteral("layoutstar"));
    QCOMPARE(star.size(), QSize(64, 64));
    QCOMPARE(imageOf(db.pixmap(QStringLiteral("layout star"))), imageOf(star));
    // The year decides between two different pictures of one name.
    QVERIFY(imageOf(PixmapDatabaseImpl(2015).pixmap(QStringLiteral("bib")))
        != imageOf(db.pixmap(QStringLiteral("bib"))));

    // The requested size is met exactly, without keeping the proportions: the 64 by 64 star comes
    // out as 30 by 12 below.
    QCOMPARE(db.pixmap(QStringLiteral("zotero"), QSize(40, 20)).size(), QSize(40, 20));
    QCOMPARE(db.pixmap(QStringLiteral("layoutstar"), 10).size(), QSize(10, 10));
    // With a size given, the name with a blank also goes to the icons, which log that they lack
    // it; the picture is still found.
    QTest::ignoreMessage(QtDebugMsg, "IconDatabase Internal: Failed to find pixmap layout star.");
    QCOMPARE(db.pixmap(QStringLiteral("layout star"), QSize(30, 12)).size(), QSize(30, 12));
    // A copy: painting on it leaves the stored picture alone.
    QPixmap copy = db.pixmap(QStringLiteral("layoutstar"));
    // QPixmap shares its data until one side is written to, so fill() gives the copy data of its
    // own.
    copy.fill(Qt::red);
    QCOMPARE(imageOf(db.pixmap(QStringLiteral("layoutstar"))), imageOf(star));
}

void TestPixmapDatabases::namesOutsideThePicturesGoToTheIcons()
{
    PixmapDatabaseImpl db(2018);
    // With no size asked for, the icon comes at 128, the largest size "AddUser" has in the 2018
    // table.
    QCOMPARE(db.pixmap(QStringLiteral("AddUser")).size(), QSize(128, 128));
    QCOMPARE(db.pixmap(QStringLiteral("Add User"), QSize(20, 20)).size(), QSize(20, 20));
    QCOMPARE(db.pixmap(QStringLiteral("AddUser"), QSize(40, 20)).size(), QSize(40, 20));
    QTest::ignoreMessage(QtDebugMsg, "IconDatabase Internal: Failed to find pixmap nosuch.");
    QTest::ignoreMessage(QtDebugMsg, "PixmapDatabase Internal: Failed to find pixmap nosuch.");
    QVERIFY(db.pixmap(QStringLiteral("nosuch")).isNull());
}

void TestPixmapDatabases::missingPictureIsNullWithADebugLine()
{
    PixmapDatabaseImpl db(0);
    QTest::ignoreMessage(
        QtDebugMsg, "PixmapDatabaseImpl::addPixmap() failed to find pixmap \":/Images/Gone.png\"");
    db.addPixmap(QStringLiteral("gone"), QStringLiteral(":/Images/Gone.png"));
    // The entry stays although its file is missing, so contains() alone does not tell whether
    // there is a picture to show.
    QVERIFY(db.contains(QStringLiteral("gone")));
    QTest::ignoreMessage(QtDebugMsg, "PixmapDatabase Internal: Found has entry but no map for pixmap gone.");
    QVERIFY(db.pixmap(QStringLiteral("gone")).isNull());

    // A picture put in later replaces the entry.
    QPixmap red(8, 4);
    red.fill(Qt::red);
    db.insert(QStringLiteral("gone"), red);
    QCOMPARE(db.pixmap(QStringLiteral("gone")).size(), QSize(8, 4));
}

void TestPixmapDatabases::picturesAreReadByContentWhenTheSuffixLies()
{
    QFile gif(QStringLiteral(":/Images/Velto_Document.gif"));
    QFile png(QStringLiteral(":/Images/LayoutStar.png"));
    QVERIFY(gif.open(QIODevice::ReadOnly));
    QVERIFY(png.open(QIODevice::ReadOnly));
    const QByteArray gifBytes = gif.readAll();
    const QByteArray pngBytes = png.readAll();
    const QImage asGif = Velto::IconDB::readPictureBytes(gifBytes, QStringLiteral("doc.gif"));
    QVERIFY(!asGif.isNull());
    // The name passed along does not decide the format: the same bytes under a ".png" name must
    // decode to the same size.
    QCOMPARE(Velto::IconDB::readPictureBytes(gifBytes, QStringLiteral("doc.png")).size(), asGif.size());
    QVERIFY(!Velto::IconDB::readPictureBytes(pngBytes, QStringLiteral("star.gif")).isNull());
    QVERIFY(Velto::IconDB::readPictureBytes("not a picture", QStringLiteral("x.png")).isNull());
}

void TestPixmapDatabases::picturesAreDecodedWhenFirstAskedFor()
{
    Velto::IconDB::PicturesOnDemand pictures("no picture");
    const QString star = QStringLiteral(":/Images/LayoutStar.png");
    pictures.addPath(QStringLiteral("star"), star);
    pictures.addPath(QStringLiteral("also star"), star);
    pictures.addPath(QStringLiteral("zotero"), QStringLiteral(":/Images2015/zotero512x512.png"));
    pictures.addPath(QStringLiteral("gone"), QStringLiteral(":/Images/Gone.png"));
    QVERIFY(pictures.contains(QStringLiteral("zotero")));
    // addPath() only notes the path, so the missing file behind "gone" is not reported until its
    // picture is asked for. The report starts with the text given to the constructor.
    QCOMPARE(pictures.readyCount(), 0);

    // Asked for, a picture is the bundled one; the others stay undecoded.
    const QPixmap first = pictures.picture(QStringLiteral("star"));
    QCOMPARE(imageOf(first), imageOf(QPixmap(star)));
    QCOMPARE(pictures.readyCount(), 1);
    // Names of one path share its picture.
    QCOMPARE(pictures.picture(QStringLiteral("also star")).cacheKey(), first.cacheKey());
    // Counts names with a picture at hand, not decoded files: two names for one file make 2,
    // though the equal cacheKey() shows that they share one pixmap.
    QCOMPARE(pictures.readyCount(), 2);

    QTest::ignoreMessage(QtDebugMsg, "no picture \":/Images/Gone.png\"");
    QVERIFY(pictures.picture(QStringLiteral("gone")).isNull());
    QVERIFY(pictures.contains(QStringLiteral("gone")));
    QVERIFY(pictures.picture(QStringLiteral("nosuch")).isNull());
    QVERIFY(!pictures.contains(QStringLiteral("nosuch")));

    // A picture put in replaces a path not decoded yet, and a path replaces a picture.
    QPixmap red(8, 4);
    red.fill(Qt::red);
    pictures.insert(QStringLiteral("zotero"), red);
    QCOMPARE(pictures.picture(QStringLiteral("zotero")).size(), QSize(8, 4));
    pictures.addPath(QStringLiteral("zotero"), QStringLiteral(":/Images2015/zotero512x512.png"));
    // Taken as the base after addPath() has put "zotero" back to an undecoded path; if the large
    // picture were kept, the count would rise by one.
    const int ready = pictures.readyCount();
    const QPixmap large = pictures.picture(QStringLiteral("zotero"));
    QCOMPARE(large.size(), QSize(512, 512));
    // A large picture is not kept: each request decodes it anew, the same.
    QCOMPARE(pictures.readyCount(), ready);
    const QPixmap again = pictures.picture(QStringLiteral("zotero"));
    // Different keys show that the file was decoded a second time; equal keys would mean that the
    // first pixmap had been stored.
    QVERIFY(again.cacheKey() != large.cacheKey());
    QCOMPARE(imageOf(again), imageOf(large));

    // The databases hand out the same pictures as the bundle holds.
    PixmapDatabaseImpl db(2018);
    QCOMPARE(imageOf(db.pixmap(QStringLiteral("layoutstar"))), imageOf(QPixmap(star)));
    MarkerDatabaseImpl markers;
    QCOMPARE(imageOf(markers.pixmap(QStringLiteral("Flag_Red"))),
        imageOf(QPixmap(QStringLiteral(":/Markers/Flag_Red.png"))));
}

void TestPixmapDatabases::instanceIsMadeWhenMissing()
{
    // An instance left by an earlier test would keep the announced line from coming, so it is
    // removed first.
    PixmapDatabaseImpl::destroyInstance();
    QTest::ignoreMessage(
        QtDebugMsg, "PixmapDatabaseImpl::Instance(): making instance (should be there already)");
    Velto::IconDB::PixmapDatabase *made = PixmapDatabaseImpl::Instance();
    QVERIFY(made);
    QVERIFY(made->contains(QStringLiteral("edit"))); // year 0
    PixmapDatabaseImpl::destroyInstance();
    // "edit" is there for year 0, so its absence below shows that this instance was built for the
    // year passed in.
    PixmapDatabaseImpl::create(2015);
    QCOMPARE(PixmapDatabaseImpl::Instance()->contains(QStringLiteral("edit")), false);

    // No marker instance is destroyed beforehand, so this has to be the run's first call of
    // MarkerDatabaseImpl::Instance(); an earlier one would use up the debug line.
    QTest::ignoreMessage(
        QtDebugMsg, "MarkerDatabaseImpl::Instance(): making instance (should be there already)");
    Velto::IconDB::MarkerDatabase *markers = MarkerDatabaseImpl::Instance();
    QVERIFY(markers && markers->contains(QStringLiteral("star_red")));
    // With an instance already there, create() keeps it, so the pointer taken above is still the
    // shared one.
    MarkerDatabaseImpl::create();
    QCOMPARE(MarkerDatabaseImpl::Instance(), markers);
}

void TestPixmapDatabases::markersLoadUnderLowerCaseKeys()
{
    const QStringList files = MarkerDatabaseImpl::markerFileNames();
    QCOMPARE(files.size(), 159);
    // A set drops repeats, so an equal count proves that no file is listed twice.
    QCOMPARE(QSet<QString>(files.begin(), files.end()).size(), 159);
    MarkerDatabaseImpl db;
    for (const QString &file : files) {
        // Rebuilds the key from the file name: "Flag_Red.png" gives "flag_red".
        const QString key = QString(file).remove(QStringLiteral(".png")).toLower();
        QVERIFY2(db.contains(key), qPrintable(key));
        QCOMPARE(db.pixmap(key).size(), QSize(32, 32));
    }
    QCOMPARE(imageOf(db.pixmap(QStringLiteral("Flag_Red"))), imageOf(db.pixmap(QStringLiteral("flag_red"))));
    QVERIFY(db.contains(QStringLiteral("FLAG_RED")));
    QCOMPARE(db.pixmap(QStringLiteral("flag_red"), QSize(20, 10)).size(), QSize(20, 10));

    // A name with a dot also stands under its part before the first dot.
    QPixmap mine(6, 6);
    mine.fill(Qt::green);
    // Stored under "my.marker.png" and under "my"; case does not count in lookups, so "MY" finds
    // the second.
    db.insert(QStringLiteral("My.Marker.png"), mine);
    QVERIFY(db.contains(QStringLiteral("my.marker.png")));
    QCOMPARE(db.pixmap(QStringLiteral("MY")).size(), QSize(6, 6));
}

void TestPixmapDatabases::markerFallbacks()
{
    // instanceIsMadeWhenMissing() leaves a shared pixmap database for 2015. It is replaced by one
    // for 2018, which the local marker database falls back on.
    PixmapDatabaseImpl::destroyInstance();
    PixmapDatabaseImpl::create(2018);
    Velto::IconDB::PixmapDatabase *pictures = PixmapDatabaseImpl::Instance();
    MarkerDatabaseImpl markers;

    // Both hold "hyperlink": the marker wins.
    const QImage marker = QImage(QStringLiteral(":/Markers/Hyperlink.png"))
                              .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(imageOf(markers.pixmap(QStringLiteral("hyperlink"))), imageOf(QPixmap::fromImage(marker)));

    // Only the pixmap database holds "layoutstar", once the icons have no such table name.
    QTest::ignoreMessage(QtDebugMsg, "IconDatabase Internal: Failed to find pixmap layoutstar.");
    QCOMPARE(imageOf(markers.pixmap(QStringLiteral("layoutstar"))),
        imageOf(pictures->pixmap(QStringLiteral("layoutstar"))));
    // An icon's table name comes from the icons.
    QCOMPARE(markers.pixmap(QStringLiteral("AddUser")).width(), 128);

    QTest::ignoreMessage(QtDebugMsg, "IconDatabase Internal: Failed to find pixmap nosuch.");
    QTest::ignoreMessage(QtDebugMsg, "MarkerDatabase Internal: Failed to find pixmap \"nosuch\".");
    QVERIFY(markers.pixmap(QStringLiteral("nosuch")).isNull());
}

// Hot spots are pixel positions in a 32 by 32 picture, so coordinates run from 0 to 31:
// "linkstart" points near the top left corner, "linkend" near the bottom right, "rotateandtilt" at
// the middle.
void TestPixmapDatabases::cursors_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QPoint>("hotSpot");
    QTest::newRow("pencil") << "pencil" << QPoint(3, 29);
    QTest::newRow("eraser") << "eraser" << QPoint(10, 22);
    QTest::newRow("linkstart") << "linkstart" << QPoint(2, 2);
    QTest::newRow("linkend") << "linkend" << QPoint(30, 30);
    QTest::newRow("rotateandtilt") << "rotateandtilt" << QPoint(15, 15);
}

void TestPixmapDatabases::cursors()
{
    QFETCH(QString, name);
    QFETCH(QPoint, hotSpot);
    const QCursor cursor = CursorDatabaseImpl::Instance()->cursor(name);
    // Checked first because QCursor has a bitmap and a mask only for this shape; for a standard
    // shape the calls below would return null ones.
    QCOMPARE(cursor.shape(), Qt::BitmapCursor);
    QCOMPARE(cursor.hotSpot(), hotSpot);
    QCOMPARE(cursor.bitmap(Qt::ReturnByValue).size(), QSize(32, 32));
    // The background is masked away; the drawing under the hot spot's neighbourhood is not empty.
    const QImage mask = cursor.mask(Qt::ReturnByValue).toImage();
    // A mask bit of 0 lies outside the cursor's shape, so the top left corner must hold 0. The
    // count below uses that corner as its sample of the background.
    QCOMPARE(mask.pixelIndex(0, 0) == 0 || mask.pixel(0, 0) == mask.color(0), true);
    // Counts the pixels that differ from the corner over the whole mask, 32 * 32 = 1024. A uniform
    // mask, empty or full, would give 0.
    int shown = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x)
            shown += mask.pixel(x, y) != mask.pixel(0, 0);
    }
    QVERIFY(shown > 20);
}

void TestPixmapDatabases::cursorNamesAreExact()
{
    // Unlike marker names, cursor names mind case: "pencil" exists, "Pencil" does not. A miss is
    // logged and gives the arrow cursor.
    QTest::ignoreMessage(QtDebugMsg, "CursorDatabase Internal: Failed to find cursor Pencil.");
    QCOMPARE(CursorDatabaseImpl::Instance()->cursor(QStringLiteral("Pencil")).shape(), Qt::ArrowCursor);
    // Goes into the shared instance and stays there until cleanupTestCase() destroys it.
    CursorDatabaseImpl::Instance()->insert(QStringLiteral("cross"), QCursor(Qt::CrossCursor));
    QCOMPARE(CursorDatabaseImpl::Instance()->cursor(QStringLiteral("cross")).shape(), Qt::CrossCursor);
}

// Creates the application object before the slots run; QPixmap and QCursor need one.
QTEST_MAIN(TestPixmapDatabases)
#include "tst_pixmapdatabases.moc"
