#pragma once

#include "app/container/manager.h"
#include "document/core/docguard.h"

#include <QPointer>
#include <QRect>

class QAction;

namespace Velto::PhraseBankMan {

class PhraseBankTreeModel;
class PhraseBankView;

// The window's own state of the phrase bank: its action and where the dialog last stood.
struct PhraseBankManagerUIWidgets
{
    QPointer<QAction> phraseBankAction;
    QRect dialogGeometry;
};

// The phrase bank of one document window: the "Phrases" action, the phrase tree loaded from the
// configured banks, and the dialog opened for the focused phrase view.
class PhraseBankManager : public VeltoBase::Manager, public DocLib::DocGuard
{
    Q_OBJECT

public:
    static constexpr int managerId = 23;

    PhraseBankManager(int managerId, VeltoBase::Container *container);
    ~PhraseBankManager() override;

    void setupActions(int phase, QMainWindow *window) override;
    void releaseWindow() override { }
    void connectManagers() override;
    void windowAttached() override;
    void windowClosing() override { }
    void announce() override;
    QString name() const override;
    void focusObjectChanged(QObject *object) override;
    void focusObjectUpdated(QObject *object) override;

    // Loads the banks first when nothing but the root is loaded.
    PhraseBankTreeModel *phraseBankModel();
    PhraseBankView *phraseBankView() const;
    QAction *phraseBankAction() const;
    // Empties the tree and reads every configured bank again.
    void loadPhraseBanks();

    // Enters the phrase-bank settings, the settings container and the dialog runner of the views.
    static void registerVariables();

public slots:
    void variableChanged(int containerId);
    void updateButtons() override;
    void openPhraseBank();

private slots:
    void docLocked(const QString &name);
    void docUnlocked(const QString &name);

protected slots:
    void onObjectFocusActivated(QObject *object) override;
    void onObjectFocusDeactivated(QObject *object) override;

private:
    void updateButtons(PhraseBankView *view, PhraseBankManagerUIWidgets *widgets);
    void createOrResetModel();
    void attachView(QObject *object);
    void detachView(QObject *object);

    QPointer<QObject> m_trackedView;
    PhraseBankManagerUIWidgets *m_widgets;
    QPointer<PhraseBankTreeModel> m_model;
};

} // namespace Velto::PhraseBankMan
