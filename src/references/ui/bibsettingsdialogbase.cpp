/*
 * Builds the widget tree of the bibliography style form and gives it its texts. setupUi creates
 * three tab pages, for citations in text, for the reference list and for captions, storing each
 * control in a member so that a class deriving from this one can fill, read and connect it. Small
 * helpers create named widgets and lay them out in uniform rows. Texts are kept apart: setupUi
 * ends by calling retranslateUi, which writes to the stored pointers and therefore needs the whole
 * tree to exist. No signal is connected and no style value is loaded here.
 */
#include "references/ui/bibsettingsdialogbase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace Ui {

namespace {

// Creates a widget of type T and sets its object name, by which findChild and style sheets can
// reach it. A null parent is allowed for pages that a tab widget or scroll area adopts later;
// until then nothing owns such a widget.
template <class T> T *bibFormWidget(QWidget *parent, const char *name)
{
    auto *widget = new T(parent);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Looks the text up in the installed translations under a fixed context. The context and the
// source text together form the key, so changing either one detaches the existing translation, and
// Qt then returns the English source text.
QString bibFormText(const char *text)
{
    return QCoreApplication::translate("BibSettingsDialogBase", text);
}

// One row: the label (if any), the editor, what follows it, the example label (if any) and the help
// button, closed by a spacer.
void addBibRow(
    QVBoxLayout *rows, QLabel *label, QWidget *editor, QWidget *after, QLabel *example, QPushButton *help)
{
    // The row layout starts without a parent and is adopted by addLayout at the end. The widgets
    // already belong to the page, so the layout only positions them.
    auto *line = new QHBoxLayout;
    if (label) {
        line->addWidget(label);
        // With a buddy set, the "&" in a label's text becomes a shortcut that moves the focus to
        // the editor. Without one, QLabel would show the "&" as an ordinary character.
        label->setBuddy(editor);
    }
    line->addWidget(editor);
    if (after)
        line->addWidget(after);
    if (example)
        line->addWidget(example);
    line->addWidget(help);
    // The trailing stretch takes the spare width, so the row's widgets stay together on the left
    // instead of spreading across the page.
    line->addStretch();
    rows->addLayout(line);
}

// Creates a macro table without rows. The three columns match the three header texts set in
// retranslateUi, and they must exist by then because setHorizontalHeaderLabels only labels
// existing columns.
QTableWidget *bibMacroTable(QWidget *parent, const char *name)
{
    auto *table = bibFormWidget<QTableWidget>(parent, name);
    table->setColumnCount(3);
    table->verticalHeader()->hide();
    // The last column, the example, takes whatever width the other two leave.
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

} // namespace

// Builds the form inside the given widget, which becomes the owner of everything through Qt's
// parent chain. Call it once per object and before any member is used: a second call would replace
// the stored pointers and try to put a second layout on the same widget.
void BibSettingsDialogBase::setupUi(QWidget *form)
{
    // A name the caller has already given to the form is kept.
    if (form->objectName().isEmpty())
        form->setObjectName(QStringLiteral("BibSettingsDialogBase"));
    form->resize(543, 525);
    auto *outer = new QVBoxLayout(form);
    outer->setObjectName(QStringLiteral("verticalLayout"));
    refStyleTabWidget = bibFormWidget<QTabWidget>(form, "refStyleTabWidget");
    outer->addWidget(refStyleTabWidget);

    // Pages are created without a parent because addTab reparents them to the tab widget.
    textStyleTab = bibFormWidget<QWidget>(nullptr, "textStyleTab");
    auto *tabLayout = new QVBoxLayout(textStyleTab);
    scrollArea = bibFormWidget<QScrollArea>(textStyleTab, "scrollArea");
    // Lets the scroll area resize its contents to the viewport, so the rows use the full width and
    // scroll bars appear only when the contents' minimum size does not fit. The geometry set below
    // is therefore just a starting size.
    scrollArea->setWidgetResizable(true);
    scrollAreaWidgetContents = bibFormWidget<QWidget>(nullptr, "scrollAreaWidgetContents");
    scrollAreaWidgetContents->setGeometry(0, 0, 499, 461);
    QWidget *c = scrollAreaWidgetContents;
    auto *rows = new QVBoxLayout(c);
    // These three lambdas take the member pointer by reference, so one call both creates the
    // widget on the scrolled page and stores it in the member. They must run before the addBibRow
    // call that uses the pointer.
    const auto text = [c](QLabel *&label, const char *name) { label = bibFormWidget<QLabel>(c, name); };
    const auto help
        = [c](QPushButton *&button, const char *name) { button = bibFormWidget<QPushButton>(c, name); };
    const auto edit = [c](QLineEdit *&line, const char *name) { line = bibFormWidget<QLineEdit>(c, name); };

    // Each row follows the same pattern: label, editor, example, help button, then addBibRow. The
    // creation order matters too, because Qt's default tab order follows it: the focus goes from
    // an editor to its help button and on to the next row.
    text(label_4, "label_4");
    refStyleCB = bibFormWidget<QComboBox>(c, "refStyleCB");
    text(refStyleDescriptionTL, "refStyleDescriptionTL");
    help(refStyleHelpPB, "refStyleHelpPB");
    addBibRow(rows, label_4, refStyleCB, nullptr, refStyleDescriptionTL, refStyleHelpPB);
    text(authorAlgorithmL, "authorAlgorithmL");
    authorAlgorithmCB = bibFormWidget<QComboBox>(c, "authorAlgorithmCB");
    text(authorAlgorithmTL, "authorAlgorithmTL");
    help(authorAlgorithmHelpPB, "authorAlgorithmHelpPB");
    addBibRow(rows, authorAlgorithmL, authorAlgorithmCB, nullptr, authorAlgorithmTL, authorAlgorithmHelpPB);
    text(label_5, "label_5");
    edit(dateFormatLE, "dateFormatLE");
    text(dateFormatExampleTL, "dateFormatExampleTL");
    help(dateFormatHelpPB, "dateFormatHelpPB");
    addBibRow(rows, label_5, dateFormatLE, nullptr, dateFormatExampleTL, dateFormatHelpPB);
    text(label_6, "label_6");
    maxNoAuthorsInTextSB = bibFormWidget<QSpinBox>(c, "maxNoAuthorsInTextSB");
    // At least one author has to be named in a citation. The spin box clamps what it is given:
    // setValue(0) shows 1 and setValue(120) shows 99.
    maxNoAuthorsInTextSB->setRange(1, 99);
    text(maxNoAuthorsInTextExampleTL, "maxNoAuthorsInTextExampleTL");
    help(maxNoAuthorsInTextHelpPB, "maxNoAuthorsInTextHelpPB");
    addBibRow(
        rows, label_6, maxNoAuthorsInTextSB, nullptr, maxNoAuthorsInTextExampleTL, maxNoAuthorsInTextHelpPB);
    text(label_8, "label_8");
    edit(andAuthorDirectStringLE, "andAuthorDirectStringLE");
    text(andAuthorDirectStringExampleTL, "andAuthorDirectStringExampleTL");
    help(andAuthorDirectStringHelpPB, "andAuthorDirectStringHelpPB");
    addBibRow(rows, label_8, andAuthorDirectStringLE, nullptr, andAuthorDirectStringExampleTL,
        andAuthorDirectStringHelpPB);
    text(label_10, "label_10");
    edit(andAuthorIndirectStringLE, "andAuthorIndirectStringLE");
    text(andAuthorIndirectStringExampleTL, "andAuthorIndirectStringExampleTL");
    help(andAuthorIndirectStringHelpPB, "andAuthorIndirectStringHelpPB");
    addBibRow(rows, label_10, andAuthorIndirectStringLE, nullptr, andAuthorIndirectStringExampleTL,
        andAuthorIndirectStringHelpPB);
    text(label_13, "label_13");
    edit(etalAuthorStringLE, "etalAuthorStringLE");
    text(etalAuthorStringExampleTL, "etalAuthorStringExampleTL");
    help(etalAuthorStringHelpPB, "etalAuthorStringHelpPB");
    addBibRow(rows, label_13, etalAuthorStringLE, nullptr, etalAuthorStringExampleTL, etalAuthorStringHelpPB);
    // The check box carries its own text and shortcut, so this row passes null for the label.
    sortAuthorsInRefCB = bibFormWidget<QCheckBox>(c, "sortAuthorsInRefCB");
    text(sortAuthorsInRefExampleTL, "sortAuthorsInRefExampleTL");
    help(sortAuthorsInRefHelpPB, "sortAuthorsInRefHelpPB");
    addBibRow(rows, nullptr, sortAuthorsInRefCB, nullptr, sortAuthorsInRefExampleTL, sortAuthorsInRefHelpPB);
    text(label_7, "label_7");
    edit(unknownAuthorLE, "unknownAuthorLE");
    text(unknownAuthorExampleTL, "unknownAuthorExampleTL");
    help(unknownAuthorHelpPB, "unknownAuthorHelpPB");
    addBibRow(rows, label_7, unknownAuthorLE, nullptr, unknownAuthorExampleTL, unknownAuthorHelpPB);
    text(label_9, "label_9");
    edit(unknownYearLE, "unknownYearLE");
    text(unknownYearExampleTL, "unknownYearExampleTL");
    help(unknownYearHelpPB, "unknownYearHelpPB");
    addBibRow(rows, label_9, unknownYearLE, nullptr, unknownYearExampleTL, unknownYearHelpPB);
    text(inTextIdStyleStringL, "inTextIdStyleStringL");
    edit(inTextIdStyleStringLE, "inTextIdStyleStringLE");
    text(inTextIdStyleExampleTL, "inTextIdStyleExampleTL");
    help(inTextIdStyleStringHelpPB, "inTextIdStyleStringHelpPB");
    addBibRow(rows, inTextIdStyleStringL, inTextIdStyleStringLE, nullptr, inTextIdStyleExampleTL,
        inTextIdStyleStringHelpPB);
    text(label_16, "label_16");
    edit(inTextIdConcatStringLE, "inTextIdConcatStringLE");
    text(inTextIdConcatStringExampleTL, "inTextIdConcatStringExampleTL");
    help(inTextIdConcatStringHelpPB, "inTextIdConcatStringHelpPB");
    addBibRow(rows, label_16, inTextIdConcatStringLE, nullptr, inTextIdConcatStringExampleTL,
        inTextIdConcatStringHelpPB);
    text(label_18, "label_18");
    edit(inTextIdLastConcatStringLE, "inTextIdLastConcatStringLE");
    text(inTextIdLastConcatStringExampleTL, "inTextIdLastConcatStringExampleTL");
    help(inTextIdLastConcatStringHelpPB, "inTextIdLastConcatStringHelpPB");
    addBibRow(rows, label_18, inTextIdLastConcatStringLE, nullptr, inTextIdLastConcatStringExampleTL,
        inTextIdLastConcatStringHelpPB);
    text(label, "label");
    edit(inTextQuoteStyleStringLE, "inTextQuoteStyleStringLE");
    text(inTextQuoteStyleStringExampleTL, "inTextQuoteStyleStringExampleTL");
    help(inTextQuoteStyleStringHelpPB, "inTextQuoteStyleStringHelpPB");
    addBibRow(rows, label, inTextQuoteStyleStringLE, nullptr, inTextQuoteStyleStringExampleTL,
        inTextQuoteStyleStringHelpPB);
    // Keeps the rows at the top when the viewport is taller than they are.
    rows->addStretch();
    // The scroll area takes ownership of the contents here. Qt asks for the contents' layout to be
    // in place before this call, which is why it comes after the rows.
    scrollArea->setWidget(scrollAreaWidgetContents);
    tabLayout->addWidget(scrollArea);
    // The tab gets its title in retranslateUi, as do the other two.
    refStyleTabWidget->addTab(textStyleTab, QString());

    // The list page has no scroll area: its rows sit directly on the page, above the macro table.
    listRefStyleTab = bibFormWidget<QWidget>(nullptr, "listRefStyleTab");
    QWidget *l = listRefStyleTab;
    auto *listRows = new QVBoxLayout(l);
    label_12 = bibFormWidget<QLabel>(l, "label_12");
    bibTitleLE = bibFormWidget<QLineEdit>(l, "bibTitleLE");
    bibTitleHelpPB = bibFormWidget<QPushButton>(l, "bibTitleHelpPB");
    addBibRow(listRows, label_12, bibTitleLE, nullptr, nullptr, bibTitleHelpPB);
    label_20 = bibFormWidget<QLabel>(l, "label_20");
    inListIdStyleStringLE = bibFormWidget<QLineEdit>(l, "inListIdStyleStringLE");
    inListIdStyleStringExampleTL = bibFormWidget<QLabel>(l, "inListIdStyleStringExampleTL");
    inListIdStyleStringHelpPB = bibFormWidget<QPushButton>(l, "inListIdStyleStringHelpPB");
    addBibRow(listRows, label_20, inListIdStyleStringLE, nullptr, inListIdStyleStringExampleTL,
        inListIdStyleStringHelpPB);
    authorInListAlgorithmL = bibFormWidget<QLabel>(l, "authorInListAlgorithmL");
    authorInListAlgorithmCB = bibFormWidget<QComboBox>(l, "authorInListAlgorithmCB");
    authorInListAlgorithmTL = bibFormWidget<QLabel>(l, "authorInListAlgorithmTL");
    authorInListAlgorithmHelpPB = bibFormWidget<QPushButton>(l, "authorInListAlgorithmHelpPB");
    addBibRow(listRows, authorInListAlgorithmL, authorInListAlgorithmCB, nullptr, authorInListAlgorithmTL,
        authorInListAlgorithmHelpPB);
    label_17 = bibFormWidget<QLabel>(l, "label_17");
    maxNoAuthorsInListSB = bibFormWidget<QSpinBox>(l, "maxNoAuthorsInListSB");
    // Unlike the limit for citations, this range starts at 0, so a stored 0 can be shown and kept.
    maxNoAuthorsInListSB->setRange(0, 99);
    maxNoAuthorsInListExampleTL = bibFormWidget<QLabel>(l, "maxNoAuthorsInListExampleTL");
    maxNoAuthorsInListHelpPB = bibFormWidget<QPushButton>(l, "maxNoAuthorsInListHelpPB");
    addBibRow(listRows, label_17, maxNoAuthorsInListSB, nullptr, maxNoAuthorsInListExampleTL,
        maxNoAuthorsInListHelpPB);
    label_11 = bibFormWidget<QLabel>(l, "label_11");
    inListIndentSB = bibFormWidget<QSpinBox>(l, "inListIndentSB");
    inListIndentSB->setRange(0, 99);
    // The unit label goes in as the widget after the editor, so the row reads: label, number,
    // "Pixels", example, help button.
    label_14 = bibFormWidget<QLabel>(l, "label_14");
    inListIndentExampleTL = bibFormWidget<QLabel>(l, "inListIndentExampleTL");
    inListIndentHelpPB = bibFormWidget<QPushButton>(l, "inListIndentHelpPB");
    addBibRow(listRows, label_11, inListIndentSB, label_14, inListIndentExampleTL, inListIndentHelpPB);
    label_2 = bibFormWidget<QLabel>(l, "label_2");
    sortOrderCB = bibFormWidget<QComboBox>(l, "sortOrderCB");
    sortOrderDescriptionTL = bibFormWidget<QLabel>(l, "sortOrderDescriptionTL");
    sortOrderHelpPB = bibFormWidget<QPushButton>(l, "sortOrderHelpPB");
    addBibRow(listRows, label_2, sortOrderCB, nullptr, sortOrderDescriptionTL, sortOrderHelpPB);
    listRefStyleTW = bibMacroTable(l, "listRefStyleTW");
    // The stretch factor of 1 gives the table all the spare height, while the rows above it keep
    // their natural height.
    listRows->addWidget(listRefStyleTW, 1);
    refStyleTabWidget->addTab(listRefStyleTab, QString());

    captionRefStyleTab = bibFormWidget<QWidget>(nullptr, "captionRefStyleTab");
    auto *captionRows = new QVBoxLayout(captionRefStyleTab);
    captionRefStyleTW = bibMacroTable(captionRefStyleTab, "captionRefStyleTW");
    captionRows->addWidget(captionRefStyleTW);
    refStyleTabWidget->addTab(captionRefStyleTab, QString());

    // Must stay after the last widget is created, since retranslateUi uses the member pointers
    // without checking them.
    retranslateUi(form);
    refStyleTabWidget->setCurrentIndex(0);
}

// Sets every fixed text of the form in the current language. It can be called again after a
// language change, but it then also overwrites the example labels, so texts computed for them have
// to be filled in again afterwards.
void BibSettingsDialogBase::retranslateUi(QWidget *form)
{
    form->setWindowTitle(bibFormText("Bibliography Style"));
    label_4->setText(bibFormText("&Citation style:"));
    authorAlgorithmL->setText(bibFormText("A&uthor name in citation:"));
    label_5->setText(bibFormText("D&ate format:"));
    label_6->setText(bibFormText("&Max No. authors in citation:"));
    label_8->setText(bibFormText("Text to &connect two authors in direct citation:"));
    label_10->setText(bibFormText("Text to &connect two authors in indirect citation:"));
    label_13->setText(bibFormText("Text if &more authors:"));
    sortAuthorsInRefCB->setText(bibFormText("S&ort authors"));
    label_7->setText(bibFormText("Unknown &author:"));
    label_9->setText(bibFormText("U&nknown publication date:"));
    inTextIdStyleStringL->setText(bibFormText("Citation id &in text (Macro):"));
    label_16->setText(bibFormText("Text to c&onnect two citations:"));
    label_18->setText(bibFormText("Text between l&ast two citations:"));
    label->setText(bibFormText("In-Text style for pasting a &quotation (Macro):"));
    label_12->setText(bibFormText("T&itle of the Reference List Idea:"));
    label_20->setText(bibFormText("List &Id (Macro):"));
    authorInListAlgorithmL->setText(bibFormText("A&uthor name in list:"));
    label_17->setText(bibFormText("&Max No. authors:"));
    label_11->setText(bibFormText("Hanging Indentation:"));
    label_14->setText(bibFormText("Pixels"));
    label_2->setText(bibFormText("Sort &Order:"));

    // Gives the example and description labels a neutral starting text. The two labels for joining
    // authors are left out of this list and start with a sample name instead.
    for (QLabel *example : { refStyleDescriptionTL, authorAlgorithmTL, dateFormatExampleTL,
             maxNoAuthorsInTextExampleTL, etalAuthorStringExampleTL, sortAuthorsInRefExampleTL,
             unknownAuthorExampleTL, unknownYearExampleTL, inTextIdStyleExampleTL,
             inTextIdConcatStringExampleTL, inTextIdLastConcatStringExampleTL,
             inTextQuoteStyleStringExampleTL, inListIdStyleStringExampleTL, authorInListAlgorithmTL,
             maxNoAuthorsInListExampleTL, inListIndentExampleTL, sortOrderDescriptionTL })
        example->setText(bibFormText("TextLabel"));
    andAuthorDirectStringExampleTL->setText(bibFormText("Smith"));
    andAuthorIndirectStringExampleTL->setText(bibFormText("Smith"));

    for (QPushButton *button : { refStyleHelpPB, authorAlgorithmHelpPB, maxNoAuthorsInTextHelpPB,
             andAuthorDirectStringHelpPB, andAuthorIndirectStringHelpPB, etalAuthorStringHelpPB,
             sortAuthorsInRefHelpPB, unknownAuthorHelpPB, unknownYearHelpPB, inTextIdStyleStringHelpPB,
             inTextIdConcatStringHelpPB, inTextIdLastConcatStringHelpPB, inTextQuoteStyleStringHelpPB,
             bibTitleHelpPB, inListIdStyleStringHelpPB, authorInListAlgorithmHelpPB, maxNoAuthorsInListHelpPB,
             sortOrderHelpPB })
        button->setText(bibFormText("Help..."));
    // Only these two help buttons have a shortcut letter. They are on different tab pages, so in
    // English Alt+H leads to one button on whichever of the two pages is showing; the same letter
    // on several visible buttons would be ambiguous.
    dateFormatHelpPB->setText(bibFormText("&Help..."));
    inListIndentHelpPB->setText(bibFormText("&Help..."));

    // The order of the texts is the column order: 0 is the reference type, 1 the macro and 2 the
    // example. Both tables share it, and cells already filled are not touched.
    const QStringList headers
        = { bibFormText("Reference Type"), bibFormText("Macro"), bibFormText("Example") };
    listRefStyleTW->setHorizontalHeaderLabels(headers);
    captionRefStyleTW->setHorizontalHeaderLabels(headers);

    // Tabs are looked up by their page widget rather than by a fixed number, so the titles stay
    // correct if the order of the addTab calls changes.
    refStyleTabWidget->setTabText(
        refStyleTabWidget->indexOf(textStyleTab), bibFormText("In-&Text Citation Style"));
    refStyleTabWidget->setTabText(refStyleTabWidget->indexOf(listRefStyleTab), bibFormText("L&ist Style"));
    refStyleTabWidget->setTabText(
        refStyleTabWidget->indexOf(captionRefStyleTab), bibFormText("C&aption Style"));
}

} // namespace Ui
