/*
 * Checks the list of embedded and linked resources in the document properties dialog, and the six
 * buttons that act on it, against a live document. A test builds an EmbeddedDocument, changes it
 * where needed, opens the dialog on it, picks a list entry with entry() and clicks a button. It
 * then compares the entry's cells with what the document's nodes now hold. Changes that the list
 * must show come before the dialog is constructed, and scripted answers for file choosers and
 * message boxes are queued before the click that opens them. Application settings are shared
 * between tests, so init() puts back the ones that the tests rely on.
 */
#include "propertiesfixture.h"

#include "docman/properties/embeddedlistviewitem.h"
#include "document/core/blobnode.h"
#include "document/core/shapenode.h"
#include "foundation/settings/settingsvariablecontainersingleton.h"
#include "shapes/shapeimage.h"
#include "widgets/dialogscript.h"
#include "widgets/filedialogscript.h"

#include "foundation/readonlyfolder.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

using PropertiesFixture::click;
using Velto::DocLib::DocumentPropertiesDialog;
using Velto::DocLib::EmbeddedListViewItem;
using Velto::Document::BlobNode;
using Velto::Document::IdeaNode;
using Velto::Document::ShapeNode;
using Velto::ShapeLib::ShapeImage;
using Velto::UIUtil::DialogScript;
using Velto::UIUtil::FileDialogScript;
using Velto::VeltoBase::AppEnv;

namespace {

// main() hands the address of this to runSandboxedTest, and initTestCase() exports the value as
// TMPDIR.
QByteArray sandboxTmp;

// The save tests pass these as the chosen filter, which decides the format when the typed name has
// no picture suffix of its own.
const QString pngFilter = QStringLiteral("PNG Graphics File (*.png)");
const QString bmpFilter = QStringLiteral("BMP Graphics File (*.bmp)");

// Format_RGB32 takes four bytes a pixel and has no alpha channel. The expected sizes are therefore
// width * height * 4, and any transparency found after clipping must come from the clipping.
QImage redImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    return image;
}

// Creates the file or truncates an existing one. A failed open and a short write both give false,
// and the file is closed on return, so the caller can read it at once.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A document with one resource of each kind the list shows, and a link to a web page that it does not.
struct EmbeddedDocument
{
    // Declared first and so destroyed last: the linked files stay on disk until the document that
    // points to them is gone.
    QTemporaryDir dir;
    LiveDocument document;
    // These three point to objects reached through the document. The fixture does not delete them,
    // and they must not be used after it is gone.
    IdeaNode *hyperlink = nullptr;
    IdeaNode *text = nullptr;
    ShapeImage *shape = nullptr;
    QString linkedFile;
    QString linkedPicture;
    QString blobName;

    EmbeddedDocument()
    {
        linkedFile = dir.filePath(QStringLiteral("notes.txt"));
        // The text is exactly 12 bytes long, the size that loadEmbedsALinkedFile() expects in the
        // list.
        writeFile(linkedFile, "twelve bytes");
        linkedPicture = dir.filePath(QStringLiteral("pic.png"));
        redImage(8, 6).save(linkedPicture, "PNG");

        hyperlink = document.addIdea(IdeaNode::typeCodeOf(IdeaNode::HyperlinkIdea));
        hyperlink->setTitle_p(QStringLiteral("Notes"));
        hyperlink->setURL_p(QUrl::fromLocalFile(linkedFile));
        IdeaNode *web = document.addIdea(IdeaNode::typeCodeOf(IdeaNode::HyperlinkIdea));
        web->setURL_p(QUrl(QStringLiteral("https://example.org/page.html")));

        ShapeNode *node = ShapeNode::createIn(document.resourcesNode(), QString());
        ShapeImage source;
        // One pixel wider than the limit of 100 that the adjust test sets, so this picture counts
        // as too large there.
        source.setImage(redImage(101, 100));
        node->makeShapeFromShape(&source);
        // Taken from the node and not from source, which ends with this constructor. The cast
        // gives null if the node holds another kind of shape.
        shape = dynamic_cast<ShapeImage *>(node->shape());

        // The returned name is kept because it serves twice: as the src of the first picture in
        // the text, and as the title by which the clip test finds the blob again.
        blobName = document.addImage(QStringLiteral("stored.png"), redImage(5, 5));
        text = document.addIdea();
        text->setTitle_p(QStringLiteral("Pictures"));
        text->setHasSeparateTitle_p(true);
        // The order of the three pictures fixes their place in the list: nth 0 is the stored blob,
        // 1 the missing file and 2 the linked file. Both names are filled in by one arg() call, so
        // a percent sign in the temporary path cannot be taken for a placeholder.
        text->setText_p(
            QStringLiteral("<p>a<img src=\"%1\"> b<img src=\"missing.png\"> c<img src=\"%2\"></p>")
                .arg(blobName, linkedPicture));
        // The steps that built the fixture are dropped from the undo history, so a test starts
        // with an empty stack.
        document.undoStack()->clear();
    }
};

