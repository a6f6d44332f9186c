#pragma once

#include "app/container/manager.h"
#include "app/docwindows/docviewframe.h"
#include "document/core/docguard.h"

#include <QPointer>

namespace Velto::TView {

// The text view manager of a document window: it makes the window's text view ("tview") and follows
// the focused text view, refreshing itself when that view's selection changes.
class TextViewManager : public VeltoBase::Manager,
                        public DocLib::DocGuard,
                        public DocWindowMan::DocViewFrameCreator
{
    Q_OBJECT

public:
    static constexpr int textViewManagerId = 16;
    // Makes the text view editable; every shipped variant has it.
    static constexpr int editTextViewFeature = 144;

    TextViewManager(int managerId, VeltoBase::Container *container);
    ~TextViewManager() override;

    // Phase 0 registers the manager as the maker of "tview".
    void setupActions(int phase, QMainWindow *window) override;
    void releaseWindow() override { }
    void connectManagers() override;
    void windowAttached() override;
    void windowClosing() override { }
    void announce() override;
    QString name() const override;

    // The editable view where the feature is enabled, else the read-only view. A document of more
    // ideas than the limit opens with the read-only view: the editable view's editors are set up one
    // by one, at a cost that grows with the square of their number (4.6 s at 1 000, minutes at 10 000).
    static constexpr int editableViewIdeaLimit = 500;
    static bool editableViewFits(Document::DocumentObj *document);
    DocWindowMan::DocViewFrame *createDocViewFrame(QWidget *parent, const char *name, Qt::WindowFlags flags,
        VeltoBase::Container *container, Document::DocumentObj *document) override;
    // The editable view does not suit a document past its size limit.
    bool frameFits(DocWindowMan::DocViewFrame *frame, Document::DocumentObj *document) override;

    // The focused text view; null when none.
    QObject *currentTextView() const { return m_currentTextView.data(); }

public slots:
    void updateButtons() override { }
    void docLocked(const QString &owner);
    void docUnlocked(const QString &owner);
    // Reloads and refreshes the window's views.
    void variableChanged(const QString &name);

protected slots:
    void onObjectFocusActivated(QObject *object) override;
    void onObjectFocusDeactivated(QObject *object) override;

private:
    void detach(QObject *object);

    QPointer<QObject> m_currentTextView;
};

} // namespace Velto::TView
