#pragma once

#include "app/settings/settingssubdialog.h"
#include "references/ui/bibsettingsdialogbase.h"

#include <QSet>
#include <QWidget>

class QComboBox;
class QSpinBox;
class QTableWidget;
class QTableWidgetItem;

namespace Velto::Document {
class BibStyle;
}

namespace Velto::BibSettingsUI {

// The "Bibliography" page of a document's settings dialog: how citations are written (reference
// style, author names, dates, joining texts, identifiers), how the reference list looks (title,
// identifiers, author names, indentation, sort order) and the list-entry and caption macro of every
// reference type. The page edits a copy of the document's bibliography style; the document's style
// changes only in apply(), so Cancel leaves it as it was. The macro tables go into the copy at once,
// the other controls when the page is stored.
class BibSettingsDialog : public QWidget,
                          public Ui::BibSettingsDialogBase,
                          public VeltoUtil::SettingsSubDialog
{
    Q_OBJECT

public:
    // `document` is a Document::DocumentObj or null.
    BibSettingsDialog(QObject *document, QWidget *parent = nullptr);
    ~BibSettingsDialog() override;

    void setSettingsContainer(UIUtil::SettingsContainer *) override { }
    // The copy takes the bibliography style of an imported settings file.
    void readSettings(Document::DocumentSettings *settings) override;
    // The copy takes the document's style again.
    void loadValues() override;
    // Export: `settings` takes the page's values.
    void writeSettings(Document::DocumentSettings *settings) override;
    void apply() override;
    // The copy takes the values of a new, default bibliography style.
    void resetToDefaults() override;
    QWidget *widget() override { return this; }
    QString helpPage() const override;
    int styleMask() const override { return 4; }
    bool setCurrentSubPage(int index) override;

    const Document::BibStyle *workingStyle() const { return m_style; }

private slots:
    void handleRefStyleChanged(int index);
    void handleSortOrderChanged(int index);
    void maxNoAuthorsInListChanged(int value);
    void listStyleItemChanged(QTableWidgetItem *item);
    void captionStyleItemChanged(QTableWidgetItem *item);
    void refStyleHelpClicked();
    void authorAlgorithmHelpClicked();
    void authorInListAlgorithmHelpClicked();
    void dateFormatHelpClicked();
    void maxNoAuthorsInTextHelpClicked();
    void maxNoAuthorsInListHelpClicked();
    void andAuthorDirectStringHelpClicked();
    void andAuthorIndirectStringHelpClicked();
    void etalAuthorStringHelpClicked();
    void sortAuthorsInRefHelpClicked();
    void unknownAuthorHelpClicked();
    void unknownYearHelpClicked();
    void inTextIdStyleStringHelpClicked();
    void inTextIdConcatStringHelpClicked();
    void inTextIdLastConcatStringHelpClicked();
    void inTextQuoteStyleStringHelpClicked();
    void bibTitleHelpClicked();
    void inListIdStyleStringHelpClicked();
    void inListIndentHelpClicked();
    void sortOrderHelpClicked();

private:
    Document::BibStyle *documentStyle() const;
    void loadControls();
    void storeControls();
    void enableStyleControls();
    void fillTypeColumn(QTableWidget *table);
    void loadMacros(QTableWidget *table, bool captions);
    // The choice to store: the style's own value while the user left a combo alone that does not
    // offer it, else the current entry's key.
    int chosenKey(QComboBox *combo, int current) const;
    void selectSortOrder(int order);
    void showHelp(const QString &title, const QString &heading, const QString &body);

    Document::BibStyle *m_style;
    // Combos whose entry the user (or a rule) chose since the controls were loaded.
    QSet<QComboBox *> m_chosen;
};

// The table of macro variables of the help texts: one row per reference field.
QString variablesHelpText();

} // namespace Velto::BibSettingsUI
