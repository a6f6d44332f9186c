/*
 * Lets the user edit the properties of the cells under a table cursor, page by page. setCursor()
 * loads the widgets from the cursor with their signals blocked, so that just the user's own
 * changes reach the change handlers. Those handlers mark a page, which puts an asterisk on its
 * tab, and apply() writes marked pages back through the same cursor. Alignment and protection hold
 * two independent settings on one page, so each setting has a touched flag besides the mark.
 */
#include "tables/editor/tablecellpropertiesdialog.h"

#include "foundation/kernel/enums.h"
#include "tables/model/cellvaluetypes.h"
#include "tables/model/table.h"
#include "tables/model/tablecell.h"
#include "widgets/messageboxes.h"
#include "widgets/text/fontdescription.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

namespace Velto::TableEditUI {

using Global::Enums;
using TableLib::TableCell;
using TableLib::TableCursor;

namespace {

// The two masks share no bit, so one number carries both directions: 0x24 splits into 0x04
// horizontal and 0x20 vertical.
constexpr int horizontalMask = 0x1e;
constexpr int verticalMask = 0xe0;

// Selects the item whose data is value; none when no item has it.
void selectByData(QComboBox *box, int value)
{
    // Without the blocker, loading a value would look like a user's choice and mark the page.
    const QSignalBlocker blocker(box);
    box->setCurrentIndex(box->findData(value));
}

int currentData(const QComboBox *box)
{
    // Zero stands for no selection; apply() relies on this to skip an alignment that has nothing
    // chosen.
    return box->currentIndex() < 0 ? 0 : box->currentData().toInt();
}

} // namespace

TableCellPropertiesDialog::TableCellPropertiesDialog(QWidget *parent)
    : QDialog(parent)
{
    setupUi(this);
    setModal(true);
    for (int type : TableLib::displayTypes())
        displayTypeCB->addItem(QIcon(), TableLib::displayTypeLabel(type), type);
    // A value is offered if its bits lie wholly inside one mask. Zero and combinations of both
    // directions, such as 0x24, go into neither box.
    for (int value : Enums::alignmentValues()) {
        if ((value & horizontalMask) && !(value & ~horizontalMask))
            horizontalAlignmentCB->addItem(QIcon(), Enums::alignmentLabels(value), value);
        else if ((value & verticalMask) && !(value & ~verticalMask))
            verticalAlignmentCB->addItem(QIcon(), Enums::alignmentLabels(value), value);
    }
    // The plain titles are saved before a page can be marked, in the order of Page and not of the
    // tabs, since markPage() and setCursor() look them up by page.
    for (int page = 0; page < PageCount; ++page)
        m_titles.append(propertiesTW->tabText(propertiesTW->indexOf(pageWidget(Page(page)))));
    fontLE->setReadOnly(true);

    // The connections come after the boxes are filled. Adding the first item to an empty combo box
    // changes its current index, which would otherwise mark pages and set the touched flags.
    connect(chooseFontPB, &QPushButton::clicked, this, &TableCellPropertiesDialog::handleChooseFontClicked);
    connect(chooseBackgroundColorPB, &QPushButton::clicked, this,
        &TableCellPropertiesDialog::handleChooseBackgroundColorClicked);
    connect(chooseTextColorPB, &QPushButton::clicked, this,
        &TableCellPropertiesDialog::handleChooseTextColorClicked);
    connect(buttonBox->button(QDialogButtonBox::Apply), &QPushButton::clicked, this,
        &TableCellPropertiesDialog::handleApplyClicked);
    connect(buttonBox->button(QDialogButtonBox::Ok), &QPushButton::clicked, this,
        &TableCellPropertiesDialog::handleOkClicked);
    connect(buttonBox->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this,
        &TableCellPropertiesDialog::handleCancelClicked);
    connect(displayTypeCB, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
        &TableCellPropertiesDialog::handleGeneralChanged);
    // The flag records which of the two directions changed; the page mark alone could not tell
    // them apart in apply().
    connect(horizontalAlignmentCB, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] {
        m_horizontalTouched = true;
        handleAlignmentChanged();
    });
    connect(verticalAlignmentCB, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] {
        m_verticalTouched = true;
        handleAlignmentChanged();
    });
    connect(rowSpanSB, QOverload<int>::of(&QSpinBox::valueChanged), this,
        &TableCellPropertiesDialog::handleSpanChanged);
    connect(colSpanSB, QOverload<int>::of(&QSpinBox::valueChanged), this,
        &TableCellPropertiesDialog::handleSpanChanged);
    // A box that showed a mixed state becomes a plain two-state box once the user clicks it.
    connect(cellsLockedCB, &QCheckBox::clicked, this, [this] {
        m_lockedTouched = true;
        cellsLockedCB->setTristate(false);
        handleProtectionChanged();
    });
    connect(cellsHiddenCB, &QCheckBox::clicked, this, [this] {
        m_hiddenTouched = true;
        cellsHiddenCB->setTristate(false);
        handleProtectionChanged();
    });
}

