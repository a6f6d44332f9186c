/*
 * Checks the editor for image ideas: still pictures, animations, zoom, loading, saving, the
 * clipboard and locking. ImageFixture puts an editor in a host widget over a live document, and
 * the tests press its named buttons, then compare the idea, the shown pixmap and the number of
 * undo steps. File choosers and message boxes are answered by scripts that must be loaded before
 * the click, since the dialog runs within it. Saved files are read back with Pillow, so the result
 * does not rest on the Qt image code that wrote it.
 */
#include "app/env/appenv.h"
#include "document/ideas/ideanode.h"
#include "document/livedocument.h"
#include "document/styles/documentsettings.h"
#include "editors/images/ideaimageedit.h"
#include "editors/references/ideabibrefedit.h"
#include "editors/windows/ideaeditorfactories.h"
#include "foundation/features/featuremanager.h"
#include "foundation/gui/imageinfo.h"
#include "foundation/settingssandbox.h"
#include "widgets/dialogscript.h"
#include "widgets/filedialogscript.h"
#include "widgets/images/imageutils.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMovie>
#include <QProcess>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using Velto::DocUI::IdeaImageEdit;
using Velto::Document::IdeaNode;
using Velto::FeatureMan::FeatureManager;
using Velto::UIUtil::DialogScript;
using Velto::UIUtil::FileDialogScript;

