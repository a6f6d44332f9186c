#pragma once

#include "app/views/speechjob.h"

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

// What the speech manager asks of the focused view: reading its selected items aloud. The view is itself
// the speech job; the defaults offer nothing to speak.
// The view holds the window's container only through a guarded pointer: a view that outlives it
// reaches no manager.
class SpeechView : public SpeechLib::SpeechJob
{
public:
    explicit SpeechView(VeltoBase::Container *container);
    ~SpeechView() override;

    QPair<QVariant, QObject *> next(const QVariant &position) override;
    QVariant start() override;
    void finish(bool cancelled) override;
    // Whether there is something selected to read.
    virtual bool hasSpeechSelection() const;

    // While `frame` or `focusWidget` has the focus, the manager acts on this view.
    void trackFocus(QWidget *frame, QWidget *focusWidget, bool flag = true);

    // The reading entries of the context menu, told whether the view refuses edits; none yet.
    virtual void addSpeechMenuEntries(QMenu *menu, bool readOnly);

private:
    QPointer<VeltoBase::Container> m_container;
};

} // namespace Velto::SpeechMan
