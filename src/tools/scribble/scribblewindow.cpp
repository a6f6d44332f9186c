/*
 * Runs a small paint window: toolbar actions work on a canvas, and pictures enter it from files,
 * the clipboard and drops. Incoming pictures go through one of two static readers and then
 * takePicture. The pencil and the eraser share one pen and one width box, so a tool change ends in
 * activateTool, which reloads the pen's colour, width and cursor. The canvas raises m_modified;
 * saving, sending and setting a start picture lower it, and confirmDiscard reads it before a close
 * or a clear. A change reported by the settings container reloads palette, widths and background.
 */
#include "tools/scribble/scribblewindow.h"

#include "app/container/container.h"
#include "app/docwindows/docviewframe.h"
#include "app/docwindows/docwindowmanager.h"
#include "app/env/appenv.h"
#include "app/settings/settingsuimanager.h"
#include "app/views/scribbleview.h"
#include "app/widgetset/animatedaction.h"
#include "foundation/text/valuetext.h"
#include "icons/cursordatabase.h"
#include "icons/icondatabase.h"
#include "tools/scribble/scribblecanvas.h"
#include "tools/scribble/scribblesettingscontainer.h"
#include "widgets/filedialog.h"
#include "widgets/messageboxes.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QSpinBox>
#include <QToolBar>
#include <QUrl>

