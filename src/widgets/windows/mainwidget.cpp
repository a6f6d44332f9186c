/*
 * Stacks a widget's optional parts in one vertical box and rebuilds that box on request, on every
 * resize and when a flag changes. Setters and getters only record the parts in guarded pointers;
 * layoutContents() then drops the old layout, places the parts that still exist and leaves the
 * tool bars to addToolBarRows(). With auto-hide, activation shows the tool bars, while
 * deactivation or a new layout without focus on the central widget hides them.
 */
#include "widgets/windows/mainwidget.h"

#include "widgets/focus/widgetactivationswitcher.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace Velto::VeltoWidgets {

// Makes no parts and no layout. The two slots go to the switcher as text, so a renamed slot still
// compiles here but no longer matches.
MainWidget::MainWidget(QWidget *parent, bool enableStatusBar, bool autoHideToolBars, bool toolBarsAtTop)
    : QWidget(parent)
    , m_enableStatusBar(enableStatusBar)
    , m_autoHideToolBars(autoHideToolBars)
    , m_toolBarsAtTop(toolBarsAtTop)
{
    // Dies with the widget.
    new UIUtil::WidgetActivationSwitcher(this, this, this, SLOT(onActivated()), SLOT(onDeactivated()), false);
}

MainWidget::~MainWidget() = default;

void MainWidget::setMenuBar(QMenuBar *menuBar)
{
    if (menuBar)
        m_menuBar = menuBar;
}

void MainWidget::setTopFrame(QWidget *frame)
{
    if (frame)
        m_topFrame = frame;
}

void MainWidget::setBottomFrame(QWidget *frame)
{
    if (frame)
        m_bottomFrame = frame;
}

void MainWidget::addToolBar(QToolBar *toolBar)
{
    if (toolBar)
        m_toolBars.append(toolBar);
}

QToolBar *MainWidget::addToolBar(const QString &title)
{
    auto *toolBar = new QToolBar(title);
    toolBar->setIconSize(QSize(m_buttonSize, m_buttonSize));
    addToolBar(toolBar);
    return toolBar;
}

void MainWidget::addToolBarBreak()
{
    // A null entry marks the break; addToolBarRows() reads it as the end of a row.
    m_toolBars.append(QPointer<QWidget>());
}

void MainWidget::setCentralWidget(QWidget *widget)
{
    m_centralWidget = widget;
}

QMenuBar *MainWidget::menuBar()
{
    if (!m_menuBar)
        m_menuBar = new QMenuBar(this);
    return m_menuBar;
}

QWidget *MainWidget::centralWidget()
{
    return m_centralWidget;
}

QStatusBar *MainWidget::statusBar()
{
    if (!m_statusBar)
        m_statusBar = new QStatusBar(this);
    return m_statusBar;
}

QWidget *MainWidget::bottomFrame()
{
    if (!m_bottomFrame)
        m_bottomFrame = new QFrame(this);
    return m_bottomFrame;
}

QWidget *MainWidget::topFrame()
{
    if (!m_topFrame)
        m_topFrame = new QFrame(this);
    return m_topFrame;
}

void MainWidget::layoutContents(int maxWidth)
{
    // Deleting the layout leaves its widgets with this widget.
    delete layout();
    // The old layout had to go first, since a widget that still has one refuses setLayout().
    auto *box = new QVBoxLayout;
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    if (m_menuBar) {
        box->addWidget(m_menuBar);
        box->addStretch(1);
    }
    if (m_topFrame)
        box->addWidget(m_topFrame);
    // At most one of the two branches for the central widget runs, so it is placed once, above or
    // below the tool bars.
    if (!m_toolBarsAtTop && m_centralWidget)
        box->addWidget(m_centralWidget, 1);
    if (!m_toolBars.isEmpty())
        addToolBarRows(box, maxWidth);
    if (m_toolBarsAtTop && m_centralWidget)
        box->addWidget(m_centralWidget, 1);
    if (m_bottomFrame)
        box->addWidget(m_bottomFrame);
    if (m_enableStatusBar && m_statusBar)
        box->addWidget(m_statusBar);
    // Setting the layout makes this widget the parent of the parts in it, including tool bars made
    // without one.
    setLayout(box);
    if (m_autoHideToolBars && m_centralWidget && !m_centralWidget->hasFocus())
        hideToolBars();
}

// Fills rows from left to right and wraps by summed size hints. With maxWidth 300 and hints of
// 120, 100 and 90, the first two use 220; as 310 passes 300, the third opens a new row and the sum
// restarts at 90. A tool bar wider than maxWidth still gets a place, alone on its row.
void MainWidget::addToolBarRows(QVBoxLayout *box, int maxWidth)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    box->addLayout(row);
    int used = 0;
    // An empty row is kept for the next tool bar, so breaks never leave empty rows.
    const auto newRow = [&] {
        if (row->count() == 0)
            return;
        row->addStretch(1);
        row = new QHBoxLayout;
        row->setSpacing(0);
        box->addLayout(row);
        used = 0;
    };
    for (const QPointer<QWidget> &entry : qAsConst(m_toolBars)) {
        QWidget *widget = entry.data();
        if (!widget) {
            if (maxWidth == 0)
                newRow();
            continue;
        }
        const int width = widget->sizeHint().width();
        if (maxWidth > 0 && used + width > maxWidth)
            newRow();
        row->addWidget(widget);
        used += width;
    }
    if (row->count() > 0)
        row->addStretch(1);
}

void MainWidget::showToolBars()
{
    for (const QPointer<QWidget> &entry : qAsConst(m_toolBars)) {
        if (entry)
            entry->show();
    }
}

void MainWidget::hideToolBars()
{
    for (const QPointer<QWidget> &entry : qAsConst(m_toolBars)) {
        if (entry)
            entry->hide();
    }
}

// Makes the menu bar if there is none, while hideMenuBar() leaves a missing one unmade.
void MainWidget::showMenuBar()
{
    menuBar()->show();
}

void MainWidget::hideMenuBar()
{
    if (m_menuBar)
        m_menuBar->hide();
}

void MainWidget::showStatusBar()
{
    statusBar()->show();
}

void MainWidget::hideStatusBar()
{
    if (m_statusBar)
        m_statusBar->hide();
}

void MainWidget::setCaption(const QString &caption)
{
    if (QWidget *parent = parentWidget())
        parent->setWindowTitle(caption);
    else
        setWindowTitle(caption);
}

void MainWidget::setAutoHideToolBars(bool autoHide)
{
    if (autoHide == m_autoHideToolBars)
        return;
    m_autoHideToolBars = autoHide;
    // Width 0 arranges the rows by the breaks; the next resize wraps them by width again.
    layoutContents(0);
}

void MainWidget::setEnableStatusBar(bool enable)
{
    if (enable == m_enableStatusBar)
        return;
    m_enableStatusBar = enable;
    layoutContents(0);
}

void MainWidget::setToolBarsAtTop(bool atTop)
{
    if (atTop == m_toolBarsAtTop)
        return;
    m_toolBarsAtTop = atTop;
    layoutContents(0);
}

void MainWidget::onActivated()
{
    if (m_autoHideToolBars)
        showToolBars();
}

void MainWidget::onDeactivated()
{
    if (m_autoHideToolBars)
        hideToolBars();
}

void MainWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutContents(width());
}

} // namespace Velto::VeltoWidgets
