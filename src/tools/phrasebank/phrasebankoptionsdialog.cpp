/*
 * Builds the options page for phrase banks, fills it from the stored options and the files on
 * disk, and writes the user's choice back. The list shows what a scan of the two folder fields
 * finds, with ticks taken from the options container. Applying combines the ticked rows with
 * stored files that the scan did not find, and passes the user folder to the application
 * environment. A factory, tracked by one file-wide pointer, creates the page and its container;
 * the settings manager is given a function that makes this factory on demand.
 */
#include "tools/phrasebank/phrasebankoptionsdialog.h"

#include "app/env/appenv.h"
#include "app/settings/settingsuimanager.h"
#include "foundation/features/featuremanager.h"
#include "io/native/xmldocimporter.h"
#include "tools/phrasebank/phrasebankoptionscontainer.h"
#include "widgets/animation/mousecursorhandle.h"
#include "widgets/delegates/checkboxdelegate.h"
#include "widgets/filedialog.h"
#include "widgets/models/checklistmodel.h"
#include "widgets/namedpixmap.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace Velto::PhraseBankOptionsUI {

namespace {

constexpr int pageFeature = 51;
constexpr int pageMacrosFeature = 53;

// Set by the factory's constructor and cleared by its destructor; create() reads it to avoid
// making a second one.
PhraseBankOptionsSubDialogFactory *phraseBankPageFactory = nullptr;

} // namespace

void Ui::PhraseBankOptionsDialogBase::setupUi(QWidget *form)
{
    // A name passed to the dialog's constructor is set before this runs and wins. createPage
    // passes none, so its pages get the default name.
    if (form->objectName().isEmpty())
        form->setObjectName(QStringLiteral("PhraseBankOptionsDialogBase"));
    form->resize(405, 337);
    auto *formLayout = new QVBoxLayout(form);
    tabWidget = new QTabWidget(form);
    tabWidget->setObjectName(QStringLiteral("tabWidget"));
    settingsTab = new QWidget();
    settingsTab->setObjectName(QStringLiteral("settingsTab"));
    auto *tabLayout = new QVBoxLayout(settingsTab);
    phraseBankEnabledCB = new QCheckBox(settingsTab);
    phraseBankEnabledCB->setObjectName(QStringLiteral("phraseBankEnabledCB"));
    tabLayout->addWidget(phraseBankEnabledCB);
    auto *folders = new QGridLayout();
    label_2 = new QLabel(settingsTab);
    label_2->setObjectName(QStringLiteral("label_2"));
    programPhraseBankFolderLE = new QLineEdit(settingsTab);
    programPhraseBankFolderLE->setObjectName(QStringLiteral("programPhraseBankFolderLE"));
    // The letter after & in the label's text can move the focus to the field only when the field
    // is the label's buddy.
    label_2->setBuddy(programPhraseBankFolderLE);
    folders->addWidget(label_2, 0, 0);
    // Spans columns 1 and 2, because the row below puts the browse button in column 2.
    folders->addWidget(programPhraseBankFolderLE, 0, 1, 1, 2);
    label = new QLabel(settingsTab);
    label->setObjectName(QStringLiteral("label"));
    phraseBankFolderLE = new QLineEdit(settingsTab);
    phraseBankFolderLE->setObjectName(QStringLiteral("phraseBankFolderLE"));
    label->setBuddy(phraseBankFolderLE);
    browsePhraseBankFolderPB = new QPushButton(settingsTab);
    browsePhraseBankFolderPB->setObjectName(QStringLiteral("browsePhraseBankFolderPB"));
    folders->addWidget(label, 1, 0);
    folders->addWidget(phraseBankFolderLE, 1, 1);
    folders->addWidget(browsePhraseBankFolderPB, 1, 2);
    tabLayout->addLayout(folders);
    phraseBankFilesTV = new QTableView(settingsTab);
    phraseBankFilesTV->setObjectName(QStringLiteral("phraseBankFilesTV"));
    tabLayout->addWidget(phraseBankFilesTV);
    // The title stays empty until retranslateUi sets it by index 0, so the tab has to be added
    // before that call.
    tabWidget->addTab(settingsTab, QString());
    formLayout->addWidget(tabWidget);
    // Each call places its second widget directly after its first, so the calls form a chain and
    // have to stay in this order.
    QWidget::setTabOrder(tabWidget, phraseBankEnabledCB);
    QWidget::setTabOrder(phraseBankEnabledCB, programPhraseBankFolderLE);
    QWidget::setTabOrder(programPhraseBankFolderLE, phraseBankFolderLE);
    QWidget::setTabOrder(phraseBankFolderLE, browsePhraseBankFolderPB);
    QWidget::setTabOrder(browsePhraseBankFolderPB, phraseBankFilesTV);
    retranslateUi(form);
}