namespace Velto::Scribble {

namespace {

constexpr int painterOptionsPage = 11;
constexpr int widestTool = 20;

using ScribbleOptionsUI::ScribbleSettingsContainer;

// Gives null when there is no application environment. Callers therefore test the pointer and fall
// back to fixed values: a white background, pen width 10, eraser width 20, and the default palette
// with entry 1.
ScribbleSettingsContainer *scribbleSettings()
{
    VeltoBase::AppEnv *env = VeltoBase::AppEnv::instance();
    return env ? env->settingsContainer<ScribbleSettingsContainer>(ScribbleSettingsContainer::containerId)
               : nullptr;
}

QColor storedBackground()
{
    ScribbleSettingsContainer *settings = scribbleSettings();
    return settings ? settings->backgroundColor() : QColor(Qt::white);
}

// An unknown size arrives as -1 by -1 and fails at isValid; 0 by 10 fails at isEmpty. A picture of
// 16384 by 16384 passes both side tests, and its 268435456 pixels are then compared with
// UIUtil::maxImagePixels. The product is taken in 64 bits, so it would not overflow if the side
// limit were raised.
bool fitsLimits(const QSize &size)
{
    return size.isValid() && !size.isEmpty() && size.width() <= ScribbleWindow::maxPictureSide
        && size.height() <= ScribbleWindow::maxPictureSide
        && qint64(size.width()) * size.height() <= UIUtil::maxImagePixels;
}

// Reads the header first: a few bytes may claim a picture of gigabytes.
QImage decodeMeasured(QIODevice *device)
{
    QImageReader reader(device);
    // QImageReader answers with an invalid size when the format is unknown or cannot tell its size
    // beforehand, so such data is refused here too. A failed read also gives a null image, which
    // leaves callers one test for every failure.
    if (!fitsLimits(reader.size()))
        return QImage();
    return reader.read();
}

QPixmap colorSwatch(const QColor &color, int edge)
{
    // A pixmap with a zero side is null and cannot be filled, so an edge of 0 still gives one
    // pixel.
    QPixmap swatch(qMax(1, edge), qMax(1, edge));
    swatch.fill(color);
    return swatch;
}

// QT_TRANSLATE_NOOP only marks the text for translators; slotSave translates it with tr() at run
// time. The context must stay the full class name, because tr() looks the text up under it.
const char *const jpegFilter
    = QT_TRANSLATE_NOOP("Velto::Scribble::ScribbleWindow", "JPEG Graphics File (*.jpeg *.jpg)");
const char *const bmpFilter
    = QT_TRANSLATE_NOOP("Velto::Scribble::ScribbleWindow", "BMP Graphics File (*.bmp)");
const char *const pngFilter
    = QT_TRANSLATE_NOOP("Velto::Scribble::ScribbleWindow", "PNG Graphics File (*.png)");

} // namespace

// The order of construction matters. The palette is loaded before the canvas takes its first pen
// colour, and the canvas, the width box with its widths and both tools exist before the pencil is
// checked, because that check runs pencilToggled and activateTool, which use them all.
ScribbleWindow::ScribbleWindow(VeltoBase::Container *container, QWidget *parent)
    : VeltoWidgets::SubWindow(qobject_cast<VeltoWidgets::MainWindow *>(parent), Qt::WindowFlags(), false)
    , m_container(container)
{
    setAttribute(Qt::WA_DeleteOnClose);
    IconDB::IconDatabase *icons = IconDB::IconDatabase::instance();
    const int buttonSize = icons ? icons->iconSize() : 22;
    const auto icon
        = [icons](const char *name) { return icons ? icons->icon(QLatin1String(name)) : QIcon(); };

    loadPalette();
    ScribbleSettingsContainer *settings = scribbleSettings();
    m_canvas = new ScribbleCanvas(
        m_palette.value(m_colorIndex), settings ? settings->penWidth() : 10, storedBackground(), this);
    setCentralWidget(m_canvas);
    m_canvas->setWhatsThis(tr("Paint canvas, click and drag the mouse to paint."));
    connect(m_canvas, &ScribbleCanvas::pictureChanged, this, &ScribbleWindow::pictureChanged);

    // The shortcut set here serves twice: Qt uses it for the action, and actionForKey compares
    // pressed keys with it.
    const auto makeAction = [this](const QIcon &actionIcon, const QString &text, const QKeySequence &keys,
                                const QString &tip, const char *name) {
        auto *action = new QAction(actionIcon, text, this);
        action->setObjectName(QLatin1String(name));
        action->setShortcut(keys);
        action->setToolTip(tip);
        action->setWhatsThis(tip);
        return action;
    };

    QToolBar *fileTools = addToolBar(tr("File Tools"));
    fileTools->setObjectName(QStringLiteral("fileTools"));
    fileTools->setIconSize(QSize(buttonSize, buttonSize));
    fileTools->setMovable(false);
    m_save = makeAction(icon("save"), tr("Save"), QKeySequence(tr("Ctrl+S", "File|Save")),
        tr("Save image to file..."), "save");
    m_open = makeAction(icon("open"), tr("Open"), QKeySequence(tr("Ctrl+O", "File|Open")),
        tr("Read image from file..."), "open");
    m_settings = makeAction(icon("optionswrench"), tr("Settings..."),
        QKeySequence(tr("Ctrl+E", "File|Settings")), tr("Change settings..."), "settings");
    fileTools->addAction(m_save);
    fileTools->addAction(m_open);
    fileTools->addAction(m_settings);
    connect(m_save, &QAction::triggered, this, &ScribbleWindow::slotSave);
    connect(m_open, &QAction::triggered, this, &ScribbleWindow::slotOpen);
    connect(m_settings, &QAction::triggered, this, &ScribbleWindow::slotSettings);

    QToolBar *editTools = addToolBar(tr("Edit tools"));
    editTools->setObjectName(QStringLiteral("editTools"));
    m_copy = makeAction(icon("copy"), tr("Copy"), QKeySequence(tr("Ctrl+C", "Edit|Copy")),
        tr("Copy image to clipboard"), "copy");
    m_paste = makeAction(icon("paste"), tr("Paste"), QKeySequence(tr("Ctrl+V", "Edit|Paste")),
        tr("Paste image from clipboard"), "paste");
    m_clear = makeAction(
        icon("delete"), tr("Clear"), QKeySequence(tr("Delete", "Edit|Clear")), tr("Erase image"), "clear");
    m_sendImage = makeAction(icon("sendimage"), tr("Send image"),
        QKeySequence(tr("Ctrl+I", "Edit|Send Image")), tr("Send image to map"), "sendimage");
    for (QAction *action : { m_copy, m_paste, m_clear, m_sendImage })
        editTools->addAction(action);
    connect(m_copy, &QAction::triggered, this, &ScribbleWindow::slotCopy);
    connect(m_paste, &QAction::triggered, this, &ScribbleWindow::slotPaste);
    connect(m_clear, &QAction::triggered, this, &ScribbleWindow::slotClear);
    connect(m_sendImage, &QAction::triggered, this, &ScribbleWindow::slotSendImage);

    QToolBar *paintTools = addToolBar(tr("Paint tools"));
    paintTools->setObjectName(QStringLiteral("paintTools"));
    m_colorList = new QComboBox(this);
    m_colorList->setObjectName(QStringLiteral("colorList"));
    m_colorList->setMinimumHeight(buttonSize);
    m_colorList->setMaximumWidth(2 * buttonSize);
    m_colorList->setToolTip(tr("Pen color"));
    m_colorList->setWhatsThis(tr("Pen color"));
    paintTools->addWidget(m_colorList);
    m_widthBox = new QSpinBox(this);
    m_widthBox->setObjectName(QStringLiteral("widthBox"));
    m_widthBox->setRange(1, widestTool);
    m_widthBox->setSingleStep(1);
    m_widthBox->setToolTip(tr("Pen width"));
    m_widthBox->setWhatsThis(tr("Pen width"));
    paintTools->addWidget(m_widthBox);
    // Connected after setRange, which moves the box from its default 0 to 1 and emits
    // valueChanged. slotWidth reads m_pencil, which is still null at this point.
    connect(m_widthBox, qOverload<int>(&QSpinBox::valueChanged), this, &ScribbleWindow::slotWidth);
    m_eraser = new VeltoWidgets::AnimatedAction(
        "eraser", tr("Eraser"), QKeySequence(tr("Ctrl+R", "Edit|Eraser")), this, "eraser", buttonSize);
    m_eraser->setCheckable(true);
    m_eraser->setToolTip(tr("Activate eraser"));
    m_eraser->setWhatsThis(tr("Activate eraser"));
    m_pencil = new VeltoWidgets::AnimatedAction(
        "pencil", tr("Pencil"), QKeySequence(tr("Ctrl+P", "Edit|Pencil")), this, "pencil", buttonSize);
    m_pencil->setCheckable(true);
    m_pencil->setToolTip(tr("Activate pencil"));
    m_pencil->setWhatsThis(tr("Activate pencil"));
    paintTools->addAction(m_eraser);
    paintTools->addAction(m_pencil);
    connect(m_eraser, &QAction::toggled, this, &ScribbleWindow::eraserToggled);
    connect(m_pencil, &QAction::toggled, this, &ScribbleWindow::pencilToggled);

    m_canvas->setEraserWidth(settings ? settings->eraserWidth() : 20);
    m_canvas->setPenWidth(settings ? settings->penWidth() : 10);
    m_pencil->setChecked(true);
    resize(400, 400);

    // Highlighting in the open list and choosing with the keys both change the pen.
    connect(
        m_colorList, qOverload<int>(&QComboBox::highlighted), this, &ScribbleWindow::slotColorHighlighted);
    connect(m_colorList, qOverload<int>(&QComboBox::activated), this, &ScribbleWindow::slotColorHighlighted);
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &ScribbleWindow::clipboardDataChanged);
    setAcceptDrops(true);
    // A tool window shares its owner's window shortcuts: the document window's Ctrl+S, Ctrl+C or
    // Ctrl+I would make this window's own keys ambiguous, and neither would act.
    qApp->installEventFilter(this);
    // dataChanged reports only later changes, so the paste action gets its first state from this
    // call.
    clipboardDataChanged();
    applySettings();
    if (VeltoBase::AppEnv *env = VeltoBase::AppEnv::instance())
        connect(env, qOverload<int, const QString &>(&VeltoBase::AppEnv::variableChanged), this,
            &ScribbleWindow::settingsChanged);
    // Whatever the canvas reported while it was being set up is not the user's work, so a new
    // window closes without a question.
    m_modified = false;
}

