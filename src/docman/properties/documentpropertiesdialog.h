#pragma once

#include "ui_documentpropertiesdialogbase.h"

#include <QDialog>
#include <QPointer>

class QAbstractButton;
class QTreeWidgetItem;

namespace Velto::Document {
class DocumentObj;
class IdeaNode;
} // namespace Velto::Document

namespace Velto::DocMan {
struct FileMenuHooks;
}

namespace Velto::DocLib {

class EmbeddedListViewItem;

// The properties of one open document: summary, style description, the facts of its file, statistics,
// word counts per section with their targets, autosave, and the files and pictures it carries. All is
// read once when the dialog is made. Summary, style description and autosave reach the document on
// Apply or OK; the actions of the embedded-files and word-count pages change it at once (undoably),
// and Cancel does not take them back.
class DocumentPropertiesDialog : public QDialog, public Ui::DocumentPropertiesDialogBase
{
    Q_OBJECT

public:
    DocumentPropertiesDialog(Document::DocumentObj *document, QWidget *parent = nullptr,
        const char *name = nullptr, bool modal = false, Qt::WindowFlags flags = {});
    ~DocumentPropertiesDialog() override;

    // Makes File > Properties open this dialog; the program does it at start-up.
    static void installFileMenuHook(DocMan::FileMenuHooks &hooks);

private slots:
    void cancelClicked();
    void okClicked();
    void applyClicked();
    void handleButtonClicked(QAbstractButton *button);
    void currentEmbeddedItemChanged(QTreeWidgetItem *current, QTreeWidgetItem *previous);
    void saveEmbeddedItemClicked();
    void loadEmbeddedItemClicked();
    void replaceEmbeddedItemClicked();
    void loadAllEmbeddedItemsClicked();
    void clipEmbeddedImageClicked();
    void adjustEmbeddedImageClicked();
    void ideaWordCountTreeWidgetItemExpanded(QTreeWidgetItem *item);
    void ideaWordCountTreeWidgetItemCollapsed(QTreeWidgetItem *item);

private:
    void fillFilePage();
    void fillEmbeddedFilesPage();
    void fillWordCountPage();
    void addWordCountChildren(QTreeWidgetItem *item, Document::IdeaNode *idea);
    void fillAutosavePage();
    void fillStatisticsPage();
    void removePage(QWidget *page);
    EmbeddedListViewItem *currentEmbeddedItem() const;
    void updateEmbeddedButtons();
    // Brings each tree's required shares to 100 where they are set and do not add up to it.
    void normalizeRequiredShares();

    QPointer<Document::DocumentObj> m_document;
    bool m_embeddedFilesPageShown = false;
    bool m_wordCountPageShown = false;
    bool m_notesWereRichText = false;
};

} // namespace Velto::DocLib