// Finds the nth entry of a kind, counted from 0 in list order, or gives null if there are fewer.
QTreeWidgetItem *entry(DocumentPropertiesDialog &dialog, const QString &fileType, int nth = 0)
{
    for (int i = 0; i < dialog.embeddedFilesTW->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = dialog.embeddedFilesTW->topLevelItem(i);
        // The && keeps nth from counting down on entries of another kind. For "Text Image" with
        // nth 2, the first match lowers it to 1, the second to 0, and the third is returned.
        if (item->text(EmbeddedListViewItem::FileTypeColumn) == fileType && nth-- == 0)
            return item;
    }
    return nullptr;
}

// Packs the six states into one string, so that a single comparison covers them and a failure
// shows the whole pattern. "011100" means that Load, Replace and Load All are enabled and the
// other three are not.
QString buttonStates(const DocumentPropertiesDialog &dialog)
{
    QString states;
    for (const QPushButton *button :
        { dialog.saveEmbeddedFilePB, dialog.loadEmbeddedFilePB, dialog.replaceEmbeddedFilePB,
            dialog.loadAllEmbeddedFilesPB, dialog.clipEmbeddedImagePB, dialog.adjustEmbeddedImagePB })
        states += button->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    return states;
}

} // namespace

// Qt Test runs the private slots as tests and repeats a test for each row of its _data slot, with
// init() before each run. Documents and dialogs are local to a run, while m_folder and the
// application settings outlive it.
class TestEmbeddedItems : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void emptyListDisablesEveryButton();
    void entriesShowTheirKind_data();
    void entriesShowTheirKind();
    void embeddingSwitchedOffKeepsLoadAndReplaceDisabled();
    void loadEmbedsALinkedFile();
    void loadStoresALinkedTextImageAsPng();
    void loadAllStopsOnlyWhenTold_data();
    void loadAllStopsOnlyWhenTold();
    void replaceChangesAnEmbeddedFileOnlyAfterReadingIt_data();
    void replaceChangesAnEmbeddedFileOnlyAfterReadingIt();
    void replacePutsTheChosenPictureInPlace_data();
    void replacePutsTheChosenPictureInPlace();
    void clipMakesTheBackgroundTransparent_data();
    void clipMakesTheBackgroundTransparent();
    void saveWritesTheFormatOfNameOrFilter_data();
    void saveWritesTheFormatOfNameOrFilter();
    void readOnlyTargetRetryGoesOnToOverwrite();
    void adjustImageShrinksOnlyAboveTheIconSize_data();
    void adjustImageShrinksOnlyAboveTheIconSize();

private:
    // The document folder the choosers start in.
    std::unique_ptr<QTemporaryDir> m_folder;
};

// The order matters: QTemporaryDir picks its place from the temporary path, which Qt takes from
// TMPDIR on Unix. The folder is therefore created here, after the variable is set, and not
// together with the test object.
void TestEmbeddedItems::initTestCase()
{
    qputenv("TMPDIR", sandboxTmp);
    PropertiesFixture::startUp();
    m_folder = std::make_unique<QTemporaryDir>();
    // A failure here makes Qt Test skip the test functions, so they do not run with this feature
    // switched off.
    QVERIFY(Velto::FeatureMan::FeatureManager::isFeatureEnabled(33));
}