// The event filter on the application and the clipboard connection need no removal by hand:
// QObject's destructor ends both.
ScribbleWindow::~ScribbleWindow() = default;

QAction *ScribbleWindow::eraserAction() const
{
    return m_eraser;
}

QAction *ScribbleWindow::pencilAction() const
{
    return m_pencil;
}

QWidget *ScribbleWindow::messageParent()
{
    QWidget *document = m_container ? m_container->docWindow() : nullptr;
    return document ? document : this;
}

// Rebuilds the list from empty, so a reload does not append a second palette. The index is checked
// only once the list is complete, since its size is the limit: with 16 entries, 15 stands, while
// 16 and -1 become 1.
void ScribbleWindow::loadPalette()
{
    ScribbleSettingsContainer *settings = scribbleSettings();
    m_palette.clear();
    for (int i = 0; i < ScribbleSettingsContainer::paletteSize; ++i)
        m_palette << (settings ? settings->paletteColor(i)
                               : ScribbleSettingsContainer::defaultPaletteColor(i));
    m_colorIndex = settings ? settings->colorIndex() : 1;
    // An index the palette does not have starts the pencil with the default entry.
    if (m_colorIndex < 0 || m_colorIndex >= m_palette.size())
        m_colorIndex = 1;
}

void ScribbleWindow::applySettings()
{
    loadPalette();
    ScribbleSettingsContainer *settings = scribbleSettings();
    if (m_canvas) {
        m_canvas->setBackgroundColor(storedBackground());
        const bool pencil = m_pencil && m_pencil->isChecked();
        // Clamped to the range of the width box: a stored 0 becomes 1, and 35 becomes 20.
        const int penWidth = settings ? qBound(1, settings->penWidth(), widestTool) : 10;
        const int eraserWidth = settings ? qBound(1, settings->eraserWidth(), widestTool) : 20;
        // Each tool keeps its own width; the pen and the box follow the active one.
        m_canvas->setEraserWidth(eraserWidth);
        m_canvas->setPenWidth(penWidth);
        // While the eraser is active the pen carries the background colour, so a changed
        // background must reach the pen too, or the eraser would go on painting the old one.
        if (!pencil) {
            m_canvas->setEraserWidth(eraserWidth);
            m_canvas->setPenColor(storedBackground());
        }
        const QSignalBlocker blocker(m_widthBox);
        m_widthBox->setValue(pencil ? penWidth : eraserWidth);
    }
    fillColorList();
    // Refilling the list makes its first entry current, so the chosen one has to be selected again
    // afterwards. Setting the index from code does not emit activated, so the pen is not touched.
    m_colorList->setCurrentIndex(m_colorIndex);
}

