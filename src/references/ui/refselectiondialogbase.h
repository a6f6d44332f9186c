#pragma once

// The form of the "Reference Selection" dialog, written by hand in the shape of a designer form: the
// widgets as named members, setupUi() builds them into the dialog and retranslateUi() sets their texts.

class QDialog;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QVBoxLayout;
class QWidget;

namespace Ui {

class RefSelectionDialogBase
{
public:
    void setupUi(QDialog *dialog);
    void retranslateUi(QDialog *dialog);

    QVBoxLayout *verticalLayout_5 = nullptr;
    QTabWidget *tabWidget = nullptr;

    QWidget *ideaRefsPage = nullptr;
    QVBoxLayout *verticalLayout_4 = nullptr;
    QLabel *messageTL_2 = nullptr;
    QTreeWidget *textIdeasTW = nullptr;

    QWidget *bibRefsPage = nullptr;
    QVBoxLayout *verticalLayout = nullptr;
    QHBoxLayout *horizontalLayout_3 = nullptr;
    QLabel *bibRefMessageL = nullptr;
    QPushButton *newBibRefPB = nullptr;
    QTreeWidget *bibRefsTW = nullptr;

    QWidget *imageRefsPage = nullptr;
    QVBoxLayout *verticalLayout_2 = nullptr;
    QHBoxLayout *horizontalLayout_2 = nullptr;
    QLabel *imageMessageL = nullptr;
    QPushButton *newImagePB = nullptr;
    QListWidget *imageRefsLW = nullptr;

    QWidget *tableRefsPage = nullptr;
    QVBoxLayout *verticalLayout_3 = nullptr;
    QHBoxLayout *horizontalLayout = nullptr;
    QLabel *tableMessageL = nullptr;
    QPushButton *newTablePB = nullptr;
    QListWidget *tableRefsLW = nullptr;
};

} // namespace Ui
