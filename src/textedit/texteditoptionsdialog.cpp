/*
 * Builds the text editor's page for the options dialog and makes it known to the settings manager.
 * Registration hands over a creator function; the factory it makes then supplies the settings
 * container and the page. The page's constructor builds the controls, takes the container and
 * copies the stored values into the controls. From then on the controls hold the edited state
 * until apply() copies it back, so the order is container, loadValues(), apply(). Without a
 * container of the expected type, loading, applying and resetting do nothing.
 */
#include "textedit/texteditoptionsdialog.h"

#include "app/settings/settingsuimanager.h"
#include "foundation/features/featuremanager.h"
#include "textedit/texteditsettingscontainer.h"
#include "widgets/namedpixmap.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpacerItem>
#include <QSpinBox>
#include <QVBoxLayout>

namespace Velto::TextEditOptionsUI {

namespace {

constexpr int editIdeaMapFeature = 101;

// Set by the factory's constructor, cleared by its destructor and tested by create(), which is how
// a second create() knows there is nothing to do. It does not own the factory.
TextEditOptionsSubDialogFactory *textEditPageFactory = nullptr;

// Looks the text up under a fixed translation context, not the one tr() would use in
// TextEditOptionsDialog. Changing the context string cuts the form's texts off from translations
// stored under it.
QString formText(const char *text)
{
    return QCoreApplication::translate("TextEditOptionsDialogBase", text);
}

} // namespace

void Ui::TextEditOptionsDialogBase::setupUi(QWidget *form)
{
    // A name the caller has already given the form is kept. The translation context is a separate
    // literal, so such a name does not affect the texts.
    if (form->objectName().isEmpty())
        form->setObjectName(QStringLiteral("TextEditOptionsDialogBase"));
    form->resize(382, 429);
    auto *column = new QVBoxLayout(form);
    // Puts the box in a row of its own with a stretching spacer on its right, so the box keeps to
    // the left edge. The row joins the column at once, so the order of the calls is the order of
    // the groups from top to bottom.
    const auto group = [&](const char *name) {
        auto *box = new QGroupBox(form);
        box->setObjectName(QLatin1String(name));
        auto *row = new QHBoxLayout();
        row->addWidget(box);
        row->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        column->addLayout(row);
        return box;
    };
    // Unlike group(), this and the next three helpers place nothing in a layout. The caller must
    // add the control itself.
    const auto check = [](QWidget *parent, const char *name) {
        auto *made = new QCheckBox(parent);
        made->setObjectName(QLatin1String(name));
        return made;
    };
    const auto radio = [](QWidget *parent, const char *name) {
        auto *made = new QRadioButton(parent);
        made->setObjectName(QLatin1String(name));
        return made;
    };
    const auto spin = [](QWidget *parent, const char *name) {
        auto *made = new QSpinBox(parent);
        made->setObjectName(QLatin1String(name));
        // QSpinBox clamps what setValue() gives it: a stored width of 50 loads as 100, and apply()
        // then writes 100. The step below affects the arrows and keys alone, so a typed 123 stays
        // 123.
        made->setRange(100, 5000);
        made->setSingleStep(10);
        return made;
    };
    const auto label = [](QWidget *parent, const char *name) {
        auto *made = new QLabel(parent);
        made->setObjectName(QLatin1String(name));
        return made;
    };

    groupBox7_2 = group("groupBox7_2");
    auto *sizeGrid = new QGridLayout(groupBox7_2);
    textLabel1_4 = label(groupBox7_2, "textLabel1_4");
    initialTextEditWidthSpinBox = spin(groupBox7_2, "initialTextEditWidthSpinBox");
    textLabel2_4 = label(groupBox7_2, "textLabel2_4");
    initialTextEditHeightSpinBox = spin(groupBox7_2, "initialTextEditHeightSpinBox");
    sizeGrid->addWidget(textLabel1_4, 0, 0);
    sizeGrid->addWidget(initialTextEditWidthSpinBox, 0, 1);
    sizeGrid->addWidget(textLabel2_4, 1, 0);
    sizeGrid->addWidget(initialTextEditHeightSpinBox, 1, 1);
    // The buddy gives the label's mnemonic a target: the "&" in "&Width:" moves the focus to the
    // width box.
    textLabel1_4->setBuddy(initialTextEditWidthSpinBox);
    textLabel2_4->setBuddy(initialTextEditHeightSpinBox);

    toolbarsShownGroupBox = group("toolbarsShownGroupBox");
    auto *barGrid = new QGridLayout(toolbarsShownGroupBox);
    QWidget *bars = toolbarsShownGroupBox;
    textEditShowFileToolbar = check(bars, "textEditShowFileToolbar");
    textEditShowVAlignToolbar = check(bars, "textEditShowVAlignToolbar");
    textEditShowEditToolbar = check(bars, "textEditShowEditToolbar");
    textEditShowLinksToolbar = check(bars, "textEditShowLinksToolbar");
    textEditShowStyleToolbar = check(bars, "textEditShowStyleToolbar");
    textEditShowExtraToolbar = check(bars, "textEditShowExtraToolbar");
    textEditShowFindToolbar = check(bars, "textEditShowFindToolbar");
    textEditShowUndoToolbar = check(bars, "textEditShowUndoToolbar");
    textEditShowFontToolbar = check(bars, "textEditShowFontToolbar");
    textEditShowFormatToolbar = check(bars, "textEditShowFormatToolbar");
    // Laid out as on screen. The loop below reads it row by row, so the Tab key goes from left to
    // right and then down: File, Super/Subscript, Edit, Links and so on.
    QCheckBox *const grid[5][2] = { { textEditShowFileToolbar, textEditShowVAlignToolbar },
        { textEditShowEditToolbar, textEditShowLinksToolbar },
        { textEditShowStyleToolbar, textEditShowExtraToolbar },
        { textEditShowFindToolbar, textEditShowUndoToolbar },
        { textEditShowFontToolbar, textEditShowFormatToolbar } };
    // Last control of the tab chain so far. Each new control is linked behind it and then takes
    // its place, so a control added in between must do both or the chain loses its order.
    QWidget *previous = initialTextEditHeightSpinBox;
    QWidget::setTabOrder(initialTextEditWidthSpinBox, initialTextEditHeightSpinBox);
    for (int row = 0; row < 5; ++row) {
        for (int col = 0; col < 2; ++col) {
            barGrid->addWidget(grid[row][col], row, col);
            QWidget::setTabOrder(previous, grid[row][col]);
            previous = grid[row][col];
        }
    }

    buttonSizeGB = group("buttonSizeGB");
    auto *sizeRow = new QHBoxLayout(buttonSizeGB);
    smallButtonSizeRB = radio(buttonSizeGB, "smallButtonSizeRB");
    mediumButtonSizeRB = radio(buttonSizeGB, "mediumButtonSizeRB");
    largeButtonSizeRB = radio(buttonSizeGB, "largeButtonSizeRB");
    // Radio buttons with the same parent exclude one another. The three sizes share this box and
    // the two positions share another, so choosing a size leaves the position alone.
    for (QRadioButton *button : { smallButtonSizeRB, mediumButtonSizeRB, largeButtonSizeRB }) {
        sizeRow->addWidget(button);
        QWidget::setTabOrder(previous, button);
        previous = button;
    }

    textEditUseMenuBarCheckBox = check(form, "textEditUseMenuBarCheckBox");
    auto *menuRow = new QHBoxLayout();
    menuRow->addWidget(textEditUseMenuBarCheckBox);
    menuRow->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    column->addLayout(menuRow);
    QWidget::setTabOrder(previous, textEditUseMenuBarCheckBox);

    toolBarPositionBG = group("toolBarPositionBG");
    auto *positionRow = new QHBoxLayout(toolBarPositionBG);
    textEditToolBarsAtTopRB = radio(toolBarPositionBG, "textEditToolBarsAtTopRB");
    textEditToolBarsAtBottomRB = radio(toolBarPositionBG, "textEditToolBarsAtBottomRB");
    positionRow->addWidget(textEditToolBarsAtTopRB);
    positionRow->addWidget(textEditToolBarsAtBottomRB);
    QWidget::setTabOrder(textEditUseMenuBarCheckBox, textEditToolBarsAtTopRB);
    QWidget::setTabOrder(textEditToolBarsAtTopRB, textEditToolBarsAtBottomRB);

    groupBox = group("groupBox");
    auto *formatRow = new QHBoxLayout(groupBox);
    textEditAutoBulletListCB = check(groupBox, "textEditAutoBulletListCB");
    formatRow->addWidget(textEditAutoBulletListCB);
    QWidget::setTabOrder(textEditToolBarsAtBottomRB, textEditAutoBulletListCB);

    // Takes up the spare height, so the groups stay together at the top when the page is made
    // taller.
    column->addItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Expanding));
    // Has to come last, since it dereferences the controls created above.
    retranslateUi(form);
}

