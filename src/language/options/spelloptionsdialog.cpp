/*
 * Provides the settings page for spelling: the main dictionary, the subject dictionaries and the
 * personal word list, and the factory that offers the page to the settings window. loadValues()
 * fills the controls from the settings and the folders on disk, and apply() writes the choices
 * back. The personal list follows its file name: each change of the name field reads that file
 * into m_words, and m_wordListChanged tells whether the list was edited since. The list reaches
 * the disk through savePersonalDictionaryFile(), called by its button or by apply() after a
 * question.
 */
#include "language/options/spelloptionsdialog.h"

#include "app/env/appenv.h"
#include "app/settings/settingsuimanager.h"
#include "foundation/features/featuremanager.h"
#include "foundation/io/fileutils.h"
#include "io/native/xmldocimporter.h"
#include "language/options/spelldictionaryinfo.h"
#include "language/spelling/spellmanager.h"
#include "language/spelling/spellsettingscontainer.h"
#include "widgets/animation/mousecursorhandle.h"
#include "widgets/delegates/checkboxdelegate.h"
#include "widgets/delegates/radiobuttondelegate.h"
#include "widgets/filedialog.h"
#include "widgets/messageboxes.h"
#include "widgets/models/checklistmodel.h"
#include "widgets/namedpixmap.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringListModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace Velto::SpellOptionsUI {

namespace {

constexpr int spellCheckerFeature = 58;
constexpr int subjectDictionariesFeature = 59;
// The one factory in use. Its constructor sets this and its destructor clears it, so create() can
// tell whether one exists.
SpellOptionsSubDialogFactory *spellPageFactory = nullptr;

bool featureOn(int number)
{
    return FeatureMan::FeatureManager::isFeatureEnabled(number);
}

// Makes a label with a read-only field and hands both back through the reference parameters. The
// returned row still has to be put into the tab's layout. The buddy link lets the "&" shortcut in
// the label's text lead to the field.
QWidget *folderRow(
    QWidget *tab, QLabel *&label, QLineEdit *&edit, const char *labelName, const char *editName)
{
    auto *row = new QWidget(tab);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    label = new QLabel(row);
    label->setObjectName(QLatin1String(labelName));
    edit = new QLineEdit(row);
    edit->setObjectName(QLatin1String(editName));
    edit->setReadOnly(true);
    label->setBuddy(edit);
    layout->addWidget(label);
    layout->addWidget(edit);
    return row;
}

} // namespace

