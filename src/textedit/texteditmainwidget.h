#pragma once

#include "textedit/findertoolbar.h"
#include "widgets/windows/mainwidget.h"

#include <QColor>
#include <QComboBox>
#include <QPointer>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QToolBar>
#include <QUuid>

class QAction;
class QMenu;
class QTextDocument;

namespace Velto::UIUtil {
class ResourceContainer;
}
namespace Velto::VeltoWidgets {
class HighlighterPenToolButtonMenu;
class ListStyleToolButtonMenu;
class TextColorAction;
} // namespace Velto::VeltoWidgets

namespace Velto::TextEditUI {

class TextEditRC;

// A complete rich-text editor window around a TextEditRC: rows of tool bars (file, undo/redo, edit,
// find, font boxes, alignment, list style, character style, super/subscript), an optional menu bar,
// formatting that follows the cursor, a read-only switch that hides the editing tools, and file
// commands that read HTML, text and RTF and write HTML or text. Its look comes from the text-editor
// options, read when the window is built or switched between read-only and editable.
class TextEditMainWidget : public VeltoWidgets::MainWidget
{
    Q_OBJECT

public:
    // Files larger than this are refused rather than read into memory.
    static constexpr qint64 maxFileSize = 64 * 1024 * 1024;

    // buttonSize < 0 takes the option. Without `editor` the window makes its own.
    TextEditMainWidget(UIUtil::ResourceContainer *resources, QTextDocument *document, int buttonSize,
        bool editable, bool undoRedoActions, bool wordSavable, bool rtfReadable, bool wordReadable,
        const QString &fileFolder, bool ownFileDialog, QWidget *parent, TextEditRC *editor = nullptr);
    ~TextEditMainWidget() override;

    // Null after fileClose().
    TextEditRC *editor() const { return m_editor; }
    void setEditorColors(const QColor &background, const QColor &selectionBackground,
        const QColor &selectionText, const QColor &markBackground, const QColor &markText);
    void setEditorTextColor(const QColor &color);
    void setEditorFont(const QFont &font);
    // Asks before replacing a non-empty text; replaces it only when the file was read.
    void load(const QString &fileName);

    // The filter lists the open and save choosers offer.
    QString openFilterList() const;
    QString saveFilterList() const;
    QString readableFilter() const { return m_readableFilter; }
    QString htmlFilter() const { return m_htmlFilter; }
    QString textFilter() const { return m_textFilter; }
    QString allFilesFilter() const { return m_allFilter; }

    QToolBar *fileToolBar() const { return m_fileToolBar; }
    QToolBar *undoToolBar() const { return m_undoToolBar; }
    QToolBar *editToolBar() const { return m_editToolBar; }
    QToolBar *fontBoxToolBar() const { return m_fontBoxToolBar; }
    QToolBar *formatToolBar() const { return m_formatToolBar; }
    QToolBar *styleToolBar() const { return m_styleToolBar; }
    QToolBar *charStyleToolBar() const { return m_charToolBar; }
    QToolBar *scriptToolBar() const { return m_scriptToolBar; }
    QToolBar *linksToolBar() const { return m_linksToolBar; }
    FindMan::FinderToolBar *finder() const { return m_finder; }
    QList<QToolBar *> toolBars() const;
    QAction *action(const QString &iconName) const;
    QComboBox *fontFamilyBox() const { return m_familyBox; }
    QComboBox *fontSizeBox() const { return m_sizeBox; }

