/*
 * Builds a modal settings window from pages supplied by factories and carries values between the
 * pages, the edited object and settings files. The constructor gives each page a button and a
 * title under one shared index, through which a pressed button or an arrow key reaches showDialog.
 * Apply makes the pages hand over their values; closing asks them about a restart, tells the
 * enabled factories and queues the quit. Export and import go through a temporary settings object
 * that the pages fill or read. The quit function and the language hook are static, so they outlast
 * a single dialog.
 */
#include "app/settings/settingsdialog.h"

#include "app/docwindows/docwindowmanagersingleton.h"
#include "app/env/appenv.h"
#include "app/settings/settingsfiles.h"
#include "app/settings/settingssubdialog.h"
#include "app/settings/settingssubdialogfactory.h"
#include "app/settings/settingsuimanager.h"
#include "document/core/documentobj.h"
#include "document/core/rootnode.h"
#include "document/styles/documentsettings.h"
#include "document/styles/stylebase.h"
#include "foundation/settings/settingscontainer.h"
#include "foundation/settings/settingsvariablecontainersingleton.h"
#include "widgets/messageboxes.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QSignalMapper>
#include <QStackedWidget>
#include <QToolButton>
#include <QWindow>

namespace Velto::SettingsUI {

using VeltoUtil::SettingsSubDialog;
using VeltoUtil::SettingsSubDialogFactory;

namespace {

// Holds the replaceable quit function. It is returned by reference so that setQuitFunction can
// assign to it, and being a local static it exists from the first call on, whatever the start-up
// order.
std::function<void()> &quitFunction()
{
    static std::function<void()> quit;
    return quit;
}

// Makes one of the two frames that can hold the page buttons. Its layout starts empty; moveButtons
// fills it and adds the stretch at the end.
QFrame *makeButtonFrame(QWidget *parent, const char *name, bool vertical)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    // Without this the frame would not paint the window colour that the constructor later puts
    // into its palette.
    frame->setAutoFillBackground(true);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Sunken);
    auto *layout = new QBoxLayout(vertical ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, frame);
    layout->setObjectName(QLatin1String(vertical ? "verticalLayout" : "horizontalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    return frame;
}

// A widget has no window handle until its native window is created, which is the usual case while
// the constructor runs; the primary screen stands in then.
QScreen *screenOf(const QWidget *widget)
{
    if (widget->windowHandle() && widget->windowHandle()->screen())
        return widget->windowHandle()->screen();
    return QGuiApplication::primaryScreen();
}

} // namespace

// Works in a fixed order: the empty form, the edited object, the pages with their buttons, the
// frame sizes taken from the widest and tallest button, and last the first page. Everything
// showDialog uses must exist before that last step.
SettingsDialog::SettingsDialog(SettingsUIManager *manager, QWidget *parent, const char *name,
    int dialogPriority, bool general, int subPageNo)
    : QDialog(parent)
    , m_manager(manager)
    , m_buttonMapper(new QSignalMapper(this))
    , m_general(general)
{
    setObjectName(QLatin1String(name ? name : "settingsdialog"));
    setModal(true);
    setSizeGripEnabled(false);
    resize(553, 139);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    // The form: buttons left or on top, the page in a titled group, the dialog buttons below.
    auto *outer = new QHBoxLayout(this);
    outer->setObjectName(QStringLiteral("horizontalLayout_2"));
    m_leftFrame = makeButtonFrame(this, "leftButtonFrame", true);
    m_leftFrame->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    m_leftFrame->setMinimumSize(30, 0);
    outer->addWidget(m_leftFrame);
    auto *column = new QVBoxLayout;
    column->setObjectName(QStringLiteral("verticalLayout_2"));
    outer->addLayout(column);
    m_topFrame = makeButtonFrame(this, "topButtonFrame", false);
    m_topFrame->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    m_topFrame->setMinimumSize(0, 30);
    column->addWidget(m_topFrame);
    m_groupBox = new QGroupBox(this);
    m_groupBox->setObjectName(QStringLiteral("dialogGroupBox"));
    auto *grid = new QGridLayout(m_groupBox);
    grid->setObjectName(QStringLiteral("gridLayout"));
    m_stack = new QStackedWidget(m_groupBox);
    m_stack->setObjectName(QStringLiteral("stackedWidget"));
    // Two blank widgets take stack positions 0 and 1, so page 0 sits at stack position 2. For this
    // reason showDialog selects by widget and not by index.
    m_stack->addWidget(new QWidget(m_stack));
    m_stack->addWidget(new QWidget(m_stack));
    grid->addWidget(m_stack, 0, 0);
    column->addWidget(m_groupBox);
    // Help is not offered: no help viewer is built into this program.
    m_buttonBox = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this);
    m_buttonBox->setObjectName(QStringLiteral("buttonBox"));
    column->addWidget(m_buttonBox);
    connect(m_buttonBox, &QDialogButtonBox::clicked, this, &SettingsDialog::handleButtonClicked);
    // Both frames start hidden because moveButtons fills only a hidden frame; the orientation test
    // further down then shows one of them.
    m_topFrame->hide();
    m_leftFrame->hide();

