/*
 * Runs one document window, in which a splitter holds a map view and a text view of the same
 * document. After construction, setUp builds the splitter and its frames, and connectDocument then
 * ties window and views to the document. m_frames keeps the same order as the splitter, and
 * mapFrame and textFrame find the views through it, so arrangeFrames changes both together. Layout
 * commands go through setShares, whose splitterMoved signal leads to updateButtons. closeEvent
 * asks the clients before it calls shutDown; the destructor calls shutDown too, for a window that
 * was not closed first.
 */
#include "app/docwindows/docwindow.h"

#include "app/container/container.h"
#include "app/container/windowplaces.h"
#include "app/docks/dockwidgetmanager.h"
#include "app/docwindows/documentservices.h"
#include "app/docwindows/docviewframe.h"
#include "app/docwindows/docwindowclient.h"
#include "app/docwindows/docwindowmanager.h"
#include "app/docwindows/docwindowmanagersingleton.h"
#include "app/docwindows/docwindowsplitter.h"
#include "app/env/appenv.h"
#include "document/core/doc.h"
#include "document/core/documentobj.h"
#include "document/styles/documentsettings.h"
#include "document/styles/presentationstyle.h"
#include "foundation/kernel/enums.h"
#include "widgets/screens/screenfunctions.h"

#include <QAbstractScrollArea>
#include <QCloseEvent>
#include <QDir>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QSysInfo>
#include <QToolBar>
#include <QWindow>