// Sets texts and shortcuts and creates nothing, so it can run again after a change of language. It
// needs setupUi() to have filled in the pointers.
void Ui::TextEditOptionsDialogBase::retranslateUi(QWidget *form)
{
    form->setWindowTitle(formText("TextEdit Options"));
    groupBox7_2->setTitle(formText("Initial Size"));
    textLabel1_4->setText(formText("&Width:"));
    textLabel2_4->setText(formText("Heigh&t:"));
    toolbarsShownGroupBox->setTitle(formText("&Toolbars Initially Shown"));
    textEditShowFileToolbar->setText(formText("&File"));
    textEditShowVAlignToolbar->setText(formText("S&uper/Subscript"));
    textEditShowEditToolbar->setText(formText("&Edit"));
    textEditShowLinksToolbar->setText(formText("&Links"));
    textEditShowStyleToolbar->setText(formText("St&yle"));
    textEditShowExtraToolbar->setText(formText("&Spell/Speech"));
    textEditShowFindToolbar->setText(formText("F&ind"));
    textEditShowUndoToolbar->setText(formText("U&ndo/Redo"));
    textEditShowFontToolbar->setText(formText("F&ont"));
    textEditShowFormatToolbar->setText(formText("Fo&rmat"));
    buttonSizeGB->setTitle(formText("Button Size"));
    smallButtonSizeRB->setText(formText("s&mall (16x16)"));
    mediumButtonSizeRB->setText(formText("&medium (24x24)"));
    largeButtonSizeRB->setText(formText("&large (32x32)"));
    textEditUseMenuBarCheckBox->setText(formText("Use Menubar"));
    toolBarPositionBG->setTitle(formText("Toolbar P&osition"));
    textEditToolBarsAtTopRB->setText(formText("To&p"));
    // Must follow setText(), which replaces a button's shortcut with the mnemonic in its text. In
    // this order the explicit key wins even if a translation puts the "&" before another letter.
    textEditToolBarsAtTopRB->setShortcut(QKeySequence(formText("Alt+P")));
    textEditToolBarsAtBottomRB->setText(formText("&Bottom"));
    textEditToolBarsAtBottomRB->setShortcut(QKeySequence(formText("Alt+B")));
    groupBox->setTitle(formText("Automatic Formatting"));
    textEditAutoBulletListCB->setText(formText("Automatically &create bullet list"));
}

