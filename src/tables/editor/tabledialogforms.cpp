/*
 * Builds the widget trees of two tabbed property dialogs in code and stores a pointer to each
 * widget in the form's members. In both forms setupUi() creates the pages first, then chains the
 * tab order and calls retranslateUi(), which dereferences the members and so works only after the
 * build. Small helpers make the named widgets, colour swatches, spin boxes and button boxes that
 * both forms share. No signal is connected and no value is loaded here, so that is left to the
 * dialog that uses the form. The widgets end up with Qt parents, so the forms never delete them.
 */
#include "tables/editor/tabledialogforms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace Ui {

namespace {

// The object name makes the widget reachable for findChild() and style sheets. A null parent is
// accepted because the tab pages are created without one and get theirs from addTab().
template <class T> T *named(QWidget *parent, const char *name)
{
    auto *widget = new T(parent);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Scaled contents stretch whatever pixmap is set later to the fixed 32 by 32 square, so the caller
// need not match the size and the layout cannot squeeze the swatch.
QLabel *swatch(QWidget *parent, const char *name)
{
    auto *label = named<QLabel>(parent, name);
    label->setFixedSize(32, 32);
    label->setFrameShape(QFrame::Box);
    label->setScaledContents(true);
    return label;
}

// The range clamps silently: setValue(120) leaves 99 in the box. The second form uses the same box
// for its border width and cell padding, so a change of the range here reaches both dialogs.
QSpinBox *spanBox(QWidget *parent, const char *name)
{
    auto *box = named<QSpinBox>(parent, name);
    box->setRange(0, 99);
    return box;
}

// Ok and Cancel arrive as accepted() and rejected(), but Apply has a role of its own and is
// reported only through clicked(), so a dialog has to connect it separately. Qt supplies the texts
// of these standard buttons, which is why retranslateUi() leaves them out.
QDialogButtonBox *buttons(QDialog *dialog)
{
    auto *box = named<QDialogButtonBox>(dialog, "buttonBox");
    box->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply);
    return box;
}

// A grid row of label, swatch and choose button.
void addColorRow(QGridLayout *grid, int row, QLabel *label, QLabel *colorSwatch, QPushButton *choose)
{
    grid->addWidget(label, row, 0);
    grid->addWidget(colorSwatch, row, 1);
    grid->addWidget(choose, row, 2);
    // A plain label takes no keyboard focus, so the caption's mnemonic leads to the button and not
    // to the swatch beside it.
    label->setBuddy(choose);
}

} // namespace

