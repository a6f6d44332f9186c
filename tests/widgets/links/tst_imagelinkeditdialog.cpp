/*
 * Drives the image link dialog through a small in-memory client and checks what its boxes, labels,
 * stored tag and clipboard image hold afterwards. A test puts a tag into the client, calls
 * createDialog() to fill the dialog from it and then changes the widgets directly. The OK and
 * Cancel cases also run the dialog's event loop with a queued button press. Pictures come from a
 * resource container filled before each test, or from files in a temporary folder.
 */
#include "richtext/imgtag.h"
#include "richtext/resourcecontainer.h"
#include "widgets/filedialogscript.h"
#include "widgets/links/imagelinkeditdialog.h"
#include "widgets/links/imagelinkeditdialogclient.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace Velto::VeltoUtil;
using Velto::UIUtil::ImgTag;
using Velto::UIUtil::ResourceContainer;

namespace {

// Keeps the tag in memory, where imgTag() hands it out and setImgTag() replaces it. The stored
// counter tells an accepted edit from a cancelled one, and folder is what the client reports as
// its default folder.
class TagClient : public ImageLinkEditDialogClient
{
public:
    ImgTag tag;
    int stored = 0;
    QString folder;

    ImgTag imgTag(bool *contained) override
    {
        if (contained)
            *contained = false;
        return tag;
    }
    void setImgTag(const ImgTag &edited) override
    {
        tag = edited;
        ++stored;
    }
    QString convertedFileName(qint32, const QString &fileName) override { return fileName; }
    void imageStorageChanged(qint32) override { }
    void saveImage() override { }
    QString defaultFolder() override { return folder; }
    QString documentFileName() override { return QString(); }
};

QImage picture(int width, int height, QColor colour = Qt::red)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A height or width of 0 leaves that attribute out, which is how a tag without a size is made. The
// height comes first here, while picture() takes the width first: tagFor(src, 30, 40) is 40 wide
// and 30 high.
ImgTag tagFor(const QString &src, int height = 0, int width = 0)
{
    ImgTag tag;
    tag.setSrc(src);
    if (height)
        tag.setHeight(height);
    if (width)
        tag.setWidth(width);
    return tag;
}

// Presses a button of the dialog once its event loop runs.
int runPressing(ImageLinkEditDialogClient &client, QDialogButtonBox::StandardButton button)
{
    // The press has to be queued before execDialog() blocks. With the dialog as context object, it
    // is dropped if the dialog is destroyed first.
    QTimer::singleShot(0, client.dialog(),
        [&client, button] { client.dialog()->findChild<QDialogButtonBox *>()->button(button)->click(); });
    return client.execDialog();
}

} // namespace

class TestImageLinkEditDialog : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void tagWithoutHeightShowsThePicture();
    void aspectBoxFollowsTheTag_data();
    void aspectBoxFollowsTheTag();
    void aspectRuleKeepsTheRatio();
    void noPictureLeavesTheBoxesIndependent();
    void alignmentStored_data();
    void alignmentStored();
    void cancelRefillsFromTheClient();
    void relativeSourceFromTheWorkingFolder();
    void copyUsesTheLastFilledSource();
    void copyDisabledWithoutStore();

private:
    ResourceContainer m_store;
};

void TestImageLinkEditDialog::init()
{
    // QtTest runs init() before each test function and each data row, so the same three names are
    // added repeatedly. The height-to-width ratios are 0.5, 1.9 and 2, and the colours tell the
    // pictures apart.
    m_store.addImage("wide.png", picture(400, 200));
    m_store.addImage("tall.png", picture(100, 190, Qt::blue));
    m_store.addImage("double.png", picture(100, 200, Qt::green));
}

void TestImageLinkEditDialog::tagWithoutHeightShowsThePicture()
{
    TagClient client;
    client.tag = tagFor("wide.png");
    client.createDialog(true, true, true, &m_store, nullptr);
    ImageLinkEditDialog *dialog = client.dialog();
    QCOMPARE(dialog->widthSB->value(), 400);
    QCOMPARE(dialog->heightSB->value(), 200);
    QVERIFY(dialog->maintainAspectRatioCB->isChecked());
    QCOMPARE(dialog->geometryTL->text(), QStringLiteral("400x200"));
    QCOMPARE(dialog->formatTL->text(), QStringLiteral("rgb 32 bits"));
    QCOMPARE(dialog->nameTL->text(), QStringLiteral("wide.png"));
    QVERIFY(!dialog->previewPixmapLabel->pixmap(Qt::ReturnByValue).isNull());
    delete dialog;
}