    virtual bool isReadOnly() const;

signals:
    void anchorClicked(const QUuid &id);
    void anchorDoubleClicked(const QUuid &id);
    void closing();
    void message(const QString &text, int milliseconds);

public slots:
    virtual void setReadOnly(bool readOnly);
    virtual void fileOpen();
    virtual void fileSaveAs();
    virtual void filePrint() { }
    virtual void fileClose();
    virtual void editUndo();
    virtual void editRedo();
    virtual void editCut();
    virtual void editCopy();
    virtual void editPaste();
    virtual void editDelete();
    virtual void textBold();
    virtual void textUnderline();
    virtual void textItalic();
    virtual void textSuperScript();
    virtual void textSubScript();
    virtual void textFamily(const QString &family);
    virtual void textSize(const QString &points);
    virtual void textStyle(int style);
    virtual void textColor();
    virtual void textAlign(QAction *action);
    virtual void fontChanged(const QFont &font);
    virtual void colorChanged(const QColor &color);
    virtual void alignmentChanged(int alignment);
    virtual void verticalAlignmentChanged(QTextCharFormat::VerticalAlignment alignment);
    virtual void currentCharFormatChanged(const QTextCharFormat &format);
    virtual void onAnchorClicked(const QString &href);
    virtual void onAnchorDoubleClicked(const QString &href);
    virtual void clipboardDataChanged();
    virtual void copyAvailableSlot(bool yes);
    virtual void undoAvailableSlot(bool yes);
    virtual void redoAvailableSlot(bool yes);
    virtual void linkToImage() { }
    virtual void linkToURL() { }
    virtual void handleFindClicked(const QString &what, int how);
    virtual void handleFindClearClicked();

protected:
    // Marks the found matches that lie on screen; called again whenever the text moves under the
    // viewport. Qt shapes a line again for every mark it is given, so thousands would take seconds.
    void markVisibleMatches();

    void closeEvent(QCloseEvent *event) override;

    // Subclasses add their own links tool bar.
    QPointer<QToolBar> m_linksToolBar;
    QPointer<QAction> m_extraAction1;
    QPointer<QAction> m_extraAction2;

private:
    void setupFileActions();
    void setupEditActions(bool undoRedo);
    void setupFinder();
    void setupFormatActions();
    QToolBar *makeToolBar(const QString &title, bool shown);
    QAction *makeAction(const QString &icon, const QString &text, const QKeySequence &shortcut, QToolBar *bar,
        QMenu *menu, void (TextEditMainWidget::*slot)());
    void showEditingBars(bool editable);
    void scriptChanged(QAction *checked, QAction *other, QTextCharFormat::VerticalAlignment alignment);
    bool confirmOverwrite(const QString &fileName);

    QPointer<QAction> m_bold, m_underline, m_italic;
    QPointer<QAction> m_alignLeft, m_alignCenter, m_alignRight, m_alignJustify;
    QPointer<QAction> m_superscript, m_subscript;
    QPointer<QAction> m_paste, m_delete, m_undo, m_redo, m_copy, m_cut;
    QPointer<QAction> m_open, m_saveAs;
    QPointer<VeltoWidgets::TextColorAction> m_textColor;
    QPointer<QToolBar> m_fileToolBar, m_editToolBar, m_undoToolBar, m_fontBoxToolBar, m_formatToolBar,
        m_styleToolBar, m_scriptToolBar, m_charToolBar;
    QPointer<FindMan::FinderToolBar> m_finder;
    QPointer<QMenu> m_fileMenu, m_editMenu, m_formatMenu;
    QPointer<QComboBox> m_familyBox, m_sizeBox;
    QPointer<VeltoWidgets::ListStyleToolButtonMenu> m_listStyleMenu;
    QPointer<VeltoWidgets::HighlighterPenToolButtonMenu> m_penMenu;
    QPointer<TextEditRC> m_editor;
    UIUtil::ResourceContainer *m_resources;
    bool m_editable;
    bool m_wordSavable;
    bool m_rtfReadable;
    bool m_wordReadable;
    bool m_ownFileDialog;
    QString m_fileFolder;
    QString m_readableFilter, m_htmlFilter, m_rtfFilter, m_wordFilter, m_textFilter, m_allFilter;
    QColor m_markText = Qt::black;
    QColor m_markBackground = Qt::yellow;
    // Every match of the last "find all", in document order; they follow edits like any cursor.
    QList<QTextCursor> m_findMatches;
};

} // namespace Velto::TextEditUI
