/*
 * Edits the bibliography style of a document through a working copy, m_style. loadControls() shows
 * the copy in the form and storeControls() reads the form back into it; only apply() and
 * writeSettings() pass the copy on to a document's style. The two macro tables are the exception
 * to this two-step flow: each edited cell goes into the copy at once. Values that the form cannot
 * show, such as an unlisted key or a number outside a spin box's range, survive a load and store
 * as long as the user leaves them alone. The remaining methods are the help texts, which share one
 * message dialog.
 */
#include "references/ui/bibsettingsdialog.h"

#include "document/core/documentobj.h"
#include "document/styles/bibstyle.h"
#include "document/styles/documentsettings.h"
#include "references/model/bibutils.h"
#include "widgets/dialogs/longmessagedialogimpl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScroller>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>

namespace Velto::BibSettingsUI {

namespace BU = BibRefLib::BibUtils;
using Document::BibStyle;

namespace {

// Both macro tables use this column layout; fillTypeColumn() hides the example column.
constexpr int bibTypeColumn = 0;
constexpr int bibMacroColumn = 1;
constexpr int bibExampleColumn = 2;
// Put into the id fields by handleRefStyleChanged() when the indexed style is chosen and they are
// empty.
const QString bibIndexMacro = QStringLiteral("[%index%]");

// A value from outside the spin box's range is shown clamped; while the user leaves it there, the
// style keeps its own value.
int bibSpinValue(const QSpinBox *spin, int current)
{
    // With a box from 1 to 99 and a stored 150, the box shows 99. If it still shows 99 on storing,
    // the result is 150; if the user has moved it to 98, the result is 98.
    return spin->value() == qBound(spin->minimum(), current, spin->maximum()) ? current : spin->value();
}

// A key that is not in the list leaves the combo at its former entry, so the entry shown may
// differ from the style's key. chosenKey() deals with that case when storing.
void selectBibKey(QComboBox *combo, int key)
{
    const int index = combo->findData(key);
    if (index >= 0)
        combo->setCurrentIndex(index);
}

QString bibHelpBody(const QString &text)
{
    return QStringLiteral("<html><body>") + text + QStringLiteral("</body></html>");
}

} // namespace

// Lists each reference field with the placeholder that macros use for it. The result is an HTML
// fragment, to be appended to a help text before showHelp() wraps it.
QString variablesHelpText()
{
    QString text = BibSettingsDialog::tr(
        "<br>The variable values available are:<br><table>\n<tr><td>Variable</td><td>Value</td>\n");
    for (int field : BU::fieldTypes()) {
        // Only the %1 inside "%%1%" is replaced and the outer percent signs stay, so a field named
        // abc is listed as %abc%. Passing both values in one arg() call keeps a percent sequence
        // in the name from being taken for a placeholder.
        text += BibSettingsDialog::tr("<tr><td>%%1%</td><td>%2</td>\n")
                    .arg(BU::fieldName(field), BU::fieldDescription(field));
    }
    text += QStringLiteral("</table>");
    return text;
}

// The order matters: the form comes first, then the working copy and the entries of the combos and
// tables, and loadControls() last, since it can only select keys that are already listed.
BibSettingsDialog::BibSettingsDialog(QObject *document, QWidget *parent)
    : QWidget(parent)
    , VeltoUtil::SettingsSubDialog(document)
{
    setupUi(this);
    QScroller::grabGesture(scrollArea->viewport(), QScroller::TouchGesture);
    // Owned by this widget. It must exist before the tables can be edited, as their slots write
    // into it.
    m_style = new BibStyle(this);
    // Each entry carries its key as item data. Later code finds entries by that key, so their
    // position in the combo is free.
    for (int key : BU::refStyles(true))
        refStyleCB->addItem(BU::refStyleDisplayName(key), key);
    for (int key : BU::sortOrders(true))
        sortOrderCB->addItem(BU::sortOrderDisplayName(key), key);
    if (sortOrderCB->count() > 0)
        sortOrderDescriptionTL->setText(BU::sortOrderDescription(sortOrderCB->itemData(0).toInt()));

    // Labels of the form that this class never fills. maxNoAuthorsInListExampleTL is not among
    // them, as maxNoAuthorsInListChanged() writes to it.
    for (QLabel *hidden :
        { authorAlgorithmTL, dateFormatExampleTL, maxNoAuthorsInTextExampleTL, andAuthorDirectStringExampleTL,
            andAuthorIndirectStringExampleTL, etalAuthorStringExampleTL, sortAuthorsInRefExampleTL,
            unknownAuthorExampleTL, unknownYearExampleTL, inTextIdStyleExampleTL,
            inTextIdConcatStringExampleTL, inTextIdLastConcatStringExampleTL, inTextQuoteStyleStringExampleTL,
            inListIdStyleStringExampleTL, authorInListAlgorithmTL, inListIndentExampleTL })
        hidden->hide();

    // activated comes only from the user, not from setCurrentIndex(). Loading a style therefore
    // does not run handleRefStyleChanged(), which would replace the style's own sort order.
    connect(
        refStyleCB, qOverload<int>(&QComboBox::activated), this, &BibSettingsDialog::handleRefStyleChanged);
    connect(
        sortOrderCB, qOverload<int>(&QComboBox::activated), this, &BibSettingsDialog::handleSortOrderChanged);
    // Connected in addition to activated, so the description also follows a sort order set by
    // code, as in selectSortOrder().
    connect(sortOrderCB, qOverload<int>(&QComboBox::currentIndexChanged), this,
        &BibSettingsDialog::handleSortOrderChanged);
    connect(maxNoAuthorsInListSB, qOverload<int>(&QSpinBox::valueChanged), this,
        &BibSettingsDialog::maxNoAuthorsInListChanged);
    connect(listRefStyleTW, &QTableWidget::itemChanged, this, &BibSettingsDialog::listStyleItemChanged);
    connect(captionRefStyleTW, &QTableWidget::itemChanged, this, &BibSettingsDialog::captionStyleItemChanged);
    // A choice of the user in a combo is stored even where it shows the entry that was there.
    for (QComboBox *combo : { refStyleCB, sortOrderCB, authorAlgorithmCB, authorInListAlgorithmCB })
        connect(
            combo, qOverload<int>(&QComboBox::activated), this, [this, combo] { m_chosen.insert(combo); });

    // Pairs each help button with its slot; the loop below connects them. A new help button needs
    // just one more row here.
    const std::pair<QPushButton *, void (BibSettingsDialog::*)()> helps[] = {
        { refStyleHelpPB, &BibSettingsDialog::refStyleHelpClicked },
        { authorAlgorithmHelpPB, &BibSettingsDialog::authorAlgorithmHelpClicked },
        { authorInListAlgorithmHelpPB, &BibSettingsDialog::authorInListAlgorithmHelpClicked },
        { dateFormatHelpPB, &BibSettingsDialog::dateFormatHelpClicked },
        { maxNoAuthorsInTextHelpPB, &BibSettingsDialog::maxNoAuthorsInTextHelpClicked },
        { maxNoAuthorsInListHelpPB, &BibSettingsDialog::maxNoAuthorsInListHelpClicked },
        { andAuthorDirectStringHelpPB, &BibSettingsDialog::andAuthorDirectStringHelpClicked },
        { andAuthorIndirectStringHelpPB, &BibSettingsDialog::andAuthorIndirectStringHelpClicked },
        { etalAuthorStringHelpPB, &BibSettingsDialog::etalAuthorStringHelpClicked },
        { sortAuthorsInRefHelpPB, &BibSettingsDialog::sortAuthorsInRefHelpClicked },
        { unknownAuthorHelpPB, &BibSettingsDialog::unknownAuthorHelpClicked },
        { unknownYearHelpPB, &BibSettingsDialog::unknownYearHelpClicked },
        { inTextIdStyleStringHelpPB, &BibSettingsDialog::inTextIdStyleStringHelpClicked },
        { inTextIdConcatStringHelpPB, &BibSettingsDialog::inTextIdConcatStringHelpClicked },
        { inTextIdLastConcatStringHelpPB, &BibSettingsDialog::inTextIdLastConcatStringHelpClicked },
        { inTextQuoteStyleStringHelpPB, &BibSettingsDialog::inTextQuoteStyleStringHelpClicked },
        { bibTitleHelpPB, &BibSettingsDialog::bibTitleHelpClicked },
        { inListIdStyleStringHelpPB, &BibSettingsDialog::inListIdStyleStringHelpClicked },
        { inListIndentHelpPB, &BibSettingsDialog::inListIndentHelpClicked },
        { sortOrderHelpPB, &BibSettingsDialog::sortOrderHelpClicked },
    };
    for (const auto &[button, slot] : helps)
        connect(button, &QPushButton::clicked, this, slot);

    // The change slots of both tables are connected by now, but fillTypeColumn() blocks the
    // tables' signals while it works.
    fillTypeColumn(listRefStyleTW);
    fillTypeColumn(captionRefStyleTW);
    for (int key : BU::authorNameAlgorithms(true))
        authorAlgorithmCB->addItem(BU::authorNameAlgorithmDisplayName(key), key);
    // Only two of the algorithms are offered for the list. A style that holds another one keeps it
    // until the user picks an entry.
    for (int key : { int(BU::LastNameInitials), int(BU::LastNameFirstName) })
        authorInListAlgorithmCB->addItem(BU::authorNameAlgorithmDisplayName(key), key);

    // Without a document style the form shows the values of the freshly made working copy.
    if (BibStyle *own = documentStyle())
        m_style->assign(own);
    loadControls();
}

BibSettingsDialog::~BibSettingsDialog() = default;

// Looked up anew on each call instead of being kept, so the result fits the settings the document
// has now. Null when the object is no DocumentObj or has no settings or style; callers then leave
// everything as it is.
BibStyle *BibSettingsDialog::documentStyle() const
{
    auto *document = qobject_cast<Document::DocumentObj *>(this->document());
    if (!document)
        return nullptr;
    const QPointer<Document::DocumentSettings> settings = document->documentSettings();
    return settings ? settings->bibStyle() : nullptr;
}

// Loads from settings given by the caller, which need not belong to the dialog's document. Edits
// not yet applied are lost.
void BibSettingsDialog::readSettings(Document::DocumentSettings *settings)
{
    if (!settings || !settings->bibStyle())
        return;
    m_style->assign(settings->bibStyle());
    loadControls();
}

// Goes back to the document's stored style and drops edits not yet applied.
void BibSettingsDialog::loadValues()
{
    if (BibStyle *own = documentStyle()) {
        m_style->assign(own);
        loadControls();
    }
}

void BibSettingsDialog::writeSettings(Document::DocumentSettings *settings)
{
    if (!settings || !settings->bibStyle())
        return;
    // Brings the working copy up to date first; otherwise the settings would get the values of the
    // last load, plus only the macro edits.
    storeControls();
    settings->bibStyle()->assign(m_style);
}

// Does the same as writeSettings(), but for the style of the dialog's own document.
void BibSettingsDialog::apply()
{
    BibStyle *own = documentStyle();
    if (!own)
        return;
    storeControls();
    own->assign(m_style);
}

// Resets only the working copy and the form. The document keeps its style until apply() is called.
void BibSettingsDialog::resetToDefaults()
{
    const BibStyle defaults(nullptr);
    m_style->assign(&defaults);
    loadControls();
}

QString BibSettingsDialog::helpPage() const
{
    // Passed through tr() so that a translation can name a page of its own.
    return tr("bibliography_settings.html", "the html page to be shown for bibliography settings");
}

// Returns false and leaves the current tab alone when the index is out of range.
bool BibSettingsDialog::setCurrentSubPage(int index)
{
    if (index < 0 || index >= refStyleTabWidget->count())
        return false;
    refStyleTabWidget->setCurrentIndex(index);
    return true;
}

void BibSettingsDialog::fillTypeColumn(QTableWidget *table)
{
    // Setting items emits itemChanged, and the slots would then write the still empty macro cells
    // into the working copy.
    const QSignalBlocker blocker(table);
    const QList<int> types = BU::refTypes();
    table->setRowCount(types.size());
    for (int row = 0; row < types.size(); ++row) {
        auto *type = new QTableWidgetItem(BU::refTypeDisplayName(types.at(row)));
        // The key travels with the row, so loadMacros() and the change slots need not know the
        // order of the types.
        type->setData(Qt::UserRole, types.at(row));
        // The type names are labels, never macros.
        type->setFlags(type->flags() & ~Qt::ItemIsEditable);
        table->setItem(row, bibTypeColumn, type);
        // Gives each row an editable macro cell from the start, even for a type that has no macro
        // yet.
        table->setItem(row, bibMacroColumn, new QTableWidgetItem);
    }
    table->setColumnHidden(bibExampleColumn, true);
    table->resizeColumnToContents(bibTypeColumn);
}

// Fills the macro column of one table from the working copy: the caption macros if captions is
// true, the reference list macros otherwise. Rows are matched by the type key stored in their
// first column.
void BibSettingsDialog::loadMacros(QTableWidget *table, bool captions)
{
    // Without this, each setText() would come back through the change slot and write the value
    // just read into the style again.
    const QSignalBlocker blocker(table);
    for (int row = 0; row < table->rowCount(); ++row) {
        const QTableWidgetItem *type = table->item(row, bibTypeColumn);
        if (!type)
            continue;
        const int key = type->data(Qt::UserRole).toInt();
        const Document::BibMacroForType macro
            = captions ? m_style->captionMacroForType(key) : m_style->listTextMacroForType(key);
        if (macro.refType == 0)
            continue;
        QTableWidgetItem *cell = table->item(row, bibMacroColumn);
        if (!cell) {
            cell = new QTableWidgetItem;
            table->setItem(row, bibMacroColumn, cell);
        }
        cell->setText(macro.macro);
    }
}

// Reads the style from the combo, not from m_style, so the combo has to be set before the call.
// The Harvard style enables the author name choices and the indexed style enables the citation id
// macro; with any other key both groups are disabled.
void BibSettingsDialog::enableStyleControls()
{
    const int style = refStyleCB->currentData().toInt();
    // The type is spelled out because the list mixes labels and combos, for which no common
    // element type would be deduced.
    for (QWidget *author : std::initializer_list<QWidget *> { authorAlgorithmL, authorAlgorithmCB,
             authorAlgorithmTL, authorInListAlgorithmL, authorInListAlgorithmCB, authorInListAlgorithmTL })
        author->setEnabled(style == BU::RefStyleHarvard);
    for (QWidget *id : std::initializer_list<QWidget *> {
             inTextIdStyleStringL, inTextIdStyleStringLE, inTextIdStyleExampleTL, inTextIdStyleStringHelpPB })
        id->setEnabled(style == BU::RefStyleIndexed);
}

void BibSettingsDialog::loadControls()
{
    // Choices made earlier belonged to the values now being replaced. The selections below do not
    // emit activated, so the set stays empty until the user acts.
    m_chosen.clear();
    bibTitleLE->setText(m_style->bibTitle());
    selectBibKey(refStyleCB, m_style->refStyle());
    enableStyleControls();
    selectBibKey(authorAlgorithmCB, m_style->authorNameAlgorithm());
    selectBibKey(authorInListAlgorithmCB, m_style->authorNameInListAlgorithm());
    // Takes the key from the style, not from the combo, so the description is right even when the
    // combo does not list that key.
    refStyleDescriptionTL->setText(BU::refStyleDescription(m_style->refStyle()));
    selectBibKey(sortOrderCB, m_style->sortOrder());
    // Selecting the entry above may already have set a description through currentIndexChanged;
    // this one has the last word.
    sortOrderDescriptionTL->setText(BU::sortOrderDescription(m_style->sortOrder()));
    dateFormatLE->setText(m_style->dateFormat());
    maxNoAuthorsInTextSB->setValue(m_style->maxNoAuthorsInText());
    maxNoAuthorsInListSB->setValue(m_style->maxNoAuthorsInList());
    // setValue() emits nothing when the number stays the same. A style with 0 loaded into a box
    // already at 0 would then miss its "All Authors" label, so the slot is called directly.
    maxNoAuthorsInListChanged(m_style->maxNoAuthorsInList());
    andAuthorDirectStringLE->setText(m_style->andAuthorDirectString());
    andAuthorIndirectStringLE->setText(m_style->andAuthorIndirectString());
    etalAuthorStringLE->setText(m_style->etalAuthorString());
    unknownAuthorLE->setText(m_style->unknownAuthorString());
    unknownYearLE->setText(m_style->unknownYearString());
    inTextIdStyleStringLE->setText(m_style->inTextIdStyleString());
    inTextIdConcatStringLE->setText(m_style->inTextIdConcatString());
    inTextIdLastConcatStringLE->setText(m_style->inTextIdLastConcatString());
    inListIdStyleStringLE->setText(m_style->inListIdStyleString());
    inTextQuoteStyleStringLE->setText(m_style->inTextQuoteStyleString());
    sortAuthorsInRefCB->setChecked(m_style->sortAuthorsInRef());
    inListIndentSB->setValue(m_style->inListIndent());
    loadMacros(listRefStyleTW, false);
    loadMacros(captionRefStyleTW, true);
}

// Decides between the combo's entry and the style's own key. If the key is listed, the combo's
// entry counts. If it is not, the combo shows something unrelated, so the key is kept until
// m_chosen says that an entry was picked. For example, a name algorithm other than the two in
// authorInListAlgorithmCB passes through unchanged, but picking an entry, even the one already
// shown, replaces it. An empty selection also keeps the key.
int BibSettingsDialog::chosenKey(QComboBox *combo, int current) const
{
    if (combo->currentIndex() < 0 || (!m_chosen.contains(combo) && combo->findData(current) < 0))
        return current;
    return combo->currentData().toInt();
}

// The macro tables are not read here, since their slots have already stored each edit. Texts are
// taken over as typed, with no check of macros or date format.
void BibSettingsDialog::storeControls()
{
    m_style->setBibTitle(bibTitleLE->text());
    // The present value is passed along so that bibSpinValue() can keep a number that the box can
    // only show clamped.
    m_style->setMaxNoAuthorsInText(bibSpinValue(maxNoAuthorsInTextSB, m_style->maxNoAuthorsInText()));
    m_style->setMaxNoAuthorsInList(bibSpinValue(maxNoAuthorsInListSB, m_style->maxNoAuthorsInList()));
    m_style->setSortOrder(BU::SortOrder(chosenKey(sortOrderCB, m_style->sortOrder())));
    m_style->setDateFormat(dateFormatLE->text());
    m_style->setAndAuthorDirectString(andAuthorDirectStringLE->text());
    m_style->setAndAuthorIndirectString(andAuthorIndirectStringLE->text());
    m_style->setEtalAuthorString(etalAuthorStringLE->text());
    m_style->setSortAuthorsInRef(sortAuthorsInRefCB->isChecked());
    m_style->setUnknownAuthorString(unknownAuthorLE->text());
    m_style->setUnknownYearString(unknownYearLE->text());
    m_style->setInTextIdStyleString(inTextIdStyleStringLE->text());
    m_style->setInTextIdConcatString(inTextIdConcatStringLE->text());
    m_style->setInTextIdLastConcatString(inTextIdLastConcatStringLE->text());
    m_style->setInListIdStyleString(inListIdStyleStringLE->text());
    m_style->setInListIndent(bibSpinValue(inListIndentSB, m_style->inListIndent()));
    m_style->setInTextQuoteStyleString(inTextQuoteStyleStringLE->text());
    m_style->setRefStyle(BU::RefStyle(chosenKey(refStyleCB, m_style->refStyle())));
    m_style->setAuthorNameAlgorithm(
        BU::AuthorNameAlgorithm(chosenKey(authorAlgorithmCB, m_style->authorNameAlgorithm())));
    m_style->setAuthorNameInListAlgorithm(
        BU::AuthorNameAlgorithm(chosenKey(authorInListAlgorithmCB, m_style->authorNameInListAlgorithm())));
}

// Selects a sort order on the user's behalf. setCurrentIndex() emits no activated, so the combo is
// entered in m_chosen by hand; otherwise chosenKey() could still return an unlisted old key. An
// order that is not offered changes nothing.
void BibSettingsDialog::selectSortOrder(int order)
{
    const int index = sortOrderCB->findData(order);
    if (index < 0)
        return;
    sortOrderCB->setCurrentIndex(index);
    m_chosen.insert(sortOrderCB);
}

// Adjusts related fields to a newly picked style. Picking the indexed style with empty id fields
// sets both to "[%index%]" and sorts by index; changing to Harvard afterwards sorts by author and
// year but leaves the two macros in place.
void BibSettingsDialog::handleRefStyleChanged(int index)
{
    if (index < 0 || index >= refStyleCB->count())
        return;
    const int style = refStyleCB->itemData(index).toInt();
    refStyleDescriptionTL->setText(BU::refStyleDescription(style));
    if (style == BU::RefStyleIndexed) {
        // Only an empty field is filled, so a macro the user has written is kept.
        if (inTextIdStyleStringLE->text().isEmpty())
            inTextIdStyleStringLE->setText(bibIndexMacro);
        selectSortOrder(BU::SortByIndex);
        if (inListIdStyleStringLE->text().isEmpty())
            inListIdStyleStringLE->setText(bibIndexMacro);
    } else if (style == BU::RefStyleHarvard) {
        selectSortOrder(BU::SortByAuthorYear);
    }
    // The combo already shows the new style when activated arrives, so the controls are set for
    // that one.
    enableStyleControls();
}

void BibSettingsDialog::handleSortOrderChanged(int index)
{
    // currentIndexChanged reports -1 when no entry is selected, and the old description then
    // stays.
    if (index >= 0 && index < sortOrderCB->count())
        sortOrderDescriptionTL->setText(BU::sortOrderDescription(sortOrderCB->itemData(index).toInt()));
}

void BibSettingsDialog::maxNoAuthorsInListChanged(int value)
{
    // Zero stands for no limit, which the bare number would not tell the user.
    if (value == 0)
        maxNoAuthorsInListExampleTL->setText(tr("All Authors"));
    else
        maxNoAuthorsInListExampleTL->clear();
}

// Stores an edited list macro in the working copy at once; the document gets it with the next
// apply() or writeSettings(). Changes in other columns are ignored. The type key comes from the
// first cell of the same row.
void BibSettingsDialog::listStyleItemChanged(QTableWidgetItem *item)
{
    if (!item || item->column() != bibMacroColumn)
        return;
    if (const QTableWidgetItem *type = listRefStyleTW->item(item->row(), bibTypeColumn))
        m_style->setListTextMacroForType(BU::RefType(type->data(Qt::UserRole).toInt()), item->text());
}

// Counterpart of listStyleItemChanged() for the caption table, with its own setter in the style.
void BibSettingsDialog::captionStyleItemChanged(QTableWidgetItem *item)
{
    if (!item || item->column() != bibMacroColumn)
        return;
    if (const QTableWidgetItem *type = captionRefStyleTW->item(item->row(), bibTypeColumn))
        m_style->setCaptionStyleForType(BU::RefType(type->data(Qt::UserRole).toInt()), item->text());
}

// All help slots end here. The body is wrapped as HTML, so characters such as < and & that should
// be seen as text must be written as entities in it.
void BibSettingsDialog::showHelp(const QString &title, const QString &heading, const QString &body)
{
    UIUtil::LongMessageDialogImpl::showMessage(this, QMessageBox::NoIcon, title, heading, bibHelpBody(body),
        QString(), QMessageBox::Ok, QMessageBox::Ok);
}

// The table describes the entries of refStyleCB by hand, so a new style in that combo also needs a
// row here.
void BibSettingsDialog::refStyleHelpClicked()
{
    showHelp(tr("General Style"), tr("General Style Description"),
        tr("This field allows you to choose the algorithm used to generate the citation in the "
           "text.<br><table>\n"
           "<tr><td>Algorithm</td><td>Output</td></tr>\n"
           "<tr><td>Indexed</td><td>Indexed references, in order of appearance.</td></tr>\n"
           "<tr><td>Harvard</td><td>Harvard style reference, author (year).</td></tr>\n</table>"));
}

// The first three rows always give the same form of name. The last three lengthen it only where
// two authors would otherwise look alike, as with a second Bloggs in the document.
void BibSettingsDialog::authorAlgorithmHelpClicked()
{
    const QString title = tr("Author Name in Citation");
    showHelp(title, title,
        tr("This field allows you to choose the algorithm used to generate the author name in the citation."
           "<br><table>\n<tr><td>Algorithm</td><td>Output</td></tr>\n"
           "<tr><td>Last Name Only</td><td>Bloggs (2001)</td></tr>\n"
           "<tr><td>Last Name, Initials Only</td><td>Bloggs, J. (2001)</td></tr>\n"
           "<tr><td>Last Name, First Name Only</td><td>Bloggs, Joe (2001)</td></tr>\n"
           "<tr><td>Last Name (if not unique: Last Name, Initials)</td><td>Bloggs (2001), or Bloggs, J. "
           "(2001) "
           "when another author of the document is also called Bloggs.</td></tr>\n"
           "<tr><td>Last Name (if not unique: Last Name, First Name)</td><td>Bloggs (2001), or Bloggs, Joe "
           "(2001) when another author of the document is also called Bloggs.</td></tr>\n"
           "<tr><td>Last Name, Initials (if not unique: Last Name, First Name)</td><td>Bloggs, J. (2001), or "
           "Bloggs, Joe (2001) when another author of the document has the same last name and initials."
           "</td></tr>\n</table>"));
}

// Describes exactly the two algorithms that the constructor adds to authorInListAlgorithmCB.
void BibSettingsDialog::authorInListAlgorithmHelpClicked()
{
    const QString title = tr("Author Name in List");
    showHelp(title, title,
        tr("This field allows you to choose the algorithm used to generate the author name reference list."
           "<br><table>\n<tr><td>Algorithm</td><td>Output</td></tr>\n"
           "<tr><td>Last Name, Initials</td><td>Use the last name followed by initials, e.g. \"Bloggs, J.\"."
           "</td></tr>\n"
           "<tr><td>Last Name, First Name</td><td>Use the last name followed by first name, e.g. \"Bloggs, "
           "Joe\"."
           "</td></tr>\n</table>"));
}

// The expressions are those of Qt's date formatting, where case matters: MM is the month, while mm
// would not be. For 5 March 2001, dd.MM.yyyy gives 05.03.2001 and d.M.yy gives 5.3.01.
void BibSettingsDialog::dateFormatHelpClicked()
{
    showHelp(tr("Date Format"), tr("Date Format Description"),
        tr("The date format uses a simple expression to define how the date should be printed (e.g. "
           "dd.MM.yyyy "
           "or MM/dd/yyyy). <br><table>\n<tr><td>Expression</td><td>Output</td></tr>\n"
           "<tr><td>d</td><td>the day as number without a leading zero (1 to 31)</td></tr>\n"
           "<tr><td>dd</td><td>the day as number with a leading zero (01 to 31)</td></tr>\n"
           "<tr><td>ddd</td><td>the abbreviated localized day name (e.g. 'Mon' to 'Sun')</td></tr>\n"
           "<tr><td>dddd</td><td>the long localized day name (e.g. 'Monday' to 'Sunday')</td></tr>\n"
           "<tr><td>M</td><td>the month as number without a leading zero (1 to 12)</td></tr>\n"
           "<tr><td>MM</td><td>the month as number with a leading zero (01 to 12)</td></tr>\n"
           "<tr><td>MMM</td><td>the abbreviated localized month name (e.g. 'Jan' to 'Dec')</td></tr>\n"
           "<tr><td>MMMM</td><td>the long localized month name (e.g. 'January' to 'December')</td></tr>\n"
           "<tr><td>yy</td><td>the year as two digit number (00 to 99)</td></tr>\n"
           "<tr><td>yyyy</td><td>the year as four digit number</td></tr>\n</table>"));
}

void BibSettingsDialog::maxNoAuthorsInTextHelpClicked()
{
    showHelp(tr("Max No. Authors in Citation"), tr("Max No. Authors in Citation Description"),
        tr("The maximum number of authors named in the citation. Further authors are replaced by the text "
           "for "
           "more authors: with a maximum of two, a reference by three authors is cited as "
           "\"Jones, M; Smith J. et al\".<br>Note: this has to be set to at least 1."));
}

// The note on zero matches maxNoAuthorsInListChanged(), which shows "All Authors" for that value.
// The limit for citations has no such special case, and its help asks for at least 1.
void BibSettingsDialog::maxNoAuthorsInListHelpClicked()
{
    showHelp(tr("Max No. Authors in Reference"), tr("Max No. Authors in List Entry Description"),
        tr("The maximum number of authors named in an entry of the reference list. Further authors are "
           "replaced by the text for more authors: with a maximum of two, a reference by three authors is "
           "listed "
           "as \"Jones, M; Smith J. et al\".<br>Note if set to zero, all authors will be included (!)"));
}

// This text and the one for indirect references are separate style values, so each has its own
// field and help. Both are stored as typed, including the spaces around the word.
void BibSettingsDialog::andAuthorDirectStringHelpClicked()
{
    showHelp(tr("Text to connect two authors"),
        tr("Text to connect two authors in direct reference description"),
        tr("Enter here the string (including spaces) to be used to connect two authors when used in a direct "
           "reference. Example: Enter \" and \" to get \"Jones, M. and Richards, A.\""));
}

void BibSettingsDialog::andAuthorIndirectStringHelpClicked()
{
    showHelp(tr("Text to connect two authors"),
        tr("Text to connect two authors in indirect reference description"),
        tr("Enter here the string (including spaces) to be used to connect two authors when used in an "
           "indirect "
           "reference. Example: Enter \" and \" to get \"(Jones, M. and Richards, A.)\""));
}

void BibSettingsDialog::etalAuthorStringHelpClicked()
{
    showHelp(tr("Text if more authors"), tr("Text if more authors description"),
        tr("The text used in place of the further authors when a reference has more than \"Max No. Authors "
           "in "
           "Reference\" authors. Example: \" et al \" gives \"Jones, M; Smith J. et al\"."));
}

void BibSettingsDialog::sortAuthorsInRefHelpClicked()
{
    showHelp(tr("Sort authors"), tr("Sort authors description"),
        tr("If ticked the authors will be sorted alphabetically in the reference itself (if more than one "
           "author)."));
}

void BibSettingsDialog::unknownAuthorHelpClicked()
{
    showHelp(tr("Text if author unknown"), tr("Unknown author description"),
        tr("The text to be used if the author is unknown, e.g. \"anonymous\" or \"unknown\"."));
}

void BibSettingsDialog::unknownYearHelpClicked()
{
    showHelp(tr("Text if year unknown"), tr("Unknown year description"),
        tr("The text to be used if the year is unknown, e.g. \"unknown\"."));
}

void BibSettingsDialog::inTextIdStyleStringHelpClicked()
{
    // The variables table and the font tag help are generated elsewhere and joined on after tr(),
    // so translators only see the sentence itself.
    showHelp(tr("Reference Id in Text"), tr("Reference Id in Text Description"),
        tr("The macro used for the reference in the text. e.g. \"[%index%]\" will  result in [1] for the "
           "first "
           "reference [2] for the second etc..")
            + variablesHelpText() + Document::DocumentSettings::fontTagsHelpText());
}

void BibSettingsDialog::inTextIdConcatStringHelpClicked()
{
    showHelp(tr("Text to connect two references"), tr("Text to connect two references Description"),
        tr("The text to be used to connect two references, usually just a simple semicolon followed by space "
           "(\"; \"). "));
}

void BibSettingsDialog::inTextIdLastConcatStringHelpClicked()
{
    showHelp(tr("Text to connect last two references"), tr("Text to connect last two references Description"),
        tr("The text to be used to connect the last two references in a list of references, usually just the "
           "word \"and\" followed by space (\"and \")."));
}

void BibSettingsDialog::inTextQuoteStyleStringHelpClicked()
{
    // The tags of the example are written as entities; as real tags they would set the help text
    // in italics instead of being shown.
    showHelp(tr("Quote Style Macro"), tr("Quote Style Macro Description"),
        tr("The macro that shapes a quotation pasted into the text together with its reference. "
           "e.g. \"&lt;i&gt;'%quote%'&lt;/i&gt;\" shows the quotation in italics between single quotes.")
            + variablesHelpText() + Document::DocumentSettings::fontTagsHelpText());
}

void BibSettingsDialog::bibTitleHelpClicked()
{
    const QString title = tr("Title of the Reference List Idea");
    showHelp(title, title,
        tr("The title of the idea that holds the reference list. Styles name it differently: \"Reference "
           "List\" for Harvard, \"References\" for APA and most other styles."));
}

// Uses the same two appended parts as the help for the citation id, since this field takes the
// same kind of macro.
void BibSettingsDialog::inListIdStyleStringHelpClicked()
{
    showHelp(tr("List Id"), tr("List Id (Macro) Description"),
        tr("The list id macro allows you to define the macro for the identifier in the reference list.")
            + variablesHelpText() + Document::DocumentSettings::fontTagsHelpText());
}

void BibSettingsDialog::inListIndentHelpClicked()
{
    const QString title = tr("Hanging Indentation");
    showHelp(title, title,
        tr("Set the indentation used when author &amp; year is used. The second line is indented by this "
           "amount."));
}

// Describes the sort orders by hand, apart from the descriptions that BU supplies for the label
// under the combo, so both need care when an order is added.
void BibSettingsDialog::sortOrderHelpClicked()
{
    showHelp(tr("Sort Order"), tr("Sort Order Description"),
        tr("The sort order  allows you to choose the order in which the references will be "
           "listed.<br><table>\n"
           "<tr><td>Sort Order</td><td>Algorithm</td></tr>\n"
           "<tr><td>Indexed</td><td>Indexed references, in order of appearance.</td></tr>\n"
           "<tr><td>Author</td><td>Sorted by author (year).</td></tr>\n</table>"));
}

} // namespace Velto::BibSettingsUI
