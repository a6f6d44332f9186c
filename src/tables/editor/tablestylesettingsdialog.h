#pragma once

#include "app/settings/settingssubdialog.h"
#include "tables/editor/tablestylesettingsdialogbase.h"

#include <QWidget>

class QListWidgetItem;

namespace Velto::Document {
class TableStyle;
}

namespace Velto::TableStyleSettingsUI {

// The "Table Refs" page of a document's settings dialog: the macros that refer to tables in the text,
// in the list of tables and under a table, the texts joining several references, the numbering
// scheme, and the document's table sets. The page edits a copy of the document's table style; the
// document's style changes only in apply(), so Cancel leaves it as it was. Edits of a table set go
// into the copy at once, the style-wide values when the page is stored.
class TableStyleSettingsDialog : public QWidget,
                                 public Ui::TableStyleSettingsDialogBase,
                                 public VeltoUtil::SettingsSubDialog
{
    Q_OBJECT

public:
    // `document` is a Document::DocumentObj or null.
    TableStyleSettingsDialog(QObject *document, QWidget *parent = nullptr);
    ~TableStyleSettingsDialog() override;

    void setSettingsContainer(UIUtil::SettingsContainer *) override { }
    // The copy takes the table style of an imported settings file.
    void readSettings(Document::DocumentSettings *settings) override;
    // The copy takes the document's style again.
    void loadValues() override;
    // Export: `settings` takes the page's values.
    void writeSettings(Document::DocumentSettings *settings) override;
    void apply() override;
    // The copy takes the values of a new, default table style.
    void resetToDefaults() override;
    QWidget *widget() override { return this; }
    QString helpPage() const override;
    int styleMask() const override { return 256; }
    bool setCurrentSubPage(int index) override;

    // The working copy, for the dialog's own checks.
    const Document::TableStyle *workingStyle() const { return m_style; }
    // The index of the table set being edited, -1 when none.
    int currentTableSet() const { return m_current; }

private slots:
    void inTextDirectTableReferenceMacroHelpClicked();
    void inTextIndirectTableReferenceMacroHelpClicked();
    void inListTableReferenceMacroHelpClicked();
    void inTextConcatHelpClicked();
    void inTextLastConcatHelpClicked();
    void inCaptionMacroHelpClicked();
    void inCaptionEmptyMacroHelpClicked();
    void tableSetsHaveTheSameNumberingSchemeClicked();
    void newTableSetClicked();
    void deleteTableSetClicked();
    void tableReferenceMacroHelp(const QString &introduction);
    void tableSetActivated(QListWidgetItem *item);
    void defaultTableSetChosen(int index);
    void handleTableSetNameChanged(const QString &text);
    void handleTableSetDescriptionChanged(const QString &text);
    void handleTableSetNumberingSchemeChanged(int index);

private:
    Document::TableStyle *documentStyle() const;
    void loadControls();
    void storeControls();
    void enableNumberingCombos();
    void fillTableSetList();
    void fillDefaultTableSetCombo();
    void clearTableSetEditors();
    void selectTableSet(int index);
    // Puts one text of the current set (0 to 5) into the copy.
    void changeTableSetText(int textId, const QString &text);
    void rewriteTableSetEntry(int index);
    void showHelp(const QString &title, const QString &heading, const QString &body);

    Document::TableStyle *m_style;
    int m_current = -1;
};

} // namespace Velto::TableStyleSettingsUI
