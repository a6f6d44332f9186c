#pragma once

#include <QPointer>

class QMenu;
class QObject;
class QWidget;

namespace Velto::UIUtil {
class PieMenu;
}
namespace Velto::VeltoBase {
class Container;
}

namespace Velto::SpeechMan {

// What the speech manager asks of the focused view: reading its ideas aloud.
// The view holds the window's container only through a guarded pointer: a view that outlives it
// reaches no manager.
class SpeechView
{
public:
    explicit SpeechView(VeltoBase::Container *container);
    virtual ~SpeechView();

    // While `frame` or `focusWidget` has the focus, the manager acts on this view.
    void trackFocus(QWidget *frame, QWidget *focusWidget, bool flag = true);

    // The reading entries of the context menu, told whether the view refuses edits; none yet.
    virtual void addSpeechMenuEntries(QMenu *menu, bool readOnly);

private:
    QPointer<VeltoBase::Container> m_container;
};

} // namespace Velto::SpeechMan
