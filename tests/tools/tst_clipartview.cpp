/*
 * Checks a folder icon view against real folders on disk. The test cases fill a temporary folder
 * with generated pictures and text files, point a view at it with setDirPath, and compare labels,
 * paths and icon pixels with what should have been built. Feature flags, options, the pixmap
 * lookup and the URL opener are process-wide, so initTestCase sets them up before any test, and
 * tests that change the flags or the opener put them back at the end. Several cases rely on the
 * view handling events while it reads, which lets a zero timer interrupt a call that has not yet
 * returned.
 */
#include "app/env/appenv.h"
#include "app/options/optionkeys.h"
#include "foundation/features/featuremanager.h"
#include "foundation/settingssandbox.h"
#include "icons/pixmapdatabase.h"
#include "richtext/openurl.h"
#include "tools/clipart/cliparticonview.h"
#include "tools/clipart/clipartviewoptionssettingscontainer.h"
#include "widgets/namedpixmap.h"

#include <QApplication>
#include <QMimeData>
#include <QPainter>
#include <QProgressDialog>
#include <QScroller>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <memory>

using Velto::ClipartView::ClipartIconView;
using Velto::ClipartView::ClipartIconViewItem;
using Velto::ClipartViewOptionsUI::ClipartViewOptionsSettingsContainer;
using Velto::FeatureMan::FeatureManager;
using Velto::VeltoBase::AppEnv;

namespace {

// Handed by address to runSandboxedTest in main and read back in initTestCase as the value for
// TMPDIR.
QByteArray sandboxTmp;
const QString dataDir = QStringLiteral(VELTO_TEST_DATA_DIR);

// PNG is lossless and Format_RGB32 has no alpha, so a probed icon pixel can be compared with the
// exact fill colour.
void writePicture(const QString &path, const QColor &colour, const QSize &size = QSize(40, 40))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QVERIFY2(image.save(path, "PNG"), qPrintable(path));
}

// With no bytes given the content is plain text, which makes a file that cannot be decoded
// whatever its suffix says.
void writeFile(const QString &path, const QByteArray &bytes = "text")
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write(bytes);
}

// Builds a folder tree from "name" entries: a trailing "/" makes a folder, ".png" a picture whose
// colour follows its first letter (r, g, b, y; others grey), anything else a small text file.
void makeEntries(const QString &root, const QStringList &entries)
{
    for (const QString &entry : entries) {
        const QString path = root + '/' + entry;
        if (entry.endsWith('/')) {
            QVERIFY(QDir().mkpath(path));
            continue;
        }
        // Parent folders are made on the way, so "de/dog.png" works without a "de/" entry before
        // it.
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (entry.endsWith(".png")) {
            // The letter comes from the file name and not from the entry, so "folder/red.png" is
            // red and not grey for its "f". Lower-casing lets "A.png" and "a.png" follow the same
            // rule.
            const QChar first = QFileInfo(path).fileName().at(0).toLower();
            const QColor colour = first == 'r' ? Qt::red
                : first == 'g'                 ? Qt::green
                : first == 'b'                 ? Qt::blue
                : first == 'y'                 ? Qt::yellow
                                               : Qt::gray;
            writePicture(path, colour);
        } else {
            writeFile(path);
        }
    }
}

std::unique_ptr<ClipartIconView> shownView()
{
    auto view = std::make_unique<ClipartIconView>(nullptr, QStringLiteral("de"));
    view->resize(600, 400);
    view->show();
    return view;
}

QStringList itemTexts(const ClipartIconView &view)
{
    QStringList texts;
    for (int i = 0; i < view.count(); ++i)
        texts << view.item(i)->text();
    return texts;
}

// The cast is unchecked and relies on the view filling itself with ClipartIconViewItem objects and
// no plain list items.
QStringList itemPaths(const ClipartIconView &view)
{
    QStringList paths;
    for (int i = 0; i < view.count(); ++i)
        paths << static_cast<ClipartIconViewItem *>(view.item(i))->path;
    return paths;
}

// Paths are compared as exact strings, so a folder must be given without a final separator. The
// result is null when no item matches; callers that go on to use the item's text or place check
// that first.
ClipartIconViewItem *itemOf(const ClipartIconView &view, const QString &path)
{
    for (int i = 0; i < view.count(); ++i) {
        auto *item = static_cast<ClipartIconViewItem *>(view.item(i));
        if (item->path == path)
            return item;
    }
    return nullptr;
}

