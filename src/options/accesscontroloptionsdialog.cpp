#include "options/accesscontroloptionsdialog.h"

#include "app/env/appenv.h"
#include "app/options/optionssettingscontainer.h"
#include "foundation/features/featuremanager.h"
#include "options/optionspagefactories.h"
#include "widgets/messageboxes.h"
#include "widgets/passworddialog.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace Velto::OptionsUI {

// Ties a checkbox to its option by pointers to members, so that one loop can read or write them
// all. The header declares the name publicly because the table, which stands outside the class,
// needs it.
struct AccessControlOptionsDialog::Switch
{
    // 0 protections, 1 restrictions, 2 to 5 the feature groups.
    int group;
    // Kept untranslated in the table; accessFormText looks the translation up when the page is
    // built.
    const char *text;
    const char *objectName;
    bool (OptionsSettingsContainer::*get)() const;
    void (OptionsSettingsContainer::*set)(bool);
    // Without it the checkbox is disabled; 0 for none.
    int feature;
};

namespace {

using AC = OptionsSettingsContainer;

// The values are subscripts into groupLayouts and groupParents in the constructor, so a new or
// moved group needs the same change in both arrays. For example, FileGroup is 4 and picks
// featureGroups[2] in each.
enum AccessGroup
{
    ProtectionGroup,
    RestrictionGroup,
    ToolsGroup,
    IdeamapGroup,
    FileGroup,
    ToolbarGroup,
};

// Rows in the order they are shown; the first four protections are the dialog's and its pages'.
const AccessControlOptionsDialog::Switch accessSwitches[] = {
    { ProtectionGroup, QT_TRANSLATE_NOOP("AccessControlOptionsDialogBase", "Tools->&Options..."),
        "passwordProtectToolsOptionsCB", &AC::protectToolsOptions, &AC::setProtectToolsOptions, 0 },
    { ProtectionGroup,
        QT_TRANSLATE_NOOP("AccessControlOptionsDialogBase", "Tools->Options->&General Options..."),
        "passwordProtectToolsOptionsGeneralCB", &AC::protectToolsOptionsGeneral,
        &AC::setProtectToolsOptionsGeneral, 0 },
    { ProtectionGroup,
        QT_TRANSLATE_NOOP("AccessControlOptionsDialogBase", "Tools->Options->&Access Control..."),
        "passwordProtectToolsOptionsAccessControlCB", &AC::protectToolsOptionsAccessControl,
        &AC::setProtectToolsOptionsAccessControl, 0 },
    { ProtectionGroup,
        QT_TRANSLATE_NOOP("AccessControlOptionsDialogBase", "Tools->Options->&User Profiles..."),
        "passwordProtectToolsOptionsUserProfilesCB", &AC::protectToolsOptionsUserProfiles,
        &AC::setProtectToolsOptionsUserProfiles, 0 },
    { ProtectionGroup, QT_TRANSLATE_NOOP("AccessControlOptionsDialogBase", "&File->Properties..."),
        "passwordProtectFileProperties", &AC::protectFileProperties, &AC::setProtectFileProperties, 0 },
    { ProtectionGroup, QT_TRANSLATE_NOOP("AccessControlOptionsDialogBase", "&Edit->Document Settings..."),
        "passwordProtectEditDocumentSettingsCB", &AC::protectEditDocumentSettings,
        &AC::setProtectEditDocumentSettings, 0 },
    { RestrictionGroup,
        QT_TRANSLATE_NOOP("AccessControlOptionsDialogBase",
            "R&estrict \"Open File\" and \"Save As...\" to default folders"),
        "restrictedFileDialogCB", &AC::restrictFileDialog, &AC::setRestrictFileDialog, 0 },
    { RestrictionGroup,
        QT_TRANSLATE_NOOP("AccessControlOptionsDialogBase", "Restrict Clipart Viewer to default folders"),
        "restrictClipartViewerFolderCB", &AC::restrictClipartViewer, &AC::setRestrictClipartViewer, 0 },
    { ToolsGroup, QT_TRANSLATE_NOOP("AccessControlOptionsDialogBase", "&Auto-Rotate"), "autoRotateEnabledCB",
        &AC::enableAutoRotate, &AC::setEnableAutoRotate, 80 },
    { ToolsGroup, QT_TRANSLATE_NOOP("AccessControlOptionsDialogBase", "A&uto-Arrange"),
        "autoArrangeEnabledCB", &AC::enableAutoArrange, &AC::setEnableAutoArrange, 78 },
    { ToolsGroup, QT_TRANSLATE_NOOP("AccessControlOptionsDialogBase", "&Text-to-Speech"),
        "textToSpeechEnabledCB", &AC::enableTextToSpeech, &AC::setEnableTextToSpeech, 0 },
    { ToolsGroup, QT_TRANSLATE_NOOP("AccessControlOptionsDialogBase", "P&resenter"), "presenterEnabledCB",
        &AC::enablePresenter, &AC::setEnablePresenter, 62 },
    { ToolsGroup, QT_TRANSLATE_NOOP("AccessControlOptionsDialogBase", "Brain S&torming"),
        "veltosFlyingEnabledCB", &AC::enableVeltosFlying, &AC::setEnableVeltosFlying, 0 },
    { ToolsGroup, QT_TRANSLATE_NOOP("AccessControlOptionsDialogBase", "S&pellchecker"),
        "spellCheckerEnabledCB", &AC::enableSpellChecker, &AC::setEnableSpellChecker, 0 },
    { ToolsGroup, QT_TRANSLATE_NOOP("AccessControlOptionsDialogBase", "P&aint Ideas"), "scribbleEnabledCB",
        &AC::enableScribble, &AC::setEnableScribble, 63 },
    { ToolsGroup, QT_TRANSLATE_NOOP("AccessControlOptionsDialogBase", "&Help"), "helpEnabledCB",
        &AC::enableHelp, &AC::setEnableHelp, 0 },
    { ToolsGroup, QT_TRANSLATE_NOOP("AccessControlOptionsDialogBase", "Clipart V&iewer"),
        "clipartViewerEnabledCB", &AC::enableClipartViewer, &AC::setEnableClipartViewer, 0 },
    { ToolsGroup, QT_TRANSLATE_NOOP("AccessControlOptionsDialogBase", "&Remote Control"),
        "remoteControlEnabledCB", &AC::enableRemoteControl, &AC::setEnableRemoteControl, 0 },
    { ToolsGroup, QT_TRANSLATE_NOOP("AccessControlOptionsDialogBase", "&Idea Map Importer"),
        "batchConverterEnabledCB", &AC::enableBatchConverter, &AC::setEnableBatchConverter, 42 },
    { ToolsGroup, QT_TRANSLATE_NOOP("AccessControlOptionsDialogBase", "&User Profiles"),
        "userProfilesEnabledCB", &AC::enableUserProfiles, &AC::setEnableUserProfiles, 0 },
    { ToolsGroup, QT_TRANSLATE_NOOP("AccessControlOptionsDialogBase", "&Zotero Viewer"),
        "zoteroViewerEnabledCB", &AC::enableZoteroViewer, &AC::setEnableZoteroViewer, 0 },
    { IdeamapGroup, QT_TRANSLATE_NOOP("AccessControlOptionsDialogBase", "3D &View"), "threeDeeViewEnabledCB",
        &AC::enableThreeDeeView, &AC::setEnableThreeDeeView, 0 },
    { IdeamapGroup, QT_TRANSLATE_NOOP("AccessControlOptionsDialogBase", "D&rop Documents"),
        "dropDocumentsEnabledCB", &AC::enableDropDocuments, &AC::setEnableDropDocuments, 0 },
    { IdeamapGroup, QT_TRANSLATE_NOOP("AccessControlOptionsDialogBase", "F&ull Screen"),
        "fullScreenEnabledCB", &AC::enableFullScreen, &AC::setEnableFullScreen, 0 },
    { IdeamapGroup, QT_TRANSLATE_NOOP("AccessControlOptionsDialogBase", "Add Hyperlinks"),
        "addHyperlinksEnabledCB", &AC::enableAddHyperlinks, &AC::setEnableAddHyperlinks, 0 },
    { IdeamapGroup, QT_TRANSLATE_NOOP("AccessControlOptionsDialogBase", "&Drop Images"),
        "dropImagesEnabledCB", &AC::enableDropImages, &AC::setEnableDropImages, 0 },
    { IdeamapGroup, QT_TRANSLATE_NOOP("AccessControlOptionsDialogBase", "Idea and Link Style"),
        "ideaAndLinkStyleEnabledCB", &AC::enableIdeaAndLinkStyle, &AC::setEnableIdeaAndLinkStyle, 0 },
    { IdeamapGroup, QT_TRANSLATE_NOOP("AccessControlOptionsDialogBase", "&Launch Hyperlinks"),
        "launchHyperlinksEnabledCB", &AC::enableLaunchHyperlinks, &AC::setEnableLaunchHyperlinks, 0 },
    { IdeamapGroup, QT_TRANSLATE_NOOP("AccessControlOptionsDialogBase", "Em&bed Documents"),
        "embedDocumentsEnabledCB", &AC::enableEmbedDocuments, &AC::setEnableEmbedDocuments, 0 },
    { IdeamapGroup, QT_TRANSLATE_NOOP("AccessControlOptionsDialogBase", "L&ock Ideas"), "lockIdeasEnabledCB",
        &AC::enableLockIdeas, &AC::setEnableLockIdeas, 0 },
    { IdeamapGroup, QT_TRANSLATE_NOOP("AccessControlOptionsDialogBase", "&Hide Subtree"),
        "hideSubtreeEnabledCB", &AC::enableHideSubtree, &AC::setEnableHideSubtree, 0 },
    { IdeamapGroup, QT_TRANSLATE_NOOP("AccessControlOptionsDialogBase", "Hide &Idea in Textview"),
        "hideIdeaInTextViewEnabledCB", &AC::enableHideIdeaInTextView, &AC::setEnableHideIdeaInTextView, 0 },
    { IdeamapGroup, QT_TRANSLATE_NOOP("AccessControlOptionsDialogBase", "S&ticky Ideas"),
        "stickyIdeasEnabledCB", &AC::enableStickyIdeas, &AC::setEnableStickyIdeas, 0 },
    { FileGroup, QT_TRANSLATE_NOOP("AccessControlOptionsDialogBase", "&Save As Template..."),
        "saveAsTemplateEnabledCB", &AC::enableSaveAsTemplate, &AC::setEnableSaveAsTemplate, 0 },
    { FileGroup, QT_TRANSLATE_NOOP("AccessControlOptionsDialogBase", "&Webupload"), "webUploadEnabledCB",
        &AC::enableWebUpload, &AC::setEnableWebUpload, 0 },
    { FileGroup, QT_TRANSLATE_NOOP("AccessControlOptionsDialogBase", "Open &RTF Document"),
        "openRTFDocumentEnabledCB", &AC::enableOpenRTFDocument, &AC::setEnableOpenRTFDocument, 0 },
    { FileGroup, QT_TRANSLATE_NOOP("AccessControlOptionsDialogBase", "Open &Word DOC Document"),
        "openMSDOCDocumentEnabledCB", &AC::enableOpenMSDOCDocument, &AC::setEnableOpenMSDOCDocument, 0 },
    { FileGroup, QT_TRANSLATE_NOOP("AccessControlOptionsDialogBase", "Open &HTML Document"),
        "openHTMLDocumentEnabledCB", &AC::enableOpenHTMLDocument, &AC::setEnableOpenHTMLDocument, 0 },
    { FileGroup, QT_TRANSLATE_NOOP("AccessControlOptionsDialogBase", "Open &Bookmark Document"),
        "openBookmarkDocumentEnabledCB", &AC::enableOpenBookmarkDocument, &AC::setEnableOpenBookmarkDocument,
        0 },
    { FileGroup, QT_TRANSLATE_NOOP("AccessControlOptionsDialogBase", "Open &Tabulated Outline Document"),
        "openTabOutlineDocumentEnabledCB", &AC::enableOpenTabOutlineDocument,
        &AC::setEnableOpenTabOutlineDocument, 0 },
    { FileGroup, QT_TRANSLATE_NOOP("AccessControlOptionsDialogBase", "Open &Inspiration Document"),
        "openInspirationDocumentEnabledCB", &AC::enableOpenInspirationDocument,
        &AC::setEnableOpenInspirationDocument, 0 },
    { FileGroup, QT_TRANSLATE_NOOP("AccessControlOptionsDialogBase", "Open Mind&Genius Document"),
        "openMindGeniusDocumentEnabledCB", &AC::enableOpenMindGeniusDocument,
        &AC::setEnableOpenMindGeniusDocument, 0 },
    { FileGroup, QT_TRANSLATE_NOOP("AccessControlOptionsDialogBase", "Open &MindView Document"),
        "openMindViewDocumentEnabledCB", &AC::enableOpenMindViewDocument, &AC::setEnableOpenMindViewDocument,
        0 },
    { FileGroup, QT_TRANSLATE_NOOP("AccessControlOptionsDialogBase", "Open MindM&anager Document"),
        "openMindManagerDocumentEnabledCB", &AC::enableOpenMindManagerDocument,
        &AC::setEnableOpenMindManagerDocument, 0 },
    { ToolbarGroup, QT_TRANSLATE_NOOP("AccessControlOptionsDialogBase", "Unlock T&oolbars"),
        "unlockToolbarsEnabledCB", &AC::enableUnlockToolbars, &AC::setEnableUnlockToolbars, 0 },
    { ToolbarGroup, QT_TRANSLATE_NOOP("AccessControlOptionsDialogBase", "Show/Hide Tool&bars"),
        "hideToolbarsEnabledCB", &AC::enableHideToolbars, &AC::setEnableHideToolbars, 0 },
};

// The context must be the one named in the table's QT_TRANSLATE_NOOP marks, or the lookup finds
// nothing and gives back the source text.
QString accessFormText(const char *text)
{
    return QCoreApplication::translate("AccessControlOptionsDialogBase", text);
}

QGroupBox *accessGroupBox(QWidget *parent, const char *title, const char *name)
{
    auto *group = new QGroupBox(accessFormText(title), parent);
    group->setObjectName(QLatin1String(name));
    return group;
}

// Tabs are numbered in the order of the calls, and setCurrentSubPage takes that number: Protected
// Functions is 0 and General Features is 3.
QWidget *accessTab(QTabWidget *tabs, const char *title, const char *name)
{
    auto *tab = new QWidget(tabs);
    tab->setObjectName(QLatin1String(name));
    tabs->addTab(tab, accessFormText(title));
    return tab;
}

} // namespace

