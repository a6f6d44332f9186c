/*
 * Lets the user recolour the entries of a palette in a modal dialog and hands back the result.
 * Each row holds its own colour, and m_items keeps the rows in palette order, so the edited
 * palette is read from there and not from the sorted list. Selecting a row fills the index field,
 * name box and sample from it; choosing a colour or a name writes to the current row. The caller's
 * palette is untouched, so cancelling just drops the rows.
 */
#include "widgets/colors/colorpalettedialog.h"

#include "foundation/text/colornames.h"
#include "widgets/colors/palettedialogparts.h"
#include "widgets/messageboxes.h"

#include <QCloseEvent>
#include <QPixmap>

namespace Velto::UIUtil {

ColorPaletteListItem::ColorPaletteListItem(QTreeWidget *list, int index, const QColor &color)
    : QTreeWidgetItem(list, 0)
    , m_index(index)
{
    // Column 0 is sorted as text, so the index goes in padded by indexText().
    setText(0, PaletteDialogParts::indexText(index));
    setColor(color);
}

// Keeps the stored colour, its text in column 1 and the swatch in column 2 in step. The dialog's
// own fields are not told, so callers refresh those themselves.
void ColorPaletteListItem::setColor(const QColor &color)
{
    m_color = color;
    setBackground(2, QBrush(color));
    m_colorText = colorToText(color);
    setText(1, m_colorText);
}

ColorPaletteDialogImpl::ColorPaletteDialogImpl(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setupUi(this);
    helpPushButton->hide();
    connect(buttonOk, &QPushButton::clicked, this, &ColorPaletteDialogImpl::okClicked);
    connect(buttonCancel, &QPushButton::clicked, this, &ColorPaletteDialogImpl::cancelClicked);
    connect(chooseColorPushButton, &QPushButton::clicked, this, &ColorPaletteDialogImpl::chooseColor);
    connect(colorListView, &QTreeWidget::currentItemChanged, this,
        qOverload<QTreeWidgetItem *, QTreeWidgetItem *>(
            &ColorPaletteDialogImpl::currentColorPaletteListItemChanged));
    // activated() fires for a user's choice only, so showColor() can change the box's current
    // entry without writing a colour back to the row.
    connect(colorNameComboBox, qOverload<int>(&QComboBox::activated), this,
        &ColorPaletteDialogImpl::colorNameActivated);
    indexLineEdit->setReadOnly(true);
    indexLineEdit->setAlignment(Qt::AlignCenter);
    colorListView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_colorNames = colorNames();
    PaletteDialogParts::fill(colorNameComboBox, m_colorNames);
    m_sampleSize = colorSamplePixmapLabel->size();
}

bool ColorPaletteDialogImpl::setColorPalette(const QList<QColor> &palette)
{
    colorListView->clear();
    // The list owned the items and has just deleted them, so the pointers kept here must go too
    // before new ones are added.
    m_items.clear();
    for (int i = 0; i < palette.size(); ++i)
        m_items.append(new ColorPaletteListItem(colorListView, i + 1, palette.at(i)));
    colorListView->resizeColumnToContents(1);
    colorListView->sortItems(0, Qt::AscendingOrder);
    // An empty palette has nothing to edit.
    const bool any = !m_items.isEmpty();
    colorNameComboBox->setEnabled(any);
    chooseColorPushButton->setEnabled(any);
    if (any) {
        colorListView->setCurrentItem(m_items.first());
        currentColorPaletteListItemChanged(m_items.first());
    } else {
        indexLineEdit->clear();
        colorSamplePixmapLabel->clear();
    }
    return true;
}

QList<QColor> ColorPaletteDialogImpl::colorPalette() const
{
    QList<QColor> palette;
    for (const ColorPaletteListItem *item : m_items)
        palette.append(item->color());
    return palette;
}

ColorPaletteListItem *ColorPaletteDialogImpl::currentItem() const
{
    return dynamic_cast<ColorPaletteListItem *>(colorListView->currentItem());
}

void ColorPaletteDialogImpl::okClicked()
{
    done(QDialog::Accepted);
}

void ColorPaletteDialogImpl::cancelClicked()
{
    done(QDialog::Rejected);
}

void ColorPaletteDialogImpl::closeEvent(QCloseEvent *event)
{
    event->accept();
    done(QDialog::Rejected);
}

void ColorPaletteDialogImpl::showSample(const QColor &color)
{
    QPixmap sample(m_sampleSize);
    sample.fill(color);
    colorSamplePixmapLabel->setPixmap(sample);
}

void ColorPaletteDialogImpl::chooseColor()
{
    ColorPaletteListItem *item = currentItem();
    if (!item)
        return;
    // The qualifier is needed because this method hides the namespace function of the same name.
    const QColor color = UIUtil::chooseColor(item->color(), this, tr("Choose Color"));
    if (!color.isValid())
        return;
    showSample(color);
    item->setColor(color);
    // The current row has not changed, so no signal arrives to bring the name box up to date;
    // hence the direct call.
    currentColorPaletteListItemChanged(item);
    colorListView->resizeColumnToContents(1);
}

void ColorPaletteDialogImpl::currentColorPaletteListItemChanged(QTreeWidgetItem *current, QTreeWidgetItem *)
{
    // The cast gives null when there is no current row, for example while the list is being
    // cleared, and the fields then stay as they are.
    auto *item = dynamic_cast<ColorPaletteListItem *>(current);
    if (!item)
        return;
    indexLineEdit->setText(QString::number(item->index()));
    PaletteDialogParts::showColor(colorNameComboBox, m_colorNames, item->color());
    showSample(item->color());
}

void ColorPaletteDialogImpl::currentColorPaletteListItemChanged(QTreeWidgetItem *current)
{
    currentColorPaletteListItemChanged(current, nullptr);
}

void ColorPaletteDialogImpl::colorPaletteListItemSelected(QTreeWidgetItem *item)
{
    currentColorPaletteListItemChanged(item, nullptr);
}

void ColorPaletteDialogImpl::colorNameActivated(int index)
{
    ColorPaletteListItem *item = currentItem();
    const QColor color = PaletteDialogParts::colorAt(colorNameComboBox, index);
    if (!item || !color.isValid())
        return;
    // The name box already shows the chosen entry, so just the sample and the row need the new
    // colour.
    showSample(color);
    item->setColor(color);
}

QList<QColor> editColorPalette(QWidget *parent, const QString &title, const QList<QColor> &palette)
{
    ColorPaletteDialogImpl dialog(parent);
    dialog.setWindowTitle(title);
    dialog.setColorPalette(palette);
    // Closing the window counts as a rejection as well, so it also returns the palette as given.
    return execDialog(&dialog) == QDialog::Accepted ? dialog.colorPalette() : palette;
}

QVector<QColor> editColorPalette(QWidget *parent, const QString &title, const QVector<QColor> &palette)
{
    return editColorPalette(parent, title, palette.toList()).toVector();
}

} // namespace Velto::UIUtil