    VeltoBase::AppEnv *env = VeltoBase::AppEnv::instance();
    QObject *document = nullptr;
    // Stays null when there is no manager or its current object is not a DocumentObj; the
    // factories are then handed the null.
    Util::VariableContainer *edited = nullptr;
    if (general) {
        edited = env;
        setWindowTitle(tr("%1 Options").arg(env->productTitle()));
    } else {
        document = editedDocument();
        if (auto *documentObj = qobject_cast<Document::DocumentObj *>(document))
            edited = documentObj->root();
        setWindowTitle(tr("%1 Document Settings").arg(env->productTitle()));
        QPushButton *exportButton
            = m_buttonBox->addButton(tr("E&xport Settings..."), QDialogButtonBox::ActionRole);
        connect(exportButton, &QPushButton::clicked, this, &SettingsDialog::handleExportSettingsClicked);
        QPushButton *importButton
            = m_buttonBox->addButton(tr("&Import Settings"), QDialogButtonBox::ActionRole);
        connect(importButton, &QPushButton::clicked, this, &SettingsDialog::handleImportSettingsClicked);
    }

    m_factories = SettingsSubDialogFactory::factories(general);
    // The stable sort keeps factories with equal order numbers in the sequence in which they were
    // returned.
    std::stable_sort(m_factories.begin(), m_factories.end(),
        [](SettingsSubDialogFactory *a, SettingsSubDialogFactory *b) { return a->order() < b->order(); });

    Util::VariableDefTable *definitions
        = UIUtil::SettingsVariableContainerSingleton::instance()->definitionTable();
    int firstIndex = 0;
    int widest = 0;
    int tallest = 0;
    // Pages, buttons and titles are appended together, so one index fits all three lists. A
    // factory that is disabled or makes no page gets no index: if the second of three is disabled,
    // the third becomes page 1. The index therefore does not match the position in m_factories.
    for (SettingsSubDialogFactory *factory : qAsConst(m_factories)) {
        if (!factory->isEnabled())
            continue;
        UIUtil::SettingsContainer *container = factory->createSettingsContainer(edited, definitions);
        // Recorded before the page is tested, so that the destructor also deletes the container of
        // a factory that made no page.
        m_containers.append(container);
        SettingsSubDialog *page = factory->createPage(container, document, nullptr);
        if (!page)
            continue;
        // The page was made without a parent; adding its widget to the stack gives it one, and
        // with it an owner.
        m_stack->addWidget(page->widget());
        m_pages.append(page);

        auto *button = new QToolButton(this);
        button->setContentsMargins(3, 3, 3, 3);
        button->setCheckable(true);
        button->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setFocusPolicy(Qt::StrongFocus);
        button->setText(factory->title());
        button->setIconSize(QSize(48, 48));
        button->setIcon(QIcon(factory->pixmap()));
        m_buttons.append(button);
        const QFontMetrics metrics(button->font());
        widest = qMax(widest, metrics.horizontalAdvance(factory->title()));
        tallest = qMax(
            tallest, metrics.boundingRect(factory->title()).height() + button->sizeHint().height() + 6);
        // The page changes on the press, not on the click. The release then lifts the button and
        // toggles its check state, which would leave the current page's button looking unselected,
        // so a second slot restores the state of all buttons.
        connect(button, &QToolButton::pressed, m_buttonMapper, qOverload<>(&QSignalMapper::map));
        connect(button, &QToolButton::released, this, &SettingsDialog::keepDialogButtonDepressed);
        // The button has just been appended, so size() - 1 is its own index and that of its page.
        m_buttonMapper->setMapping(button, m_buttons.size() - 1);
        m_titles.append(factory->title());
        if (factory->order() == dialogPriority)
            firstIndex = m_pages.size() - 1;
    }
    connect(m_buttonMapper, &QSignalMapper::mappedInt, this, &SettingsDialog::showDialog);