void TestImageLinkEditDialog::aspectBoxFollowsTheTag_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("checked");
    // The tag is 50 wide and 100 high, a ratio of 2. The 100 by 190 picture gives 1.9, close but
    // not equal, so the box must be clear; the 100 by 200 picture matches.
    QTest::newRow("ratio 1.9 against 2") << "tall.png" << false;
    QTest::newRow("ratio 2 against 2") << "double.png" << true;
}

void TestImageLinkEditDialog::aspectBoxFollowsTheTag()
{
    QFETCH(QString, source);
    QFETCH(bool, checked);
    TagClient client;
    client.tag = tagFor(source, 100, 50);
    client.createDialog(true, true, true, &m_store, nullptr);
    // Starting from the opposite state shows that updateDialog() sets the box itself rather than
    // leaving it as it was.
    client.dialog()->maintainAspectRatioCB->setChecked(!checked);
    client.updateDialog();
    QCOMPARE(client.dialog()->maintainAspectRatioCB->isChecked(), checked);
    QCOMPARE(client.dialog()->heightSB->value(), 100);
    QCOMPARE(client.dialog()->widthSB->value(), 50);
    delete client.dialog();
}

void TestImageLinkEditDialog::aspectRuleKeepsTheRatio()
{
    TagClient client;
    client.tag = tagFor("wide.png");
    client.createDialog(true, true, true, &m_store, nullptr);
    ImageLinkEditDialog *dialog = client.dialog();
    dialog->widthSB->setValue(300);
    // The picture is twice as wide as high: 300 wide gives 300 * 200 / 400 = 150 high, and in the
    // other direction 101 high gives 202 wide.
    QCOMPARE(dialog->heightSB->value(), 150);
    dialog->heightSB->setValue(101);
    QCOMPARE(dialog->widthSB->value(), 202);
    dialog->maintainAspectRatioCB->setChecked(false);
    dialog->heightSB->setValue(50);
    QCOMPARE(dialog->widthSB->value(), 202);
    delete dialog;
}

void TestImageLinkEditDialog::noPictureLeavesTheBoxesIndependent()
{
    TagClient client;
    client.tag = tagFor("nowhere/missing.png", 30, 40);
    client.createDialog(true, true, true, &m_store, nullptr);
    ImageLinkEditDialog *dialog = client.dialog();
    QCOMPARE(dialog->previewPixmapLabel->text(), QStringLiteral("Could not find \"nowhere/missing.png\"."));
    QCOMPARE(dialog->geometryTL->text(), QStringLiteral("unknown"));
    QCOMPARE(dialog->heightSB->value(), 30);
    QCOMPARE(dialog->widthSB->value(), 40);
    // Without a picture there is no ratio to apply, so even with the box checked a width of 80
    // leaves the height at 30 instead of scaling it to 60.
    dialog->maintainAspectRatioCB->setChecked(true);
    dialog->widthSB->setValue(80);
    QCOMPARE(dialog->heightSB->value(), 30);
    delete dialog;
}

void TestImageLinkEditDialog::alignmentStored_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("align");
    QTest::newRow("in line") << 0 << "";
    QTest::newRow("left") << 1 << "left";
    QTest::newRow("centered") << 5 << "middle";
}

void TestImageLinkEditDialog::alignmentStored()
{
    QFETCH(int, index);
    QFETCH(QString, align);
    TagClient client;
    client.tag = tagFor("wide.png");
    // No row selects right, which is index 2, so each row makes a real change.
    client.tag.setAttribute("align", "right");
    client.createDialog(false, true, false, &m_store, nullptr);
    ImageLinkEditDialog *dialog = client.dialog();
    QCOMPARE(dialog->alignmentCB->currentIndex(), 2);
    QCOMPARE(dialog->alignmentCB->itemText(5), QStringLiteral("centered"));
    dialog->alignmentCB->setCurrentIndex(index);
    dialog->widthSB->setValue(200);
    QCOMPARE(runPressing(client, QDialogButtonBox::Ok), 1);
    QCOMPARE(client.stored, 1);
    // The in line row expects an empty value, so the attribute's presence is checked separately.
    QVERIFY(client.tag.attributes.contains("align"));
    QCOMPARE(client.tag.attribute("align"), align);
    QCOMPARE(client.tag.width(), 200);
    QCOMPARE(client.tag.height(), 100);
    QCOMPARE(client.tag.src(), QStringLiteral("wide.png"));
    QVERIFY(!client.tag.attributes.contains("border")); // hidden border is left alone
    delete dialog;
}

