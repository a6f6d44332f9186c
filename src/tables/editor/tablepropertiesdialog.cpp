/*
 * Edits one table's border, cell padding, default font and default colours on two tab pages, and
 * holds the changes back until Apply or OK. setTable() loads the values with no page marked. A
 * later change goes through handleBorderChanged() or handleDefaultsChanged(), which mark the page
 * and star its tab, and apply() uses those marks to choose which setters to call. The chosen
 * colours and font are kept in members, because the swatches and the line edit only display them.
 */
#include "tables/editor/tablepropertiesdialog.h"

#include "tables/model/table.h"
#include "widgets/messageboxes.h"
#include "widgets/text/fontdescription.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

namespace Velto::TableEditUI {

namespace {

void fillSwatch(QLabel *swatch, const QColor &color)
{
    QPixmap pixmap(swatch->size());
    pixmap.fill(color);
    swatch->setPixmap(pixmap);
}

} // namespace

TablePropertiesDialog::TablePropertiesDialog(QWidget *parent)
    : QDialog(parent)
{
    setupUi(this);
    setModal(true);
    // The plain titles are kept because markPage() overwrites the tab texts and setTable() has to
    // restore them.
    m_defaultsTitle = propertiesTW->tabText(propertiesTW->indexOf(defaultsTab));
    m_borderTitle = propertiesTW->tabText(propertiesTW->indexOf(borderTab));

    connect(chooseFontPB, &QPushButton::clicked, this, &TablePropertiesDialog::handleChooseFontClicked);
    connect(chooseBackgroundColorPB, &QPushButton::clicked, this,
        &TablePropertiesDialog::handleChooseBackgroundColorClicked);
    connect(
        chooseTextColorPB, &QPushButton::clicked, this, &TablePropertiesDialog::handleChooseTextColorClicked);
    connect(chooseBorderColorPB, &QPushButton::clicked, this,
        &TablePropertiesDialog::handleChooseBorderColorClicked);
    connect(borderWidthSB, QOverload<int>::of(&QSpinBox::valueChanged), this,
        &TablePropertiesDialog::handleBorderChanged);
    connect(cellPaddingSB, QOverload<int>::of(&QSpinBox::valueChanged), this,
        &TablePropertiesDialog::handleBorderChanged);
    // button() returns null for a standard button the box lacks, so the form has to provide Apply,
    // OK and Cancel.
    connect(buttonBox->button(QDialogButtonBox::Apply), &QPushButton::clicked, this,
        &TablePropertiesDialog::handleApplyClicked);
    connect(buttonBox->button(QDialogButtonBox::Ok), &QPushButton::clicked, this,
        &TablePropertiesDialog::handleOkClicked);
    connect(buttonBox->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this,
        &TablePropertiesDialog::handleCancelClicked);
}

TablePropertiesDialog::~TablePropertiesDialog() = default;

void TablePropertiesDialog::setTable(TableLib::Table *table)
{
    m_table = table;
    // With a null table the pages keep what they showed, and apply() writes nothing because
    // m_table is null.
    if (!table)
        return;
    m_defaultsMarked = m_borderMarked = false;
    propertiesTW->setTabText(propertiesTW->indexOf(defaultsTab), m_defaultsTitle);
    propertiesTW->setTabText(propertiesTW->indexOf(borderTab), m_borderTitle);
    {
        // Without the blockers, setValue() would emit valueChanged for a differing value and mark
        // the border page although the user changed nothing.
        const QSignalBlocker widthBlocker(borderWidthSB);
        const QSignalBlocker paddingBlocker(cellPaddingSB);
        borderWidthSB->setValue(table->borderLineWidth());
        cellPaddingSB->setValue(table->cellPadding());
    }
    m_borderColor = table->borderColor();
    fillSwatch(borderColorTL, m_borderColor);
    m_backgroundColor = table->defaultBackgroundColor();
    fillSwatch(backgroundColorTL, m_backgroundColor);
    m_textColor = table->defaultColor();
    fillSwatch(textColorTL, m_textColor);
    m_font = table->defaultFont();
    fontLE->setText(UIUtil::fontToPrettyStringWithSize(m_font));
}

void TablePropertiesDialog::apply()
{
    // Both marks stay set afterwards, so OK after Apply passes the same values to the setters
    // again. The QPointer test covers a table deleted while the dialog is open.
    if (m_borderMarked && m_table) {
        m_table->setBorderLineWidth(borderWidthSB->value());
        m_table->setBorderColor(m_borderColor);
        m_table->setCellPadding(cellPaddingSB->value());
    }
    if (m_defaultsMarked && m_table) {
        m_table->setDefaultColor(m_textColor);
        m_table->setDefaultBackgroundColor(m_backgroundColor);
        m_table->setDefaultFont(m_font);
    }
}

void TablePropertiesDialog::markPage(QWidget *page, bool &mark, const QString &title)
{
    mark = true;
    // Built from the saved title and not from the current tab text, so repeated changes turn
    // "Border" into "Border *" and not into "Border * *".
    propertiesTW->setTabText(propertiesTW->indexOf(page), QStringLiteral("%1 *").arg(title));
}

bool TablePropertiesDialog::pickColor(QColor &color, QLabel *swatch, const QString &title)
{
    const QColor chosen = UIUtil::chooseColor(color, this, title);
    // An invalid colour means that the picker was cancelled; the member behind the reference and
    // its swatch then stay as they were.
    if (!chosen.isValid())
        return false;
    color = chosen;
    fillSwatch(swatch, color);
    return true;
}

void TablePropertiesDialog::handleChooseFontClicked()
{
    bool ok = false;
    const QFont font = UIUtil::chooseFont(m_font, this, QString(), &ok);
    // A cancelled font dialog must not mark the page, or apply() would write defaults the user
    // left alone.
    if (!ok)
        return;
    m_font = font;
    fontLE->setText(UIUtil::fontToPrettyStringWithSize(m_font));
    handleDefaultsChanged();
}

void TablePropertiesDialog::handleChooseBackgroundColorClicked()
{
    if (pickColor(m_backgroundColor, backgroundColorTL, tr("Background Color")))
        handleDefaultsChanged();
}

void TablePropertiesDialog::handleChooseTextColorClicked()
{
    if (pickColor(m_textColor, textColorTL, tr("Text Color")))
        handleDefaultsChanged();
}

void TablePropertiesDialog::handleChooseBorderColorClicked()
{
    if (pickColor(m_borderColor, borderColorTL, tr("Border Color")))
        handleBorderChanged();
}

void TablePropertiesDialog::handleBorderChanged()
{
    markPage(borderTab, m_borderMarked, m_borderTitle);
}

void TablePropertiesDialog::handleDefaultsChanged()
{
    markPage(defaultsTab, m_defaultsMarked, m_defaultsTitle);
}

void TablePropertiesDialog::handleApplyClicked()
{
    apply();
}

void TablePropertiesDialog::handleOkClicked()
{
    apply();
    accept();
}

void TablePropertiesDialog::handleCancelClicked()
{
    // Unapplied edits live only in the widgets and members, so there is nothing to roll back; what
    // Apply has already written stays in the table.
    reject();
}

} // namespace Velto::TableEditUI
