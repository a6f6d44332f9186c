/*
 * Builds the reference selection dialog: a tab widget with one page each for text ideas,
 * bibliographic references, images and tables. setupUi() creates the widgets and layouts without
 * visible texts, then calls retranslateUi() to fill them in, so that function relies on every
 * member being set. The small helpers give each object its name and keep the pages alike. The last
 * three pages share a frame with a message and a button above the list; the first has only a
 * message above its tree.
 */
#include "references/ui/refselectiondialogbase.h"

#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace Ui {

namespace {

// The parent owns the new widget and deletes it. The object name lets findChild() and style sheets
// reach it.
template <class T> T *refFormWidget(QWidget *parent, const char *name)
{
    auto *widget = new T(parent);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Created without a parent: the later setLayout() or addLayout() call takes ownership, so each
// layout made here must be passed to one of them.
template <class T> T *refFormLayout(const char *name)
{
    auto *layout = new T;
    layout->setObjectName(QLatin1String(name));
    return layout;
}

QString refFormText(const char *text)
{
    // The context and the source text together form the lookup key, so a change to either loses
    // the existing translations. Without a translation the source text itself is shown.
    return QCoreApplication::translate("RefSelectionDialogBase", text);
}

QLabel *refFormLabel(QWidget *parent, const char *name)
{
    QLabel *label = refFormWidget<QLabel>(parent, name);
    // Set explicitly so that the <i> in some messages is always treated as markup, without leaving
    // it to Qt's text detection.
    label->setTextFormat(Qt::RichText);
    // Lets a long message break into lines and not force the dialog wide.
    label->setWordWrap(true);
    return label;
}

// A page whose label and "New..." button stand in a row above the list or tree.
QWidget *refFormPage(QTabWidget *tabs, const char *name, QVBoxLayout *&column, const char *columnName,
    QHBoxLayout *&row, const char *rowName)
{
    QWidget *page = refFormWidget<QWidget>(tabs, name);
    // column and row are references to the caller's pointers, so this fills the form's layout
    // members as well as building the page.
    column = refFormLayout<QVBoxLayout>(columnName);
    page->setLayout(column);
    row = refFormLayout<QHBoxLayout>(rowName);
    column->addLayout(row);
    return page;
}

} // namespace

void RefSelectionDialogBase::setupUi(QDialog *dialog)
{
    // A name already chosen by the caller is kept.
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("RefSelectionDialogBase"));
    // Only a starting size; the layout adapts the contents when the user resizes the dialog.
    dialog->resize(487, 286);
    verticalLayout_5 = refFormLayout<QVBoxLayout>("verticalLayout_5");
    dialog->setLayout(verticalLayout_5);
    tabWidget = refFormWidget<QTabWidget>(dialog, "tabWidget");
    verticalLayout_5->addWidget(tabWidget);

    ideaRefsPage = refFormWidget<QWidget>(tabWidget, "ideaRefsPage");
    verticalLayout_4 = refFormLayout<QVBoxLayout>("verticalLayout_4");
    ideaRefsPage->setLayout(verticalLayout_4);
    messageTL_2 = refFormLabel(ideaRefsPage, "messageTL_2");
    verticalLayout_4->addWidget(messageTL_2);
    textIdeasTW = refFormWidget<QTreeWidget>(ideaRefsPage, "textIdeasTW");
    textIdeasTW->setColumnCount(1);
    verticalLayout_4->addWidget(textIdeasTW);
    // The title stays empty here; retranslateUi() sets it, as with the other tabs.
    tabWidget->addTab(ideaRefsPage, QString());

    bibRefsPage = refFormPage(
        tabWidget, "bibRefsPage", verticalLayout, "verticalLayout", horizontalLayout_3, "horizontalLayout_3");
    bibRefMessageL = refFormLabel(bibRefsPage, "bibRefMessageL");
    newBibRefPB = refFormWidget<QPushButton>(bibRefsPage, "newBibRefPB");
    // Stretch 1 gives the spare width to the message, while the button, with stretch 0, keeps to
    // its preferred width.
    horizontalLayout_3->addWidget(bibRefMessageL, 1);
    horizontalLayout_3->addWidget(newBibRefPB);
    bibRefsTW = refFormWidget<QTreeWidget>(bibRefsPage, "bibRefsTW");
    // Matches the four header labels set in retranslateUi(); a longer label list there would add
    // columns.
    bibRefsTW->setColumnCount(4);
    verticalLayout->addWidget(bibRefsTW);
    tabWidget->addTab(bibRefsPage, QString());

