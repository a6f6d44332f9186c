/*
 * Shows clipart files and folders as icons and keeps the program responsive while it builds them.
 * setDirPath() collects paths in m_names, and refresh() turns them into items through
 * decodeAhead(), addItemForFile() and filePicture(). Both loops process events, so the view can be
 * changed, stopped or deleted in between. After events they test a QPointer to the view first,
 * then m_stopRequest and m_request, a count that newer requests raise. Thumbnails and name
 * translations are loaded for one folder at a time and kept until an entry of another folder comes
 * up.
 */
#include "tools/clipart/cliparticonview.h"

#include "app/env/appenv.h"
#include "foundation/features/featuremanager.h"
#include "foundation/io/fileutils.h"
#include "richtext/openurl.h"
#include "shapes/shape.h"
#include "shapes/shapesfactory.h"
#include "tools/clipart/clipartviewoptionssettingscontainer.h"
#include "widgets/animation/mousecursorhandle.h"
#include "widgets/namedpixmap.h"

#include <QApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QProgressDialog>
#include <QScroller>
#include <QTranslator>
#include <QUrl>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <vector>

namespace Velto::ClipartView {

namespace {

constexpr int reorderTopLevelClipartFeature = 68;
// Folder previews are drawn on a square of this side before they are scaled to the icon size.
constexpr int previewSide = 128;
// A folder listing hands control to the user after this many entries.
constexpr int listingEventInterval = 32;
// Building items hands control to the user at least this often.
constexpr qint64 eventIntervalMs = 40;
// Pictures decoded together on every core; small enough that the progress and Cancel stay lively.
constexpr int decodeBatch = 32;

// The order here is the order on screen, since setDirPath() turns sorting off for the clipart
// root.
const char *const clipartCategories[] = { "signs_and_symbols", "shapes", "office", "services",
    "transportation", "tools", "computer", "buildings", "animals", "food", "geography", "miscellaneous",
    "people", "plants", "recreation", "religion" };

// The constructor loads these. A name used in the suffix table or in filePicture() must be listed
// here, or typePicture() returns a null image and the entry gets no item.
const char *const clipartTypePictureNames[]
    = { "folder", "moviedoc", "musicdoc", "audiodoc", "textdoc", "blankdoc", "webdoc", "vtddoc", "vttdoc" };

struct SuffixPicture
{
    const char *suffix;
    const char *picture;
};

// filePicture() comes here after image formats and shapes, so a suffix that Qt reports as an image
// format is not looked up in this table. Upper case matches upperSuffixOf().
const SuffixPicture clipartSuffixPictures[] = {
    { "WAV", "audiodoc" },
    { "AU", "audiodoc" },
    { "MP3", "musicdoc" },
    { "AAC", "musicdoc" },
    { "WAF", "musicdoc" },
    { "WMV", "musicdoc" },
    { "AVI", "moviedoc" },
    { "MPG", "moviedoc" },
    { "MNG", "moviedoc" },
    { "MPEG", "moviedoc" },
    { "QT", "moviedoc" },
    { "RTF", "textdoc" },
    { "DOC", "textdoc" },
    { "WRI", "textdoc" },
    { "HTM", "webdoc" },
    { "HTML", "webdoc" },
    { "SHTML", "webdoc" },
    { "VTD", "vtddoc" },
    { "VTT", "vttdoc" },
};

// Such files get no item in the view and take up no cell in a folder preview.
bool isHiddenClipartSuffix(const QString &suffix)
{
    return suffix == QLatin1String("ts") || suffix == QLatin1String("qm") || suffix == QLatin1String("db");
}

// The text after the last dot of the name (the whole name without one), in upper case.
QString upperSuffixOf(const QString &fileName)
{
    return fileName.mid(fileName.lastIndexOf(QLatin1Char('.')) + 1).toUpper();
}

QString comparableFolder(const QString &path)
{
    QString clean = QDir::cleanPath(QDir::fromNativeSeparators(path));
    // cleanPath() keeps the separator of a root: on Windows "C:/" is cut to "C:" here, while a
    // lone "/" stays whole.
    if (clean.size() > 1 && clean.endsWith(QLatin1Char('/')))
        clean.chop(1);
    return clean;
}

// Stands in for a picture the pixmap database lacks, so that such entries still show.
QImage placeholderPicture()
{
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::gray);
    painter.drawRect(4, 1, 23, 29);
    return image;
}

// The progress dialog of a read or rebuild. It is the view's child, so it goes with a view that is
// deleted while events are processed; otherwise it goes at the end of the scope.
class ClipartProgress
{
public:
    ClipartProgress(QWidget *view, int maximum)
        : m_dialog(new QProgressDialog(
            QCoreApplication::translate("Velto::ClipartView::ClipartIconView", "Reading images..."),
            QCoreApplication::translate("Velto::ClipartView::ClipartIconView", "Abort"), 0, maximum, view))
    {
        // A modal QProgressDialog processes events inside setValue(). Non-modal, it leaves that to
        // the explicit processEvents() calls, which are followed by a test whether the view still
        // exists.
        m_dialog->setWindowModality(Qt::NonModal);
    }
    ~ClipartProgress() { delete m_dialog.data(); }
    ClipartProgress(const ClipartProgress &) = delete;
    ClipartProgress &operator=(const ClipartProgress &) = delete;
    // Returns null once the view has taken the dialog with it, so after events the view has to be
    // tested before this is used.
    QProgressDialog *operator->() const { return m_dialog.data(); }

private:
    QPointer<QProgressDialog> m_dialog;
};

} // namespace