// Sets texts only, so it can run again on a finished page. The context is part of the key by which
// translations are found; changing it would lose them.
void Ui::PhraseBankOptionsDialogBase::retranslateUi(QWidget *)
{
    const char *context = "PhraseBankOptionsDialogBase";
    tabWidget->setTabText(0, QCoreApplication::translate(context, "Settings"));
    phraseBankEnabledCB->setText(
        QCoreApplication::translate(context, "Phrase bank lookup &enabled in text editor"));
    label_2->setText(QCoreApplication::translate(context, "&Program phrase bank files folder:"));
    label->setText(QCoreApplication::translate(context, "User phrase bank files f&older:"));
    browsePhraseBankFolderPB->setText(QCoreApplication::translate(context, "&Browse..."));
}

// The number of check columns is fixed here for the life of the page. With macros shown, columns
// 0, 1 and 2 are enabled, macros and path; otherwise 0 and 1 are enabled and path. Later steps ask
// the model for its check column count, not the feature, and so keep to the layout that was built.
PhraseBankOptionsDialog::PhraseBankOptionsDialog(UIUtil::SettingsContainer *container, QObject *document,
    QWidget *parent, const char *name, Qt::WindowFlags flags)
    : QWidget(parent, flags)
    , VeltoUtil::SettingsSubDialog(document)
    , m_files(new UIUtil::CheckListModel(this, macrosShown() ? 2 : 1, 1))
{
    if (name)
        setObjectName(QLatin1String(name));
    setupUi(this);
    m_files->setCheckColumnHeader(0, tr("Enabled?"), tr("Select whether this phrase bank file is enabled."));
    if (macrosShown())
        m_files->setCheckColumnHeader(1, tr("Macros?"), tr("Does the phrasebank contain macros?"));
    m_files->setTextColumnHeader(0, tr("Phrase Bank File"), tr("Phrase bank file name"));
    // Has to come before loadValues(), which takes the switch and the ticks from m_options.
    setSettingsContainer(container);
    programPhraseBankFolderLE->setReadOnly(true);
    VeltoBase::AppEnv *env = VeltoBase::AppEnv::instance();
    // With default user folders the field cannot be edited and the button is neither shown nor
    // connected. Without an environment the folder stays open to change.
    if (env && env->useDefaultUserFolders()) {
        browsePhraseBankFolderPB->hide();
        phraseBankFolderLE->setReadOnly(true);
    } else {
        connect(browsePhraseBankFolderPB, &QPushButton::clicked, this,
            &PhraseBankOptionsDialog::browseUserPhraseBankFolder);
    }
    phraseBankFilesTV->setModel(m_files);
    phraseBankFilesTV->horizontalHeader()->setStretchLastSection(true);
    // Only the check columns get the delegate; the path column keeps the view's own. A view does
    // not take ownership of its delegates, so the view is passed as parent to have them deleted
    // with it.
    for (int column = 0; column < m_files->checkColumnCount(); ++column)
        phraseBankFilesTV->setItemDelegateForColumn(column, new UIUtil::CheckBoxDelegate(phraseBankFilesTV));
    m_files->setUserCheckable(true);
    // Inside a constructor a virtual call reaches this class's own version, even when a subclass
    // overrides it.
    loadValues();
}