// Dropping the alpha channel gives both sides of a comparison the same format, and a fully
// transparent pixel comes out black. QIcon does not enlarge a pixmap to the requested size, so the
// image can be smaller than asked for.
QImage iconOf(const ClipartIconViewItem *item, const QSize &size)
{
    return item->icon().pixmap(size).toImage().convertToFormat(QImage::Format_RGB32);
}

// The container belongs to AppEnv and is null if it was not registered, which initTestCase rules
// out for the tests that follow.
ClipartViewOptionsSettingsContainer *options()
{
    return AppEnv::instance()->settingsContainer<ClipartViewOptionsSettingsContainer>(
        ClipartViewOptionsSettingsContainer::containerId);
}

// Each call starts again from the master set, so feature 68 is the one flag that can differ from
// it and earlier overrides do not pile up. The override holds for the whole process, which is why
// folderOrder switches it off again.
void setReorderFeature(bool on)
{
    Velto::FeatureMan::Features features = FeatureManager::featureSetFeatures(FeatureManager::VeltoMasterSet);
    features.setFeature(68, on);
    FeatureManager::overrideFeatures(features);
}

} // namespace

// Counts the drags the view starts instead of running them (a running drag waits for a drop).
class DragCountingView : public ClipartIconView
{
public:
    using ClipartIconView::ClipartIconView;
    // Starts at zero for each view, so a test reads it as the number of drags since construction.
    int drags = 0;

protected:
    // The base class would enter a nested drag loop here. Leaving it out lets the simulated mouse
    // moves run to the end.
    void startDrag(Qt::DropActions) override { ++drags; }
};

class TestClipartView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void setDirPathAnnouncesAndRereadsOnlyWhenAsked();
    void folderOrder_data();
    void folderOrder();
    void itemsAreBuiltOnlyWhileVisible();
    void iconSizeAndSettersRebuildOnlyWhenAsked();
    void labels_data();
    void labels();
    void translationsBelongToTheirFolder();
    void thumbnailsComeBeforeDecoding();
    void shapesShowTheirPreview();
    void folderPreviews_data();
    void folderPreviews();
    void dragGivesFileUrlsOrNothing();
    void mouseDragStartsDespiteFlickScrolling();
    void doubleClickOpensOnce_data();
    void doubleClickOpensOnce();
    void newerRequestWins();
    void linksShowAsFoldersWithoutFollowing();
};

void TestClipartView::initTestCase()
{
    // QTemporaryDir places its folder under QDir::tempPath, which reads TMPDIR on Unix, so this
    // has to come before the first temporary folder is made.
    qputenv("TMPDIR", sandboxTmp);
    FeatureManager::create(FeatureManager::VeltoMasterSet);
    Velto::OptionsUI::registerVariableDefs();
    Velto::ClipartViewOptionsUI::registerClipartViewOptions();
    QVERIFY(options());
    Velto::IconDB::PixmapDatabaseImpl::create(2015);
    // The view draws its stock icons by name through this hook. The lambda captures nothing, so it
    // can stay installed for the whole run.
    Velto::UIUtil::setNamedPixmapLookup(
        [](const QString &name) { return Velto::IconDB::PixmapDatabaseImpl::Instance()->pixmap(name); });
    // Later tests compare icons with "blankdoc", and a null pixmap on both sides could hide a
    // failure.
    QVERIFY(!Velto::UIUtil::namedPixmap("blankdoc").isNull());
}

