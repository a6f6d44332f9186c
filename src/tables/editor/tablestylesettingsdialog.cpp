/*
 * Edits the table style of a document through a private copy, m_style, which reaches the document
 * only in apply() or writeSettings(). Edits to a table set go into the copy as they are made,
 * through the handlers that use m_current, the index of the set being edited or -1 for none. The
 * macro texts, the common numbering scheme and its check box stay in their widgets until
 * storeControls() collects them, so that call has to come before the copy is assigned.
 * loadControls() goes the other way and refreshes the whole page from the copy.
 */
#include "tables/editor/tablestylesettingsdialog.h"

#include "document/core/documentobj.h"
#include "document/styles/documentsettings.h"
#include "document/styles/tablestyle.h"
#include "foundation/kernel/enums.h"
#include "foundation/kernel/headingid.h"
#include "icons/icondatabase.h"
#include "widgets/dialogs/longmessagedialogimpl.h"
#include "widgets/messageboxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>

namespace Velto::TableStyleSettingsUI {

using Document::TableSet;
using Document::TableStyle;

namespace {

// The line edits of the first tab, in row order, with the style text each one shows.
struct MacroRow
{
    // A pointer to a member of the generated form, not to a widget: it can sit in a constant table
    // and is resolved against a dialog with this->*row.edit.
    QLineEdit *Ui::TableStyleSettingsDialogBase::*edit;
    int textId;
};

// loadControls() and storeControls() both walk this table, so a row added here is shown and saved
// without further code.
const MacroRow macroRows[] = {
    { &Ui::TableStyleSettingsDialogBase::inTextDirectTableReferenceMacroLE, TableStyle::InTextDirectMacro },
    { &Ui::TableStyleSettingsDialogBase::inTextIndirectTableReferenceMacroLE,
        TableStyle::InTextIndirectMacro },
    { &Ui::TableStyleSettingsDialogBase::inListTableReferenceMacroLE, TableStyle::InListMacro },
    { &Ui::TableStyleSettingsDialogBase::inTextConcatLE, TableStyle::InTextConcat },
    { &Ui::TableStyleSettingsDialogBase::inTextLastConcatLE, TableStyle::InTextLastConcat },
    { &Ui::TableStyleSettingsDialogBase::inCaptionMacroLE, TableStyle::InCaptionMacro },
    { &Ui::TableStyleSettingsDialogBase::inCaptionEmptyMacroLE, TableStyle::InCaptionEmptyMacro },
};

QString setEntryText(const TableSet &set)
{
    // The two-argument arg() fills both places in one pass, so a "%2" typed into a name stays as
    // text. A set "Plate" without a description shows as "Plate ()".
    return QStringLiteral("%1 (%2)").arg(set.name(), set.description());
}

void fillNumberingCombo(QComboBox *combo)
{
    // The code travels as item data, so the style stores codes and does not depend on the order or
    // the translation of the entries.
    for (int code : Util::numberStyleCodes())
        combo->addItem(Util::numberStyleLabel(code), code);
}

// A stored value that no entry carries leaves the combo where it is.
void selectSchemeByData(QComboBox *combo, int value)
{
    const int index = combo->findData(value);
    if (index >= 0)
        combo->setCurrentIndex(index);
}

QIcon tablePageIcon(const char *name)
{
    IconDB::IconDatabase *icons = IconDB::IconDatabase::instance();
    // Without an icon database the buttons get an empty icon.
    return icons ? icons->icon(QLatin1String(name)) : QIcon();
}

} // namespace

// The order matters here: setupUi() creates the widgets, then m_style and the combo entries must
// exist before loadControls() reads the one and searches the other.
TableStyleSettingsDialog::TableStyleSettingsDialog(QObject *document, QWidget *parent)
    : QWidget(parent)
    , VeltoUtil::SettingsSubDialog(document)
{
    setupUi(this);
    inTextStyleExampleTL->hide();
    inTextStyleExampleTE->hide();
    newTableSetTB->setIcon(tablePageIcon("plus"));
    deleteTableSetTB->setIcon(tablePageIcon("minus"));

    // The working copy is a child of this widget and is deleted with it.
    m_style = new TableStyle(this);
    fillNumberingCombo(tableReferencesNumberingSchemeCB);
    fillNumberingCombo(tableSetNumberingSchemeCB);

    connect(inTextDirectTableReferenceMacroHelpPB, &QPushButton::clicked, this,
        &TableStyleSettingsDialog::inTextDirectTableReferenceMacroHelpClicked);
    connect(inTextIndirectTableReferenceMacroHelpPB, &QPushButton::clicked, this,
        &TableStyleSettingsDialog::inTextIndirectTableReferenceMacroHelpClicked);
    connect(inListTableReferenceMacroHelpPB, &QPushButton::clicked, this,
        &TableStyleSettingsDialog::inListTableReferenceMacroHelpClicked);
    connect(
        inTextConcatHelpPB, &QPushButton::clicked, this, &TableStyleSettingsDialog::inTextConcatHelpClicked);
    connect(inTextLastConcatHelpPB, &QPushButton::clicked, this,
        &TableStyleSettingsDialog::inTextLastConcatHelpClicked);
    connect(inCaptionMacroHelpPB, &QPushButton::clicked, this,
        &TableStyleSettingsDialog::inCaptionMacroHelpClicked);
    connect(inCaptionEmptyMacroHelpPB, &QPushButton::clicked, this,
        &TableStyleSettingsDialog::inCaptionEmptyMacroHelpClicked);
    // clicked is not emitted by setChecked(), which is why loadControls() calls
    // enableNumberingCombos() itself.
    connect(tableSetsHaveTheSameNumberingSchemeCB, &QCheckBox::clicked, this,
        &TableStyleSettingsDialog::tableSetsHaveTheSameNumberingSchemeClicked);
    connect(newTableSetTB, &QToolButton::clicked, this, &TableStyleSettingsDialog::newTableSetClicked);
    connect(deleteTableSetTB, &QToolButton::clicked, this, &TableStyleSettingsDialog::deleteTableSetClicked);
    // itemClicked does not follow from setCurrentRow(), so newTableSetClicked() has to set
    // m_current and fill the editors on its own.
    connect(tableSetsLW, &QListWidget::itemClicked, this, &TableStyleSettingsDialog::tableSetActivated);
    // activated comes only from a choice by the user, so refilling the combo does not change the
    // default set.
    connect(defaultTableSetNameCB, qOverload<int>(&QComboBox::activated), this,
        &TableStyleSettingsDialog::defaultTableSetChosen);
    // textEdited reports typing but not setText() or clear(), so loading a set into the editors
    // does not write it back.
    connect(
        tableSetNameLE, &QLineEdit::textEdited, this, &TableStyleSettingsDialog::handleTableSetNameChanged);
    connect(tableSetDescriptionLE, &QLineEdit::textEdited, this,
        &TableStyleSettingsDialog::handleTableSetDescriptionChanged);
    // The six words of a set, by their text id.
    const std::pair<QLineEdit *, int> setTexts[] = {
        { tableSetInTitleLE, TableSet::InTitle },
        { tableSetInTextBeginningOfSentenceSingularLE, TableSet::InTextBeginSingular },
        { tableSetInTextBeginningOfSentencePluralLE, TableSet::InTextBeginPlural },
        { tableSetInTextInSentenceSingularLE, TableSet::InTextSingular },
        { tableSetInTextInSentencePluralLE, TableSet::InTextPlural },
        { tableSetInListLE, TableSet::InList },
    };
    for (const auto &[edit, textId] : setTexts) {
        // A plain copy for the lambda, since C++17 does not allow a structured binding to be
        // captured.
        const int id = textId;
        connect(edit, &QLineEdit::textEdited, this,
            [this, id](const QString &text) { changeTableSetText(id, text); });
    }
    // Unlike the signals above, currentIndexChanged is also emitted when code moves the combo, so
    // clearTableSetEditors() and selectTableSet() have to guard against it.
    connect(tableSetNumberingSchemeCB, qOverload<int>(&QComboBox::currentIndexChanged), this,
        &TableStyleSettingsDialog::handleTableSetNumberingSchemeChanged);

    // Without a document style the copy keeps the values a new TableStyle starts with, and the
    // controls show those.
    if (TableStyle *own = documentStyle())
        m_style->assign(own);
    loadControls();
}

TableStyleSettingsDialog::~TableStyleSettingsDialog() = default;

// Null when the object is no DocumentObj or has no settings; callers then leave both the copy and
// the document untouched.
TableStyle *TableStyleSettingsDialog::documentStyle() const
{
    auto *document = qobject_cast<Document::DocumentObj *>(this->document());
    if (!document)
        return nullptr;
    const QPointer<Document::DocumentSettings> settings = document->documentSettings();
    return settings ? settings->tableStyle() : nullptr;
}

void TableStyleSettingsDialog::readSettings(Document::DocumentSettings *settings)
{
    if (!settings || !settings->tableStyle())
        return;
    // Replaces the copy, so edits not yet written are lost. The given settings need not be those
    // of the document and are only read.
    m_style->assign(settings->tableStyle());
    loadControls();
}

void TableStyleSettingsDialog::loadValues()
{
    // Goes back to the document's own style and discards pending edits; without such a style the
    // page stays as it is.
    if (TableStyle *own = documentStyle()) {
        m_style->assign(own);
        loadControls();
    }
}

void TableStyleSettingsDialog::writeSettings(Document::DocumentSettings *settings)
{
    if (!settings || !settings->tableStyle())
        return;
    // Must precede the assignment, or the macro texts and the common scheme still held in the
    // widgets would be left out.
    storeControls();
    settings->tableStyle()->assign(m_style);
}

void TableStyleSettingsDialog::apply()
{
    TableStyle *own = documentStyle();
    if (!own)
        return;
    storeControls();
    own->assign(m_style);
}

void TableStyleSettingsDialog::resetToDefaults()
{
    // A temporary style supplies the default values. Only the copy and the controls change; the
    // document keeps its style until the page is applied.
    const TableStyle defaults(nullptr);
    m_style->assign(&defaults);
    loadControls();
}

QString TableStyleSettingsDialog::helpPage() const
{
    // The file name goes through tr() so that a translation can point to a page in its own
    // language; the second argument is a note for translators.
    return tr("tablestyle_settings.html", "the html page to be shown for table style settings");
}

bool TableStyleSettingsDialog::setCurrentSubPage(int index)
{
    // Indexes start at 0: with two tabs, 0 and 1 are accepted, while -1 and 2 return false and
    // leave the current tab alone.
    if (index < 0 || index >= tabWidget->count())
        return false;
    tabWidget->setCurrentIndex(index);
    return true;
}

void TableStyleSettingsDialog::loadControls()
{
    for (const MacroRow &row : macroRows)
        (this->*row.edit)->setText(m_style->string(row.textId));
    tableSetsHaveTheSameNumberingSchemeCB->setChecked(m_style->sameNumberStyles());
    selectSchemeByData(tableReferencesNumberingSchemeCB, m_style->numberStyle());
    // Has to follow setChecked(), because it reads the check box and not the style.
    enableNumberingCombos();
    fillTableSetList();
    // Refilling the list drops its selection, and m_current could still point at a set of the
    // previous style, so the editors are emptied as well.
    clearTableSetEditors();
    fillDefaultTableSetCombo();
}

void TableStyleSettingsDialog::storeControls()
{
    // The words, names and schemes of the individual sets are not collected here, since their
    // handlers have already put them into m_style.
    for (const MacroRow &row : macroRows)
        m_style->setString(row.textId, (this->*row.edit)->text());
    const bool same = tableSetsHaveTheSameNumberingSchemeCB->isChecked();
    m_style->setSameNumberStyles(same);
    // A new common scheme is written into every set, so the (disabled) common combo must not
    // overwrite the schemes the sets have of their own.
    if (same) {
        m_style->setNumberStyle(Util::NumberStyle(tableReferencesNumberingSchemeCB->currentData().toInt()));
    }
    // With no sets the combo is empty and an empty name is stored.
    m_style->setDefaultTableSetName(defaultTableSetNameCB->currentText());
}

void TableStyleSettingsDialog::enableNumberingCombos()
{
    const bool same = tableSetsHaveTheSameNumberingSchemeCB->isChecked();
    // One of the two combos is enabled at a time: the common scheme when all sets share it, the
    // scheme of the single set otherwise.
    tableReferencesNumberingSchemeCB->setEnabled(same);
    tableSetNumberingSchemeCB->setEnabled(!same);
}

void TableStyleSettingsDialog::fillTableSetList()
{
    tableSetsLW->clear();
    const QList<TableSet> sets = m_style->tableSets();
    for (int i = 0; i < sets.size(); ++i) {
        auto *item = new QListWidgetItem(setEntryText(sets.at(i)), tableSetsLW);
        // The row doubles as the index into the style's sets. rewriteTableSetEntry() and
        // newTableSetClicked() rely on the same match, so the list must not be sorted.
        item->setData(Qt::UserRole, i);
    }
}

void TableStyleSettingsDialog::fillDefaultTableSetCombo()
{
    defaultTableSetNameCB->clear();
    defaultTableSetNameCB->addItems(m_style->tableSetNames());
    // The match respects case, so "table" does not select "Table". If no entry matches, the combo
    // keeps the entry it took while being filled, and storeControls() saves whatever it shows.
    const int index = defaultTableSetNameCB->findText(
        m_style->defaultTableSet(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        defaultTableSetNameCB->setCurrentIndex(index);
}

void TableStyleSettingsDialog::defaultTableSetChosen(int index)
{
    // Into the copy at once, so that refilling the combo after a rename keeps the choice.
    if (index >= 0)
        m_style->setDefaultTableSetName(defaultTableSetNameCB->itemText(index));
}

void TableStyleSettingsDialog::clearTableSetEditors()
{
    // Must come first: resetting the combo below can emit currentIndexChanged, and with the old
    // index still in place the handler would write the first scheme into the set edited before.
    m_current = -1;
    for (QLineEdit *edit : { tableSetNameLE, tableSetDescriptionLE, tableSetInTitleLE,
             tableSetInTextBeginningOfSentenceSingularLE, tableSetInTextBeginningOfSentencePluralLE,
             tableSetInTextInSentenceSingularLE, tableSetInTextInSentencePluralLE, tableSetInListLE })
        edit->clear();
    tableSetNumberingSchemeCB->setCurrentIndex(0);
    deleteTableSetTB->setEnabled(false);
}

void TableStyleSettingsDialog::selectTableSet(int index)
{
    // Only fills the editors; the callers set m_current and enable the delete button.
    if (index < 0 || index >= m_style->tableSetCount())
        return;
    const TableSet set = m_style->tableSet(index);
    const QList<std::pair<QLineEdit *, QString>> texts = {
        { tableSetNameLE, set.name() },
        { tableSetDescriptionLE, set.description() },
        { tableSetInTitleLE, set.string(TableSet::InTitle) },
        { tableSetInTextBeginningOfSentenceSingularLE, set.string(TableSet::InTextBeginSingular) },
        { tableSetInTextBeginningOfSentencePluralLE, set.string(TableSet::InTextBeginPlural) },
        { tableSetInTextInSentenceSingularLE, set.string(TableSet::InTextSingular) },
        { tableSetInTextInSentencePluralLE, set.string(TableSet::InTextPlural) },
        { tableSetInListLE, set.string(TableSet::InList) },
    };
    for (const auto &[edit, text] : texts) {
        const QSignalBlocker blocker(edit);
        edit->setText(text);
    }
    // m_current already names this set, so without the blocker moving the combo would run the
    // handler and write to the style during a mere display.
    const QSignalBlocker blocker(tableSetNumberingSchemeCB);
    // For a code without an entry the combo stays on the first one, where clearTableSetEditors()
    // put it. The set keeps its own code until the user picks another.
    selectSchemeByData(tableSetNumberingSchemeCB, set.numberStyle);
}

void TableStyleSettingsDialog::tableSetActivated(QListWidgetItem *item)
{
    if (!item)
        return;
    // Resets m_current to -1, so the new index is assigned after this call and before the editors
    // are filled.
    clearTableSetEditors();
    m_current = item->data(Qt::UserRole).toInt();
    deleteTableSetTB->setEnabled(true);
    selectTableSet(m_current);
    tableSetsLW->setCurrentItem(item);
}

void TableStyleSettingsDialog::rewriteTableSetEntry(int index)
{
    // item() returns null for a row outside the list, in which case nothing is rewritten.
    if (QListWidgetItem *item = tableSetsLW->item(index))
        item->setText(setEntryText(m_style->tableSet(index)));
}

void TableStyleSettingsDialog::handleTableSetNameChanged(const QString &text)
{
    if (m_current < 0 || m_current >= m_style->tableSetCount())
        return;
    TableSet set = m_style->tableSet(m_current);
    // Read before the change, because it is needed below to tell whether this set is the default
    // one.
    const QString oldName = set.name();
    set.setName(text);
    // tableSet() is taken into a local variable, so the change counts only once it is stored back.
    // The list entry and the combo are rebuilt from the style and must follow this.
    m_style->setTableSet(m_current, set);
    rewriteTableSetEntry(m_current);
    // The default is kept by name and has to follow the rename at each keystroke: adding an "s" to
    // the default set "Plate" makes "Plates" the default too, otherwise it would name no set.
    if (m_style->defaultTableSet() == oldName)
        m_style->setDefaultTableSetName(text);
    fillDefaultTableSetCombo();
}

void TableStyleSettingsDialog::handleTableSetDescriptionChanged(const QString &text)
{
    if (m_current < 0 || m_current >= m_style->tableSetCount())
        return;
    TableSet set = m_style->tableSet(m_current);
    set.setDescription(text);
    m_style->setTableSet(m_current, set);
    // The list entry shows the description, but the default combo shows names only and needs no
    // refill.
    rewriteTableSetEntry(m_current);
}

// Shared by the six word editors, with textId telling which word changed. The list shows none of
// these words, so no entry is rewritten.
void TableStyleSettingsDialog::changeTableSetText(int textId, const QString &text)
{
    if (m_current < 0 || m_current >= m_style->tableSetCount())
        return;
    TableSet set = m_style->tableSet(m_current);
    set.setString(textId, text);
    m_style->setTableSet(m_current, set);
}

void TableStyleSettingsDialog::handleTableSetNumberingSchemeChanged(int index)
{
    // An index of -1 means that the combo has no current entry; m_current is -1 while the editors
    // are being cleared.
    if (index < 0 || m_current < 0 || m_current >= m_style->tableSetCount())
        return;
    TableSet set = m_style->tableSet(m_current);
    set.numberStyle = tableSetNumberingSchemeCB->itemData(index).toInt();
    m_style->setTableSet(m_current, set);
}

void TableStyleSettingsDialog::newTableSetClicked()
{
    // Ends the editing of the previous set before the list is rebuilt.
    clearTableSetEditors();
    const QString base = tr("new table set");
    QString name = base;
    // Tries the bare name first and then counts up: if "new table set" and "new table set (1)"
    // exist, n = 1 gives a taken name and n = 2 gives "new table set (2)", which ends the loop.
    for (int n = 1; m_style->hasTableSet(name); ++n)
        name = base + QStringLiteral(" (%1)").arg(n);
    TableSet set;
    set.setName(name);
    m_style->addTableSet(set);
    fillTableSetList();
    fillDefaultTableSetCombo();
    // The new set is the one being edited, so that typing names it.
    const int index = m_style->tableSetCount() - 1;
    // Set by hand because fillTableSetList() leaves no row selected. The index is that of the last
    // set, where the added one is expected.
    m_current = index;
    deleteTableSetTB->setEnabled(true);
    selectTableSet(index);
    // Possible only after fillTableSetList() has created the row.
    tableSetsLW->setCurrentRow(index);
    tableSetNameLE->setFocus();
}

void TableStyleSettingsDialog::deleteTableSetClicked()
{
    if (m_current < 0 || m_current >= m_style->tableSetCount())
        return;
    const QString name = m_style->tableSet(m_current).name();
    // No is the preselected button, and any answer other than Yes keeps the set.
    if (UIUtil::questionMessage(this, tr("Delete Table Set?"),
            tr("Do you want to delete table set '%1'?").arg(name),
            QMessageBox::StandardButtons(QMessageBox::Yes | QMessageBox::No), QMessageBox::No)
        != QMessageBox::Yes)
        return;
    m_style->removeTableSet(m_current);
    // The default must name a set that is left.
    if (!m_style->hasTableSet(m_style->defaultTableSet())) {
        // With "Figure" and "Plate" as sets and "Plate" as default, deleting "Plate" makes
        // "Figure" the default. After the last set is deleted the default name is empty.
        const QStringList names = m_style->tableSetNames();
        m_style->setDefaultTableSetName(names.isEmpty() ? QString() : names.first());
    }
    // The sets behind the deleted one move up, so the old index would now mean a different set:
    // after deleting index 1 of three, index 1 is the former index 2. No set is selected until the
    // user clicks one.
    clearTableSetEditors();
    fillTableSetList();
    fillDefaultTableSetCombo();
}

void TableStyleSettingsDialog::tableSetsHaveTheSameNumberingSchemeClicked()
{
    // Only switches the combos; the style learns of the new state in storeControls().
    enableNumberingCombos();
}

void TableStyleSettingsDialog::showHelp(const QString &title, const QString &heading, const QString &body)
{
    UIUtil::LongMessageDialogImpl::showMessage(
        this, QMessageBox::NoIcon, title, heading, body, QString(), QMessageBox::Ok, QMessageBox::Ok);
}

// Common frame for the macro help texts: the caller's introduction, then the table of variables,
// then the font tag help from the document settings. A new variable has to be described here once
// for all of these fields.
void TableStyleSettingsDialog::tableReferenceMacroHelp(const QString &introduction)
{
    QString body = introduction;
    body += tr("<br>\nThe following values can be used in the macro:<br><table>\n"
               "<tr><td>Variable</td><td>Value</td>\n");
    body += tr("<tr><td>%tableset%</td><td>Table Set (e.g. Figure, Diagram, Plate etc..)</td>\n");
    body += tr("<tr><td>%tableno%</td><td>Table number (e.g 3)</td>\n");
    body += tr("<tr><td>%title%</td><td>Table title</td>\n");
    body += tr("<tr><td>%ref%</td><td>Bibliographic reference data</td>\n");
    body += QStringLiteral("<br></table>");
    body += Document::DocumentSettings::fontTagsHelpText();
    const QString title = tr("In-Text Table Reference Macro");
    showHelp(title, title, body);
}

namespace {

// The direct and indirect help share this text and differ in the sentence put in for %1. As a free
// function it has to name the dialog's tr() to get that class's translation context.
QString inTextIntroduction(const QString &which)
{
    return TableStyleSettingsDialog::tr(
        "<br>The in-text reference style is the macro used wherever the text refers to a table of this "
        "document. A reference in brackets is called <i>indirect</i>, any other reference <i>direct</i>: "
        "\"In the last column of [tabletitle] one can see that ...\" is a direct reference, \"The fuel "
        "consumption figures for cars have steadily decreased ([tabletitle]) ...\" an indirect one. %1<br>\n")
        .arg(which);
}

} // namespace

void TableStyleSettingsDialog::inTextDirectTableReferenceMacroHelpClicked()
{
    tableReferenceMacroHelp(inTextIntroduction(tr("This field is for the the <b>direct</b> references.")));
}

void TableStyleSettingsDialog::inTextIndirectTableReferenceMacroHelpClicked()
{
    tableReferenceMacroHelp(inTextIntroduction(tr("This field is for the the <b>indirect</b> references.")));
}

void TableStyleSettingsDialog::inListTableReferenceMacroHelpClicked()
{
    // Brings its own introduction, because the explanation of direct and indirect references
    // applies only to references in the text.
    tableReferenceMacroHelp(tr("<br>The in-list reference style is a macro which is used in when the list of "
                               "tables are created.<br>\n"));
}

void TableStyleSettingsDialog::inCaptionMacroHelpClicked()
{
    tableReferenceMacroHelp(
        tr("<br>The in-caption reference style is a macro which is used underneath the table "
           "when a caption has been set.<br>\n"));
}

// Counterpart of inCaptionMacroHelpClicked(): the style keeps separate macros for tables with and
// without a caption.
void TableStyleSettingsDialog::inCaptionEmptyMacroHelpClicked()
{
    tableReferenceMacroHelp(
        tr("<br>The in-caption reference style is a macro which is used underneath the table "
           "when no caption has been set.<br>\n"));
}

void TableStyleSettingsDialog::inTextConcatHelpClicked()
{
    // Calls showHelp() directly, since the field is described as plain connecting text and the
    // list of macro variables would not fit it.
    showHelp(tr("Text to connect two references"), tr("Text to connect two references Description"),
        tr("The text to be used to connect two references, usually just a simple comma followed by space "
           "(\", \"). "));
}

void TableStyleSettingsDialog::inTextLastConcatHelpClicked()
{
    showHelp(tr("Text to connect last two references"), tr("Text to connect last two references Description"),
        tr("The text to be used to connect the last two references in a list of references, usually just the "
           "word \"and\" followed by space (\"and \")."));
}

} // namespace Velto::TableStyleSettingsUI
