#pragma once

#include "app/settings/settingssubdialog.h"
#include "ui_tocsettingsdialogbase.h"

#include <QMap>
#include <QWidget>

namespace Velto::Document {
class TOCStyle;
}

namespace Velto::TOCSettingsUI {

// The "Table of Contents" page of a document's settings dialog: which idea kinds the generated table
// of contents lists and numbers, its depth, the depth of word counts, the form of heading numbers,
// indenting and the column widths. The page edits a working copy; the document's style changes only
// in apply(), so Cancel leaves it as it was.
class TOCSettingsDialog : public QWidget,
                          public Ui::TOCSettingsDialogBase,
                          public VeltoUtil::SettingsSubDialog
{
    Q_OBJECT

public:
    // `document` is a Document::DocumentObj or null.
    TOCSettingsDialog(QObject *document, QWidget *parent = nullptr);
    ~TOCSettingsDialog() override;

    void setSettingsContainer(UIUtil::SettingsContainer *) override { }
    // Import: the copy takes the table-of-contents style of `settings`.
    void readSettings(Document::DocumentSettings *settings) override;
    // The copy takes the document's style again; unapplied edits are lost.
    void loadValues() override;
    // Export: `settings` takes the page's values.
    void writeSettings(Document::DocumentSettings *settings) override;
    void apply() override;
    void resetToDefaults() override { }
    QWidget *widget() override { return this; }
    QString helpPage() const override;
    int styleMask() const override { return 16; }

public slots:
    void indentTOCLevelClicked();
    // Rebuilds both level combos from the text view style's level names.
    void handleTextViewStyleChanged();

private:
    Document::TOCStyle *documentStyle() const;
    void readStyle(const Document::TOCStyle *style);
    void writeStyle(Document::TOCStyle *style) const;
    void collectValues();
    void showValues();

    QList<int> m_kinds;
    QMap<int, bool> m_included;
    QMap<int, bool> m_usesLabel;
    int m_maxLevel = 0;
    bool m_indent = false;
    bool m_dropTrailingDot = false;
    bool m_fullLabelNumber = false;
    int m_labelNumberWidth = 10;
    int m_titleWidth = 80;
    int m_pageNumberWidth = 10;
    int m_wordCountLevel = 0;
};

} // namespace Velto::TOCSettingsUI
