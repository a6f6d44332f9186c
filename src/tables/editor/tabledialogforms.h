/*
 * Declares two plain classes that hold the widgets of the table dialogs as public pointers, to be
 * mixed into a dialog class or kept as its member. All pointers are null until setupUi() has run
 * on the dialog; afterwards Qt's parent-child tree owns the widgets, and the pointers are valid
 * only as long as the dialog keeps them.
 */
#pragma once

// The forms of the "Cell Properties" and "Table Properties" dialogs, written by hand in the shape of
// designer forms: the widgets as named members, setupUi() builds them and retranslateUi() sets the texts.

class QCheckBox;
// Forward declarations are enough for pointers; code that calls into a widget includes its Qt
// header itself.
class QComboBox;
class QDialog;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QWidget;

namespace Ui {

// TableCellPropertiesDialog inherits this privately next to QDialog, so the widgets are its own
// members but hidden from its users.
class TableCellPropertiesDialogBase
{
public:
    void setupUi(QDialog *dialog);
    // Changes texts only, and dereferences the members without a check.
    void retranslateUi(QDialog *dialog);

    QLabel *selectedCellsTL = nullptr;
    QLineEdit *selectedCellsLE = nullptr;
    QTabWidget *propertiesTW = nullptr;
    QWidget *generalTab = nullptr;
    QLabel *displayTypeTL = nullptr;
    QComboBox *displayTypeCB = nullptr;
    QWidget *alignmentTab = nullptr;
    QLabel *horizontalAlignmentTL = nullptr;
    QComboBox *horizontalAlignmentCB = nullptr;
    QLabel *verticalAlignmentTL = nullptr;
    QComboBox *verticalAlignmentCB = nullptr;
    QWidget *fontTab = nullptr;
    QLabel *fontTL = nullptr;
    QLineEdit *fontLE = nullptr;
    QPushButton *chooseFontPB = nullptr;
    QWidget *colorTab = nullptr;
    // The caption of the row; backgroundColorTL below is the swatch that shows the colour. The
    // text colour pair is split the same way.
    QLabel *backgroundTL = nullptr;
    QLabel *backgroundColorTL = nullptr;
    QPushButton *chooseBackgroundColorPB = nullptr;
    QLabel *textTL = nullptr;
    QLabel *textColorTL = nullptr;
    QPushButton *chooseTextColorPB = nullptr;
    QWidget *spanTab = nullptr;
    QLabel *rowSpanTL = nullptr;
    QSpinBox *rowSpanSB = nullptr;
    QLabel *colSpanTL = nullptr;
    QSpinBox *colSpanSB = nullptr;
    QWidget *protectionTab = nullptr;
    QCheckBox *cellsLockedCB = nullptr;
    QCheckBox *cellsHiddenCB = nullptr;
    QDialogButtonBox *buttonBox = nullptr;
};

// Independent of the cell form, although several members share their names.
class TablePropertiesDialogBase
{
public:
    void setupUi(QDialog *dialog);
    void retranslateUi(QDialog *dialog);

    QTabWidget *propertiesTW = nullptr;
    QWidget *defaultsTab = nullptr;
    QLabel *fontTL = nullptr;
    QLineEdit *fontLE = nullptr;
    QPushButton *chooseFontPB = nullptr;
    QLabel *backgroundTL = nullptr;
    QLabel *backgroundColorTL = nullptr;
    QPushButton *chooseBackgroundColorPB = nullptr;
    QLabel *textTL = nullptr;
    QLabel *textColorTL = nullptr;
    QPushButton *chooseTextColorPB = nullptr;
    QWidget *borderTab = nullptr;
    QLabel *borderWidthTL = nullptr;
    QSpinBox *borderWidthSB = nullptr;
    // Holds only the unit text behind the spin box.
    QLabel *borderWidthPixelsTL = nullptr;
    QLabel *borderColorLabelTL = nullptr;
    QLabel *borderColorTL = nullptr;
    QPushButton *chooseBorderColorPB = nullptr;
    QLabel *cellPaddingTL = nullptr;
    QSpinBox *cellPaddingSB = nullptr;
    QLabel *cellPaddingPixelsTL = nullptr;
    QDialogButtonBox *buttonBox = nullptr;
};

} // namespace Ui
