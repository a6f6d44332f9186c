#pragma once

#include "app/views/presentationview.h"

#include <QFrame>
#include <QImage>
#include <QPicture>
#include <QPointer>
#include <QUuid>

class QAbstractScrollArea;
class QMenu;

namespace Velto::Document {
class DocumentObj;
}
namespace Velto::VeltoBase {
class Container;
}

namespace Velto::DocWindowMan {

// The frame around every view a document window holds in its splitter (the idea map "mmview", the
// text view "tview"). It gives the view a name, an active state that follows the keyboard focus, the
// signals the window listens to and the operations through which the window drives it. Framed
// frames show their state: sunken while active, raised otherwise.
class DocViewFrame : public QFrame, public PresentationMan::PresentationView
{
    Q_OBJECT

public:
    DocViewFrame(QWidget *parent, const char *name, Qt::WindowFlags flags, VeltoBase::Container *container,
        bool framed);
    ~DocViewFrame() override;

    // The window has connected itself to its document.
    virtual void windowConnected();
    // The window was shown or took another document.
    virtual void windowShown();
    virtual void windowClosing();

    virtual bool isActive() const;
    virtual void setActive(bool on);
    virtual QImage image();
    virtual bool hasImage();
    virtual QPicture picture(int option);
    virtual bool hasPicture();
    virtual QString text();
    virtual bool hasText();
    // Ends editing in progress so that the document holds it.
    virtual void finishEditing() = 0;
    // Null for a view without one; full screen changes its scroll bars and frame.
    virtual QAbstractScrollArea *scrollArea() = 0;
    virtual QString viewName() = 0;
    // A small picture of what the view shows (at most 400 by 300), the preview that native files
    // carry; null when the view has none.
    virtual QPixmap viewPixmap() = 0;
    // The display scale of the window's screen changed (logical dots per inch / 96).
    virtual void setDisplayScale(double factor) = 0;

    // Every view may be offered the presenter; the rest of the presentation is the view's own.
    bool canPresent() override { return true; }

    VeltoBase::Container *container() const;
    bool isFramed() const { return m_framed; }
    QUuid id() const { return m_id; }

    void showMessage(const QString &text, int timeout);
    void announceNewDocument();
    void announceStateChanged();
    // Offers the window commands ("Full &Screen") in the view's context menu; nothing once the
    // container is gone.
    void addWindowActions(QMenu *menu, int flag);

public slots:
    // The frame's share of the splitter changed; `visible` is whether it still has space.
    virtual void refresh(bool visible);
    virtual void reload();
    // Puts image() on the clipboard.
    virtual void copyImageToClipboard();
    // Called after every change of the window's view mode.
    virtual void reset();

signals:
    void message(const QString &text, int timeout);
    void hasNewDocument();
    void stateChanged();
    void activated(QObject *frame);
    void deactivated(QObject *frame);
    // Gestures the window answers with a change of layout.
    void swipeLeft();
    void swipeRight();
    void swipeUp();
    void swipeDown();

protected slots:
    virtual void onDocViewFrameActivated();
    virtual void onDocViewFrameDeactivated();

private:
    QPointer<VeltoBase::Container> m_container;
    bool m_active = false;
    bool m_framed;
    QUuid m_id;
};

// Makes the views of a document window by name; the view managers register themselves with the
// window-command manager.
class DocViewFrameCreator
{
public:
    virtual ~DocViewFrameCreator();
    // The new frame, or null.
    virtual DocViewFrame *createDocViewFrame(QWidget *parent, const char *name, Qt::WindowFlags flags,
        VeltoBase::Container *container, Document::DocumentObj *document)
        = 0;
};

} // namespace Velto::DocWindowMan
