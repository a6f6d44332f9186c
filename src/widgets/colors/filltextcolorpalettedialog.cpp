/*
 * Lets the user edit pairs of fill and text colours in a modal dialog and returns the edited
 * pairs. Each row owns one pair and draws it as a sample text, while m_items keeps the rows in
 * palette order for reading the result. A change of the current row loads its pair into the index
 * field, both name boxes and the sample line. Colours picked in a box or through a button go into
 * the current row only, so the caller's palette changes through the return value alone.
 */
#include "widgets/colors/filltextcolorpalettedialog.h"

#include "foundation/text/colornames.h"
#include "widgets/colors/palettedialogparts.h"
#include "widgets/messageboxes.h"

#include <QCloseEvent>

namespace Velto::UIUtil {

// Column 0 holds the padded index used for sorting, columns 1 and 2 the fill and text colour as
// text, and column 3 a sample that wears both colours.
FillTextColorPaletteListItem::FillTextColorPaletteListItem(
    QTreeWidget *list, int index, const QColor &fillColor, const QColor &textColor)
    : QTreeWidgetItem(list, 0)
    , m_index(index)
{
    setText(0, PaletteDialogParts::indexText(index));
    setText(3, QStringLiteral("ABCDEFG...012345"));
    setFillColor(fillColor);
    setTextColor(textColor);
}

// Updates the stored colour, its text and the background of the sample cell together;
// setTextColor() does the same with the foreground, so either half of a pair can change without
// touching the other.
void FillTextColorPaletteListItem::setFillColor(const QColor &color)
{
    m_fillColor = color;
    setBackground(3, QBrush(color));
    m_fillColorText = colorToText(color);
    setText(1, m_fillColorText);
}

void FillTextColorPaletteListItem::setTextColor(const QColor &color)
{
    m_textColor = color;
    setForeground(3, QBrush(color));
    m_textColorText = colorToText(color);
    setText(2, m_textColorText);
}

FillTextColorPaletteDialogImpl::FillTextColorPaletteDialogImpl(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setupUi(this);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &FillTextColorPaletteDialogImpl::okClicked);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &FillTextColorPaletteDialogImpl::cancelClicked);
    connect(chooseFillColorPB, &QPushButton::clicked, this, &FillTextColorPaletteDialogImpl::chooseFillColor);
    connect(chooseTextColorPB, &QPushButton::clicked, this, &FillTextColorPaletteDialogImpl::chooseTextColor);
    // The slot exists with one and with two parameters, so its address is ambiguous until
    // qOverload picks the form that matches the signal.
    connect(colorListView, &QTreeWidget::currentItemChanged, this,
        qOverload<QTreeWidgetItem *, QTreeWidgetItem *>(
            &FillTextColorPaletteDialogImpl::currentFillTextColorPaletteListItemChanged));
    connect(fillColorNameCB, qOverload<int>(&QComboBox::activated), this,
        &FillTextColorPaletteDialogImpl::fillColorNameActivated);
    connect(textColorNameCB, qOverload<int>(&QComboBox::activated), this,
        &FillTextColorPaletteDialogImpl::textColorNameActivated);
    indexLE->setReadOnly(true);
    indexLE->setAlignment(Qt::AlignCenter);
    sampleLE->setText(tr("ABCDEFG...012345"));
    colorListView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_colorNames = colorNames();
    PaletteDialogParts::fill(fillColorNameCB, m_colorNames);
    PaletteDialogParts::fill(textColorNameCB, m_colorNames);
}

bool FillTextColorPaletteDialogImpl::setFillTextColorPalette(const Palette &palette)
{
    colorListView->clear();
    // Clearing the list deleted the rows these pointers refer to, so they are dropped before the
    // new rows are added.
    m_items.clear();
    for (int i = 0; i < palette.size(); ++i)
        m_items.append(new FillTextColorPaletteListItem(
            colorListView, i + 1, palette.at(i).first, palette.at(i).second));
    colorListView->resizeColumnToContents(1);
    // Sorting moves rows in the view only; m_items keeps the order in which the palette was read.
    colorListView->sortItems(0, Qt::AscendingOrder);
    // An empty palette has nothing to edit.
    const bool any = !m_items.isEmpty();
    // The casts give the braced list one element type; with combo box and button pointers mixed,
    // the loop could not deduce it.
    for (QWidget *control :
        { static_cast<QWidget *>(fillColorNameCB), static_cast<QWidget *>(textColorNameCB),
            static_cast<QWidget *>(chooseFillColorPB), static_cast<QWidget *>(chooseTextColorPB) })
        control->setEnabled(any);
    if (any) {
        colorListView->setCurrentItem(m_items.first());
        currentFillTextColorPaletteListItemChanged(m_items.first());
    } else {
        indexLE->clear();
    }
    return true;
}