namespace {

// Filled through the pointer given in main, then exported as TMPDIR before the temporary directory
// of the tests is made.
QByteArray sandboxTmp;

QString fixture(const char *name)
{
    // The directory macro is a string literal, which the compiler joins with the folder part.
    return QStringLiteral(VELTO_TEST_DATA_DIR "/images/") + QString::fromLatin1(name);
}

QByteArray fixtureBytes(const char *name)
{
    QFile file(fixture(name));
    // A file that cannot be opened gives an empty array, which then fails the comparison or the
    // movie check that uses it.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QImage filled(int width, int height, Qt::GlobalColor color)
{
    // One solid colour without an alpha channel, so a test can recognise the picture by its size
    // alone.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// The editor's own field of that name, not the one of its reference editor.
template <class T> T *child(const QWidget &edit, const char *name)
{
    // findChildren() also descends into the reference editor, which may hold fields with the same
    // object names.
    for (T *found : edit.findChildren<T *>(QString::fromLatin1(name))) {
        QObject *up = found->parent();
        // Climbs from the found widget until it meets either the editor itself or a reference
        // editor. Ending at a reference editor means the field belongs to that one, and the search
        // goes on.
        while (up && up != &edit && !qobject_cast<Velto::DocUI::IdeaBibRefEdit *>(up))
            up = up->parent();
        if (up == &edit)
            return found;
    }
    return nullptr;
}

QSize shownSize(const IdeaImageEdit &edit)
{
    // The size of the scaled pixmap that the label holds, not of the label, which the layout may
    // stretch.
    return child<QLabel>(edit, "imageTL")->pixmap(Qt::ReturnByValue).size();
}

// Format, width, height and frame count of a picture file as Pillow reads it.
QString pillowReads(const QString &path)
{
    QProcess python;
    // The path travels as an argument and not inside the script text, so quotes or blanks in it
    // need no escaping. Formats without a frame count report 1.
    python.start(QStringLiteral("/usr/bin/python3"),
        { QStringLiteral("-c"),
            QStringLiteral("import sys\nfrom PIL import Image\nim = Image.open(sys.argv[1])\n"
                           "print(im.format, im.size[0], im.size[1], getattr(im, 'n_frames', 1))"),
            path });
    // After 60 seconds the result is a sentence that matches no expected value, so the comparison
    // fails with a readable reason.
    if (!python.waitForFinished(60000))
        return QStringLiteral("python did not finish");
    // Error output is appended, so a Python exception appears in the failed comparison. A good
    // file gives something like "PNG 24 12 1".
    return QString::fromUtf8(python.readAllStandardOutput()).trimmed()
        + QString::fromUtf8(python.readAllStandardError()).trimmed();
}

// An image idea of a live document with a window-form editor over it.
struct ImageFixture
{
    explicit ImageFixture(bool embedded = false)
    {
        idea = doc.addIdea(IdeaNode::typeCodeOf(IdeaNode::ImageIdea));
        idea->setTitle_p(QStringLiteral("Harbour"));
        // Leaves the count at zero, so that steps() counts from the first action of a test.
        doc.undoStack()->clear();
        auto *layout = new QVBoxLayout(&host);
        // The editor is a child of host and is deleted with it.
        edit = new IdeaImageEdit(idea, &host, embedded, true, true, nullptr);
        layout->addWidget(edit);
        // A fixed size gives the autofit zoom a known amount of room.
        host.resize(600, 500);
    }
    void show()
    {
        host.show();
        // A failed check here leaves show() alone. The calling test is marked as failed but goes
        // on with its next line.
        QVERIFY(QTest::qWaitForWindowExposed(&host));
    }
    // Undone commands are included, so the number does not fall after an undo.
    int steps() const { return doc.undoStack()->count(); }

    // Declared before host, so it is destroyed after it and the editor never sees its document go
    // first.
    LiveDocument doc;
    IdeaNode *idea = nullptr;
    QWidget host;
    IdeaImageEdit *edit = nullptr;
};

} // namespace

// The image idea editor over live image ideas: pictures, animations, zoom, files and the clipboard.
class TestIdeaImageEdit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void formFollowsTheIdeaAndWritesThroughItsSetters();
    void stillPictureIsDescribedAndANullOneChangesNothing();
    void animationShowsFramePausedAndSteps_data();
    void animationShowsFramePausedAndSteps();
    void zoomButtonsAndPercentages();
    void embeddedFormFitsTheWidthAndNeverEnlarges();
    void browseLoadsAnimationOrStill_data();
    void browseLoadsAnimationOrStill();
    void badFilesGiveTheLoadMessageAndChangeNothing_data();
    void badFilesGiveTheLoadMessageAndChangeNothing();
    void savesStillsAndAnimations();
    void saveFailuresAreReported();
    void copyAndPaste();
    void lockedIdeaMakesTheEditorReadOnly();
    void styleChangeNeverWritesASet();

private:
    // Holds the files that the bad-file rows write. They must last until those rows have run, so
    // the directory belongs to the test object and not to a single test.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestIdeaImageEdit::initTestCase()
{
    qputenv("TMPDIR", sandboxTmp);
    FeatureManager::create(FeatureManager::VeltoMasterSet);
    Velto::VeltoBase::AppEnv::instance();
    // Made after TMPDIR is set, so it lies inside the sandbox.
    m_dir = std::make_unique<QTemporaryDir>();
}

void TestIdeaImageEdit::formFollowsTheIdeaAndWritesThroughItsSetters()
{
    ImageFixture f;
    auto *title = child<QLineEdit>(*f.edit, "titleLE");
    auto *caption = child<QLineEdit>(*f.edit, "captionLE");
    auto *sets = child<QComboBox>(*f.edit, "imageSetCB");
    auto *tabs = child<QTabWidget>(*f.edit, "tabWidget");
    QCOMPARE(f.steps(), 0);
    QCOMPARE(title->text(), QStringLiteral("Harbour"));
    // The editor passes the idea's title on to the window it sits in.
    QCOMPARE(f.host.windowTitle(), QStringLiteral("Harbour"));
    QCOMPARE(tabs->count(), 2);
    QCOMPARE(tabs->tabText(1), QStringLiteral("&Reference"));
    QVERIFY(f.edit->referenceEditor());
    QCOMPARE(child<QToolButton>(*f.edit, "saveAsTB")->toolTip(), QStringLiteral("Save Image As..."));
    QVERIFY(sets->count() > 1);
    // Each entry carries its own index as data, so the stored set number and the box position can
    // be used for one another.
    for (int i = 0; i < sets->count(); ++i)
        QCOMPARE(sets->itemData(i).toInt(), i);
    QCOMPARE(sets->currentData().toInt(), f.idea->imageSet());

    title->setText(QStringLiteral("Port"));
    // setText() alone does not emit editingFinished, the signal that makes the form write the
    // field, so it is emitted by hand.
    emit title->editingFinished();
    caption->setText(QStringLiteral("At dawn"));
    emit caption->editingFinished();
    sets->setCurrentIndex(1);
    QCOMPARE(f.idea->title(), QStringLiteral("Port"));
    QCOMPARE(f.idea->caption(), QStringLiteral("At dawn"));
    QCOMPARE(f.idea->imageSet(), 1);
    QCOMPARE(f.host.windowTitle(), QStringLiteral("Port"));
    // Title, caption and image set make one step each. The title is left in place by the two undos
    // that follow.
    QCOMPARE(f.steps(), 3);

    f.doc.undoStack()->undo();
    f.doc.undoStack()->undo();
    // The undos go backwards: first the set returns to 0, then the caption to empty. The widgets
    // have to follow without writing again.
    QCOMPARE(sets->currentData().toInt(), 0);
    QCOMPARE(caption->text(), QString());
    QCOMPARE(f.steps(), 3);

    // Without the reference page there is one tab.
    IdeaImageEdit plain(f.idea, nullptr, false, true, false, nullptr);
    QCOMPARE(child<QTabWidget>(plain, "tabWidget")->count(), 1);
    QVERIFY(!plain.referenceEditor());
}

void TestIdeaImageEdit::stillPictureIsDescribedAndANullOneChangesNothing()
{
    ImageFixture f;
    const QImage picture = filled(40, 30, Qt::green);
    // The image is set with the editor already open, so the label, the zoom and the information
    // line must all be refreshed by the change.
    f.idea->setImage(picture);
    auto *info = child<QLabel>(*f.edit, "imageSizeTL");
    QCOMPARE(child<QLabel>(*f.edit, "imgSzTL")->text(), QStringLiteral("Image Information:"));
    using Velto::UIUtil::ImageUtils;
    QCOMPARE(info->text(),
        QStringLiteral("%1 %2 (%3)")
            .arg(ImageUtils::sizeText(picture), ImageUtils::formatDescription(picture),
                ImageUtils::byteCountText(picture)));
    QVERIFY(info->text().startsWith(QStringLiteral("40x30 ")));
    QVERIFY(child<QSpinBox>(*f.edit, "frameNoSB")->isHidden());
    QVERIFY(child<QToolButton>(*f.edit, "startStopTB")->isHidden());
    QCOMPARE(f.edit->picture().size(), QSize(40, 30));

    const QSize shown = shownSize(*f.edit);
    const double factor = f.edit->zoomFactor();
    // A null image leaves the editor with its last picture: pixmap, zoom and information text are
    // compared with the values taken just before.
    f.idea->setImage(QImage());
    QCOMPARE(f.edit->picture().size(), QSize(40, 30));
    QCOMPARE(shownSize(*f.edit), shown);
    QCOMPARE(f.edit->zoomFactor(), factor);
    QVERIFY(info->text().startsWith(QStringLiteral("40x30 ")));
}

void TestIdeaImageEdit::animationShowsFramePausedAndSteps_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("rate");
    // Frames that last 100 ms give 1000 / 100 = 10 frames per second. The timer interval is
    // checked against the same figure.
    QTest::newRow("gif") << QStringLiteral("three-frames.gif") << QStringLiteral("gif")
                         << QStringLiteral("10 fps");
    // The MNG reader's delays follow its own clock: the rate is not checked.
    QTest::newRow("mng") << QStringLiteral("three-frames.mng") << QStringLiteral("mng") << QString();
}

void TestIdeaImageEdit::animationShowsFramePausedAndSteps()
{
    QFETCH(QString, file);
    QFETCH(QString, format);
    QFETCH(QString, rate);
    ImageFixture f;
    f.show();
    f.idea->setMovie(fixtureBytes(file.toLatin1().constData()));
    QMovie *movie = f.edit->movie();
    QVERIFY(movie);
    // Frames are numbered from 0, so three frames end at 2.
    QCOMPARE(child<QSpinBox>(*f.edit, "frameNoSB")->maximum(), 2);
    QVERIFY(f.edit->cachesAllFrames());
    QCOMPARE(child<QLabel>(*f.edit, "imgSzTL")->text(), QStringLiteral("Animation Information:"));
    const QString info = child<QLabel>(*f.edit, "imageSizeTL")->text();
    // Checks just the part that holds for both formats. The full text, with the rate, is compared
    // below for the row that has one.
    QVERIFY2(info.startsWith(QStringLiteral("16x16 %1 (3 frames").arg(format)), qPrintable(info));
    if (!rate.isEmpty()) {
        QCOMPARE(info, QStringLiteral("16x16 %1 (3 frames, %2)").arg(format, rate));
        QCOMPARE(f.edit->frameTimer()->interval(), 100);
    }
    auto *frame = child<QSpinBox>(*f.edit, "frameNoSB");
    QVERIFY(frame->isVisible());
    QCOMPARE(frame->maximum(), 2);
    // A new animation is shown but not started: frame 0, which is red at its centre.
    QCOMPARE(movie->currentFrameNumber(), 0);
    QVERIFY(!f.edit->isPlaying());
    QCOMPARE(f.edit->picture().toImage().pixelColor(8, 8), QColor(Qt::red));

    // Playing steps frame by frame under the editor's timer and wraps round.
    QTest::mouseClick(child<QToolButton>(*f.edit, "startStopTB"), Qt::LeftButton);
    QVERIFY(f.edit->isPlaying());
    // Starting from frame 0, four ticks pass the last frame once: 1, 2, back to 0, then 1.
    const QVector<int> expected { 1, 2, 0, 1 };
    for (int number : expected) {
        // QTimer::timeout is a private signal and cannot be emitted from outside. Invoking it by
        // name steps one frame at once, with no wait for the real interval.
        QVERIFY(QMetaObject::invokeMethod(f.edit->frameTimer(), "timeout"));
        QCOMPARE(movie->currentFrameNumber(), number);
        QCOMPARE(frame->value(), number);
    }
    // The last of the four ticks ended on frame 1, which is green, so the picture has moved along
    // with the number.
    QCOMPARE(f.edit->picture().toImage().pixelColor(8, 8), QColor(Qt::green));
    // A click on the picture pauses, another plays again; hiding pauses.
    QTest::mouseClick(child<QLabel>(*f.edit, "imageTL"), Qt::LeftButton);
    QVERIFY(!f.edit->isPlaying());
    QTest::mouseClick(child<QLabel>(*f.edit, "imageTL"), Qt::LeftButton);
    QVERIFY(f.edit->isPlaying());
    f.host.hide();
    QVERIFY(!f.edit->isPlaying());
    // The host was hidden above and must be visible again before the spin box can take focus and
    // keys.
    f.show();

    // Stepping below 0 shows the last frame, the spin box stops at the last one.
    frame->setValue(0);
    QCOMPARE(movie->currentFrameNumber(), 0);
    frame->setFocus();
    // One step down from 0 wraps to frame 2, but one step up from 2 stays there. The wrap works in
    // one direction.
    QTest::keyClick(frame, Qt::Key_Down);
    QCOMPARE(movie->currentFrameNumber(), 2);
    QCOMPARE(frame->value(), 2);
    QTest::keyClick(frame, Qt::Key_Up);
    QCOMPARE(frame->value(), 2);
    QCOMPARE(movie->currentFrameNumber(), 2);

    // A caption edit is a content change that leaves the animation where it is.
    f.idea->setCaption(QStringLiteral("waves"));
    // The same QMovie object must still be in use. Rebuilding it for a caption change would jump
    // back to frame 0.
    QCOMPARE(f.edit->movie(), movie);
    QCOMPARE(movie->currentFrameNumber(), 2);

    // Undo brings back the still state: no animation.
    f.doc.undoStack()->undo();
    f.doc.undoStack()->undo();
    QVERIFY(f.idea->movie().isEmpty());
    QVERIFY(!f.edit->movie());
    QVERIFY(frame->isHidden());
}

void TestIdeaImageEdit::zoomButtonsAndPercentages()
{
    ImageFixture f;
    f.idea->setImage_p(filled(100, 50, Qt::blue));
    f.doc.undoStack()->clear();
    f.show();
    auto *zoom = child<QComboBox>(*f.edit, "zoomPercentCB");
    QCOMPARE(zoom->currentText(), QStringLiteral("Autofit"));
    // Autofit enlarges the small picture to the area.
    QVERIFY(f.edit->zoomFactor() > 1.0);
    const QSize area = child<QScrollArea>(*f.edit, "imageSA")->size();
    // The scaled picture has to fit the area and touch it in one direction. Both checks together
    // pin the autofit size without naming a number.
    QVERIFY(shownSize(*f.edit).width() <= area.width() && shownSize(*f.edit).height() <= area.height());
    QVERIFY(shownSize(*f.edit).width() == area.width() || shownSize(*f.edit).height() == area.height());

    zoom->setFocus();
    // Four entries down from Autofit is the 100% entry. The real key path is used, so the box
    // reacts as it does for a user.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(zoom, Qt::Key_Down);
    QCOMPARE(zoom->currentText(), QStringLiteral("100%"));
    QCOMPARE(f.edit->zoomFactor(), 1.0);
    QCOMPARE(shownSize(*f.edit), QSize(100, 50));

    // Zooming in multiplies by 1.1: 100% becomes 110%, and 100 x 50 becomes 110 x 55. No fixed
    // entry fits, so the value goes into the eighth and last entry, index 7.
    QTest::mouseClick(child<QToolButton>(*f.edit, "zoomInTB"), Qt::LeftButton);
    QCOMPARE(zoom->currentText(), QStringLiteral("110%"));
    QCOMPARE(zoom->currentIndex(), 7);
    QCOMPARE(zoom->count(), 8);
    QCOMPARE(shownSize(*f.edit), QSize(110, 55));
    // Zooming out multiplies by 0.9, so 110% becomes 99% and not 100%. The last entry is reused,
    // which keeps the index at 7.
    QTest::mouseClick(child<QToolButton>(*f.edit, "zoomOutTB"), Qt::LeftButton);
    QCOMPARE(zoom->currentText(), QStringLiteral("99%"));
    QCOMPARE(zoom->currentIndex(), 7);

    // "125%" gives exactly 1.25; zooming in then reads 137%.
    QTest::keyClick(zoom, Qt::Key_Up);
    QTest::keyClick(zoom, Qt::Key_Up);
    QCOMPARE(zoom->currentText(), QStringLiteral("125%"));
    QCOMPARE(f.edit->zoomFactor(), 1.25);
    // 1.25 times 1.1 is 1.375. The text drops the fraction and reads 137%.
    QTest::mouseClick(child<QToolButton>(*f.edit, "zoomInTB"), Qt::LeftButton);
    QCOMPARE(zoom->currentText(), QStringLiteral("137%"));
    // An entry that matches is chosen instead of replacing the last one.
    QTest::mouseClick(child<QToolButton>(*f.edit, "zoomOutTB"), Qt::LeftButton);
    // The factor is kept unrounded between steps: 1.375, 1.2375, 1.11375, shown as 111%. Going on
    // from the displayed 137% would end at 110%.
    QTest::mouseClick(child<QToolButton>(*f.edit, "zoomOutTB"), Qt::LeftButton);
    QCOMPARE(zoom->currentText(), QStringLiteral("111%"));

    QTest::keyClick(zoom, Qt::Key_Home);
    QCOMPARE(zoom->currentText(), QStringLiteral("Autofit"));
    QVERIFY(f.edit->zoomFactor() > 1.0);
}

void TestIdeaImageEdit::embeddedFormFitsTheWidthAndNeverEnlarges()
{
    ImageFixture f(true);
    // Far wider than the 600-pixel host, so the picture has to be scaled down.
    f.idea->setImage_p(filled(3000, 1000, Qt::yellow));
    f.doc.undoStack()->clear();
    f.show();
    auto *area = child<QScrollArea>(*f.edit, "imageSA");
    const int width = area->viewport()->width();
    QVERIFY(width > 0 && width < 3000);
    QCOMPARE(f.edit->zoomFactor(), width / 3000.0);
    // The picture is three times as wide as it is high, so the area takes a third of its width. A
    // viewport of 570 would give a factor of 0.19 and a height of 190.
    QCOMPARE(area->height(), int(width / 3.0));
    QCOMPARE(area->maximumHeight(), int(width / 3.0));
    QVERIFY(!child<QLineEdit>(*f.edit, "titleLE")->isVisible());
    QVERIFY(!child<QTabWidget>(*f.edit, "tabWidget")->tabBar()->isVisible());
    QVERIFY(!child<QComboBox>(*f.edit, "zoomPercentCB")->isVisible());
    QVERIFY(!child<QToolButton>(*f.edit, "zoomInTB")->isVisible());
    // The picture is fitted to the width and the area to its height, so nothing is left to scroll.
    QCOMPARE(area->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(area->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    // Narrower than the area. The factor stops at 1.0 and the area shrinks to the picture's 20
    // pixels.
    f.idea->setImage_p(filled(50, 20, Qt::yellow));
    f.doc.undoStack()->clear();
    QCOMPARE(f.edit->zoomFactor(), 1.0);
    QCOMPARE(shownSize(*f.edit), QSize(50, 20));
    QCOMPARE(area->maximumHeight(), 20);

    // The text view's creator reads its two features at each call.
    Velto::FeatureMan::Features features = FeatureManager::featureSetFeatures(FeatureManager::VeltoMasterSet);
    features.setFeature(139, true);
    features.setFeature(152, false);
    FeatureManager::overrideFeatures(features);
    // Made without a parent, so the unique_ptr has to delete it.
    std::unique_ptr<IdeaImageEdit> body(Velto::DocUI::createIdeaImageEdit(f.idea, nullptr));
    QVERIFY(child<QFrame>(*body, "frameWithInfo")->isHidden());
    QCOMPARE(child<QTabWidget>(*body, "tabWidget")->count(), 1);
    // The two flags are swapped and a second editor is made. The information frame and the
    // reference tab now appear, where the first editor had neither.
    features.setFeature(139, false);
    features.setFeature(152, true);
    FeatureManager::overrideFeatures(features);
    body.reset(Velto::DocUI::createIdeaImageEdit(f.idea, nullptr));
    QVERIFY(!child<QFrame>(*body, "frameWithInfo")->isHidden());
    QCOMPARE(child<QTabWidget>(*body, "tabWidget")->count(), 2);
    // The override is global. Without this line the tests that run later would see the swapped
    // flags.
    FeatureManager::overrideFeatures(FeatureManager::featureSetFeatures(FeatureManager::VeltoMasterSet));
}

void TestIdeaImageEdit::browseLoadsAnimationOrStill_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("animated");
    QTest::newRow("animated gif") << QStringLiteral("three-frames.gif") << true;
    QTest::newRow("animated mng") << QStringLiteral("three-frames.mng") << true;
    QTest::newRow("one-frame gif") << QStringLiteral("one-frame.gif") << false;
}

void TestIdeaImageEdit::browseLoadsAnimationOrStill()
{
    QFETCH(QString, file);
    QFETCH(bool, animated);
    ImageFixture f;
    f.idea->setImage_p(filled(10, 10, Qt::black));
    f.doc.undoStack()->clear();
    FileDialogScript script;
    // The answer has to be queued before the click, because the chooser is asked for while the
    // click is being handled.
    script.chooseFile(fixture(file.toLatin1().constData()));
    QTest::mouseClick(child<QToolButton>(*f.edit, "browseTB"), Qt::LeftButton);
    QCOMPARE(script.requests().size(), 1);
    QCOMPARE(script.requests().first().caption, QStringLiteral("Select Image File"));
    // Loading an animation sets both the movie and the image of the idea, yet it must come out as
    // a single step.
    QCOMPARE(f.steps(), 1);
    // The fixtures are 16 x 16 and the picture set before was 10 x 10, so the size shows that the
    // new one arrived.
    QCOMPARE(f.idea->image().size(), QSize(16, 16));
    if (animated) {
        QCOMPARE(f.idea->movie(), fixtureBytes(file.toLatin1().constData()));
        QVERIFY(f.edit->movie());
        // A still picture loaded over an animation replaces it in one step.
        script.chooseFile(fixture("one-frame.gif"));
        QTest::mouseClick(child<QToolButton>(*f.edit, "browseTB"), Qt::LeftButton);
        QCOMPARE(f.steps(), 2);
        QVERIFY(f.idea->movie().isEmpty());
        QVERIFY(!f.edit->movie());
        QCOMPARE(f.idea->image().pixelColor(4, 4), QColor(255, 165, 0));
        // One undo brings back the whole animation, which shows that dropping the movie and
        // setting the still belong to the same step.
        f.doc.undoStack()->undo();
        QCOMPARE(f.idea->movie(), fixtureBytes(file.toLatin1().constData()));
        QVERIFY(f.edit->movie());
    } else {
        QVERIFY(f.idea->movie().isEmpty());
        QVERIFY(!f.edit->movie());
    }
    // A cancelled chooser changes nothing.
    const int steps = f.steps();
    script.cancel();
    QTest::mouseClick(child<QToolButton>(*f.edit, "browseTB"), Qt::LeftButton);
    QCOMPARE(f.steps(), steps);
}

void TestIdeaImageEdit::badFilesGiveTheLoadMessageAndChangeNothing_data()
{
    QTest::addColumn<QString>("path");
    const QByteArray gif = fixtureBytes("three-frames.gif");
    QFile truncated(m_dir->filePath(QStringLiteral("cut.gif")));
    QVERIFY(truncated.open(QIODevice::WriteOnly));
    // The header stays intact and the last 8 bytes are missing, so the fault shows up when the
    // frames are read and not when the file is opened.
    truncated.write(gif.left(gif.size() - 8));
    truncated.close();
    QFile text(m_dir->filePath(QStringLiteral("notes.png")));
    QVERIFY(text.open(QIODevice::WriteOnly));
    // Text under a picture's suffix: the file must be judged by its content.
    text.write("not a picture at all");
    text.close();
    QTest::newRow("corrupt png") << fixture("corrupt.png");
    QTest::newRow("claims 81 Mpx") << fixture("huge-claim.png");
    QTest::newRow("truncated animation") << truncated.fileName();
    QTest::newRow("text") << text.fileName();
    QTest::newRow("missing") << m_dir->filePath(QStringLiteral("gone.png"));
}

void TestIdeaImageEdit::badFilesGiveTheLoadMessageAndChangeNothing()
{
    QFETCH(QString, path);
    ImageFixture f;
    // The idea starts with an animation, so a failed load that cleared it would be noticed.
    f.idea->setMovie_p(fixtureBytes("three-frames.gif"));
    f.doc.undoStack()->clear();
    const QByteArray movie = f.idea->movie();
    FileDialogScript files;
    files.chooseFile(path);
    DialogScript boxes;
    // The message box is modal. Its answer has to be waiting before the click, as with the chosen
    // file.
    boxes.answer(QMessageBox::Ok);
    QTest::mouseClick(child<QToolButton>(*f.edit, "browseTB"), Qt::LeftButton);
    QCOMPARE(boxes.messageBoxes().size(), 1);
    QCOMPARE(boxes.messageBoxes().first().title, QStringLiteral("Failed to load file"));
    QCOMPARE(boxes.messageBoxes().first().text, QStringLiteral("Failed to load image from '%1'").arg(path));
    QCOMPARE(boxes.messageBoxes().first().icon, QMessageBox::Warning);
    QCOMPARE(f.steps(), 0);
    QCOMPARE(f.idea->movie(), movie);
    QVERIFY(f.edit->movie());
}

void TestIdeaImageEdit::savesStillsAndAnimations()
{
    // A directory of its own, so that the file count at the end covers just what this test saved.
    QTemporaryDir dir;
    ImageFixture f;
    f.idea->setImage_p(filled(24, 12, Qt::red));
    f.doc.undoStack()->clear();
    FileDialogScript files;
    const QStringList stills { QStringLiteral("TIFF File (*.tiff)"),
        QStringLiteral("Portable Network Graphics Image File (*.png)"), QStringLiteral("TGA File (*.tga)") };
    const QStringList pillowNames { QStringLiteral("TIFF"), QStringLiteral("PNG"), QStringLiteral("TGA") };
    for (int i = 0; i < stills.size(); ++i) {
        const QString base = dir.filePath(QStringLiteral("still%1").arg(i));
        // The chosen name has no suffix, so the editor has to add the one from the selected
        // filter.
        files.chooseFile(base, stills.at(i));
        QTest::mouseClick(child<QToolButton>(*f.edit, "saveAsTB"), Qt::LeftButton);
        // Takes the suffix out of the filter text: "TIFF File (*.tiff)" gives "tiff)", and
        // dropping the last character leaves "tiff".
        const QString ext = stills.at(i).section(QStringLiteral("(*."), 1).chopped(1);
        QCOMPARE(pillowReads(base + QLatin1Char('.') + ext), pillowNames.at(i) + QStringLiteral(" 24 12 1"));
    }
    QCOMPARE(files.requests().first().caption, QStringLiteral("Save As..."));
    // The idea's title is proposed as the file name.
    QCOMPARE(files.requests().first().dir, QStringLiteral("Harbour"));
    const QStringList offered = files.requests().first().filter.split(QStringLiteral(";;"));
    QCOMPARE(offered.first(), QStringLiteral("Joint Photographic Experts Group Image File (*.jpg)"));
    QVERIFY(offered.contains(stills.first()) && offered.contains(stills.last()));

    // An animation: its own filter writes its bytes unchanged, another one the first frame.
    const QByteArray gif = fixtureBytes("three-frames.gif");
    f.idea->setMovie(gif);
    files.chooseFile(
        dir.filePath(QStringLiteral("anim")), QStringLiteral("Graphics Interchange Format (*.gif)"));
    QTest::mouseClick(child<QToolButton>(*f.edit, "saveAsTB"), Qt::LeftButton);
    // For an animation its own format is offered first, where a still picture starts with JPEG.
    QCOMPARE(files.requests().last().filter.section(QStringLiteral(";;"), 0, 0),
        QStringLiteral("Graphics Interchange Format (*.gif)"));
    QFile saved(dir.filePath(QStringLiteral("anim.gif")));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // Equal byte for byte, so the animation is written as stored and not encoded again.
    QCOMPARE(saved.readAll(), gif);
    QCOMPARE(pillowReads(saved.fileName()), QStringLiteral("GIF 16 16 3"));
    // A typed name with the animation's own suffix keeps the animation too.
    files.chooseFile(dir.filePath(QStringLiteral("typed.gif")), QStringLiteral("TIFF File (*.tiff)"));
    QTest::mouseClick(child<QToolButton>(*f.edit, "saveAsTB"), Qt::LeftButton);
    QFile typed(dir.filePath(QStringLiteral("typed.gif")));
    QVERIFY(typed.open(QIODevice::ReadOnly));
    QCOMPARE(typed.readAll(), gif);
    files.chooseFile(dir.filePath(QStringLiteral("frame")),
        QStringLiteral("Portable Network Graphics Image File (*.png)"));
    QTest::mouseClick(child<QToolButton>(*f.edit, "saveAsTB"), Qt::LeftButton);
    QCOMPARE(pillowReads(dir.filePath(QStringLiteral("frame.png"))), QStringLiteral("PNG 16 16 1"));
    // Cancelled: nothing written.
    files.cancel();
    QTest::mouseClick(child<QToolButton>(*f.edit, "saveAsTB"), Qt::LeftButton);
    // Three stills, anim.gif, typed.gif and frame.png make six.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 6);
}

void TestIdeaImageEdit::saveFailuresAreReported()
{
    ImageFixture f;
    f.idea->setImage_p(filled(8, 8, Qt::red));
    f.doc.undoStack()->clear();
    const QString nowhere = QStringLiteral("/nonexistent-folder/picture.png");
    FileDialogScript files;
    files.chooseFile(nowhere);
    DialogScript boxes;
    // Two answers, one for each failed save below.
    boxes.answer(QMessageBox::Ok).answer(QMessageBox::Ok);
    QTest::mouseClick(child<QToolButton>(*f.edit, "saveAsTB"), Qt::LeftButton);
    // An animation takes its own path through saving and has its own message, so the failure is
    // tried a second time.
    f.idea->setMovie_p(fixtureBytes("three-frames.gif"));
    f.doc.undoStack()->clear();
    const QString movieNowhere = QStringLiteral("/nonexistent-folder/anim.gif");
    files.chooseFile(movieNowhere);
    QTest::mouseClick(child<QToolButton>(*f.edit, "saveAsTB"), Qt::LeftButton);
    QCOMPARE(boxes.messageBoxes().size(), 2);
    QCOMPARE(boxes.messageBoxes().at(0).title, QStringLiteral("Failed to save file"));
    QCOMPARE(boxes.messageBoxes().at(0).text, QStringLiteral("Failed to save image in '%1'").arg(nowhere));
    QCOMPARE(
        boxes.messageBoxes().at(1).text, QStringLiteral("Failed to save movie  in '%1'").arg(movieNowhere));
}

void TestIdeaImageEdit::copyAndPaste()
{
    ImageFixture f;
    f.idea->setMovie_p(fixtureBytes("three-frames.gif"));
    f.doc.undoStack()->clear();
    QClipboard *clipboard = QApplication::clipboard();
    QTest::mouseClick(child<QToolButton>(*f.edit, "copyTB"), Qt::LeftButton);
    // Copying an animation puts its current frame on the clipboard as a still. It has not been
    // played, so this is the red first frame.
    QCOMPARE(clipboard->image().size(), QSize(16, 16));
    QCOMPARE(clipboard->image().pixelColor(1, 1), QColor(Qt::red));

    clipboard->clear();
    // An empty clipboard and one with just text hold no picture. Pasting either must leave the
    // idea and its undo stack alone.
    QTest::mouseClick(child<QToolButton>(*f.edit, "pasteTB"), Qt::LeftButton);
    clipboard->setText(QStringLiteral("words"));
    QTest::mouseClick(child<QToolButton>(*f.edit, "pasteTB"), Qt::LeftButton);
    QCOMPARE(f.steps(), 0);

    clipboard->setImage(filled(7, 5, Qt::cyan));
    QTest::mouseClick(child<QToolButton>(*f.edit, "pasteTB"), Qt::LeftButton);
    // Pasting replaces the animation by the still picture, in one step.
    QCOMPARE(f.steps(), 1);
    QCOMPARE(f.idea->image().size(), QSize(7, 5));
    QVERIFY(f.idea->movie().isEmpty());
    QVERIFY(!f.edit->movie());
}

void TestIdeaImageEdit::lockedIdeaMakesTheEditorReadOnly()
{
    ImageFixture f;
    f.idea->setImage_p(filled(8, 8, Qt::red));
    f.doc.undoStack()->clear();
    // Locked before the second editor is built, so that editor must read the lock in its
    // constructor. The unlocking below then tests that it follows a change.
    f.idea->setIsLocked_p(true);
    f.doc.undoStack()->clear();
    IdeaImageEdit edit(f.idea, nullptr, false, true, false, nullptr);
    QVERIFY(child<QLineEdit>(edit, "titleLE")->isReadOnly());
    QVERIFY(child<QLineEdit>(edit, "captionLE")->isReadOnly());
    QVERIFY(!child<QComboBox>(edit, "imageSetCB")->isEnabled());
    QVERIFY(!child<QToolButton>(edit, "browseTB")->isEnabled());
    QVERIFY(!child<QToolButton>(edit, "pasteTB")->isEnabled());
    // Saving reads the idea and does not alter it, so it stays available under the lock.
    QVERIFY(child<QToolButton>(edit, "saveAsTB")->isEnabled());
    f.idea->setIsLocked(false);
    QVERIFY(!child<QLineEdit>(edit, "titleLE")->isReadOnly());
    QVERIFY(child<QToolButton>(edit, "browseTB")->isEnabled());
}

void TestIdeaImageEdit::styleChangeNeverWritesASet()
{
    ImageFixture f;
    f.idea->setImageSet_p(1);
    f.doc.undoStack()->clear();
    IdeaImageEdit edit(f.idea, nullptr, false, true, false, nullptr);
    auto *sets = child<QComboBox>(edit, "imageSetCB");
    QCOMPARE(sets->currentData().toInt(), 1);
    // Emitted by hand in place of a real style change. Index changes in the set box that follow
    // from it must not be taken for a choice by the user, so the idea keeps set 1 and no step
    // appears.
    emit f.doc.documentSettings()->imageStyleChanged();
    QCOMPARE(sets->currentData().toInt(), 1);
    QCOMPARE(f.idea->imageSet(), 1);
    QCOMPARE(f.steps(), 0);
}

int main(int argc, char **argv)
{
    // The sandbox is set up around the whole run, and its path comes back through the last
    // argument.
    return runSandboxedTest<QApplication, TestIdeaImageEdit>(argc, argv, &sandboxTmp);
}

#include "tst_ideaimageedit.moc"
