/*
 * Fills a window's Help menu in two phases and carries out its entries. Phase 0 of setupActions
 * makes the contents action; phase 1 puts it in the tool bar and menu and adds the other entries,
 * so phase 0 has to run first for the contents entry to appear. Help page requests share one
 * HelpViewerClient, made by helpViewerClient on first need, owned here and dropped by shutdown; a
 * later request makes a new one. At start-up, updateCheckOrTipOfTheDay chooses between the update
 * dialog and the tips, so that at most one of them is started.
 */
#include "tools/help/helpmanager.h"

#include "app/container/container.h"
#include "app/container/windowplaces.h"
#include "app/env/appenv.h"
#include "app/options/optionssignaller.h"
#include "foundation/features/featuremanager.h"
#include "foundation/io/fileutils.h"
#include "foundation/kernel/enums.h"
#include "icons/icondatabase.h"
#include "richtext/openurl.h"
#include "tools/help/helpaboutdialogimpl.h"
#include "tools/help/helpsupportdialogimpl.h"
#include "tools/help/helpviewerclient.h"
#include "tools/help/tipofthedaydialog.h"
#include "tools/update/updateinfosetting.h"
#include "widgets/messageboxes.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QToolBar>
#include <QWhatsThis>

#include <memory>

namespace Velto::HelpMan {

namespace {

// Feature numbers asked through featureOn. The start-up tips feature governs only the automatic
// tips, not the menu entry, which depends on tipsAvailable.
constexpr int startupTipsFeature = 163;
constexpr int helpContentsFeature = 164;
constexpr int updateCheckFeature = 186;
constexpr int helpMenu = 5;

bool featureOn(int number)
{
    return FeatureMan::FeatureManager::isFeatureEnabled(number);
}

bool helpViewerPresent()
{
    return QFileInfo(VeltoBase::AppEnv::instance()->helpViewerPath()).isFile();
}

bool updateChecksOffered()
{
    return featureOn(updateCheckFeature) && !UpdateInfoUI::isUpdateCheckDisabled();
}

// The action belongs to the menu and goes with it. The receiver must be a HelpManager, since the
// static_cast does not check that.
QAction *addEntry(QMenu *menu, const QString &objectName, const QIcon &icon, const QString &text,
    QObject *receiver, void (HelpManager::*slot)())
{
    QAction *action = menu->addAction(icon, text);
    action->setObjectName(objectName);
    QObject::connect(action, &QAction::triggered, static_cast<HelpManager *>(receiver), slot);
    return action;
}

} // namespace

HelpManager::HelpManager(int id, VeltoBase::Container *container)
    : VeltoBase::Manager(id, container)
{ }

HelpManager::~HelpManager()
{
    delete m_client;
}

QString HelpManager::name() const
{
    return tr("HelpManager");
}

void HelpManager::announce()
{
    VeltoBase::Manager::announce();
}

void HelpManager::windowAttached()
{
    VeltoBase::Manager::windowAttached();
}

QWidget *HelpManager::dialogParent() const
{
    return container() ? container()->docWindow() : nullptr;
}

void HelpManager::setupActions(int phase, QMainWindow *window)
{
    if (!window)
        return;
    IconDB::IconDatabase *icons = IconDB::IconDatabase::instance();
    const auto icon
        = [icons](const char *name) { return icons ? icons->icon(QLatin1String(name)) : QIcon(); };
    VeltoBase::AppEnv *env = VeltoBase::AppEnv::instance();
    if (phase == 0) {
        if (!featureOn(helpContentsFeature) || !helpViewerPresent())
            return;
        // The window owns the action; the QPointer turns null when the window deletes it, so phase
        // 1 and contentsAction do not see a dangling pointer.
        auto *action = new QAction(icon("help"), tr("&Contents"), window);
        action->setObjectName(QStringLiteral("helpcontents"));
        action->setWhatsThis(tr("Shows help pages."));
        connect(action, &QAction::triggered, this, &HelpManager::helpContents);
        // Visibility follows the help option, now and on each enableHelpChanged. A hidden action
        // still goes into menu and tool bar, so it can appear later without rebuilding them.
        if (OptionsUI::OptionsSignaller *signaller = env->signaller())
            connect(signaller, &OptionsUI::OptionsSignaller::enableHelpChanged, action, &QAction::setVisible);
        action->setVisible(env->enableHelp());
        m_contentsAction = action;
        return;
    }
    if (phase != 1)
        return;
    QMenu *menu = VeltoBase::windowMenu(container(), helpMenu, window);
    if (m_contentsAction && featureOn(helpContentsFeature) && helpViewerPresent()) {
        if (QToolBar *bar = VeltoBase::windowToolBar(container(), Global::Enums::ToolBarHelp, window))
            bar->addAction(m_contentsAction);
        if (menu)
            menu->addAction(m_contentsAction);
    }
    // The tool bar is filled before this return, so a window without a Help menu can still get its
    // contents button.
    if (!menu)
        return;
    if (!menu->isEmpty())
        menu->addSeparator();
    if (TipUI::tipsAvailable())
        addEntry(menu, QStringLiteral("tipoftheday"), QIcon(), tr("Ti&p of the Day..."), this,
            &HelpManager::tipOfTheDay);
    addEntry(menu, QStringLiteral("animatedhelp"), QIcon(), tr("&Animated Help..."), this,
        &HelpManager::animatedHelp);
    addEntry(menu, QStringLiteral("whatsthis"), icon("whatsthis"), tr("&What's This?"), this,
        &HelpManager::handleWhatsThisClicked);
    menu->addSeparator();
    QMenu *support = menu->addMenu(tr("&Support"));
    support->setObjectName(QStringLiteral("supportmenu"));
    addEntry(support, QStringLiteral("technicalsupport"), QIcon(), tr("&Technical Support..."), this,
        &HelpManager::technicalSupport);
    addEntry(support, QStringLiteral("website"), QIcon(),
        tr("&www.%1").arg(QCoreApplication::organizationDomain()), this, &HelpManager::website);
    if (updateChecksOffered())
        addEntry(support, QStringLiteral("checkforupdates"), QIcon(), tr("Check for &Updates..."), this,
            &HelpManager::checkForUpdates);
    addEntry(menu, QStringLiteral("about"), QIcon(), tr("&About %1").arg(env->productTitle()), this,
        &HelpManager::about);
    menu->addSeparator();
}

HelpViewerClient *HelpManager::helpViewerClient()
{
    // The empty folder makes the client take the viewer's path from AppEnv, and the null parent
    // leaves its deletion to this class. The error signal is connected before the client is handed
    // out, as a failed start is reported during showPage itself.
    if (!m_client) {
        m_client = new HelpViewerClient(QString(), nullptr, nullptr);
        connect(m_client, &HelpViewerClient::error, this, &HelpManager::errorFromHelpViewerClient);
    }
    return m_client;
}

void HelpManager::shutdown()
{
    if (!m_client)
        return;
    // closeHelpViewer acts only on a connected viewer; one that is still starting is ended by the
    // client's destructor below.
    if (m_client->isOpen())
        m_client->closeHelpViewer();
    delete m_client;
    m_client = nullptr;
}

void HelpManager::helpContents()
{
    helpViewerClient()->showPage(QStringLiteral("contents"));
}

void HelpManager::helpSearch()
{
    helpViewerClient()->showPage(QStringLiteral("search"));
}

void HelpManager::helpIndex()
{
    helpViewerClient()->showPage(QStringLiteral("index"));
}

void HelpManager::showPage(const QString &page)
{
    helpViewerClient()->showPage(page);
}

void HelpManager::errorFromHelpViewerClient(const QString &msg)
{
    // The message can contain a path or a system error text, so it is escaped to keep < and & from
    // acting as markup.
    UIUtil::warningMessage(dialogParent(), tr("HelpViewer Error"), msg.toHtmlEscaped());
}

void HelpManager::technicalSupport()
{
    // The dialog is destroyed when the slot returns, so each opening builds a new one with current
    // data.
    const std::unique_ptr<QDialog> dialog(HelpLib::createHelpSupportDialog(dialogParent(), true));
    UIUtil::execDialog(dialog.get());
}

void HelpManager::about()
{
    const std::unique_ptr<QDialog> dialog(HelpLib::createHelpAboutDialog(dialogParent(), true));
    UIUtil::execDialog(dialog.get());
}

void HelpManager::website()
{
    UIUtil::openUrl(tr("http://www.%1").arg(QCoreApplication::organizationDomain()));
}

void HelpManager::tipOfTheDay()
{
    // Asked here as well because the slot can be called without the menu entry, which exists only
    // when tips are available.
    if (TipUI::tipsAvailable())
        TipUI::runTipOfTheDay(dialogParent());
}

void HelpManager::animatedHelp()
{
    TipUI::runAnimatedHelp(dialogParent(), tr("Animated Help"));
}

void HelpManager::tipOfTheDayOrAnimatedHelp()
{
    if (TipUI::tipsAvailable())
        tipOfTheDay();
    else
        animatedHelp();
}

void HelpManager::checkForUpdates()
{
    UpdateInfoUI::showUpdateInfoDialog(dialogParent(), true, false);
}

void HelpManager::handleWhatsThisClicked()
{
    QWhatsThis::enterWhatsThisMode();
}

void HelpManager::updateCheckOrTipOfTheDay()
{
    // Order matters: a due check comes first, then a reminder of a known update, and tips come
    // only if neither opened the dialog. Without a network both are passed over, so an offline
    // start can still show tips.
    if (updateChecksOffered()) {
        if (UpdateInfoUI::isUpdateCheckDue() && UpdateInfoUI::isNetworkReady()) {
            checkForUpdates();
            return;
        }
        // The reminder counts as given only when the dialog is shown.
        if (UpdateInfoUI::isUpdateAvailable() && UpdateInfoUI::isUpdateReminderDue()
            && UpdateInfoUI::isNetworkReady()) {
            UpdateInfoUI::UpdateInfoSetting::instance()->markReminded();
            checkForUpdates();
            return;
        }
    }
    if (featureOn(startupTipsFeature) && VeltoBase::AppEnv::instance()->showTipsAtStartup())
        tipOfTheDayOrAnimatedHelp();
}

} // namespace Velto::HelpMan