// One test switches embedding off and does not switch it back on, so the flag is set again before
// each run. The folder is reset too, because the save test expects the suggested path to lie
// inside m_folder.
void TestEmbeddedItems::init()
{
    AppEnv::instance()->setEnableEmbedDocuments(true);
    AppEnv::instance()->setLastVisitedDocumentFolder(m_folder->path());
}

// Load All is covered as well: it works on the list as a whole, but an empty list gives it nothing
// to do.
void TestEmbeddedItems::emptyListDisablesEveryButton()
{
    LiveDocument document;
    DocumentPropertiesDialog dialog(&document);
    QCOMPARE(dialog.embeddedFilesTW->topLevelItemCount(), 0);
    QCOMPARE(buttonStates(dialog), QStringLiteral("000000"));
}

void TestEmbeddedItems::entriesShowTheirKind_data()
{
    // Buttons: Save, Load, Replace, Load All, Clip Image, Adjust Image.
    QTest::addColumn<QString>("fileType");
    // Picks one entry among several of the same kind, as entry() counts them.
    QTest::addColumn<int>("nth");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("embedded");
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("buttons");
    // The file on disk has 12 bytes, but the size stays 0 as long as it is only linked.
    QTest::newRow("linked file") << "File" << 0 << "Notes"
                                 << "No"
                                 << "0"
                                 << "011100";
    // The empty title tells the test not to compare that cell. The size is 101 * 100 * 4 = 40400
    // bytes, followed by width, height and bits per pixel.
    QTest::newRow("idea icon") << "Idea Icon" << 0 << QString() << "Yes"
                               << QStringLiteral("%1 (101 x 100 x 32)").arg(101 * 100 * 4) << "101111";
    // 5 * 5 * 4 gives "100 (5 x 5 x 32)". Replace stays disabled for a picture inside a text, even
    // when it is embedded.
    QTest::newRow("text image in a blob")
        << "Text Image" << 0 << "Pictures (Image #1)"
        << "Yes" << QStringLiteral("%1 (5 x 5 x 32)").arg(5 * 5 * 4) << "100110";
    // With no file behind it there is no picture to measure, so the size is 0 and Load is
    // disabled.
    QTest::newRow("missing text image") << "Text Image" << 1 << "Pictures (Image #2)"
                                        << "No"
                                        << "0"
                                        << "100100";
    // Unlike a linked file, a linked picture shows its size before it is loaded: 8 * 6 * 4 = 192
    // bytes. Clip Image stays disabled until it is embedded.
    QTest::newRow("linked text image")
        << "Text Image" << 2 << "Pictures (Image #3)"
        << "No" << QStringLiteral("%1 (8 x 6 x 32)").arg(8 * 6 * 4) << "110100";
    // 3 * 2 * 4 = 24 bytes. A background can be replaced, but neither clipped nor adjusted.
    QTest::newRow("background") << "Background Image" << 0 << "Image"
                                << "Yes" << QStringLiteral("%1 (3 x 2 x 32)").arg(3 * 2 * 4) << "101100";
}

void TestEmbeddedItems::entriesShowTheirKind()
{
    QFETCH(QString, fileType);
    QFETCH(int, nth);
    QFETCH(QString, title);
    QFETCH(QString, embedded);
    QFETCH(QString, size);
    QFETCH(QString, buttons);

    EmbeddedDocument fixture;
    // The background has to be there before the dialog builds its list. It is the sixth entry,
    // after one file, one idea icon and three text images.
    fixture.document.canvasNode()->setImage_p(0, redImage(3, 2));
    DocumentPropertiesDialog dialog(&fixture.document);
    // The web page gets no entry.
    QCOMPARE(dialog.embeddedFilesTW->topLevelItemCount(), 6);
    QTreeWidgetItem *item = entry(dialog, fileType, nth);
    QVERIFY(item);
    if (!title.isEmpty())
        QCOMPARE(item->text(EmbeddedListViewItem::TitleColumn), title);
    QCOMPARE(item->text(EmbeddedListViewItem::EmbeddedColumn), embedded);
    QCOMPARE(item->text(EmbeddedListViewItem::SizeColumn), size);
    dialog.embeddedFilesTW->setCurrentItem(item);
    QCOMPARE(buttonStates(dialog), buttons);
}

