#pragma once

#include <QPointer>
#include <QString>

class QMenu;
class QObject;
class QWidget;

namespace Velto::UIUtil {
class PieMenu;
}
namespace Velto::VeltoBase {
class Container;
}

namespace Velto::FindMan {

// Bits of the search mode `how` of FindView::find. Outside the class, so that the views, which
// inherit many interfaces, gain no short names.
enum FindHow
{
    FindWholeWords = 1,
    FindCaseSensitive = 2,
    FindForward = 4,
    FindAll = 8,
    // From the start (or the end, going backward) instead of the current position.
    FindFromStart = 16
};

// What the find manager asks of the focused view: searching its ideas.
// The view holds the window's container only through a guarded pointer: a view that outlives it
// reaches no manager.
class FindView
{
public:
    explicit FindView(VeltoBase::Container *container);
    virtual ~FindView();

    // The text of the current selection; may be empty.
    virtual QString selectedText() = 0;
    // Whether the view can be searched now: enables the Find action and the finder.
    virtual bool canFind() = 0;
    // Whether the view searches only on its own (no finder of the window); the views answer false.
    virtual bool findsOnItsOwn() = 0;
    virtual bool canFindForward() = 0;
    virtual bool canFindBackward() = 0;
    // Searches as `how` says; the number of matches (0 for none).
    virtual int find(const QString &what, int how) = 0;
    // Removes every find mark.
    virtual void clearFind() = 0;

    // While `frame` or `focusWidget` has the focus, the manager acts on this view.
    void trackFocus(QWidget *frame, QWidget *focusWidget, bool flag = true);

private:
    QPointer<VeltoBase::Container> m_container;
};

} // namespace Velto::FindMan