    QPalette palette = m_leftFrame->palette();
    // Gives the window role the base colour in each colour group, so that the frames look the same
    // whether the dialog is active, inactive or disabled.
    for (int group = 0; group < QPalette::NColorGroups; ++group) {
        const auto colorGroup = QPalette::ColorGroup(group);
        palette.setBrush(colorGroup, QPalette::Window, QBrush(palette.color(colorGroup, QPalette::Base)));
    }
    m_leftFrame->setPalette(palette);
    m_topFrame->setPalette(palette);
    // Equal minimum and maximum fix the size: with a widest title of 120 pixels the left frame is
    // 136 wide. The top frame fixes its height in the same way.
    m_leftFrame->setMinimumWidth(widest + 16);
    m_leftFrame->setMaximumWidth(widest + 16);
    m_topFrame->setMinimumHeight(tallest + 16);
    m_topFrame->setMaximumHeight(tallest + 16);

    // A 1080 x 1920 screen puts the buttons on top; 1920 x 1080, or a square screen, puts them on
    // the left.
    const QRect screen = screenOf(this)->geometry();
    if (screen.width() < screen.height())
        enableButtonsTop();
    else
        enableButtonsLeft();
    connect(screenOf(this), &QScreen::geometryChanged, this, [this] { handleScreenResized(0); });

    if (!m_buttons.isEmpty()) {
        QToolButton *first = m_buttons.at(firstIndex);
        // showDialog only releases the other buttons, so the first one has to be marked as pressed
        // here.
        first->setChecked(true);
        first->setDown(true);
        showDialog(firstIndex);
        first->setFocus();
        // The current page is still null if the first page refused to show.
        if (subPageNo >= 0 && m_currentPage)
            m_currentPage->setCurrentSubPage(subPageNo);
    }
    // applyClicked compares against this value, which is set once and not renewed by Apply.
    m_openingLanguage = env->languageCode();
}

SettingsDialog::~SettingsDialog()
{
    // A page button that has the focus reports its release when the widgets below are destroyed,
    // which must not reach this half-destroyed dialog.
    for (QToolButton *button : qAsConst(m_buttons))
        button->disconnect(this);
    m_buttonMapper->disconnect(this);
    m_buttonBox->disconnect(this);
    // The page widgets are children and are destroyed after this body, by the base classes, so
    // their destructors must not use the containers.
    qDeleteAll(m_containers);
}

// Asks the manager on each call instead of keeping the document; null once the guarded manager is
// gone.
QObject *SettingsDialog::editedDocument() const
{
    return m_manager ? m_manager->currentDocumentObject() : nullptr;
}

bool SettingsDialog::buttonsOnTop() const
{
    // Tests the frame's own hidden flag, because isVisible would be false for both frames until
    // the dialog is on screen.
    return !m_topFrame->isHidden();
}

void SettingsDialog::setQuitFunction(std::function<void()> quit)
{
    quitFunction() = std::move(quit);
}

void SettingsDialog::requestQuit()
{
    // Queuing lets the close event that asked for the quit finish first. The quit function is
    // looked up when the queued call runs, so one set in the meantime is used.
    QMetaObject::invokeMethod(
        qApp,
        [] {
            if (quitFunction())
                quitFunction()();
            else
                DocWindowMan::DocWindowManagerSingleton::instance()->handleQuit();
        },
        Qt::QueuedConnection);
}

