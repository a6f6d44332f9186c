#pragma once

#include <QDialog>
#include <QPointer>

class QHBoxLayout;
class QModelIndex;
class QPushButton;
class QTreeView;
class QVBoxLayout;

namespace Velto::PhraseBankMan {

class PhraseBankTreeModel;

namespace Ui {
// The dialog's controls under the object names that tests find them by.
struct PhraseBankDialogBase
{
    QVBoxLayout *verticalLayout;
    QTreeView *treeView;
    QHBoxLayout *horizontalLayout;
    QPushButton *insertPB;
    QPushButton *cancelPB;

    void setupUi(QDialog *dialog);
    void retranslateUi(QDialog *dialog);
};
} // namespace Ui

// The modal browser of the phrase tree. It opens with the groups of `path` expanded; a click on a
// phrase chooses it, a double-click chooses it and closes. The group last expanded or clicked is
// kept as the path, also when the dialog is cancelled.
class PhraseBankDialogImpl : public QDialog, public Ui::PhraseBankDialogBase
{
    Q_OBJECT

public:
    PhraseBankDialogImpl(QWidget *parent, PhraseBankTreeModel *model, const QString &path);
    ~PhraseBankDialogImpl() override;

    QString phrase() const { return m_phrase; }
    QString path() const { return m_path; }

private slots:
    void handleItemActivated(const QModelIndex &index);
    void handleItemDoubleClicked(const QModelIndex &index);
    void handleItemClicked(const QModelIndex &index);
    void handleExpanded(const QModelIndex &index);
    void handleInsertClicked();

private:
    QString m_phrase;
    QString m_path;
    QPointer<PhraseBankTreeModel> m_model;
};

} // namespace Velto::PhraseBankMan
