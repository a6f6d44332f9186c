/*
 * Builds the clip-art browser panel: a strip of tool buttons beside or above an icon view, with
 * folder history, zoom, refresh, find and a favourites menu. Buttons, menu entries and the public
 * setters end in calls on the icon view, in signals to the owner, or in the stored options. A
 * change of folder comes back from the view through handleDirPathChanged, which announces the
 * title and records the history. Two busy flags let the refresh and find buttons double as stop
 * buttons. The favourites menu must exist before init makes the buttons, and the view before init
 * lays it out.
 */
#include "tools/clipart/clipartviewwidget.h"

#include "app/env/appenv.h"
#include "foundation/features/featuremanager.h"
#include "foundation/io/fileutils.h"
#include "foundation/settings/settings.h"
#include "icons/icondatabase.h"
#include "tools/clipart/cliparticonview.h"
#include "tools/clipart/clipartviewoptionssettingscontainer.h"
#include "widgets/animation/mousecursorhandle.h"
#include "widgets/filedialog.h"
#include "widgets/messageboxes.h"

#include <QBoxLayout>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QScrollBar>
#include <QToolButton>

#include <algorithm>

namespace Velto::ClipartView {

namespace {

// Decides two things together: whether the painter button is made, and whether the scribble folder
// is offered among the favourites.
constexpr int scribbleFeature = 63;
// Zooming stops at these two ends, and setFileIconSize clamps to them. The matching zoom button is
// disabled when an end is reached.
constexpr int smallestIconSize = 16;
constexpr int largestIconSize = 256;

// Looked up afresh on each use, not cached. Null when there is no application environment, so
// callers test the result before using it.
ClipartViewOptionsUI::ClipartViewOptionsSettingsContainer *clipartOptions()
{
    VeltoBase::AppEnv *env = VeltoBase::AppEnv::instance();
    return env ? env->settingsContainer<ClipartViewOptionsUI::ClipartViewOptionsSettingsContainer>(
               ClipartViewOptionsUI::ClipartViewOptionsSettingsContainer::containerId)
               : nullptr;
}

// Gives a null icon when there is no icon database; buttons then simply show no picture.
QIcon namedIcon(const char *name)
{
    IconDB::IconDatabase *icons = IconDB::IconDatabase::instance();
    return icons ? icons->icon(QLatin1String(name)) : QIcon();
}

// The texts are kept as untranslated source strings and go through tr() in makeButton. Their
// marked context has to stay the class's full name, because that is the context tr() looks in.
struct ButtonText
{
    const char *icon;
    const char *whatsThis;
    const char *toolTip;
};

// In the order of ClipartViewWidget::Button.
const ButtonText buttonTexts[] = {
    { "zoomin",
        QT_TRANSLATE_NOOP(
            "Velto::ClipartView::ClipartViewWidget", "Click here to see the images in more detail."),
        QT_TRANSLATE_NOOP("Velto::ClipartView::ClipartViewWidget", "Zoom in") },
    { "zoomout",
        QT_TRANSLATE_NOOP(
            "Velto::ClipartView::ClipartViewWidget", "Click here to reduce the size of each image."),
        QT_TRANSLATE_NOOP("Velto::ClipartView::ClipartViewWidget", "Zoom out") },
    // Its texts follow the refresh state.
    { "refresh", nullptr, nullptr },
    { "upfolder",
        QT_TRANSLATE_NOOP(
            "Velto::ClipartView::ClipartViewWidget", "Click here to move to the containing folder."),
        QT_TRANSLATE_NOOP("Velto::ClipartView::ClipartViewWidget", "Up folder") },
    { "open",
        QT_TRANSLATE_NOOP("Velto::ClipartView::ClipartViewWidget", "Click here to open a different folder."),
        QT_TRANSLATE_NOOP("Velto::ClipartView::ClipartViewWidget", "Open folder") },
    { "back", QT_TRANSLATE_NOOP("Velto::ClipartView::ClipartViewWidget", "Click here to go back."),
        QT_TRANSLATE_NOOP("Velto::ClipartView::ClipartViewWidget", "Go back") },
    { "forward", QT_TRANSLATE_NOOP("Velto::ClipartView::ClipartViewWidget", "Click here to go forward."),
        QT_TRANSLATE_NOOP("Velto::ClipartView::ClipartViewWidget", "Go forward") },
    { "optionswrench",
        QT_TRANSLATE_NOOP("Velto::ClipartView::ClipartViewWidget", "Click here to change the settings."),
        QT_TRANSLATE_NOOP("Velto::ClipartView::ClipartViewWidget", "Settings") },
    { "search",
        QT_TRANSLATE_NOOP("Velto::ClipartView::ClipartViewWidget", "Click here to find a file by name."),
        QT_TRANSLATE_NOOP("Velto::ClipartView::ClipartViewWidget", "Find") },
    { "paint",
        QT_TRANSLATE_NOOP(
            "Velto::ClipartView::ClipartViewWidget", "Click here to show the icon painter window."),
        QT_TRANSLATE_NOOP("Velto::ClipartView::ClipartViewWidget", "Painter") },
    { "favourites",
        QT_TRANSLATE_NOOP(
            "Velto::ClipartView::ClipartViewWidget", "Click here to show the 'favourites' menu."),
        QT_TRANSLATE_NOOP("Velto::ClipartView::ClipartViewWidget", "Favourites") },
};
// Catches an entry added to or dropped from only one of the two lists. It compares the counts
// alone, so a changed order still compiles and gives buttons the wrong icons and texts.
static_assert(int(std::size(buttonTexts)) == int(ClipartViewWidget::ButtonCount));

// The folder part of the dock title: the clip-art folder's parent.
QString titlePrefix()
{
    ClipartViewOptionsUI::ClipartViewOptionsSettingsContainer *options = clipartOptions();
    if (!options || options->clipartViewDefaultFolder().isEmpty())
        return QString();
    // By name: the folder need not exist (yet) for its title to be right.
    const QString folder = QDir::cleanPath(QDir(options->clipartViewDefaultFolder()).absolutePath());
    // With the default folder "/home/a/Clipart" the prefix is "/home/a", so the folder's own name
    // stays in the title. A file-system root is its own parent and yields an empty prefix, which
    // leaves titles as full paths.
    const QString parent = QFileInfo(folder).absolutePath();
    return parent == folder ? QString() : QDir::toNativeSeparators(parent);
}

} // namespace

// The stored language wins; when it is empty the environment's language code is used. The signals
// are connected before init runs, and the menu is built before it because makeButton hands the
// menu to the favourites button.
ClipartViewWidget::ClipartViewWidget(QWidget *parent, Qt::DockWidgetArea area)
    : QWidget(parent)
{
    ClipartViewOptionsUI::ClipartViewOptionsSettingsContainer *options = clipartOptions();
    QString language = options ? options->clipartViewLanguage() : QString();
    if (language.isEmpty() && VeltoBase::AppEnv::instance())
        language = VeltoBase::AppEnv::instance()->languageCode();
    m_view = new ClipartIconView(this, language);
    // Folders opened inside the view pass the same gate as every other change of folder.
    m_view->setFolderGate([this](const QString &path) { return isFolderAllowed(path); });
    connect(m_view, &ClipartIconView::refreshStarted, this, &ClipartViewWidget::handleRefreshStarted);
    connect(m_view, &ClipartIconView::refreshEnded, this, &ClipartViewWidget::handleRefreshEnded);
    connect(m_view, &ClipartIconView::dirPathChanged, this, &ClipartViewWidget::handleDirPathChanged);
    rebuildFavouritesMenu();
    init(area);
}

ClipartViewWidget::~ClipartViewWidget() = default;

// Makes one button and wires it to its slot. The caller must store the result in m_buttons, since
// the other methods find buttons there, and it must give the refresh button its texts, which the
// table leaves null.
QToolButton *ClipartViewWidget::makeButton(Button which)
{
    const ButtonText &text = buttonTexts[which];
    auto *button = new QToolButton(this);
    button->setAutoRaise(true);
    button->setIcon(namedIcon(text.icon));
    if (text.whatsThis)
        button->setWhatsThis(tr(text.whatsThis));
    if (text.toolTip)
        button->setToolTip(tr(text.toolTip));
    switch (which) {
    case ZoomInButton:
        connect(button, &QToolButton::clicked, this, &ClipartViewWidget::zoomIn);
        break;
    case ZoomOutButton:
        connect(button, &QToolButton::clicked, this, &ClipartViewWidget::zoomOut);
        break;
    case RefreshButton:
        connect(button, &QToolButton::clicked, this, &ClipartViewWidget::refresh);
        break;
    case UpFolderButton:
        connect(button, &QToolButton::clicked, this, &ClipartViewWidget::upFolder);
        break;
    case OpenFolderButton:
        connect(button, &QToolButton::clicked, this, &ClipartViewWidget::openFolder);
        break;
    case BackButton:
        connect(button, &QToolButton::clicked, this, &ClipartViewWidget::back);
        break;
    case ForwardButton:
        connect(button, &QToolButton::clicked, this, &ClipartViewWidget::forward);
        break;
    case SettingsButton:
        connect(button, &QToolButton::clicked, this, &ClipartViewWidget::settings);
        break;
    case FindButton:
        // Checkable and wired to toggled, not clicked, so find() also runs when the code changes
        // the checked state; setBusyFinding relies on that.
        button->setCheckable(true);
        connect(button, &QToolButton::toggled, this, &ClipartViewWidget::find);
        break;
    case PainterButton:
        connect(button, &QToolButton::clicked, this, &ClipartViewWidget::openScribbleClicked);
        break;
    case FavouritesButton:
        // The menu object is made once and refilled in place by rebuildFavouritesMenu, so this
        // pointer stays valid after the favourites change.
        button->setMenu(m_favouritesMenu);
        connect(button, &QToolButton::clicked, this, &ClipartViewWidget::favourites);
        break;
    case ButtonCount:
        break;
    }
    return button;
}

// Lays out the panel for a dock area and may be called again when the area changes: layouts are
// rebuilt, while existing buttons and the view are kept. Left and right areas give a column of
// buttons beside the view; other areas give a row above it.
void ClipartViewWidget::init(Qt::DockWidgetArea area)
{
    if (m_buttonLayout) {
        for (QToolButton *button : m_buttons) {
            if (button)
                m_buttonLayout->removeWidget(button);
        }
        // Deleting a layout does not delete the widgets it arranged. The inner layout goes first,
        // because the main layout owns it and would otherwise delete it too, leaving
        // m_buttonLayout dangling.
        delete m_buttonLayout;
        m_buttonLayout = nullptr;
    }
    if (m_mainLayout) {
        m_mainLayout->removeWidget(m_view);
        // A widget can hold only one top-level layout, so the old one must be gone before the new
        // one is created on this widget.
        delete m_mainLayout;
        m_mainLayout = nullptr;
    }
    const bool column = area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea;
    m_mainLayout = new QBoxLayout(column ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, this);
    m_buttonLayout = new QBoxLayout(column ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    m_mainLayout->setContentsMargins(0, 0, 0, 0);
    m_buttonLayout->setContentsMargins(0, 0, 0, 0);
    m_mainLayout->addLayout(m_buttonLayout);

    IconDB::IconDatabase *icons = IconDB::IconDatabase::instance();
    // Zero stands for no known size and leaves the buttons at the style's default. The size is
    // applied to kept buttons as well, so a later call picks up a changed size.
    const int iconSide = icons ? icons->iconSize() : 0;
    for (int i = 0; i < ButtonCount; ++i) {
        const auto which = Button(i);
        // A reference to the slot, so that the new button is already in m_buttons when
        // setRefreshLook looks it up there a few lines below.
        QToolButton *&button = m_buttons[std::size_t(i)];
        if (!button) {
            // The slot stays null while the feature is off, and a later call tries again. Code
            // that walks m_buttons therefore has to expect a null entry.
            if (which == PainterButton && !FeatureMan::FeatureManager::isFeatureEnabled(scribbleFeature))
                continue;
            button = makeButton(which);
            if (which == RefreshButton)
                setRefreshLook(m_busyRefreshing);
        }
        if (iconSide > 0)
            button->setIconSize(QSize(iconSide, iconSide));
        m_buttonLayout->addWidget(button);
    }
    m_buttonLayout->addStretch();
    m_mainLayout->addWidget(m_view);
    updateHistoryButtons();
}

QString ClipartViewWidget::dirPath() const
{
    return m_view->dirPath();
}

// Since show() and hide() also go through this virtual, they emit the signal too. It is sent on
// each call, even when the visibility stays the same.
void ClipartViewWidget::setVisible(bool visible)
{
    QWidget::setVisible(visible);
    emit visibilityChanged(visible);
}

// ---- folders and the gate

bool ClipartViewWidget::isFolderAllowed(const QString &path) const
{
    // The gate only closes when restriction is on and the list has entries; with an empty list
    // every folder passes. Once closed, it also refuses an empty path.
    if (!m_restricted || m_allowedFolders.isEmpty())
        return true;
    return !path.isEmpty() && Util::isPathInFolders(path, m_allowedFolders);
}

// A refused folder is dropped silently: the view keeps its current folder and no signal is sent.
void ClipartViewWidget::setDirPath(const QString &path, bool forceReread)
{
    if (!isFolderAllowed(path))
        return;
    m_view->setDirPath(path, forceReread);
}

void ClipartViewWidget::setDirPath(const QString &path)
{
    setDirPath(path, false);
}

// Lifting the restriction leaves the current folder alone; switching it on may move the view. The
// favourites are updated either way, because their enabled state depends on the gate.
void ClipartViewWidget::setRestrictFolder(bool restricted)
{
    m_restricted = restricted;
    if (restricted)
        applyFolderRestriction();
    updateFavouriteStates();
}

void ClipartViewWidget::setRestrictFolders(const QStringList &folders)
{
    // An equal list returns early, so repeating the same setting neither moves the view nor
    // touches the menu.
    if (folders == m_allowedFolders)
        return;
    m_allowedFolders = folders;
    if (m_restricted)
        applyFolderRestriction();
    updateFavouriteStates();
}

// Moves the view to the first allowed folder when the current one lies outside the list, with a
// forced read. A view without a folder counts as outside, as the closed gate refuses an empty
// path.
void ClipartViewWidget::applyFolderRestriction()
{
    if (!m_restricted || m_allowedFolders.isEmpty() || isFolderAllowed(dirPath()))
        return;
    setDirPath(m_allowedFolders.constFirst(), true);
}

void ClipartViewWidget::upFolder()
{
    if (dirPath().isEmpty())
        return;
    QDir folder(dirPath());
    // cdUp fails when the parent does not exist; the view then stays where it is.
    if (!folder.cdUp())
        return;
    const QString parent = QDir::toNativeSeparators(folder.path());
    if (parent == dirPath())
        return; // the root has no parent
    // Passes the gate like other changes, so going up from the top of an allowed folder does
    // nothing if the parent is not allowed.
    setDirPath(parent, false);
}

void ClipartViewWidget::openFolder()
{
    VeltoBase::AppEnv *env = VeltoBase::AppEnv::instance();
    const bool restricted = env && env->restrictClipartViewer();
    QString folder = UIUtil::FileDialog::getExistingDirectory(
        restricted, this, tr("Choose the clipart folder"), dirPath(), QFileDialog::ShowDirsOnly);
    // An empty result means that the dialog was cancelled.
    if (folder.isEmpty())
        return;
    // The program's chooser ends the folder with a separator; the view names folders without one.
    while (folder.size() > 1 && (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QDir::separator())))
        folder.chop(1);
    setDirPath(QDir::toNativeSeparators(folder), false);
}

// ---- title and history

void ClipartViewWidget::handleDirPathChanged(const QString &opath, const QString &npath)
{
    // The title is the path relative to the prefix. With prefix "/home/a", the folder
    // "/home/a/Clipart/Birds" is titled "Clipart/Birds", and "/home/a" itself leaves nothing and
    // falls back to the general name. A folder elsewhere keeps its full path.
    const QString prefix = titlePrefix();
    QString title = QDir::toNativeSeparators(npath);
    if (!prefix.isEmpty()) {
        const QString withSeparator
            = prefix.endsWith(QDir::separator()) ? prefix : prefix + QDir::separator();
        // Whole folder names only: "/a/bc" does not lie in "/a/b".
        if (title == prefix)
            title.clear();
        else if (title.startsWith(withSeparator))
            title = title.mid(withSeparator.size());
    }
    if (title.isEmpty())
        title = tr("Clipart");
    emit titleChanged(title);
    // History gets the folder being left, not the new one. It is updated before pathChanged, so
    // receivers of that signal find the back and forward buttons already in their new state.
    addBack(opath);
    emit pathChanged(npath);
}

// The row at the view's top left corner, or -1 when no item lies there. The value is stored with a
// history entry and later given to scrollToRow.
int ClipartViewWidget::topRow() const
{
    const QModelIndex index = m_view->indexAt(QPoint(0, 0));
    return index.isValid() ? index.row() : -1;
}

// Ignores -1 and rows past the end, since a folder may hold fewer items when it is visited again.
void ClipartViewWidget::scrollToRow(int row)
{
    if (row >= 0 && row < m_view->count())
        m_view->scrollToItem(m_view->item(row), QAbstractItemView::PositionAtTop);
}

// Records a folder left by ordinary navigation, which makes the forward list obsolete. An empty
// path, or one already on top of the back list, changes neither list. Paths and rows are parallel
// lists and must grow and shrink together.
void ClipartViewWidget::addBack(const QString &path)
{
    // Set by travel, which has already moved the entries itself. Recording here as well would
    // clear the forward list in the middle of going back.
    if (m_skipNextHistoryEntry) {
        m_skipNextHistoryEntry = false;
        return;
    }
    if (path.isEmpty() || (!m_backPaths.isEmpty() && m_backPaths.constLast() == path))
        return;
    m_forwardPaths.clear();
    m_forwardRows.clear();
    m_backPaths.append(path);
    m_backRows.append(topRow());
    updateHistoryButtons();
}

void ClipartViewWidget::addForward(const QString &path)
{
    if (!m_forwardPaths.isEmpty() && m_forwardPaths.constLast() == path)
        return;
    m_forwardPaths.append(path);
    m_forwardRows.append(topRow());
    updateHistoryButtons();
}

// Moves one step from one history to the other. With back list A, B and the view in C, going back
// shows B and leaves A in the back list and C on the forward list. back() and forward() differ
// only in the order of the arguments.
void ClipartViewWidget::travel(
    QStringList &fromPaths, QList<int> &fromRows, QStringList &toPaths, QList<int> &toRows)
{
    if (fromPaths.isEmpty())
        return;
    // A copy, not a reference, because the entry is removed from the list before the path is used
    // again.
    const QString path = fromPaths.constLast();
    // The restriction may have changed since the folder was visited. A refused entry stays on its
    // list and the step does nothing.
    if (!isFolderAllowed(path))
        return;
    // The current folder and its top row have to be read before the view changes, as afterwards
    // they would describe the folder travelled to.
    toPaths.append(dirPath());
    toRows.append(topRow());
    fromPaths.removeLast();
    const int row = fromRows.takeLast();
    // The view announces a change of folder only when the folder differs.
    m_skipNextHistoryEntry = path != dirPath();
    m_view->setDirPath(path, false);
    // Cleared again in case the view announced no change; a flag left set would swallow the next
    // real history entry.
    m_skipNextHistoryEntry = false;
    updateHistoryButtons();
    // Scrolling comes last because the row refers to the items of the folder just loaded.
    scrollToRow(row);
}

void ClipartViewWidget::back()
{
    travel(m_backPaths, m_backRows, m_forwardPaths, m_forwardRows);
}

void ClipartViewWidget::forward()
{
    travel(m_forwardPaths, m_forwardRows, m_backPaths, m_backRows);
}

void ClipartViewWidget::updateHistoryButtons()
{
    if (QToolButton *button = m_buttons[BackButton])
        button->setEnabled(!m_backPaths.isEmpty());
    if (QToolButton *button = m_buttons[ForwardButton])
        button->setEnabled(!m_forwardPaths.isEmpty());
}

// ---- zoom

void ClipartViewWidget::zoomIn()
{
    ClipartViewOptionsUI::ClipartViewOptionsSettingsContainer *options = clipartOptions();
    // Zooming is ignored while a refresh runs. Otherwise only the setting is written here; the
    // view's icons change when setFileIconSize is called.
    if (m_busyRefreshing || !options)
        return;
    const int size = options->clipartViewFileIconSize();
    // Grows by a tenth, rounded down: 100 gives 110, while 240 gives 264 and is cut to 256.
    int next = int(size * 1.1);
    // Sizes from 1 to 9 would round back to themselves (9 gives 9.9, then 9), so they grow by one
    // pixel instead.
    if (next == size)
        next = size + 1;
    if (next >= largestIconSize) {
        next = largestIconSize;
        m_buttons[ZoomInButton]->setEnabled(false);
    }
    m_buttons[ZoomOutButton]->setEnabled(true);
    options->setClipartViewFileIconSize(next);
}

void ClipartViewWidget::zoomOut()
{
    ClipartViewOptionsUI::ClipartViewOptionsSettingsContainer *options = clipartOptions();
    if (m_busyRefreshing || !options)
        return;
    // Shrinks by a tenth, rounded down: 50 gives 45. From 17 the result is 15, which is raised to
    // 16 and disables the button.
    int next = int(options->clipartViewFileIconSize() * 0.9);
    if (next <= smallestIconSize) {
        next = smallestIconSize;
        m_buttons[ZoomOutButton]->setEnabled(false);
    }
    m_buttons[ZoomInButton]->setEnabled(true);
    options->setClipartViewFileIconSize(next);
}

void ClipartViewWidget::setFileIconSize(int size)
{
    // A size from the settings is outside input: kept within what the zoom buttons reach.
    const int side = std::clamp(size, smallestIconSize, largestIconSize);
    // Both buttons are set from the clamped size, so they are right even when the size did not
    // come from the zoom buttons. A stored 300 shows as 256 with zooming in disabled.
    m_buttons[ZoomInButton]->setEnabled(side < largestIconSize);
    m_buttons[ZoomOutButton]->setEnabled(side > smallestIconSize);
    m_view->setFileIconSize(QSize(side, side));
}

// ---- refresh and find

void ClipartViewWidget::setRefreshLook(bool stop)
{
    QToolButton *button = m_buttons[RefreshButton];
    if (!button)
        return;
    button->setIcon(namedIcon(stop ? "stop" : "refresh"));
    button->setWhatsThis(
        stop ? tr("Click here to stop the refresh.") : tr("Click here to refresh the view."));
    button->setToolTip(stop ? tr("Stop") : tr("Refresh"));
}

void ClipartViewWidget::setFindLook(bool stop)
{
    QToolButton *button = m_buttons[FindButton];
    if (!button)
        return;
    button->setIcon(namedIcon(stop ? "stop" : "search"));
    button->setWhatsThis(
        stop ? tr("Click here to stop the search.") : tr("Click here to find a file by name."));
    button->setToolTip(stop ? tr("Stop") : tr("Find"));
}

// Starts a forced read of the current folder, or stops the one under way, since the same button
// serves for both.
void ClipartViewWidget::refresh()
{
    if (m_busyRefreshing) {
        // The flag and the button are reset before the view is told to stop, so a refreshEnded
        // signal that follows finds nothing left to change.
        setBusyRefreshing(false);
        m_view->stopRefresh();
        return;
    }
    setBusyRefreshing(true);
    // The widget may be destroyed before the read returns. The guarded pointer is then null, and
    // no member may be touched.
    QPointer<ClipartViewWidget> self(this);
    m_view->setDirPath(dirPath(), true);
    // The read ran to its end (or was stopped) inside the call; a folder-less view reads nothing.
    if (self)
        setBusyRefreshing(false);
}

void ClipartViewWidget::handleRefreshStarted()
{
    setBusyRefreshing(true);
}

void ClipartViewWidget::handleRefreshEnded()
{
    setBusyRefreshing(false);
}

void ClipartViewWidget::setBusyRefreshing(bool busy)
{
    // refresh() and the view's own signals both report the same start and end, so repeated values
    // are expected and ignored here.
    if (busy == m_busyRefreshing)
        return;
    setRefreshLook(busy);
    m_busyRefreshing = busy;
}

// Runs on each toggle of the button. During a search either direction means stop; otherwise the
// new state is passed on, and releasing the button sends false.
void ClipartViewWidget::find(bool checked)
{
    if (m_busyFinding)
        emit stopFindClicked();
    else
        emit findToggled(checked);
}

// When a search ends, the button is pressed from code, which calls find(). As the flag is cleared
// only on the last line, find() then emits stopFindClicked; clearing it earlier would emit
// findToggled(true) instead.
void ClipartViewWidget::setBusyFinding(bool busy)
{
    if (busy == m_busyFinding)
        return;
    setFindLook(busy);
    // While the flag is still set, checking the button only asks to stop: the results stay shown
    // with the button down until the user releases it.
    if (!busy && m_buttons[FindButton])
        m_buttons[FindButton]->setChecked(true);
    m_busyFinding = busy;
}

void ClipartViewWidget::settings()
{
    emit settingsClicked();
}

void ClipartViewWidget::openScribbleClicked()
{
    emit openScribble();
}

// ---- favourites

void ClipartViewWidget::rebuildFavouritesMenu()
{
    if (!m_favouritesMenu) {
        m_favouritesMenu = new QMenu(this);
        // Connected only once, when the menu is made: clear() below removes the entries but keeps
        // the menu and its connections.
        connect(m_favouritesMenu, &QMenu::triggered, this, &ClipartViewWidget::openFavourite);
        connect(m_favouritesMenu, &QMenu::aboutToShow, this, &ClipartViewWidget::updateFavouriteStates);
    }
    m_favouritesMenu->clear();
    m_favouritesMenu->addAction(
        tr("Add to favourites..."), this, &ClipartViewWidget::addCurrentDirToFavourites);
    m_favouritesMenu->addAction(tr("Clear favourites"), this, &ClipartViewWidget::clearFavouritesMenu);
    m_favouritesMenu->addSeparator();

    VeltoBase::AppEnv *env = VeltoBase::AppEnv::instance();
    QStringList paths = env ? env->favouriteFolders() : QStringList();
    QStringList titles = env ? env->favouriteTitles() : QStringList();
    // The stored lists are outside input: only pairs count.
    const int userCount = int(std::min(paths.size(), titles.size()));
    paths = paths.mid(0, userCount);
    titles = titles.mid(0, userCount);

    // Listed in reverse of the menu order, because the loop below prepends each folder. The
    // default clip-art folder is added last and so comes out first, ahead of the user's own
    // favourites.
    QStringList standard;
    if (env)
        standard << env->shapesFolder();
    standard << Util::userPicturesFolder();
    if (FeatureMan::FeatureManager::isFeatureEnabled(scribbleFeature) && env)
        standard << env->value(QStringLiteral("scribblefoldername")).toString();
    standard << Util::userDocumentsFolder();
    ClipartViewOptionsUI::ClipartViewOptionsSettingsContainer *options = clipartOptions();
    if (options)
        standard << options->clipartViewDefaultFolder();
    int standardCount = 0;
    for (const QString &folder : qAsConst(standard)) {
        const QFileInfo info(folder);
        // Folders that are unset or do not exist are left out, and only those kept are counted, so
        // standardCount is the index of the first user favourite.
        if (folder.isEmpty() || !info.isDir())
            continue;
        paths.prepend(QDir::toNativeSeparators(info.absoluteFilePath()));
        titles.prepend(info.fileName());
        ++standardCount;
    }
    m_menuPaths = paths;
    m_menuTitles = titles;
    for (int i = 0; i < m_menuPaths.size(); ++i) {
        // With three standard folders and two favourites, the separator goes before index 3.
        // Without standard folders the test on i avoids a second separator right after the fixed
        // one.
        if (i == standardCount && i > 0)
            m_favouritesMenu->addSeparator();
        QAction *action = m_favouritesMenu->addAction(m_menuTitles.at(i));
        // The index into m_menuPaths ties the entry to its folder. The two commands and the
        // separators carry no data, which is how the other methods tell them apart.
        action->setData(i);
        action->setToolTip(m_menuPaths.at(i));
    }
    updateFavouriteStates();
}

// Also runs just before the menu opens, so a folder deleted or created since the last rebuild is
// shown correctly. Entries without an index are skipped and stay as they are.
void ClipartViewWidget::updateFavouriteStates()
{
    if (!m_favouritesMenu)
        return;
    const QList<QAction *> actions = m_favouritesMenu->actions();
    for (QAction *action : actions) {
        bool ok = false;
        const int index = action->data().toInt(&ok);
        if (!ok || !action->data().isValid() || index < 0 || index >= m_menuPaths.size())
            continue;
        const QString &path = m_menuPaths.at(index);
        action->setEnabled(QFileInfo(path).isDir() && isFolderAllowed(path));
    }
}

// Receives each triggered entry of the menu, including the add and clear commands. Those have no
// data and are ignored here, as they have slots of their own.
void ClipartViewWidget::openFavourite(QAction *action)
{
    if (!action || !action->data().isValid())
        return;
    bool ok = false;
    const int index = action->data().toInt(&ok);
    if (!ok || index < 0 || index >= m_menuPaths.size())
        return;
    const QString path = m_menuPaths.at(index);
    // Checked again at the click, since the folder can vanish while the menu is open. The gate is
    // applied by setDirPath.
    if (!QFileInfo(path).isDir())
        return;
    setDirPath(path, false);
}

void ClipartViewWidget::addCurrentDirToFavourites()
{
    VeltoBase::AppEnv *env = VeltoBase::AppEnv::instance();
    if (!env || dirPath().isEmpty())
        return;
    bool ok = false;
    // The suggested title is the folder name up to its first dot, so "birds.old" suggests "birds".
    const QString title = UIUtil::inputText(
        this, tr("Add to favourites"), tr("Title:"), QLineEdit::Normal, QFileInfo(dirPath()).baseName(), &ok);
    // A cancelled dialog or a blank title adds nothing. Other titles are stored as typed, outer
    // spaces included.
    if (!ok || title.trimmed().isEmpty())
        return;
    env->addFavouriteFolder(dirPath(), title);
    env->saveFavouriteFolders();
    // The rebuild reads the lists from the environment, so it has to follow the addition.
    rebuildFavouritesMenu();
}

void ClipartViewWidget::clearFavouritesMenu()
{
    VeltoBase::AppEnv *env = VeltoBase::AppEnv::instance();
    if (!env)
        return;
    if (UIUtil::questionMessage(this, tr("Clear favourites"), tr("Clear all favourite folders?"),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        != QMessageBox::Yes)
        return;
    // A named object, so that it lasts through the clearing and the rebuild; an unnamed temporary
    // would be destroyed at once.
    const UIUtil::MouseCursorHandle waiting(Qt::WaitCursor);
    env->clearFavouriteFolders();
    // The standard folders are gathered anew in the rebuild, so they remain in the menu after the
    // user's favourites are gone.
    rebuildFavouritesMenu();
}

// In its default popup mode a tool button opens its menu only when held down; this makes a plain
// click open it too.
void ClipartViewWidget::favourites()
{
    if (QToolButton *button = m_buttons[FavouritesButton])
        button->showMenu();
}

// ---- passed on to the icon view

void ClipartViewWidget::clear()
{
    m_view->clear();
}

void ClipartViewWidget::setFileNames(const QStringList &names)
{
    m_view->setFileNames(names);
}

void ClipartViewWidget::addFileName(const QString &path)
{
    m_view->addFileName(path);
}

void ClipartViewWidget::setMaxNoImages(int count)
{
    m_view->setMaxNoImages(count);
}

void ClipartViewWidget::setMaxTextLength(int length)
{
    m_view->setMaxTextLength(length);
}

void ClipartViewWidget::setTranslate(bool translate)
{
    m_view->setTranslate(translate);
}

void ClipartViewWidget::setLanguage(const QString &language)
{
    m_view->setLanguage(language);
}

void ClipartViewWidget::setShowFileNames(bool show)
{
    m_view->setShowFileNames(show);
}

void ClipartViewWidget::setShowFileExtensions(bool show)
{
    m_view->setShowFileExtensions(show);
}

// Switching it on also refreshes at once, so changes made while it was off are picked up.
void ClipartViewWidget::setAutoRefresh(bool autoRefresh)
{
    m_view->setAutoRefresh(autoRefresh);
    if (autoRefresh)
        m_view->refresh();
}

void ClipartViewWidget::setFileOperationsEnabled(bool)
{ }

} // namespace Velto::ClipartView
