/*
 * Builds the two tabs of the image reference page by hand and hands the controls out through the
 * form's member pointers. setupUi() creates and arranges the widgets without texts, then calls
 * retranslateUi(), which sets the labels, titles and tool tips. Small lambdas make the repeated
 * rows and register each label as the buddy of its field, so the "&" letters in the labels move
 * the focus there. No signals are connected and no values are filled in here; that is left to the
 * user of the form, who must call setupUi() before touching a control.
 */
#include "options/imagestylesettingsdialogbase.h"

#include "options/formwidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace Ui {

namespace {

// The context string is part of the key by which translations are found. Changing it, or a source
// text, leaves the affected texts untranslated until the translation files follow.
QString imageFormText(const char *text)
{
    return QCoreApplication::translate("ImageStyleSettingsDialogBase", text);
}

} // namespace

// Assigns the control pointers, so it is meant to run once for a form.
void ImageStyleSettingsDialogBase::setupUi(QWidget *form)
{
    // A name the caller has already given to the widget is kept.
    if (form->objectName().isEmpty())
        form->setObjectName(QStringLiteral("ImageStyleSettingsDialogBase"));
    form->resize(475, 390);
    auto *outer = new QVBoxLayout(form);
    tabWidget = formWidget<QTabWidget>(form, "tabWidget");
    outer->addWidget(tabWidget);

    // Created without a parent because addTab() below hands the page to the tab widget, which then
    // owns it.
    textStyleTab = formWidget<QWidget>(nullptr, "textStyleTab");
    auto *textRows = new QGridLayout(textStyleTab);
    // Takes the pointers by reference, since it fills the form's own members. The names passed as
    // text become the object names by which the widgets can be looked up, so they have to match
    // the members.
    const auto macroRow = [&](QLabel *&label, const char *labelName, QLineEdit *&edit, const char *editName,
                              QPushButton *&help, const char *helpName) {
        // An empty QGridLayout already reports one row. The seven calls below therefore fill rows
        // 1 to 7, and row 0 stays empty and takes no height.
        const int row = textRows->rowCount();
        label = formWidget<QLabel>(textStyleTab, labelName);
        edit = formWidget<QLineEdit>(textStyleTab, editName);
        help = formWidget<QPushButton>(textStyleTab, helpName);
        label->setBuddy(edit);
        textRows->addWidget(label, row, 0);
        textRows->addWidget(edit, row, 1);
        textRows->addWidget(help, row, 2);
    };
    // The order of these calls is the order of the rows on the tab. Since the widgets are created
    // here as well, it also sets the order in which the Tab key visits them.
    macroRow(inTextDirectLabel, "inTextDirectLabel", inTextDirectImageReferenceMacroLE,
        "inTextDirectImageReferenceMacroLE", inTextDirectImageReferenceMacroHelpPB,
        "inTextDirectImageReferenceMacroHelpPB");
    macroRow(inTextIndirectLabel, "inTextIndirectLabel", inTextIndirectImageReferenceMacroLE,
        "inTextIndirectImageReferenceMacroLE", inTextIndirectImageReferenceMacroHelpPB,
        "inTextIndirectImageReferenceMacroHelpPB");
    macroRow(inListLabel, "inListLabel", inListImageReferenceMacroLE, "inListImageReferenceMacroLE",
        inListImageReferenceMacroHelpPB, "inListImageReferenceMacroHelpPB");
    macroRow(concatLabel, "concatLabel", inTextConcatLE, "inTextConcatLE", inTextConcatHelpPB,
        "inTextConcatHelpPB");
    macroRow(lastConcatLabel, "lastConcatLabel", inTextLastConcatLE, "inTextLastConcatLE",
        inTextLastConcatHelpPB, "inTextLastConcatHelpPB");
    macroRow(inCaptionLabel, "inCaptionLabel", inCaptionMacroLE, "inCaptionMacroLE", inCaptionMacroHelpPB,
        "inCaptionMacroHelpPB");
    macroRow(inCaptionEmptyLabel, "inCaptionEmptyLabel", inCaptionEmptyMacroLE, "inCaptionEmptyMacroLE",
        inCaptionEmptyMacroHelpPB, "inCaptionEmptyMacroHelpPB");
    // After seven rows rowCount() is 8, so an empty row 8 gets the stretch and takes the spare
    // height. The rows above stay together at the top.
    textRows->setRowStretch(textRows->rowCount(), 1);
    // The title stays empty until retranslateUi() sets it; the same holds for the second tab.
    tabWidget->addTab(textStyleTab, QString());

    imageSetsTab = formWidget<QWidget>(nullptr, "imageSetsTab");
    auto *setRows = new QVBoxLayout(imageSetsTab);
    auto *sameRow = new QHBoxLayout;
    imageSetsHaveTheSameNumberingSchemeCB
        = formWidget<QCheckBox>(imageSetsTab, "imageSetsHaveTheSameNumberingSchemeCB");
    imageReferencesNumberingSchemeCB
        = formWidget<QComboBox>(imageSetsTab, "imageReferencesNumberingSchemeCB");
    sameRow->addWidget(imageSetsHaveTheSameNumberingSchemeCB);
    sameRow->addWidget(imageReferencesNumberingSchemeCB);
    setRows->addLayout(sameRow);
    auto *defaultRow = new QHBoxLayout;
    defaultSetLabel = formWidget<QLabel>(imageSetsTab, "defaultSetLabel");
    defaultImageSetNameCB = formWidget<QComboBox>(imageSetsTab, "defaultImageSetNameCB");
    defaultSetLabel->setBuddy(defaultImageSetNameCB);
    defaultRow->addWidget(defaultSetLabel);
    // The stretch gives the box the width that the label does not need.
    defaultRow->addWidget(defaultImageSetNameCB, 1);
    setRows->addLayout(defaultRow);

    imageSetsGroup = formWidget<QGroupBox>(imageSetsTab, "imageSetsGroup");
    auto *groupRow = new QHBoxLayout(imageSetsGroup);
    auto *listColumn = new QVBoxLayout;
    imageSetsLW = formWidget<QListWidget>(imageSetsGroup, "imageSetsLW");
    listColumn->addWidget(imageSetsLW);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(0);
    newImageSetTB = formWidget<QToolButton>(imageSetsGroup, "newImageSetTB");
    deleteImageSetTB = formWidget<QToolButton>(imageSetsGroup, "deleteImageSetTB");
    buttons->addWidget(newImageSetTB);
    buttons->addWidget(deleteImageSetTB);
    // Keeps the two buttons together at the left edge below the list.
    buttons->addStretch();
    listColumn->addLayout(buttons);
    // The factors 2 here and 3 for the form below share the group's width, roughly 40 to 60
    // percent.
    groupRow->addLayout(listColumn, 2);

    setForm = new QFormLayout;
    const auto field = [&](QLabel *&label, const char *labelName, QLineEdit *&edit, const char *editName) {
        label = formWidget<QLabel>(imageSetsGroup, labelName);
        edit = formWidget<QLineEdit>(imageSetsGroup, editName);
        label->setBuddy(edit);
        setForm->addRow(label, edit);
    };
    // Puts a singular and a plural field into one form row with a slash between them. The label's
    // buddy is the first field, so its shortcut leads to the singular; the plural is next with the
    // Tab key.
    const auto pairField
        = [&](QLabel *&label, const char *labelName, QLineEdit *&first, const char *firstName, QLabel *&slash,
              const char *slashName, QLineEdit *&second, const char *secondName) {
              label = formWidget<QLabel>(imageSetsGroup, labelName);
              first = formWidget<QLineEdit>(imageSetsGroup, firstName);
              slash = formWidget<QLabel>(imageSetsGroup, slashName);
              second = formWidget<QLineEdit>(imageSetsGroup, secondName);
              label->setBuddy(first);
              // This layout only arranges the fields. They already belong to the group box, and
              // addRow() places the layout inside the form.
              auto *pair = new QHBoxLayout;
              pair->addWidget(first);
              pair->addWidget(slash);
              pair->addWidget(second);
              setForm->addRow(label, pair);
          };
    field(nameLabel, "nameLabel", imageSetNameLE, "imageSetNameLE");
    field(descriptionLabel, "descriptionLabel", imageSetDescriptionLE, "imageSetDescriptionLE");
    field(inTitleLabel, "inTitleLabel", imageSetInTitleLE, "imageSetInTitleLE");
    pairField(beginningLabel, "beginningLabel", imageSetInTextBeginningOfSentenceSingularLE,
        "imageSetInTextBeginningOfSentenceSingularLE", beginningSlash, "beginningSlash",
        imageSetInTextBeginningOfSentencePluralLE, "imageSetInTextBeginningOfSentencePluralLE");
    pairField(inSentenceLabel, "inSentenceLabel", imageSetInTextInSentenceSingularLE,
        "imageSetInTextInSentenceSingularLE", inSentenceSlash, "inSentenceSlash",
        imageSetInTextInSentencePluralLE, "imageSetInTextInSentencePluralLE");
    field(setInListLabel, "setInListLabel", imageSetInListLE, "imageSetInListLE");
    schemeLabel = formWidget<QLabel>(imageSetsGroup, "schemeLabel");
    imageSetNumberingSchemeCB = formWidget<QComboBox>(imageSetsGroup, "imageSetNumberingSchemeCB");
    schemeLabel->setBuddy(imageSetNumberingSchemeCB);
    setForm->addRow(schemeLabel, imageSetNumberingSchemeCB);
    groupRow->addLayout(setForm, 3);
    // The group is the one stretching item of this tab, so a taller dialog gives its extra height
    // to the set list and its fields.
    setRows->addWidget(imageSetsGroup, 1);
    tabWidget->addTab(imageSetsTab, QString());

    // Has to come after the last widget and both addTab() calls: it uses the control pointers
    // without testing them and finds the tabs by their pages.
    retranslateUi(form);
    tabWidget->setCurrentIndex(0);
}

