/*
 * Loads the client's img tag into a form and writes it back on OK. updateFromClient copies the
 * tag, looks for its picture in the resource store and then on disk, previews it through showImage
 * and sets the size boxes. showImage also records the picture's real size in m_referenceSize, from
 * which the two size slots take the ratio to keep. Those slots use the dialog's blocked-signals
 * state as a flag, so that neither answers a change made by the other.
 */
#include "widgets/links/imagelinkeditdialog.h"

#include "richtext/resourcecontainer.h"
#include "widgets/images/imageutils.h"
#include "widgets/links/imagelinkeditdialogclient.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>

namespace Velto::VeltoUtil {

using Velto::UIUtil::ImageUtils;

ImageLinkEditDialog::ImageLinkEditDialog(ImageLinkEditDialogClient *client, bool showFileName,
    bool showAlignment, bool showBorder, Velto::UIUtil::ResourceContainer *resources, QWidget *parent,
    bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , m_client(client)
    , m_showFileName(showFileName)
    , m_showAlignment(showAlignment)
    , m_showBorder(showBorder)
    , m_resources(resources)
{
    setModal(modal);
    // Creates the widgets, so it has to run before the connections and the hiding below, which use
    // them.
    setupUi(this);

    connect(browsePB, &QPushButton::clicked, this, &ImageLinkEditDialog::browseClicked);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &ImageLinkEditDialog::okClicked);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &ImageLinkEditDialog::cancelClicked);
    connect(heightSB, qOverload<int>(&QSpinBox::valueChanged), this, &ImageLinkEditDialog::heightChanged);
    connect(widthSB, qOverload<int>(&QSpinBox::valueChanged), this, &ImageLinkEditDialog::widthChanged);
    connect(fileContainedCB, &QCheckBox::clicked, this, &ImageLinkEditDialog::fileContainedClicked);
    connect(copyImageToClipboardPB, &QPushButton::clicked, this,
        &ImageLinkEditDialog::copyImageToClipboardClicked);

    fileNameGB->setVisible(m_showFileName);
    fileContainedCB->hide();
    if (m_showAlignment) {
        // The combo box entry at index i stands for the value at index i here, so values and texts
        // must be extended together. With the alignment hidden the list stays empty and no value
        // is looked up in it.
        m_alignmentValues = { 0, 1, 2, 3, 4, 5 };
        m_alignmentTexts = QStringList { tr("in line", "image alignment"), tr("left", "image alignment"),
            tr("right", "image alignment"), tr("top", "image alignment"), tr("bottom", "image alignment"),
            tr("centered", "image alignment") };
        alignmentCB->addItems(m_alignmentTexts);
    } else {
        alignmentTL->hide();
        alignmentCB->hide();
    }
    if (!m_showBorder) {
        borderSizeTL->hide();
        borderSizeSB->hide();
    }
    // Without a store there is no picture to copy.
    copyImageToClipboardPB->setEnabled(m_resources != nullptr);

    updateFromClient();
    // Shrinks the height to what the parts left visible need; the width set by setupUi stays.
    resize(width(), minimumSizeHint().height());
}

void ImageLinkEditDialog::closeEvent(QCloseEvent *event)
{
    // Replaces QDialog's handler, which would call reject() on a visible dialog. Closing by the
    // title bar leaves the client's tag alone, since only okClicked hands a tag over.
    event->accept();
}

QString ImageLinkEditDialog::resolvedFileName() const
{
    const QString text = fileNameLE->text();
    const QString document = m_client->documentFileName();
    // The source "pic.png" in the document /d/doc becomes "/d/pic.png". Without a document file
    // the name stays relative, and Qt then resolves it against the working directory.
    if (QFileInfo(text).isRelative() && !document.isEmpty())
        return QFileInfo(document).path() + QDir::separator() + text;
    return text;
}

QImage ImageLinkEditDialog::imageFromFile() const
{
    return QImage(resolvedFileName());
}

QSize ImageLinkEditDialog::showImage(const QImage &image)
{
    // An invalid size stands for no picture: its width of -1 makes both size slots return early,
    // so height and width can then be set independently.
    QSize size(-1, -1);
    if (image.isNull()) {
        const QString name = resolvedFileName();
        previewPixmapLabel->setPixmap(QPixmap());
        if (!name.isEmpty())
            previewPixmapLabel->setText(tr("Could not find \"%1\".").arg(name));
        else
            previewPixmapLabel->clear();
    } else {
        // The preview fills the label as far as the aspect ratio allows, so an 800 by 400 picture
        // in a 234 by 234 label is drawn 234 by 117, and a smaller picture is enlarged.
        previewPixmapLabel->setPixmap(QPixmap::fromImage(
            image.scaled(previewPixmapLabel->size(), Qt::KeepAspectRatio, Qt::FastTransformation)));
        size = image.size();
    }
    // A null image reports 0 for both sides, so the boxes show 0 by 0 when nothing was found.
    widthSB->setValue(image.width());
    heightSB->setValue(image.height());
    m_referenceSize = size;
    return size;
}