void TestClipartView::setDirPathAnnouncesAndRereadsOnlyWhenAsked()
{
    QTemporaryDir dir;
    makeEntries(dir.path(), { "red.png", "sub/" });
    auto view = shownView();
    // The spies are attached before the first setDirPath, so they see the change from the empty
    // path too.
    QSignalSpy changed(view.get(), &ClipartIconView::dirPathChanged);
    QSignalSpy started(view.get(), &ClipartIconView::refreshStarted);
    QSignalSpy ended(view.get(), &ClipartIconView::refreshEnded);

    view->setDirPath(dir.path());
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toString(), QString(""));
    QCOMPARE(changed.at(0).at(1).toString(), dir.path());
    QCOMPARE(view->count(), 2);
    // The number of rebuilds is left open here; the rule is that each start has its matching end.
    QCOMPARE(started.count(), ended.count());

    // Asking for the folder already shown must neither read it again nor announce a change.
    const int startedBefore = started.count();
    view->setDirPath(dir.path());
    QCOMPARE(started.count(), startedBefore);
    QCOMPARE(changed.count(), 1);

    makeEntries(dir.path(), { "green.png" });
    // The second argument forces the read. The path stays the same, so dirPathChanged remains at 1
    // while the count goes from 2 to 3 with green.png.
    view->setDirPath(dir.path(), true);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(view->count(), 3);
    QCOMPARE(started.count(), ended.count());

    // A folder that cannot be read shows nothing.
    view->setDirPath(dir.filePath("missing"));
    QCOMPARE(view->count(), 0);
}

void TestClipartView::folderOrder_data()
{
    QTest::addColumn<bool>("reorder");
    QTest::addColumn<QStringList>("order");
    // The first row is a case-sensitive order with files and folders mixed: "Zebra" stands before
    // "animals" because capitals sort ahead of small letters. The hidden picture is absent. In the
    // second row the category folders come in a fixed order, and both the pictures and "Zebra"
    // drop out.
    QTest::newRow("read from disk") << false
                                    << QStringList { "A.png", "Zebra", "animals", "b.png", "food", "shapes" };
    QTest::newRow("category folders") << true << QStringList { "shapes", "animals", "food" };
}

void TestClipartView::folderOrder()
{
    QFETCH(bool, reorder);
    QFETCH(QStringList, order);
    QTemporaryDir dir;
    makeEntries(dir.path(), { "b.png", "A.png", "animals/", "food/", "Zebra/", "shapes/", ".hidden.png" });
    // Named as the option names it, with a final separator.
    options()->setClipartViewDefaultFolder(dir.path() + '/');
    // The flag is set before the view reads the folder, since the order is settled during that
    // read.
    setReorderFeature(reorder);
    auto view = shownView();
    view->setDirPath(dir.path());
    // Bare names are compared because the temporary folder has a different path on each run.
    QStringList names;
    for (const QString &path : itemPaths(*view))
        names << QFileInfo(path).fileName();
    QCOMPARE(names, order);
    setReorderFeature(false);
}

void TestClipartView::itemsAreBuiltOnlyWhileVisible()
{
    QTemporaryDir dir;
    makeEntries(dir.path(), { "red.png", "blue.png" });
    // Built directly and not through shownView, because the view must still be hidden when it gets
    // its folder.
    ClipartIconView view(nullptr, "de");
    view.setDirPath(dir.path());
    // The hidden view already knows both names but holds no items. Showing it and refreshing turns
    // the names into items.
    QCOMPARE(view.fileNames().size(), 2);
    QCOMPARE(view.count(), 0);
    view.show();
    view.refresh();
    QCOMPARE(view.count(), 2);
}

void TestClipartView::iconSizeAndSettersRebuildOnlyWhenAsked()
{
    QTemporaryDir dir;
    makeEntries(dir.path(), { "red.png" });
    auto view = shownView();
    QCOMPARE(view->iconSize(), QSize(50, 50));
    QCOMPARE(view->viewMode(), QListView::IconMode);
    QCOMPARE(view->movement(), QListView::Static);
    QVERIFY(view->dragEnabled());
    QVERIFY(view->viewport()->testAttribute(Qt::WA_AcceptTouchEvents));
    QVERIFY(QScroller::hasScroller(view->viewport()));
    view->setDirPath(dir.path());
    QSignalSpy started(view.get(), &ClipartIconView::refreshStarted);

    // A size of 8 by 8 is refused and the 50 by 50 from construction stays, while 60 by 60 is
    // taken over. Neither call rebuilds, since automatic refresh has not been switched on yet.
    view->setFileIconSize(QSize(8, 8));
    QCOMPARE(view->fileIconSize(), QSize(50, 50));
    view->setFileIconSize(QSize(60, 60));
    QCOMPARE(view->iconSize(), QSize(60, 60));
    QCOMPARE(started.count(), 0);

    view->setAutoRefresh(true);
    view->setFileIconSize(QSize(70, 70));
    QCOMPARE(started.count(), 1);
    // Repeating 70 by 70, asking for names and asking for four preview images must leave the count
    // at 1. Turning the names off is a real change and brings it to 2.
    view->setFileIconSize(QSize(70, 70));
    view->setShowFileNames(true);
    view->setMaxNoImages(4);
    QCOMPARE(started.count(), 1);
    view->setShowFileNames(false);
    QCOMPARE(started.count(), 2);
    // A picture without a visible name still has its item; just the text is empty.
    QCOMPARE(itemTexts(*view), QStringList { "" });
}