// With embedding on, the same two entries give "011100" and "101111". Switching it off clears
// Load, Replace and Load All, and leaves Save, Clip Image and Adjust Image as they were.
void TestEmbeddedItems::embeddingSwitchedOffKeepsLoadAndReplaceDisabled()
{
    AppEnv::instance()->setEnableEmbedDocuments(false);
    EmbeddedDocument fixture;
    DocumentPropertiesDialog dialog(&fixture.document);
    dialog.embeddedFilesTW->setCurrentItem(entry(dialog, QStringLiteral("File")));
    QCOMPARE(buttonStates(dialog), QStringLiteral("000000"));
    dialog.embeddedFilesTW->setCurrentItem(entry(dialog, QStringLiteral("Idea Icon")));
    QCOMPARE(buttonStates(dialog), QStringLiteral("100011"));
}

void TestEmbeddedItems::loadEmbedsALinkedFile()
{
    EmbeddedDocument fixture;
    DocumentPropertiesDialog dialog(&fixture.document);
    // The pointer is used again after the click, so loading has to update this entry in place and
    // must not rebuild the list.
    QTreeWidgetItem *item = entry(dialog, QStringLiteral("File"));
    dialog.embeddedFilesTW->setCurrentItem(item);
    click(dialog.loadEmbeddedFilePB);
    QCOMPARE(item->text(EmbeddedListViewItem::EmbeddedColumn), QStringLiteral("Yes"));
    QCOMPARE(item->text(EmbeddedListViewItem::SizeColumn), QStringLiteral("12"));
    QVERIFY(fixture.hyperlink->fileContained());
    QCOMPARE(fixture.hyperlink->fileBlob(), QByteArray("twelve bytes"));
    // The two buttons change places: a linked file can be loaded but not saved, an embedded one
    // saved but not loaded.
    QVERIFY(dialog.saveEmbeddedFilePB->isEnabled());
    QVERIFY(!dialog.loadEmbeddedFilePB->isEnabled());
}

void TestEmbeddedItems::loadStoresALinkedTextImageAsPng()
{
    EmbeddedDocument fixture;
    DocumentPropertiesDialog dialog(&fixture.document);
    // The third picture of the text, the one that names pic.png by its full path.
    QTreeWidgetItem *item = entry(dialog, QStringLiteral("Text Image"), 2);
    dialog.embeddedFilesTW->setCurrentItem(item);
    click(dialog.loadEmbeddedFilePB);

    QCOMPARE(item->text(EmbeddedListViewItem::EmbeddedColumn), QStringLiteral("Yes"));
    QCOMPARE(item->text(EmbeddedListViewItem::FileNameColumn), QStringLiteral("pic.png"));
    // The blob is titled with the bare file name, and the picture's src in the text must change to
    // the same name, or the text would still point to the file on disk.
    auto *blob = BlobNode::findBlobByTitle(fixture.document.resourcesNode(), QStringLiteral("pic.png"));
    QVERIFY(blob);
    QByteArray bytes = blob->blob();
    // The buffer works directly on bytes, so the blob is held in a local variable that outlives
    // it. The reader opens the buffer itself and tells the format from the contents.
    QBuffer buffer(&bytes);
    QCOMPARE(QImageReader(&buffer).format(), QByteArray("png"));
    QVERIFY(fixture.text->text().contains(QLatin1String("src=\"pic.png\"")));
    QVERIFY(!fixture.text->text().contains(fixture.linkedPicture));
    // The other pictures of the text stay as they were.
    QVERIFY(fixture.text->text().contains(QLatin1String("src=\"missing.png\"")));
    // This button was disabled while the picture was only linked.
    QVERIFY(dialog.clipEmbeddedImagePB->isEnabled());
}

