#pragma once

#include "widgets/windows/mainwidget.h"

#include <QAction>
#include <QActionGroup>
#include <QColor>
#include <QComboBox>
#include <QFont>
#include <QMenu>
#include <QPointer>
#include <QToolBar>
#include <QUuid>

namespace Velto::TableLib {
class Table;
}
namespace Velto::UIUtil {
class ResourceContainer;
}
namespace Velto::VeltoWidgets {
class HighlighterPenToolButtonMenu;
class TextColorAction;
} // namespace Velto::VeltoWidgets

namespace Velto::TableEditUI {

class TableEdit;

// The table editor window: a table editor widget with its own tool bars (and, by option, menus),
// controls that follow the current cell, a read-only switch that hides the editing tools, and file
// commands that open a table file, a CSV or HTML table or one sheet of a workbook into the table and
// save it as a table file, text, CSV or HTML. Its look comes from the table-editor options, read when
// the window is built or switched between read-only and editable.
class TableEditMainWidget : public VeltoWidgets::MainWidget
{
    Q_OBJECT

public:
    // CSV and HTML files larger than this are refused before they are read.
    static constexpr qint64 maxTextFileSize = 64 * 1024 * 1024;

    // buttonSize < 0 takes the option. Without `editor` the window makes a spell-checking rich-text
    // editor from spellContext, resources and fullEditor (with the cell bar); otherwise it uses
    // `editor` and ignores those three. A null table leaves the editor's table as it is.
    TableEditMainWidget(QObject *spellContext, UIUtil::ResourceContainer *resources, TableLib::Table *table,
        int buttonSize, QWidget *parent, TableEdit *editor = nullptr, bool fullEditor = true);
    ~TableEditMainWidget() override;

    TableEdit *tableEdit() const;

    virtual void setReadOnly(bool readOnly);
    virtual void setOpenHtmlEnabled(bool on);
    virtual void setSaveHtmlEnabled(bool on);
    virtual void setOpenCsvEnabled(bool on);
    virtual void setSaveCsvEnabled(bool on);
    virtual void setOpenXlsxEnabled(bool on);
    // Kept for callers that shape the formats; nothing writes workbooks, so Save As never offers them.
    virtual void setSaveXlsxEnabled(bool on);
    virtual void setFileDialogFolder(const QString &folder);
    virtual void setUseOwnFileDialog(bool on);
    virtual bool isReadOnly() const;

    // The filter lists of the open and save choosers, rebuilt whenever a switch changes.
    void updateFileFilters();
    QString openFilterList() const;
    QString saveFilterList() const;
    // Reads a file into the table by its suffix (.xml, .csv, .html, .xlsx); a missing file does
    // nothing. Failures show in the fatal-error box and leave the table as it was.
    void loadFile(const QString &fileName);

    // For subclasses and tests.
    void applyTextColor(const QColor &color);
    void applyFont(const QFont &font);
    QAction *action(const QString &iconName) const;
    QToolBar *fileToolBar() const { return m_fileBar; }
    QToolBar *undoToolBar() const { return m_undoBar; }
    QToolBar *editToolBar() const { return m_editBar; }
    QToolBar *fontBoxToolBar() const { return m_fontBoxBar; }
    QToolBar *formatToolBar() const { return m_formatBar; }
    QToolBar *styleToolBar() const { return m_styleBar; }
    QToolBar *fontToolBar() const { return m_fontBar; }
    QToolBar *scriptToolBar() const { return m_scriptBar; }
    QToolBar *tableToolBar() const { return m_tableBar; }
    QComboBox *fontFamilyBox() const { return m_familyBox; }
    QComboBox *fontSizeBox() const { return m_sizeBox; }

signals:
    void anchorClicked(const QUuid &id);
    void anchorDoubleClicked(const QUuid &id);
    void closing();
    // A status message for the window's owner; this class sends none.
    void message(const QString &text, int milliseconds);

public slots:
    void fileOpen();
    void fileSaveAs();
    // The table's HTML in a window of its own, which deletes itself when closed.
    void filePrintPreview();
    // A hook for subclasses.
    virtual void fileClose() { }

protected slots:
    virtual void editUndo();
    virtual void editRedo();
    virtual void editCut();
    virtual void editCopy();
    virtual void editPaste();
    virtual void editDelete();
    virtual void textBoldToggled(bool on);
    virtual void textUnderlineToggled(bool on);
    virtual void textItalicToggled(bool on);
    virtual void textFamily(const QString &family);
    virtual void textSize(const QString &points);
    virtual void choseTextColor();
    virtual void textAlign(QAction *action);
    virtual void textVAlign(QAction *action);
    virtual void handleFontChanged(const QFont &font);
    virtual void handleColorChanged(const QColor &color);
    virtual void handleBackgroundColorChanged(const QColor &color);
    virtual void handleAlignmentChanged(int alignment);
    virtual void onAnchorClicked(const QString &href);
    virtual void onAnchorDoubleClicked(const QString &href);
    virtual void clipboardDataChanged();
    virtual void handleSelectionChanged(bool empty);
    virtual void handleCopyAvailable(bool yes);
    virtual void handleUndoAvailable(bool yes);
    virtual void handleRedoAvailable(bool yes);
    virtual void linkToImage() { }
    virtual void linkToURL() { }
    virtual void handleFindClicked(const QString &, int) { }
    virtual void handleFindClearClicked() { }
    virtual void addRow();
    virtual void addColumn();
    virtual void removeRow();
    virtual void removeColumn();
    virtual void moveRowUp();
    virtual void moveRowDown();
    virtual void moveColumnLeft();
    virtual void moveColumnRight();
    virtual void handleCellPropertiesClicked();
    virtual void handlePropertiesClicked();
    virtual void handleEditCellName();