// Handing the view to the base class appends the item to the list at once and makes the view its
// owner.
ClipartIconViewItem::ClipartIconViewItem(const QIcon &icon, const QString &text, QListWidget *view)
    : QListWidgetItem(icon, text, view, QListWidgetItem::Type)
{ }

ClipartIconView::ClipartIconView(QWidget *parent, const QString &language)
    : QListWidget(parent)
    , m_language(language)
    , m_translator(std::make_unique<QTranslator>())
{
    setViewMode(QListView::IconMode);
    setIconSize(m_iconSize);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setDragEnabled(true);
    viewport()->setAttribute(Qt::WA_AcceptTouchEvents);
    QScroller::grabGesture(viewport(), QScroller::LeftMouseButtonGesture);
    setDirPath(QString());
    connect(this, &QListWidget::itemDoubleClicked, this, &ClipartIconView::handleDoubleClicked);
    connect(this, &QListWidget::itemActivated, this, &ClipartIconView::handleDoubleClicked);
    const QList<QByteArray> formats = QImageReader::supportedImageFormats();
    for (const QByteArray &format : formats)
        m_imageFormats << QString::fromLatin1(format).toUpper();
    // Added whatever formats Qt reports. A file that then cannot be decoded is shown as blankdoc
    // by filePicture().
    m_imageFormats << QStringLiteral("JPG") << QStringLiteral("PCT");
    for (const char *name : clipartTypePictureNames) {
        QImage picture = UIUtil::namedPixmap(QLatin1String(name)).toImage();
        m_typePictures.insert(QLatin1String(name), picture.isNull() ? placeholderPicture() : picture);
    }
}

ClipartIconView::~ClipartIconView()
{
    // Ends a read that is still running in an outer event loop.
    ++m_request;
}

QStringList ClipartIconView::mimeTypes() const
{
    return { QStringLiteral("text/uri-list") };
}

QMimeData *ClipartIconView::mimeData(const QList<QListWidgetItem *> items) const
{
    QList<QUrl> urls;
    for (QListWidgetItem *item : items) {
        const auto *clipart = dynamic_cast<ClipartIconViewItem *>(item);
        if (!clipart)
            continue;
        // A folder cannot be dropped as a picture: the whole drag is refused.
        if (!QFileInfo(clipart->path).isFile())
            return nullptr;
        urls << QUrl::fromLocalFile(clipart->path);
    }
    // With no data Qt starts no drag. Otherwise the caller takes over the new object.
    if (urls.isEmpty())
        return nullptr;
    auto *data = new QMimeData;
    data->setUrls(urls);
    return data;
}