namespace Velto::DocWindowMan {

using Global::Enums;

namespace {

constexpr int maximumTitleLength = 40;
constexpr int shortenedTitleLength = 36;
constexpr qint64 opaqueResizeLimitMs = 500;

// Shortens a long path for the title by cutting the end of its folder part. For a file name of 12
// characters in a long folder, 36 - 12 = 24 characters of the folder stay; with the 4 of ".../"
// that makes 40.
QString shortenedFileName(const QString &fileName)
{
    if (fileName.size() <= maximumTitleLength)
        return fileName;
    // Either kind of slash may separate the folders; the last one of both counts. With none the
    // result is -1, and mid(0) below takes the whole name.
    const int separator
        = qMax(fileName.lastIndexOf(QLatin1Char('/')), fileName.lastIndexOf(QLatin1Char('\\')));
    const QString filePart = fileName.mid(separator + 1);
    // A file name that is too long by itself is shown whole and without its folder.
    if (filePart.size() > maximumTitleLength)
        return filePart;
    const QString folderPart = separator >= 0 ? fileName.left(separator) : QString();
    const int keep = shortenedTitleLength - filePart.size();
    return (keep < 0 ? folderPart : folderPart.left(keep)) + QStringLiteral(".../") + filePart;
}

} // namespace

DocWindow::DocWindow(
    QWidget *parent, Qt::WindowFlags flags, VeltoBase::Container *container, DocLib::Doc *doc)
    : VeltoWidgets::MainWindow(parent, flags, true)
    , DocLib::DocContainer(doc, DocLib::Doc::DocumentWindow)
    , LayerMan::LayerView(container)
    , m_container(container)
{
    // Registration here pairs with unregisterDocWindow in the destructor, and setDocWindow with
    // releaseWindow in shutDown.
    if (m_container)
        m_container->setDocWindow(this);
    m_index = DocWindowManagerSingleton::instance()->registerDocWindow(this);
}

DocWindow::~DocWindow()
{
    // Works on a copy, because removing a client changes m_clients and calls out to the client,
    // which may change the list again. Cleared slots are null and are skipped.
    const QList<DocWindowClient *> clients = m_clients;
    for (DocWindowClient *client : clients) {
        if (client)
            removeDocWindowClient(client);
    }
    // existing() may give null, for instance when the list has already gone at program end; then
    // there is nothing to leave and no place is stored.
    DocWindowManagerSingleton *list = DocWindowManagerSingleton::existing();
    if (list)
        list->unregisterDocWindow(this);
    shutDown();
    // The views go before the window lets go of the document: deleting the document while its views
    // still follow it would send them signals from half-destroyed nodes.
    delete m_splitter.data();
    // The window has left the list above, so a count of 0 means that this was the last one.
    if (list && list->docWindowCount() == 0)
        storePlaceForNextStart();
}

void DocWindow::storePlaceForNextStart()
{
    OptionsUI::OptionsSettingsContainer *options = VeltoBase::AppEnv::instance();
    const bool maximised = isMaximized();
    options->setStartMaximised(maximised);
    // A maximised window stores just that fact; the normal size and position stored earlier remain
    // for later use.
    if (maximised)
        return;
    options->setMainWindowSize(size());
    options->setMainWindowPos(pos());
    options->setDesktopGeometry(UIUtil::screenConfigurationText());
}

// Must run after construction and before connectDocument, which can inform only the frames made
// here.
void DocWindow::setUp()
{
    if (m_container)
        m_container->setupActions(this);

    // Status texts come from three sources: this window, the document services when installed, and
    // the window list.
    QStatusBar *bar = statusBar();
    connect(this, &DocWindow::message, bar, &QStatusBar::showMessage);
    if (DocMan::DocumentServices *services = DocMan::DocumentServices::installed())
        connect(services, &DocMan::DocumentServices::message, bar, &QStatusBar::showMessage);
    connect(DocWindowManagerSingleton::instance(), &DocWindowManagerSingleton::message, bar,
        &QStatusBar::showMessage);
    connect(this, &DocWindow::splitterMoved, this, &DocWindow::updateButtons);

    // The splitter must exist before the frames, because makeFrame passes it as their parent.
    m_splitter = new DocWindowSplitter(this);
    connect(m_splitter.data(), &QSplitter::splitterMoved, this, &DocWindow::handleSplitterMoved);

    // This order, map before text, is the starting order of both the splitter and m_frames.
    for (const char *name : { "mmview", "tview" }) {
        DocViewFrame *frame = makeFrame(name, Document::DocumentObj::asDocumentObj(doc()));
        // A view that cannot be made is left out; the frame lookups then give null and the rest of
        // the window copes with one view or none.
        if (!frame)
            continue;
        m_splitter->addWidget(frame);
        m_frames.append(frame);
        // Equal stretch factors let the views share extra space when the window grows.
        m_splitter->setStretchFactor(m_splitter->indexOf(frame), 1);
    }
    setFocusProxy(m_splitter);
    setCentralWidget(m_splitter);
    if (QMenu *view = VeltoBase::windowMenu(m_container, 2, this))
        addViewMenuEntries(view);
}

// Asks the creator registered under the name for the frame and wires it to the window. Null when
// the container, its window-command manager or the creator is missing, or when the creator makes
// nothing.
DocViewFrame *DocWindow::makeFrame(const char *name, Document::DocumentObj *document)
{
    DocWindowManager *commands = m_container ? m_container->docWindowManager : nullptr;
    DocViewFrameCreator *creator = commands ? commands->viewFrameCreator(QString::fromLatin1(name)) : nullptr;
    DocViewFrame *frame = creator
        ? creator->createDocViewFrame(m_splitter, name, Qt::WindowFlags(), m_container, document)
        : nullptr;
    if (!frame)
        return nullptr;
    connect(frame, &DocViewFrame::activated, this, &DocWindow::onDocViewFrameActivated);
    connect(frame, &DocViewFrame::deactivated, this, &DocWindow::onDocViewFrameDeactivated);
    connect(frame, &DocViewFrame::message, this, &DocWindow::message);
    connect(frame, &DocViewFrame::swipeLeft, this, &DocWindow::handleSwipeLeft);
    connect(frame, &DocViewFrame::swipeRight, this, &DocWindow::handleSwipeRight);
    connect(frame, &DocViewFrame::swipeUp, this, &DocWindow::handleSwipeUp);
    connect(frame, &DocViewFrame::swipeDown, this, &DocWindow::handleSwipeDown);
    if (qstrcmp(name, "mmview") == 0) {
        // Only the idea map has these; plain frames do not.
        const QMetaObject *meta = frame->metaObject();
        // The relay needs a signal of the same signature in this window, as it connects signal to
        // signal by name. Looking the signal up first avoids a failed connect for a frame that
        // lacks it.
        for (const char *signal : { "leftClicked()", "rightClicked()", "doubleClicked()", "escapeHit()" }) {
            if (meta->indexOfSignal(signal) >= 0) {
                // Rebuilds what the SIGNAL() macro produces, the signal code digit followed by the
                // signature, because the macro cannot take a variable.
                const QByteArray relay = QByteArray::number(QSIGNAL_CODE) + signal;
                connect(frame, relay.constData(), this, relay.constData());
            }
        }
    }
    return frame;
}

void DocWindow::connectDocument()
{
    // Unique connections make it harmless to call this again for the same document.
    connect(this, &DocWindow::goingToClose, DocWindowManagerSingleton::instance(),
        &DocWindowManagerSingleton::onDocWindowClosing, Qt::UniqueConnection);
    connectDocumentSignals(doc());
    for (DocViewFrame *frame : frames())
        frame->windowConnected();
    setWindowTitle(title());
}

// Used for the first document and again by docChanged. A null document is accepted and connects
// nothing.
void DocWindow::connectDocumentSignals(DocLib::Doc *document)
{
    if (!document)
        return;
    connect(document, &DocLib::Doc::fileNameChanged, this, &DocWindow::handleFileNameChanged,
        Qt::UniqueConnection);
    connect(document, &DocLib::Doc::dirtyChanged, this, &DocWindow::handleDirtyChanged, Qt::UniqueConnection);
    // An untitled document shows its caption, so the title follows that too.
    connect(
        document, &DocLib::Doc::captionChanged, this, &DocWindow::handleTitleChanged, Qt::UniqueConnection);
}

void DocWindow::notifyShown()
{
    for (DocViewFrame *frame : frames())
        frame->windowShown();
}

// Runs once, whether closeEvent or the destructor gets here first. The views are told before the
// container lets go of the window, so they can still reach both while they wind up.
void DocWindow::shutDown()
{
    if (m_shutDown)
        return;
    m_shutDown = true;
    for (DocViewFrame *frame : frames())
        frame->windowClosing();
    if (m_container) {
        m_container->windowClosing();
        m_container->releaseWindow();
    }
}

QString DocWindow::title() const
{
    QString text;
    if (DocLib::Doc *document = doc()) {
        const QString fileName = document->fileName();
        text = fileName.isEmpty() ? document->caption()
                                  : QDir::toNativeSeparators(shortenedFileName(fileName));
        // The mark follows dirtyChanged, which rebuilds the title through handleDirtyChanged.
        if (document->isDirty())
            text += QStringLiteral(" *");
    }
    // Both texts go into one arg() call, so a "%1" inside a file name is not taken for a
    // placeholder.
    return QStringLiteral("%1 - %2").arg(VeltoBase::AppEnv::instance()->productTitle(), text);
}

VeltoBase::Container *DocWindow::container() const
{
    return m_container.data();
}

DocViewFrame *DocWindow::activeFrame() const
{
    return m_activeFrame.data();
}

DocWindowSplitter *DocWindow::splitter() const
{
    return m_splitter.data();
}

// Leaves out frames that have been destroyed. The result is a separate list, so a loop over it is
// not disturbed when m_frames is reordered.
QList<DocViewFrame *> DocWindow::frames() const
{
    QList<DocViewFrame *> live;
    for (const QPointer<DocViewFrame> &frame : m_frames) {
        if (frame)
            live.append(frame.data());
    }
    return live;
}

// Gives m_frames.size() when there is no text frame, which callers must treat as "not found".
int DocWindow::textFrameIndex() const
{
    for (int i = m_frames.size() - 1; i >= 0; --i) {
        if (m_frames.at(i) && m_frames.at(i)->objectName() == QLatin1String("tview"))
            return i;
    }
    return m_frames.size();
}

DocViewFrame *DocWindow::textFrame() const
{
    const int at = textFrameIndex();
    return at < m_frames.size() ? m_frames.at(at).data() : nullptr;
}

DocViewFrame *DocWindow::mapFrame() const
{
    // The map is the entry that is not the text. Order map, text: text is at 1, the map at 0.
    // Order text, map: text is at 0, the map at 1. With the text view alone, 1 is past the end and
    // the answer is null.
    const int at = textFrameIndex() == 0 ? 1 : 0;
    return at < m_frames.size() ? m_frames.at(at).data() : nullptr;
}

DocViewFrame *DocWindow::mindmapFrame() const
{
    return mapFrame();
}

// Adds a client once and tells it so; null and a client already present are ignored. A slot freed
// by an earlier removal is used before the list grows.
void DocWindow::addDocWindowClient(DocWindowClient *client)
{
    if (!client || m_clients.contains(client))
        return;
    const int free = m_clients.indexOf(nullptr);
    if (free >= 0)
        m_clients[free] = client;
    else
        m_clients.append(client);
    client->addDocWindow(this);
}

void DocWindow::removeDocWindowClient(DocWindowClient *client)
{
    const int at = client ? m_clients.indexOf(client) : -1;
    if (at < 0)
        return;
    // The slot is cleared, not erased, so the positions of other clients stay. Clearing it before
    // the callback means that a client calling back into this method is no longer found.
    m_clients[at] = nullptr;
    client->removeDocWindow(this);
}

// ---- layouts

double DocWindow::frameShare(DocViewFrame *frame) const
{
    // A missing frame, a missing splitter or a splitter without space all give 0.0. Sizes of 300
    // and 700 give shares of 0.3 and 0.7.
    if (!frame || !m_splitter)
        return 0.0;
    const QList<int> sizes = m_splitter->sizes();
    qint64 total = 0;
    for (int size : sizes)
        total += size;
    const int at = m_splitter->indexOf(frame);
    if (total <= 0 || at < 0 || at >= sizes.size())
        return 0.0;
    return double(sizes.at(at)) / double(total);
}

double DocWindow::textShare() const
{
    return frameShare(textFrame());
}

double DocWindow::mapShare() const
{
    return frameShare(mapFrame());
}

bool DocWindow::isMapOnly() const
{
    // Comparing with exactly 1.0 works because a view that has all the space divides the total by
    // itself.
    return mapShare() == 1.0;
}

bool DocWindow::isTextOnly() const
{
    return textShare() == 1.0;
}

bool DocWindow::isTextVisible() const
{
    return textShare() != 0.0;
}

bool DocWindow::splitLayoutShown(int layout) const
{
    // A stored layout counts as shown while neither view fills the splitter; with the map alone
    // the layout is remembered but not shown.
    return textShare() != 1.0 && mapShare() != 1.0 && m_layout == layout;
}

bool DocWindow::isMapTextShown() const
{
    return splitLayoutShown(Enums::SplitterMapText);
}

bool DocWindow::isTextMapShown() const
{
    return splitLayoutShown(Enums::SplitterTextMap);
}

bool DocWindow::isMapOverTextShown() const
{
    return splitLayoutShown(Enums::SplitterMapOverText);
}

bool DocWindow::isTextOverMapShown() const
{
    return splitLayoutShown(Enums::SplitterTextOverMap);
}

// Divides the splitter between the views; the shares are fractions of its present total. With a
// total of 1000, shares of 0.5 and 0.5 ask for 500 each, and 0.0 and 1.0 leave the map alone.
void DocWindow::setShares(double textShareValue, double mapShareValue)
{
    QElapsedTimer timer;
    timer.start();
    DocViewFrame *text = textFrame();
    DocViewFrame *map = mapFrame();
    DocViewFrame *alone = textShareValue == 1.0 ? text : (mapShareValue == 1.0 ? map : nullptr);
    if (alone) {
        // The view that stays takes the focus from the one about to lose its space. The active
        // frame is set directly as well, because in an inactive window the focus arrives later.
        alone->setFocus(Qt::OtherFocusReason);
        m_activeFrame = alone;
    }
    if (m_splitter) {
        QList<int> sizes = m_splitter->sizes();
        qint64 total = 0;
        for (int size : sizes)
            total += size;
        // The positions come from the splitter itself, since either view may be first.
        const int mapAt = map ? m_splitter->indexOf(map) : -1;
        const int textAt = text ? m_splitter->indexOf(text) : -1;
        if (mapAt >= 0 && mapAt < sizes.size())
            sizes[mapAt] = int(double(total) * mapShareValue);
        if (textAt >= 0 && textAt < sizes.size())
            sizes[textAt] = int(double(total) * textShareValue);
        m_splitter->setSizes(sizes);
        // Tells each view whether it still has space, judged by the sizes asked for.
        if (map)
            map->refresh(mapAt >= 0 && sizes.value(mapAt) > 0);
        if (text)
            text->refresh(textAt >= 0 && sizes.value(textAt) > 0);
        // Redrawing the views while the handle moves only while they are quick.
        m_splitter->setOpaqueResize(timer.elapsed() <= opaqueResizeLimitMs);
    }
    // QSplitter reports movements of its handle by the user but not setSizes, so the window's own
    // signal is sent here.
    emit splitterMoved();
}

void DocWindow::showMapOnly()
{
    setShares(0.0, 1.0);
    resetFrames();
}

void DocWindow::showTextOnly()
{
    setShares(1.0, 0.0);
    resetFrames();
}

void DocWindow::showSplit()
{
    setShares(0.5, 0.5);
    resetFrames();
}

// Always ends with both views at half, even when the layout stays the same; whoever wants other
// shares must set them afterwards, as stopPresentation does.
void DocWindow::setLayout(int layout)
{
    if (layout != m_layout) {
        m_layout = layout;
        reload();
    }
    setShares(0.5, 0.5);
    resetFrames();
}

// The view mode commands call this after setShares, so the views reset themselves with their new
// space.
void DocWindow::resetFrames()
{
    for (DocViewFrame *frame : frames())
        frame->reset();
}

void DocWindow::reload()
{
    for (DocViewFrame *frame : frames())
        frame->reload();
    // The placing follows the stored layout, so m_layout must be set before this call.
    arrangeFrames();
}

// Turns m_layout into a splitter direction and a place for the text view. An unknown value leaves
// everything as it is.
void DocWindow::arrangeFrames()
{
    Qt::Orientation orientation;
    bool textFirst;
    switch (m_layout) {
    case Enums::SplitterMapText:
        orientation = Qt::Horizontal;
        textFirst = false;
        break;
    case Enums::SplitterTextMap:
        orientation = Qt::Horizontal;
        textFirst = true;
        break;
    case Enums::SplitterMapOverText:
        orientation = Qt::Vertical;
        textFirst = false;
        break;
    case Enums::SplitterTextOverMap:
        orientation = Qt::Vertical;
        textFirst = true;
        break;
    default:
        return;
    }
    DocViewFrame *text = textFrame();
    if (!m_splitter || !text)
        return;
    m_splitter->setOrientation(orientation);
    // Inserting a widget the splitter already holds moves it; -1 puts it at the end. The text view
    // is the one moved and the map falls into the other place.
    m_splitter->insertWidget(textFirst ? 0 : -1, text);
    // Repeats the move in m_frames. Without it mapFrame and textFrame would still answer, but the
    // list would no longer match the order on the screen.
    m_frames.removeAll(text);
    if (textFirst)
        m_frames.prepend(text);
    else
        m_frames.insert(qMin(1, m_frames.size()), text);
}

void DocWindow::refresh()
{
    for (DocViewFrame *frame : frames())
        frame->refresh(false);
}

void DocWindow::docWindowSplitScreenStyleChanged(int style)
{
    if (style == m_layout)
        return;
    reload();
    refresh();
}

void DocWindow::handleSplitterMoved(int, int)
{
    emit splitterMoved();
}

// Each swipe leaves the view on the side swiped towards. Swiping left shows the map alone when the
// map is on the left, and the text alone when the text is. Swipes across the direction of the
// layout do nothing.
void DocWindow::swipeTo(bool textAlone)
{
    if (textAlone)
        showTextOnly();
    else
        showMapOnly();
}

void DocWindow::handleSwipeLeft()
{
    if (m_layout == Enums::SplitterMapText || m_layout == Enums::SplitterTextMap)
        swipeTo(m_layout == Enums::SplitterTextMap);
}

void DocWindow::handleSwipeRight()
{
    if (m_layout == Enums::SplitterMapText || m_layout == Enums::SplitterTextMap)
        swipeTo(m_layout == Enums::SplitterMapText);
}

void DocWindow::handleSwipeUp()
{
    if (m_layout == Enums::SplitterMapOverText || m_layout == Enums::SplitterTextOverMap)
        swipeTo(m_layout == Enums::SplitterTextOverMap);
}

void DocWindow::handleSwipeDown()
{
    if (m_layout == Enums::SplitterMapOverText || m_layout == Enums::SplitterTextOverMap)
        swipeTo(m_layout == Enums::SplitterMapOverText);
}

void DocWindow::resizeTo1024x768()
{
    // A maximised window goes back to normal first, so that the size applies to the window the
    // user then sees.
    if (isMaximized())
        showNormal();
#ifdef Q_OS_WIN
    if (QSysInfo::productVersion() == QLatin1String("10")) {
        resize(1022, 736);
        return;
    }
#endif
    resize(1008, 730);
}

// ---- full screen

bool DocWindow::fullScreen() const
{
    return isFullScreen();
}

void DocWindow::setFullScreen(bool on)
{
    // Besides saving work, this keeps a second "on" from overwriting the saved state with the
    // full-screen one.
    if (on == isFullScreen())
        return;
    if (on) {
        // Size and state are read before showFullScreen changes them.
        m_normalSize = size();
        m_normalState = windowState();
        showFullScreen();
        m_scrollAreaLooks.clear();
        for (DocViewFrame *frame : frames()) {
            QAbstractScrollArea *area = frame->scrollArea();
            // A view without a scroll area has nothing to save and gets no entry.
            if (!area)
                continue;
            m_scrollAreaLooks.append({ area, area->horizontalScrollBarPolicy(),
                area->verticalScrollBarPolicy(), area->frameStyle() });
            area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            area->setFrameStyle(QFrame::NoFrame);
        }
        // isHidden tells whether the bar itself was hidden, whereas isVisible would also be false
        // when the window is not shown.
        m_statusBarVisible = !statusBar()->isHidden();
        statusBar()->hide();
        // menuWidget gives null when the window has no menu bar, while menuBar() would create one.
        QWidget *menu = menuWidget();
        m_menuBarVisible = menu && !menu->isHidden();
        if (menu)
            menu->hide();
        m_dockVisibility.clear();
        for (QDockWidget *dock : findChildren<QDockWidget *>()) {
            const bool visible = !dock->isHidden();
            // One byte for each dock, hidden ones included, because the way back matches bytes and
            // docks by their position in the findChildren list.
            m_dockVisibility.append(char(visible ? 1 : 0));
            if (visible)
                dock->hide();
        }
        m_toolBarVisibility.clear();
        for (QToolBar *bar : findChildren<QToolBar *>()) {
            const bool visible = !bar->isHidden();
            m_toolBarVisibility.append(char(visible ? 1 : 0));
            if (visible)
                bar->hide();
        }
        return;
    }
    // Each view gets back the scroll bars and frame it had.
    for (const ScrollAreaLook &look : qAsConst(m_scrollAreaLooks)) {
        // The view may have been destroyed during full screen; its entry is then passed over.
        auto *area = qobject_cast<QAbstractScrollArea *>(look.area.data());
        if (!area)
            continue;
        area->setHorizontalScrollBarPolicy(look.horizontal);
        area->setVerticalScrollBarPolicy(look.vertical);
        area->setFrameStyle(look.frameStyle);
    }
    m_scrollAreaLooks.clear();
    statusBar()->setVisible(m_statusBarVisible);
    if (QWidget *menu = menuWidget())
        menu->setVisible(m_menuBarVisible);
    const QList<QDockWidget *> docks = findChildren<QDockWidget *>();
    // The loop ends with the shorter list, so a dock without a saved byte keeps its present state.
    for (int i = 0; i < docks.size() && i < m_dockVisibility.size(); ++i)
        docks.at(i)->setVisible(m_dockVisibility.at(i) != 0);
    const QList<QToolBar *> bars = findChildren<QToolBar *>();
    for (int i = 0; i < bars.size() && i < m_toolBarVisibility.size(); ++i)
        bars.at(i)->setVisible(m_toolBarVisibility.at(i) != 0);
    // The earlier window state returns before the size, so that the resize does not act on a
    // full-screen window.
    setWindowState(m_normalState);
    if (m_normalSize.isValid())
        resize(m_normalSize);
}

// ---- the current view's content

void DocWindow::finishEditing()
{
    // Every view may hold an open editor (a title being typed, a text editor).
    for (DocViewFrame *frame : frames())
        frame->finishEditing();
}

void DocWindow::refreshDoc()
{
    finishEditing();
}

namespace {

// Takes the content from the active view if it has any, else from the first other view that has.
// With none the result is a default-constructed value: a null text, image or picture.
template <class Result, class Has, class Get>
Result askActiveThenOthers(DocViewFrame *active, const QList<DocViewFrame *> &frames, Has has, Get get)
{
    if (active && has(active))
        return get(active);
    for (DocViewFrame *frame : frames) {
        // The active view was asked above and is not asked twice.
        if (frame != active && has(frame))
            return get(frame);
    }
    return Result();
}

} // namespace

QString DocWindow::currentViewText()
{
    return askActiveThenOthers<QString>(
        activeFrame(), frames(), [](DocViewFrame *f) { return f->hasText(); },
        [](DocViewFrame *f) { return f->text(); });
}

QImage DocWindow::currentViewImage()
{
    return askActiveThenOthers<QImage>(
        activeFrame(), frames(), [](DocViewFrame *f) { return f->hasImage(); },
        [](DocViewFrame *f) { return f->image(); });
}

QPicture DocWindow::currentViewPicture(int option)
{
    return askActiveThenOthers<QPicture>(
        activeFrame(), frames(), [](DocViewFrame *f) { return f->hasPicture(); },
        [option](DocViewFrame *f) { return f->picture(option); });
}

// ---- a new document

void DocWindow::docChanged(DocLib::Doc *oldDoc, DocLib::Doc *newDoc)
{
    // The new document is connected before the views change over, so a change of name or state
    // during the rest reaches the title.
    connectDocumentSignals(newDoc);
    for (DocViewFrame *frame : frames()) {
        if (auto *holder = dynamic_cast<DocLib::DocContainer *>(frame))
            holder->setDoc(newDoc);
    }
    setWindowTitle(title());
    // Comes after every view holding a document has received the new one, because windowShown
    // tells them that the window took another document.
    notifyShown();
    if (Document::DocumentObj *document = Document::DocumentObj::asDocumentObj(newDoc))
        document->connectStack();
    emit docPtrChanged(oldDoc, newDoc);
}

// ---- presentation

template <class Ask> bool DocWindow::askMapThenText(Ask ask)
{
    DocViewFrame *map = mapFrame();
    const bool mapAnswer = map && ask(map);
    // The text view is asked after the map has agreed, and its own answer is dropped: the map
    // decides the result.
    if (mapAnswer) {
        if (DocViewFrame *text = textFrame())
            ask(text);
    }
    return mapAnswer;
}

// One view that can present is enough; the map is asked first.
bool DocWindow::canPresent()
{
    DocViewFrame *map = mapFrame();
    if (map && map->canPresent())
        return true;
    DocViewFrame *text = textFrame();
    return text && text->canPresent();
}

bool DocWindow::hasPresentationContent()
{
    DocViewFrame *map = mapFrame();
    if (map && map->hasPresentationContent())
        return true;
    DocViewFrame *text = textFrame();
    return text && text->hasPresentationContent();
}

bool DocWindow::setPresentationStyle(Document::PresentationStyle *style)
{
    if (!style)
        return false;
    // Kept for startPresentation, which does not see the style. Both values are stored even when a
    // view then refuses the style.
    m_presentationFullScreen = style->presentationUseFullScreen();
    m_presentationLayout = style->presentationSplitterLayout();
    DocViewFrame *map = mapFrame();
    if (!map || !map->setPresentationStyle(style))
        return false;
    DocViewFrame *text = textFrame();
    return text && text->setPresentationStyle(style);
}

bool DocWindow::startPresentation()
{
    // Text still being typed goes into the document before the views start to present it.
    finishEditing();
    // Everything is saved before the first change. The shares need saving too, because setLayout
    // sets them to half and half.
    m_savedFullScreen = fullScreen();
    m_savedLayout = m_layout;
    m_savedTextShare = textShare();
    m_savedMapShare = mapShare();
    if (m_presentationFullScreen)
        setFullScreen(true);
    setLayout(m_presentationLayout);
    DocViewFrame *map = mapFrame();
    if (!map || !map->startPresentation())
        return false;
    DocViewFrame *text = textFrame();
    return text && text->startPresentation();
}

bool DocWindow::stopPresentation()
{
    // The views stop first, while the window still has its presentation layout.
    const bool answer = askMapThenText([](DocViewFrame *f) { return f->stopPresentation(); });
    setFullScreen(m_savedFullScreen);
    setLayout(m_savedLayout);
    // Must follow setLayout, which would otherwise replace the saved shares. Shares of 0.3 and 0.7
    // from before the presentation come back this way.
    setShares(m_savedTextShare, m_savedMapShare);
    return answer;
}

bool DocWindow::restartPresentation()
{
    return askMapThenText([](DocViewFrame *f) { return f->restartPresentation(); });
}

bool DocWindow::presentNextIdea()
{
    return askMapThenText([](DocViewFrame *f) { return f->presentNextIdea(); });
}

bool DocWindow::presentPreviousIdea()
{
    return askMapThenText([](DocViewFrame *f) { return f->presentPreviousIdea(); });
}

// ---- layers

LayerMan::LayerViewMaster *DocWindow::layerMaster() const
{
    // The first frame that also implements the layer master interface answers for the window. The
    // cast goes sideways, from the frame to an interface that DocViewFrame itself does not have,
    // so it has to be dynamic.
    for (DocViewFrame *frame : frames()) {
        if (auto *master = dynamic_cast<LayerMan::LayerViewMaster *>(frame))
            return master;
    }
    return nullptr;
}

int DocWindow::layerCount()
{
    LayerMan::LayerViewMaster *master = layerMaster();
    return master ? master->layerCount() : 0;
}

QStringList DocWindow::layerNames()
{
    LayerMan::LayerViewMaster *master = layerMaster();
    // Without a master the list still has one entry, so a caller has a name to show.
    return master ? master->layerNames() : QStringList { QStringLiteral("default") };
}

bool DocWindow::supportsLayers()
{
    // The pointer turns into a bool: true when some view is a layer master.
    return layerMaster();
}

void DocWindow::setLayerNames(const QStringList &names)
{
    if (LayerMan::LayerViewMaster *master = layerMaster())
        master->setLayerNames(names);
}

void DocWindow::renameLayer(int layer, const QString &name)
{
    if (LayerMan::LayerViewMaster *master = layerMaster())
        master->renameLayer(layer, name);
}

bool DocWindow::canAddLayer()
{
    return layerMaster();
}

void DocWindow::addEmptyLayer()
{
    if (LayerMan::LayerViewMaster *master = layerMaster())
        master->addEmptyLayer();
}

void DocWindow::addDuplicateLayer(bool)
{
    if (LayerMan::LayerViewMaster *master = layerMaster())
        master->addDuplicateLayer(false);
}

bool DocWindow::canDeleteLayer()
{
    return layerMaster();
}

void DocWindow::deleteLayer(int layer)
{
    if (LayerMan::LayerViewMaster *master = layerMaster())
        master->deleteLayer(layer);
}

int DocWindow::currentLayer()
{
    LayerMan::LayerViewMaster *master = layerMaster();
    return master ? master->currentLayer() : 0;
}

void DocWindow::switchToLayer(int layer)
{
    const QList<DocViewFrame *> all = frames();
    // Masters switch first and the slaves follow in a second loop, so a slave is set when the
    // masters already show the layer. The signal comes last, after both.
    for (DocViewFrame *frame : all) {
        if (auto *master = dynamic_cast<LayerMan::LayerViewMaster *>(frame))
            master->switchToLayer(layer);
    }
    for (DocViewFrame *frame : all) {
        if (auto *slave = dynamic_cast<LayerMan::LayerViewSlave *>(frame))
            slave->setCurrentLayer(layer);
    }
    emit layerChanged(layer);
}

Document::LayeredNode *DocWindow::layeredNode()
{
    LayerMan::LayerViewMaster *master = layerMaster();
    return master ? master->layeredNode() : nullptr;
}

// ---- test coach

bool DocWindow::canRunTestCoach()
{
    return true;
}

// One view with ideas is enough. Views without the test coach interface are passed over, here and
// in the two methods below.
bool DocWindow::hasTestCoachIdeas()
{
    for (DocViewFrame *frame : frames()) {
        auto *view = dynamic_cast<TestCoachMan::TestCoachView *>(frame);
        if (view && view->hasTestCoachIdeas())
            return true;
    }
    return false;
}

void DocWindow::setTestCoachRunning(bool running)
{
    for (DocViewFrame *frame : frames()) {
        if (auto *view = dynamic_cast<TestCoachMan::TestCoachView *>(frame))
            view->setTestCoachRunning(running);
    }
}

bool DocWindow::testCoachState()
{
    for (DocViewFrame *frame : frames()) {
        auto *view = dynamic_cast<TestCoachMan::TestCoachView *>(frame);
        if (view && view->testCoachState())
            return true;
    }
    return false;
}

// ---- slots and events

void DocWindow::emitMessage(const QString &text, int timeout)
{
    emit message(text, timeout);
}

void DocWindow::onDocViewFrameActivated(QObject *frame)
{
    // The weak pointer keeps the last activated view. It is not cleared on deactivation, so
    // commands that take the focus, such as a menu, still find the view they were meant for.
    if (auto *viewFrame = qobject_cast<DocViewFrame *>(frame))
        m_activeFrame = viewFrame;
}

void DocWindow::onDocViewFrameDeactivated(QObject *)
{ }

void DocWindow::handleFileNameChanged(const QString &)
{
    setWindowTitle(title());
}

void DocWindow::handleTitleChanged(const QString &)
{
    setWindowTitle(title());
}

void DocWindow::handleDirtyChanged(bool)
{
    setWindowTitle(title());
}

void DocWindow::handleScreenChanged()
{
    // Drops the connection to the previous screen, so that a change of its resolution no longer
    // reaches this window. On the first call there is none, and disconnecting it does no harm.
    disconnect(m_dpiConnection);
    QWindow *handle = windowHandle();
    if (QScreen *screen = handle ? handle->screen() : nullptr)
        m_dpiConnection
            = connect(screen, &QScreen::logicalDotsPerInchChanged, this, &DocWindow::handleLogicalDPIChanged);
    applyDisplayScale();
}

void DocWindow::handleLogicalDPIChanged()
{
    applyDisplayScale();
}

void DocWindow::applyDisplayScale()
{
    // Without Qt's high-DPI scaling the views are not given a factor and keep the one they have.
    if (!QCoreApplication::testAttribute(Qt::AA_EnableHighDpiScaling))
        return;
    const double scale = UIUtil::screenScaleFactor(this);
    for (DocViewFrame *frame : frames())
        frame->setDisplayScale(scale);
}

QSize DocWindow::minimumSizeHint() const
{
    return QSize(400, 400);
}

// QMainWindow asks for this menu when the user right-clicks a tool bar or dock, and the override
// replaces its standard list. The caller takes over the menu.
QMenu *DocWindow::createPopupMenu()
{
    auto *menu = new QMenu(this);
    if (m_container && m_container->dockWidgetManager)
        m_container->dockWidgetManager->fillToolBarMenu(menu);
    addToolBarMenuEntries(menu);
    return menu;
}

void DocWindow::changeEvent(QEvent *event)
{
    // The event comes for gaining and for losing activation, hence the second test. A closing
    // window is kept from reporting itself as the active one again.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !m_closing)
        DocWindowManagerSingleton::instance()->windowActivated(this);
    VeltoWidgets::MainWindow::changeEvent(event);
}

void DocWindow::resizeEvent(QResizeEvent *event)
{
    VeltoWidgets::MainWindow::resizeEvent(event);
    // The size shown for one second is that of the whole window with its title bar and borders.
    const QRect frame = frameGeometry();
    emit message(QStringLiteral("%1x%2").arg(frame.width()).arg(frame.height()), 1000);
    if (m_container && m_container->docWindowManager)
        m_container->docWindowManager->windowResized(this);
}

void DocWindow::showEvent(QShowEvent *event)
{
    VeltoWidgets::MainWindow::showEvent(event);
    if (m_container && m_container->dockWidgetManager)
        m_container->dockWidgetManager->windowShown();
    // The native window exists by now, which is not certain in the constructor. A window can be
    // shown many times, so the connection is unique.
    if (QWindow *handle = windowHandle())
        connect(handle, &QWindow::screenChanged, this, &DocWindow::handleScreenChanged, Qt::UniqueConnection);
    // Called directly because screenChanged reports later moves, not the screen the window starts
    // on.
    handleScreenChanged();
}

void DocWindow::closeEvent(QCloseEvent *event)
{
    // The window is brought into view before the clients are asked, so a question they put to the
    // user has its window behind it.
    if (isMinimized())
        showNormal();
    raise();
    const QList<DocWindowClient *> clients = m_clients;
    // All clients are asked before one is told that the window closes, so a refusal leaves every
    // client attached and the window as it was.
    for (DocWindowClient *client : clients) {
        // A client may have gone while an earlier one was asked.
        if (client && m_clients.contains(client) && !client->canCloseDocWindow(this)) {
            event->ignore();
            return;
        }
    }
    VeltoWidgets::MainWindow::closeEvent(event);
    for (DocWindowClient *client : clients) {
        // The copied pointer is compared with the present list before it is used, since a client
        // may have removed itself or another one in the meantime.
        if (client && m_clients.contains(client)) {
            client->docWindowClosing(this);
            removeDocWindowClient(client);
        }
    }
    // Set before the views and listeners are told, because their reactions may cause further
    // activation events.
    m_closing = true;
    shutDown();
    emit goingToClose(this);
}

} // namespace Velto::DocWindowMan