// Builds the three tabs, each as a page with its own layout, and sets the keyboard order across
// them. The object names match the member names.
void Ui::SpellOptionsDialogBase::setupUi(QWidget *form)
{
    if (form->objectName().isEmpty())
        form->setObjectName(QStringLiteral("SpellOptionsDialogBase"));
    form->resize(415, 323);
    auto *layout = new QVBoxLayout(form);
    tabWidget = new QTabWidget(form);
    tabWidget->setObjectName(QStringLiteral("tabWidget"));
    layout->addWidget(tabWidget);

    generalOptionsTab = new QWidget();
    generalOptionsTab->setObjectName(QStringLiteral("generalOptionsTab"));
    auto *general = new QVBoxLayout(generalOptionsTab);
    general->addWidget(folderRow(generalOptionsTab, dictionariesFolderTL, dictionariesFolderLE,
        "dictionariesFolderTL", "dictionariesFolderLE"));
    dictionariesTV = new QTableView(generalOptionsTab);
    dictionariesTV->setObjectName(QStringLiteral("dictionariesTV"));
    general->addWidget(dictionariesTV);
    // The tabs are added without a title; retranslateUi() supplies it at the end.
    tabWidget->addTab(generalOptionsTab, QString());

    dictionariesTab = new QWidget();
    dictionariesTab->setObjectName(QStringLiteral("dictionariesTab"));
    auto *subject = new QVBoxLayout(dictionariesTab);
    subject->addWidget(folderRow(dictionariesTab, subjectDictionariesFolderTL, subjectDictionariesFolderLE,
        "subjectDictionariesFolderTL", "subjectDictionariesFolderLE"));
    subjectDictionariesTV = new QTableView(dictionariesTab);
    subjectDictionariesTV->setObjectName(QStringLiteral("subjectDictionariesTV"));
    subject->addWidget(subjectDictionariesTV);
    tabWidget->addTab(dictionariesTab, QString());

    personalDictionariesTab = new QWidget();
    personalDictionariesTab->setObjectName(QStringLiteral("personalDictionariesTab"));
    auto *personal = new QVBoxLayout(personalDictionariesTab);
    auto *fileRow = new QHBoxLayout();
    personalDictionaryFileNameTL = new QLabel(personalDictionariesTab);
    personalDictionaryFileNameTL->setObjectName(QStringLiteral("personalDictionaryFileNameTL"));
    personalDictionaryFileNameLE = new QLineEdit(personalDictionariesTab);
    personalDictionaryFileNameLE->setObjectName(QStringLiteral("personalDictionaryFileNameLE"));
    personalDictionaryFileNameTL->setBuddy(personalDictionaryFileNameLE);
    browsePersonalDictionaryFilePB = new QPushButton(personalDictionariesTab);
    browsePersonalDictionaryFilePB->setObjectName(QStringLiteral("browsePersonalDictionaryFilePB"));
    savePersonalDictionaryFilePB = new QPushButton(personalDictionariesTab);
    savePersonalDictionaryFilePB->setObjectName(QStringLiteral("savePersonalDictionaryFilePB"));
    fileRow->addWidget(personalDictionaryFileNameTL);
    fileRow->addWidget(personalDictionaryFileNameLE);
    fileRow->addWidget(browsePersonalDictionaryFilePB);
    fileRow->addWidget(savePersonalDictionaryFilePB);
    personal->addLayout(fileRow);
    personalDictionaryLV = new QListView(personalDictionariesTab);
    personalDictionaryLV->setObjectName(QStringLiteral("personalDictionaryLV"));
    personalDictionaryLV->setViewMode(QListView::IconMode);
    // Icon mode would let the user drag the items about; static movement keeps the words in their
    // flow from left to right.
    personalDictionaryLV->setMovement(QListView::Static);
    personalDictionaryLV->setFlow(QListView::LeftToRight);
    personalDictionaryLV->setWrapping(true);
    // The words are laid out afresh whenever the view is resized, so the wrapping follows its
    // width.
    personalDictionaryLV->setResizeMode(QListView::Adjust);
    personal->addWidget(personalDictionaryLV);
    auto *buttons = new QHBoxLayout();
    buttons->addStretch(1);
    addWordPB = new QPushButton(personalDictionariesTab);
    addWordPB->setObjectName(QStringLiteral("addWordPB"));
    deleteWordPB = new QPushButton(personalDictionariesTab);
    deleteWordPB->setObjectName(QStringLiteral("deleteWordPB"));
    buttons->addWidget(addWordPB);
    buttons->addWidget(deleteWordPB);
    buttons->addStretch(1);
    personal->addLayout(buttons);
    tabWidget->addTab(personalDictionariesTab, QString());

    QWidget::setTabOrder(tabWidget, dictionariesFolderLE);
    QWidget::setTabOrder(dictionariesFolderLE, dictionariesTV);
    QWidget::setTabOrder(dictionariesTV, subjectDictionariesFolderLE);
    QWidget::setTabOrder(subjectDictionariesFolderLE, subjectDictionariesTV);
    QWidget::setTabOrder(subjectDictionariesTV, personalDictionaryFileNameLE);
    QWidget::setTabOrder(personalDictionaryFileNameLE, browsePersonalDictionaryFilePB);
    QWidget::setTabOrder(browsePersonalDictionaryFilePB, savePersonalDictionaryFilePB);
    QWidget::setTabOrder(savePersonalDictionaryFilePB, personalDictionaryLV);
    QWidget::setTabOrder(personalDictionaryLV, addWordPB);
    QWidget::setTabOrder(addWordPB, deleteWordPB);
    tabWidget->setCurrentIndex(0);
    retranslateUi(form);
}

