#pragma once

#include <QPointer>
#include <QUuid>

#include <functional>

class QObject;
class QWidget;

namespace Velto::Document {
class IdeaNode;
}
namespace Velto::VeltoBase {
class Container;
}

namespace Velto::RefMan {

// What the user chose in the reference selection dialog: the idea kind (1 for a chosen idea of any
// kind; 16, 128 or 32 for a new reference, image or table; -1 when the dialog was closed) and the
// chosen idea's id (null for a "new" request and a close).
struct RefSelection
{
    int kind = -1;
    QUuid id;
};

// Shows the reference selection dialog modally over `parent` for the ideas around `target` and
// answers the choice. The flags show or hide the dialog's "New..." buttons.
using RefSelectionRunner = std::function<RefSelection(QWidget *parent, Document::IdeaNode *target,
    bool canNewBibReference, bool canNewImage, bool canNewTable)>;

// What the reference manager asks of the focused view: adding references to ideas, bibliographic
// references, images and tables at the view's cursor, and making new ideas to refer to. Every answer
// defaults to "no" and every command to nothing, so a view overrides only what it offers. The object
// that implements it is also the QObject the view tracks for focus; it may announce changes of its
// answers through the signals selectionChanged(), textChanged(), cursorPositionChanged() and
// stateChanged(). The view holds the window's container only through a guarded pointer: a view that
// outlives it reaches no manager.
class RefView
{
public:
    explicit RefView(VeltoBase::Container *container);
    virtual ~RefView();

    // While `frame` or `focusWidget` has the focus, the manager acts on this view.
    void trackFocus(QObject *frame, QWidget *focusWidget, bool flag = true);

    // Runs the selection dialog for the target idea and carries out the choice: a chosen idea goes to
    // addTextReference, a "New..." button to newBibReference, newImage or newTable. Nothing without a
    // target idea, without the container or without an installed dialog.
    virtual void addReference();
    // The idea whose text receives the references; null when the view has none.
    virtual Document::IdeaNode *targetIdea() { return nullptr; }

    virtual bool canAddTextReference() { return false; }
    virtual void addTextReference(const QUuid &) { }
    virtual bool canAddBibReference() { return false; }
    virtual void addBibReference(const QUuid &) { }
    // Adds an idea for a new reference and answers its id; a null id when the view refuses.
    virtual QUuid newBibReference() { return QUuid(); }
    virtual bool canNewBibReference() { return false; }
    virtual bool canAddImageReference() { return false; }
    virtual void addImageReference(const QUuid &) { }
    virtual QUuid newImage() { return QUuid(); }
    virtual bool canNewImage() { return false; }
    virtual bool canAddTableReference() { return false; }
    virtual void addTableReference(const QUuid &) { }
    virtual QUuid newTable() { return QUuid(); }
    virtual bool canNewTable() { return false; }

    // The window's container; null once it is gone.
    VeltoBase::Container *refContainer() const;

    // The module that owns the dialog installs it at start-up; an empty runner removes it.
    static void setSelectionRunner(RefSelectionRunner runner);
    static bool hasSelectionRunner();

private:
    QPointer<VeltoBase::Container> m_container;
};

} // namespace Velto::RefMan