void ScribbleWindow::fillColorList()
{
    if (!m_colorList)
        return;
    const QSignalBlocker blocker(m_colorList);
    m_colorList->clear();
    // Integer arithmetic: a list 22 pixels high gives 44 / 3, a swatch edge of 14.
    const int edge = (2 * m_colorList->height()) / 3;
    m_colorList->setIconSize(QSize(edge, edge));
    for (const QColor &color : qAsConst(m_palette))
        m_colorList->addItem(QIcon(colorSwatch(color, edge)), QStringLiteral(" "));
}

// The name of the changed variable is not looked at: one change in this container reloads
// everything, and changes in other containers are ignored.
void ScribbleWindow::settingsChanged(int containerId, const QString &)
{
    if (containerId == ScribbleSettingsContainer::containerId)
        applySettings();
}

void ScribbleWindow::pictureChanged()
{
    m_modified = true;
}

// The flag is lowered after setImage, so a change the canvas reports during the call does not
// count. A null image leaves the canvas alone but still lowers the flag.
void ScribbleWindow::setStartImage(const QImage &image)
{
    if (!image.isNull())
        m_canvas->setImage(image);
    m_modified = false;
}

bool ScribbleWindow::confirmDiscard()
{
    if (!m_modified)
        return true;
    return UIUtil::questionMessage(messageParent(), tr("Paint Idea"), tr("Discard the changed picture?"),
               QMessageBox::StandardButtons(QMessageBox::Yes | QMessageBox::No), QMessageBox::No)
        == QMessageBox::Yes;
}

// closeEvent reads the flag, so it must be set before close(). The window deletes itself on
// closing, so neither this method nor its caller may rely on it afterwards.
void ScribbleWindow::closeWithoutAsking()
{
    m_closeWithoutAsking = true;
    close();
}

