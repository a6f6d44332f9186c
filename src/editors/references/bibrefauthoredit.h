#pragma once

#include <QDialog>

class QDialogButtonBox;
class QModelIndex;
class QPushButton;
class QTableView;

namespace Velto::BibRefLib {
class BibRefAuthorsModel;
}

namespace Velto::DocUI {

// The "Person List" dialog of a person-list field: last name, first name and initials per person,
// with buttons to add, delete and reorder. The caller reads personList() after acceptance.
class BibRefAuthorEdit : public QDialog
{
    Q_OBJECT

public:
    // personList: persons separated by ";", each as "last,first,initials".
    BibRefAuthorEdit(const QString &personList, QWidget *parent);
    ~BibRefAuthorEdit() override;

    QString personList() const;

    QTableView *authorsView() const { return m_authorsTV; }

private slots:
    void handleAddClicked();
    void handleDeleteClicked();
    void handleMoveUpClicked();
    void handleMoveDownClicked();
    void handleItemActivated(const QModelIndex &index);

private:
    int currentPerson() const;
    void makeCurrent(int row, int column = 0);
    void updateButtons();

    BibRefLib::BibRefAuthorsModel *m_model;
    QTableView *m_authorsTV;
    QPushButton *m_addPB;
    QPushButton *m_deletePB;
    QPushButton *m_moveUpPB;
    QPushButton *m_moveDownPB;
    QDialogButtonBox *m_buttonBox;
};

} // namespace Velto::DocUI