void ClipartIconView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A double-click reports the item both as double-clicked and as activated: one opening only.
    m_inDoubleClick = true;
    m_doubleClickHandled = false;
    // Slots called from the base class may delete the view; the flags may then no longer be
    // touched.
    QPointer<ClipartIconView> self(this);
    QListWidget::mouseDoubleClickEvent(event);
    if (self) {
        m_inDoubleClick = false;
        m_doubleClickHandled = false;
    }
}

void ClipartIconView::handleDoubleClicked(QListWidgetItem *item)
{
    auto *clipart = dynamic_cast<ClipartIconViewItem *>(item);
    if (!clipart)
        return;
    if (m_inDoubleClick) {
        if (m_doubleClickHandled)
            return;
        m_doubleClickHandled = true;
    }
    // A copy is needed: setDirPath() clears the list, which deletes the item and its path while
    // the text is still in use.
    const QString path = clipart->path;
    const QFileInfo info(path);
    if (info.isFile()) {
        // Pictures and shapes are left alone; other files go to openUrl().
        if (isPictureSuffix(info.suffix().toUpper()))
            return;
        UIUtil::openUrl(QUrl::fromLocalFile(path));
        return;
    }
    // The second argument makes the folder be read again even when it is already the current one.
    if (info.isDir())
        setDirPath(path, true);
}

bool ClipartIconView::isPictureSuffix(const QString &suffix) const
{
    return m_imageFormats.contains(suffix.toUpper()) || suffix.toUpper() == QLatin1String("SHAPE");
}

bool ClipartIconView::isClipartRoot(const QString &path) const
{
    // Without the feature or the options container the root is listed like any other folder, with
    // all its entries sorted by name.
    if (!FeatureMan::FeatureManager::isFeatureEnabled(reorderTopLevelClipartFeature))
        return false;
    auto *options = VeltoBase::AppEnv::instance()
                        ->settingsContainer<ClipartViewOptionsUI::ClipartViewOptionsSettingsContainer>(
                            ClipartViewOptionsUI::ClipartViewOptionsSettingsContainer::containerId);
    if (!options)
        return false;
    // Folders, not texts: "/" and native separators or a final separator name the same folder.
    return comparableFolder(path) == comparableFolder(options->clipartViewDefaultFolder());
}

QStringList ClipartIconView::clipartCategoryFolders(const QString &path) const
{
    QStringList names;
    for (const char *category : clipartCategories) {
        // Categories without a folder on disk are passed over, and anything else in the root does
        // not appear.
        const QString folder = QDir(path).filePath(QLatin1String(category));
        if (QFileInfo(folder).isDir())
            names << QDir::toNativeSeparators(folder);
    }
    return names;
}

void ClipartIconView::setDirPath(const QString &path)
{
    setDirPath(path, false);
}