FillTextColorPaletteDialogImpl::Palette FillTextColorPaletteDialogImpl::fillTextColorPalette() const
{
    Palette palette;
    // Takes the pairs straight from the rows, which hold each accepted change at once, so there is
    // no pending edit to collect on OK.
    for (const FillTextColorPaletteListItem *item : m_items)
        palette.append(qMakePair(item->fillColor(), item->textColor()));
    return palette;
}

FillTextColorPaletteListItem *FillTextColorPaletteDialogImpl::currentItem() const
{
    return dynamic_cast<FillTextColorPaletteListItem *>(colorListView->currentItem());
}

void FillTextColorPaletteDialogImpl::okClicked()
{
    done(QDialog::Accepted);
}

void FillTextColorPaletteDialogImpl::cancelClicked()
{
    done(QDialog::Rejected);
}

void FillTextColorPaletteDialogImpl::closeEvent(QCloseEvent *event)
{
    event->accept();
    done(QDialog::Rejected);
}

void FillTextColorPaletteDialogImpl::showSample(const QColor &fillColor, const QColor &textColor)
{
    QPalette colors = sampleLE->palette();
    // A line edit paints its background with Base and its letters with Text. Setting all colour
    // groups keeps the sample the same whether the window is active or not.
    colors.setColor(QPalette::All, QPalette::Base, fillColor);
    colors.setColor(QPalette::All, QPalette::Text, textColor);
    sampleLE->setPalette(colors);
}

void FillTextColorPaletteDialogImpl::chooseFillColor()
{
    chooseItemColor(true);
}

void FillTextColorPaletteDialogImpl::chooseTextColor()
{
    chooseItemColor(false);
}

// Shared by both buttons: fill selects which half of the current pair is offered as the initial
// colour and which half is replaced. With no current row or an invalid colour, the pair stays as
// it was.
void FillTextColorPaletteDialogImpl::chooseItemColor(bool fill)
{
    FillTextColorPaletteListItem *item = currentItem();
    if (!item)
        return;
    const QColor color = fill ? chooseColor(item->fillColor(), this, tr("Choose Fill Color"))
                              : chooseColor(item->textColor(), this, tr("Choose Text Color"));
    if (!color.isValid())
        return;
    if (fill)
        item->setFillColor(color);
    else
        item->setTextColor(color);
    // Recolouring a row does not make another row current, so no signal follows; this call
    // refreshes the name boxes and the sample.
    currentFillTextColorPaletteListItemChanged(item);
    colorListView->resizeColumnToContents(1);
}

void FillTextColorPaletteDialogImpl::currentFillTextColorPaletteListItemChanged(
    QTreeWidgetItem *current, QTreeWidgetItem *)
{
    // A null current item, as when the list is emptied, fails the cast and leaves the fields
    // alone.
    auto *item = dynamic_cast<FillTextColorPaletteListItem *>(current);
    if (!item)
        return;
    indexLE->setText(QString::number(item->index()));
    PaletteDialogParts::showColor(fillColorNameCB, m_colorNames, item->fillColor());
    PaletteDialogParts::showColor(textColorNameCB, m_colorNames, item->textColor());
    showSample(item->fillColor(), item->textColor());
}

void FillTextColorPaletteDialogImpl::currentFillTextColorPaletteListItemChanged(QTreeWidgetItem *current)
{
    currentFillTextColorPaletteListItemChanged(current, nullptr);
}

void FillTextColorPaletteDialogImpl::fillTextColorPaletteListItemSelected(QTreeWidgetItem *item)
{
    currentFillTextColorPaletteListItemChanged(item, nullptr);
}

void FillTextColorPaletteDialogImpl::fillColorNameActivated(int index)
{
    FillTextColorPaletteListItem *item = currentItem();
    const QColor color = PaletteDialogParts::colorAt(fillColorNameCB, index);
    if (!item || !color.isValid())
        return;
    // The sample needs both colours, so the new fill is shown with the row's existing text colour;
    // textColorNameActivated() mirrors this.
    showSample(color, item->textColor());
    item->setFillColor(color);
}

void FillTextColorPaletteDialogImpl::textColorNameActivated(int index)
{
    FillTextColorPaletteListItem *item = currentItem();
    const QColor color = PaletteDialogParts::colorAt(textColorNameCB, index);
    if (!item || !color.isValid())
        return;
    showSample(item->fillColor(), color);
    item->setTextColor(color);
}

QList<QPair<QColor, QColor>> editFillTextColorPalette(
    QWidget *parent, const QString &title, const QList<QPair<QColor, QColor>> &palette)
{
    FillTextColorPaletteDialogImpl dialog(parent);
    dialog.setWindowTitle(title);
    dialog.setFillTextColorPalette(palette);
    // Anything but OK, including closing the window, discards the rows and returns the palette
    // passed in.
    return execDialog(&dialog) == QDialog::Accepted ? dialog.fillTextColorPalette() : palette;
}

} // namespace Velto::UIUtil
