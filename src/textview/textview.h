#pragma once

#include <QPointer>

class QObject;
class QWidget;

namespace Velto::TView {

// What the text view manager knows of a text view: it can be given a page to show, and it reports its
// focus to the manager. The view holds its window's container only through a guarded pointer.
class TextView
{
public:
    explicit TextView(QObject *container);
    virtual ~TextView();

    // Shows the given page (the read-only view) or ignores it (an editable view).
    virtual void setText(const QString &html) = 0;

    // Lets the window's text view manager follow `frame` while `focusWidget` has the focus; nothing once
    // the container is gone.
    void trackFocus(QWidget *frame, QWidget *focusWidget, bool flag);

private:
    QPointer<QObject> m_container;
};

} // namespace Velto::TView
