/*
 * Builds the general options page, fills it from the options container and writes it back in
 * apply(). The constructor makes four tabs, takes the container, hides parts according to the
 * enabled features, connects the signals and calls loadValues() last. The folder rows come from
 * one table, and a row's place in it is also its place in m_folders, so building, loading,
 * browsing and saving share one index. Folders, fonts and switches stay in the widgets until
 * apply() reads them. apply() compares old and new values before it stores them, because
 * afterwards it could not tell whether a restart is needed.
 */
#include "options/optionsdialog.h"

#include "app/env/appenv.h"
#include "app/folders/guistyles.h"
#include "app/options/optionkeys.h"
#include "app/options/optionssettingscontainer.h"
#include "foundation/features/featuremanager.h"
#include "foundation/settings/variabledef.h"
#include "options/optionspagefactories.h"
#include "widgets/filedialog.h"
#include "widgets/messageboxes.h"
#include "widgets/namedpixmap.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace Velto::OptionsUI {

using FeatureMan::FeatureManager;

// One folder setting as plain data: its texts, its object names and the accessors of its option.
// The loops over the table do the rest, so a new folder needs a table row, an enumerator and a
// place in one of the lists in apply().
struct OptionsDialog::FolderRow
{
    bool user; // the user folders of the Folders tab, else the Program Folders tab
    // Kept untranslated, because the table is built before main() and so before a translator can
    // be installed; formText() looks the text up when the tab is built.
    const char *label;
    // Object names of the line edit and the button, not texts to show.
    const char *field;
    const char *button;
    // Differs between rows: some have "&Browse..." with a shortcut key and others plain
    // "Browse...", and each spelling is a translation key of its own.
    const char *buttonText;
    const char *title; // of the folder chooser
    int feature; // without it the row is hidden; 0 for none
    // Pointers to member functions, called on the options object as (options->*get)(). A null one
    // would crash on loading or saving, so every row must give both.
    QString (OptionsSettingsContainer::*get)() const;
    void (OptionsSettingsContainer::*set)(const QString &);
    bool needsRestart; // a changed folder takes effect only in a new run
};