// Meant to run once per form, on a dialog that has no layout yet: a second run would overwrite the
// members while the first set of widgets stayed in the dialog.
void TableCellPropertiesDialogBase::setupUi(QDialog *dialog)
{
    // A name the caller gave the dialog beforehand is kept.
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("TableCellPropertiesDialogBase"));
    dialog->resize(454, 346);
    dialog->setSizeGripEnabled(false);
    // Constructing the layout with the dialog installs it there; the rows and the tab widget added
    // below then take their geometry from it.
    auto *outer = new QVBoxLayout(dialog);

    auto *top = new QHBoxLayout;
    selectedCellsTL = named<QLabel>(dialog, "selectedCellsTL");
    selectedCellsLE = named<QLineEdit>(dialog, "selectedCellsLE");
    // Read-only still lets the user focus the line and copy its text, so it keeps its place at the
    // head of the tab order.
    selectedCellsLE->setReadOnly(true);
    selectedCellsTL->setBuddy(selectedCellsLE);
    top->addWidget(selectedCellsTL);
    top->addWidget(selectedCellsLE);
    outer->addLayout(top);

    propertiesTW = named<QTabWidget>(dialog, "propertiesTW");
    outer->addWidget(propertiesTW);

    // The page has no owner until addTab() moves it into the tab widget, so every page created
    // this way must be added.
    generalTab = named<QWidget>(nullptr, "generalTab");
    auto *general = new QFormLayout(generalTab);
    displayTypeTL = named<QLabel>(generalTab, "displayTypeTL");
    displayTypeCB = named<QComboBox>(generalTab, "displayTypeCB");
    displayTypeTL->setBuddy(displayTypeCB);
    general->addRow(displayTypeTL, displayTypeCB);
    // The title stays empty until retranslateUi() sets it. The pages are added in the same order
    // as the Page enum of TableCellPropertiesDialog lists them, from general to protection; keep
    // the two in step.
    propertiesTW->addTab(generalTab, QString());

    alignmentTab = named<QWidget>(nullptr, "alignmentTab");
    auto *alignment = new QFormLayout(alignmentTab);
    horizontalAlignmentTL = named<QLabel>(alignmentTab, "horizontalAlignmentTL");
    horizontalAlignmentCB = named<QComboBox>(alignmentTab, "horizontalAlignmentCB");
    horizontalAlignmentTL->setBuddy(horizontalAlignmentCB);
    alignment->addRow(horizontalAlignmentTL, horizontalAlignmentCB);
    verticalAlignmentTL = named<QLabel>(alignmentTab, "verticalAlignmentTL");
    verticalAlignmentCB = named<QComboBox>(alignmentTab, "verticalAlignmentCB");
    verticalAlignmentTL->setBuddy(verticalAlignmentCB);
    alignment->addRow(verticalAlignmentTL, verticalAlignmentCB);
    propertiesTW->addTab(alignmentTab, QString());

    fontTab = named<QWidget>(nullptr, "fontTab");
    auto *fontRows = new QVBoxLayout(fontTab);
    auto *fontRow = new QHBoxLayout;
    fontTL = named<QLabel>(fontTab, "fontTL");
    fontLE = named<QLineEdit>(fontTab, "fontLE");
    chooseFontPB = named<QPushButton>(fontTab, "chooseFontPB");
    fontTL->setBuddy(fontLE);
    fontRow->addWidget(fontTL);
    fontRow->addWidget(fontLE);
    fontRow->addWidget(chooseFontPB);
    fontRows->addLayout(fontRow);
    // The stretch takes the spare height, so the font row stays at the top of the page.
    fontRows->addStretch();
    propertiesTW->addTab(fontTab, QString());

    colorTab = named<QWidget>(nullptr, "colorTab");
    auto *colors = new QGridLayout(colorTab);
    backgroundTL = named<QLabel>(colorTab, "backgroundTL");
    backgroundColorTL = swatch(colorTab, "backgroundColorTL");
    chooseBackgroundColorPB = named<QPushButton>(colorTab, "chooseBackgroundColorPB");
    addColorRow(colors, 0, backgroundTL, backgroundColorTL, chooseBackgroundColorPB);
    textTL = named<QLabel>(colorTab, "textTL");
    textColorTL = swatch(colorTab, "textColorTL");
    chooseTextColorPB = named<QPushButton>(colorTab, "chooseTextColorPB");
    addColorRow(colors, 1, textTL, textColorTL, chooseTextColorPB);
    // The colours use rows 0 and 1 and columns 0 to 2. The empty row 2 and column 3 absorb the
    // remaining space and keep the swatches together in the top left corner.
    colors->setRowStretch(2, 1);
    colors->setColumnStretch(3, 1);
    propertiesTW->addTab(colorTab, QString());

    spanTab = named<QWidget>(nullptr, "spanTab");
    auto *spans = new QFormLayout(spanTab);
    rowSpanTL = named<QLabel>(spanTab, "rowSpanTL");
    rowSpanSB = spanBox(spanTab, "rowSpanSB");
    rowSpanTL->setBuddy(rowSpanSB);
    spans->addRow(rowSpanTL, rowSpanSB);
    colSpanTL = named<QLabel>(spanTab, "colSpanTL");
    colSpanSB = spanBox(spanTab, "colSpanSB");
    colSpanTL->setBuddy(colSpanSB);
    spans->addRow(colSpanTL, colSpanSB);
    propertiesTW->addTab(spanTab, QString());

    protectionTab = named<QWidget>(nullptr, "protectionTab");
    auto *protection = new QVBoxLayout(protectionTab);
    cellsLockedCB = named<QCheckBox>(protectionTab, "cellsLockedCB");
    cellsHiddenCB = named<QCheckBox>(protectionTab, "cellsHiddenCB");
    protection->addWidget(cellsLockedCB);
    protection->addWidget(cellsHiddenCB);
    protection->addStretch();
    propertiesTW->addTab(protectionTab, QString());

    buttonBox = buttons(dialog);
    outer->addWidget(buttonBox);

    // Each call places its second widget right after its first, so the calls form one chain and
    // must keep this order. They come after the pages were added because both widgets of a pair
    // have to be in the same window. Controls on pages that are not showing are skipped while
    // tabbing.
    QWidget::setTabOrder(selectedCellsLE, propertiesTW);
    QWidget::setTabOrder(propertiesTW, displayTypeCB);
    QWidget::setTabOrder(displayTypeCB, horizontalAlignmentCB);
    QWidget::setTabOrder(horizontalAlignmentCB, verticalAlignmentCB);
    QWidget::setTabOrder(verticalAlignmentCB, fontLE);
    QWidget::setTabOrder(fontLE, chooseFontPB);
    QWidget::setTabOrder(chooseFontPB, chooseBackgroundColorPB);
    QWidget::setTabOrder(chooseBackgroundColorPB, chooseTextColorPB);
    QWidget::setTabOrder(chooseTextColorPB, rowSpanSB);
    QWidget::setTabOrder(rowSpanSB, colSpanSB);
    QWidget::setTabOrder(colSpanSB, cellsLockedCB);
    QWidget::setTabOrder(cellsLockedCB, cellsHiddenCB);

    // Needs every member set and every page added, since it looks the pages up in the tab widget.
    retranslateUi(dialog);
    propertiesTW->setCurrentIndex(0);
}