    void handleEditFontFamilyChanged(const QString &family, bool uniform);
    void handleEditFontChanged(const QFont &font, bool uniform);
    void handleEditFontSizeChanged(int size, bool uniform);
    void handleEditTextColorChanged(const QColor &color, bool uniform);
    void handleEditBackgroundColorChanged(const QColor &color, bool uniform);
    void handleEditFontBoldChanged(bool bold, bool uniform);
    void handleEditFontItalicChanged(bool italic, bool uniform);
    void handleEditFontUnderlineChanged(bool underline, bool uniform);
    void handleEditAlignmentChanged(int alignment, bool uniform);
    void initLayout();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void setupFileActions();
    void setupEditActions();
    void setupFormatActions();
    void setupTableActions();
    QToolBar *makeToolBar(const QString &title, bool shown);
    QAction *makeAction(const QString &icon, const QString &text, const QKeySequence &shortcut, QToolBar *bar,
        QMenu *menu, void (TableEditMainWidget::*slot)());
    // The editor with any edit in its current cell committed; null without one.
    TableEdit *committedEditor();
    // The same, but null while the window is read-only: for the commands that change the table.
    TableEdit *writableEditor();
    // The alignment bits of the checked action of a group: horizontal or vertical.
    int checkedAlignment(const QActionGroup *group) const;
    void selectComboText(QComboBox *box, const QString &text);
    void readTextTable(const QString &fileName, bool html);
    void importWorkbookSheet(const QString &fileName);

    QPointer<TableEdit> m_editor;
    QPointer<QToolBar> m_fileBar, m_undoBar, m_editBar, m_fontBoxBar, m_formatBar, m_styleBar, m_fontBar,
        m_scriptBar, m_tableBar;
    QPointer<QMenu> m_fileMenu, m_editMenu, m_formatMenu;
    QPointer<QAction> m_open, m_saveAs, m_printPreview, m_undo, m_redo, m_cut, m_copy, m_paste, m_delete;
    QPointer<QAction> m_bold, m_italic, m_underline;
    QPointer<QAction> m_alignLeft, m_alignCenter, m_alignRight, m_alignJustify, m_alignTop, m_alignVCenter,
        m_alignBottom;
    QPointer<QActionGroup> m_horizontalGroup, m_verticalGroup;
    QPointer<QAction> m_properties, m_cellProperties, m_rowAdd, m_rowRemove, m_columnAdd, m_columnRemove,
        m_rowUp, m_rowDown, m_columnLeft, m_columnRight;
    QPointer<VeltoWidgets::TextColorAction> m_textColor;
    QPointer<VeltoWidgets::HighlighterPenToolButtonMenu> m_penMenu;
    QPointer<QComboBox> m_familyBox, m_sizeBox;

    bool m_openCsv = true;
    bool m_saveCsv = true;
    bool m_openXlsx = true;
    bool m_saveXlsx = true;
    bool m_openHtml = true;
    bool m_saveHtml = true;
    bool m_ownFileDialog = false;
    QString m_fileFolder;
    QString m_readableFilter, m_textFilter, m_csvFilter, m_xmlFilter, m_htmlFilter, m_xlsxFilter, m_allFilter;
};

} // namespace Velto::TableEditUI
