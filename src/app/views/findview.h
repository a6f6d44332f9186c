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

// What the find manager asks of the focused view: searching its ideas.
// The view holds the window's container only through a guarded pointer: a view that outlives it
// reaches no manager.
class FindView
{
public:
    explicit FindView(VeltoBase::Container *container);
    virtual ~FindView();

    // While `frame` or `focusWidget` has the focus, the manager acts on this view.
    void trackFocus(QWidget *frame, QWidget *focusWidget, bool flag = true);

    // The bits of find()'s `how`.
    enum FindFlag
    {
        FindWholeWords = 0x1,
        FindCaseSensitive = 0x2,
        FindForward = 0x4,
        FindAll = 0x8,
        FindFromStart = 0x10,
    };
    // The text the search starts with: the first selected item's.
    virtual QString selectedText() { return QString(); }
    virtual bool canFind() { return false; }
    // Selects the next match (every match with FindAll) and answers how many it selected.
    virtual int find(const QString &, int) { return 0; }
    virtual void clearFind() { }

private:
    QPointer<VeltoBase::Container> m_container;
};

} // namespace Velto::FindMan