void TestEmbeddedItems::loadAllStopsOnlyWhenTold_data()
{
    QTest::addColumn<bool>("breakLinkedFile");
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<QString>("boxTitle");
    QTest::addColumn<bool>("pictureLoaded");
    // Ignore skips the lost picture and goes on to the good one, while Abort ends the run before
    // it is reached.
    QTest::newRow("picture ignored") << false << QMessageBox::Ignore << "Failed to load image" << true;
    QTest::newRow("picture aborts") << false << QMessageBox::Abort << "Failed to load image" << false;
    // A file that cannot be read ends the run without a choice. No question about the lost picture
    // follows, which shows that the file comes before the pictures.
    QTest::newRow("file stops") << true << QMessageBox::Ok << "Failed to load file" << false;
}

void TestEmbeddedItems::loadAllStopsOnlyWhenTold()
{
    QFETCH(bool, breakLinkedFile);
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(QString, boxTitle);
    QFETCH(bool, pictureLoaded);

    EmbeddedDocument fixture;
    // A second linked picture before the good one, gone after the list was made.
    const QString lost = fixture.dir.filePath(QStringLiteral("lost.png"));
    redImage(2, 2).save(lost, "PNG");
    // Replaces the fixture's three pictures with two, the lost one first, so that the good one is
    // reached only if loading goes on after the failure.
    fixture.text->setText_p(
        QStringLiteral("<p><img src=\"%1\"><img src=\"%2\"></p>").arg(lost, fixture.linkedPicture));
    DocumentPropertiesDialog dialog(&fixture.document);
    // Removed after the dialog is built, so the entry was listed as a picture that could be loaded
    // and fails only on the click.
    QFile::remove(lost);
    if (breakLinkedFile)
        QFile::remove(fixture.linkedFile);

    DialogScript script;
    // Queued before the click, because the box opens and is answered while the click is still
    // being handled.
    script.answer(answer);
    click(dialog.loadAllEmbeddedFilesPB);

    QCOMPARE(script.messageBoxes().size(), 1);
    QCOMPARE(script.messageBoxes().first().title, boxTitle);
    if (!breakLinkedFile) {
        QCOMPARE(script.messageBoxes().first().buttons, QMessageBox::Abort | QMessageBox::Ignore);
        QCOMPARE(script.messageBoxes().first().defaultButton, QMessageBox::Ignore);
    }
    // Before loading, src holds the full path, so this text with the bare name can only match once
    // the picture is embedded.
    QCOMPARE(fixture.text->text().contains(QLatin1String("src=\"pic.png\"")), pictureLoaded);
    // What was loaded before the stop stays loaded: after Abort on the picture, the file is still
    // embedded.
    QCOMPARE(fixture.hyperlink->fileContained(), !breakLinkedFile);
}

void TestEmbeddedItems::replaceChangesAnEmbeddedFileOnlyAfterReadingIt_data()
{
    QTest::addColumn<bool>("readable");
    QTest::addColumn<bool>("oversized");
    QTest::newRow("readable") << true << false;
    // The chosen file is never created in this row, so opening it fails.
    QTest::newRow("unreadable") << false << false;
    // Too large to travel inside a document that can be opened again.
    QTest::newRow("too large to embed") << false << true;
}

