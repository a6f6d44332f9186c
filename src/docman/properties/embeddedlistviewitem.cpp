/*
 * Base of the rows that list a document's files and pictures: it keeps the column texts in step
 * with the stored values and supplies the dialogs, image reading and file writing that the derived
 * rows share. Saving a picture runs from saveImage() through chooseSaveTarget(), which settles
 * name, format and overwriting, then encoding, then writeTarget(). Replacing one runs from
 * chooseReplacementImage() to imageFromFile(). Cancelled dialogs come back as an empty name or a
 * null image, which callers must test.
 */
#include "docman/properties/embeddedlistviewitem.h"

#include "app/env/appenv.h"
#include "foundation/io/blobio.h"
#include "foundation/kernel/exception.h"
#include "foundation/text/valuetext.h"
#include "widgets/filedialog.h"
#include "widgets/messageboxes.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QTreeWidget>

#include <algorithm>

#include <fcntl.h>
#include <unistd.h>

namespace Velto::DocLib {

namespace {

// The side of the picture shown in the Image column.
constexpr int embeddedIconSide = 50;

// Asks the system with AT_EACCESS, so the answer is for the effective user and group, the ones a
// later write is judged by, and not the real ones.
bool embeddedTargetWritable(const QString &path)
{
    return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) == 0;
}

QImage embeddedReadImage(QIODevice *device)
{
    QImageReader reader(device);
    const QSize size = reader.size();
    // The size is asked for before decoding, so a picture known to be over the limit is not
    // decoded. The cast keeps the product from overflowing: 50000 x 50000 is 2500000000, more than
    // a 32-bit int holds.
    if (size.isValid() && qint64(size.width()) * size.height() > UIUtil::maxImagePixels)
        return QImage();
    return reader.read();
}

} // namespace

// The tree is the parent twice over, as QObject and as item view. Deleting the row detaches it
// from both, so it must be deleted only once.
EmbeddedListViewItem::EmbeddedListViewItem(QTreeWidget *tree, const QString &title, bool embedded, int size,
    const QString &fileType, const QString &fileName, const QImage &image)
    : QObject(tree)
    , QTreeWidgetItem(tree)
    , m_title(title)
    , m_fileType(fileType)
{
    setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
    setText(TitleColumn, title);
    setEmbedded(embedded);
    setText(FileTypeColumn, fileType);
    setSize(size);
    setFileName(fileName);
    // A null image is skipped because setImage() would overwrite the size set above with 0; rows
    // for plain files thus keep the size they were given.
    if (!image.isNull())
        setImage(image);
    setTextAlignment(EmbeddedColumn, Qt::AlignCenter);
    setTextAlignment(SizeColumn, Qt::AlignRight | Qt::AlignVCenter);
}

EmbeddedListViewItem::~EmbeddedListViewItem() = default;

void EmbeddedListViewItem::setEmbedded(bool embedded)
{
    m_embedded = embedded;
    setText(EmbeddedColumn, embedded ? tr("Yes") : tr("No"));
}

void EmbeddedListViewItem::setSize(int size)
{
    m_size = size;
    setText(SizeColumn, QStringLiteral("%1").arg(size));
}

// The size is that of the decoded pixels in memory, not of a file. A 200 x 100 picture at 32 bits
// takes 800 bytes a row, so the column reads "80000 (200 x 100 x 32)" and the icon, keeping its
// proportions, becomes 50 x 25. A later setSize() would replace this text with a bare number.
void EmbeddedListViewItem::setImage(const QImage &image)
{
    m_image = image;
    const QImage icon
        = image.scaled(embeddedIconSide, embeddedIconSide, Qt::KeepAspectRatio, Qt::FastTransformation);
    setIcon(ImageColumn, QIcon(QPixmap::fromImage(icon)));
    m_size = int(image.sizeInBytes());
    setText(SizeColumn,
        QStringLiteral("%1 (%2 x %3 x %4)")
            .arg(m_size)
            .arg(image.width())
            .arg(image.height())
            .arg(image.depth()));
}

void EmbeddedListViewItem::setFileName(const QString &fileName)
{
    m_fileName = fileName;
    setText(FileNameColumn, fileName);
}

QString EmbeddedListViewItem::documentFolder()
{
    VeltoBase::AppEnv *env = VeltoBase::AppEnv::instance();
    const QString folder = env->lastVisitedDocumentFolder();
    return folder.isEmpty() ? env->userDocumentsFolder() : folder;
}

QString EmbeddedListViewItem::suggestedPath(const QString &storedName)
{
    // Folders in the stored name are dropped, so "/tmp/plan.pdf" is offered as "plan.pdf" in the
    // document folder.
    return documentFolder() + QDir::separator() + QFileInfo(storedName).fileName();
}

QImage EmbeddedListViewItem::imageFromFile(const QString &path)
{
    if (path.isEmpty())
        return QImage();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QImage();
    return embeddedReadImage(&file);
}