void TestImageLinkEditDialog::cancelRefillsFromTheClient()
{
    TagClient client;
    client.tag = tagFor("wide.png", 100, 200);
    client.tag.setBorder(3);
    client.createDialog(true, true, true, &m_store, nullptr);
    ImageLinkEditDialog *dialog = client.dialog();
    QCOMPARE(dialog->borderSizeSB->value(), 3);
    dialog->widthSB->setValue(300);
    dialog->borderSizeSB->setValue(7);
    dialog->fileNameLE->setText("other.png");
    QCOMPARE(runPressing(client, QDialogButtonBox::Cancel), 0);
    // Cancel must not reach setImgTag(), and the boxes return to the client's tag: width 200,
    // border 3 and the earlier file name.
    QCOMPARE(client.stored, 0);
    QCOMPARE(dialog->widthSB->value(), 200);
    QCOMPARE(dialog->borderSizeSB->value(), 3);
    QCOMPARE(dialog->fileNameLE->text(), QStringLiteral("wide.png"));
    delete dialog;
}

void TestImageLinkEditDialog::relativeSourceFromTheWorkingFolder()
{
    QTemporaryDir dir;
    QVERIFY(picture(30, 60).save(dir.filePath("local.png")));
    const QString previous = QDir::currentPath();
    // The working folder is switched just for createDialog(), which has to find local.png relative
    // to it. It is put back before the checks, so a failed check cannot leave the process in the
    // temporary folder.
    QDir::setCurrent(dir.path());
    TagClient client;
    client.tag = tagFor("local.png");
    client.createDialog(true, true, true, nullptr, nullptr);
    QDir::setCurrent(previous);
    QCOMPARE(client.dialog()->geometryTL->text(), QStringLiteral("30x60"));
    QCOMPARE(client.dialog()->heightSB->value(), 60);
    delete client.dialog();
}

void TestImageLinkEditDialog::copyUsesTheLastFilledSource()
{
    QTemporaryDir dir;
    QVERIFY(picture(10, 10, Qt::yellow).save(dir.filePath("browsed.png")));
    TagClient client;
    client.tag = tagFor("tall.png");
    client.folder = dir.path();
    client.createDialog(true, true, true, &m_store, nullptr);
    ImageLinkEditDialog *dialog = client.dialog();

    dialog->maintainAspectRatioCB->setChecked(false);
    Velto::UIUtil::FileDialogScript script;
    // Two answers are queued, one for each click on browsePB: the first cancels, the second picks
    // the file.
    script.cancel().chooseFile(dir.filePath("browsed.png"));
    dialog->browsePB->click(); // cancelled: nothing changes
    QCOMPARE(dialog->fileNameLE->text(), QStringLiteral("tall.png"));
    dialog->browsePB->click();
    QCOMPARE(script.requests().size(), 2);
    QCOMPARE(script.requests().at(0).dir, dir.path());
    QCOMPARE(dialog->fileNameLE->text(), dir.filePath("browsed.png"));
    QCOMPARE(dialog->widthSB->value(), 10);
    QCOMPARE(dialog->heightSB->value(), 10);

    QVERIFY(dialog->copyImageToClipboardPB->isEnabled());
    dialog->copyImageToClipboardPB->click();
    const QImage copied = QApplication::clipboard()->image();
    // Browsing changed the name and size boxes but not the source last filled from the tag, so the
    // copy is still tall.png, 100 by 190 and blue, not the yellow 10 by 10 picture.
    QCOMPARE(copied.size(), QSize(100, 190));
    QCOMPARE(QColor(copied.pixel(0, 0)), QColor(Qt::blue));
    delete dialog;
}

void TestImageLinkEditDialog::copyDisabledWithoutStore()
{
    TagClient client;
    client.tag = tagFor("wide.png");
    // With a null store, wide.png can't be found by name and there is nothing to copy from.
    client.createDialog(true, true, true, nullptr, nullptr);
    QVERIFY(!client.dialog()->copyImageToClipboardPB->isEnabled());
    QCOMPARE(client.dialog()->previewPixmapLabel->text(), QStringLiteral("Could not find \"wide.png\"."));
    delete client.dialog();
}

QTEST_MAIN(TestImageLinkEditDialog)
#include "tst_imagelinkeditdialog.moc"
