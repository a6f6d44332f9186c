/*
 * Builds the table editor's options page in code, fills its controls from a settings container,
 * writes them back, and supplies the factory that offers the page. One table of check-box rows
 * drives the making, labelling, loading and applying of the tool-bar boxes, so a new box needs a
 * row there and a pointer in the form. The page's constructor makes the controls, then stores the
 * container, then loads; loading and applying do nothing without a container of the right type.
 * The factory records itself in a file-level pointer, which create() tests before making one.
 */
#include "tables/editor/tableeditoptionsdialog.h"

#include "app/settings/settingsuimanager.h"
#include "foundation/features/featuremanager.h"
#include "tables/editor/tableeditsettingscontainer.h"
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

namespace Velto::TableEditOptionsUI {

namespace {

using Form = Ui::TableEditOptionsDialogBase;
using Options = TableEditSettingsContainer;

constexpr int tableEditIdeaMapFeature = 101;

// Set by the factory's constructor and cleared by its destructor; nothing in this file deletes
// through it.
TableEditOptionsSubDialogFactory *tableEditPageFactory = nullptr;

// Looks a text up in the form's own context. It must match the context given to QT_TRANSLATE_NOOP
// in the table below, or the lookup misses and the source text is shown.
QString tableFormText(const char *text)
{
    return QCoreApplication::translate("TableEditOptionsDialogBase", text);
}

// One check box of the tool-bar group: where the form keeps it, its name and text, and its option.
struct ToolBarBox
{
    // A pointer to member, not to a widget: the table is static and shared by all pages, and each
    // page resolves it against itself with this->*row.box.
    QCheckBox *Form::*box;
    const char *name;
    // Stays in the source language; the macro only marks it for extraction, and retranslateUi()
    // translates it at run time.
    const char *text;
    Options::Option option;
};

// In the order of the grid (two columns, row by row) and of the tab chain.
const ToolBarBox toolBarBoxes[] = {
    { &Form::tableEditShowFileToolbar, "tableEditShowFileToolbar",
        QT_TRANSLATE_NOOP("TableEditOptionsDialogBase", "&File"), Options::ShowFileToolBar },
    { &Form::tableEditShowEditToolbar, "tableEditShowEditToolbar",
        QT_TRANSLATE_NOOP("TableEditOptionsDialogBase", "&Edit"), Options::ShowEditToolBar },
    { &Form::tableEditShowLinksToolbar, "tableEditShowLinksToolbar",
        QT_TRANSLATE_NOOP("TableEditOptionsDialogBase", "&Links"), Options::ShowLinksToolBar },
    { &Form::tableEditShowStyleToolbar, "tableEditShowStyleToolbar",
        QT_TRANSLATE_NOOP("TableEditOptionsDialogBase", "St&yle"), Options::ShowStyleToolBar },
    { &Form::tableEditShowExtraToolbar, "tableEditShowExtraToolbar",
        QT_TRANSLATE_NOOP("TableEditOptionsDialogBase", "&Spell/Speech"), Options::ShowExtraToolBar },
    { &Form::tableEditShowFindToolbar, "tableEditShowFindToolbar",
        QT_TRANSLATE_NOOP("TableEditOptionsDialogBase", "F&ind"), Options::ShowFindToolBar },
    { &Form::tableEditShowUndoToolbar, "tableEditShowUndoToolbar",
        QT_TRANSLATE_NOOP("TableEditOptionsDialogBase", "U&ndo/Redo"), Options::ShowUndoToolBar },
    { &Form::tableEditShowFontToolbar, "tableEditShowFontToolbar",
        QT_TRANSLATE_NOOP("TableEditOptionsDialogBase", "F&ont"), Options::ShowFontToolBar },
    { &Form::tableEditShowFormatToolbar, "tableEditShowFormatToolbar",
        QT_TRANSLATE_NOOP("TableEditOptionsDialogBase", "Fo&rmat"), Options::ShowFormatToolBar },
    { &Form::tableEditShowVAlignToolbar, "tableEditShowVAlignToolbar",
        QT_TRANSLATE_NOOP("TableEditOptionsDialogBase", "Vertical &Alignment"), Options::ShowVAlignToolBar },
};

// The parent given at construction owns the control, so nothing here has to be deleted by hand.
template <class W> W *namedChild(QWidget *parent, const char *name)
{
    auto *made = new W(parent);
    made->setObjectName(QLatin1String(name));
    return made;
}

// A group box on a row of its own, kept to its natural width.
QGroupBox *groupRow(QWidget *form, QVBoxLayout *column, const char *name)
{
    auto *box = namedChild<QGroupBox>(form, name);
    auto *row = new QHBoxLayout();
    row->addWidget(box);
    // The expanding spacer takes the spare width of the row, which the group box would otherwise
    // fill.
    row->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    column->addLayout(row);
    return box;
}

} // namespace

// Sets every pointer of the form. They have no initial value, so this must run before anything
// else uses them. Controls are made from top to bottom and linked into the tab chain as they
// appear, because setTabOrder() needs both widgets to exist.
void Ui::TableEditOptionsDialogBase::setupUi(QWidget *form)
{
    // A name the caller has already given the widget is kept.
    if (form->objectName().isEmpty())
        form->setObjectName(QStringLiteral("TableEditOptionsDialogBase"));
    auto *column = new QVBoxLayout(form);

    groupBox7_2 = groupRow(form, column, "groupBox7_2");
    auto *sizeGrid = new QGridLayout(groupBox7_2);
    textLabel1_4 = namedChild<QLabel>(groupBox7_2, "textLabel1_4");
    initialTableEditWidthSpinBox = namedChild<QSpinBox>(groupBox7_2, "initialTableEditWidthSpinBox");
    textLabel2_4 = namedChild<QLabel>(groupBox7_2, "textLabel2_4");
    initialTableEditHeightSpinBox = namedChild<QSpinBox>(groupBox7_2, "initialTableEditHeightSpinBox");
    for (QSpinBox *spin : { initialTableEditWidthSpinBox, initialTableEditHeightSpinBox }) {
        // A spin box clamps what it is given: a stored width of 60 is shown as 100, and apply()
        // then stores 100.
        spin->setRange(100, 5000);
        spin->setSingleStep(10);
    }
    sizeGrid->addWidget(textLabel1_4, 0, 0);
    sizeGrid->addWidget(initialTableEditWidthSpinBox, 0, 1);
    sizeGrid->addWidget(textLabel2_4, 1, 0);
    sizeGrid->addWidget(initialTableEditHeightSpinBox, 1, 1);
    // A label can't take the focus itself; with a buddy, the shortcut marked in its text moves the
    // focus to the spin box.
    textLabel1_4->setBuddy(initialTableEditWidthSpinBox);
    textLabel2_4->setBuddy(initialTableEditHeightSpinBox);

    toolbarsShownGroupBox = groupRow(form, column, "toolbarsShownGroupBox");
    auto *barGrid = new QGridLayout(toolbarsShownGroupBox);
    // Holds the end of the tab chain, so that each new control is linked behind the one before it,
    // across the group boxes too.
    QWidget *previous = initialTableEditHeightSpinBox;
    QWidget::setTabOrder(initialTableEditWidthSpinBox, initialTableEditHeightSpinBox);
    int index = 0;
    for (const ToolBarBox &row : toolBarBoxes) {
        QCheckBox *box = namedChild<QCheckBox>(toolbarsShownGroupBox, row.name);
        this->*row.box = box;
        // Two columns, filled row by row: the style box has index 3 and lands in row 3 / 2 = 1,
        // column 3 % 2 = 1.
        barGrid->addWidget(box, index / 2, index % 2);
        QWidget::setTabOrder(previous, box);
        previous = box;
        ++index;
    }

    buttonSizeGB = groupRow(form, column, "buttonSizeGB");
    auto *sizeRow = new QHBoxLayout(buttonSizeGB);
    smallButtonSizeRB = namedChild<QRadioButton>(buttonSizeGB, "smallButtonSizeRB");
    mediumButtonSizeRB = namedChild<QRadioButton>(buttonSizeGB, "mediumButtonSizeRB");
    largeButtonSizeRB = namedChild<QRadioButton>(buttonSizeGB, "largeButtonSizeRB");
    // Radio buttons with the same parent exclude each other. The group box therefore makes these
    // three one set, apart from the two position buttons, which have a box of their own.
    for (QRadioButton *button : { smallButtonSizeRB, mediumButtonSizeRB, largeButtonSizeRB }) {
        sizeRow->addWidget(button);
        QWidget::setTabOrder(previous, button);
        previous = button;
    }

    tableEditUseMenuBarCheckBox = namedChild<QCheckBox>(form, "tableEditUseMenuBarCheckBox");
    column->addWidget(tableEditUseMenuBarCheckBox);
    QWidget::setTabOrder(previous, tableEditUseMenuBarCheckBox);

    toolBarPositionBG = groupRow(form, column, "toolBarPositionBG");
    auto *positionRow = new QHBoxLayout(toolBarPositionBG);
    tableEditToolBarsAtTopRB = namedChild<QRadioButton>(toolBarPositionBG, "tableEditToolBarsAtTopRB");
    tableEditToolBarsAtBottomRB = namedChild<QRadioButton>(toolBarPositionBG, "tableEditToolBarsAtBottomRB");
    positionRow->addWidget(tableEditToolBarsAtTopRB);
    positionRow->addWidget(tableEditToolBarsAtBottomRB);
    QWidget::setTabOrder(tableEditUseMenuBarCheckBox, tableEditToolBarsAtTopRB);
    QWidget::setTabOrder(tableEditToolBarsAtTopRB, tableEditToolBarsAtBottomRB);

    column->addStretch(1);
    // Comes last because it writes to all the controls made above.
    retranslateUi(form);
}

// Changes texts only, never values or layout, so it can be called again after a change of
// language. It needs the pointers that setupUi() sets.
void Ui::TableEditOptionsDialogBase::retranslateUi(QWidget *form)
{
    form->setWindowTitle(tableFormText("TableEdit Options"));
    groupBox7_2->setTitle(tableFormText("Initial Size"));
    textLabel1_4->setText(tableFormText("&Width:"));
    textLabel2_4->setText(tableFormText("Heigh&t:"));
    toolbarsShownGroupBox->setTitle(tableFormText("&Toolbars Initially Shown"));
    for (const ToolBarBox &row : toolBarBoxes)
        (this->*row.box)->setText(tableFormText(row.text));
    buttonSizeGB->setTitle(tableFormText("Button Size"));
    smallButtonSizeRB->setText(tableFormText("s&mall (16x16)"));
    mediumButtonSizeRB->setText(tableFormText("&medium (24x24)"));
    largeButtonSizeRB->setText(tableFormText("&large (32x32)"));
    tableEditUseMenuBarCheckBox->setText(tableFormText("Use Menubar"));
    toolBarPositionBG->setTitle(tableFormText("Toolbar P&osition"));
    tableEditToolBarsAtTopRB->setText(tableFormText("To&p"));
    // setText() replaces the shortcut with the one marked in the text, so an explicit shortcut has
    // to be set after it.
    tableEditToolBarsAtTopRB->setShortcut(QKeySequence(tableFormText("Alt+P")));
    tableEditToolBarsAtBottomRB->setText(tableFormText("&Bottom"));
    tableEditToolBarsAtBottomRB->setShortcut(QKeySequence(tableFormText("Alt+B")));
}

TableEditOptionsDialog::TableEditOptionsDialog(
    UIUtil::SettingsContainer *container, QObject *document, QWidget *parent)
    : QWidget(parent)
    , VeltoUtil::SettingsSubDialog(document)
{
    setupUi(this);
    // A disabled group box also disables the boxes inside it, but only for the user: setChecked()
    // and isChecked() work as before.
    if (!FeatureMan::FeatureManager::isFeatureEnabled(tableEditIdeaMapFeature))
        toolbarsShownGroupBox->setEnabled(false);
    // Neither is the user's to change here; their values pass through loading and applying untouched.
    tableEditUseMenuBarCheckBox->hide();
    toolBarPositionBG->hide();
    // The container has to be stored before loadValues() runs, which otherwise returns at once and
    // leaves the controls at their initial state. Inside a constructor both virtual calls run this
    // class's versions.
    setSettingsContainer(container);
    loadValues();
}

TableEditOptionsDialog::~TableEditOptionsDialog() = default;

// A null container or one of another type gives null, which turns loadValues() and apply() into
// no-ops. The controls keep showing the old values until loadValues() is called.
void TableEditOptionsDialog::setSettingsContainer(UIUtil::SettingsContainer *container)
{
    m_options = dynamic_cast<TableEditSettingsContainer *>(container);
}

void TableEditOptionsDialog::loadValues()
{
    if (!m_options)
        return;
    const QSize size = m_options->initialSize();
    initialTableEditWidthSpinBox->setValue(size.width());
    initialTableEditHeightSpinBox->setValue(size.height());
    for (const ToolBarBox &row : toolBarBoxes)
        (this->*row.box)->setChecked(m_options->flag(row.option));
    tableEditUseMenuBarCheckBox->setChecked(m_options->useMenuBar());
    // Only the chosen button is set; checking it clears the other one of its set.
    if (m_options->toolBarsAtBottom())
        tableEditToolBarsAtBottomRB->setChecked(true);
    else
        tableEditToolBarsAtTopRB->setChecked(true);
    // Any stored size is mapped to one of three buttons: 20 selects medium and 40 selects large.
    // Applying then stores that button's own size, so 20 becomes 24 and 40 becomes 32.
    const int buttons = m_options->buttonSize();
    if (buttons <= 16)
        smallButtonSizeRB->setChecked(true);
    else if (buttons <= 24)
        mediumButtonSizeRB->setChecked(true);
    else
        largeButtonSizeRB->setChecked(true);
}

// Writes every value, changed or not, including those of the hidden and disabled controls. This
// relies on loadValues() having filled them first.
void TableEditOptionsDialog::apply()
{
    if (!m_options)
        return;
    m_options->setInitialSize(
        QSize(initialTableEditWidthSpinBox->value(), initialTableEditHeightSpinBox->value()));
    for (const ToolBarBox &row : toolBarBoxes)
        m_options->setFlag(row.option, (this->*row.box)->isChecked());
    m_options->setUseMenuBar(tableEditUseMenuBarCheckBox->isChecked());
    m_options->setToolBarsAtBottom(tableEditToolBarsAtBottomRB->isChecked());
    // If no size button is checked, none of the branches runs and the stored size stays.
    if (smallButtonSizeRB->isChecked())
        m_options->setButtonSize(16);
    else if (mediumButtonSizeRB->isChecked())
        m_options->setButtonSize(24);
    else if (largeButtonSizeRB->isChecked())
        m_options->setButtonSize(32);
}

// The controls still hold the old values afterwards, so an apply() before the next loadValues()
// would write them over the defaults.
void TableEditOptionsDialog::resetToDefaults()
{
    if (m_options)
        m_options->restoreDefaults();
}

// The page name goes through tr(), so a translation can name a help page of its own.
QString TableEditOptionsDialog::helpPage() const
{
    return tr("TableEdit_options.html");
}

TableEditOptionsSubDialogFactory::TableEditOptionsSubDialogFactory()
{
    tableEditPageFactory = this;
}

// The pointer is cleared only if it refers to this object; destroying another instance must not
// make create() believe that none exists.
TableEditOptionsSubDialogFactory::~TableEditOptionsSubDialogFactory()
{
    if (tableEditPageFactory == this)
        tableEditPageFactory = nullptr;
}

QString TableEditOptionsSubDialogFactory::title() const
{
    // The context is spelled out because the class declares no Q_OBJECT, and so has no tr() with a
    // context of its own.
    return QCoreApplication::translate(
        "Velto::TableEditOptionsUI::TableEditOptionsSubDialogFactory", "Table Editor");
}

QPixmap TableEditOptionsSubDialogFactory::pixmap() const
{
    return UIUtil::namedPixmap(QStringLiteral("tableedit"));
}

// The page is a child widget of parent, which deletes it; with a null parent that falls to the
// caller.
VeltoUtil::SettingsSubDialog *TableEditOptionsSubDialogFactory::createPage(
    UIUtil::SettingsContainer *container, QObject *document, QWidget *parent)
{
    return new TableEditOptionsDialog(container, document, parent);
}

// Makes the very type that the page's setSettingsContainer() casts to; another type would leave
// the page without options.
UIUtil::SettingsContainer *TableEditOptionsSubDialogFactory::createSettingsContainer(
    Util::VariableContainer *variables, Util::VariableDefTable *definitions)
{
    return new TableEditSettingsContainer(variables, definitions);
}

// Calling it again while a factory exists does nothing. The result of new isn't kept here because
// the constructor records it in tableEditPageFactory.
void TableEditOptionsSubDialogFactory::create()
{
    // The singleton registry deletes it at shut-down.
    if (!tableEditPageFactory)
        new TableEditOptionsSubDialogFactory();
}

void registerTableEditOptionsPage()
{
    SettingsUI::SettingsUIManager::addPageFactoryCreator(&TableEditOptionsSubDialogFactory::create);
}

} // namespace Velto::TableEditOptionsUI
