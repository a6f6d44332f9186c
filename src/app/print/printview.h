#pragma once

#include <QList>
#include <QPicture>
#include <QPointer>
#include <QRect>
#include <QString>

class QMenu;
class QObject;
class QProgressDialog;
class QWidget;

namespace Velto::UIUtil {
class PieMenu;
class PrintSettings;
} // namespace Velto::UIUtil
namespace Velto::VeltoBase {
class Container;
}

namespace Velto::PrintMan {

class PrintView;

// What a view needs of its window's print manager. The manager lives in a module above the views'
// shell, so the container hands it out through this interface.
class PrintManagerIF
{
public:
    // The window's print action in a pie menu; nothing for a null view or before the actions exist.
    virtual void addPrintPieMenuItem(PrintView *view, UIUtil::PieMenu *menu) = 0;
    // A separator and a "&Print" entry in a context menu.
    virtual void addPrintMenuItem(PrintView *view, QMenu *menu) = 0;
    // While `focusWidget` (or a descendant) has the focus, `frame` is the view printing serves.
    virtual void trackPrintViewFocus(QObject *frame, QWidget *focusWidget) = 0;

protected:
    // Never deleted through the interface.
    ~PrintManagerIF() = default;
};

// A view that can be printed. The view makes its own pages as recorded pictures at the screen's
// resolution; printing only places them on paper, the preview only shows them. Views mix this in
// beside their QObject base.
class PrintView
{
public:
    // The container is held guarded: a view that outlives it reaches no print manager.
    explicit PrintView(VeltoBase::Container *container);
    virtual ~PrintView();

    // One picture per page, in page order, each the size of `pageRect` with its origin at (0, 0).
    // Empty when there is nothing to print. The progress dialog may be null.
    virtual QList<QPicture> printPages(const QRect &pageRect, bool withAllTitles, QProgressDialog *progress)
        = 0;
    // Whether layoutPages must run before printPages (a view that numbers pages needs to know them).
    virtual bool needsPageLayout() = 0;
    virtual void layoutPages(const QRect &pageRect) = 0;
    // The page set-up that governs this view's printing; null without a document.
    virtual UIUtil::PrintSettings *printSettings() = 0;
    // The print job's name.
    virtual QString printDocName() = 0;
    // A progress text for the view's window.
    virtual void printMessage(const QString &text, int timeout) = 0;
    virtual bool canPrintWithAllTitles() = 0;
    // 0 portrait, 1 landscape.
    virtual int preferredOrientation() = 0;

    // Ask the container's print manager; each does nothing once the container or manager is gone.
    void addPrintToPieMenu(UIUtil::PieMenu *menu);
    void addPrintToMenu(QMenu *menu);
    // Lets printing follow this view while `focusWidget` has the focus; `frame` is the view's QObject.
    void trackFocus(QObject *frame, QWidget *focusWidget);

protected:
    VeltoBase::Container *printContainer() const;

private:
    PrintManagerIF *printManager() const;

    QPointer<VeltoBase::Container> m_printContainer;
};

} // namespace Velto::PrintMan