TextEditOptionsDialog::TextEditOptionsDialog(
    UIUtil::SettingsContainer *container, QObject *document, QWidget *parent)
    : QWidget(parent)
    , VeltoUtil::SettingsSubDialog(document)
{
    // Comes first, because the lines below already use the controls.
    setupUi(this);
    // Disabling the group greys out its check boxes but leaves their checked state alone, so
    // loadValues() and apply() treat them as usual.
    if (!FeatureMan::FeatureManager::isFeatureEnabled(editIdeaMapFeature))
        toolbarsShownGroupBox->setEnabled(false);
    // Neither is the user's to change here; their values pass through loading and applying untouched.
    textEditUseMenuBarCheckBox->hide();
    // Hiding the box takes its two radio buttons off the screen with it.
    toolBarPositionBG->hide();
    // Has to precede loadValues(), which returns at once while m_options is null.
    setSettingsContainer(container);
    loadValues();
}

TextEditOptionsDialog::~TextEditOptionsDialog() = default;

void TextEditOptionsDialog::setSettingsContainer(UIUtil::SettingsContainer *container)
{
    // Gives null for a null container or one of another type, and the page then stays inert. The
    // container is borrowed: the page does not delete it. The controls are not refreshed here, so
    // without a loadValues() the next apply() would write the old contents into the new container.
    m_options = dynamic_cast<TextEditSettingsContainer *>(container);
}

void TextEditOptionsDialog::loadValues()
{
    if (!m_options)
        return;
    const QSize size = m_options->initialSize();
    initialTextEditWidthSpinBox->setValue(size.width());
    initialTextEditHeightSpinBox->setValue(size.height());
    textEditUseMenuBarCheckBox->setChecked(m_options->useMenuBar());
    textEditShowFileToolbar->setChecked(m_options->showFileToolbar());
    textEditShowEditToolbar->setChecked(m_options->showEditToolbar());
    textEditShowFormatToolbar->setChecked(m_options->showFormatToolbar());
    textEditShowStyleToolbar->setChecked(m_options->showStyleToolbar());
    textEditShowFontToolbar->setChecked(m_options->showFontToolbar());
    textEditShowVAlignToolbar->setChecked(m_options->showVAlignToolbar());
    textEditShowExtraToolbar->setChecked(m_options->showExtraToolbar());
    textEditShowFindToolbar->setChecked(m_options->showFindToolbar());
    textEditShowLinksToolbar->setChecked(m_options->showLinksToolbar());
    textEditShowUndoToolbar->setChecked(m_options->showUndoToolbar());
    textEditAutoBulletListCB->setChecked(m_options->autoBulletList());
    // The button to be on is checked, and exclusivity switches its partner off. Calling
    // setChecked(false) on the checked button of an exclusive pair would have no effect.
    if (m_options->toolbarsAtBottom())
        textEditToolBarsAtBottomRB->setChecked(true);
    else
        textEditToolBarsAtTopRB->setChecked(true);
    // Sorts a stored size into three ranges: 16 or less is small, 17 to 24 medium, above that
    // large. A stored 20 therefore shows as medium, and apply() writes it back as 24.
    const int buttons = m_options->buttonSize();
    if (buttons <= 16)
        smallButtonSizeRB->setChecked(true);
    else if (buttons <= 24)
        mediumButtonSizeRB->setChecked(true);
    else
        largeButtonSizeRB->setChecked(true);
}

