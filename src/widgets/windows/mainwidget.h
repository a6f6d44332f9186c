#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class QFrame;
class QMenuBar;
class QStatusBar;
class QToolBar;
class QVBoxLayout;

namespace Velto::VeltoWidgets {

// Base of the text and table editors' main widgets: its own menu bar, header and footer frames,
// central widget, rows of tool bars and status bar in one vertical layout. Tool bars wrap into rows
// by the available width, and can hide while the widget does not have the focus. The derived widget
// lays out (layoutContents(0)) once its parts exist; every resize lays out again with its width.
class MainWidget : public QWidget
{
    Q_OBJECT

public:
    MainWidget(QWidget *parent = nullptr, bool enableStatusBar = false, bool autoHideToolBars = false,
        bool toolBarsAtTop = true);
    ~MainWidget() override;

    // Null is ignored; none of the setters lays out again.
    virtual void setMenuBar(QMenuBar *menuBar);
    virtual void setTopFrame(QWidget *frame);
    virtual void setBottomFrame(QWidget *frame);
    virtual void addToolBar(QToolBar *toolBar);
    // The next tool bar starts a new row when laying out without a width.
    virtual void addToolBarBreak();
    // Accepts null.
    virtual void setCentralWidget(QWidget *widget);
    // Each makes its part on first use.
    virtual QMenuBar *menuBar();
    virtual QWidget *centralWidget();
    virtual QStatusBar *statusBar();
    virtual QWidget *bottomFrame();
    virtual QWidget *topFrame();
    // Replaces the layout. maxWidth 0: tool bars in rows as the breaks say; negative: all in one row;
    // positive: rows wrap when the next tool bar would pass that width, breaks ignored.
    virtual void layoutContents(int maxWidth);

    // A tool bar with that title and the widget's button size, without parent until the layout adopts
    // it.
    QToolBar *addToolBar(const QString &title);
    // The icon size (square, pixels) of tool bars made by addToolBar(title).
    void setButtonSize(int pixels) { m_buttonSize = pixels; }
    int buttonSize() const { return m_buttonSize; }

public slots:
    virtual void showToolBars();
    virtual void hideToolBars();
    virtual void showMenuBar();
    virtual void hideMenuBar();
    virtual void showStatusBar();
    virtual void hideStatusBar();
    // The title of the parent window, or of this widget without a parent.
    virtual void setCaption(const QString &caption);
    // Each lays out again when the value changes.
    virtual void setAutoHideToolBars(bool autoHide);
    virtual void setEnableStatusBar(bool enable);
    virtual void setToolBarsAtTop(bool atTop);

protected:
    void resizeEvent(QResizeEvent *event) override;

private slots:
    // Focus entered or left the widget: with auto-hide the tool bars follow.
    void onActivated();
    void onDeactivated();

private:
    void addToolBarRows(QVBoxLayout *layout, int maxWidth);

    QList<QPointer<QWidget>> m_toolBars;
    QPointer<QWidget> m_centralWidget;
    QPointer<QMenuBar> m_menuBar;
    QPointer<QStatusBar> m_statusBar;
    QPointer<QWidget> m_topFrame;
    QPointer<QWidget> m_bottomFrame;
    int m_buttonSize = 0;
    bool m_enableStatusBar;
    bool m_autoHideToolBars;
    bool m_toolBarsAtTop;
};

} // namespace Velto::VeltoWidgets
