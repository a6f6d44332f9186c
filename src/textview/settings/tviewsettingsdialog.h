#pragma once

#include "app/settings/settingssubdialog.h"
#include "foundation/kernel/headingid.h"
#include "ui_tviewsettingsdialogbase.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QTreeWidgetItem>
#include <QVector>
#include <QWidget>

namespace Velto::Document {
class TextViewStyle;
}
namespace Velto::UIUtil {
class ParagraphStructureHighlighter;
}

namespace Velto::TViewSettingsUI {

// One row of the page's font list: normal text (0), pasted text (-1), header (-2), footer (-3) or a
// heading level (1 to 9), with the font and colour the style gives it.
class FontListItem : public QTreeWidgetItem
{
public:
    FontListItem(QTreeWidget *tree, const QString &name, const Document::TextViewStyle *style, int id);
    ~FontListItem() override;

    void readStyle(const Document::TextViewStyle *style);
    void writeStyle(Document::TextViewStyle *style) const;
    // Shows the family, the size as "  12" and the attributes in the columns.
    void setItemFont(const QFont &font);
    void setItemColor(const QColor &color) { m_color = color; }
    QFont itemFont() const { return m_font; }
    QColor itemColor() const { return m_color; }
    QString name() const { return m_name; }
    int itemId() const { return m_id; }
    QString fontDescription() const;

private:
    int m_id;
    QFont m_font;
    QColor m_color = QColor(QStringLiteral("black"));
    QString m_name;
};

// The "Text View" page of a document's settings dialog: headings (titles, numbers, level names),
// in-text reference macros, page breaks, spacing, printed header and footer, the fonts and colours of
// the text and the headings, the editor colours and the paragraph-structure marking. The page edits a
// working copy; the document's style changes only in apply(), and an untouched page changes nothing.
class TViewSettingsDialog : public QWidget,
                            public Ui::TViewSettingsDialogBase,
                            public VeltoUtil::SettingsSubDialog
{
    Q_OBJECT

public:
    // `document` is a Document::DocumentObj or null.
    TViewSettingsDialog(QObject *document, QWidget *parent = nullptr);
    ~TViewSettingsDialog() override;

    void setSettingsContainer(UIUtil::SettingsContainer *) override { }
    // Import: the copy takes the text view style of `settings`; without one the page stays as it was.
    void readSettings(Document::DocumentSettings *settings) override;
    // The copy takes the document's style again; unapplied edits are lost.
    void loadValues() override;
    // Export: `settings` takes the page's values.
    void writeSettings(Document::DocumentSettings *settings) override;
    void apply() override;
    void resetToDefaults() override { }
    QWidget *widget() override { return this; }
    QString helpPage() const override;
    int styleMask() const override { return 2; }
    bool setCurrentSubPage(int index) override;

    // The numbering presets' names; the last is "custom".
    QStringList presetNames() const { return m_presetNames; }
    FontListItem *currentFontListItem() const;

public slots:
    void ideaTitlesUseColorClicked();
    void includeIdeaTitlesClicked();
    void includeLabelNumbersClicked();
    void ideaTitlesMaxLevelChanged(int level);
    void labelNumberMaxLevelChanged(int level);
    void chooseBackgroundColor();
    void chooseSelectionBackgroundColor();
    void chooseSelectionTextColor();
    void chooseFindBackgroundColor();
    void chooseFindTextColor();
    void currentFontListItemChanged(QTreeWidgetItem *current, QTreeWidgetItem *previous);
    void chooseItemFontClicked();
    void chooseItemColorClicked();
    void documentLevelNomenclatureChanged(const QString &text);
    // Level `level` (1 to 9) takes the number style of the activated item.
    void levelStyleActivated(int level, int index);
    void useEntireNumberClicked();
    void presetStyleSelected(int index);
    void showParagraphStructureClicked();
    void paragraphStructureStyleActivated(int index);
    void chooseTopicColorClicked();
    void chooseMainArgumentColorClicked();
    void chooseConclusionColorClicked();
    void showInTextDirectRefMacroHelp();
    void showHelpHeaderFooter();
    void fillPageBreakLevelCB(const QStringList &names);

private:
    Document::TextViewStyle *documentStyle() const;
    void readStyle(const Document::TextViewStyle *style);
    void writeStyle(Document::TextViewStyle *style);
    void collectValues();
    void showValues();
    void showNumbering();
    void selectMatchingPreset();
    void updateColorExample();
    void updateParagraphExample();
    void showLevelName(QLabel *label, int level);
    void showItemPanel(const FontListItem *item);
    void chooseEditorColor(QColor *color, QLabel *swatch, const QString &title);
    void chooseElementColor(int element);
    void enableElementWidgets();
    int spinValue(const QSpinBox *box, int stored) const;
    QComboBox *levelCombo(int level) const;
    QLineEdit *levelNameField(int level) const;

    // The working copy.
    bool m_includeLabelNumbers = false;
    bool m_includeIdeaTitles = false;
    int m_ideaTitlesMaxLevel = 1;
    int m_labelNumbersMaxLevel = 1;
    bool m_titlesUseColor = false;
    bool m_titlesUseTextColor = false;
    bool m_titlesUseFillColor = false;
    QColor m_backgroundColor;
    QColor m_selectionBackgroundColor;
    QColor m_selectionTextColor;
    QColor m_findBackgroundColor;
    QColor m_findTextColor;
    Util::HeadingIdStyle m_numbering;
    // The style's own text, written back unless the numbering was changed on the page.
    QString m_numberingText;
    bool m_numberingChanged = false;
    QStringList m_presetNames;
    int m_paragraphIndent = 0;
    int m_lineHeight = 100;
    bool m_insertPageBreak = false;
    int m_pageBreakLevel = 0;
    QVector<QString> m_levelNames;
    QString m_directRefMacro;
    QString m_indirectRefMacro;
    bool m_showParagraphStructure = false;
    int m_paragraphStructureStyle = 0;
    QColor m_elementColors[3];
    QString m_header[3];
    int m_headerStartPage = 1;
    QString m_footer[3];
    int m_footerStartPage = 1;
    bool m_swapLeftRight = false;
    bool m_headerLine = false;
    bool m_footerLine = false;
    QPointer<UIUtil::ParagraphStructureHighlighter> m_highlighter;
    QVector<FontListItem *> m_fontItems;
    // What each spin box showed after the copy was shown: a box left so answers the stored value,
    // which its range may have clamped.
    QHash<const QSpinBox *, int> m_shownSpinValues;
};

} // namespace Velto::TViewSettingsUI
