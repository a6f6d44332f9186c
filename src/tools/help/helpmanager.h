#pragma once

#include "app/container/manager.h"

#include <QAction>
#include <QPointer>

class HelpViewerClient;

namespace Velto::HelpMan {

// The Help menu of one document window: help contents (shown by the help viewer), tip of the day,
// animated help, What's This, technical support, the web site, the update check and the About box.
// Every help page request of the window goes through showPage to the window's help-viewer client.
class HelpManager : public VeltoBase::Manager
{
    Q_OBJECT

public:
    static constexpr int managerId = 13;

    HelpManager(int managerId, VeltoBase::Container *container);
    ~HelpManager() override;

    void setupActions(int phase, QMainWindow *window) override;
    void releaseWindow() override { }
    void connectManagers() override { }
    void windowAttached() override;
    // Stops the window's help viewer.
    void windowClosing() override { shutdown(); }
    void announce() override;
    QString name() const override;

    // Made on first need.
    HelpViewerClient *helpViewerClient();
    QAction *contentsAction() const { return m_contentsAction; }
    void shutdown();

public slots:
    void updateButtons() override { }
    void helpContents();
    void helpSearch();
    void helpIndex();
    void technicalSupport();
    void website();
    void about();
    void tipOfTheDay();
    void animatedHelp();
    void tipOfTheDayOrAnimatedHelp();
    void checkForUpdates();
    void handleWhatsThisClicked();
    void showPage(const QString &page);
    void errorFromHelpViewerClient(const QString &msg);
    // At start-up: the update dialog when a check or a reminder is due, else the tips when wanted.
    void updateCheckOrTipOfTheDay();

private:
    QWidget *dialogParent() const;

    QPointer<QAction> m_contentsAction;
    HelpViewerClient *m_client = nullptr;
};

} // namespace Velto::HelpMan