void ClipartIconView::setDirPath(const QString &path, bool forceReread)
{
    // Listeners get the old and the new path while m_dirPath still holds the old one.
    if (path != m_dirPath)
        emit dirPathChanged(m_dirPath, path);
    else if (!forceReread)
        return;
    m_dirPath = path;
    // An empty path is remembered but starts no read, and the items on show stay.
    if (path.isEmpty())
        return;

    m_stopRequest = false;
    // Marks this read. If it has number 5 and a slot run by processEvents() starts another,
    // m_request is at least 6 on return, and the comparison below ends this one. The flag alone
    // would not do, because the newer request resets it.
    const quint64 request = ++m_request;
    QPointer<ClipartIconView> self(this);
    emit refreshStarted();
    if (!self)
        return;
    // The base class's clear() is meant: this class's own raises m_request, and this read would
    // then take itself for overtaken.
    QListWidget::clear();
    m_names.clear();

    bool stopped = false;
    if (isClipartRoot(path)) {
        m_names = clipartCategoryFolders(path);
        m_sortNames = false;
    } else {
        m_sortNames = true;
        // Avoids a doubled separator for a path that already ends in one, such as "/".
        const QString prefix = path.endsWith(QLatin1Char('/')) || path.endsWith(QDir::separator())
            ? path
            : path + QDir::separator();
        // Hidden entries are left out; links are listed (they show as folders).
        QDirIterator entries(path, QDir::Dirs | QDir::Files | QDir::Drives | QDir::NoDotAndDotDot);
        // Shown only when the listing takes long (a folder of many thousand entries).
        const ClipartProgress listing(this, 0);
        int count = 0;
        while (entries.hasNext()) {
            entries.next();
            m_names << prefix + entries.fileName();
            // In a folder of 100 entries events are processed after the 32nd, 64th and 96th.
            if (++count % listingEventInterval == 0) {
                listing->setValue(0);
                QCoreApplication::processEvents();
                // Must come first, because the conditions below read members of the view and its
                // child dialog.
                if (!self)
                    return;
                if (listing->wasCanceled() || m_stopRequest || request != m_request) {
                    stopped = true;
                    break;
                }
            }
        }
    }
    // Has to stand before refresh(), which raises m_request itself; afterwards the two numbers
    // would always differ.
    if (request != m_request)
        return; // a newer request owns the view now
    // A stopped listing is incomplete and is thrown away whole, whereas a stopped refresh() keeps
    // the items it has made.
    if (stopped) {
        QListWidget::clear();
        m_names.clear();
    } else {
        // In a visible view this sends its own refreshStarted and refreshEnded, so listeners can
        // see one pair inside the other.
        refresh();
        if (!self)
            return;
    }
    emit refreshEnded();
}

void ClipartIconView::refresh()
{
    // A hidden view builds nothing, but m_names stays filled for a later refresh().
    if (!isVisible())
        return;
    m_stopRequest = false;
    const quint64 request = ++m_request;
    QPointer<ClipartIconView> self(this);
    emit refreshStarted();
    if (!self)
        return;
    {
        // The inner block ends before refreshEnded is sent, so the cursor handle and the progress
        // dialog are already gone when listeners run.
        UIUtil::MouseCursorHandle waitCursor(Qt::WaitCursor);
        QListWidget::clear();
        const ClipartProgress progress(this, m_names.size());
        // Upper case sorts before lower case: in one folder "Zebra.png" comes before "ant.png".
        if (m_sortNames)
            m_names.sort(Qt::CaseSensitive);
        // The loop works on a copy, because slots run by processEvents() may change m_names.
        const QStringList names = m_names;
        QElapsedTimer sinceEvents;
        sinceEvents.start();
        for (int i = 0; i < names.size(); ++i) {
            progress->setValue(i);
            // Each round of events lays out every item so far: a few rounds a second keep the
            // dialog answering without making a large folder quadratic.
            if (i == 0 || sinceEvents.elapsed() >= eventIntervalMs) {
                QCoreApplication::processEvents();
                sinceEvents.restart();
                if (!self)
                    return;
            }
            // Cancel or stopRefresh() keeps the items made so far and still leads to refreshEnded;
            // only an overtaken run returns early.
            if (progress->wasCanceled() || m_stopRequest || request != m_request)
                break;
            // With 70 names the batches are 0 to 31, 32 to 63 and 64 to 69. It runs before the
            // item of the same index is made, so that filePicture() finds the decoded picture.
            if (i % decodeBatch == 0)
                decodeAhead(names, i, std::min(int(names.size()), i + decodeBatch));
            addItemForFile(names.at(i));
        }
        m_decoded.clear();
        if (request != m_request)
            return; // overtaken: the newer request has built, and announced, its own items
        progress->setValue(names.size());
        // The minimum size leaves room for one item. An empty view has a null rectangle, which
        // gives a minimum of 5 by 5.
        const QRect first = count() > 0 ? visualItemRect(item(0)) : QRect();
        setMinimumHeight(first.height() + 5);
        setMinimumWidth(first.width() + 5);
    }
    emit refreshEnded();
}