void Ui::SpellOptionsDialogBase::retranslateUi(QWidget *form)
{
    const char *context = "SpellOptionsDialogBase";
    form->setWindowTitle(QCoreApplication::translate(context, "Spelling Options"));
    dictionariesFolderTL->setText(QCoreApplication::translate(context, "&Folder:"));
    subjectDictionariesFolderTL->setText(QCoreApplication::translate(context, "&Folder:"));
    personalDictionaryFileNameTL->setText(QCoreApplication::translate(context, "Dictionary file:"));
    browsePersonalDictionaryFilePB->setText(QCoreApplication::translate(context, "&Browse..."));
    savePersonalDictionaryFilePB->setText(QCoreApplication::translate(context, "&Save"));
    addWordPB->setText(QCoreApplication::translate(context, "&Add Word"));
    deleteWordPB->setText(QCoreApplication::translate(context, "D&elete Word"));
    // Each tab is looked up by its page, so the text does not depend on the tab's position.
    tabWidget->setTabText(
        tabWidget->indexOf(generalOptionsTab), QCoreApplication::translate(context, "D&ictionaries"));
    tabWidget->setTabText(tabWidget->indexOf(dictionariesTab),
        QCoreApplication::translate(context, "S&ubject Specific Dictionaries"));
    tabWidget->setTabText(tabWidget->indexOf(personalDictionariesTab),
        QCoreApplication::translate(context, "&Personal Word List"));
}

// The order matters here: the controls must exist before they are connected, and both the settings
// and the connection of the name field must be in place before loadValues(), which relies on that
// connection to read the word list.
SpellOptionsDialog::SpellOptionsDialog(
    UIUtil::SettingsContainer *container, QObject *document, QWidget *parent)
    : QWidget(parent)
    , m_dictionaries(new UIUtil::CheckListModel(this, 1, 3))
    , m_subjects(new UIUtil::CheckListModel(this, 1, 1))
    , m_words(new QStringListModel(this))
{
    setDocument(document);
    setupUi(this);
    setSettingsContainer(container);
    connect(browsePersonalDictionaryFilePB, &QPushButton::clicked, this,
        &SpellOptionsDialog::browsePersonalDictionaryFile);
    connect(savePersonalDictionaryFilePB, &QPushButton::clicked, this,
        &SpellOptionsDialog::savePersonalDictionaryFile);
    connect(addWordPB, &QPushButton::clicked, this, &SpellOptionsDialog::addWord);
    connect(deleteWordPB, &QPushButton::clicked, this, &SpellOptionsDialog::deleteWord);
    connect(personalDictionaryFileNameLE, &QLineEdit::textChanged, this,
        &SpellOptionsDialog::readPersonalDictionaryFile);
    // An edited word changes the list as much as an added one.
    connect(m_words, &QAbstractItemModel::dataChanged, this, [this] { m_wordListChanged = true; });

    // This feature governs both tables, the main dictionaries as well as the subject ones. Without
    // it they get no model here, although loadValues() still fills the models.
    if (featureOn(subjectDictionariesFeature)) {
        m_dictionaries->setCheckColumnHeader(0, tr("Selected?"), tr("Select the dictionary to be used."));
        m_dictionaries->setTextColumnHeader(0, tr("Folder"));
        m_dictionaries->setTextColumnHeader(1, tr("Language"), tr("Detailed Description of the Dictionary"));
        m_dictionaries->setTextColumnHeader(2, tr("Comment"), tr("Comments"));
        m_dictionaries->setUserCheckable(true);
        // A single dictionary can be in use, so the rows exclude each other and the column is
        // drawn with radio buttons.
        m_dictionaries->setExclusive(true);
        dictionariesTV->setModel(m_dictionaries);
        // The folder name is not shown, yet it stays in the row as its first text: it is what
        // loadValues() compares with the stored dictionary.
        dictionariesTV->setColumnHidden(FolderColumn, true);
        dictionariesTV->horizontalHeader()->setStretchLastSection(true);
        auto *radio = new UIUtil::RadioButtonDelegate(dictionariesTV);
        radio->addColumn(SelectedColumn);
        dictionariesTV->setItemDelegateForColumn(SelectedColumn, radio);

        m_subjects->setCheckColumnHeader(
            0, tr("Enabled?"), tr("Select whether this subject dictionary is enabled."));
        m_subjects->setTextColumnHeader(0, tr("Subject Dictionary"), tr("Subject Dictionary file name"));
        m_subjects->setUserCheckable(true);
        subjectDictionariesTV->setModel(m_subjects);
        subjectDictionariesTV->horizontalHeader()->setStretchLastSection(true);
        auto *box = new UIUtil::CheckBoxDelegate(subjectDictionariesTV);
        box->addColumn(0);
        subjectDictionariesTV->setItemDelegateForColumn(0, box);
    } else {
        // Removing the tab does not delete its page, so loadValues() can still write to the folder
        // field on it.
        tabWidget->removeTab(tabWidget->indexOf(dictionariesTab));
    }
    personalDictionaryLV->setModel(m_words);
    loadValues();
}