// Can be called again after a language change: it replaces texts only and leaves values,
// selections and combo box items alone.
void TableCellPropertiesDialogBase::retranslateUi(QDialog *dialog)
{
    // The first argument is the context under which translations are looked up, so it must stay
    // equal to the one in the translation files. Without a match translate() returns the English
    // source text.
    const auto text = [](const char *source) {
        return QCoreApplication::translate("TableCellPropertiesDialogBase", source);
    };
    dialog->setWindowTitle(text("Cell Properties"));
    // The ampersand marks the mnemonic, which acts on the buddy set in setupUi(): Alt+L here moves
    // the focus to selectedCellsLE.
    selectedCellsTL->setText(text("Se&lected Cells:"));
    displayTypeTL->setText(text("&Format:"));
    horizontalAlignmentTL->setText(text("H&orizontal:"));
    verticalAlignmentTL->setText(text("&Vertical:"));
    fontTL->setText(text("F&ont:"));
    chooseFontPB->setText(text("Ch&oose..."));
    backgroundTL->setText(text("&Background:"));
    chooseBackgroundColorPB->setText(text("&Choose..."));
    textTL->setText(text("T&ext:"));
    chooseTextColorPB->setText(text("C&hoose..."));
    rowSpanTL->setText(text("&Row Span:"));
    colSpanTL->setText(text("&Column Span:"));
    // A check box handles its own mnemonic, so these two need no buddy.
    cellsLockedCB->setText(text("Cells &locked"));
    cellsHiddenCB->setText(text("Cells h&idden"));
    // The index is looked up from the page, so reordering the tabs cannot put a title on the wrong
    // one.
    propertiesTW->setTabText(propertiesTW->indexOf(generalTab), text("&General"));
    propertiesTW->setTabText(propertiesTW->indexOf(alignmentTab), text("A&lignment"));
    propertiesTW->setTabText(propertiesTW->indexOf(fontTab), text("F&ont"));
    propertiesTW->setTabText(propertiesTW->indexOf(colorTab), text("&Color"));
    propertiesTW->setTabText(propertiesTW->indexOf(spanTab), text("Row/Column &Span"));
    propertiesTW->setTabText(propertiesTW->indexOf(protectionTab), text("&Protection"));
}

