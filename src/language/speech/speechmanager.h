#pragma once

#include "app/container/manager.h"
#include "document/core/docguard.h"

#include <QPointer>

class QAction;
class QMenu;

namespace Velto::SpeechMan {

class SpeechView;

// Narration in one document window: the checkable "Narration" action reads the selected items of the
// focused speech view aloud on the shared engine, and unchecks itself when the reading ends.
class SpeechManager : public VeltoBase::Manager, public DocLib::DocGuard
{
    Q_OBJECT

public:
    static constexpr int managerId = 14;

    SpeechManager(int managerId, VeltoBase::Container *container);
    ~SpeechManager() override;

    void setupActions(int phase, QMainWindow *window) override;
    void releaseWindow() override { }
    void connectManagers() override;
    void windowAttached() override;
    void windowClosing() override;
    void announce() override;
    QString name() const override;
    void focusObjectUpdated(QObject *object) override;
    // Speech adds no context-menu entries.
    virtual void addContextMenuActions(SpeechView *view, QMenu *menu, bool flag);

    QAction *narrationAction() const;
    SpeechView *currentView() const;

public slots:
    void abort();
    void speak(bool on);
    void speakDone();
    void updateButtons() override;

private slots:
    void docLocked(const QString &name);
    void docUnlocked(const QString &name);

protected slots:
    void onObjectFocusActivated(QObject *object) override;
    void onObjectFocusDeactivated(QObject *object) override;

private:
    QPointer<QObject> m_view;
    QPointer<QAction> m_action;
    bool m_uncheckingAction = false;
};

} // namespace Velto::SpeechMan