PhraseBankOptionsDialog::~PhraseBankOptionsDialog() = default;

bool PhraseBankOptionsDialog::macrosShown() const
{
    return FeatureMan::FeatureManager::isFeatureEnabled(pageMacrosFeature);
}

// A container of another class becomes null here. The page then still lists files and saves the
// user folder, but reads and writes no options. The controls are not refreshed; that takes
// loadValues().
void PhraseBankOptionsDialog::setSettingsContainer(UIUtil::SettingsContainer *container)
{
    m_options = dynamic_cast<PhraseBankOptionsContainer *>(container);
}

void PhraseBankOptionsDialog::loadValues()
{
    const UIUtil::MouseCursorHandle waiting(Qt::WaitCursor);
    if (m_options)
        phraseBankEnabledCB->setChecked(m_options->phraseBankEnabled());
    if (VeltoBase::AppEnv *env = VeltoBase::AppEnv::instance()) {
        programPhraseBankFolderLE->setText(env->phrasebankFolder());
        phraseBankFolderLE->setText(env->userPhrasebankFolder());
    }
    updatePhraseBankFileList();
}

// Scans the folders named in the two fields, not those held by the environment, so a folder just
// browsed to is listed before it is applied.
void PhraseBankOptionsDialog::updatePhraseBankFileList()
{
    QStringList paths;
    for (const QString &folder : { programPhraseBankFolderLE->text(), phraseBankFolderLE->text() }) {
        if (!folder.isEmpty())
            Persistence::listNativeFilesInSubfolders(folder, paths);
    }
    // Both fields may name the same folder, which would list its files twice. Rows are ticked by
    // path, so a path may occur only once.
    paths.removeDuplicates();
    m_files->setItems(paths, {});
    if (!m_options)
        return;
    for (const PhraseBankFile &file : m_options->phraseBankFiles()) {
        m_files->setChecked(file.first, true, 0);
        // Without a macro column the stored flag cannot be shown; apply() carries it over instead.
        if (file.second && m_files->checkColumnCount() > 1)
            m_files->setChecked(file.first, true, 1);
    }
}

void PhraseBankOptionsDialog::apply()
{
    setNeedsRestart(false);
    const UIUtil::MouseCursorHandle waiting(Qt::WaitCursor);
    if (m_options) {
        m_options->setPhraseBankEnabled(phraseBankEnabledCB->isChecked());
        const bool macros = m_files->checkColumnCount() > 1;
        PhraseBankFileList files;
        QStringList shown;
        // The path column follows the check columns, so their count is its index.
        for (int row = 0; row < m_files->rowCount(); ++row)
            shown << m_files->data(m_files->index(row, m_files->checkColumnCount())).toString();
        // Stored files that no row shows keep their place; the flags of rows without a macro column
        // keep what was stored.
        const PhraseBankFileList stored = m_options->phraseBankFiles();
        // Files without a row go first in stored order, then the ticked rows in row order. With a
        // and x stored, and rows a and b both ticked, the result is x, a, b.
        for (const PhraseBankFile &file : stored) {
            if (!shown.contains(file.first))
                files.append(file);
        }
        for (const QString &path : shown) {
            // Leaving an unticked row out is what removes its file from the stored list, along
            // with its macro flag.
            if (!m_files->isChecked(path, 0))
                continue;
            bool flag = false;
            if (macros) {
                flag = m_files->isChecked(path, 1);
            } else {
                // A newly ticked path finds no stored entry and stays false. If a path is stored
                // more than once, one true flag is enough.
                for (const PhraseBankFile &file : stored)
                    flag = flag || (file.first == path && file.second);
            }
            files.append({ path, flag });
        }
        m_options->setPhraseBankFiles(files);
    }
    // Stands outside the test of m_options, so the folder is saved even when the page has no
    // options container.
    VeltoBase::AppEnv *env = VeltoBase::AppEnv::instance();
    if (env && env->userPhrasebankFolder() != phraseBankFolderLE->text())
        env->setUserPhrasebankFolder(phraseBankFolderLE->text());
}