TableCellPropertiesDialog::~TableCellPropertiesDialog() = default;

// Pages are found by their widget, so callers ask the tab widget for the index and do not depend
// on the tab order.
QWidget *TableCellPropertiesDialog::pageWidget(Page page) const
{
    switch (page) {
    case GeneralPage:
        return generalTab;
    case AlignmentPage:
        return alignmentTab;
    case FontPage:
        return fontTab;
    case ColorPage:
        return colorTab;
    case SpanPage:
        return spanTab;
    case ProtectionPage:
    case PageCount:
        break;
    }
    return protectionTab;
}

void TableCellPropertiesDialog::fillSwatch(QLabel *swatch, const QColor &color)
{
    QPixmap pixmap(swatch->size());
    pixmap.fill(color);
    swatch->setPixmap(pixmap);
}

void TableCellPropertiesDialog::showCommonState(QCheckBox *box, int set, int total)
{
    const QSignalBlocker blocker(box);
    // With 2 of 5 set the box is partly checked, with 5 of 5 checked and with 0 unchecked. A
    // single cell can never be mixed.
    const bool mixed = set > 0 && set < total;
    box->setTristate(mixed);
    box->setCheckState(mixed ? Qt::PartiallyChecked : (set > 0 ? Qt::Checked : Qt::Unchecked));
}

void TableCellPropertiesDialog::setCursor(const TableCursor &cursor)
{
    // A cursor without a table or cells is stored, but the pages keep what they showed before.
    m_cursor = cursor;
    const int total = m_cursor.cellCount();
    if (!m_cursor.table() || total == 0)
        return;
    // Marks and touched flags are cleared here and not in apply(), so a page stays marked after
    // Apply until the next cursor is set.
    for (int page = 0; page < PageCount; ++page) {
        m_marks[page] = false;
        propertiesTW->setTabText(propertiesTW->indexOf(pageWidget(Page(page))), m_titles.at(page));
    }
    m_horizontalTouched = m_verticalTouched = m_lockedTouched = m_hiddenTouched = false;

    selectedCellsLE->setText(m_cursor.toString());
    selectByData(displayTypeCB, m_cursor.displayType());
    // The cursor reports both directions in one number; each box gets its own part, or no
    // selection if that part is not on offer.
    const int alignment = m_cursor.alignment();
    selectByData(horizontalAlignmentCB, alignment & horizontalMask);
    selectByData(verticalAlignmentCB, alignment & verticalMask);
    m_backgroundColor = m_cursor.backgroundColor();
    m_textColor = m_cursor.color();
    fillSwatch(backgroundColorTL, m_backgroundColor);
    fillSwatch(textColorTL, m_textColor);
    {
        // The extra block ends the blocking as soon as both values are set; a changed value would
        // otherwise mark the span page.
        const QSignalBlocker rowBlocker(rowSpanSB);
        const QSignalBlocker colBlocker(colSpanSB);
        rowSpanSB->setValue(m_cursor.rowSpan());
        colSpanSB->setValue(m_cursor.colSpan());
    }
    m_font = m_cursor.font();
    fontLE->setText(UIUtil::fontToPrettyStringWithSize(m_font));

    // Positions without a cell are neither locked nor hidden.
    int locked = 0;
    int hidden = 0;
    for (const TableCell *cell : m_cursor.cells()) {
        locked += cell->isLocked() ? 1 : 0;
        hidden += cell->isHidden() ? 1 : 0;
    }
    // The counts are compared with the whole selection, so 3 locked out of 4 shows as mixed.
    showCommonState(cellsLockedCB, locked, total);
    showCommonState(cellsHiddenCB, hidden, total);
    if (total == 1) {
        cellsLockedCB->setText(tr("Cell locked"));
        cellsHiddenCB->setText(tr("Cell hidden"));
    } else {
        cellsLockedCB->setText(tr("Cells locked"));
        cellsHiddenCB->setText(tr("Cells hidden"));
    }
}

void TableCellPropertiesDialog::markPage(Page page)
{
    m_marks[page] = true;
    // The title is built from the saved plain text, so marking a page repeatedly still leaves a
    // single asterisk.
    propertiesTW->setTabText(
        propertiesTW->indexOf(pageWidget(page)), QStringLiteral("%1 *").arg(m_titles.at(page)));
}