// Each row gives one directory entry, the two label switches and the texts expected. Digits at the
// end of the base name are dropped, so "apple2.png" becomes "apple" or "apple.png". The switches
// act on pictures: "track3.mp3" shows "track.mp3" with both of them off.
void TestClipartView::labels_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("names");
    QTest::addColumn<bool>("extensions");
    QTest::addColumn<QStringList>("texts"); // empty: no item
    QTest::newRow("picture, name without digits") << "apple2.png" << true << false << QStringList { "apple" };
    QTest::newRow("picture with extension") << "apple2.png" << true << true << QStringList { "apple.png" };
    QTest::newRow("picture without names") << "apple2.png" << false << true << QStringList { "" };
    QTest::newRow("other file keeps its suffix")
        << "track3.mp3" << false << false << QStringList { "track.mp3" };
    QTest::newRow("folder words apart")
        << "signs_and_symbols/" << true << false << QStringList { "signs and symbols" };
    QTest::newRow("thumbnail file") << "thumbnails-64.sdb" << true << false
                                    << QStringList { "thumbnails.sdb" };
    // Support files, such as this one and the two after it, get no item even with names and
    // extensions shown.
    QTest::newRow("Thumbs.db") << "Thumbs.db" << true << true << QStringList {};
    QTest::newRow("strings.ts") << "strings.ts" << true << true << QStringList {};
    QTest::newRow("translation file") << "filenames_de.qm" << true << true << QStringList {};
    // A file that cannot be decoded is labelled like any other file and keeps its suffix although
    // extensions are off. A shape that cannot be read gets no item at all.
    QTest::newRow("unreadable picture") << "broken.png" << true << false << QStringList { "broken.png" };
    QTest::newRow("unreadable shape") << "bad.shape" << true << false << QStringList {};
    QTest::newRow("too large to decode") << "huge.png" << true << false << QStringList { "huge.png" };
}

void TestClipartView::labels()
{
    QFETCH(QString, entry);
    QFETCH(bool, names);
    QFETCH(bool, extensions);
    QFETCH(QStringList, texts);
    QTemporaryDir dir;
    // These three need content that contradicts their names, and makeEntries would write a valid
    // PNG for "broken.png". The huge picture is valid but one pixel wider than the limit; a height
    // of 1 keeps it small on disk.
    if (entry == "broken.png" || entry == "bad.shape" || entry == "Thumbs.db")
        writeFile(dir.filePath(entry), "not what the name says");
    else if (entry == "huge.png")
        writePicture(dir.filePath(entry), Qt::red, QSize(ClipartIconView::maximumPictureSide + 1, 1));
    else
        makeEntries(dir.path(), { entry });
    auto view = shownView();
    // Both switches are set before the folder, so the one read that follows already uses them.
    view->setShowFileNames(names);
    view->setShowFileExtensions(extensions);
    view->setDirPath(dir.path());
    QCOMPARE(itemTexts(*view), texts);
    // Pictures that were not decoded show the blank document.
    if (entry == "broken.png" || entry == "huge.png" || entry == "thumbnails-64.sdb") {
        // The expected image is scaled with the same bound and the fast, unsmoothed method so that
        // it can match pixel for pixel. Keeping the aspect ratio may leave it smaller than 50 by
        // 50, so the icon is requested at the size that results.
        const QImage blank = Velto::UIUtil::namedPixmap("blankdoc")
                                 .toImage()
                                 .scaled(QSize(50, 50), Qt::KeepAspectRatio, Qt::FastTransformation)
                                 .convertToFormat(QImage::Format_RGB32);
        QCOMPARE(iconOf(static_cast<ClipartIconViewItem *>(view->item(0)), blank.size()), blank);
    }
}

