#pragma once

#include "app/settings/settingssubdialog.h"
#include "app/settings/settingssubdialogfactory.h"

#include "ui_mmviewsettingsdialogbase.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QPair>
#include <QVector>
#include <QWidget>

class QTreeWidgetItem;

namespace Velto::Document {
class IdeaMapStyle;
}

namespace Velto::MMViewSettingsUI {

// The initial look of one idea kind as the page edits it.
struct IdeaStyleEntry
{
    int kind = -1;
    QString shapeName;
    QColor fillColor;
    int fillStyle = 0;
    QColor textColor;
    QFont font;
    int titleAlignment = 0;
};

// The "Ideamap View" page of a document's settings dialog: the initial look of every idea kind, the
// automatic colouring, the default link, the selection box and the labels drawn on ideas. The page
// edits a copy of the document's idea-map style read when it is made; the document's style changes
// only in apply(). A control the user did not touch writes back the value it was read with, so a
// value the controls cannot show (a damaged file, an odd age window) survives an OK.
class MMViewSettingsDialog : public QWidget,
                             public Ui::MMViewSettingsDialogBase,
                             public VeltoUtil::SettingsSubDialog
{
    Q_OBJECT

public:
    // `document` is a Document::DocumentObj or null.
    MMViewSettingsDialog(QObject *document, QWidget *parent = nullptr);
    ~MMViewSettingsDialog() override;

    void setSettingsContainer(UIUtil::SettingsContainer *) override { }
    // Import: the copy takes the idea-map style of the settings file.
    void readSettings(Document::DocumentSettings *settings) override;
    // Drops every unapplied edit by reading the document's style again.
    void loadValues() override;
    // Export: the page's values go into `settings`.
    void writeSettings(Document::DocumentSettings *settings) override;
    void apply() override;
    void resetToDefaults() override { }
    QWidget *widget() override { return this; }
    QString helpPage() const override;
    int styleMask() const override { return 1; }

    QList<IdeaStyleEntry> ideaStyleEntries() const { return m_entries; }
    // The entry of the kind, or one of kind -1.
    IdeaStyleEntry ideaStyleEntry(int kind) const;
    QVector<QColor> fillColorPalette() const { return m_fillColorPalette; }
    QVector<QColor> lineColorPalette() const { return m_lineColorPalette; }
    QVector<QPair<QColor, QColor>> autoFillTextColorPalette() const { return m_autoPalette; }
    QFont linkFont() const { return m_linkFont; }

private slots:
    void chooseDefaultLinkTextColor();
    void chooseDefaultLinkFillColor();
    void chooseDefaultLinkLineColor();
    void chooseDefaultLinkFont();
    void chooseFillColorPalette();
    void chooseLineColorPalette();
    void ideaStyleCurrentItemChanged(QTreeWidgetItem *current, QTreeWidgetItem *previous);
    void editIdeaStyle();
    void editAutoIdeaFillTextColorPalette();
    void chooseModifiedAgeFromColor();
    void chooseModifiedAgeToColor();
    void showModifiedAgeCBClicked();
    void chooseSelectedItemColor();

private:
    Document::IdeaMapStyle *documentStyle() const;
    void readStyle(const Document::IdeaMapStyle *style);
    void writeStyle(Document::IdeaMapStyle *style) const;
    void collectControls();
    void updateControls();
    void fillIdeaStyleTree(int kind);
    void showIdeaStyleSample(int kind);
    void setIdeaStyleEntry(const IdeaStyleEntry &entry);
    void updateLinkFontText();
    void updateAgeColorLabels();
    // Whether a control shows something else than updateControls() put there.
    bool touched(const QObject *control, int value) const;
    void remember(const QObject *control, int value);

    bool m_showNumberLabels = false;
    bool m_showWordCount = false;
    bool m_showLocks = false;
    bool m_showModifiedAge = false;
    int m_ageNoOfMins = 0;
    QColor m_ageOldestColor;
    QColor m_ageYoungestColor;
    QColor m_selectedItemColor;
    int m_selectedItemLineWidth = 0;
    // Text, table of contents, reference, bibliography, image, list of images, table, list of tables.
    bool m_ideaTypeLabels[8] = {};
    int m_labelsSize = 0;
    QColor m_linkFillColor;
    QColor m_linkTextColor;
    QColor m_linkLineColor;
    QFont m_linkFont;
    int m_linkLineWidth = 0;
    int m_linkArrowSize = 0;
    QVector<QColor> m_fillColorPalette;
    QVector<QColor> m_lineColorPalette;
    QVector<QPair<QColor, QColor>> m_autoPalette;
    int m_autoColorAlgorithm = 0;
    QList<int> m_lineWidths;
    QList<IdeaStyleEntry> m_entries;
    // What updateControls() showed in each value control.
    QHash<const QObject *, int> m_shown;
};

// Offers the page to the document settings dialog while the idea map can be edited.
class MMViewSettingsSubDialogFactory : public VeltoUtil::SettingsSubDialogFactory
{
public:
    MMViewSettingsSubDialogFactory();
    ~MMViewSettingsSubDialogFactory() override;

    QString title() const override;
    QPixmap pixmap() const override;
    bool isEnabled() const override;
    VeltoUtil::SettingsSubDialog *createPage(
        UIUtil::SettingsContainer *container, QObject *document, QWidget *parent) override;
    UIUtil::SettingsContainer *createSettingsContainer(
        Util::VariableContainer *variables, Util::VariableDefTable *definitions) override;
    int order() const override { return 1; }
    bool isOptionsPage() const override { return false; }

    // Makes the factory unless it exists.
    static void create();
};

// Has the settings manager make the page's factory with the other pages. Once at start-up.
void registerMMViewSettingsPage();

} // namespace Velto::MMViewSettingsUI
