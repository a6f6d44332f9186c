/*
 * Supplies the options dialog with its General Program, User Profiles and Access Control pages,
 * one factory object per page. Registration hands a creator function to the settings manager; when
 * it runs, it makes each factory whose slot pointer is still null, and the factory's constructor
 * fills that slot. A factory then gives its page's title, picture and enabled state, and creates
 * the settings container and the page widget that edits it. A separate check decides whether a
 * protected page may appear.
 */
#include "options/optionspagefactories.h"

#include "app/env/appenv.h"
#include "app/options/optionssettingscontainer.h"
#include "app/settings/settingsuimanager.h"
#include "foundation/features/featuremanager.h"
#include "options/accesscontroloptionsdialog.h"
#include "options/optionsdialog.h"
#include "options/userprofileoptionsdialog.h"
#include "widgets/namedpixmap.h"
#include "widgets/passworddialog.h"

#include <QCoreApplication>

namespace Velto::OptionsUI {

namespace {

constexpr int userProfilesFeature = 71;
constexpr int accessControlFeature = 72;
// The prompt's count, as the settings manager passes it.
constexpr int passwordPromptCount = 3;

// Each pointer records the live factory and guards against a second one. Only the factory's own
// constructor and destructor write it, through m_slot.
OptionsPageFactory *generalFactory = nullptr;
OptionsPageFactory *userProfilesFactory = nullptr;
OptionsPageFactory *accessControlFactory = nullptr;

} // namespace

OptionsPageFactory::OptionsPageFactory(OptionsPageFactory **slot)
    : m_slot(slot)
{
    *m_slot = this;
}

OptionsPageFactory::~OptionsPageFactory()
{
    // The slot may hold a different factory by now, and that entry must survive. Clearing its own
    // entry lets createOptionsPageFactories make a new factory later.
    if (*m_slot == this)
        *m_slot = nullptr;
}

UIUtil::SettingsContainer *OptionsPageFactory::createSettingsContainer(
    Util::VariableContainer *variables, Util::VariableDefTable *definitions)
{
    // UserProfileOptionsDialog casts its container back to this class and neither loads nor stores
    // anything if the cast fails, so its factory must not return another kind.
    return new OptionsSettingsContainer(variables, definitions);
}

QString OptionsSubDialogFactory::title() const
{
    // Qt looks a text up by context and source string together; changing either one here loses the
    // existing translations and shows the English text.
    return QCoreApplication::translate("Velto::OptionsUI::OptionsSubDialogFactory", "General Program");
}

QPixmap OptionsSubDialogFactory::pixmap() const
{
    return UIUtil::namedPixmap(QStringLiteral("OptionsWrench"));
}

VeltoUtil::SettingsSubDialog *OptionsSubDialogFactory::createPage(
    UIUtil::SettingsContainer *container, QObject *, QWidget *parent)
{
    return new OptionsDialog(container, parent);
}

QString UserProfileOptionsSubDialogFactory::title() const
{
    return QCoreApplication::translate(
        "Velto::OptionsUI::UserProfileOptionsSubDialogFactory", "User Profiles");
}

QPixmap UserProfileOptionsSubDialogFactory::pixmap() const
{
    return UIUtil::namedPixmap(QStringLiteral("UserGroup"));
}

bool UserProfileOptionsSubDialogFactory::isEnabled() const
{
    return FeatureMan::FeatureManager::isFeatureEnabled(userProfilesFeature);
}

VeltoUtil::SettingsSubDialog *UserProfileOptionsSubDialogFactory::createPage(
    UIUtil::SettingsContainer *container, QObject *, QWidget *parent)
{
    return new UserProfileOptionsDialog(container, parent);
}

QString AccessControlOptionsSubDialogFactory::title() const
{
    return QCoreApplication::translate(
        "Velto::OptionsUI::AccessControlOptionsSubDialogFactory", "Access Control");
}

QPixmap AccessControlOptionsSubDialogFactory::pixmap() const
{
    return UIUtil::namedPixmap(QStringLiteral("Unlock"));
}

bool AccessControlOptionsSubDialogFactory::isEnabled() const
{
    return FeatureMan::FeatureManager::isFeatureEnabled(accessControlFeature);
}

VeltoUtil::SettingsSubDialog *AccessControlOptionsSubDialogFactory::createPage(
    UIUtil::SettingsContainer *container, QObject *, QWidget *parent)
{
    return new AccessControlOptionsDialog(container, parent);
}

// The results of new are not kept here because the constructor stores each object in its slot. A
// second run finds the slots filled and makes nothing.
void createOptionsPageFactories()
{
    // The singleton registry deletes them at shut-down.
    if (!generalFactory)
        new OptionsSubDialogFactory(&generalFactory);
    if (!userProfilesFactory)
        new UserProfileOptionsSubDialogFactory(&userProfilesFactory);
    if (!accessControlFactory)
        new AccessControlOptionsSubDialogFactory(&accessControlFactory);
}

void registerOptionsPages()
{
    SettingsUI::SettingsUIManager::addPageFactoryCreator(createOptionsPageFactories);
}

bool optionsPageAccess(bool pageProtected)
{
    VeltoBase::AppEnv *env = VeltoBase::AppEnv::instance();
    if (!pageProtected || env->protectToolsOptions())
        return true;
    // Reached only for a protected page in a dialog that is not protected as a whole, so the user
    // is not asked twice.
    return UIUtil::PasswordDialog::checkPassword(env->password(), passwordPromptCount, nullptr);
}

} // namespace Velto::OptionsUI