void TestEmbeddedItems::replaceChangesAnEmbeddedFileOnlyAfterReadingIt()
{
    QFETCH(bool, readable);
    QFETCH(bool, oversized);
    EmbeddedDocument fixture;
    // Puts the hyperlink into the embedded state by hand, with contents that differ from the new
    // file's, so that a lost or half-made change would show.
    fixture.hyperlink->setFileBlob_p("old bytes");
    fixture.hyperlink->setFileContained_p(true);
    const QUrl before = fixture.hyperlink->url();
    const QString chosen = fixture.dir.filePath(QStringLiteral("new file.txt"));
    if (readable)
        QVERIFY(writeFile(chosen, "new"));
    if (oversized) {
        // A sparse file: large by size, nothing on the disk.
        QFile big(chosen);
        QVERIFY(big.open(QIODevice::WriteOnly));
        // 257 MiB is one MiB above the limit named in the expected message.
        QVERIFY(big.resize(qint64(257) * 1024 * 1024));
    }

    DocumentPropertiesDialog dialog(&fixture.document);
    QTreeWidgetItem *item = entry(dialog, QStringLiteral("File"));
    dialog.embeddedFilesTW->setCurrentItem(item);
    FileDialogScript files;
    files.chooseFile(chosen);
    DialogScript boxes;
    // An answer is queued only where a box is expected. The readable row must get through without
    // one.
    if (!readable)
        boxes.answer(QMessageBox::Ok);
    click(dialog.replaceEmbeddedFilePB);

    QCOMPARE(files.requests().first().caption, QStringLiteral("Replace File"));
    if (readable) {
        QCOMPARE(boxes.messageBoxes().size(), 0);
        QCOMPARE(fixture.hyperlink->fileBlob(), QByteArray("new"));
        // An embedded file keeps only its name as the URL, without the folder it was chosen from.
        QCOMPARE(fixture.hyperlink->url().path(), QStringLiteral("new file.txt"));
        QCOMPARE(item->text(EmbeddedListViewItem::FileNameColumn), QStringLiteral("new file.txt"));
        QCOMPARE(item->text(EmbeddedListViewItem::SizeColumn), QStringLiteral("3"));
    } else {
        QCOMPARE(boxes.messageBoxes().size(), 1);
        QCOMPARE(boxes.messageBoxes().first().title, QStringLiteral("Failed to read file"));
        if (oversized) {
            // The hyperlink editors' words.
            QCOMPARE(boxes.messageBoxes().first().text,
                QStringLiteral("The file new file.txt is larger than 256 MiB and cannot be embedded in the "
                               "document."));
        }
        // Reading comes before any change, so a failure leaves both the old contents and the old
        // URL in place.
        QCOMPARE(fixture.hyperlink->fileBlob(), QByteArray("old bytes"));
        QCOMPARE(fixture.hyperlink->url(), before);
    }
}

void TestEmbeddedItems::replacePutsTheChosenPictureInPlace_data()
{
    // Text images have no row here, because Replace is disabled for them.
    QTest::addColumn<QString>("fileType");
    QTest::newRow("idea icon") << "Idea Icon";
    QTest::newRow("background") << "Background Image";
}

void TestEmbeddedItems::replacePutsTheChosenPictureInPlace()
{
    QFETCH(QString, fileType);
    EmbeddedDocument fixture;
    fixture.document.canvasNode()->setImage_p(0, redImage(3, 2));
    const QString chosen = fixture.dir.filePath(QStringLiteral("green.png"));
    // Colour and size both differ from the pictures in the fixture, so an old picture cannot pass
    // for the new one.
    QImage green(7, 7, QImage::Format_RGB32);
    green.fill(Qt::green);
    QVERIFY(green.save(chosen, "PNG"));

    DocumentPropertiesDialog dialog(&fixture.document);
    QTreeWidgetItem *item = entry(dialog, fileType);
    dialog.embeddedFilesTW->setCurrentItem(item);
    FileDialogScript files;
    files.chooseFile(chosen);
    click(dialog.replaceEmbeddedFilePB);

    QCOMPARE(
        files.requests().first().filter, QStringLiteral("All Graphics Files (*.jpeg *.jpg *.png *.bmp)"));
    // The icon is read through the pointer taken when the fixture was built, so replacing must
    // change the existing shape and not put another in its place.
    const QImage now = fileType == QLatin1String("Idea Icon") ? fixture.shape->image()
                                                              : fixture.document.canvasNode()->image(0);
    QCOMPARE(now.size(), QSize(7, 7));
    QCOMPARE(now.pixelColor(3, 3), QColor(Qt::green));
    QVERIFY(item->text(EmbeddedListViewItem::SizeColumn).endsWith(QLatin1String("(7 x 7 x 32)")));
}