AccessControlOptionsDialog::AccessControlOptionsDialog(UIUtil::SettingsContainer *container, QWidget *parent)
    : QWidget(parent)
{
    resize(585, 511);
    auto *outer = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabWidget4"));
    outer->addWidget(m_tabs);

    // Protected Functions: the password and the functions that ask for it.
    QWidget *protectedTab = accessTab(m_tabs, "Protected Functions", "ProtectedFunctionsTab");
    auto *protectedLayout = new QVBoxLayout(protectedTab);
    QGroupBox *passwordGroup = accessGroupBox(protectedTab, "&Password", "groupBox21");
    auto *passwordGrid = new QGridLayout(passwordGroup);
    auto *label1 = new QLabel(accessFormText("&Password:"), passwordGroup);
    label1->setObjectName(QStringLiteral("textLabel1"));
    m_password = new QLineEdit(passwordGroup);
    m_password->setObjectName(QStringLiteral("passwordLE"));
    label1->setBuddy(m_password);
    auto *label2 = new QLabel(accessFormText("P&assword (Enter again to change):"), passwordGroup);
    label2->setObjectName(QStringLiteral("textLabel2"));
    m_password2 = new QLineEdit(passwordGroup);
    m_password2->setObjectName(QStringLiteral("password2LE"));
    label2->setBuddy(m_password2);
    m_hidePassword = new QCheckBox(accessFormText("H&ide Password"), passwordGroup);
    m_hidePassword->setObjectName(QStringLiteral("hidePasswordCB"));
    m_passwordStatus = new QLabel(passwordGroup);
    m_passwordStatus->setObjectName(QStringLiteral("passwordStatusTL"));
    passwordGrid->addWidget(label1, 0, 0);
    passwordGrid->addWidget(m_password, 0, 1);
    passwordGrid->addWidget(label2, 1, 0);
    passwordGrid->addWidget(m_password2, 1, 1);
    passwordGrid->addWidget(m_hidePassword, 2, 0);
    passwordGrid->addWidget(m_passwordStatus, 2, 1);
    protectedLayout->addWidget(passwordGroup);
    m_protectedFunctions = accessGroupBox(protectedTab, "Protected Functions", "passwordProtectedFuntionsGB");
    protectedLayout->addWidget(m_protectedFunctions);
    protectedLayout->addStretch();

    QWidget *restrictionsTab = accessTab(m_tabs, "Folder Restrictions", "FolderRestrictionsTab");
    auto *restrictionsLayout = new QVBoxLayout(restrictionsTab);
    auto *restrictionsLabel
        = new QLabel(accessFormText("Enforce the following restrictions:"), restrictionsTab);
    restrictionsLabel->setObjectName(QStringLiteral("textLabel2_7"));
    restrictionsLayout->addWidget(restrictionsLabel);

    QWidget *programTab = accessTab(m_tabs, "Program Features", "ProgramFeaturesTab");
    auto *programLayout = new QHBoxLayout(programTab);
    QWidget *generalTab = accessTab(m_tabs, "General Features", "GeneralFeaturesTab");
    auto *generalLayout = new QHBoxLayout(generalTab);
    // The order follows ToolsGroup to ToolbarGroup, so featureGroups[n] belongs to group n + 2.
    QGroupBox *featureGroups[] = {
        accessGroupBox(programTab, "Enabled T&ools", "groupBox11"),
        accessGroupBox(programTab, "Enabled Ideamap F&eatures", "groupBox14"),
        accessGroupBox(generalTab, "Enabled F&ile Functions", "groupBox15"),
        accessGroupBox(generalTab, "Enabled Toolbar C&ontrol", "groupBox16"),
    };
    programLayout->addWidget(featureGroups[0], 0, Qt::AlignTop);
    programLayout->addWidget(featureGroups[1], 0, Qt::AlignTop);
    generalLayout->addWidget(featureGroups[2], 0, Qt::AlignTop);
    generalLayout->addWidget(featureGroups[3], 0, Qt::AlignTop);
    // Subscripted by a row's group. The restrictions have no group box, so their rows go straight
    // into the tab's own layout, below the label added earlier.
    QVBoxLayout *groupLayouts[] = {
        new QVBoxLayout(m_protectedFunctions),
        restrictionsLayout,
        new QVBoxLayout(featureGroups[0]),
        new QVBoxLayout(featureGroups[1]),
        new QVBoxLayout(featureGroups[2]),
        new QVBoxLayout(featureGroups[3]),
    };
    // Must run in step with groupLayouts: each entry is the widget on which the layout at the same
    // position is installed, so a checkbox is created under the widget that its layout manages.
    QWidget *groupParents[] = { m_protectedFunctions, restrictionsTab, featureGroups[0], featureGroups[1],
        featureGroups[2], featureGroups[3] };

    const int rows = int(sizeof(accessSwitches) / sizeof(accessSwitches[0]));
    for (int i = 0; i < rows; ++i) {
        const Switch &row = accessSwitches[i];
        // Traced for the Auto-Rotate row: group 2 gives featureGroups[0], the box of enabled
        // tools, as parent and layout, and feature 80 is then looked up. The Help row has feature
        // 0 and skips the lookup.
        auto *box = new QCheckBox(accessFormText(row.text), groupParents[row.group]);
        box->setObjectName(QLatin1String(row.objectName));
        groupLayouts[row.group]->addWidget(box);
        // A function the variant lacks cannot be switched, but its option keeps its value.
        if (row.feature > 0 && !FeatureMan::FeatureManager::isFeatureEnabled(row.feature))
            box->setEnabled(false);
        m_switches.append({ box, i });
        // Picks the special boxes by position: the first protection row becomes
        // m_protectToolsOptions, the next three go to m_perPageProtections, and the two after them
        // are ordinary switches. Another protection row put among the first four would change
        // which boxes the Tools->Options box governs. The table needs at least one protection row,
        // since the pointer is used below without a test.
        if (row.group == ProtectionGroup) {
            if (!m_protectToolsOptions)
                m_protectToolsOptions = box;
            else if (m_perPageProtections.size() < 3)
                m_perPageProtections.append(box);
        }
    }
    // Added after the loop because the rows share this layout; placed earlier, the stretch would
    // stand between the label and the checkboxes and push them down.
    restrictionsLayout->addStretch();
    m_tabs->setCurrentIndex(0);

    setSettingsContainer(container);
    connect(m_hidePassword, &QCheckBox::clicked, this, &AccessControlOptionsDialog::hidePasswordClicked);
    // Setting the box from code emits toggled but not clicked, so hidePasswordClicked does not run
    // and the two echo modes have to be set here to match.
    m_hidePassword->setChecked(true);
    m_password->setEchoMode(QLineEdit::Password);
    m_password2->setEchoMode(QLineEdit::Password);
    m_passwordStatus->hide();
    connect(m_password, &QLineEdit::textChanged, this, &AccessControlOptionsDialog::passwordChanged);
    connect(m_password2, &QLineEdit::textChanged, this, &AccessControlOptionsDialog::passwordChanged);
    connect(m_protectToolsOptions, &QCheckBox::clicked, this,
        &AccessControlOptionsDialog::passwordProtectToolsOptionsClicked);
    // Comes last because it needs the finished list of checkboxes, the container and the connected
    // text fields.
    loadValues();
}