void ClipartIconView::stopRefresh()
{
    // Both loops see this at their next check. With no run under way it has no effect, since the
    // next one resets it at its start.
    m_stopRequest = true;
}

void ClipartIconView::clear()
{
    // Makes a read or rebuild in an outer event loop end at its next check, so that it does not
    // fill the view again.
    ++m_request;
    QListWidget::clear();
    m_names.clear();
}

void ClipartIconView::addFileName(const QString &path)
{
    m_names << path;
    addItemForFile(path);
    // Kept as the last step: events may delete the view, and nothing touches a member after this.
    QCoreApplication::processEvents();
}

void ClipartIconView::setFileNames(const QStringList &names)
{
    if (names == m_names)
        return;
    m_names = names;
    refresh();
}

void ClipartIconView::rebuildIfAuto()
{
    if (m_autoRefresh)
        refresh();
}

void ClipartIconView::setFileIconSize(const QSize &size)
{
    // A size below 10 on either side is refused and the old one stays: 9 by 64 changes nothing.
    if (size == m_iconSize || size.width() < 10 || size.height() < 10)
        return;
    m_iconSize = size;
    setIconSize(size);
    rebuildIfAuto();
}

void ClipartIconView::setMaxNoImages(int count)
{
    // An unchanged value returns early here as in the other setters, since a rebuild decodes the
    // pictures again. A new value is stored even when automatic rebuilding is off.
    if (count == m_maxNoImages)
        return;
    m_maxNoImages = count;
    rebuildIfAuto();
}

void ClipartIconView::setMaxTextLength(int length)
{
    if (length == m_maxTextLength)
        return;
    m_maxTextLength = length;
    rebuildIfAuto();
}

void ClipartIconView::setTranslate(bool translate)
{
    if (translate == m_translate)
        return;
    m_translate = translate;
    m_translatorFolderSet = false;
    rebuildIfAuto();
}

void ClipartIconView::setLanguage(const QString &language)
{
    if (language == m_language)
        return;
    m_language = language;
    // The language is part of the translation file's name, so the file loaded for the same folder
    // no longer fits and must be looked up again.
    m_translatorFolderSet = false;
    rebuildIfAuto();
}

void ClipartIconView::setShowFileNames(bool show)
{
    if (show == m_showFileNames)
        return;
    m_showFileNames = show;
    rebuildIfAuto();
}

void ClipartIconView::setShowFileExtensions(bool show)
{
    if (show == m_showFileExtensions)
        return;
    m_showFileExtensions = show;
    rebuildIfAuto();
}

void ClipartIconView::loadTranslations(const QDir &folder)
{
    // Compared as text: the entries of one folder name it alike, and no file-system call is needed.
    const QString path = folder.absolutePath();
    if (m_translatorFolderSet && path == m_translatorFolder)
        return;
    // Noted before the file is looked for, so that a folder without one is not searched again for
    // each of its entries.
    m_translatorFolder = path;
    m_translatorFolderSet = true;
    // A folder without its own file shows its names untranslated.
    m_translator = std::make_unique<QTranslator>();
    // For the folder /clips/animals and the language "de" this is /clips/animals/filenames_de.qm.
    const QString file = QDir::toNativeSeparators(folder.absolutePath() + QLatin1Char('/')
        + QLatin1String("filenames_") + m_language + QLatin1String(".qm"));
    const QFileInfo info(file);
    // A file above the limit is not loaded; the translator stays empty and displayText() uses the
    // file's own name.
    if (info.isFile() && info.size() <= maximumTranslationFileSize)
        m_translator->load(file, QString(), QString(), QString());
}