void TestEmbeddedItems::clipMakesTheBackgroundTransparent_data()
{
    QTest::addColumn<QString>("fileType");
    QTest::newRow("idea icon") << "Idea Icon";
    // Without an index entry() gives the first text image, the one stored as a blob.
    QTest::newRow("text image in a blob") << "Text Image";
}

void TestEmbeddedItems::clipMakesTheBackgroundTransparent()
{
    QFETCH(QString, fileType);
    EmbeddedDocument fixture;
    DocumentPropertiesDialog dialog(&fixture.document);
    dialog.embeddedFilesTW->setCurrentItem(entry(dialog, fileType));
    click(dialog.clipEmbeddedImagePB);

    // For the idea icon this is already the result. For the text image it is overwritten below
    // with the picture decoded from the blob, which must still be found under its old title.
    QImage clipped = fixture.shape->image();
    if (fileType == QLatin1String("Text Image")) {
        auto *blob = BlobNode::findBlobByTitle(fixture.document.resourcesNode(), fixture.blobName);
        QVERIFY(blob);
        QVERIFY(clipped.loadFromData(blob->blob()));
    }
    // Both checks run on the stored result. For the text image they also show that the blob's
    // format kept the transparency.
    QVERIFY(clipped.hasAlphaChannel());
    // The picture is one plain red area, so its corner belongs to the background that clipping
    // removes.
    QCOMPARE(clipped.pixelColor(0, 0).alpha(), 0);
}

void TestEmbeddedItems::saveWritesTheFormatOfNameOrFilter_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QByteArray>("format");
    // Without a suffix, the filter supplies both the suffix and the format.
    QTest::newRow("no suffix, PNG filter") << "x" << pngFilter << "x.png" << QByteArray("png");
    // A known picture suffix wins over the filter, whatever its case, and the name is kept as
    // typed. Qt reports the format as "jpeg".
    QTest::newRow("JPG in capitals") << "x.JPG" << pngFilter << "x.JPG" << QByteArray("jpeg");
    // A suffix that is no picture format is kept as part of the name, and the filter's suffix is
    // added after it.
    QTest::newRow("other suffix, BMP filter") << "x.txt" << bmpFilter << "x.txt.bmp" << QByteArray("bmp");
}

void TestEmbeddedItems::saveWritesTheFormatOfNameOrFilter()
{
    QFETCH(QString, chosen);
    QFETCH(QString, filter);
    QFETCH(QString, written);
    QFETCH(QByteArray, format);

    EmbeddedDocument fixture;
    // A stored name comes from the file: it may point anywhere.
    fixture.shape->fromStringList({ QStringLiteral("long"), QStringLiteral("../../outside/leaf.png") });
    // Kept apart from m_folder, so that the listing below holds nothing but what this save wrote.
    QTemporaryDir target;
    DocumentPropertiesDialog dialog(&fixture.document);
    dialog.embeddedFilesTW->setCurrentItem(entry(dialog, QStringLiteral("Idea Icon")));
    FileDialogScript files;
    files.chooseFile(target.filePath(chosen), filter);
    click(dialog.saveEmbeddedFilePB);

    const FileDialogScript::Request &request = files.requests().first();
    QCOMPARE(request.caption, QStringLiteral("Save As"));
    // The final name can differ from the chosen one, as x becomes x.png, so the chooser cannot ask
    // about the right file. The dialog asks itself once the name is settled.
    QVERIFY(request.options & QFileDialog::DontConfirmOverwrite);
    // Only the stored name's file name is suggested, inside the document folder.
    QCOMPARE(request.dir, QDir::cleanPath(m_folder->filePath(QStringLiteral("leaf.png"))));
    // The list must match exactly, so a file left under the name without the added suffix would
    // fail here too.
    QCOMPARE(QDir(target.path()).entryList(QDir::Files), QStringList { written });
    QCOMPARE(QImageReader(target.filePath(written)).format(), format);
}