namespace {

using OC = OptionsSettingsContainer;
using FolderRowDef = OptionsDialog::FolderRow;

// Marks the literal for the translation tools and yields it unchanged. The context must be the one
// formText() uses, or the lookup finds no translation.
#define FORM_TEXT(text) QT_TRANSLATE_NOOP("OptionsDialogBase", text)
// The same for texts that go through tr(), whose context is the full class name with its
// namespaces.
#define PAGE_TEXT(text) QT_TRANSLATE_NOOP("Velto::OptionsUI::OptionsDialog", text)

// The rows in the order they are shown; the enumeration names them for the apply order.
enum FolderId
{
    // Serves as index into both folderRows and m_folders. The six user folders must come before
    // the program folders, since the Folders tab is built first and its rows are appended first.
    UserDocuments,
    TempFiles,
    UserTemplates,
    UserStyles,
    UserDictionaries,
    UserPhraseBank,
    MainProgram,
    ProgramData,
    Documentation,
    Tips,
    Animations,
    Shapes,
    Fonts,
    Dictionaries,
    Examples,
    ProgramTemplates,
    ProgramStyles,
    BackgroundImages,
    SubjectDictionaries,
    PhraseBank,
    // Not a folder but the number of rows, here 20: six user folders and fourteen program folders.
    FolderCount
};

// The order must match FolderId entry by entry; the compiler does not check this, and a swapped
// pair would save one folder under the other's option. Too many rows fail to compile, but a
// missing one leaves a last entry of null pointers.
const FolderRowDef folderRows[FolderCount] = {
    { true, FORM_TEXT("&Documents:"), "userDocumentsFolderLE", "browseUserDocumentsFolderPB",
        FORM_TEXT("Browse..."), PAGE_TEXT("Browse for Document Folder"), 0, &OC::userDocumentsFolder,
        &OC::setUserDocumentsFolder, false },
    { true, FORM_TEXT("T&emporary Files:"), "temporaryFilesFolderLE", "browseTemporaryFilesFolderPB",
        FORM_TEXT("Browse..."), PAGE_TEXT("Choose the default Temporary Files folder."), 0,
        &OC::tempFilesFolder, &OC::setTempFilesFolder, false },
    { true, FORM_TEXT("&Templates:"), "userTemplatesFolderLE", "browseUserTemplatesFolderPB",
        FORM_TEXT("Browse..."), PAGE_TEXT("Choose the default templates folder."), 0,
        &OC::userTemplatesFolder, &OC::setUserTemplatesFolder, false },
    { true, FORM_TEXT("St&yles:"), "userStylesFolderLE", "browseUserStylesFolderPB", FORM_TEXT("Browse..."),
        PAGE_TEXT("Choose the default styles folder."), 154, &OC::userStylesFolder, &OC::setUserStylesFolder,
        false },
    { true, FORM_TEXT("Di&ctionaries:"), "userDictionariesFolderLE", "browseUserDictionariesFolderPB",
        FORM_TEXT("Browse..."), PAGE_TEXT("Choose the default user dictionaries folder."), 0,
        &OC::userDictionariesFolder, &OC::setUserDictionariesFolder, false },
    { true, FORM_TEXT("P&hrase Bank Files:"), "userPhraseBankFolderLE", "browseUserPhraseBankFolderPB",
        FORM_TEXT("&Browse..."), PAGE_TEXT("Choose the default phrase banks folder."), 51,
        &OC::userPhrasebankFolder, &OC::setUserPhrasebankFolder, false },
    { false, FORM_TEXT("&Main Program Folder:"), "mainProgramFolderLE", "browseMainProgramFolderPB",
        FORM_TEXT("Browse..."), PAGE_TEXT("Choose the main program folder."), 0, &OC::mainProgramFolder,
        &OC::setMainProgramFolder, true },
    { false, FORM_TEXT("Program &Data Folder:"), "programDataFolderLE", "browseProgramDataFolderPB",
        FORM_TEXT("Browse..."), PAGE_TEXT("Choose the program data folder."), 0, &OC::programDataFolder,
        &OC::setProgramDataFolder, false },
    { false, FORM_TEXT("&Documentation Folder:"), "documentationFolderLE", "browseDocumentationFolderPB",
        FORM_TEXT("Browse..."), PAGE_TEXT("Choose the documentation folder."), 164, &OC::documentationFolder,
        &OC::setDocumentationFolder, true },
    { false, FORM_TEXT("&Tips Folder:"), "tipsFolderLE", "browseTipsFolderPB", FORM_TEXT("Browse..."),
        PAGE_TEXT("Choose the tips folder."), 162, &OC::tipsFolder, &OC::setTipsFolder, true },
    { false, FORM_TEXT("&Animations Folder:"), "animationsFolderLE", "browseAnimationsFolderPB",
        FORM_TEXT("Browse..."), PAGE_TEXT("Choose the animations folder."), 0, &OC::animationsFolder,
        &OC::setAnimationsFolder, false },
    { false, FORM_TEXT("&Shapes Folder:"), "shapesFolderLE", "browseShapesFolderPB", FORM_TEXT("Browse..."),
        PAGE_TEXT("Choose the shapes folder."), 0, &OC::shapesFolder, &OC::setShapesFolder, true },
    { false, FORM_TEXT("F&onts Folder:"), "fontsFolderLE", "browseFontsFolderPB", FORM_TEXT("&Browse..."),
        PAGE_TEXT("Choose the fonts folder."), 0, &OC::fontsFolder, &OC::setFontsFolder, true },
    { false, FORM_TEXT("D&ictionaries Folder:"), "dictionariesFolderLE", "browseDictionariesFolderPB",
        FORM_TEXT("&Browse..."), PAGE_TEXT("Choose the default dictionaries folder."), 0,
        &OC::dictionariesFolder, &OC::setDictionariesFolder, false },
    { false, FORM_TEXT("&Examples Folder:"), "examplesFolderLE", "browseExamplesFolderPB",
        FORM_TEXT("Browse..."), PAGE_TEXT("Choose the default Examples folder."), 0, &OC::examplesFolder,
        &OC::setExamplesFolder, true },
    { false, FORM_TEXT("Templates Folder:"), "programTemplatesFolderLE", "browseProgramTemplatesFolderPB",
        FORM_TEXT("Browse..."), PAGE_TEXT("Choose the default templates folder."), 0,
        &OC::programTemplatesFolder, &OC::setProgramTemplatesFolder, false },
    { false, FORM_TEXT("St&yles Folder:"), "programStylesFolderLE", "browseProgramStylesFolderPB",
        FORM_TEXT("Browse..."), PAGE_TEXT("Choose the default styles folder."), 154, &OC::programStylesFolder,
        &OC::setProgramStylesFolder, false },
    { false, FORM_TEXT("&Background Image Folder:"), "backgroundImageFolderLE",
        "browseBackgroundImageFolderPB", FORM_TEXT("Browse..."),
        PAGE_TEXT("Choose the default Background Image folder."), 113, &OC::backgroundImagesFolder,
        &OC::setBackgroundImagesFolder, false },
    { false, FORM_TEXT("S&ubject Dictionaries Folder:"), "subjectDictionariesFolderLE",
        "browseSubjectDictionariesFolderPB", FORM_TEXT("Browse..."),
        PAGE_TEXT("Choose the default Extra Dictionaries folder."), 59, &OC::subjectDictionariesFolder,
        &OC::setSubjectDictionariesFolder, false },
    { false, FORM_TEXT("P&hrase Bank Files Folder:"), "phraseBankFolderLE", "browsePhraseBankFolderPB",
        FORM_TEXT("&Browse..."), PAGE_TEXT("Choose the phrase banks folder."), 51, &OC::phrasebankFolder,
        &OC::setPhrasebankFolder, false },
};

// The position is the stored icon size, so "tiny" is 0 and "huge" is 4. The names serve both as
// texts for translation and as the start of object names, such as "tinyRadioButton".
const char *const iconSizeNames[] = { "tiny", "small", "normal", "large", "huge" };
// Side of the sample picture in pixels, position by position with the names above.
const int iconPictureSizes[] = { 16, 24, 32, 48, 64 };
// Index of "normal", used when the stored size is out of range.
constexpr int normalIconSize = 2;

// Stored fonts that do not parse count as the options' own default.
QFont storedFont(const OptionsSettingsContainer *options, Option option)
{
    // Read straight from the value container, which may hold a ready QFont or its text form; the
    // first is returned as it is.
    const QVariant value = options->valueContainer()->value(optionDef(option));
    if (value.userType() == QMetaType::QFont)
        return value.value<QFont>();
    // The stored form is "family,size,..."; anything else was not written by the program.
    const QString text = value.toString();
    // Splitting gives at least one field even for an empty text, so at(0) below is valid. "Arial"
    // alone gives one field, sized stays false and the default is used; "Verdana,12" gives two, 12
    // parses as a number and the text goes on to fromString().
    const QStringList fields = text.split(QLatin1Char(','));
    bool sized = false;
    if (fields.size() >= 2)
        fields.at(1).toDouble(&sized);
    // The tests run from left to right, so fromString() sees only a text with a numeric second
    // field and a family that is not blank. If it fails, font is replaced as a whole and keeps
    // nothing of the attempt.
    QFont font;
    if (!sized || fields.at(0).trimmed().isEmpty() || !font.fromString(text))
        font = QFont(QStringLiteral("Arial"), 10);
    return font;
}

// The value as stored, also while a feature hides it from the program, so the page writes it back as
// it was.
bool storedBool(const OptionsSettingsContainer *options, Option option)
{
    // An option with no stored value falls back to whatever the container returns for it; an
    // invalid QVariant converts to false.
    return options->valueContainer()->value(optionDef(option)).toBool();
}

// Looks up a text in the form's own context, which differs from that of tr() in this class.
// Without a matching translation Qt returns the source text.
QString formText(const char *text)
{
    return QCoreApplication::translate("OptionsDialogBase", text);
}

// Names a widget and hands it back with its own type, so that creating, naming and assigning fit
// in one expression. The name must be plain Latin-1.
template <class T> T *named(T *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// The title is translated here, the object name is not.
QGroupBox *formGroup(QWidget *parent, const char *title, const char *name)
{
    return named(new QGroupBox(formText(title), parent), name);
}

// Calls the row's getter. loadValues() fills the fields with it and apply() compares against it,
// so an untouched field compares equal as long as the option has not changed in between.
QString folderOf(const OptionsSettingsContainer *options, const FolderRowDef &row)
{
    const auto get = row.get;
    return (options->*get)();
}

bool featureOn(int feature)
{
    return FeatureManager::isFeatureEnabled(feature);
}

// Whether a "*.qm" file in the translations folder is named for the language code.
bool hasTranslation(const QStringList &files, const QString &code)
{
    // Only the file name is put in lower case, so code must be lower case already. For "pt" the
    // suffix is "_pt.qm": "app_pt.qm" matches, while "app_pt_BR.qm" ends in "_br.qm" and does not
    // count as plain Portuguese.
    const QString suffix = QLatin1Char('_') + code + QLatin1String(".qm");
    for (const QString &file : files) {
        const QString lower = file.toLower();
        if (lower == code + QLatin1String(".qm") || lower.endsWith(suffix))
            return true;
    }
    return false;
}

} // namespace

// Appends to both boxes without clearing them, so each box should be passed once; a second call
// would list everything twice. It must run before loadFont() selects an entry.
void fillFontComboBoxes(QComboBox *familyBox, QComboBox *sizeBox)
{
    // The shared font database is used when the environment has one, otherwise a local one is
    // asked.
    QStringList families;
    if (QFontDatabase *database = VeltoBase::AppEnv::instance()->fontDatabase())
        families = database->families();
    else
        families = QFontDatabase().families();
    // Keeps the first of equal names, so a family has one row in the box.
    families.removeDuplicates();
    familyBox->addItems(families);
    for (int size : QFontDatabase::standardSizes())
        sizeBox->addItem(QString::number(size));
}

// The table of interface languages in display order, built on the first call and kept for the
// whole run, so the returned reference stays valid.
const QList<OptionsDialog::Language> &OptionsDialog::languages()
{
    // The number identifies a language, not its position: Japanese is 10 but stands last, after
    // Czech with 12. The codes are lower case, as hasTranslation() needs them.
    static const QList<Language> table = {
        { 0, PAGE_TEXT("any"), "uu" },
        { 1, PAGE_TEXT("English_UK"), "en_gb" },
        { 2, PAGE_TEXT("English_US"), "en_us" },
        { 3, PAGE_TEXT("English_CA"), "en_ca" },
        { 4, PAGE_TEXT("German"), "de" },
        { 5, PAGE_TEXT("French"), "fr" },
        { 6, PAGE_TEXT("Spanish"), "es" },
        { 7, PAGE_TEXT("Dutch"), "nl" },
        { 8, PAGE_TEXT("Portuguese"), "pt" },
        { 9, PAGE_TEXT("Portuguese_BR"), "pt_br" },
        { 11, PAGE_TEXT("Swedish"), "sv" },
        { 12, PAGE_TEXT("Czech"), "cs" },
        { 10, PAGE_TEXT("Japanese"), "ja" },
    };
    return table;
}

// The order of steps matters: the tabs create the widgets that all later code uses, the font lists
// must be filled before a font is selected in them, and the values are loaded last.
OptionsDialog::OptionsDialog(UIUtil::SettingsContainer *container, QWidget *parent)
    : QWidget(parent)
{
    resize(492, 568);
    auto *layout = new QVBoxLayout(this);
    m_tabs = named(new QTabWidget(this), "tabWidget");
    layout->addWidget(m_tabs);
    // The Folders tab must be built before Program Folders, or the positions in m_folders no
    // longer match FolderId. The order of the addTab() calls also sets the indexes for
    // setCurrentSubPage(): 0 Folders, 1 Autosave, 2 Appearance, 3 Program Folders.
    m_tabs->addTab(buildFoldersTab(), formText("Folders"));
    m_tabs->addTab(buildAutosaveTab(), formText("Autosave"));
    m_tabs->addTab(buildAppearanceTab(), formText("Appearance"));
    m_tabs->addTab(buildProgramFoldersTab(), formText("Program Folders"));
    m_tabs->setCurrentIndex(0);
    setSettingsContainer(container);

    // Disabling the group also disables its children, and they stay so when autosaveClicked()
    // later enables the interval field, because Qt keeps a child disabled while its parent is.
    if (!featureOn(34))
        m_autosaveGroup->setEnabled(false);
    for (int i = 0; i < FolderCount; ++i) {
        const FolderRowDef &row = folderRows[i];
        // Translated once and copied into the lambda together with the index; a reference to
        // either would dangle after this pass of the loop.
        const QString title = tr(row.title);
        connect(m_folders.at(i).button, &QPushButton::clicked, this,
            [this, i, title] { browseFolder(i, title); });
        // The row is hidden, not left out, so the indexes of the others do not shift. Its field is
        // still loaded and written back.
        if (row.feature > 0 && !featureOn(row.feature)) {
            m_folders.at(i).label->hide();
            m_folders.at(i).field->hide();
            m_folders.at(i).button->hide();
        }
    }
    connect(m_autosave, &QCheckBox::clicked, this, &OptionsDialog::autosaveClicked);
    if (featureOn(46)) {
        connect(m_nextToFile, &QRadioButton::clicked, this, &OptionsDialog::autoSaveToFolderRBClicked);
        connect(m_inFolder, &QRadioButton::clicked, this, &OptionsDialog::autoSaveToFolderRBClicked);
        // The choice only goes into the field and is stored by apply(). An empty result means that
        // no folder was chosen and leaves the field alone.
        connect(m_browseAutoSaveFolder, &QPushButton::clicked, this, [this] {
            const QString folder = UIUtil::FileDialog::getExistingDirectory(
                VeltoBase::AppEnv::instance()->restrictFileDialog(), this, tr("Choose the autosave folder."),
                m_autoSaveFolder->text());
            if (!folder.isEmpty())
                m_autoSaveFolder->setText(folder);
        });
    } else {
        // The radio buttons and the folder name still exist behind the hidden group, so apply()
        // writes back what was loaded.
        m_autoSaveToFolderGroup->hide();
    }
    if (featureOn(178))
        fillLanguageBox();
    else
        m_languageGroup->hide();
    // Without this feature m_styles stays empty, so no style is ever chosen and apply() leaves the
    // stored one alone.
    if (featureOn(200))
        fillStyleBox();
    else
        m_styleGroup->hide();
    // One of these four features is enough to hide the choice. The buttons still carry the loaded
    // size through to apply().
    if (featureOn(182) || featureOn(183) || featureOn(184) || featureOn(185))
        m_iconSizeGroup->hide();
    // The document options are kept for what they store; the page does not offer them.
    m_documentOptions->hide();
    fillFontComboBoxes(m_toolTipFontFamily, m_toolTipFontSize);
    fillFontComboBoxes(m_textFieldFontFamily, m_textFieldFontSize);
    // When this is off the two boxes start empty, and loadFont() adds the stored family and size
    // to them, so apply() has something to write back.
    if (featureOn(187)) {
        fillFontComboBoxes(m_appFontFamily, m_appFontSize);
        connect(m_useAppFont, &QCheckBox::clicked, this, &OptionsDialog::useAppFontClicked);
    } else {
        m_appFontGroup->hide();
    }
    // clicked() is sent when the user presses the box but not by setChecked(), so loading the
    // values does not bring up the warning.
    connect(m_useDefaultUserFolders, &QCheckBox::clicked, this, &OptionsDialog::useDefaultUserFoldersClicked);
    connect(m_useDefaultProgramFolders, &QCheckBox::clicked, this,
        &OptionsDialog::useDefaultProgramFoldersClicked);
    // Last, because it needs the container, the filled lists and m_styles.
    loadValues();
}

OptionsDialog::~OptionsDialog() = default;

// Adds the table rows of one kind to the group and appends their widgets to m_folders. Call it
// once with true and then once with false: the first call fills places 0 to 5, the second 6 to 19.
void OptionsDialog::addFolderRows(QWidget *group, bool user)
{
    auto *grid = new QGridLayout(group);
    for (int i = 0; i < FolderCount; ++i) {
        const FolderRowDef &row = folderRows[i];
        if (row.user != user)
            continue;
        const int line = grid->rowCount();
        auto *label = new QLabel(formText(row.label), group);
        auto *field = named(new QLineEdit(group), row.field);
        auto *button = named(new QPushButton(formText(row.buttonText), group), row.button);
        // Makes the shortcut letter of the label, the one after "&", move the focus to the field.
        label->setBuddy(field);
        grid->addWidget(label, line, 0);
        grid->addWidget(field, line, 1);
        grid->addWidget(button, line, 2);
        // Every row is appended, also one that the constructor hides later.
        m_folders.append({ label, field, button });
    }
}

// Fills the first six places of m_folders, so it must run before buildProgramFoldersTab().
QWidget *OptionsDialog::buildFoldersTab()
{
    auto *tab = named(new QWidget(m_tabs), "FoldersTab");
    auto *layout = new QVBoxLayout(tab);
    m_useDefaultUserFolders
        = named(new QCheckBox(formText("Use default user folders"), tab), "useDefaultUserFoldersCB");
    layout->addWidget(m_useDefaultUserFolders);
    QGroupBox *group = formGroup(tab, "User Folders", "userFoldersGB");
    addFolderRows(group, true);
    layout->addWidget(group);
    // Indexing by FolderId works only after addFolderRows() has appended the user rows.
    m_folders.at(UserDocuments)
        .field->setWhatsThis(formText("This folder is where your documents are usually kept. When you click "
                                      "File->Open or File->Save As this folder will be shown."));
    m_folders.at(UserTemplates)
        .field->setWhatsThis(formText("This folder is where the template files are kept. This folder usually "
                                      "resides inside the Corvane program folder."));
    m_documentOptions = formGroup(tab, "Document Options", "documentOptionsGB");
    auto *documentLayout = new QVBoxLayout(m_documentOptions);
    m_autoFit = named(new QCheckBox(formText("Automatically fit idea map to window"), m_documentOptions),
        "autoFitIdeaMapToWindowCB");
    documentLayout->addWidget(m_autoFit);
    layout->addWidget(m_documentOptions);
    layout->addStretch();
    return tab;
}

// Relies on the user rows being in m_folders already. Examples is place 14, which exists only when
// six user rows come before the fourteen added here.
QWidget *OptionsDialog::buildProgramFoldersTab()
{
    auto *tab = named(new QWidget(m_tabs), "ProgramFoldersTab");
    auto *layout = new QVBoxLayout(tab);
    m_useDefaultProgramFolders
        = named(new QCheckBox(formText("&Use program folders configured during installation"), tab),
            "useDefaultProgramFoldersCB");
    layout->addWidget(m_useDefaultProgramFolders);
    QGroupBox *group = formGroup(tab, "Folders:", "programFoldersGB");
    addFolderRows(group, false);
    layout->addWidget(group);
    layout->addStretch();
    m_folders.at(Examples).field->setWhatsThis(
        formText("This folder is where the example files are kept. This folder usually "
                 "resides inside the Corvane program folder."));
    m_folders.at(BackgroundImages)
        .field->setWhatsThis(formText("This is the folder that holds background image files. This folder "
                                      "usually resides inside the Corvane program folder."));
    return tab;
}

// The file name group sits inside the autosave group, so disabling the outer one in the
// constructor covers both.
QWidget *OptionsDialog::buildAutosaveTab()
{
    auto *tab = named(new QWidget(m_tabs), "AutosaveTab");
    auto *layout = new QVBoxLayout(tab);
    m_autosaveGroup = formGroup(tab, "Autosave", "autosaveGroupBox");
    auto *groupLayout = new QVBoxLayout(m_autosaveGroup);
    m_autosave = named(new QCheckBox(formText("Enable Autosave"), m_autosaveGroup), "autosaveCheckBox");
    m_autosave->setWhatsThis(formText(
        "When autosave is enabled Corvane will create a copy of the document at the specified time "
        "intervals. "
        "The copy is a hidden file that resides next to the original document on disk. If the document is "
        "unnamed the autosave copy is stored in the default document folder. To restore an autosaved "
        "document "
        "just try to open the document, Corvane will detect that there is an autosave file and ask if you "
        "would like to restore it."));
    groupLayout->addWidget(m_autosave);
    // Created without a parent; addLayout() below hands it to the group's layout, which then owns
    // it.
    auto *intervalRow = new QHBoxLayout;
    m_intervalLabel
        = named(new QLabel(formText("Time between saves:"), m_autosaveGroup), "autosaveIntervalTextLabel");
    m_interval = named(new QSpinBox(m_autosaveGroup), "autosaveIntervalSecsSpinBox");
    // The spin box clamps to this range: a stored interval of 5 is shown as 10, and apply() then
    // stores 10. Set the range before the value, since the default maximum of 99 would cut a
    // longer interval.
    m_interval->setRange(10, 9999);
    m_intervalLabel->setBuddy(m_interval);
    intervalRow->addWidget(m_intervalLabel);
    intervalRow->addWidget(m_interval);
    intervalRow->addWidget(named(new QLabel(formText("seconds"), m_autosaveGroup), "textLabel1_2"));
    intervalRow->addStretch();
    groupLayout->addLayout(intervalRow);

    m_autoSaveToFolderGroup = formGroup(m_autosaveGroup, "Autosave File Name", "autoSaveToFolderGB");
    auto *folderLayout = new QGridLayout(m_autoSaveToFolderGroup);
    // Radio buttons with the same parent exclude each other, so this one and the next need no
    // button group.
    m_nextToFile
        = named(new QRadioButton(formText("N&ext to file, hidden and with \"~\" appended to file name."),
                    m_autoSaveToFolderGroup),
            "autoSaveToTwiddleFileRB");
    m_inFolder
        = named(new QRadioButton(formText("In &folder, using date and time to make unique file names."),
                    m_autoSaveToFolderGroup),
            "autoSaveToFolderRB");
    m_autoSaveFolderLabel
        = named(new QLabel(formText("Folder name (leave empty if next to file):"), m_autoSaveToFolderGroup),
            "autoSaveToFolderTL");
    m_autoSaveFolder = named(new QLineEdit(m_autoSaveToFolderGroup), "autoSaveToFolderNameLE");
    m_autoSaveFolderLabel->setBuddy(m_autoSaveFolder);
    m_browseAutoSaveFolder = named(
        new QPushButton(formText("&Browse..."), m_autoSaveToFolderGroup), "browseAutoSaveToFolderNamePB");
    folderLayout->addWidget(m_nextToFile, 0, 0, 1, 2);
    folderLayout->addWidget(m_inFolder, 1, 0, 1, 2);
    folderLayout->addWidget(m_autoSaveFolderLabel, 2, 0, 1, 2);
    folderLayout->addWidget(m_autoSaveFolder, 3, 0);
    folderLayout->addWidget(m_browseAutoSaveFolder, 3, 1);
    groupLayout->addWidget(m_autoSaveToFolderGroup);
    layout->addWidget(m_autosaveGroup);
    layout->addStretch();
    return tab;
}

// Creates each widget whatever features are on; the constructor hides groups afterwards, so
// loadValues() and apply() need no null checks.
QWidget *OptionsDialog::buildAppearanceTab()
{
    auto *tab = named(new QWidget(m_tabs), "AppearanceTab");
    auto *layout = new QVBoxLayout(tab);

    // Lays out a group that holds one labelled box. The stretch of 1 gives the box all the spare
    // width.
    const auto boxRow = [](QGroupBox *group, const char *labelText, const char *labelName, QComboBox *box) {
        auto *row = new QHBoxLayout(group);
        auto *label = named(new QLabel(formText(labelText), group), labelName);
        label->setBuddy(box);
        row->addWidget(label);
        row->addWidget(box, 1);
    };
    m_styleGroup = formGroup(tab, "Style", "guiStyleGroupBox");
    m_styleBox = named(new QComboBox(m_styleGroup), "guiStyleComboBox");
    m_styleBox->setWhatsThis(
        formText("The style affects the look and feel of the program. By default Corvane "
                 "will use the most advanced style available, but you can choose a "
                 "different one."));
    boxRow(m_styleGroup, "Current St&yle:", "textLabel2_6", m_styleBox);
    layout->addWidget(m_styleGroup);

    m_languageGroup = formGroup(tab, "User Interface Language", "languageGroupBox");
    m_languageBox = named(new QComboBox(m_languageGroup), "languageComboBox");
    m_languageBox->setWhatsThis(formText("You can choose a different language below. This choice affects all "
                                         "text displayed by the program as well as the helptext and example "
                                         "files."));
    boxRow(m_languageGroup, "Current &Language:", "textLabel1", m_languageBox);
    layout->addWidget(m_languageGroup);

    const auto fontRows = [](QGroupBox *group, QGridLayout *grid, int line, QComboBox *family,
                              QComboBox *size, const char *familyLabel, const char *sizeLabel) {
        auto *label = named(new QLabel(formText("F&ont:"), group), familyLabel);
        label->setBuddy(family);
        auto *sizeText = named(new QLabel(formText("S&ize:"), group), sizeLabel);
        sizeText->setBuddy(size);
        grid->addWidget(label, line, 0);
        grid->addWidget(family, line, 1);
        grid->addWidget(sizeText, line, 2);
        grid->addWidget(size, line, 3);
    };
    m_appFontGroup = formGroup(tab, "Application Font", "applicationFontGB");
    auto *appGrid = new QGridLayout(m_appFontGroup);
    m_useAppFont = named(
        new QCheckBox(formText("Customise A&pplication Font"), m_appFontGroup), "useApplicationFontCB");
    appGrid->addWidget(m_useAppFont, 0, 0, 1, 4);
    m_appFontFamily = named(new QComboBox(m_appFontGroup), "applicationFontFamilyCB");
    m_appFontSize = named(new QComboBox(m_appFontGroup), "applicationFontSizeCB");
    fontRows(m_appFontGroup, appGrid, 1, m_appFontFamily, m_appFontSize, "label_5", "label_6");
    layout->addWidget(m_appFontGroup);

    QGroupBox *toolTipGroup = formGroup(tab, "Tooltip Fonts", "toolTipFontGB");
    auto *toolTipGrid = new QGridLayout(toolTipGroup);
    m_toolTipFontFamily = named(new QComboBox(toolTipGroup), "toolTipFontFamilyCB");
    m_toolTipFontSize = named(new QComboBox(toolTipGroup), "toolTipFontSizeCB");
    fontRows(toolTipGroup, toolTipGrid, 0, m_toolTipFontFamily, m_toolTipFontSize, "label", "label_2");
    layout->addWidget(toolTipGroup);

    QGroupBox *textFieldGroup = formGroup(tab, "Text Field Font", "textFieldFontGB");
    auto *textFieldGrid = new QGridLayout(textFieldGroup);
    m_textFieldFontFamily = named(new QComboBox(textFieldGroup), "textFieldFontFamilyCB");
    m_textFieldFontSize = named(new QComboBox(textFieldGroup), "textFieldFontSizeCB");
    fontRows(
        textFieldGroup, textFieldGrid, 0, m_textFieldFontFamily, m_textFieldFontSize, "label_7", "label_8");
    layout->addWidget(textFieldGroup);

    m_iconSizeGroup = formGroup(tab, "Icon Size", "iconSizeBG");
    auto *iconLayout = new QHBoxLayout(m_iconSizeGroup);
    // Fetched once and scaled for each of the five samples.
    const QPixmap open = UIUtil::namedPixmap(QStringLiteral("Open"));
    // The count must match iconSizeNames and iconPictureSizes, and also the range check in
    // loadValues().
    for (int i = 0; i < 5; ++i) {
        const QString name = QLatin1String(iconSizeNames[i]);
        auto *button = new QRadioButton(formText(iconSizeNames[i]), m_iconSizeGroup);
        button->setObjectName(name + QLatin1String("RadioButton"));
        auto *picture = new QLabel(m_iconSizeGroup);
        picture->setObjectName(name + QLatin1String("PixmapLabel"));
        // Fixed, so that the row keeps its shape even when the picture is missing.
        picture->setFixedSize(iconPictureSizes[i], iconPictureSizes[i]);
        picture->setScaledContents(true);
        if (!open.isNull())
            picture->setPixmap(open.scaled(picture->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        iconLayout->addWidget(button);
        iconLayout->addWidget(picture);
        // The position in this list is the icon size that is stored, so the buttons must be
        // appended from tiny to huge.
        m_iconSizes.append(button);
    }
    layout->addWidget(m_iconSizeGroup);

    m_animateButtons
        = named(new QCheckBox(formText("Animate active buttons"), tab), "animateActionButtonsCheckBox");
    m_usesTextLabel
        = named(new QCheckBox(formText("Show Text underneath Toolbar buttons"), tab), "usesTextLabelCB");
    layout->addWidget(m_animateButtons);
    layout->addWidget(m_usesTextLabel);
    layout->addStretch();
    return tab;
}

// Offers the languages for which a translation file is installed. The folder is read once, when
// the page is built.
void OptionsDialog::fillLanguageBox()
{
    const QString folder = QDir::fromNativeSeparators(VeltoBase::AppEnv::instance()->translationsFolder());
    const QStringList files = QDir(folder).entryList({ QStringLiteral("*.qm") }, QDir::Files);
    for (const Language &language : languages()) {
        const QString code = QLatin1String(language.code);
        // US English is offered without a file. Every other entry, including "any" with its code
        // "uu", needs a "*.qm" file named for its code.
        if (code == QLatin1String("en_us") || hasTranslation(files, code))
            m_languageBox->addItem(tr(language.name), language.number);
    }
    // activated() is sent only for a choice by the user, not when code sets the index. qOverload
    // names the int version, as some Qt versions have a second one with a string.
    connect(m_languageBox, qOverload<int>(&QComboBox::activated), this, &OptionsDialog::languageSelect);
}

// Fills the box and m_styles side by side, so a box index is also an index into m_styles. Styles
// that are not enabled are left out of both, which keeps them in step.
void OptionsDialog::fillStyleBox()
{
    for (const QString &name : VeltoUtil::availableStyles()) {
        if (!FeatureManager::isGUIStyleEnabled(name))
            continue;
        m_styleBox->addItem(name);
        m_styles.append(name);
    }
    connect(m_styleBox, qOverload<int>(&QComboBox::activated), this, &OptionsDialog::guiStyleSelect);
}

void OptionsDialog::setSettingsContainer(UIUtil::SettingsContainer *container)
{
    // Gives null for a null container or one of another type; loadValues(), apply() and
    // resetToDefaults() then do nothing. The widgets are not refreshed here, which is why the
    // constructor calls loadValues() afterwards.
    m_options = dynamic_cast<OptionsSettingsContainer *>(container);
}

void OptionsDialog::loadFont(QComboBox *familyBox, QComboBox *sizeBox, const QFont &font)
{
    // A family or size the lists lack is added, so that applying keeps it.
    int family = familyBox->findText(font.family(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    // A font without a family keeps index -1, which leaves the box without a selection.
    if (family < 0 && !font.family().isEmpty()) {
        familyBox->addItem(font.family());
        family = familyBox->count() - 1;
    }
    familyBox->setCurrentIndex(family);
    // pointSize() is -1 for a font sized in pixels. The text is then empty and no size is
    // selected, which editedFont() takes as "keep the size".
    const QString size = font.pointSize() > 0 ? QString::number(font.pointSize()) : QString();
    int sizeIndex = sizeBox->findText(size, Qt::MatchExactly);
    // A size such as 13, which is not among Qt's standard sizes, is added at the end and not
    // sorted in.
    if (sizeIndex < 0 && !size.isEmpty()) {
        sizeBox->addItem(size);
        sizeIndex = sizeBox->count() - 1;
    }
    sizeBox->setCurrentIndex(sizeIndex);
}

// Starts from the stored font, so weight, slant and whatever else the page does not show survive;
// only family and size are replaced.
QFont OptionsDialog::editedFont(const QFont &stored, QComboBox *familyBox, QComboBox *sizeBox) const
{
    QFont font = stored;
    if (familyBox->currentIndex() >= 0)
        font.setFamily(familyBox->currentText());
    // With nothing selected the text is empty, toInt() reports failure and the stored size stays.
    bool ok = false;
    const int size = sizeBox->currentText().toInt(&ok);
    if (ok && size > 0)
        font.setPointSize(size);
    return font;
}

// Copies the options into the widgets. Since setChecked() does not send clicked(), the click
// handlers that enable dependent widgets are called here by hand.
void OptionsDialog::loadValues()
{
    if (!m_options)
        return;
    // Hidden rows are filled too, because apply() writes their fields as well.
    for (int i = 0; i < FolderCount; ++i)
        m_folders.at(i).field->setText(folderOf(m_options, folderRows[i]));
    m_useDefaultUserFolders->setChecked(m_options->useDefaultUserFolders());
    m_useDefaultProgramFolders->setChecked(m_options->useDefaultProgramFolders());
    m_autoFit->setChecked(m_options->autoFitIdeaMapToWindow());

    m_autosave->setChecked(storedBool(m_options, Option::AutoSaveFiles));
    m_interval->setValue(m_options->autoSaveIntervalSecs());
    autosaveClicked();
    const bool toFolder = storedBool(m_options, Option::AutoSaveToFolder);
    // Qt refuses to uncheck the checked button of an exclusive pair, so setting this one to false
    // may do nothing; checking the other one in the next line then clears it.
    m_inFolder->setChecked(toFolder);
    m_nextToFile->setChecked(!toFolder);
    m_autoSaveFolder->setText(m_options->autoSaveFolderName());
    autoSaveToFolderRBClicked();

    m_usesTextLabel->setChecked(storedBool(m_options, Option::UsesTextLabel));
    const int iconSize = m_options->iconSize();
    // A stored size of 7, for example, selects button 2, "normal". Without the range check at()
    // would go past the end of the list.
    m_iconSizes.at(iconSize >= 0 && iconSize < 5 ? iconSize : normalIconSize)->setChecked(true);
    m_animateButtons->setChecked(storedBool(m_options, Option::AnimateActionButtons));

    // Stays -1 when the stored style is not on offer. The box then shows no selection, and apply()
    // keeps the stored style unless the user picks one.
    m_chosenStyle = -1;
    const QString style = m_options->guiStyle();
    for (int i = 0; i < m_styles.size(); ++i) {
        if (m_styles.at(i) == style)
            m_chosenStyle = i;
    }
    m_styleBox->setCurrentIndex(m_chosenStyle);

    loadFont(m_appFontFamily, m_appFontSize, storedFont(m_options, Option::AppFont));
    loadFont(m_toolTipFontFamily, m_toolTipFontSize, storedFont(m_options, Option::ToolTipFont));
    loadFont(m_textFieldFontFamily, m_textFieldFontSize, storedFont(m_options, Option::TextFieldFont));
    m_useAppFont->setChecked(m_options->useAppFont());
    useAppFontClicked();

    // Both need the default check boxes set above, as they read their state from them.
    updateProgramFolderWidgets();
    updateUserFolderWidgets();
}

// Stores the text of one field through the row's setter, an empty text included. It goes by the
// check box on the page, not by the stored option, so a switch made in this session counts at
// once.
void OptionsDialog::writeFolder(int id)
{
    const FolderRowDef &row = folderRows[id];
    // While the defaults are in use the fields only show them; the user's own folders stay stored.
    const QCheckBox *useDefaults = row.user ? m_useDefaultUserFolders : m_useDefaultProgramFolders;
    if (useDefaults->isChecked())
        return;
    (m_options->*row.set)(m_folders.at(id).field->text());
}

// Writes the page back in a fixed order and finds out on the way whether a restart is needed. Each
// comparison with an option must come before the line that stores it. Between them the four lists
// of folders name each FolderId once; one left out would never be saved.
void OptionsDialog::apply()
{
    if (!m_options)
        return;
    // BackgroundImages is a program folder, so writeFolder() checks the other check box for it. A
    // folder in this list or the next two calls is already stored when the restart comparison
    // runs, so it must not be marked needsRestart.
    for (int id : { UserDocuments, UserTemplates, UserStyles, BackgroundImages, TempFiles })
        writeFolder(id);
    m_options->setAutoFitIdeaMapToWindow(m_autoFit->isChecked());

    m_options->setAutoSaveFiles(m_autosave->isChecked());
    m_options->setAutoSaveIntervalSecs(m_interval->value());
    m_options->setAutoSaveToFolder(m_inFolder->isChecked());
    m_options->setAutoSaveFolderName(m_autoSaveFolder->text());
    writeFolder(UserPhraseBank);
    writeFolder(UserDictionaries);

    m_options->setAnimateActionButtons(m_animateButtons->isChecked());
    m_options->setUsesTextLabel(m_usesTextLabel->isChecked());
    // Used if no button is checked. An out-of-range size that was loaded as 2 differs from the
    // stored one, so it asks for a restart and is then replaced by 2.
    int iconSize = normalIconSize;
    for (int i = 0; i < m_iconSizes.size(); ++i) {
        if (m_iconSizes.at(i)->isChecked())
            iconSize = i;
    }
    bool restart = iconSize != m_options->iconSize();
    m_options->setIconSize(iconSize);
    // False while m_chosenStyle is -1, so a stored style that was not on offer is not overwritten.
    // The style is applied right away and does not count towards the restart.
    if (m_chosenStyle >= 0 && m_chosenStyle < m_styles.size()) {
        m_options->setGuiStyle(m_styles.at(m_chosenStyle));
        VeltoUtil::applyStyle(m_styles.at(m_chosenStyle));
    }
    // The stored font is read before the setter is called, so the edited one is built on the old
    // value.
    m_options->setToolTipFont(
        editedFont(storedFont(m_options, Option::ToolTipFont), m_toolTipFontFamily, m_toolTipFontSize));
    m_options->setTextFieldFont(
        editedFont(storedFont(m_options, Option::TextFieldFont), m_textFieldFontFamily, m_textFieldFontSize));
    // Only switching the application font on or off is compared here; once restart is true the
    // later tests cannot clear it.
    restart = restart || m_useAppFont->isChecked() != m_options->useAppFont();
    m_options->setUseAppFont(m_useAppFont->isChecked());
    m_options->setAppFont(editedFont(storedFont(m_options, Option::AppFont), m_appFontFamily, m_appFontSize));

    // While the installation's folders are in use the fields are not, whatever they show.
    const bool ownProgramFolders = !m_useDefaultProgramFolders->isChecked();
    // Must run before the list below stores the fields, or each field would equal its option. Six
    // rows are marked: the main program, documentation, tips, shapes, fonts and examples folders.
    for (int i = 0; i < FolderCount; ++i) {
        if (ownProgramFolders && folderRows[i].needsRestart
            && m_folders.at(i).field->text() != folderOf(m_options, folderRows[i]))
            restart = true;
    }
    // Changing between the installation's folders and own ones asks for a restart even if no path
    // differs.
    restart = restart || m_useDefaultProgramFolders->isChecked() != m_options->useDefaultProgramFolders();

    for (int id : { MainProgram, ProgramData, Documentation, Tips, Animations, Examples, Shapes, Fonts,
             Dictionaries, SubjectDictionaries })
        writeFolder(id);
    m_options->setUseDefaultProgramFolders(m_useDefaultProgramFolders->isChecked());
    m_options->setUseDefaultUserFolders(m_useDefaultUserFolders->isChecked());
    for (int id : { ProgramTemplates, ProgramStyles, PhraseBank })
        writeFolder(id);
    // Also called with false, so the result describes this apply() and not an earlier one.
    setNeedsRestart(restart);
}

// Acts on the stored options, not on the widgets, and does nothing without a container.
void OptionsDialog::resetToDefaults()
{
    if (m_options)
        m_options->restoreDefaults();
}

QString OptionsDialog::helpPage() const
{
    // The page name goes through tr(), so a translation can name its own page; the second text is
    // a hint that tells this entry apart.
    return tr("general_options.html", "web page explaining the general options");
}

// Takes the tab order of the constructor. With four tabs 0 to 3 are valid; -1 or 4 returns false
// and leaves the current tab.
bool OptionsDialog::setCurrentSubPage(int index)
{
    if (index < 0 || index >= m_tabs->count())
        return false;
    m_tabs->setCurrentIndex(index);
    return true;
}

bool OptionsDialog::mayShow()
{
    // The decision is left to optionsPageAccess(), which gets the environment's protection setting
    // for the general options.
    return optionsPageAccess(VeltoBase::AppEnv::instance()->protectToolsOptionsGeneral());
}

// row is a FolderId value. The chooser gets the current text of the field, and the result is only
// shown there until apply() stores it.
void OptionsDialog::browseFolder(int row, const QString &title)
{
    QLineEdit *field = m_folders.at(row).field;
    const QString folder = UIUtil::FileDialog::getExistingDirectory(
        VeltoBase::AppEnv::instance()->restrictFileDialog(), this, title, field->text());
    if (!folder.isEmpty())
        field->setText(folder);
}

void OptionsDialog::updateFolderWidgets(bool user, bool useDefaults)
{
    for (int i = 0; i < FolderCount; ++i) {
        if (folderRows[i].user != user)
            continue;
        // Read-only and not disabled, so the path can still be selected and copied; only the
        // button is disabled.
        m_folders.at(i).field->setReadOnly(useDefaults);
        m_folders.at(i).button->setEnabled(!useDefaults);
    }
}

void OptionsDialog::updateUserFolderWidgets()
{
    updateFolderWidgets(true, m_useDefaultUserFolders->isChecked());
}

void OptionsDialog::updateProgramFolderWidgets()
{
    updateFolderWidgets(false, m_useDefaultProgramFolders->isChecked());
}

// Runs after the box has changed state, so unticking it warns and ticking it does not. The warning
// only informs: the fields are unlocked as soon as it is closed.
void OptionsDialog::useDefaultUserFoldersClicked()
{
    if (!m_useDefaultUserFolders->isChecked())
        UIUtil::warningMessage(this, tr("Warning"), tr("These settings should normally not be changed."));
    updateUserFolderWidgets();
}

void OptionsDialog::useDefaultProgramFoldersClicked()
{
    if (!m_useDefaultProgramFolders->isChecked())
        UIUtil::warningMessage(this, tr("Warning"), tr("These settings should normally not be changed."));
    updateProgramFolderWidgets();
}

// Brings the interval widgets in line with the check box; called on a click and by loadValues().
void OptionsDialog::autosaveClicked()
{
    m_intervalLabel->setEnabled(m_autosave->isChecked());
    m_interval->setEnabled(m_autosave->isChecked());
}

// Connected to both radio buttons. It reads the state of one of them, which is enough since
// exactly one is checked after loading.
void OptionsDialog::autoSaveToFolderRBClicked()
{
    const bool inFolder = m_inFolder->isChecked();
    m_autoSaveFolderLabel->setEnabled(inFolder);
    m_autoSaveFolder->setEnabled(inFolder);
    m_browseAutoSaveFolder->setEnabled(inFolder);
}

// The boxes keep their selection while disabled, and apply() stores that font even when its use is
// switched off.
void OptionsDialog::useAppFontClicked()
{
    m_appFontFamily->setEnabled(m_useAppFont->isChecked());
    m_appFontSize->setEnabled(m_useAppFont->isChecked());
}

// Only remembers the choice; the program changes its style in apply(). An index outside m_styles
// leaves the earlier choice in place.
void OptionsDialog::guiStyleSelect(int index)
{
    if (index >= 0 && index < m_styles.size())
        m_chosenStyle = index;
}

void OptionsDialog::languageSelect(int index)
{
    // Takes the number from the item data, because the row depends on which languages were found:
    // Czech gives 12 wherever it stands in the box.
    if (index >= 0 && index < m_languageBox->count())
        m_chosenLanguage = m_languageBox->itemData(index).toInt();
}

} // namespace Velto::OptionsUI
