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

    // The editable view where the feature is enabled, else the read-only view.
    DocWindowMan::DocViewFrame *createDocViewFrame(QWidget *parent, const char *name, Qt::WindowFlags flags,
        VeltoBase::Container *container, Document::DocumentObj *document) override;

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