SpellOptionsDialog::~SpellOptionsDialog() = default;

// The cast gives null for a missing container or one of another kind. loadValues() then falls back
// on spellSettings(), and apply() stores nothing.
void SpellOptionsDialog::setSettingsContainer(UIUtil::SettingsContainer *container)
{
    m_settings = dynamic_cast<SpellSettingsContainer *>(container);
}

// The list as it stands in the view, without the tidying that cleanWords() does for reading and
// saving.
QStringList SpellOptionsDialog::words() const
{
    return m_words->stringList();
}

// Keeps the first word of each entry, so "  colour scheme " gives "colour". Entries shorter than
// two characters are dropped, among them the blank that addWord() puts in. The result has no
// duplicates and is sorted by character code, which places "Zebra" before "apple".
QStringList SpellOptionsDialog::cleanWords(const QStringList &entries)
{
    QStringList words;
    for (const QString &entry : entries) {
        const QString word = entry.trimmed().section(QRegularExpression(QStringLiteral("\\s")), 0, 0);
        if (word.size() >= 2)
            words.append(word);
    }
    words.removeDuplicates();
    std::sort(words.begin(), words.end());
    return words;
}

// Shows the stored settings, replacing whatever the controls held. It can run again at any time,
// since each table is refilled from scratch and the word list is read anew.
void SpellOptionsDialog::loadValues()
{
    UIUtil::MouseCursorHandle waitCursor;
    VeltoBase::AppEnv *env = VeltoBase::AppEnv::instance();
    SpellSettingsContainer *spelling = m_settings ? m_settings : spellSettings();
    const QString current = spelling ? spelling->dictionary() : QString();

    const QString folder = env ? env->dictionariesFolder() : QString();
    dictionariesFolderLE->setText(folder);
    QList<std::pair<bool, QStringList>> rows;
    const QDir dictionaries(folder);
    // An empty path has to be ruled out by itself, because QDir takes it for the current
    // directory, which exists.
    if (!folder.isEmpty() && dictionaries.exists()) {
        for (const QString &name : dictionaries.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            const QString infoPath = dictionaries.filePath(name + QLatin1String("/info.xml"));
            // The info file is what marks a folder as a dictionary; folders without one are passed
            // over.
            if (!QFileInfo(infoPath).isFile())
                continue;
            SpellDictionaryInfo info;
            info.read(infoPath);
            // An info file that cannot be parsed still gives a row, with the folder name and empty
            // texts. The row whose name equals the stored dictionary is the checked one.
            rows.append({ name == current, { name, info.longtitle, info.comment } });
        }
    }
    // Empties the table first, or a second load would list each dictionary twice.
    m_dictionaries->setItems({}, {});
    for (const auto &row : qAsConst(rows))
        m_dictionaries->addItem(row.first, row.second);

    const QString subjectFolder = env ? env->subjectDictionariesFolder() : QString();
    subjectDictionariesFolderLE->setText(subjectFolder);
    QStringList patterns { QStringLiteral("*.txt"), QStringLiteral("*.dic"), QStringLiteral("*.csv") };
    for (const QString &extension : Persistence::nativeExtensions())
        patterns.prepend(QLatin1String("*.") + extension);
    const QDir subjects(subjectFolder);
    // The same guard against an empty path as for the main dictionaries: without it the files of
    // the current directory would be listed.
    const QStringList names = !subjectFolder.isEmpty() && subjects.exists()
        ? subjects.entryList(patterns, QDir::Files | QDir::Readable, QDir::Name)
        : QStringList();
    m_subjects->setItems(names, spelling ? spelling->subjectDictionariesList() : QStringList());

    const QString personal = spelling ? spelling->personalDictionaryFileName() : QString();
    // setText() emits textChanged only when the text really changes, and that signal is what reads
    // the file. With the name already in the field, the list has to be read directly.
    if (personalDictionaryFileNameLE->text() == personal)
        readPersonalDictionaryFile(personal);
    else
        personalDictionaryFileNameLE->setText(personal);
}