void TestClipartView::translationsBelongToTheirFolder()
{
    QTemporaryDir dir;
    makeEntries(dir.path(),
        { "de/Animals/", "de/dog.png", "de/cat.png", "de/signs_and_symbols/", "plain/Animals/",
            "plain/dog.png" });
    QVERIFY(QFile::copy(dataDir + "/filenames/filenames_de.qm", dir.filePath("de/filenames_de.qm")));
    auto view = shownView();
    view->setShowFileNames(true);
    view->setShowFileExtensions(false);
    view->setDirPath(dir.filePath("de"));
    // The order follows the names on disk: Animals, cat, dog, signs_and_symbols. "cat" keeps its
    // own name, and the translation file itself is not listed.
    QCOMPARE(itemTexts(*view), (QStringList { "Tiere", "cat", "Hund", "Zeichen und Symbole" }));
    // Leaving the translated folder has to drop its translations, or "Animals" would still read
    // "Tiere" here.
    view->setDirPath(dir.filePath("plain"));
    QCOMPARE(itemTexts(*view), (QStringList { "Animals", "dog" }));
    // A translation file too large to be one is not read.
    makeEntries(dir.path(), { "big/Animals/" });
    QVERIFY(QFile::copy(dataDir + "/filenames/filenames_de.qm", dir.filePath("big/filenames_de.qm")));
    QFile big(dir.filePath("big/filenames_de.qm"));
    // The copy keeps its translations at the front and grows to one byte over the limit, so its
    // length alone decides that it is not read.
    QVERIFY(big.resize(ClipartIconView::maximumTranslationFileSize + 1));
    view->setDirPath(dir.filePath("big"));
    QCOMPARE(itemTexts(*view), QStringList { "Animals" });
    // Going back to the folder whose translations worked above shows that the switch, and not the
    // folder, makes the difference. Underscores still turn into spaces.
    view->setTranslate(false);
    view->setDirPath(dir.filePath("de"));
    QCOMPARE(itemTexts(*view), (QStringList { "Animals", "cat", "dog", "signs and symbols" }));
}

void TestClipartView::thumbnailsComeBeforeDecoding()
{
    QTemporaryDir dir;
    // The cache holds a red "a.png"; the file itself is blue.
    makeEntries(dir.path(), { "cached/b.png", "plain/b.png" });
    // Written by hand because makeEntries would colour "a.png" grey, and the test needs a blue
    // that differs from the red thumbnail.
    writePicture(dir.filePath("cached/a.png"), Qt::blue);
    writePicture(dir.filePath("plain/a.png"), Qt::blue);
    QVERIFY(QFile::copy(dataDir + "/thumbnails/records.sdb", dir.filePath("cached/thumbnails-64.sdb")));
    auto view = shownView();
    view->setShowFileNames(true);
    view->setShowFileExtensions(false);
    view->setDirPath(dir.filePath("cached"));
    const ClipartIconViewItem *cached = itemOf(*view, dir.filePath("cached/a.png"));
    QVERIFY(cached);
    // A thumbnail counts as the picture: no suffix in its label.
    QCOMPARE(cached->text(), QString("a"));
    // The probe is the middle of a 50 by 50 icon. Red can come from the cache alone, since the
    // file holds no red pixel.
    QCOMPARE(iconOf(cached, QSize(50, 50)).pixelColor(25, 25), QColor(Qt::red));
    // A file without thumbnail in the same folder is decoded.
    QCOMPARE(iconOf(itemOf(*view, dir.filePath("cached/b.png")), QSize(50, 50)).pixelColor(25, 25),
        QColor(Qt::blue));

    // The same file name in a folder without a cache must show the file's own blue, so thumbnails
    // of the previous folder may not linger.
    view->setDirPath(dir.filePath("plain"));
    QCOMPARE(iconOf(itemOf(*view, dir.filePath("plain/a.png")), QSize(50, 50)).pixelColor(25, 25),
        QColor(Qt::blue));
}