    imageRefsPage = refFormPage(tabWidget, "imageRefsPage", verticalLayout_2, "verticalLayout_2",
        horizontalLayout_2, "horizontalLayout_2");
    imageMessageL = refFormLabel(imageRefsPage, "imageMessageL");
    newImagePB = refFormWidget<QPushButton>(imageRefsPage, "newImagePB");
    horizontalLayout_2->addWidget(imageMessageL, 1);
    horizontalLayout_2->addWidget(newImagePB);
    imageRefsLW = refFormWidget<QListWidget>(imageRefsPage, "imageRefsLW");
    verticalLayout_2->addWidget(imageRefsLW);
    tabWidget->addTab(imageRefsPage, QString());

    tableRefsPage = refFormPage(tabWidget, "tableRefsPage", verticalLayout_3, "verticalLayout_3",
        horizontalLayout, "horizontalLayout");
    tableMessageL = refFormLabel(tableRefsPage, "tableMessageL");
    newTablePB = refFormWidget<QPushButton>(tableRefsPage, "newTablePB");
    horizontalLayout->addWidget(tableMessageL, 1);
    horizontalLayout->addWidget(newTablePB);
    tableRefsLW = refFormWidget<QListWidget>(tableRefsPage, "tableRefsLW");
    verticalLayout_3->addWidget(tableRefsLW);
    tabWidget->addTab(tableRefsPage, QString());

    // Each call places the second widget after the first, so the calls form one chain, each
    // starting where the last ended. They come after all pages are built, since the widgets must
    // exist. On the last three pages the button comes before its list, as it does on screen.
    QWidget::setTabOrder(tabWidget, textIdeasTW);
    QWidget::setTabOrder(textIdeasTW, newBibRefPB);
    QWidget::setTabOrder(newBibRefPB, bibRefsTW);
    QWidget::setTabOrder(bibRefsTW, newImagePB);
    QWidget::setTabOrder(newImagePB, imageRefsLW);
    QWidget::setTabOrder(imageRefsLW, newTablePB);
    QWidget::setTabOrder(newTablePB, tableRefsLW);

    // Must follow the addTab() calls, because the tab titles are set by looking up each page's
    // index.
    retranslateUi(dialog);
    tabWidget->setCurrentIndex(0);
}

// Can be called again after a language change: it replaces texts and headers and leaves the
// entries in the lists and trees alone.
void RefSelectionDialogBase::retranslateUi(QDialog *dialog)
{
    dialog->setWindowTitle(refFormText("Reference Selection"));
    messageTL_2->setText(refFormText("Double-click on idea to insert a refence to it."));
    textIdeasTW->setHeaderLabels({ refFormText("Section") });
    // The index is looked up from the page, so the titles stay right if the tabs are reordered.
    tabWidget->setTabText(tabWidget->indexOf(ideaRefsPage), refFormText("&Text Ideas"));
    bibRefMessageL->setText(refFormText("Double-click on reference to insert or click <i>New...</i> to make "
                                        "a new reference."));
    // The three buttons share the mnemonic N without conflict, since only one page is visible at a
    // time.
    newBibRefPB->setText(refFormText("&New..."));
    // Only the first header is translated; the other three are fixed digits.
    bibRefsTW->setHeaderLabels(
        { refFormText("Reference"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4") });
    tabWidget->setTabText(tabWidget->indexOf(bibRefsPage), refFormText("&Bibliographic References"));
    imageMessageL->setText(refFormText("Double-click to insert reference or click <i>New...</i> to add a new "
                                       "image. "));
    newImagePB->setText(refFormText("&New..."));
    tabWidget->setTabText(tabWidget->indexOf(imageRefsPage), refFormText("I&mages"));
    tableMessageL->setText(refFormText("Double-click to insert reference or click <i>New...</i> to make a "
                                       "new table."));
    newTablePB->setText(refFormText("&New..."));
    tabWidget->setTabText(tabWidget->indexOf(tableRefsPage), refFormText("&Tables"));
}

} // namespace Ui