AccessControlOptionsDialog::~AccessControlOptionsDialog() = default;

QString AccessControlOptionsDialog::storedPasswordStandIn()
{
    // Not a text anybody types by chance; it says only that a password is set.
    return QString(8, QChar(0x25CF));
}

// The cast yields null for a null pointer or another kind of container, and loadValues, apply and
// resetToDefaults test for that. No value is read here, so loadValues must follow to show those of
// a new container.
void AccessControlOptionsDialog::setSettingsContainer(UIUtil::SettingsContainer *container)
{
    m_options = dynamic_cast<OptionsSettingsContainer *>(container);
}

void AccessControlOptionsDialog::loadValues()
{
    if (!m_options)
        return;
    m_password->setText(m_options->password().isEmpty() ? QString() : storedPasswordStandIn());
    // Needed when setText changes nothing, as on a fresh page without a password: the field goes
    // from empty to empty, no textChanged comes, and the protected functions would stay enabled.
    // The slot ignores its argument and reads both fields itself.
    passwordChanged(QString());
    for (const auto &entry : qAsConst(m_switches))
        entry.first->setChecked((m_options->*accessSwitches[entry.second].get)());
    // setChecked does not emit clicked, so the per-page boxes are brought into line by hand, once
    // the Tools->Options box has its loaded state.
    passwordProtectToolsOptionsClicked();
}

