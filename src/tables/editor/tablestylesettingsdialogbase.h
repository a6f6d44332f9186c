/*
 * Holds the controls of the page as public members, so that a class inheriting it, as the settings
 * dialog does, reaches each one by name once setupUi() has filled them. Until then the pointers
 * are null. Forward declarations are enough because only pointers are stored, so code that uses a
 * widget has to include that widget's own header.
 */
#pragma once

// The form of the "Table Refs" page, written by hand in the shape of a designer form: the widgets as
// named members, setupUi() builds them into a widget and retranslateUi() sets their texts.

class QCheckBox;
class QComboBox;
class QFormLayout;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTextEdit;
class QToolButton;
class QWidget;

namespace Ui {

// Has no destructor because it owns nothing: the widgets are deleted by their Qt parents, and the
// pointers must not be used after the form is gone.
class TableStyleSettingsDialogBase
{
public:
    void setupUi(QWidget *form);
    // Dereferences the members without a check, so it may run only after setupUi().
    void retranslateUi(QWidget *form);

    QTabWidget *tabWidget = nullptr;

    // "In-Text Style": seven rows of label, line edit and help button, then the (hidden) example.
    QWidget *textStyleTab = nullptr;
    // The label numbers follow no order on the page; in this block each label stands directly
    // before the edit it belongs to.
    QLabel *label_14 = nullptr;
    QLineEdit *inTextDirectTableReferenceMacroLE = nullptr;
    QPushButton *inTextDirectTableReferenceMacroHelpPB = nullptr;
    QLabel *label_15 = nullptr;
    QLineEdit *inTextIndirectTableReferenceMacroLE = nullptr;
    QPushButton *inTextIndirectTableReferenceMacroHelpPB = nullptr;
    QLabel *label_21 = nullptr;
    QLineEdit *inListTableReferenceMacroLE = nullptr;
    QPushButton *inListTableReferenceMacroHelpPB = nullptr;
    QLabel *label_4 = nullptr;
    QLineEdit *inTextConcatLE = nullptr;
    QPushButton *inTextConcatHelpPB = nullptr;
    QLabel *label_5 = nullptr;
    QLineEdit *inTextLastConcatLE = nullptr;
    QPushButton *inTextLastConcatHelpPB = nullptr;
    QLabel *label_7 = nullptr;
    QLineEdit *inCaptionMacroLE = nullptr;
    QPushButton *inCaptionMacroHelpPB = nullptr;
    QLabel *label_8 = nullptr;
    QLineEdit *inCaptionEmptyMacroLE = nullptr;
    QPushButton *inCaptionEmptyMacroHelpPB = nullptr;
    QLabel *inTextStyleExampleTL = nullptr;
    QTextEdit *inTextStyleExampleTE = nullptr;

    // "Table Sets".
    QWidget *listRefStyleTab = nullptr;
    QCheckBox *tableSetsHaveTheSameNumberingSchemeCB = nullptr;
    QComboBox *tableReferencesNumberingSchemeCB = nullptr;
    QLabel *label_6 = nullptr;
    QComboBox *defaultTableSetNameCB = nullptr;
    QGroupBox *groupBox_3 = nullptr;
    QListWidget *tableSetsLW = nullptr;
    QFrame *frame = nullptr;
    QToolButton *newTableSetTB = nullptr;
    QToolButton *deleteTableSetTB = nullptr;
    QFormLayout *formLayout = nullptr;
    QLabel *label_17 = nullptr;
    QLineEdit *tableSetNameLE = nullptr;
    QLabel *label_18 = nullptr;
    QLineEdit *tableSetDescriptionLE = nullptr;
    QLabel *label_19 = nullptr;
    QLineEdit *tableSetInTitleLE = nullptr;
    QLabel *label_20 = nullptr;
    QLineEdit *tableSetInTextBeginningOfSentenceSingularLE = nullptr;
    // Shows only the "/" between the singular and the plural edit, as label_3 does in the next
    // such row.
    QLabel *label_2 = nullptr;
    QLineEdit *tableSetInTextBeginningOfSentencePluralLE = nullptr;
    QLabel *label_22 = nullptr;
    QLineEdit *tableSetInTextInSentenceSingularLE = nullptr;
    QLabel *label_3 = nullptr;
    QLineEdit *tableSetInTextInSentencePluralLE = nullptr;
    QLabel *label_23 = nullptr;
    QLineEdit *tableSetInListLE = nullptr;
    QLabel *label = nullptr;
    QComboBox *tableSetNumberingSchemeCB = nullptr;
};

} // namespace Ui