// Switches to a page, or changes nothing at all if that page refuses. It does not press the new
// page's button: a mouse press has done so already, and other callers must do it themselves.
void SettingsDialog::showDialog(int index)
{
    if (m_pages.isEmpty())
        return;
    // Out-of-range values go to the nearest page: with five pages, -1 gives 0 and 9 gives 4.
    index = qBound(0, index, m_pages.size() - 1);
    SettingsSubDialog *page = m_pages.at(index);
    if (!page->mayShow())
        return;
    for (int i = 0; i < m_buttons.size(); ++i) {
        if (i != index && m_buttons.at(i)->isChecked()) {
            m_buttons.at(i)->setChecked(false);
            m_buttons.at(i)->setDown(false);
        }
    }
    m_currentPage = page;
    // The page is told before the stack brings it forward, so whatever it updates is in place when
    // it appears.
    page->pageShown();
    m_stack->setCurrentWidget(page->widget());
    m_groupBox->setTitle(tr("%1 Settings", "Groupbox title").arg(m_titles.at(index)));
}

void SettingsDialog::keepDialogButtonDepressed()
{
    // With no current page this is -1, which matches no button, so all of them are released.
    const int current = m_pages.indexOf(m_currentPage);
    for (int i = 0; i < m_buttons.size(); ++i) {
        m_buttons.at(i)->setChecked(i == current);
        m_buttons.at(i)->setDown(i == current);
    }
}

// The way in for the keyboard, where no mouse press has marked the button. The index must be
// valid, since the button is fetched before showDialog limits the range.
void SettingsDialog::selectPage(int index)
{
    QToolButton *button = m_buttons.at(index);
    button->setChecked(true);
    button->setDown(true);
    showDialog(index);
    // A page that refused to show leaves the current page's button down.
    keepDialogButtonDepressed();
    button->setFocus();
}

void SettingsDialog::keyPressEvent(QKeyEvent *event)
{
    // Gives -1 when the focus is on something other than a page button, or on nothing.
    const int focused = m_buttons.indexOf(qobject_cast<QToolButton *>(focusWidget()));
    const int current = m_pages.indexOf(m_currentPage);
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Return on a page button opens that page; passing the key on would let QDialog trigger
        // its default button.
        if (focused >= 0) {
            selectPage(focused);
            return;
        }
        break;
    case Qt::Key_Down:
        // Arrow keys step from the page shown, not from the focused button. On the last of three
        // pages, 2 + 1 is not below 3, so the key goes on to QDialog.
        if (current >= 0 && current + 1 < m_pages.size()) {
            selectPage(current + 1);
            return;
        }
        break;
    case Qt::Key_Up:
        if (current > 0) {
            selectPage(current - 1);
            return;
        }
        break;
    default:
        break;
    }
    QDialog::keyPressEvent(event);
}

void SettingsDialog::handleButtonClicked(QAbstractButton *button)
{
    if (!button)
        return;
    switch (m_buttonBox->standardButton(button)) {
    case QDialogButtonBox::Ok:
        okClicked();
        break;
    case QDialogButtonBox::Cancel:
        cancelClicked();
        break;
    case QDialogButtonBox::Apply:
        applyClicked();
        break;
    // The export and import buttons arrive here too, as they sit in the same button box, but they
    // have no standard code and are served by their own connections.
    default:
        break;
    }
}

namespace {
std::function<void(const QString &)> &languageChangedHook()
{
    static std::function<void(const QString &)> hook;
    return hook;
}
} // namespace

void SettingsDialog::setLanguageChangedHook(std::function<void(const QString &code)> hook)
{
    languageChangedHook() = std::move(hook);
}

// Applies every page, not just the one shown. The language is read afterwards because a page may
// have changed it; while it differs from the opening language, each further Apply calls the hook
// again.
void SettingsDialog::applyClicked()
{
    for (SettingsSubDialog *page : qAsConst(m_pages))
        page->apply();
    if (VeltoBase::AppEnv *env = VeltoBase::AppEnv::instance()) {
        const QString code = env->languageCode();
        if (code != m_openingLanguage && languageChangedHook())
            languageChangedHook()(code);
    }
}