// Touches only the container: the controls keep their state until loadValues() runs, and the user
// folder stays as the environment holds it.
void PhraseBankOptionsDialog::resetToDefaults()
{
    if (m_options)
        m_options->resetToDefaults();
}

// The page name passes through tr(), so a translation can point to a help page in its own
// language.
QString PhraseBankOptionsDialog::helpPage() const
{
    //: the html page to be shown for phrase bank options
    return tr("phrasebank_options.html");
}

void PhraseBankOptionsDialog::browseUserPhraseBankFolder()
{
    VeltoBase::AppEnv *env = VeltoBase::AppEnv::instance();
    const bool restricted = env && env->restrictFileDialog();
    const QString folder = UIUtil::FileDialog::getExistingDirectory(
        restricted, this, tr("Browse for Document Folder"), phraseBankFolderLE->text());
    // An empty result means that the user cancelled; the field and the list then stay as they are.
    if (folder.isEmpty())
        return;
    // Changes only the field; the environment receives the folder in apply().
    phraseBankFolderLE->setText(folder);
    updatePhraseBankFileList();
}

PhraseBankOptionsSubDialogFactory::PhraseBankOptionsSubDialogFactory()
{
    phraseBankPageFactory = this;
}

PhraseBankOptionsSubDialogFactory::~PhraseBankOptionsSubDialogFactory()
{
    // Clears the pointer only if it still refers to this object, so deleting an older factory does
    // not hide a newer one from create().
    if (phraseBankPageFactory == this)
        phraseBankPageFactory = nullptr;
}

// The class has no Q_OBJECT and therefore no tr() context of its own, so the context is spelled
// out.
QString PhraseBankOptionsSubDialogFactory::title() const
{
    return QCoreApplication::translate(
        "Velto::PhraseBankOptionsUI::PhraseBankOptionsSubDialogFactory", "Phrase Bank");
}

QPixmap PhraseBankOptionsSubDialogFactory::pixmap() const
{
    return UIUtil::namedPixmap(QStringLiteral("phrasebank"));
}

bool PhraseBankOptionsSubDialogFactory::isEnabled() const
{
    return FeatureMan::FeatureManager::isFeatureEnabled(pageFeature);
}

// The caller receives the SettingsSubDialog side of the page and reaches the QWidget through
// widget().
VeltoUtil::SettingsSubDialog *PhraseBankOptionsSubDialogFactory::createPage(
    UIUtil::SettingsContainer *container, QObject *document, QWidget *parent)
{
    return new PhraseBankOptionsDialog(container, document, parent);
}

// Has to make the class that the page's setSettingsContainer() casts to, or the page would run
// without options.
UIUtil::SettingsContainer *PhraseBankOptionsSubDialogFactory::createSettingsContainer(
    Util::VariableContainer *variables, Util::VariableDefTable *definitions)
{
    return new PhraseBankOptionsContainer(variables, definitions);
}

void PhraseBankOptionsSubDialogFactory::create()
{
    // The singleton registry deletes it at shut-down.
    if (!phraseBankPageFactory)
        new PhraseBankOptionsSubDialogFactory();
}

// Passes the function, not a factory, so nothing is built until the manager calls it. Repeated
// calls do no harm, since create() keeps an existing factory.
void registerPhraseBankOptionsPage()
{
    SettingsUI::SettingsUIManager::addPageFactoryCreator(&PhraseBankOptionsSubDialogFactory::create);
}

} // namespace Velto::PhraseBankOptionsUI