// Builds a one-key sequence from key and modifiers to compare with the shortcuts. The keypad bit
// is removed first, so Delete on the numeric keypad matches the Delete shortcut. A disabled
// action, such as Paste without a picture, is passed over, and the key then takes its normal way.
QAction *ScribbleWindow::actionForKey(const QKeyEvent *key) const
{
    const QKeySequence pressed(key->key() | int(key->modifiers() & ~Qt::KeypadModifier));
    for (QAction *action : { m_save, m_open, m_settings, m_copy, m_paste, m_clear, m_sendImage,
             static_cast<QAction *>(m_eraser), static_cast<QAction *>(m_pencil) }) {
        if (action && action->isEnabled() && action->shortcut() == pressed)
            return action;
    }
    return nullptr;
}

// Installed on the application, so it also sees events meant for other windows and must pass those
// on. A key comes in two steps: accepting ShortcutOverride tells Qt to deliver the key as an
// ordinary KeyPress instead of looking for a shortcut, and only that KeyPress triggers the action.
// Triggering in both steps would run it twice.
bool ScribbleWindow::eventFilter(QObject *watched, QEvent *event)
{
    const bool key = event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress;
    if (!key || !watched->isWidgetType())
        return VeltoWidgets::SubWindow::eventFilter(watched, event);
    auto *widget = static_cast<QWidget *>(watched);
    // Text fields keep their own editing keys.
    if (widget->window() != this || qobject_cast<QLineEdit *>(widget)
        || qobject_cast<QAbstractSpinBox *>(widget))
        return VeltoWidgets::SubWindow::eventFilter(watched, event);
    QAction *action = actionForKey(static_cast<QKeyEvent *>(event));
    if (!action)
        return VeltoWidgets::SubWindow::eventFilter(watched, event);
    event->accept();
    if (event->type() == QEvent::KeyPress)
        action->trigger();
    // Returning true ends the delivery. Otherwise an unhandled press could travel to the parent
    // widget, meet this filter again and trigger the action a second time.
    return true;
}

void ScribbleWindow::closeEvent(QCloseEvent *event)
{
    if (!m_closeWithoutAsking && !confirmDiscard()) {
        event->ignore();
        return;
    }
    VeltoWidgets::SubWindow::closeEvent(event);
}

void ScribbleWindow::activateTool()
{
    if (m_pencil->isChecked()) {
        // The entry the user last chose, not only the one the closed list shows.
        if (m_colorIndex >= 0 && m_colorIndex < m_palette.size())
            m_canvas->setPenColor(m_palette.at(m_colorIndex));
        // The box clamps what it is given and emits nothing when its value stays the same. With
        // the box at 20 and a canvas width of 35, setValue leaves 20 and slotWidth is not called,
        // so the next line has to write 20 back to the canvas.
        m_widthBox->setValue(m_canvas->penWidth());
        m_canvas->setPenWidth(m_widthBox->value());
        if (IconDB::CursorDatabase *cursors = IconDB::CursorDatabaseImpl::Instance())
            m_canvas->setCursor(cursors->cursor(QStringLiteral("pencil")));
    } else if (m_eraser->isChecked()) {
        m_canvas->setPenColor(storedBackground());
        m_widthBox->setValue(m_canvas->eraserWidth());
        m_canvas->setEraserWidth(m_widthBox->value());
        if (IconDB::CursorDatabase *cursors = IconDB::CursorDatabaseImpl::Instance())
            m_canvas->setCursor(cursors->cursor(QStringLiteral("eraser")));
    }
}

// Checking the eraser unchecks the pencil, whose signal comes back through pencilToggled and stops
// at the guard; activateTool then runs once, with both states settled. Switching the eraser off
// checks the pencil in the same way, so a click cannot leave both tools off.
void ScribbleWindow::eraserToggled(bool on)
{
    if (m_toggleGuard)
        return;
    m_toggleGuard = true;
    m_pencil->setChecked(!on);
    m_toggleGuard = false;
    activateTool();
}

void ScribbleWindow::pencilToggled(bool on)
{
    if (m_toggleGuard)
        return;
    m_toggleGuard = true;
    m_eraser->setChecked(!on);
    // activateTool has to wait until the eraser is set: when the pencil goes off, it would
    // otherwise find neither tool checked and change nothing.
    m_toggleGuard = false;
    activateTool();
}

void ScribbleWindow::slotWidth(int width)
{
    if (m_pencil->isChecked())
        m_canvas->setPenWidth(width);
    else
        m_canvas->setEraserWidth(width);
}