QImage EmbeddedListViewItem::imageFromBytes(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return QImage();
    // QBuffer wants a pointer to a non-const array. The copy shares its data with the original, so
    // it costs little.
    QByteArray data = bytes;
    QBuffer buffer(&data);
    if (!buffer.open(QIODevice::ReadOnly))
        return QImage();
    return embeddedReadImage(&buffer);
}

QImage EmbeddedListViewItem::chooseReplacementImage(QWidget *parent)
{
    const QString fileName
        = UIUtil::FileDialog::getOpenFileName(VeltoBase::AppEnv::instance()->restrictFileDialog(), parent,
            tr("Replace File"), documentFolder(), tr("All Graphics Files (*.jpeg *.jpg *.png *.bmp)"));
    return imageFromFile(fileName);
}

// Returns the path to write, or an empty string if the user backs out. With imageFilters set,
// format must point to a string, which receives "jpeg", "png" or "bmp"; otherwise it is left
// alone.
QString EmbeddedListViewItem::chooseSaveTarget(
    QWidget *parent, const QString &suggestedName, bool imageFilters, QString *format)
{
    const QStringList filters = imageFilters ? QStringList { tr("JPEG Graphics File (*.jpeg *.jpg)"),
        tr("PNG Graphics File (*.png)"), tr("BMP Graphics File (*.bmp)") }
                                             : QStringList { tr("All Files (*.*)") };
    QString selectedFilter;
    // The dialog's own overwrite question is turned off because the name can still gain a suffix
    // below; the loop at the end asks about the final name.
    QString fileName
        = UIUtil::FileDialog::getSaveFileName(VeltoBase::AppEnv::instance()->restrictFileDialog(), parent,
            tr("Save As"), suggestedPath(suggestedName), filters.join(QStringLiteral(";;")), &selectedFilter,
            QFileDialog::DontConfirmOverwrite);
    if (fileName.isEmpty())
        return QString();

    if (imageFilters) {
        // A known suffix wins over the chosen filter: "a.JPG" saved under the PNG filter gives
        // "jpeg" and keeps its name. Anything else counts as part of the name, so "plan.v2" under
        // PNG becomes "plan.v2.png". A dot in a folder name does no harm, since the text after it
        // then contains a slash and matches no format.
        const int dot = fileName.lastIndexOf(QLatin1Char('.'));
        QString suffix = dot >= 0 ? fileName.mid(dot + 1).toLower() : QString();
        if (suffix == QLatin1String("jpg"))
            suffix = QStringLiteral("jpeg");
        if (suffix == QLatin1String("jpeg") || suffix == QLatin1String("png")
            || suffix == QLatin1String("bmp")) {
            *format = suffix;
        } else {
            // The order must match that of the image filters above, as the filter's position picks
            // the format. A filter not found gives -1, which is raised to 0, so JPEG is the
            // fallback.
            static const char *const filterFormats[] = { "jpeg", "png", "bmp" };
            const int index = std::max(0, int(filters.indexOf(selectedFilter)));
            *format = QLatin1String(filterFormats[index]);
            fileName += QLatin1Char('.') + *format;
        }
    }

    const QString title = tr("File already exists");
    for (;;) {
        // Made afresh on each round, so after Retry the file's present state counts: the user may
        // have removed it or made it writable in the meantime.
        const QFileInfo info(fileName);
        if (!info.exists())
            return fileName;
        if (!embeddedTargetWritable(fileName)) {
            if (UIUtil::warningMessage(parent, title,
                    tr("The file %1 already exists and is read-only.").arg(fileName),
                    QMessageBox::Retry | QMessageBox::Cancel, QMessageBox::Cancel)
                == QMessageBox::Retry)
                continue;
            return QString();
        }
        if (UIUtil::informationMessage(parent, title,
                tr("The file %1 already exists. Do you want to overwrite it?").arg(fileName),
                QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            == QMessageBox::Yes)
            return fileName;
        return QString();
    }
}

// Turns a write exception into a message and false, so it does not travel on into the calling
// slot.
bool EmbeddedListViewItem::writeTarget(QWidget *parent, const QString &fileName, const QByteArray &bytes)
{
    try {
        Util::BlobIO::writeFile(fileName, bytes);
        return true;
    } catch (const Util::Exception &) {
        UIUtil::warningMessage(
            parent, tr("Failed to save file"), tr("Failed to save file '%1'.").arg(fileName));
        return false;
    }
}

void EmbeddedListViewItem::saveImage(QWidget *parent, const QImage &image, const QString &suggestedName)
{
    QString format;
    const QString fileName = chooseSaveTarget(parent, suggestedName, true, &format);
    if (fileName.isEmpty())
        return;
    QByteArray bytes;
    UIUtil::imageToByteArray(image, format.toUpper(), bytes);
    // Encoding is finished before the target is touched. No bytes counts as failure, and an
    // existing file the user agreed to overwrite keeps its contents.
    if (bytes.isEmpty()) {
        UIUtil::warningMessage(
            parent, tr("Failed to save file"), tr("Failed to save file '%1'.").arg(fileName));
        return;
    }
    writeTarget(parent, fileName, bytes);
}

} // namespace Velto::DocLib