void AccessControlOptionsDialog::hidePasswordClicked()
{
    const QLineEdit::EchoMode mode = m_hidePassword->isChecked() ? QLineEdit::Password : QLineEdit::Normal;
    m_password->setEchoMode(mode);
    m_password2->setEchoMode(mode);
}

void AccessControlOptionsDialog::passwordChanged(const QString &)
{
    if (m_password->text() == m_password2->text()) {
        m_passwordStatus->clear();
        m_passwordStatus->hide();
    } else {
        m_passwordStatus->setText(tr("Passwords differ!"));
        m_passwordStatus->show();
    }
    m_protectedFunctions->setEnabled(!m_password->text().isEmpty());
}

void AccessControlOptionsDialog::passwordProtectToolsOptionsClicked()
{
    // While Tools->Options itself is protected, the three page protections are greyed out. They
    // keep their check marks, and so their values on apply, and are enabled again when the box is
    // cleared. Qt combines this with the state of the surrounding group box: with an empty
    // password field they stay disabled either way.
    for (QCheckBox *box : qAsConst(m_perPageProtections))
        box->setEnabled(!m_protectToolsOptions->isChecked());
}

void AccessControlOptionsDialog::applyPassword()
{
    const QString first = m_password->text();
    const QString second = m_password2->text();
    const QString standIn = storedPasswordStandIn();
    // The stand-in left alone, or typed again, keeps the stored password.
    if (first == standIn && (second.isEmpty() || second == standIn))
        return;
    if (first != second) {
        UIUtil::warningMessage(
            this, tr("Passwords differ!"), tr("The password was not changed: the two fields differ."));
        return;
    }
    // Takes the text as typed, before the fields are overwritten below. Two empty fields pass on
    // an empty text, and the first field then stays empty, just as loadValues leaves it when no
    // password is stored.
    m_options->setPassword(first);
    // The fields now stand for the stored password, so a second Apply does not set it anew.
    m_password2->clear();
    m_password->setText(first.isEmpty() ? QString() : standIn);
}

