#pragma once

#include "docman/print/printdialogs.h"
#include "widgets/windows/mainwindow.h"

#include <QAction>
#include <QComboBox>
#include <QPointer>
#include <QPrintPreviewWidget>

class QPrinter;
class QToolBar;

namespace Velto::PrintMan {

// Shows the pages of the bound print view as they will be printed, with page navigation, zoom and
// three page layouts; printing and page set-up go back to the printing engine through printClicked()
// and pageSetupClicked(). The toolkit's preview widget owns the preview printer and asks for the
// pages whenever it re-renders; they are made afresh each time, always without all titles.
class PrintPreviewDialog : public VeltoWidgets::MainWindow, public PrintPreviewDialogIF
{
    Q_OBJECT

public:
    explicit PrintPreviewDialog(QWidget *parent = nullptr);
    ~PrintPreviewDialog() override;

    QWidget *dialogWidget() override { return this; }
    // Null unbinds: the preview then shows no pages.
    void setPrintView(PrintView *view) override;
    void updatePreview() override;
    PrintView *printView() const;

    QPrintPreviewWidget *previewWidget() const { return m_preview; }
    QComboBox *currentPageBox() const { return m_pageBox; }

signals:
    void pageSetupClicked();
    void printClicked();
    void message(const QString &text, int timeout);

public slots:
    void zoomIn();
    void zoomOut();
    void fitToWidth();
    void sideBySidePageView();
    void singlePageView();
    void gridPageView();
    void nextPage();
    void prevPage();
    void startPage();
    void endPage();
    void pageSetup();
    void print();
    void refresh() override;
    void setCurrentPage(int page);

private slots:
    void handleCurrentPageComboChanged(const QString &text);
    void handlePreviewChanged();
    void handleCurrentPageChanged();
    void handlePaintRequested(QPrinter *printer);

private:
    QAction *addPreviewAction(QToolBar *toolBar, const QString &text, const QString &toolTip,
        const QString &icon, void (PrintPreviewDialog::*slot)());
    // Makes a page of the preview current; a number outside the pages changes nothing.
    void showPage(int page);

    QPointer<QObject> m_view;
    QPointer<QPrintPreviewWidget> m_preview;
    QPointer<QAction> m_nextAction;
    QPointer<QAction> m_prevAction;
    QPointer<QAction> m_singleAction;
    QPointer<QAction> m_sideBySideAction;
    QPointer<QAction> m_overviewAction;
    QPointer<QComboBox> m_pageBox;
};

} // namespace Velto::PrintMan
