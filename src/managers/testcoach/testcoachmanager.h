#pragma once

#include "app/container/manager.h"
#include "document/core/docguard.h"

#include <QAction>
#include <QPointer>

namespace Velto::TestCoachMan {

class TestCoachControl;

// The test coach of a document window: the checkable "&Run Test Coach" starts a timed run over the
// window's ideas when checked and ends it when unchecked, so its check state is the running state;
// "&Test Coach Settings" opens the document settings on the test coach's page. The window's one
// control is made at the first run and kept for later ones.
class TestCoachManager : public VeltoBase::Manager, public DocLib::DocGuard
{
    Q_OBJECT

public:
    static constexpr int testCoachFeature = 104;
    static constexpr int toolsMenuId = 3;
    // The test coach's place among the document settings pages.
    static constexpr int settingsPagePosition = 7;

    TestCoachManager(int managerId, VeltoBase::Container *container);
    ~TestCoachManager() override;

    void setupActions(int phase, QMainWindow *window) override;
    void releaseWindow() override { }
    void connectManagers() override;
    void windowAttached() override;
    void windowClosing() override { }
    void announce() override;
    QString name() const override;

    QAction *runAction() const { return m_runAction; }
    QAction *settingsAction() const { return m_settingsAction; }
    TestCoachControl *control() const;

public slots:
    void updateButtons() override;
    void docLocked(const QString &owner);
    void docUnlocked(const QString &owner);
    void toggleTestCoach(bool on);
    // Unchecks the run action, which ends the run.
    void stopTestCoach();
    void testCoachSettings();

private:
    void uncheck();

    QPointer<QAction> m_runAction;
    QPointer<QAction> m_settingsAction;
    QPointer<TestCoachControl> m_control;
};

} // namespace Velto::TestCoachMan