// Follows the same steps as the cell form and has the same precondition: one run, on a dialog
// without a layout.
void TablePropertiesDialogBase::setupUi(QDialog *dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("TablePropertiesDialogBase"));
    dialog->resize(454, 335);
    dialog->setSizeGripEnabled(false);
    auto *outer = new QVBoxLayout(dialog);
    propertiesTW = named<QTabWidget>(dialog, "propertiesTW");
    outer->addWidget(propertiesTW);

    defaultsTab = named<QWidget>(nullptr, "defaultsTab");
    auto *defaults = new QVBoxLayout(defaultsTab);
    auto *fontRow = new QHBoxLayout;
    fontTL = named<QLabel>(defaultsTab, "fontTL");
    fontLE = named<QLineEdit>(defaultsTab, "fontLE");
    chooseFontPB = named<QPushButton>(defaultsTab, "chooseFontPB");
    fontTL->setBuddy(fontLE);
    fontRow->addWidget(fontTL);
    fontRow->addWidget(fontLE);
    fontRow->addWidget(chooseFontPB);
    defaults->addLayout(fontRow);
    // This grid is filled before it belongs to the page. That works because its widgets already
    // have defaultsTab as their parent; addLayout() below then adopts the grid.
    auto *colors = new QGridLayout;
    backgroundTL = named<QLabel>(defaultsTab, "backgroundTL");
    backgroundColorTL = swatch(defaultsTab, "backgroundColorTL");
    chooseBackgroundColorPB = named<QPushButton>(defaultsTab, "chooseBackgroundColorPB");
    addColorRow(colors, 0, backgroundTL, backgroundColorTL, chooseBackgroundColorPB);
    textTL = named<QLabel>(defaultsTab, "textTL");
    textColorTL = swatch(defaultsTab, "textColorTL");
    chooseTextColorPB = named<QPushButton>(defaultsTab, "chooseTextColorPB");
    addColorRow(colors, 1, textTL, textColorTL, chooseTextColorPB);
    colors->setColumnStretch(3, 1);
    defaults->addLayout(colors);
    defaults->addStretch();
    propertiesTW->addTab(defaultsTab, QString());

    borderTab = named<QWidget>(nullptr, "borderTab");
    auto *border = new QFormLayout(borderTab);
    // Builds one row of caption, spin box and unit text. The pointers come in by reference so that
    // the form's members themselves are set, and borderTab and border must exist before the first
    // call. The trailing stretch keeps the box at its natural width.
    const auto pixelRow = [&](QLabel *&label, const char *labelName, QSpinBox *&box, const char *boxName,
                              QLabel *&pixels, const char *pixelsName) {
        label = named<QLabel>(borderTab, labelName);
        box = spanBox(borderTab, boxName);
        pixels = named<QLabel>(borderTab, pixelsName);
        label->setBuddy(box);
        auto *row = new QHBoxLayout;
        row->addWidget(box);
        row->addWidget(pixels);
        row->addStretch();
        border->addRow(label, row);
    };
    pixelRow(borderWidthTL, "borderWidthTL", borderWidthSB, "borderWidthSB", borderWidthPixelsTL,
        "borderWidthPixelsTL");
    borderColorLabelTL = named<QLabel>(borderTab, "borderColorLabelTL");
    borderColorTL = swatch(borderTab, "borderColorTL");
    chooseBorderColorPB = named<QPushButton>(borderTab, "chooseBorderColorPB");
    // addRow() sets no buddy when it is handed a finished label, so it is set by hand.
    borderColorLabelTL->setBuddy(chooseBorderColorPB);
    auto *colorRow = new QHBoxLayout;
    colorRow->addWidget(borderColorTL);
    colorRow->addWidget(chooseBorderColorPB);
    colorRow->addStretch();
    border->addRow(borderColorLabelTL, colorRow);
    pixelRow(cellPaddingTL, "cellPaddingTL", cellPaddingSB, "cellPaddingSB", cellPaddingPixelsTL,
        "cellPaddingPixelsTL");
    propertiesTW->addTab(borderTab, QString());

    buttonBox = buttons(dialog);
    outer->addWidget(buttonBox);

    // The chain runs across both pages, from the defaults to the border controls, in the order in
    // which they appear.
    QWidget::setTabOrder(propertiesTW, fontLE);
    QWidget::setTabOrder(fontLE, chooseFontPB);
    QWidget::setTabOrder(chooseFontPB, chooseBackgroundColorPB);
    QWidget::setTabOrder(chooseBackgroundColorPB, chooseTextColorPB);
    QWidget::setTabOrder(chooseTextColorPB, borderWidthSB);
    QWidget::setTabOrder(borderWidthSB, chooseBorderColorPB);
    QWidget::setTabOrder(chooseBorderColorPB, cellPaddingSB);

    retranslateUi(dialog);
    propertiesTW->setCurrentIndex(0);
}

// Uses a translation context of its own, so a text that also occurs in the cell form is translated
// separately.
void TablePropertiesDialogBase::retranslateUi(QDialog *dialog)
{
    const auto text
        = [](const char *source) { return QCoreApplication::translate("TablePropertiesDialogBase", source); };
    dialog->setWindowTitle(text("Table Properties"));
    fontTL->setText(text("F&ont:"));
    chooseFontPB->setText(text("Ch&oose..."));
    backgroundTL->setText(text("&Background Color:"));
    chooseBackgroundColorPB->setText(text("&Choose..."));
    textTL->setText(text("T&ext Color:"));
    chooseTextColorPB->setText(text("C&hoose..."));
    borderWidthTL->setText(text("Border &Width:"));
    borderWidthPixelsTL->setText(text("Pixels"));
    borderColorLabelTL->setText(text("Border &Color:"));
    // This button has no mnemonic in its text; Alt+C on the caption before it reaches it as the
    // buddy.
    chooseBorderColorPB->setText(text("Choose..."));
    cellPaddingTL->setText(text("Cell P&adding:"));
    cellPaddingPixelsTL->setText(text("Pixels"));
    propertiesTW->setTabText(propertiesTW->indexOf(defaultsTab), text("&Defaults"));
    propertiesTW->setTabText(propertiesTW->indexOf(borderTab), text("B&order"));
}

} // namespace Ui
