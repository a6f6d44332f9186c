#pragma once

#include "editors/windows/docuiwidget.h"

#include <QUuid>
#include <QWidget>

class QAbstractItemModel;
class QFormLayout;
class QLabel;
class QLineEdit;
class QModelIndex;
class QTableView;
class QVBoxLayout;

namespace Velto::ViewMan {
class LineEditSpellFactory;
}

namespace Velto::DocUI {

// The shared frame of the views of generated lists (bibliography, table of contents, lists of images
// and of tables): the idea's title row and a sortable, read-only table of the listed ideas. The title
// row is shown in the list idea's own window; embedded in the text view the view has none and its table
// grows with all its rows. The title is one undo step of the idea and read-only while the idea is
// locked. Rows lead to ideas through the two anchor signals, which the host turns into navigation.
class IdeaListView : public QWidget, public DocUIWidget
{
    Q_OBJECT

public:
    ~IdeaListView() override;

    // The views keep no pending input: the title is stored when its editing finishes.
    virtual void setSafe();
    // Rebuilds the rows from the idea.
    virtual void refresh();

    QLineEdit *titleEdit() const { return m_titleLE; }
    QTableView *tableView() const { return m_tableView; }
    bool showsTitle() const { return m_showTitle; }

signals:
    void anchorClicked(const QUuid &id);
    void anchorDoubleClicked(const QUuid &id);

protected:
    // tableName: the object name of the table, as the form of each kind names it.
    IdeaListView(Document::IdeaNode *idea, QWidget *parent, bool showTitle,
        ViewMan::LineEditSpellFactory *spelling, const char *tableName);

    // Puts the model into the table, sorted ascending by column 0, and connects the table. Called once
    // by each kind after its own rows (the form's middle part) are in place, with a model that has
    // already built its rows: they are not built again here.
    void finishSetUp(QAbstractItemModel *model);
    virtual void rebuildModel() = 0;
    // The title row is read-only while the idea is locked; kinds add their own fields.
    virtual void applyLock(bool locked);
    // The listed idea of that id among the list idea's siblings; null when there is none.
    Document::IdeaNode *siblingIdea(const QUuid &id) const;
    void closeEvent(QCloseEvent *event) override;

    QVBoxLayout *m_layout;
    QFormLayout *m_formLayout;

private slots:
    void onTitleEditingFinished();
    void onIdeaNodeTitleChanged(const QString &title);
    void onIdeaNodeLockedChanged(const QUuid &id, bool locked);
    void onTableDoubleClicked(const QModelIndex &index);
    void onTableClicked(const QModelIndex &index);

private:
    // Row navigation of each kind; nothing by default.
    virtual void rowDoubleClicked(const QModelIndex &index);
    virtual void rowClicked(const QModelIndex &index);

    bool m_showTitle;
    QLabel *m_titleTL;
    QLineEdit *m_titleLE;
    QTableView *m_tableView;
};

} // namespace Velto::DocUI
