/*
 * Holds the pointers to the widgets of a settings form with three tabs: citations in the text, the
 * reference list, and captions. Each pointer starts as null and is meant to be filled by
 * setupUi(), so code that uses a member has to run after it. The Qt classes are only declared
 * here, since pointers need no more; a source file that calls into a widget includes that widget's
 * own header.
 */
#pragma once

// The form of the "Bibliography" page, written by hand in the shape of a designer form: the widgets
// as named members, setupUi() builds them into a widget and retranslateUi() sets their texts.

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QWidget;

namespace Ui {

// A plain class, not a QObject: it has no destructor that deletes the widgets, and a copy would
// point to the same widgets as the original.
class BibSettingsDialogBase
{
public:
    void setupUi(QWidget *form);
    // Separate from the building, so that the texts can be set again after a language change while
    // the widgets stay in place.
    void retranslateUi(QWidget *form);

    QTabWidget *refStyleTabWidget = nullptr;

    // "In-Text Citation Style": rows of label, editor, example label and help button in a scroll area.
    QWidget *textStyleTab = nullptr;
    QScrollArea *scrollArea = nullptr;
    // QScrollArea scrolls a single widget, so the rows need this one as their common parent.
    QWidget *scrollAreaWidgetContents = nullptr;
    // The numbers in label names do not follow the order of the rows: label_7 comes after
    // label_13. Go by the position next to the editor, not by the number.
    QLabel *label_4 = nullptr;
    QComboBox *refStyleCB = nullptr;
    QLabel *refStyleDescriptionTL = nullptr;
    QPushButton *refStyleHelpPB = nullptr;
    QLabel *authorAlgorithmL = nullptr;
    QComboBox *authorAlgorithmCB = nullptr;
    QLabel *authorAlgorithmTL = nullptr;
    QPushButton *authorAlgorithmHelpPB = nullptr;
    QLabel *label_5 = nullptr;
    QLineEdit *dateFormatLE = nullptr;
    QLabel *dateFormatExampleTL = nullptr;
    QPushButton *dateFormatHelpPB = nullptr;
    QLabel *label_6 = nullptr;
    QSpinBox *maxNoAuthorsInTextSB = nullptr;
    QLabel *maxNoAuthorsInTextExampleTL = nullptr;
    QPushButton *maxNoAuthorsInTextHelpPB = nullptr;
    QLabel *label_8 = nullptr;
    QLineEdit *andAuthorDirectStringLE = nullptr;
    QLabel *andAuthorDirectStringExampleTL = nullptr;
    QPushButton *andAuthorDirectStringHelpPB = nullptr;
    QLabel *label_10 = nullptr;
    QLineEdit *andAuthorIndirectStringLE = nullptr;
    QLabel *andAuthorIndirectStringExampleTL = nullptr;
    QPushButton *andAuthorIndirectStringHelpPB = nullptr;
    QLabel *label_13 = nullptr;
    QLineEdit *etalAuthorStringLE = nullptr;
    QLabel *etalAuthorStringExampleTL = nullptr;
    QPushButton *etalAuthorStringHelpPB = nullptr;
    // A check box, although refStyleCB and the other names ending in CB are combo boxes. The row
    // has no separate label in front, as a check box carries its own text.
    QCheckBox *sortAuthorsInRefCB = nullptr;
    QLabel *sortAuthorsInRefExampleTL = nullptr;
    QPushButton *sortAuthorsInRefHelpPB = nullptr;
    QLabel *label_7 = nullptr;
    QLineEdit *unknownAuthorLE = nullptr;
    QLabel *unknownAuthorExampleTL = nullptr;
    QPushButton *unknownAuthorHelpPB = nullptr;
    QLabel *label_9 = nullptr;
    QLineEdit *unknownYearLE = nullptr;
    QLabel *unknownYearExampleTL = nullptr;
    QPushButton *unknownYearHelpPB = nullptr;
    QLabel *inTextIdStyleStringL = nullptr;
    QLineEdit *inTextIdStyleStringLE = nullptr;
    // The name lacks the "String" that the other three members of this row have.
    QLabel *inTextIdStyleExampleTL = nullptr;
    QPushButton *inTextIdStyleStringHelpPB = nullptr;
    QLabel *label_16 = nullptr;
    QLineEdit *inTextIdConcatStringLE = nullptr;
    QLabel *inTextIdConcatStringExampleTL = nullptr;
    QPushButton *inTextIdConcatStringHelpPB = nullptr;
    QLabel *label_18 = nullptr;
    QLineEdit *inTextIdLastConcatStringLE = nullptr;
    QLabel *inTextIdLastConcatStringExampleTL = nullptr;
    QPushButton *inTextIdLastConcatStringHelpPB = nullptr;
    QLabel *label = nullptr;
    QLineEdit *inTextQuoteStyleStringLE = nullptr;
    QLabel *inTextQuoteStyleStringExampleTL = nullptr;
    QPushButton *inTextQuoteStyleStringHelpPB = nullptr;

    // "List Style".
    QWidget *listRefStyleTab = nullptr;
    QLabel *label_12 = nullptr;
    QLineEdit *bibTitleLE = nullptr;
    // This row has no example label between editor and button.
    QPushButton *bibTitleHelpPB = nullptr;
    QLabel *label_20 = nullptr;
    QLineEdit *inListIdStyleStringLE = nullptr;
    QLabel *inListIdStyleStringExampleTL = nullptr;
    QPushButton *inListIdStyleStringHelpPB = nullptr;
    QLabel *authorInListAlgorithmL = nullptr;
    QComboBox *authorInListAlgorithmCB = nullptr;
    QLabel *authorInListAlgorithmTL = nullptr;
    QPushButton *authorInListAlgorithmHelpPB = nullptr;
    QLabel *label_17 = nullptr;
    QSpinBox *maxNoAuthorsInListSB = nullptr;
    QLabel *maxNoAuthorsInListExampleTL = nullptr;
    QPushButton *maxNoAuthorsInListHelpPB = nullptr;
    QLabel *label_11 = nullptr;
    QSpinBox *inListIndentSB = nullptr;
    // An extra label: this row has both label_14 and the example label after its spin box.
    QLabel *label_14 = nullptr;
    QLabel *inListIndentExampleTL = nullptr;
    QPushButton *inListIndentHelpPB = nullptr;
    QLabel *label_2 = nullptr;
    QComboBox *sortOrderCB = nullptr;
    QLabel *sortOrderDescriptionTL = nullptr;
    QPushButton *sortOrderHelpPB = nullptr;
    QTableWidget *listRefStyleTW = nullptr;

    // "Caption Style".
    QWidget *captionRefStyleTab = nullptr;
    // QTableWidget keeps its cells as items of its own, without a separate model; item() returns
    // null for a cell that was never given one.
    QTableWidget *captionRefStyleTW = nullptr;
};

} // namespace Ui