void SettingsDialog::okClicked()
{
    applyClicked();
    // Closing, in place of accepting, sends the close event in which restarts and factories are
    // dealt with.
    close();
}

void SettingsDialog::cancelClicked()
{
    // Drops only what was not yet applied; nothing here takes back an earlier Apply.
    reject();
}

void SettingsDialog::closeEvent(QCloseEvent *event)
{
    bool restart = false;
    // Asking stops at the first page that says yes, so needsRestart must not be relied on for side
    // effects.
    for (SettingsSubDialog *page : qAsConst(m_pages))
        restart = restart || page->needsRestart();
    if (restart) {
        UIUtil::informationMessage(this, tr("Restart required"),
            tr("Please exit the program and restart to use the new settings."), QMessageBox::Ok);
    }
    // Goes through the factories rather than the pages, so an enabled factory that made no page is
    // told as well.
    for (SettingsSubDialogFactory *factory : qAsConst(m_factories)) {
        if (factory->isEnabled())
            factory->dialogClosed();
    }
    if (restart)
        requestQuit();
    event->accept();
    QDialog::closeEvent(event);
}

void SettingsDialog::handleExportSettingsClicked()
{
    // Starts from a copy of the document's own settings, then lets each page write over it. Values
    // not yet applied can thus be exported, and what no page writes keeps the document's value.
    Document::DocumentSettings settings(nullptr, nullptr, nullptr);
    if (auto *document = qobject_cast<Document::DocumentObj *>(editedDocument())) {
        if (QPointer<Document::DocumentSettings> own = document->documentSettings())
            settings.assign(own);
    }
    for (SettingsSubDialog *page : qAsConst(m_pages))
        page->writeSettings(&settings);
    exportSettingsFile(this, &settings);
}

void SettingsDialog::handleImportSettingsClicked()
{
    Document::DocumentSettings settings(nullptr, nullptr, nullptr);
    const int mask = importSettingsFile(this, &settings);
    if (mask == 0)
        return;
    // The mask holds the style bits that were read. With mask 5, a page whose style mask is 4
    // reads the settings and one with 2 is left alone. Nothing is applied here; that waits for
    // Apply or OK.
    for (SettingsSubDialog *page : qAsConst(m_pages)) {
        if (page->styleMask() & mask)
            page->readSettings(&settings);
    }
}

// Moves all buttons into the frame `to` and hides `from`. A frame that is already in use is left
// as it is, so repeated calls do no harm.
void SettingsDialog::moveButtons(QFrame *to, QFrame *from, bool vertical)
{
    if (!to->isHidden())
        return;
    to->show();
    QLayout *toLayout = to->layout();
    for (QToolButton *button : qAsConst(m_buttons))
        toLayout->addWidget(button);
    QLayout *fromLayout = from->layout();
    // What is left are the old spacer and items of buttons that moved; deleting an item leaves its widget.
    while (QLayoutItem *item = fromLayout->takeAt(0))
        delete item;
    // The stretch takes the spare room, keeping the buttons together at the start. The layout owns
    // it until the next move deletes it.
    toLayout->addItem(vertical ? new QSpacerItem(1, 1, QSizePolicy::Preferred, QSizePolicy::Expanding)
                               : new QSpacerItem(1, 1, QSizePolicy::Expanding, QSizePolicy::Preferred));
    from->hide();
}

void SettingsDialog::enableButtonsLeft()
{
    moveButtons(m_leftFrame, m_topFrame, true);
}

void SettingsDialog::enableButtonsTop()
{
    moveButtons(m_topFrame, m_leftFrame, false);
}

// Reads the geometry itself and ignores the argument, so the constructor can pass 0.
void SettingsDialog::handleScreenResized(int)
{
    const QRect screen = screenOf(this)->geometry();
    // A landscape screen never moves the buttons back.
    if (screen.width() < screen.height())
        enableButtonsTop();
}

} // namespace Velto::SettingsUI
