/*
 * Builds a two-tab form of plain Qt widgets into a QWidget supplied by the caller. setupUi()
 * creates each widget through one small helper, stores the pointer in the member of the same name,
 * places it in a layout and calls retranslateUi() for the texts near the end. Small lambdas add
 * the repeated rows, so the order of their calls is the order on the page. No signal is connected
 * and no combo box gets items here. Ownership runs through Qt parents, so deleting the form
 * deletes all of it.
 */
#include "tables/editor/tablestylesettingsdialogbase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace Ui {

namespace {

// The calls below pass the member's own name as object name, so findChild() and style sheets can
// address a widget by the name used in the code. With a null parent the caller has to place the
// widget, as happens with both tab pages.
template <class T> T *namedWidget(QWidget *parent, const char *name)
{
    auto *widget = new T(parent);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// The context string is the key under which translations are looked up, so it has to stay equal to
// the one in the translation files. Without a matching translation, translate() returns the text
// unchanged.
QString tableFormText(const char *text)
{
    return QCoreApplication::translate("TableStyleSettingsDialogBase", text);
}

} // namespace

// Needs a form without a layout, since Qt refuses to install a second one. Run it once per object:
// another run would create a second set of widgets and overwrite the pointers to the first.
void TableStyleSettingsDialogBase::setupUi(QWidget *form)
{
    if (form->objectName().isEmpty())
        form->setObjectName(QStringLiteral("TableStyleSettingsDialogBase"));
    form->resize(475, 390);
    auto *outer = new QVBoxLayout(form);
    outer->setObjectName(QStringLiteral("verticalLayout"));
    tabWidget = namedWidget<QTabWidget>(form, "tabWidget");
    outer->addWidget(tabWidget);

    // The page starts without a parent; addTab() below hands it to the tab widget, which then owns
    // it. Its title stays empty until retranslateUi().
    textStyleTab = namedWidget<QWidget>(nullptr, "textStyleTab");
    auto *textRows = new QVBoxLayout(textStyleTab);
    textRows->setObjectName(QStringLiteral("verticalLayout_2"));
    // The pointers come in by reference, so each call fills three members of the class. The
    // widgets get the page as parent directly, as the line layout has none until addLayout() takes
    // it into textRows.
    const auto row = [&](QLabel *&label, const char *labelName, QLineEdit *&edit, const char *editName,
                         QPushButton *&help, const char *helpName) {
        auto *line = new QHBoxLayout;
        label = namedWidget<QLabel>(textStyleTab, labelName);
        edit = namedWidget<QLineEdit>(textStyleTab, editName);
        help = namedWidget<QPushButton>(textStyleTab, helpName);
        // The buddy makes the label's mnemonic work: Alt+D from "In-Text &Direct" moves the focus
        // to the first edit.
        label->setBuddy(edit);
        line->addWidget(label);
        line->addWidget(edit);
        line->addWidget(help);
        textRows->addLayout(line);
    };
    // Creation order is also Qt's default tab order, so moving a call changes both the place of
    // the row and the keyboard path through the page.
    row(label_14, "label_14", inTextDirectTableReferenceMacroLE, "inTextDirectTableReferenceMacroLE",
        inTextDirectTableReferenceMacroHelpPB, "inTextDirectTableReferenceMacroHelpPB");
    row(label_15, "label_15", inTextIndirectTableReferenceMacroLE, "inTextIndirectTableReferenceMacroLE",
        inTextIndirectTableReferenceMacroHelpPB, "inTextIndirectTableReferenceMacroHelpPB");
    row(label_21, "label_21", inListTableReferenceMacroLE, "inListTableReferenceMacroLE",
        inListTableReferenceMacroHelpPB, "inListTableReferenceMacroHelpPB");
    row(label_4, "label_4", inTextConcatLE, "inTextConcatLE", inTextConcatHelpPB, "inTextConcatHelpPB");
    row(label_5, "label_5", inTextLastConcatLE, "inTextLastConcatLE", inTextLastConcatHelpPB,
        "inTextLastConcatHelpPB");
    row(label_7, "label_7", inCaptionMacroLE, "inCaptionMacroLE", inCaptionMacroHelpPB,
        "inCaptionMacroHelpPB");
    row(label_8, "label_8", inCaptionEmptyMacroLE, "inCaptionEmptyMacroLE", inCaptionEmptyMacroHelpPB,
        "inCaptionEmptyMacroHelpPB");
    inTextStyleExampleTL = namedWidget<QLabel>(textStyleTab, "inTextStyleExampleTL");
    textRows->addWidget(inTextStyleExampleTL);
    inTextStyleExampleTE = namedWidget<QTextEdit>(textStyleTab, "inTextStyleExampleTE");
    inTextStyleExampleTE->setReadOnly(true);
    textRows->addWidget(inTextStyleExampleTE);
    // Takes the spare height when the example is hidden; without it the rows would spread over the
    // page.
    textRows->addStretch();
    tabWidget->addTab(textStyleTab, QString());

    listRefStyleTab = namedWidget<QWidget>(nullptr, "listRefStyleTab");
    auto *setRows = new QVBoxLayout(listRefStyleTab);
    setRows->setObjectName(QStringLiteral("verticalLayout_3"));
    auto *sameRow = new QHBoxLayout;
    tableSetsHaveTheSameNumberingSchemeCB
        = namedWidget<QCheckBox>(listRefStyleTab, "tableSetsHaveTheSameNumberingSchemeCB");
    tableReferencesNumberingSchemeCB
        = namedWidget<QComboBox>(listRefStyleTab, "tableReferencesNumberingSchemeCB");
    sameRow->addWidget(tableSetsHaveTheSameNumberingSchemeCB);
    sameRow->addWidget(tableReferencesNumberingSchemeCB);
    setRows->addLayout(sameRow);
    auto *defaultRow = new QHBoxLayout;
    label_6 = namedWidget<QLabel>(listRefStyleTab, "label_6");
    defaultTableSetNameCB = namedWidget<QComboBox>(listRefStyleTab, "defaultTableSetNameCB");
    label_6->setBuddy(defaultTableSetNameCB);
    defaultRow->addWidget(label_6);
    defaultRow->addWidget(defaultTableSetNameCB, 1);
    setRows->addLayout(defaultRow);

    groupBox_3 = namedWidget<QGroupBox>(listRefStyleTab, "groupBox_3");
    auto *groupRow = new QHBoxLayout(groupBox_3);
    auto *listColumn = new QVBoxLayout;
    tableSetsLW = namedWidget<QListWidget>(groupBox_3, "tableSetsLW");
    listColumn->addWidget(tableSetsLW);
    frame = namedWidget<QFrame>(groupBox_3, "frame");
    frame->setFrameShape(QFrame::NoFrame);
    frame->setLineWidth(0);
    auto *buttons = new QHBoxLayout(frame);
    buttons->setSpacing(0);
    buttons->setContentsMargins(0, 0, 0, 0);
    newTableSetTB = namedWidget<QToolButton>(frame, "newTableSetTB");
    deleteTableSetTB = namedWidget<QToolButton>(frame, "deleteTableSetTB");
    buttons->addWidget(newTableSetTB);
    buttons->addWidget(deleteTableSetTB);
    buttons->addStretch();
    listColumn->addWidget(frame);
    // The list column has stretch 2 and the form 3, so of 500 pixels to share they get about 200
    // and 300, unless minimum sizes ask for more.
    groupRow->addLayout(listColumn, 2);

    formLayout = new QFormLayout;
    formLayout->setObjectName(QStringLiteral("formLayout"));
    const auto field = [&](QLabel *&label, const char *labelName, QLineEdit *&edit, const char *editName) {
        label = namedWidget<QLabel>(groupBox_3, labelName);
        edit = namedWidget<QLineEdit>(groupBox_3, editName);
        label->setBuddy(edit);
        formLayout->addRow(label, edit);
    };
    // Puts two edits with a separator between them in one form row, for a singular and its plural.
    // A label has only one buddy, so the mnemonic leads to the first edit and Tab reaches the
    // second.
    const auto pairField
        = [&](QLabel *&label, const char *labelName, QLineEdit *&first, const char *firstName, QLabel *&slash,
              const char *slashName, QLineEdit *&second, const char *secondName) {
              label = namedWidget<QLabel>(groupBox_3, labelName);
              first = namedWidget<QLineEdit>(groupBox_3, firstName);
              slash = namedWidget<QLabel>(groupBox_3, slashName);
              second = namedWidget<QLineEdit>(groupBox_3, secondName);
              label->setBuddy(first);
              auto *pair = new QHBoxLayout;
              pair->addWidget(first);
              pair->addWidget(slash);
              pair->addWidget(second);
              formLayout->addRow(label, pair);
          };
    field(label_17, "label_17", tableSetNameLE, "tableSetNameLE");
    field(label_18, "label_18", tableSetDescriptionLE, "tableSetDescriptionLE");
    field(label_19, "label_19", tableSetInTitleLE, "tableSetInTitleLE");
    pairField(label_20, "label_20", tableSetInTextBeginningOfSentenceSingularLE,
        "tableSetInTextBeginningOfSentenceSingularLE", label_2, "label_2",
        tableSetInTextBeginningOfSentencePluralLE, "tableSetInTextBeginningOfSentencePluralLE");
    pairField(label_22, "label_22", tableSetInTextInSentenceSingularLE, "tableSetInTextInSentenceSingularLE",
        label_3, "label_3", tableSetInTextInSentencePluralLE, "tableSetInTextInSentencePluralLE");
    field(label_23, "label_23", tableSetInListLE, "tableSetInListLE");
    label = namedWidget<QLabel>(groupBox_3, "label");
    tableSetNumberingSchemeCB = namedWidget<QComboBox>(groupBox_3, "tableSetNumberingSchemeCB");
    label->setBuddy(tableSetNumberingSchemeCB);
    formLayout->addRow(label, tableSetNumberingSchemeCB);
    groupRow->addLayout(formLayout, 3);
    setRows->addWidget(groupBox_3, 1);
    tabWidget->addTab(listRefStyleTab, QString());

    // Has to come after both addTab() calls: indexOf() gives -1 for a page not yet added, and
    // setTabText() would then do nothing.
    retranslateUi(form);
    tabWidget->setCurrentIndex(0);
}

// Sets texts only and creates nothing, so it can run again after a change of language without
// touching what the user has typed.
void TableStyleSettingsDialogBase::retranslateUi(QWidget *form)
{
    form->setWindowTitle(tableFormText("Table Reference Style"));
    label_14->setText(tableFormText("In-Text &Direct Table Reference (Macro):"));
    label_15->setText(tableFormText("In-Text &Indirect Table Reference (Macro):"));
    label_21->setText(tableFormText("In-&List Table Reference (Macro):"));
    label_4->setText(tableFormText("Text to &connect two Table References:"));
    label_5->setText(tableFormText("Text &between last two Table References:"));
    label_7->setText(tableFormText("In-&Caption (Macro):"));
    label_8->setText(tableFormText("In-Caption (if &empty) (Macro):"));
    // These five share the mnemonic E, and the two caption buttons share H. With a shared mnemonic
    // Qt moves the focus among the candidates instead of clicking one.
    for (QPushButton *help : { inTextDirectTableReferenceMacroHelpPB, inTextIndirectTableReferenceMacroHelpPB,
             inListTableReferenceMacroHelpPB, inTextConcatHelpPB, inTextLastConcatHelpPB })
        help->setText(tableFormText("H&elp..."));
    inCaptionMacroHelpPB->setText(tableFormText("&Help..."));
    inCaptionEmptyMacroHelpPB->setText(tableFormText("&Help..."));
    inTextStyleExampleTL->setText(tableFormText("Example:"));
    tabWidget->setTabText(tabWidget->indexOf(textStyleTab), tableFormText("&In-Text Style"));

    tableSetsHaveTheSameNumberingSchemeCB->setText(
        tableFormText("Numbering scheme the same for each table set."));
    label_6->setText(tableFormText("D&efault Table Set:"));
    groupBox_3->setTitle(tableFormText("Table Sets"));
    newTableSetTB->setText(QStringLiteral("..."));
    deleteTableSetTB->setText(QStringLiteral("..."));
    label_17->setText(tableFormText("&Name:"));
    label_18->setText(tableFormText("&Description:"));
    label_19->setText(tableFormText("In T&itle:"));
    label_20->setText(tableFormText("In-Text &Beginning of Sentence\nSingular/Plural:"));
    label_2->setText(QStringLiteral("/"));
    label_22->setText(tableFormText("In-Text In-&Sentence\nSingular/Plural:"));
    label_3->setText(QStringLiteral("/"));
    label_23->setText(tableFormText("In-&List:"));
    label->setText(tableFormText("N&umbering Scheme:"));
    tabWidget->setTabText(tabWidget->indexOf(listRefStyleTab), tableFormText("T&able Sets"));
}

} // namespace Ui