void TestClipartView::shapesShowTheirPreview()
{
    QTemporaryDir dir;
    QVERIFY(QFile::copy(dataDir + "/shapes/arrow.shape", dir.filePath("arrow.shape")));
    auto view = shownView();
    view->setDirPath(dir.path());
    // With default switches a shape keeps its suffix, unlike a picture.
    QCOMPARE(itemTexts(*view), QStringList { "arrow.shape" });
    const QImage icon = iconOf(static_cast<ClipartIconViewItem *>(view->item(0)), QSize(50, 50));
    QVERIFY(!icon.isNull());
    QVERIFY(icon.height() <= 50);
    // Something of the shape is drawn: the icon is not one colour.
    bool varied = false;
    // Comparing with the corner pixel is enough, because an image of one colour has no pixel that
    // differs from it. Both loops stop at the first difference.
    for (int y = 0; y < icon.height() && !varied; ++y)
        for (int x = 0; x < icon.width() && !varied; ++x)
            varied = icon.pixel(x, y) != icon.pixel(0, 0);
    QVERIFY(varied);
}

// Folder icons are composed from the pictures inside, and the probes show which picture landed in
// which cell. Files are taken in name order, not in the order listed here, so blue comes first,
// then green, then red.
void TestClipartView::folderPreviews_data()
{
    QTest::addColumn<int>("images");
    QTest::addColumn<QStringList>("files");
    // Probes on a 128 by 128 icon: point, then the colour expected there ("" any but red or blue).
    QTest::addColumn<QList<QPoint>>("points");
    QTest::addColumn<QStringList>("colours");
    QTest::newRow("one") << 1 << QStringList { "red.png" } << QList<QPoint> { { 63, 79 }, { 23, 39 } }
                         << QStringList { "red", "black" };
    // The grey is written as QColor(Qt::gray).name() because Qt::gray is #a0a0a4, whereas the
    // colour name "gray" means #808080.
    QTest::newRow("two, second not a picture") << 2 << QStringList { "a.png", "b.txt", "c.png" }
                                               << QList<QPoint> { { 32, 64 }, { 96, 64 }, { 0, 64 } }
                                               << QStringList { QColor(Qt::gray).name(), "", "black" };
    // Blue lies top left, green top right and red bottom left; the fourth cell stays white. Green
    // is spelled "#00ff00" because the colour name "green" is the darker #008000, while the file
    // was filled with Qt::green.
    QTest::newRow("three leave a white cell")
        << 3 << QStringList { "red.png", "green.png", "blue.png" }
        << QList<QPoint> { { 32, 32 }, { 96, 32 }, { 32, 96 }, { 96, 96 }, { 64, 10 } }
        << QStringList { "blue", "#00ff00", "red", "white", "black" };
    // Five pictures compete for four cells, and "zz.png" sorts last, so yellow fills the fourth
    // cell.
    QTest::newRow("four") << 4 << QStringList { "red.png", "green.png", "blue.png", "yellow.png", "zz.png" }
                          << QList<QPoint> { { 32, 32 }, { 96, 32 }, { 32, 96 }, { 96, 96 }, { 100, 127 } }
                          << QStringList { "blue", "#00ff00", "red", "yellow", "black" };
    QTest::newRow("none wanted") << 0 << QStringList { "red.png" } << QList<QPoint> { { 64, 64 } }
                                 << QStringList { "" };
    QTest::newRow("only subfolders") << 4 << QStringList { "inner/" } << QList<QPoint> { { 64, 64 } }
                                     << QStringList { "" };
}

void TestClipartView::folderPreviews()
{
    QFETCH(int, images);
    QFETCH(QStringList, files);
    QFETCH(QList<QPoint>, points);
    QFETCH(QStringList, colours);
    QTemporaryDir dir;
    QStringList entries;
    for (const QString &file : files)
        entries << "folder/" + file;
    makeEntries(dir.path(), entries);
    auto view = shownView();
    // Size and image limit come before setDirPath, so the preview is composed with both in force.
    view->setFileIconSize(QSize(128, 128));
    view->setMaxNoImages(images);
    view->setDirPath(dir.path());
    const ClipartIconViewItem *folder = itemOf(*view, dir.filePath("folder"));
    QVERIFY(folder);
    const QImage icon = iconOf(folder, QSize(128, 128));
    // Checked before probing, since a point such as (100, 127) lies outside a smaller image.
    QCOMPARE(icon.size(), QSize(128, 128));
    for (int i = 0; i < points.size(); ++i) {
        const QColor found = icon.pixelColor(points.at(i));
        if (colours.at(i).isEmpty()) {
            QVERIFY2(found != QColor(Qt::red) && found != QColor(Qt::blue), qPrintable(found.name()));
        } else {
            QCOMPARE(found.name(), QColor(colours.at(i)).name());
        }
    }
}

