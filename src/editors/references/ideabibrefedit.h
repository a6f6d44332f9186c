#pragma once

#include "editors/windows/docuiwidget.h"

#include <QUuid>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QModelIndex;
class QTableView;
class QToolButton;

namespace Velto::ViewMan {
class LineEditSpellFactory;
}

namespace Velto::DocUI {

class IdeaBibRefFieldsDelegate;
class IdeaBibRefFieldsModel;

// The editor of an idea's reference: its title (optional), its reference type and the table of the
// type's fields. Every edit is one undo step of the idea; the editor keeps no values of its own and
// follows the idea's signals. Opening it writes nothing. While the idea is locked it is read-only.
class IdeaBibRefEdit : public QWidget, public DocUIWidget
{
    Q_OBJECT

public:
    // spelling: the title's spelling helper factory, used only with the title row shown and spell
    // checking switched on; may be null.
    IdeaBibRefEdit(
        Document::IdeaNode *idea, QWidget *parent, bool showTitle, ViewMan::LineEditSpellFactory *spelling);
    ~IdeaBibRefEdit() override;

    // Rereads type and rows from the idea.
    virtual void refresh();

    QLineEdit *titleEdit() const { return m_titleLE; }
    QComboBox *typeList() const { return m_bibRefTypeCB; }
    QToolButton *typeHelpButton() const { return m_bibRefTypeHelpTB; }
    QTableView *fieldsView() const { return m_bibRefFieldsTV; }
    IdeaBibRefFieldsModel *fieldsModel() const { return m_fieldsModel; }

public slots:
    // Stores the title being typed.
    void setSafe();

protected:
    void closeEvent(QCloseEvent *event) override;

private slots:
    void onIdeaNodeContentsChanged();
    void onIdeaNodeIsLockedChanged(const QUuid &id, bool locked);
    void onIdeaNodeTitleChanged(const QUuid &id, const QString &title);
    void onBibRefTypeCBIndexChanged(int index);
    void onTitleEditingFinished();
    void onBibRefFieldDoubleClicked(const QModelIndex &index);
    void onBibRefFieldClicked(const QModelIndex &index);

private:
    void setTypeToolTips(int type);
    void applyLock();

    IdeaBibRefFieldsModel *m_fieldsModel;
    IdeaBibRefFieldsDelegate *m_delegate;
    QLabel *m_titleTL;
    QLineEdit *m_titleLE;
    QComboBox *m_bibRefTypeCB;
    QToolButton *m_bibRefTypeHelpTB;
    QTableView *m_bibRefFieldsTV;
};

} // namespace Velto::DocUI