// Stores the choices first and deals with the word list last, because saving it may need an answer
// from the user. Without a settings container of the right kind nothing happens at all, and no
// question is asked.
void SpellOptionsDialog::apply()
{
    if (!m_settings)
        return;
    UIUtil::MouseCursorHandle waitCursor;
    // Without the feature the tables are not shown, and the stored choices stay as they are.
    if (featureOn(subjectDictionariesFeature)) {
        // With no row checked, value(0) gives an empty string and that is stored.
        m_settings->setDictionary(m_dictionaries->checkedItems().value(0));
        m_settings->setSubjectDictionariesList(m_subjects->checkedItems());
    }
    const QString fileName = personalDictionaryFileNameLE->text();
    // Stored even when the word list is not saved afterwards, so the choice of file does not
    // depend on the answer below.
    m_settings->setPersonalDictionaryFileName(fileName);
    if (!m_wordListChanged)
        return;
    const auto answer = UIUtil::questionMessage(this, tr("Save Personal Word List?"),
        tr("Personal Word List has changed. Save?"), QMessageBox::Save | QMessageBox::Discard,
        QMessageBox::Discard);
    // Ends here on Discard and also when the save fails, which has then been reported already. The
    // settings stored above stay in force either way.
    if (answer != QMessageBox::Save || !savePersonalDictionaryFile())
        return;
    // The same name again still tells the spell manager to read the saved list.
    m_settings->setPersonalDictionaryFileName(QString());
    m_settings->setPersonalDictionaryFileName(fileName);
}

// Resets the stored preferences and leaves the controls alone; loadValues() is what carries stored
// values into them.
void SpellOptionsDialog::resetToDefaults()
{
    if (m_settings)
        m_settings->resetPreferences();
}

QString SpellOptionsDialog::helpPage() const
{
    //: the html page to be shown for spelling options
    return tr("spell_options.html");
}

// Takes a fixed number: 0 for the main dictionaries, 1 for the subject ones, 2 for the personal
// list. Without the subject tab, 2 still opens the personal list, though its position is then 1,
// and 1 returns false.
bool SpellOptionsDialog::setCurrentSubPage(int index)
{
    if (index < 0)
        return false;
    // The tab numbers stay those of the full page when the subject tab is left out.
    QWidget *tabs[] = { generalOptionsTab, dictionariesTab, personalDictionariesTab };
    // The range test has to come first, as it keeps the array from being read past its end.
    if (index >= 3 || tabWidget->indexOf(tabs[index]) < 0)
        return false;
    tabWidget->setCurrentWidget(tabs[index]);
    return true;
}

// Runs on every change of the name field, typing included, so half-typed names are normal input. A
// name that leads to no file, or to one that is too large, gives an empty list. The list in the
// view is replaced as a whole, edits included.
void SpellOptionsDialog::readPersonalDictionaryFile(const QString &fileName)
{
    QStringList lines;
    const QFileInfo info(fileName);
    if (!fileName.isEmpty() && info.isFile() && info.size() <= SpellMan::SpellManager::LargestWordFile)
        lines = Util::readTextLinesUtf8(fileName, SpellMan::SpellManager::PersonalListLineLimit - 1);
    m_words->setStringList(cleanWords(lines));
    // Cleared after the list is set, because what is shown now comes from the file and there is
    // nothing to save.
    m_wordListChanged = false;
}

// Writes the cleaned words in UTF-8, one to a line, and returns whether that worked. The view
// keeps its entries as they are, so a placeholder or a second word in an entry stays visible there
// although the file does not get it.
bool SpellOptionsDialog::savePersonalDictionaryFile()
{
    const QString fileName = personalDictionaryFileNameLE->text();
    QString text;
    for (const QString &word : cleanWords(m_words->stringList()))
        text += word + QLatin1Char('\n');
    // The tests run from left to right and stop at the first failure: the folder is created only
    // for a usable name, and the file is written only once its folder exists. Whichever step
    // fails, the user gets the same message.
    if (fileName.isEmpty() || QFileInfo(fileName).isDir()
        || !QDir().mkpath(QFileInfo(fileName).absolutePath())
        || !Util::writeTextFile(fileName, text, QByteArrayLiteral("UTF-8"), false)) {
        UIUtil::warningMessage(this, tr("Failed to save personal word list"),
            tr("Failed to save personal word list in file %1").arg(fileName), QMessageBox::Ok);
        return false;
    }
    return true;
}

