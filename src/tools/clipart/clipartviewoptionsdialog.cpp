/*
 * Builds the options page of the clip-art viewer and moves values between its controls and the
 * clip-art settings container. The constructor lays out the controls, takes the container and
 * fills the controls through loadValues, which also records what they then show. Edits stay in the
 * controls until apply compares them with that record and writes the differences to the container.
 * The language goes by way of m_languageIndex, a position shared by the code list and the combo
 * box. A factory object, made on demand by a creator given to the settings manager, offers the
 * page and makes its container.
 */
#include "tools/clipart/clipartviewoptionsdialog.h"

#include "app/env/appenv.h"
#include "app/settings/settingsuimanager.h"
#include "foundation/features/featuremanager.h"
#include "tools/clipart/clipartviewoptionssettingscontainer.h"
#include "widgets/filedialog.h"
#include "widgets/namedpixmap.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QSpinBox>
#include <QVBoxLayout>

namespace Velto::ClipartViewOptionsUI {

namespace {

// Decides in isEnabled whether the page is offered.
constexpr int clipartViewerFeature = 64;
// Without this feature the constructor hides the language row and leaves m_languageCodes empty.
constexpr int clipartTranslateFeature = 65;
// Switches the page title from "Clipart Viewer" to "Symbol Viewer".
constexpr int renameClipartFeature = 67;

// Set by the factory's constructor and cleared by its destructor; create looks here before it
// makes a factory.
ClipartViewOptionsSubDialogFactory *clipartPageFactory = nullptr;

// Must stay in step with clipartLanguageNames, because the combo box index of a name is used as
// the index of its code: index 2 is both "fr" and French.
const char *const clipartLanguageCodes[] = { "en", "de", "fr", "es", "nl", "ja", "pt" };
// The macro only marks the names for translation; the constructor translates them with tr. The
// context has to be the dialog's full class name, since tr looks there.
const char *const clipartLanguageNames[]
    = { QT_TRANSLATE_NOOP("Velto::ClipartViewOptionsUI::ClipartViewOptionsDialog", "English"),
          QT_TRANSLATE_NOOP("Velto::ClipartViewOptionsUI::ClipartViewOptionsDialog", "German"),
          QT_TRANSLATE_NOOP("Velto::ClipartViewOptionsUI::ClipartViewOptionsDialog", "French"),
          QT_TRANSLATE_NOOP("Velto::ClipartViewOptionsUI::ClipartViewOptionsDialog", "Spanish"),
          QT_TRANSLATE_NOOP("Velto::ClipartViewOptionsUI::ClipartViewOptionsDialog", "Dutch"),
          QT_TRANSLATE_NOOP("Velto::ClipartViewOptionsUI::ClipartViewOptionsDialog", "Japanese"),
          QT_TRANSLATE_NOOP("Velto::ClipartViewOptionsUI::ClipartViewOptionsDialog", "Portuguese") };

// Looks a text up under the form's own context rather than the dialog class that tr would use.
// Translations stored under this context are lost if the string changes.
QString clipartFormText(const char *text)
{
    return QCoreApplication::translate("ClipartViewOptionsDialogBase", text);
}

// Replaces an empty stored language in loadValues, and tells apply when the chosen language is the
// interface's own.
QString userInterfaceLanguage()
{
    return VeltoBase::AppEnv::instance()->languageShortCode();
}

} // namespace

// Creates the controls row by row. The order of calls is the order on screen, since row and check
// append to the vertical layout at once, while label and spin only make a control that the caller
// must put into a row. Buddies, texts and tab order come last because they need the finished
// controls.
void Ui::ClipartViewOptionsDialogBase::setupUi(QWidget *form)
{
    // Keeps a name that the dialog's constructor has already set from its name argument.
    if (form->objectName().isEmpty())
        form->setObjectName(QStringLiteral("ClipartViewOptionsDialogBase"));
    form->resize(370, 296);
    auto *vboxLayout = new QVBoxLayout(form);
    vboxLayout->setObjectName(QStringLiteral("vboxLayout"));

    const auto row = [&](const char *name) {
        auto *layout = new QHBoxLayout();
        layout->setObjectName(QLatin1String(name));
        vboxLayout->addLayout(layout);
        return layout;
    };
    const auto label = [&](const char *name) {
        auto *made = new QLabel(form);
        made->setObjectName(QLatin1String(name));
        made->setWordWrap(false);
        return made;
    };
    // The spin box enforces the range: setValue with a number outside it shows the nearest limit.
    const auto spin = [&](const char *name, int minimum, int maximum, int step) {
        auto *made = new QSpinBox(form);
        made->setObjectName(QLatin1String(name));
        made->setRange(minimum, maximum);
        made->setSingleStep(step);
        return made;
    };
    const auto check = [&](const char *name) {
        auto *made = new QCheckBox(form);
        made->setObjectName(QLatin1String(name));
        vboxLayout->addWidget(made);
        return made;
    };

    QHBoxLayout *folderRow = row("hboxLayout");
    TextLabel2 = label("TextLabel2");
    clipartFolderLE = new QLineEdit(form);
    clipartFolderLE->setObjectName(QStringLiteral("clipartFolderLE"));
    clipartFolderLE->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    browseClipartFolderPushButton = new QPushButton(form);
    browseClipartFolderPushButton->setObjectName(QStringLiteral("browseClipartFolderPushButton"));
    browseClipartFolderPushButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    folderRow->addWidget(TextLabel2);
    folderRow->addWidget(clipartFolderLE);
    folderRow->addWidget(browseClipartFolderPushButton);

    QHBoxLayout *iconRow = row("hboxLayout1");
    textLabel1 = label("textLabel1");
    // A stored size of 5 is shown as 10 here, and 600 as 500.
    fileIconSizeSB = spin("fileIconSizeSB", 10, 500, 10);
    iconRow->addWidget(textLabel1);
    iconRow->addWidget(fileIconSizeSB);
    // The expanding spacer takes the spare width, so the label and the spin box stay side by side.
    iconRow->addItem(new QSpacerItem(131, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    QHBoxLayout *previewRow = row("hboxLayout2");
    textLabel1_2 = label("textLabel1_2");
    maxNoImagesSB = spin("maxNoImagesSB", 0, 4, 1);
    previewRow->addWidget(textLabel1_2);
    previewRow->addWidget(maxNoImagesSB);
    previewRow->addItem(new QSpacerItem(61, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    translateCB = check("translateCB");

    QHBoxLayout *languageRow = row("hboxLayout3");
    languageTL = label("languageTL");
    languageCB = new QComboBox(form);
    languageCB->setObjectName(QStringLiteral("languageCB"));
    languageRow->addWidget(languageTL);
    languageRow->addWidget(languageCB);
    languageRow->addItem(new QSpacerItem(71, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    showFileNamesCB = check("showFileNamesCB");
    showFileExtensionsCB = check("showFileExtensionsCB");
    fileOperationsEnabledCB = check("fileOperationsEnabledCB");

    QHBoxLayout *lengthRow = row("hboxLayout4");
    textLabel2 = label("textLabel2");
    maxTextLengthSB = spin("maxTextLengthSB", 1, 255, 1);
    lengthRow->addWidget(textLabel2);
    lengthRow->addWidget(maxTextLengthSB);
    lengthRow->addItem(new QSpacerItem(61, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    // Takes the spare height, so the rows stay together at the top of a tall page.
    vboxLayout->addItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Expanding));

    // The key marked with & in a label moves the focus to the label's buddy, so a label without
    // one would have no working key.
    TextLabel2->setBuddy(clipartFolderLE);
    textLabel1->setBuddy(fileIconSizeSB);
    textLabel1_2->setBuddy(maxNoImagesSB);
    languageTL->setBuddy(languageCB);
    textLabel2->setBuddy(maxTextLengthSB);

    retranslateUi(form);

    // Each call puts the second control directly after the first, so the pairs must form one
    // chain, here from the folder field down to the name length.
    QWidget::setTabOrder(clipartFolderLE, browseClipartFolderPushButton);
    QWidget::setTabOrder(browseClipartFolderPushButton, fileIconSizeSB);
    QWidget::setTabOrder(fileIconSizeSB, maxNoImagesSB);
    QWidget::setTabOrder(maxNoImagesSB, translateCB);
    QWidget::setTabOrder(translateCB, languageCB);
    QWidget::setTabOrder(languageCB, showFileNamesCB);
    QWidget::setTabOrder(showFileNamesCB, showFileExtensionsCB);
    QWidget::setTabOrder(showFileExtensionsCB, fileOperationsEnabledCB);
    QWidget::setTabOrder(fileOperationsEnabledCB, maxTextLengthSB);
}

// Sets only texts and shortcuts, so it can run again on a built form without touching the values.
// It needs the controls that setupUi makes.
void Ui::ClipartViewOptionsDialogBase::retranslateUi(QWidget *form)
{
    form->setWindowTitle(clipartFormText("Clipart Viewer Options"));
    TextLabel2->setText(clipartFormText("D&efault Folder:"));
    clipartFolderLE->setWhatsThis(clipartFormText("This is the folder that clipart files are read from. This "
                                                  "folder usually resides inside the Velto program folder."));
    browseClipartFolderPushButton->setText(clipartFormText("Browse..."));
    textLabel1->setText(clipartFormText("Default icon &size:"));
    textLabel1_2->setText(clipartFormText("N&umber of images shown in folder preview:"));
    translateCB->setText(clipartFormText("&Translate wherever possible"));
    // Must follow setText, which replaces the shortcut with the one marked in the text. The key is
    // translated too, so a language can choose its own letter.
    translateCB->setShortcut(QKeySequence(clipartFormText("Alt+T")));
    languageTL->setText(clipartFormText("&Language:"));
    showFileNamesCB->setText(clipartFormText("Show file &names for image files"));
    showFileNamesCB->setShortcut(QKeySequence(clipartFormText("Alt+N")));
    showFileExtensionsCB->setText(clipartFormText("Show file &extensions for image files"));
    showFileExtensionsCB->setShortcut(QKeySequence(clipartFormText("Alt+E")));
    fileOperationsEnabledCB->setText(clipartFormText("&Enable cut, copy, move, rename and delete"));
    fileOperationsEnabledCB->setShortcut(QKeySequence(clipartFormText("Alt+E")));
    textLabel2->setText(clipartFormText("M&aximum number of characters in filenames:"));
}

// The steps depend on each other: the controls must exist before they are connected, and the
// container and the language list must be in place before loadValues, which reads the one and
// searches the other.
ClipartViewOptionsDialog::ClipartViewOptionsDialog(UIUtil::SettingsContainer *container, QObject *document,
    QWidget *parent, const char *name, Qt::WindowFlags flags)
    : QWidget(parent, flags)
    , VeltoUtil::SettingsSubDialog(document)
{
    if (name)
        setObjectName(QLatin1String(name));
    setupUi(this);
    setSettingsContainer(container);
    connect(browseClipartFolderPushButton, &QPushButton::clicked, this,
        &ClipartViewOptionsDialog::browseClipartFolder);
    connect(showFileNamesCB, &QCheckBox::clicked, this, &ClipartViewOptionsDialog::showFileNamesClicked);
    connect(translateCB, &QCheckBox::clicked, this, &ClipartViewOptionsDialog::translateClicked);
    // With the feature off, m_languageIndex stays at -1 and the range check in apply keeps the
    // stored language from being written.
    if (FeatureMan::FeatureManager::isFeatureEnabled(clipartTranslateFeature)) {
        m_languageCodes = languageCodes();
        for (const char *language : clipartLanguageNames)
            languageCB->addItem(tr(language));
        // The combo box emits activated for a user's choice but not for setCurrentIndex, so
        // setLanguageCB does not come back through languageSelect.
        connect(languageCB, qOverload<int>(&QComboBox::activated), this,
            &ClipartViewOptionsDialog::languageSelect);
    } else {
        languageTL->hide();
        languageCB->hide();
    }
    loadValues();
    // The hidden box is still loaded and compared like the others, so the stored setting passes
    // through the page unchanged.
    fileOperationsEnabledCB->hide();
}

ClipartViewOptionsDialog::~ClipartViewOptionsDialog() = default;

// Returns the codes in combo box order, so a position in this list is also a position in the box.
QStringList ClipartViewOptionsDialog::languageCodes()
{
    QStringList codes;
    for (const char *code : clipartLanguageCodes)
        codes << QLatin1String(code);
    return codes;
}

// A container of another type gives null, and then loadValues, apply and resetToDefaults leave the
// settings alone.
void ClipartViewOptionsDialog::setSettingsContainer(UIUtil::SettingsContainer *container)
{
    m_options = dynamic_cast<ClipartViewOptionsSettingsContainer *>(container);
}

// Fills the controls from the container, brings the dependent controls into line, and last takes
// the record that apply compares with.
void ClipartViewOptionsDialog::loadValues()
{
    if (!m_options)
        return;
    clipartFolderLE->setText(QDir::toNativeSeparators(m_options->clipartViewDefaultFolder()));
    fileIconSizeSB->setValue(m_options->clipartViewFileIconSize());
    translateCB->setChecked(m_options->clipartViewTranslate());
    QString language = m_options->clipartViewLanguage();
    // An empty language means "follow the interface", so the box shows the interface's language
    // instead of no choice.
    if (language.isEmpty())
        language = userInterfaceLanguage();
    setLanguageCB(language);
    showFileNamesCB->setChecked(m_options->clipartViewShowFileNames());
    showFileExtensionsCB->setChecked(m_options->clipartViewShowFileExtensions());
    fileOperationsEnabledCB->setChecked(m_options->clipartViewFileOperationsEnabled());
    maxNoImagesSB->setValue(m_options->clipartViewMaxNoImages());
    maxTextLengthSB->setValue(m_options->clipartViewMaxTextLength());
    // setChecked does not emit clicked, so the two handlers are called by hand to enable or
    // disable the controls that depend on these boxes.
    showFileNamesClicked();
    translateClicked();

    // Read back from the controls, not from the container. A stored icon size of 5 is shown and
    // recorded as 10, so apply finds 10 equal to 10 and leaves the 5 in place. Recording the 5
    // would make an untouched page write 10.
    m_shown.folder = clipartFolderLE->text();
    m_shown.iconSize = fileIconSizeSB->value();
    m_shown.maxNoImages = maxNoImagesSB->value();
    m_shown.maxTextLength = maxTextLengthSB->value();
    m_shown.translate = translateCB->isChecked();
    m_shown.showFileNames = showFileNamesCB->isChecked();
    m_shown.showFileExtensions = showFileExtensionsCB->isChecked();
    m_shown.fileOperations = fileOperationsEnabledCB->isChecked();
    m_shown.languageIndex = m_languageIndex;
}

// Writes the edited values and then renews the record. The restart flag is cleared first, even
// when there is no container.
void ClipartViewOptionsDialog::apply()
{
    setNeedsRestart(false);
    if (!m_options)
        return;
    // Only what differs from what was shown: the controls clamp values they cannot hold.
    if (clipartFolderLE->text() != m_shown.folder)
        m_options->setClipartViewDefaultFolder(clipartFolderLE->text());
    if (fileIconSizeSB->value() != m_shown.iconSize)
        m_options->setClipartViewFileIconSize(fileIconSizeSB->value());
    if (translateCB->isChecked() != m_shown.translate)
        m_options->setClipartViewTranslate(translateCB->isChecked());
    if (showFileNamesCB->isChecked() != m_shown.showFileNames)
        m_options->setClipartViewShowFileNames(showFileNamesCB->isChecked());
    if (showFileExtensionsCB->isChecked() != m_shown.showFileExtensions)
        m_options->setClipartViewShowFileExtensions(showFileExtensionsCB->isChecked());
    if (fileOperationsEnabledCB->isChecked() != m_shown.fileOperations)
        m_options->setClipartViewFileOperationsEnabled(fileOperationsEnabledCB->isChecked());
    if (maxNoImagesSB->value() != m_shown.maxNoImages)
        m_options->setClipartViewMaxNoImages(maxNoImagesSB->value());
    if (maxTextLengthSB->value() != m_shown.maxTextLength)
        m_options->setClipartViewMaxTextLength(maxTextLengthSB->value());
    // The range check covers -1, which means that no listed language is selected, and an empty
    // code list.
    if (m_languageIndex >= 0 && m_languageIndex < m_languageCodes.size()
        && m_languageIndex != m_shown.languageIndex) {
        // With a German interface, choosing German stores an empty language, which follows later
        // changes of the interface, while choosing Dutch stores "nl".
        const QString code = m_languageCodes.at(m_languageIndex);
        // The interface's own language is kept as "follow the interface".
        m_options->setClipartViewLanguage(code == userInterfaceLanguage() ? QString() : code);
    }
    // The written values become the new record, so a second Apply without further edits writes
    // nothing.
    m_shown.folder = clipartFolderLE->text();
    m_shown.iconSize = fileIconSizeSB->value();
    m_shown.maxNoImages = maxNoImagesSB->value();
    m_shown.maxTextLength = maxTextLengthSB->value();
    m_shown.translate = translateCB->isChecked();
    m_shown.showFileNames = showFileNamesCB->isChecked();
    m_shown.showFileExtensions = showFileExtensionsCB->isChecked();
    m_shown.fileOperations = fileOperationsEnabledCB->isChecked();
    m_shown.languageIndex = m_languageIndex;
}

// Resets the container only; the controls and m_shown follow when loadValues runs.
void ClipartViewOptionsDialog::resetToDefaults()
{
    if (m_options)
        m_options->resetToDefaults();
}

QString ClipartViewOptionsDialog::helpPage() const
{
    //: the web page to be shown for clipart options
    return tr("clipart_options.html");
}

// Changes only the text of the folder field; the option itself is written by apply. The
// environment decides whether the folder dialog is restricted.
void ClipartViewOptionsDialog::browseClipartFolder()
{
    const bool restricted = VeltoBase::AppEnv::instance()->restrictClipartViewer();
    const QString folder = UIUtil::FileDialog::getExistingDirectory(
        restricted, this, tr("Browse for Images Folder"), clipartFolderLE->text());
    // An empty result leaves the folder already in the field as it was.
    if (!folder.isNull() && !folder.isEmpty())
        clipartFolderLE->setText(folder);
}

// Extensions matter only where names are shown. The box is disabled but keeps its check mark, so
// the choice returns when names are switched on again.
void ClipartViewOptionsDialog::showFileNamesClicked()
{
    showFileExtensionsCB->setEnabled(showFileNamesCB->isChecked());
}

// The language can be chosen only while translation is on; the selected language is kept
// meanwhile.
void ClipartViewOptionsDialog::translateClicked()
{
    languageTL->setEnabled(translateCB->isChecked());
    languageCB->setEnabled(translateCB->isChecked());
}

// Remembers the user's choice for apply and ignores an index that has no code.
void ClipartViewOptionsDialog::languageSelect(int index)
{
    if (index >= 0 && index < m_languageCodes.size())
        m_languageIndex = index;
}

// Selects the language with exactly this code: "fr" gives index 2. A code that is not listed, such
// as "it", keeps the previous index. If that is still -1, the box shows no selection and apply
// writes no language until the user picks one.
void ClipartViewOptionsDialog::setLanguageCB(const QString &code)
{
    const int index = m_languageCodes.indexOf(code);
    if (index >= 0)
        m_languageIndex = index;
    languageCB->setCurrentIndex(m_languageIndex);
}

ClipartViewOptionsSubDialogFactory::ClipartViewOptionsSubDialogFactory()
{
    clipartPageFactory = this;
}

// Clears the pointer only if it refers to this object, so deleting another instance does not
// unregister the current factory.
ClipartViewOptionsSubDialogFactory::~ClipartViewOptionsSubDialogFactory()
{
    if (clipartPageFactory == this)
        clipartPageFactory = nullptr;
}

// The class has no Q_OBJECT and so no tr of its own, which is why the context is spelled out.
QString ClipartViewOptionsSubDialogFactory::title() const
{
    const char *context = "Velto::ClipartViewOptionsUI::ClipartViewOptionsSubDialogFactory";
    if (FeatureMan::FeatureManager::isFeatureEnabled(renameClipartFeature))
        return QCoreApplication::translate(context, "Symbol Viewer");
    return QCoreApplication::translate(context, "Clipart Viewer");
}

QPixmap ClipartViewOptionsSubDialogFactory::pixmap() const
{
    return UIUtil::namedPixmap(QStringLiteral("PictureViewer"));
}

bool ClipartViewOptionsSubDialogFactory::isEnabled() const
{
    return FeatureMan::FeatureManager::isFeatureEnabled(clipartViewerFeature);
}

// The page gets parent as its Qt parent, which then deletes it. With no name passed, setupUi gives
// the page its default object name.
VeltoUtil::SettingsSubDialog *ClipartViewOptionsSubDialogFactory::createPage(
    UIUtil::SettingsContainer *container, QObject *document, QWidget *parent)
{
    return new ClipartViewOptionsDialog(container, document, parent);
}

// The new container's constructor adds the fixed defaults. The default folder is not among them;
// that comes from initDefaults with stage 1.
UIUtil::SettingsContainer *ClipartViewOptionsSubDialogFactory::createSettingsContainer(
    Util::VariableContainer *variables, Util::VariableDefTable *definitions)
{
    return new ClipartViewOptionsSettingsContainer(variables, definitions);
}

// The result of new is not kept here because the constructor stores it in clipartPageFactory.
void ClipartViewOptionsSubDialogFactory::create()
{
    // The singleton registry deletes it at shut-down.
    if (!clipartPageFactory)
        new ClipartViewOptionsSubDialogFactory();
}

// Hands over only the function; the factory itself is made when the manager calls it.
void registerClipartViewOptionsPage()
{
    SettingsUI::SettingsUIManager::addPageFactoryCreator(&ClipartViewOptionsSubDialogFactory::create);
}

} // namespace Velto::ClipartViewOptionsUI