void TestClipartView::dragGivesFileUrlsOrNothing()
{
    QTemporaryDir dir;
    makeEntries(dir.path(), { "red.png", "blue.png", "sub/" });
    auto view = shownView();
    view->setDirPath(dir.path());
    QCOMPARE(view->mimeTypes(), QStringList { "text/uri-list" });
    const QModelIndex red = view->model()->index(view->row(itemOf(*view, dir.filePath("red.png"))), 0);
    const QModelIndex blue = view->model()->index(view->row(itemOf(*view, dir.filePath("blue.png"))), 0);
    const QModelIndex sub = view->model()->index(view->row(itemOf(*view, dir.filePath("sub"))), 0);

    // QAbstractItemModel::mimeData hands the object to its caller, hence the owning pointers.
    std::unique_ptr<QMimeData> one(view->model()->mimeData({ red }));
    QVERIFY(one);
    QCOMPARE(one->urls(), QList<QUrl> { QUrl::fromLocalFile(dir.filePath("red.png")) });
    QVERIFY(one->hasFormat("text/uri-list"));
    std::unique_ptr<QMimeData> two(view->model()->mimeData({ red, blue }));
    QCOMPARE(two->urls().size(), 2);
    // One folder in the selection voids the whole drag: the result is null, not a list with
    // red.png alone.
    std::unique_ptr<QMimeData> withFolder(view->model()->mimeData({ red, sub }));
    QVERIFY(!withFolder);
}

void TestClipartView::mouseDragStartsDespiteFlickScrolling()
{
    QTemporaryDir dir;
    makeEntries(dir.path(), { "red.png" });
    DragCountingView view(nullptr, "de");
    view.resize(400, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.setDirPath(dir.path());
    // Lets pending layout work finish, so that visualItemRect gives the item's final place for the
    // press.
    QCoreApplication::processEvents();
    const QPoint start = view.visualItemRect(view.item(0)).center();
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, start);
    for (int step = 1; step <= 10; ++step) {
        // The event is built by hand so that it reports the left button as held, without which the
        // view would see plain hovering. Ten steps of 5 pixels make 50, well past Qt's usual drag
        // distance of 10.
        QMouseEvent move(
            QEvent::MouseMove, start + QPoint(step * 5, 0), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &move);
    }
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, start + QPoint(50, 0));
    // Ten moves must still give one drag. Zero would mean that the scroller had taken the gesture
    // for itself.
    QCOMPARE(view.drags, 1);
}

// The opened count is for the whole gesture, a click followed by a double click. A document
// therefore has to open once and not twice, while a picture opens nothing and a folder is entered.
void TestClipartView::doubleClickOpensOnce_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("opened");
    QTest::addColumn<bool>("entersFolder");
    QTest::newRow("picture") << "red.png" << 0 << false;
    QTest::newRow("document") << "essay.doc" << 1 << false;
    QTest::newRow("folder") << "sub/" << 0 << true;
}

void TestClipartView::doubleClickOpensOnce()
{
    QFETCH(QString, entry);
    QFETCH(int, opened);
    QFETCH(bool, entersFolder);
    QTemporaryDir dir;
    makeEntries(dir.path(), { entry, "sub/inner.png" });
    QList<QUrl> urls;
    // The opener records the address in place of launching a program. It refers to the local list,
    // so it is removed again before the test returns.
    Velto::UIUtil::setUrlOpener([&urls](const QUrl &url) {
        urls << url;
        return true;
    });
    auto view = shownView();
    view->setDirPath(dir.path());
    QString path = dir.filePath(entry);
    // Entries name folders with a final "/", but item paths carry none; "sub/" has to become "sub"
    // before the lookup.
    if (path.endsWith('/'))
        path.chop(1);
    ClipartIconViewItem *item = itemOf(*view, path);
    QVERIFY(item);
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    QCoreApplication::processEvents();
    const QPoint centre = view->visualItemRect(item).center();
    // As a person double-clicks: a click, then the second press that the system reports as double.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, centre);
    QCOMPARE(urls.size(), opened);
    if (opened)
        QCOMPARE(urls.at(0), QUrl::fromLocalFile(path));
    QCOMPARE(view->dirPath(), entersFolder ? path : dir.path());
    Velto::UIUtil::setUrlOpener(nullptr);
}