void ClipartIconView::loadThumbnails(const QDir &folder)
{
    const QString path = QDir::toNativeSeparators(folder.absolutePath());
    if (m_thumbnailFolderSet && path == m_thumbnailFolder)
        return;
    m_thumbnailFolder = path;
    m_thumbnailFolderSet = true;
    const QString file = folder.absoluteFilePath(QStringLiteral("thumbnails-64.sdb"));
    // Starts from an empty cache, because pictures are found by bare file name and those of the
    // former folder would answer for files of the same name.
    m_thumbnails = UIUtil::ImageCache();
    if (QFileInfo(file).isFile())
        m_thumbnails.load(file);
}

QString ClipartIconView::displayText(const QFileInfo &file, bool isPicture) const
{
    // Only pictures can go without a text; folders and other files keep theirs, as their icon does
    // not tell them apart.
    if (!m_showFileNames && isPicture)
        return QString();
    const QString base = file.baseName();
    QString name;
    if (m_translate && !m_translator->isEmpty()) {
        // The translation file keeps folder and file names in separate contexts. A name it lacks
        // comes back empty and is replaced by the base name below.
        const char *context = file.isDir() ? "folder" : "file";
        name = m_translator->translate(context, base.toUtf8().constData());
    }
    if (name.isEmpty())
        name = base;
    name = Util::tidyFileName(name);
    const QString suffix = file.suffix();
    // Joined with its dot, so that tidying the name never eats the suffix's digits.
    if ((m_showFileExtensions || !isPicture) && !suffix.isEmpty())
        name += QLatin1Char('.') + suffix;
    return name;
}

ClipartIconViewItem *ClipartIconView::addItemForFile(const QString &path)
{
    const QFileInfo file(path);
    if (isHiddenClipartSuffix(file.suffix()))
        return nullptr;
    // A link counts as a folder here whatever it points to, just as in filePicture() and
    // decodeAhead().
    const bool isFolder = file.isDir() || file.isSymLink();
    if (isFolder && (file.fileName() == QLatin1String(".") || file.fileName() == QLatin1String("..")))
        return nullptr;
    if (m_translate)
        loadTranslations(file.dir());
    // Needed before filePicture(), which uses the thumbnails only when the loaded folder is the
    // file's own.
    loadThumbnails(file.dir());

    bool isPicture = false;
    const QImage picture = filePicture(file, &isPicture);
    // This happens with a shape file that cannot be loaded; a picture that cannot be decoded comes
    // back as blankdoc and keeps its item.
    if (picture.isNull())
        return nullptr;
    const QString text = displayText(file, isPicture);
    QPixmap icon;
    if (isFolder)
        icon = folderPreview(file);
    else
        icon = QPixmap::fromImage(picture.scaled(m_iconSize, Qt::KeepAspectRatio, Qt::FastTransformation));
    auto *item = new ClipartIconViewItem(QIcon(icon), text, this);
    // Kept absolute, because dragging and double-clicking work from this path and not from the
    // text shown.
    item->path = file.absoluteFilePath();
    return item;
}