void ScribbleWindow::slotColorHighlighted(int index)
{
    // While the eraser is active a choice of colour is dropped, since setting the pen now would
    // make the eraser paint in that colour.
    if (!m_pencil->isChecked() || index < 0 || index >= m_palette.size())
        return;
    m_colorIndex = index;
    m_canvas->setPenColor(m_palette.at(index));
}

void ScribbleWindow::clipboardDataChanged()
{
    const QMimeData *data = QApplication::clipboard()->mimeData();
    m_paste->setEnabled(data && data->hasImage());
}

QImage ScribbleWindow::pictureFromFile(const QString &path)
{
    // Only a regular file: a device or a pipe might never end.
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable())
        return QImage();
    QFile file(info.absoluteFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return QImage();
    return decodeMeasured(&file);
}

QImage ScribbleWindow::pictureFromMimeData(const QMimeData *data)
{
    if (!data)
        return QImage();
    // Encoded pictures (from other programs) are measured before they are decoded.
    for (const QString &format : data->formats()) {
        // Qt offers a picture held as a QImage under application/x-qt-image, which fails this test
        // and is left to the last step below.
        if (!format.startsWith(QLatin1String("image/")))
            continue;
        QByteArray bytes = data->data(format);
        if (bytes.isEmpty())
            continue;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        // A format that is too large or cannot be decoded does not end the search; the next one
        // gets its turn.
        const QImage image = decodeMeasured(&buffer);
        if (!image.isNull())
            return image;
    }
    // A picture this program put there is already decoded.
    if (data->hasImage()) {
        const QImage image = qvariant_cast<QImage>(data->imageData());
        // Data that does not convert to an image gives a null one, whose 0 by 0 size is refused
        // here.
        if (fitsLimits(image.size()))
            return image;
    }
    return QImage();
}

void ScribbleWindow::showUnreadable(const QString &what)
{
    UIUtil::warningMessage(this, tr("Paint Idea"), tr("The picture %1 cannot be read.").arg(what));
}

void ScribbleWindow::takePicture(const QImage &image)
{
    m_canvas->setImage(image);
}

void ScribbleWindow::slotOpen()
{
    VeltoBase::AppEnv *env = VeltoBase::AppEnv::instance();
    ScribbleSettingsContainer *settings = scribbleSettings();
    const QString fileName = UIUtil::FileDialog::getOpenFileName(env && env->restrictFileDialog(), this,
        tr("Open File"), settings ? settings->folderName() : QString(),
        tr("Images (*.png *.jpg *.jpeg *.xpm *.gif *.bmp *.wmf)"));
    if (fileName.isEmpty())
        return;
    const QImage image = pictureFromFile(fileName);
    if (image.isNull()) {
        showUnreadable(QDir::toNativeSeparators(fileName));
        return;
    }
    takePicture(image);
}

