#pragma once

#include "app/views/refview.h"

#include <QDialog>
#include <QPointer>
#include <QTreeWidgetItem>
#include <QUuid>

#include <memory>

class QListWidgetItem;

namespace Ui {
class RefSelectionDialogBase;
}

namespace Velto::Document {
class IdeaNode;
}

namespace Velto::RefMan {

// A row of the selection dialog's trees: it answers its idea's id for Qt::UserRole while the idea is
// in the document (not destroyed, not deleted), so that an idea deleted while the dialog is open is
// never chosen.
class IdeaTreeWidgetItem : public QTreeWidgetItem
{
public:
    IdeaTreeWidgetItem(Document::IdeaNode *idea, int layer);
    ~IdeaTreeWidgetItem() override;

    QVariant data(int column, int role) const override;
    Document::IdeaNode *idea() const;
    int layer() const { return m_layer; }

private:
    QPointer<Document::IdeaNode> m_idea;
    int m_layer;
};

// The modal "Reference Selection" dialog of the "Add Ref" command: one page each for the text ideas of
// the target idea's document, its bibliographic references, and the images and tables beside the
// target idea. A double-click on an entry chooses it; a "New..." button asks for a new reference,
// image or table; closing the window chooses nothing. Pages of switched-off features are removed.
class RefSelectionDialogImpl : public QDialog
{
    Q_OBJECT

public:
    RefSelectionDialogImpl(QWidget *parent, Document::IdeaNode *targetIdea, int layer,
        bool canNewBibReference, bool canNewImage, bool canNewTable);
    ~RefSelectionDialogImpl() override;

    // The idea kind and id chosen, read after the dialog ran: -1 and a null id when rejected; 32, 128
    // or 16 with a null id for a "New..." button; else 1 with the chosen id.
    RefSelection selection() const;

    // Shows the dialog for the target idea (through the program's dialog runner, which tests script)
    // and answers the choice.
    static RefSelection run(QWidget *parent, Document::IdeaNode *target, bool canNewBibReference,
        bool canNewImage, bool canNewTable);

private slots:
    void handleIdeaClicked(QListWidgetItem *item);
    void handleIdeaClicked(QTreeWidgetItem *item, int column);
    void handleIdeaDoubleClicked(QListWidgetItem *item);
    void handleIdeaDoubleClicked(QTreeWidgetItem *item, int column);
    void handleBibRefClicked(QListWidgetItem *item);
    void handleBibRefClicked(QTreeWidgetItem *item, int column);
    void handleBibRefDoubleClicked(QListWidgetItem *item);
    void handleBibRefDoubleClicked(QTreeWidgetItem *item, int column);
    void handleImageClicked(QListWidgetItem *item);
    void handleImageDoubleClicked(QListWidgetItem *item);
    void handleTableClicked(QListWidgetItem *item);
    void handleTableDoubleClicked(QListWidgetItem *item);
    void handleNewBibRefClicked();
    void handleNewImageClicked();
    void handleNewTableClicked();

private:
    void fillTree(QTreeWidget *tree, int topMask, int childMask, bool bibliographiesOnTop);
    void fillLists();
    void choose(QUuid &chosen, const QVariant &data);

    std::unique_ptr<Ui::RefSelectionDialogBase> m_ui;
    QPointer<Document::IdeaNode> m_targetIdea;
    int m_layer;
    QUuid m_textIdea;
    QUuid m_bibReference;
    QUuid m_image;
    QUuid m_table;
    bool m_newBibReference = false;
    bool m_newImage = false;
    bool m_newTable = false;
};

// Makes the dialog the one every reference view runs; called at start-up.
void installReferenceSelection();

} // namespace Velto::RefMan