void SpellOptionsDialog::browsePersonalDictionaryFile()
{
    VeltoBase::AppEnv *env = VeltoBase::AppEnv::instance();
    const bool restricted = env && env->restrictFileDialog();
    const QString fileName = UIUtil::FileDialog::getOpenFileName(restricted, this,
        tr("Choose the personal dictionary file."), personalDictionaryFileNameLE->text(), QString());
    // An empty name means that no file was chosen, and the current one stays. Setting a new name
    // reads its list through the textChanged connection.
    if (!fileName.isEmpty())
        personalDictionaryFileNameLE->setText(fileName);
}

// Appends an entry and opens it for editing straight away. The entry needs a place in the list
// before it can be edited, so it starts as a single blank. If the user leaves it so, cleanWords()
// drops it when the list is saved.
void SpellOptionsDialog::addWord()
{
    const int row = m_words->rowCount();
    m_words->insertRows(row, 1);
    const QModelIndex index = m_words->index(row);
    m_words->setData(index, QStringLiteral(" "));
    personalDictionaryLV->setCurrentIndex(index);
    personalDictionaryLV->edit(index);
    m_wordListChanged = true;
}

void SpellOptionsDialog::deleteWord()
{
    const QModelIndex current = personalDictionaryLV->currentIndex();
    if (!current.isValid())
        return;
    m_words->removeRows(current.row(), 1);
    // Removing a row does not emit dataChanged, so the constructor's connection does not notice it
    // and the flag is set by hand.
    m_wordListChanged = true;
}

// The object records itself, which is why create() can drop the result of new.
SpellOptionsSubDialogFactory::SpellOptionsSubDialogFactory()
{
    spellPageFactory = this;
}

SpellOptionsSubDialogFactory::~SpellOptionsSubDialogFactory()
{
    // The test keeps the destruction of a second instance from clearing the pointer to the one
    // still in use.
    if (spellPageFactory == this)
        spellPageFactory = nullptr;
}

QString SpellOptionsSubDialogFactory::title() const
{
    return QCoreApplication::translate("Velto::SpellOptionsUI::SpellOptionsSubDialogFactory", "Spellchecker");
}

QPixmap SpellOptionsSubDialogFactory::pixmap() const
{
    return UIUtil::namedPixmap(QStringLiteral("Spellcheck"));
}

// Depends on the spell checker's own feature, separate from the one that governs the dictionary
// tables inside the page.
bool SpellOptionsSubDialogFactory::isEnabled() const
{
    return featureOn(spellCheckerFeature);
}

// A container that did not come from createSettingsContainer() may be of another kind; the page
// then opens but cannot apply anything. The page belongs to its parent widget.
VeltoUtil::SettingsSubDialog *SpellOptionsSubDialogFactory::createPage(
    UIUtil::SettingsContainer *container, QObject *document, QWidget *parent)
{
    return new SpellOptionsDialog(container, document, parent);
}

// Makes the kind of container that the page's cast in setSettingsContainer() expects. No pointer
// to it is kept here.
UIUtil::SettingsContainer *SpellOptionsSubDialogFactory::createSettingsContainer(
    Util::VariableContainer *variables, Util::VariableDefTable *definitions)
{
    return new SpellSettingsContainer(variables, definitions);
}

// Calling this again while a factory exists changes nothing.
void SpellOptionsSubDialogFactory::create()
{
    // The singleton registry deletes it at shut-down.
    if (!spellPageFactory)
        new SpellOptionsSubDialogFactory();
}

// Hands over the function, not a factory: the object comes into being when create() is called.
void registerSpellOptionsPage()
{
    SettingsUI::SettingsUIManager::addPageFactoryCreator(&SpellOptionsSubDialogFactory::create);
}

} // namespace Velto::SpellOptionsUI
