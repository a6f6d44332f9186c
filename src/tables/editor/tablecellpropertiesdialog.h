#pragma once

// The modal "Cell Properties" dialog over a selection of a table: six pages with the cells' common
// values. Only the pages the user changed are written, each property through one cursor setter, so
// every written property is one step on the table's own undo stack.

#include "tables/editor/tabledialogforms.h"
#include "tables/model/tablecursor.h"

#include <QColor>
#include <QDialog>
#include <QFont>
#include <QStringList>

namespace Velto::TableEditUI {

class TableCellPropertiesDialog : public QDialog, private Ui::TableCellPropertiesDialogBase
{
    Q_OBJECT

public:
    explicit TableCellPropertiesDialog(QWidget *parent);
    ~TableCellPropertiesDialog() override;

    // Takes a copy of the cursor and fills every page from its cells.
    void setCursor(const TableLib::TableCursor &cursor);
    // Writes the changed pages.
    void apply();

private slots:
    void handleChooseFontClicked();
    void handleChooseBackgroundColorClicked();
    void handleChooseTextColorClicked();
    void handleApplyClicked();
    void handleOkClicked();
    void handleCancelClicked();
    void handleGeneralChanged();
    void handleAlignmentChanged();
    void handleFontChanged();
    void handleColorChanged();
    void handleSpanChanged();
    void handleProtectionChanged();

private:
    enum Page
    {
        GeneralPage,
        AlignmentPage,
        FontPage,
        ColorPage,
        SpanPage,
        ProtectionPage,
        PageCount
    };
    void markPage(Page page);
    QWidget *pageWidget(Page page) const;
    static void fillSwatch(QLabel *swatch, const QColor &color);
    // Shows the common state of the selected cells, partly checked where they differ.
    static void showCommonState(QCheckBox *box, int set, int total);

    TableLib::TableCursor m_cursor;
    QColor m_backgroundColor;
    QColor m_textColor;
    QFont m_font;
    bool m_marks[PageCount] = {};
    QStringList m_titles;
    // Which of the controls of the alignment and protection pages the user touched.
    bool m_horizontalTouched = false;
    bool m_verticalTouched = false;
    bool m_lockedTouched = false;
    bool m_hiddenTouched = false;
};

} // namespace Velto::TableEditUI