QImage ClipartIconView::readPicture(const QString &path, const QSize &bound) const
{
    QImageReader reader(path);
    // The content decides, so a PNG file named .jpg is still read.
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    // The size is asked for before decoding, so an oversized picture is refused without memory for
    // its pixels. A format that cannot tell its size is refused too.
    if (!size.isValid() || size.width() > maximumPictureSide || size.height() > maximumPictureSide)
        return QImage();
    if (bound.isValid() && (size.width() > bound.width() || size.height() > bound.height())) {
        // With a bound of 128 by 128, 4000 by 1000 becomes 128 by 32. For 2000 by 10 the height
        // works out as 0, which expandedTo() lifts to 1.
        const QSize scaled = size.scaled(bound, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
        reader.setScaledSize(scaled);
    }
    return reader.read();
}

void ClipartIconView::decodeAhead(const QStringList &names, int from, int to)
{
    m_decoded.clear();
    struct Job
    {
        QString path;
        QImage picture;
    };
    std::vector<Job> jobs;
    // The larger of icon and preview size on each side: icons of 200 by 100 give 200 by 128.
    // filePicture() uses the same bound, so it makes no difference which of the two decodes.
    const QSize bound = m_iconSize.expandedTo(QSize(previewSide, previewSide));
    for (int i = from; i < to; ++i) {
        const QFileInfo file(names.at(i));
        // Skips what filePicture() would not decode, and below also files with a ready thumbnail.
        if (file.isDir() || file.isSymLink() || !m_imageFormats.contains(upperSuffixOf(file.fileName())))
            continue;
        loadThumbnails(file.dir());
        if (!m_thumbnails.image(file.fileName()).isNull())
            continue;
        jobs.push_back({ file.absoluteFilePath(), QImage() });
    }
    // A single picture gains nothing from threads; filePicture() reads it when its turn comes.
    if (jobs.size() < 2)
        return;
    // Each call writes only to its own job, and the vector no longer grows. readPicture()
    // therefore must not change members of the view; m_decoded is filled afterwards on the calling
    // thread.
    QtConcurrent::blockingMap(jobs, [this, bound](Job &job) { job.picture = readPicture(job.path, bound); });
    // A failed decode is stored as a null image, so filePicture() goes straight to blankdoc
    // instead of reading the file again.
    for (Job &job : jobs)
        m_decoded.insert(job.path, std::move(job.picture));
}

QImage ClipartIconView::typePicture(const QString &name) const
{
    return m_typePictures.value(name);
}

// Tries the sources in a fixed order: ready thumbnail, folder picture, decoded image, shape,
// suffix table and finally blankdoc. isPicture may be null; it is set to true only for a thumbnail
// or a decoded image.
QImage ClipartIconView::filePicture(const QFileInfo &file, bool *isPicture)
{
    if (isPicture)
        *isPicture = false;
    // The folder must match: folderPreview() asks for files one level deeper, and a file of the
    // same name up here would lend them its thumbnail.
    if (m_thumbnailFolderSet && QDir::toNativeSeparators(file.absolutePath()) == m_thumbnailFolder) {
        const QImage thumbnail = m_thumbnails.image(file.fileName());
        if (!thumbnail.isNull()) {
            // A ready thumbnail stands for the picture itself.
            if (isPicture)
                *isPicture = true;
            return thumbnail;
        }
    }
    if (file.isDir() || file.isSymLink())
        return typePicture(QStringLiteral("folder"));
    const QString suffix = upperSuffixOf(file.fileName());
    if (m_imageFormats.contains(suffix)) {
        const QSize bound = m_iconSize.expandedTo(QSize(previewSide, previewSide));
        // Looked up by absolute path, the key decodeAhead() stores. Files it did not decode, such
        // as those inside a previewed folder, are read here.
        const auto ahead = m_decoded.find(file.absoluteFilePath());
        const QImage picture
            = ahead != m_decoded.end() ? *ahead : readPicture(file.absoluteFilePath(), bound);
        if (picture.isNull())
            return typePicture(QStringLiteral("blankdoc"));
        if (isPicture)
            *isPicture = true;
        return picture;
    }
    if (suffix == QLatin1String("SVG") || suffix == QLatin1String("SHAPE")) {
        ShapeLib::ShapesFactory *shapes = ShapeLib::ShapesFactory::instance(QString());
        // The unique_ptr takes over the loaded shape; without one the result is a null image, for
        // which addItemForFile() makes no item.
        std::unique_ptr<ShapeLib::Shape> shape(shapes->loadShapeFile(file.absoluteFilePath()));
        return shape ? shape->icon(m_iconSize.height()) : QImage();
    }
    for (const SuffixPicture &row : clipartSuffixPictures) {
        if (suffix == QLatin1String(row.suffix))
            return typePicture(QLatin1String(row.picture));
    }
    return typePicture(QStringLiteral("blankdoc"));
}

// Draws the first files of a folder into cells on a square of 128, scales it to the icon size and
// then adds the frames. With nothing to draw, the folder's own picture is used.
QPixmap ClipartIconView::folderPreview(const QFileInfo &folder)
{
    const int wanted = m_maxNoImages;
    QPixmap preview(previewSide, previewSide);
    preview.fill(Qt::white);
    int used = 0;
    // A link is shown as a plain folder: its preview would follow it, possibly in a circle.
    if (wanted > 0 && !folder.isSymLink()) {
        // The painter's block ends before preview is scaled, so painting is finished by then.
        QPainter painter(&preview);
        // A single picture sits on the folder symbol; two or more cover the square themselves.
        if (wanted == 1)
            painter.drawImage(preview.rect(), typePicture(QStringLiteral("folder")));
        static const QRect oneCell[] = { QRect(24, 40, 79, 79) };
        static const QRect twoCells[] = { QRect(1, 1, 62, 126), QRect(65, 1, 62, 126) };
        static const QRect fourCells[]
            = { QRect(1, 1, 62, 62), QRect(65, 1, 62, 62), QRect(1, 65, 62, 62), QRect(65, 65, 62, 62) };
        // Three pictures use the layout for four and leave the last cell white.
        const QRect *cells = wanted == 1 ? oneCell : wanted == 2 ? twoCells : fourCells;
        const int cellCount = wanted == 1 ? 1 : wanted == 2 ? 2 : 4;
        QDirIterator entries(folder.absoluteFilePath(), QDir::Files | QDir::NoDotAndDotDot);
        // The first files by name; the listing is bounded so a huge folder costs little.
        QStringList files;
        while (entries.hasNext() && files.size() < 4096) {
            entries.next();
            if (!isHiddenClipartSuffix(entries.fileInfo().suffix()))
                files << entries.fileName();
        }
        std::sort(files.begin(), files.end(),
            [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        for (const QString &name : qAsConst(files)) {
            if (used >= wanted)
                break;
            const QImage picture
                = filePicture(QFileInfo(QDir(folder.absoluteFilePath()).filePath(name)), nullptr);
            if (used < cellCount && !picture.isNull())
                painter.drawImage(cells[used], picture);
            // A file without a picture still uses up its cell, which stays white.
            ++used;
        }
    }
    // Reached for an empty folder, a link, or a wanted count of 0 or less.
    if (used == 0) {
        QImage own = filePicture(folder, nullptr);
        return QPixmap::fromImage(own.scaled(m_iconSize, Qt::KeepAspectRatio, Qt::FastTransformation));
    }
    QPixmap scaled = preview.scaled(m_iconSize, Qt::KeepAspectRatio, Qt::FastTransformation);
    // The square keeps its shape, so the smaller icon side counts: an icon size of 100 by 60 gives
    // s = 60.
    const int s = scaled.width();
    QPainter frames(&scaled);
    // Drawn after scaling, so that the lines stay one pixel wide at any icon size.
    frames.setPen(Qt::black);
    const auto frame
        = [&](int x, int y, int w, int h) { frames.drawRects(QVector<QRect> { QRect(x, y, w, h) }); };
    if (wanted == 1) {
        // For s = 128 this is x 23, y 39 and a side of 80. The outline runs from 23 to 103 across
        // and so just encloses the cell, which fills 24 to 102.
        frame(3 * s / 16 - 1, 5 * s / 16 - 1, 10 * s / 16, 10 * s / 16);
    } else if (wanted == 2) {
        frame(0, 0, s / 2, s - 1);
        // An outline reaches one pixel beyond its width, hence the -1: for s = 128 it runs from 64
        // to 127, the last column, and shares column 64 with the left frame.
        frame(s / 2, 0, s / 2 - 1, s - 1);
    } else {
        frame(0, 0, s / 2, s / 2);
        frame(s / 2, 0, s / 2 - 1, s / 2);
        frame(0, s / 2, s / 2, s / 2 - 1);
        // With three pictures the empty fourth cell gets no frame.
        if (wanted == 4)
            frame(s / 2, s / 2, s / 2 - 1, s / 2 - 1);
    }
    return scaled;
}

} // namespace Velto::ClipartView
