/*
 * Holds the widgets of one settings form as bare pointers, which setupUi() fills in and a page
 * class then uses by name. Each pointer starts as null, so no member may be used before setupUi()
 * has run. The texts have a method of their own, so they can be set again without building the
 * widgets anew. Only pointers are declared, so forward declarations of the Qt classes are enough
 * here, and code that uses a widget includes its header itself.
 */
#pragma once

// The form of the "Image Refs" page, written by hand in the shape of a designer form: the widgets as
// named members, setupUi() builds them into a widget and retranslateUi() sets their texts.

class QCheckBox;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QToolButton;
class QWidget;

namespace Ui {

// There is no destructor and nothing here deletes the widgets; in Qt a widget built with a parent
// is deleted by that parent.
class ImageStyleSettingsDialogBase
{
public:
    void setupUi(QWidget *form);
    void retranslateUi(QWidget *form);

    QTabWidget *tabWidget = nullptr;

    // "In-Text Style": seven rows of label, line edit and help button.
    QWidget *textStyleTab = nullptr;
    QLabel *inTextDirectLabel = nullptr;
    QLineEdit *inTextDirectImageReferenceMacroLE = nullptr;
    QPushButton *inTextDirectImageReferenceMacroHelpPB = nullptr;
    QLabel *inTextIndirectLabel = nullptr;
    QLineEdit *inTextIndirectImageReferenceMacroLE = nullptr;
    QPushButton *inTextIndirectImageReferenceMacroHelpPB = nullptr;
    QLabel *inListLabel = nullptr;
    QLineEdit *inListImageReferenceMacroLE = nullptr;
    QPushButton *inListImageReferenceMacroHelpPB = nullptr;
    QLabel *concatLabel = nullptr;
    QLineEdit *inTextConcatLE = nullptr;
    QPushButton *inTextConcatHelpPB = nullptr;
    QLabel *lastConcatLabel = nullptr;
    QLineEdit *inTextLastConcatLE = nullptr;
    QPushButton *inTextLastConcatHelpPB = nullptr;
    QLabel *inCaptionLabel = nullptr;
    QLineEdit *inCaptionMacroLE = nullptr;
    QPushButton *inCaptionMacroHelpPB = nullptr;
    QLabel *inCaptionEmptyLabel = nullptr;
    QLineEdit *inCaptionEmptyMacroLE = nullptr;
    QPushButton *inCaptionEmptyMacroHelpPB = nullptr;

    // "Image Sets".
    QWidget *imageSetsTab = nullptr;
    QCheckBox *imageSetsHaveTheSameNumberingSchemeCB = nullptr;
    QComboBox *imageReferencesNumberingSchemeCB = nullptr;
    QLabel *defaultSetLabel = nullptr;
    QComboBox *defaultImageSetNameCB = nullptr;
    QGroupBox *imageSetsGroup = nullptr;
    QListWidget *imageSetsLW = nullptr;
    QToolButton *newImageSetTB = nullptr;
    QToolButton *deleteImageSetTB = nullptr;
    // A layout has no visibility of its own, so a row of it is hidden through its label and its
    // field.
    QFormLayout *setForm = nullptr;
    QLabel *nameLabel = nullptr;
    QLineEdit *imageSetNameLE = nullptr;
    QLabel *descriptionLabel = nullptr;
    QLineEdit *imageSetDescriptionLE = nullptr;
    QLabel *inTitleLabel = nullptr;
    QLineEdit *imageSetInTitleLE = nullptr;
    QLabel *beginningLabel = nullptr;
    // The singular field and the plural one below have a slash label declared between them; the
    // in-sentence pair further down has the same shape.
    QLineEdit *imageSetInTextBeginningOfSentenceSingularLE = nullptr;
    QLabel *beginningSlash = nullptr;
    QLineEdit *imageSetInTextBeginningOfSentencePluralLE = nullptr;
    QLabel *inSentenceLabel = nullptr;
    QLineEdit *imageSetInTextInSentenceSingularLE = nullptr;
    QLabel *inSentenceSlash = nullptr;
    QLineEdit *imageSetInTextInSentencePluralLE = nullptr;
    QLabel *setInListLabel = nullptr;
    QLineEdit *imageSetInListLE = nullptr;
    QLabel *schemeLabel = nullptr;
    QComboBox *imageSetNumberingSchemeCB = nullptr;
};

} // namespace Ui
