#pragma once

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTextEdit>

class QMenu;

namespace Velto::ViewMan {
class TextJob;
}

namespace Velto::TextEditUI {

// The program's rich-text editing widget. Besides QTextEdit it keeps the formatting at the cursor (or
// over the selection, with a "mixed" value per attribute) for the format tool bars, lets a column of
// editors act like one document (a return-hit mode, arrow-key hand-over at the first and last line, a
// base style after Return), grows to its text on request, has a highlighter pen, and carries the
// spelling and speech jobs that the language tools make for it.
class TextEdit : public QTextEdit
{
    Q_OBJECT

public:
    // The spelling job comes from the installed job factory; without one the editor has none.
    explicit TextEdit(QWidget *parent = nullptr);
    ~TextEdit() override;

    // The edit cache. Mixed values: empty family, invalid font or colour, -1 for the numbers.
    QString editFontFamily() const { return m_family; }
    QFont editFont(bool *valid = nullptr) const;
    int editFontSize() const { return m_size; }
    QColor editTextColor(bool *valid = nullptr) const;
    int editFontBold() const { return m_bold; }
    int editFontItalic() const { return m_italic; }
    int editFontUnderline() const { return m_underline; }
    int editVerticalAlignment() const { return m_verticalAlignment; }
    int editTextListFormat() const { return m_listStyle; }

    void setReturnHitMode(bool on) { m_returnHitMode = on; }
    bool returnHitMode() const { return m_returnHitMode; }
    void setArrowNavigation(bool on) { m_arrowNavigation = on; }
    bool arrowNavigation() const { return m_arrowNavigation; }
    void setAutoFitHeight(bool on) { m_autoFitHeight = on; }
    bool autoFitHeight() const { return m_autoFitHeight; }
    // Remembered only; applied to the new paragraph after each Return.
    void setBaseStyle(const QFont &font, const QColor &color);

    // An entry appended to the context menu, calling member (a SLOT() text) of receiver while it lives.
    void addContextMenuAction(const QString &text, QObject *receiver, const char *member);

    virtual bool canInsert(const QMimeData *source) const;
    virtual bool canPaste() const;
    virtual void editPaste();
    virtual bool isUndoAvailable() const;
    virtual bool isRedoAvailable() const;
    // Adds the jobs' entries for the text at pos and the owner's entries (after a separator).
    virtual void addExtraContextMenuActions(QMenu *menu, const QPoint &pos);
    // The context menu for a viewport position, as the right click shows it; the caller owns it.
    virtual QMenu *buildContextMenu(const QPoint &pos);

    void setListStyle(int style);
    void setVerticalAlignment(int alignment);
    // The style of the list the cursor is in, 0 outside a list.
    int listStyle() const;
    int verticalAlignment() const;
    void removeSelectedText();

    int cursorPosition() const;
    // Drops any selection.
    void setCursorPosition(int position);
    QFont documentDefaultFont() const;
    void setDocumentDefaultFont(const QFont &font);
    // Focuses the editor; a column of 0 or more also puts the cursor that far into the first line (the
    // last with lastLine), crossing line ends and stopping at the end of the text.
    void focusAtColumn(int column, bool lastLine);
    void fitHeightToText();

    // The spelling job follows a document the owner put in place of the old one.
    void renewSpellHighlighter();
    ViewMan::TextJob *spellJob() const;
    // Made on first request; null without a job factory.
    ViewMan::TextJob *speechJob();

public slots:
    void applyHighlighterPenColor(const QColor &color);
    void unsetTextBackgroundColor();
    void resetTextBackgroundColor();
    virtual void editPastePlainText();

signals:
    void editFontFamilyChanged(const QString &family);
    void editFontChanged(const QFont &font, bool valid);
    void editFontSizeChanged(int size);
    void editTextColorChanged(const QColor &color, bool valid);
    void editFontBoldChanged(int bold);
    void editFontItalicChanged(int italic);
    void editFontUnderlineChanged(int underline);
    void editVerticalAlignmentChanged(int alignment);
    void editTextListFormatChanged(int style);
    void returnHit();
    void arrowUpHitAtTop(int column);
    void arrowDownHitAtBottom(int column);
    void selectionChanged(bool hasSelection);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;

private slots:
    void updateEditCache();
    void resetBaseStyle();
    void emitReturnHit();
    void handleTextChanged();
    void handleSelectionChanged();

private:
    void readCacheOfSelection(const QTextCursor &cursor);
    void readCacheAtCursor();

    QString m_family;
    QFont m_font;
    bool m_fontValid = true;
    int m_size = -1;
    QColor m_color;
    bool m_colorValid = true;
    int m_bold = 0;
    int m_italic = 0;
    int m_underline = 0;
    int m_verticalAlignment = 0;
    int m_listStyle = 0;

    QFont m_baseFont;
    QColor m_baseColor;
    bool m_hasBaseStyle = false;

    bool m_returnHitMode = false;
    bool m_arrowNavigation = false;
    bool m_autoFitHeight = false;

    QPointer<ViewMan::TextJob> m_spellJob;
    QPointer<ViewMan::TextJob> m_speechJob;

    struct ExtraEntry
    {
        QString text;
        QPointer<QObject> receiver;
        QByteArray member;
    };
    QList<ExtraEntry> m_extraEntries;
};

} // namespace Velto::TextEditUI