void ImageLinkEditDialog::updateFromClient()
{
    bool contained = false;
    m_tag = m_client->imgTag(&contained);
    const QString source = m_tag.src();
    // Must be set before the picture is searched for: imageFromFile takes the name from this field
    // and not from the tag.
    fileNameLE->setText(source);
    nameTL->setText(source);

    QImage image;
    if (m_resources)
        image = m_resources->image(source);
    if (image.isNull())
        image = imageFromFile();
    if (!image.isNull()) {
        geometryTL->setText(ImageUtils::sizeText(image));
        formatTL->setText(ImageUtils::formatDescription(image));
        sizeTL->setText(ImageUtils::byteCountText(image));
    }
    fileContainedCB->setChecked(contained);
    saveFilePB->hide();
    browsePB->setText(QCoreApplication::translate("ImageLinkEditDialogBase", "&Browse..."));

    // Has to come before the tag's size is handled, as it sets m_referenceSize, needed below, and
    // puts the picture's own size in the boxes, which the tag's size then replaces.
    showImage(image);

    int h = 0;
    int w = 0;
    // A height of 0 means that the tag gives no size, and the picture's own is used. Otherwise the
    // ratio counts as kept within 5 percent: a 400 by 300 picture has 0.75, so a tag of 200 by 150
    // ticks the box, while 200 by 170 gives 0.85, above the limit of 0.7875, and clears it.
    if (m_tag.height() != 0) {
        h = m_tag.height();
        w = m_tag.width();
        if (w > 0 && m_referenceSize.width() > 0) {
            const double tagRatio = double(h) / w;
            const double pictureRatio = double(m_referenceSize.height()) / m_referenceSize.width();
            maintainAspectRatioCB->setChecked(
                tagRatio >= 0.95 * pictureRatio && tagRatio <= 1.05 * pictureRatio);
        }
    } else {
        // Without a picture both values are -1, which the spin boxes raise to their minimum of 0.
        h = m_referenceSize.height();
        w = m_referenceSize.width();
        maintainAspectRatioCB->setChecked(true);
    }
    heightSB->setValue(h);
    widthSB->setValue(w);

    // A tag value outside the list gives index -1, which leaves the combo box without a selection;
    // okClicked then stores 0.
    alignmentCB->setCurrentIndex(m_alignmentValues.indexOf(m_tag.align()));
    borderSizeSB->setValue(m_tag.border());
}

void ImageLinkEditDialog::heightChanged(int height)
{
    if (signalsBlocked() || !maintainAspectRatioCB->isChecked() || m_referenceSize.width() <= 0)
        return;
    const double ratio = double(m_referenceSize.height()) / m_referenceSize.width();
    if (ratio == 0)
        return;
    // Blocking the dialog does not silence the spin boxes: widthChanged still runs but returns at
    // its first test. Without this flag, rounding would alter the typed height. With a ratio of
    // 0.75, height 100 gives width 133, and that would come back as height 99.
    blockSignals(true);
    widthSB->setValue(int(height / ratio));
    blockSignals(false);
}

void ImageLinkEditDialog::widthChanged(int width)
{
    if (signalsBlocked() || !maintainAspectRatioCB->isChecked() || m_referenceSize.width() <= 0)
        return;
    const double ratio = double(m_referenceSize.height()) / m_referenceSize.width();
    if (ratio == 0)
        return;
    blockSignals(true);
    // Rounds down: with a ratio of 0.75 a width of 201 gives 150.75 and so a height of 150.
    heightSB->setValue(int(width * ratio));
    blockSignals(false);
}

void ImageLinkEditDialog::browseClicked()
{
    const QString path = Velto::UIUtil::browseImage(this, m_client->defaultFolder());
    if (path.isNull() || path.isEmpty())
        return;
    // Only the field and the preview change here; the tag gets the new source in okClicked.
    fileNameLE->setText(path);
    showImage(QImage(path));
}

void ImageLinkEditDialog::okClicked()
{
    m_tag.setSrc(fileNameLE->text());
    m_tag.setHeight(heightSB->value());
    m_tag.setWidth(widthSB->value());
    // Hidden alignment and border controls are not written back, so the tag keeps the values the
    // client supplied.
    if (m_showAlignment)
        m_tag.setAlign(m_alignmentValues.value(alignmentCB->currentIndex(), 0));
    if (m_showBorder)
        m_tag.setBorder(borderSizeSB->value());
    // Handed over before accept(), so the client already holds the new tag when exec() returns.
    m_client->setImgTag(m_tag);
    accept();
    close();
}

void ImageLinkEditDialog::cancelClicked()
{
    // The client keeps one dialog and shows it again, so the controls are refilled here to drop
    // the abandoned edits.
    updateFromClient();
    reject();
    close();
}

void ImageLinkEditDialog::copyImageToClipboardClicked()
{
    if (!m_resources)
        return;
    QApplication::clipboard()->setImage(m_resources->image(m_tag.src()));
}

} // namespace Velto::VeltoUtil