void TestEmbeddedItems::readOnlyTargetRetryGoesOnToOverwrite()
{
    EmbeddedDocument fixture;
    const QString path = m_folder->filePath(QStringLiteral("taken.png"));
    QVERIFY(writeFile(path, "not a picture"));
    // Held by pointer so that the answer to the first box can lift the write protection while the
    // click is still running.
    auto readOnly = std::make_unique<ReadOnlyFolder>(path);
    // If the protection had no effect, the read-only question would not appear and the test could
    // not check the retry.
    QVERIFY(readOnly->isEffective());

    DocumentPropertiesDialog dialog(&fixture.document);
    dialog.embeddedFilesTW->setCurrentItem(entry(dialog, QStringLiteral("Idea Icon")));
    FileDialogScript files;
    files.chooseFile(path, pngFilter);
    DialogScript boxes;
    // Retry lifts the protection and the target is checked again. The file is writable now but
    // still exists, so the overwrite question follows and gets Yes.
    boxes.answer(QMessageBox::Retry, [&readOnly] { readOnly.reset(); }).answer(QMessageBox::Yes);
    click(dialog.saveEmbeddedFilePB);

    QCOMPARE(boxes.messageBoxes().size(), 2);
    QCOMPARE(boxes.messageBoxes().at(0).text,
        QStringLiteral("The file %1 already exists and is read-only.").arg(path));
    // The default buttons of the two boxes, Cancel here and No below, are the answers that leave
    // the existing file alone.
    QCOMPARE(boxes.messageBoxes().at(0).defaultButton, QMessageBox::Cancel);
    QCOMPARE(boxes.messageBoxes().at(1).text,
        QStringLiteral("The file %1 already exists. Do you want to overwrite it?").arg(path));
    QCOMPARE(boxes.messageBoxes().at(1).defaultButton, QMessageBox::No);
    // The file held plain text before, so a PNG here shows that it was really overwritten.
    QCOMPARE(QImageReader(path).format(), QByteArray("png"));
}

void TestEmbeddedItems::adjustImageShrinksOnlyAboveTheIconSize_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("after");
    // A side equal to the limit is still allowed, so the picture stays as it is.
    QTest::newRow("at the limit") << QSize(100, 100) << QSize(100, 100);
    // The longer side comes down to 100 and the other follows in proportion: 100 * 100 / 101 is
    // about 99.01, which gives 99.
    QTest::newRow("one pixel over") << QSize(101, 100) << QSize(100, 99);
}

void TestEmbeddedItems::adjustImageShrinksOnlyAboveTheIconSize()
{
    QFETCH(QSize, size);
    QFETCH(QSize, after);
    // Set before the dialog is built. The value stays in the shared container after the test,
    // since init() does not reset it.
    Velto::UIUtil::SettingsVariableContainerSingleton::instance()->setValue(
        QStringLiteral("maxideaiconsize"), QStringLiteral("maxideaiconsize"), 100);
    EmbeddedDocument fixture;
    // Replaces the fixture's 101 x 100 picture with the size of the row before the dialog lists
    // it.
    fixture.shape->setImage(redImage(size.width(), size.height()));
    DocumentPropertiesDialog dialog(&fixture.document);
    QTreeWidgetItem *item = entry(dialog, QStringLiteral("Idea Icon"));
    dialog.embeddedFilesTW->setCurrentItem(item);
    click(dialog.adjustEmbeddedImagePB);
    QCOMPARE(fixture.shape->image().size(), after);
    QVERIFY(item->text(EmbeddedListViewItem::SizeColumn)
                .endsWith(QStringLiteral("(%1 x %2 x 32)").arg(after.width()).arg(after.height())));
}

// The dialogs are widgets, so the application object has to be a QApplication.
int main(int argc, char **argv)
{
    return runSandboxedTest<QApplication, TestEmbeddedItems>(argc, argv, &sandboxTmp);
}

#include "tst_embeddeditems.moc"