void AccessControlOptionsDialog::apply()
{
    if (m_options) {
        // May return early without storing a password; the loop below runs in any case, so
        // differing password fields do not hold back the switches.
        applyPassword();
        // Disabled boxes are written too. One whose feature is lacking still has the state that
        // loadValues gave it, so its option gets the same value back.
        for (const auto &entry : qAsConst(m_switches))
            (m_options->*accessSwitches[entry.second].set)(entry.first->isChecked());
    }
    setNeedsRestart(false);
}

// Acts on the container alone and sets no widget; loadValues is the method that brings the
// container's values into the page.
void AccessControlOptionsDialog::resetToDefaults()
{
    if (m_options)
        m_options->restoreDefaults();
}

QString AccessControlOptionsDialog::helpPage() const
{
    return tr("access_control.html");
}

bool AccessControlOptionsDialog::setCurrentSubPage(int index)
{
    // The four tabs accept 0 to 3; another index, such as -1 or 4, leaves the current tab in place
    // and returns false.
    if (index < 0 || index >= m_tabs->count())
        return false;
    m_tabs->setCurrentIndex(index);
    return true;
}

// Asks the application environment, so boxes ticked on the page but not yet applied have no effect
// here. Only when the page is unprotected and no password is set does optionsPageAccess receive
// false.
bool AccessControlOptionsDialog::mayShow()
{
    VeltoBase::AppEnv *env = VeltoBase::AppEnv::instance();
    // Whoever may see this page may change the password, so a set password always guards it.
    return optionsPageAccess(env->protectToolsOptionsAccessControl() || !env->password().isEmpty());
}

} // namespace Velto::OptionsUI
