#pragma once

#include "app/container/manager.h"
#include "app/print/printview.h"

#include <QAction>
#include <QPointer>

class QPrinter;

namespace Velto::PrintMan {

// The print manager of a document window: its four print actions in the File menu and the FILE
// tool bar, the printable view that has the focus, and printing, preview and page set-up of that
// view through the printing engine.
class PrintManager : public VeltoBase::Manager, public PrintManagerIF
{
    Q_OBJECT

public:
    static constexpr int fileMenuId = 0;
    static constexpr int fileToolBarKey = 1;

    PrintManager(int managerId, VeltoBase::Container *container);
    ~PrintManager() override;

    // Phase 1 places the actions after the File menu's entries and on the FILE tool bar.
    void setupActions(int phase, QMainWindow *window) override;
    void releaseWindow() override;
    void connectManagers() override;
    void windowAttached() override;
    // Hides the engine's dialogs.
    void windowClosing() override;
    void announce() override;
    QString name() const override;
    void focusObjectChanged(QObject *object) override;
    void focusObjectUpdated(QObject *object) override;

    // PrintManagerIF
    void addPrintPieMenuItem(PrintView *view, UIUtil::PieMenu *menu) override;
    void addPrintMenuItem(PrintView *view, QMenu *menu) override;
    void trackPrintViewFocus(QObject *frame, QWidget *focusWidget) override;

    PrintView *currentPrintView() const;
    // Printing for a view that is not focus-tracked (the editor windows): its pending edits are
    // committed, then the engine prints it over the window. Returns the pages that went out.
    int printView(PrintView *view, int output, const QString &fileName, bool withAllTitles);

    QAction *printAction() const { return m_print; }
    QAction *pageSetupAction() const { return m_pageSetup; }
    QAction *printPreviewAction() const { return m_printPreview; }
    QAction *printWithAllTitlesAction() const { return m_printWithAllTitles; }

public slots:
    void updateButtons() override;
    void printWithAllTitles();
    void print(bool withAllTitles);
    void print();
    void printPreview();
    void pageSetup();
    void updatePrintPreview();
    void closePrintPreview();
    // Only commits the current view's pending edits; the printer is not used.
    void showPrintPreview(QPrinter *printer);

protected slots:
    void onObjectFocusActivated(QObject *object) override;
    void onObjectFocusDeactivated(QObject *object) override;

private:
    void updateActions(PrintView *view);
    void attachPrintView(QObject *object);
    void detachPrintView(QObject *object);
    QWidget *documentWindow() const;

    QPointer<QObject> m_currentPrintView;
    QPointer<QAction> m_print;
    QPointer<QAction> m_pageSetup;
    QPointer<QAction> m_printPreview;
    QPointer<QAction> m_printWithAllTitles;
};

// Lets the view finish its in-place edits before its pages are made.
void commitPendingEdits(PrintView *view);

} // namespace Velto::PrintMan