// Copies every control's value into the container, changed or not, including the hidden and
// disabled ones.
void TextEditOptionsDialog::apply()
{
    if (!m_options)
        return;
    m_options->setInitialSize(
        QSize(initialTextEditWidthSpinBox->value(), initialTextEditHeightSpinBox->value()));
    m_options->setUseMenuBar(textEditUseMenuBarCheckBox->isChecked());
    m_options->setShowFileToolbar(textEditShowFileToolbar->isChecked());
    m_options->setShowEditToolbar(textEditShowEditToolbar->isChecked());
    m_options->setShowFormatToolbar(textEditShowFormatToolbar->isChecked());
    m_options->setShowStyleToolbar(textEditShowStyleToolbar->isChecked());
    m_options->setShowFontToolbar(textEditShowFontToolbar->isChecked());
    m_options->setShowVAlignToolbar(textEditShowVAlignToolbar->isChecked());
    m_options->setShowExtraToolbar(textEditShowExtraToolbar->isChecked());
    m_options->setShowFindToolbar(textEditShowFindToolbar->isChecked());
    m_options->setShowLinksToolbar(textEditShowLinksToolbar->isChecked());
    m_options->setShowUndoToolbar(textEditShowUndoToolbar->isChecked());
    // Reading one button of the pair is enough: if the bottom one is off, the position is the top.
    m_options->setToolbarsAtBottom(textEditToolBarsAtBottomRB->isChecked());
    m_options->setAutoBulletList(textEditAutoBulletListCB->isChecked());
    // If none of the three is checked, the stored size stays as it is.
    if (smallButtonSizeRB->isChecked())
        m_options->setButtonSize(16);
    else if (mediumButtonSizeRB->isChecked())
        m_options->setButtonSize(24);
    else if (largeButtonSizeRB->isChecked())
        m_options->setButtonSize(32);
}

// Resets the container, not the controls. They go on showing the old values until loadValues()
// runs, and an apply() before that would put the old values back.
void TextEditOptionsDialog::resetToDefaults()
{
    if (m_options)
        m_options->resetToDefaults();
}

QString TextEditOptionsDialog::helpPage() const
{
    // Passed through tr(), so a translation can name a different help page.
    return tr("TextEdit_options.html");
}

TextEditOptionsSubDialogFactory::TextEditOptionsSubDialogFactory()
{
    textEditPageFactory = this;
}

TextEditOptionsSubDialogFactory::~TextEditOptionsSubDialogFactory()
{
    // Clears the pointer if it still names this object. A factory that has been replaced by a
    // later one leaves the later one registered, and after the current one is gone create() can
    // make another.
    if (textEditPageFactory == this)
        textEditPageFactory = nullptr;
}

QString TextEditOptionsSubDialogFactory::title() const
{
    return QCoreApplication::translate(
        "Velto::TextEditOptionsUI::TextEditOptionsSubDialogFactory", "Text Editor");
}

QPixmap TextEditOptionsSubDialogFactory::pixmap() const
{
    return UIUtil::namedPixmap(QStringLiteral("textedit"));
}

VeltoUtil::SettingsSubDialog *TextEditOptionsSubDialogFactory::createPage(
    UIUtil::SettingsContainer *container, QObject *document, QWidget *parent)
{
    // The page is a child of parent, which deletes it in the usual Qt way. Callers get the
    // SettingsSubDialog part and reach the QWidget through widget().
    return new TextEditOptionsDialog(container, document, parent);
}

UIUtil::SettingsContainer *TextEditOptionsSubDialogFactory::createSettingsContainer(
    Util::VariableContainer *variables, Util::VariableDefTable *definitions)
{
    // Must be the type that setSettingsContainer() casts to; with another one the page would show
    // no stored values and save none.
    return new TextEditSettingsContainer(variables, definitions);
}

void TextEditOptionsSubDialogFactory::create()
{
    // The singleton registry deletes it at shut-down.
    if (!textEditPageFactory)
        new TextEditOptionsSubDialogFactory();
}

void registerTextEditOptionsPage()
{
    // Passes the function, not a factory. The object comes into being when the manager calls
    // create().
    SettingsUI::SettingsUIManager::addPageFactoryCreator(&TextEditOptionsSubDialogFactory::create);
}

} // namespace Velto::TextEditOptionsUI