void TableCellPropertiesDialog::handleChooseFontClicked()
{
    bool ok = false;
    const QFont font = UIUtil::chooseFont(m_font, this, QString(), &ok);
    if (!ok)
        return;
    m_font = font;
    fontLE->setText(UIUtil::fontToPrettyStringWithSize(m_font));
    // The font field is read-only and has no change signal connected, so the page is marked by
    // hand.
    handleFontChanged();
}

void TableCellPropertiesDialog::handleChooseBackgroundColorClicked()
{
    const QColor color = UIUtil::chooseColor(m_backgroundColor, this, tr("Background Color"));
    // An invalid colour counts as no choice: the stored colour, the swatch and the mark stay as
    // they are.
    if (!color.isValid())
        return;
    m_backgroundColor = color;
    fillSwatch(backgroundColorTL, color);
    handleColorChanged();
}

void TableCellPropertiesDialog::handleChooseTextColorClicked()
{
    const QColor color = UIUtil::chooseColor(m_textColor, this, tr("Text Color"));
    if (!color.isValid())
        return;
    m_textColor = color;
    fillSwatch(textColorTL, color);
    handleColorChanged();
}

void TableCellPropertiesDialog::apply()
{
    if (!m_cursor.table())
        return;
    // The mark matters as much as the comparison: the cursor gives one value for the whole
    // selection, and an unmarked page must not force that value on cells that differ.
    if (m_marks[GeneralPage] && currentData(displayTypeCB) != m_cursor.displayType())
        m_cursor.setDisplayType(currentData(displayTypeCB));
    // Both colours share one mark, so each is compared separately. Picking a new text colour does
    // not rewrite a background that still equals the cursor's.
    if (m_marks[ColorPage]) {
        if (m_backgroundColor != m_cursor.backgroundColor())
            m_cursor.setBackgroundColor(m_backgroundColor);
        if (m_textColor != m_cursor.color())
            m_cursor.setColor(m_textColor);
    }
    if (m_marks[FontPage] && m_font != m_cursor.font())
        m_cursor.setFont(m_font);
    if (m_marks[ProtectionPage]) {
        // Only a box the user set; a box still showing mixed cells leaves them as they are.
        if (m_lockedTouched && cellsLockedCB->checkState() != Qt::PartiallyChecked)
            m_cursor.setLocked(cellsLockedCB->isChecked());
        if (m_hiddenTouched && cellsHiddenCB->checkState() != Qt::PartiallyChecked)
            m_cursor.setHidden(cellsHiddenCB->isChecked());
    }
    if (m_marks[AlignmentPage]) {
        // A single direction keeps each cell's part of the other direction.
        int alignment = 0;
        // If the user changed just the horizontal box to 0x04, the vertical bits stay 0 and 0x04
        // alone is handed to the cursor.
        if (m_horizontalTouched)
            alignment |= currentData(horizontalAlignmentCB);
        if (m_verticalTouched)
            alignment |= currentData(verticalAlignmentCB);
        // Zero means that no changed box has a selection, so there is nothing to set.
        if (alignment != 0)
            m_cursor.setAlignment(Enums::Alignment(alignment));
    }
    if (m_marks[SpanPage]) {
        // A span below 1 means nothing; it would still create the missing cells.
        if (rowSpanSB->value() >= 1 && m_cursor.rowSpan() != rowSpanSB->value())
            m_cursor.setRowSpan(rowSpanSB->value());
        if (colSpanSB->value() >= 1 && m_cursor.colSpan() != colSpanSB->value())
            m_cursor.setColSpan(colSpanSB->value());
    }
}

void TableCellPropertiesDialog::handleApplyClicked()
{
    apply();
}

void TableCellPropertiesDialog::handleOkClicked()
{
    // The changes are written before accept() ends the dialog, so code that reacts to its closing
    // finds the table already updated.
    apply();
    accept();
}

void TableCellPropertiesDialog::handleCancelClicked()
{
    // This drops changes not yet applied; what an earlier Apply wrote to the table stays.
    reject();
}

void TableCellPropertiesDialog::handleGeneralChanged()
{
    markPage(GeneralPage);
}

void TableCellPropertiesDialog::handleAlignmentChanged()
{
    markPage(AlignmentPage);
}

void TableCellPropertiesDialog::handleFontChanged()
{
    markPage(FontPage);
}

void TableCellPropertiesDialog::handleColorChanged()
{
    markPage(ColorPage);
}

// Serves both spin boxes; apply() finds out which span differs by comparing each with the cursor.
void TableCellPropertiesDialog::handleSpanChanged()
{
    markPage(SpanPage);
}

// Runs after the click handler has set the touched flag, which apply() needs in addition to this
// mark.
void TableCellPropertiesDialog::handleProtectionChanged()
{
    markPage(ProtectionPage);
}

} // namespace Velto::TableEditUI