// Sets texts only and creates nothing, so it can be called again after a change of language
// without disturbing what the user has entered.
void ImageStyleSettingsDialogBase::retranslateUi(QWidget *form)
{
    form->setWindowTitle(imageFormText("Image Reference Style"));
    inTextDirectLabel->setText(imageFormText("In-Text &Direct Image Reference (Macro):"));
    inTextIndirectLabel->setText(imageFormText("In-Text &Indirect Image Reference (Macro):"));
    inListLabel->setText(imageFormText("In-&List Image Reference (Macro):"));
    concatLabel->setText(imageFormText("Text to &connect two Image References:"));
    lastConcatLabel->setText(imageFormText("Text &between last two Image References:"));
    inCaptionLabel->setText(imageFormText("In-&Caption (Macro):"));
    inCaptionEmptyLabel->setText(imageFormText("In-Caption (if &empty) (Macro):"));
    for (QPushButton *help : { inTextDirectImageReferenceMacroHelpPB, inTextIndirectImageReferenceMacroHelpPB,
             inListImageReferenceMacroHelpPB, inTextConcatHelpPB, inTextLastConcatHelpPB })
        help->setText(imageFormText("H&elp..."));
    inCaptionMacroHelpPB->setText(imageFormText("&Help..."));
    inCaptionEmptyMacroHelpPB->setText(imageFormText("&Help..."));
    // Looks up the position by page, so the title stays with its tab if the tabs are reordered.
    tabWidget->setTabText(tabWidget->indexOf(textStyleTab), imageFormText("&In-Text Style"));

    imageSetsHaveTheSameNumberingSchemeCB->setText(
        imageFormText("Numbering scheme the same for each image set."));
    defaultSetLabel->setText(imageFormText("D&efault Image Set:"));
    imageSetsGroup->setTitle(imageFormText("Image Sets"));
    // Shown as long as the button has no icon; once one is set, a tool button in its default style
    // shows the icon instead.
    newImageSetTB->setText(QStringLiteral("..."));
    newImageSetTB->setToolTip(imageFormText("Add image set"));
    deleteImageSetTB->setText(QStringLiteral("..."));
    deleteImageSetTB->setToolTip(imageFormText("remove selected image set"));
    nameLabel->setText(imageFormText("&Name:"));
    descriptionLabel->setText(imageFormText("&Description:"));
    inTitleLabel->setText(imageFormText("In T&itle:"));
    // The line break makes a label of two lines, the second naming the order of the two fields
    // beside it.
    beginningLabel->setText(imageFormText("In-Text &Beginning of Sentence\nSingular/Plural:"));
    beginningSlash->setText(QStringLiteral("/"));
    inSentenceLabel->setText(imageFormText("In-Text In-&Sentence\nSingular/Plural:"));
    inSentenceSlash->setText(QStringLiteral("/"));
    setInListLabel->setText(imageFormText("In-&List:"));
    schemeLabel->setText(imageFormText("N&umbering Scheme:"));
    tabWidget->setTabText(tabWidget->indexOf(imageSetsTab), imageFormText("I&mage Sets"));
}

} // namespace Ui