// Settles the final name before asking about the file. The suffix may be added after the dialog
// has closed, so the dialog's own overwrite question is switched off and asked here instead.
// m_modified is lowered only after a successful write; after a cancel or a failure, closing a
// changed picture still asks.
void ScribbleWindow::slotSave()
{
    const QString jpeg = tr(jpegFilter);
    const QString bmp = tr(bmpFilter);
    const QString png = tr(pngFilter);
    VeltoBase::AppEnv *env = VeltoBase::AppEnv::instance();
    ScribbleSettingsContainer *settings = scribbleSettings();
    QString folder = settings ? settings->folderName() : QString();
    if (folder.isEmpty() && env)
        folder = env->userDocumentsFolder();
    QString selectedFilter;
    QString fileName = UIUtil::FileDialog::getSaveFileName(env && env->restrictFileDialog(), this,
        tr("Save As"), folder, QStringList({ jpeg, bmp, png }).join(QLatin1String(";;")), &selectedFilter,
        QFileDialog::DontConfirmOverwrite);
    if (fileName.isEmpty())
        return;

    static const QStringList known
        = { QStringLiteral("jpeg"), QStringLiteral("jpg"), QStringLiteral("bmp"), QStringLiteral("png") };
    // A known suffix beats the filter: plan.PNG with the BMP filter is saved as png. Otherwise a
    // suffix is added, not exchanged: plan with the BMP filter becomes plan.bmp, and plan.v2 with
    // the JPEG filter becomes plan.v2.jpeg, since v2 is not a known format.
    QString suffix = QFileInfo(fileName).suffix().toLower();
    if (!known.contains(suffix)) {
        // The chosen filter names the format; PNG when there is none to go by.
        if (selectedFilter == jpeg)
            suffix = QStringLiteral("jpeg");
        else if (selectedFilter == bmp)
            suffix = QStringLiteral("bmp");
        else
            suffix = QStringLiteral("png");
        fileName += QLatin1Char('.') + suffix;
    }

    const QString shown = QDir::toNativeSeparators(fileName);
    QFileInfo target(fileName);
    while (target.exists() && !target.isWritable()) {
        const QMessageBox::StandardButton answer = UIUtil::warningMessage(messageParent(),
            tr("File already exists"), tr("The file %1 already exists and is read-only.").arg(shown),
            QMessageBox::StandardButtons(QMessageBox::Retry | QMessageBox::Cancel));
        if (answer != QMessageBox::Retry)
            return;
        // QFileInfo caches what it has read; without refresh() each retry would see the old
        // read-only state, even after the user had changed it.
        target.refresh();
    }
    if (target.exists()
        && UIUtil::informationMessage(messageParent(), tr("File already exists"),
               tr("The file %1 already exists. Do you want to overwrite it?").arg(shown),
               QMessageBox::StandardButtons(QMessageBox::Yes | QMessageBox::No), QMessageBox::No)
            != QMessageBox::Yes)
        return;

    if (!m_canvas->saveImage(fileName, suffix)) {
        UIUtil::warningMessage(
            messageParent(), tr("Save As"), tr("The picture could not be saved to %1.").arg(shown));
        return;
    }
    if (env)
        env->setLastVisitedDocumentFolder(QFileInfo(fileName).absolutePath());
    m_modified = false;
    emit fileSaved(fileName);
}

void ScribbleWindow::slotSettings()
{
    if (m_container && m_container->settingsUIManager)
        m_container->settingsUIManager->launchSettings(painterOptionsPage, true, -1);
}

void ScribbleWindow::slotCopy()
{
    QApplication::clipboard()->setImage(m_canvas->image(), QClipboard::Clipboard);
}

void ScribbleWindow::slotPaste()
{
    const QMimeData *data = QApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (!data || !data->hasImage())
        return;
    const QImage image = pictureFromMimeData(data);
    if (image.isNull()) {
        showUnreadable(tr("on the clipboard"));
        return;
    }
    takePicture(image);
}

void ScribbleWindow::slotClear()
{
    if (!confirmDiscard())
        return;
    m_canvas->clearImage();
}

void ScribbleWindow::slotSendImage()
{
    DocWindowMan::DocWindowManager *windows = m_container ? m_container->docWindowManager : nullptr;
    // The cast gives null both when there is no current frame and when the frame is of another
    // kind; sending then does nothing.
    auto *view = dynamic_cast<ScribbleView *>(windows ? windows->currentDocViewFrame() : nullptr);
    if (!view)
        return;
    const QImage image = m_canvas->image();
    // The picture counts as kept only when the view accepts it; otherwise closing still asks.
    if (!image.isNull() && view->setScribbleImage(image))
        m_modified = false;
}

void ScribbleWindow::dragEnterEvent(QDragEnterEvent *event)
{
    // The mere presence of urls lets a drag in; dropEvent then insists on exactly one local file.
    if (event->mimeData()->hasImage() || event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void ScribbleWindow::dropEvent(QDropEvent *event)
{
    const QMimeData *data = event->mimeData();
    // Picture data goes before urls when a drop carries both, and the urls are not tried even if
    // the picture is unreadable.
    if (data->hasImage()) {
        const QImage image = pictureFromMimeData(data);
        event->acceptProposedAction();
        if (image.isNull())
            showUnreadable(tr("that was dropped"));
        else
            takePicture(image);
        return;
    }
    if (!data->hasUrls())
        return;
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.first().isLocalFile())
        return;
    const QString path = urls.first().toLocalFile();
    event->acceptProposedAction();
    const QImage image = pictureFromFile(path);
    if (image.isNull())
        showUnreadable(QDir::toNativeSeparators(path));
    else
        takePicture(image);
}

} // namespace Velto::Scribble
