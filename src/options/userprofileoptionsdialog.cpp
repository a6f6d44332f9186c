/*
 * Lets the user type or browse for the folder of the user profiles and keeps it in the general
 * options container. The container must be set before values are loaded, since loading, applying
 * and resetting all go through it. Browsing changes only the line edit; the container receives the
 * text when the page is applied.
 */
#include "options/userprofileoptionsdialog.h"

#include "app/env/appenv.h"
#include "app/options/optionssettingscontainer.h"
#include "options/optionspagefactories.h"
#include "widgets/filedialog.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace Velto::OptionsUI {

namespace {

// These texts use the form's own translation context, while tr() in the class looks under the
// class name, so the two are not interchangeable.
QString userProfileFormText(const char *text)
{
    return QCoreApplication::translate("UserProfileOptionsDialogBase", text);
}

} // namespace

UserProfileOptionsDialog::UserProfileOptionsDialog(UIUtil::SettingsContainer *container, QWidget *parent)
    : QWidget(parent)
{
    resize(505, 76);
    auto *layout = new QVBoxLayout(this);
    auto *group = new QGroupBox(userProfileFormText("User Profiles &Folder"), this);
    group->setObjectName(QStringLiteral("groupBox1"));
    auto *row = new QHBoxLayout(group);
    m_folder = new QLineEdit(group);
    m_folder->setObjectName(QStringLiteral("userProfilesFolderLE"));
    m_browse = new QPushButton(userProfileFormText("&Browse..."), group);
    m_browse->setObjectName(QStringLiteral("browseUserProfilesFolderPB"));
    row->addWidget(m_folder);
    row->addWidget(m_browse);
    setTabOrder(m_folder, m_browse);
    layout->addWidget(group);
    layout->addStretch();

    // Must come before loadValues, which reads the folder through m_options and leaves the field
    // empty without it.
    setSettingsContainer(container);
    connect(m_browse, &QPushButton::clicked, this, &UserProfileOptionsDialog::browseUserProfileFolder);
    loadValues();
}

UserProfileOptionsDialog::~UserProfileOptionsDialog() = default;

void UserProfileOptionsDialog::setSettingsContainer(UIUtil::SettingsContainer *container)
{
    // Gives null for a null container or one of another class; loadValues, apply and
    // resetToDefaults test for that and then leave the folder alone.
    m_options = dynamic_cast<OptionsSettingsContainer *>(container);
}

void UserProfileOptionsDialog::loadValues()
{
    if (m_options)
        m_folder->setText(m_options->userProfilesFolder());
}

void UserProfileOptionsDialog::apply()
{
    if (m_options)
        m_options->setUserProfilesFolder(m_folder->text());
    // A changed folder asks for no restart, unlike some settings of the General Program page.
    setNeedsRestart(false);
}

void UserProfileOptionsDialog::resetToDefaults()
{
    if (m_options)
        m_options->restoreDefaults();
}

QString UserProfileOptionsDialog::helpPage() const
{
    return tr("user_profiles.html");
}

bool UserProfileOptionsDialog::mayShow()
{
    // May bring up the password prompt, so this is more than a plain query.
    return optionsPageAccess(VeltoBase::AppEnv::instance()->protectToolsOptionsUserProfiles());
}

void UserProfileOptionsDialog::browseUserProfileFolder()
{
    const QString folder
        = UIUtil::FileDialog::getExistingDirectory(VeltoBase::AppEnv::instance()->restrictFileDialog(), this,
            tr("Browse for User Profile Folder"), m_folder->text());
    // An empty answer means no folder was chosen, and the text already in the field stays.
    if (!folder.isNull() && !folder.isEmpty())
        m_folder->setText(folder);
}

} // namespace Velto::OptionsUI