void TestClipartView::newerRequestWins()
{
    QTemporaryDir dir;
    QStringList many;
    // Two padded digits give pic00 to pic39. Forty files leave the read enough entries to be
    // interrupted between two of them.
    for (int i = 0; i < 40; ++i)
        many << QString("old/pic%1.png").arg(i, 2, 10, QChar('0'));
    makeEntries(dir.path(), many + QStringList { "new/red.png" });
    auto view = shownView();
    QSignalSpy ended(view.get(), &ClipartIconView::refreshEnded);
    // The other folder is asked for while the first one is being read.
    QTimer::singleShot(0, view.get(), [&] { view->setDirPath(dir.filePath("new")); });
    view->setDirPath(dir.filePath("old"));
    // The outer call was for "old", yet by the time it returns the view has to hold the folder
    // asked for later, with none of the old items mixed in.
    QCOMPARE(view->dirPath(), dir.filePath("new"));
    QCOMPARE(itemPaths(*view), QStringList { dir.filePath("new/red.png") });
    QCOMPARE(view->fileNames().size(), 1);

    // A stop request ends the rebuild at its next entry, keeping what was built.
    view->setDirPath(dir.filePath("old"));
    QCOMPARE(view->count(), 40);
    // The timer is queued before refresh blocks, so it fires when the rebuild next handles events.
    // How many items exist by then is open, hence the check for fewer than 40.
    QTimer::singleShot(0, view.get(), [&] { view->stopRefresh(); });
    view->refresh();
    QVERIFY(view->count() < 40);

    // Abort in the progress dialog ends the rebuild the same way.
    QTimer::singleShot(0, view.get(), [&] {
        if (auto *progress = view->findChild<QProgressDialog *>())
            progress->cancel();
    });
    view->refresh();
    QVERIFY(view->count() < 40);
    // The dialog has to be gone after an abort, or the next search for a child dialog would find a
    // stale one.
    QVERIFY(!view->findChild<QProgressDialog *>());

    // The window goes while its folder is read: the read ends without touching it.
    ClipartIconView *doomed = view.release();
    // Ownership has been released, so this timer is the one place that deletes the view. After the
    // setDirPath below returns, the pointer must not be used again.
    QTimer::singleShot(0, doomed, [doomed] { delete doomed; });
    doomed->setDirPath(dir.filePath("new"));
}

void TestClipartView::linksShowAsFoldersWithoutFollowing()
{
    QTemporaryDir dir;
    makeEntries(dir.path(), { "loop/red.png" });
    // The link leads back to the folder that contains it, so a view that followed links could go
    // round in circles.
    QVERIFY(QFile::link(dir.filePath("loop"), dir.filePath("loop/again")));
    QVERIFY(QFile::link(dir.filePath("loop/red.png"), dir.filePath("loop/picture-link.png")));
    auto view = shownView();
    view->setDirPath(dir.filePath("loop"));
    // One real picture and two links make three items.
    QCOMPARE(view->count(), 3);
    const QImage folder = Velto::UIUtil::namedPixmap("folder")
                              .toImage()
                              .scaled(QSize(50, 50), Qt::KeepAspectRatio, Qt::FastTransformation)
                              .convertToFormat(QImage::Format_RGB32);
    QCOMPARE(iconOf(itemOf(*view, dir.filePath("loop/again")), folder.size()), folder);
    // Even a link to a picture shows the plain folder icon and not the red of its target.
    QCOMPARE(iconOf(itemOf(*view, dir.filePath("loop/picture-link.png")), folder.size()), folder);
}

// The address of sandboxTmp goes along because initTestCase, which takes no arguments, needs its
// content.
int main(int argc, char **argv)
{
    return runSandboxedTest<QApplication, TestClipartView>(argc, argv, &sandboxTmp);
}

#include "tst_clipartview.moc"
