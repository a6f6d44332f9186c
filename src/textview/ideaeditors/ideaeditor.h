#pragma once

#include "textview/ideaeditors/ideaeditorwidget.h"

namespace Velto::TView {

class IdeaBodyEditor;
class IdeaHeadingIdView;
class IdeaTitleEditor;

// The editor of one idea in the editable text view: heading number and title side by side above the
// body. It hands the keyboard from part to part (Return and Down leave the title for the body, Up at
// the body's top goes back) and asks the view for the neighbouring idea editors at its ends. The focus
// anywhere inside selects the idea, so the map follows the text. In a long view most editors are never
// seen: an editor makes its parts and takes its style sheet only when first shown or asked for a part,
// and inside the view's column it is seen only near the visible part (isShownInView() tells whether it
// would be seen there).
class IdeaEditor : public IdeaEditorWidget
{
    Q_OBJECT

public:
    IdeaEditor(QWidget *parent, QObject *container, QObject *docContainer, Document::Node *rootNode,
        const QUuid &ideaId, int layer);
    ~IdeaEditor() override;

    // The parts, made when first asked for.
    IdeaHeadingIdView *headingIdView() const;
    IdeaTitleEditor *titleEditor() const;
    IdeaBodyEditor *bodyEditor() const;
    QTextEdit *titleTextEdit() const;
    // Makes the body's text widget when it still waits to be made.
    QTextEdit *bodyTextEdit() const;
    // The body's text widget as far as it is made.
    QTextEdit *builtBodyTextEdit() const;

    void setLayer(int layer) override;
    // From the bottom: the body's last line; otherwise the title's first line.
    void focusAt(int column, bool fromBottom) override;
    bool isShown() const override;
    // Whether the editor is to be seen in the view; inside the view's column it is really shown only
    // near the visible part.
    bool isShownInView() const { return m_shownInView; }
    void setVisible(bool visible) override;
    // Shows or hides the frame itself: the column's side of setVisible().
    void setShownInColumn(bool shown);
    // Makes the parts (stand-ins until ensureContent()) and applies the frame's style.
    void ensureParts();
    bool hasParts() const { return m_partsMade; }
    // The height a never shown editor is taken to have: a one-line title, or nothing when not seen.
    int estimatedHeight() const;
    // The same for an idea that has no editor yet, on the layer.
    static int estimatedHeightOf(const Document::IdeaNode *idea, int layer);
    // Whether an editor of the idea, made now, would be seen in the view.
    static bool shownInViewOf(const Document::IdeaNode *idea, int layer, bool presenting);
    // False when an editor not made yet would find no match of `text` in the idea; true when it may.
    static bool ideaMayHoldMatch(const Document::IdeaNode *idea, const QString &text, int flags);
    void zoomIn(int steps) override;
    void zoomOut(int steps) override;
    void resetBodyTextBackgroundColor();
    // Whether a part still waits for its text widgets, and making them: the parts stand in until
    // they come near the visible part of the view or are first asked for.
    bool hasPendingContent() const;
    // False when the idea holds no match of `text` in its title or text; true when it may, or when the
    // editor's edits are made (they are searched then).
    bool mayHoldMatch(const QString &text, int flags) const;
    void ensureContent();

    // Find over the title and then the body (FindMan::FindHow bits). Highlight-all answers the number
    // of matches; otherwise 1 when a match became the selection of one part, 0 to go on with the next
    // idea editor. A search starts fresh from the title whenever neither part holds a selection.
    bool canFind() const;
    int find(const QString &text, int flags);
    void clearFindHighlights();

signals:
    void anchorClicked(const QString &href);
    void anchorClicked(const QUuid &id);
    void anchorDoubleClicked(const QUuid &id);
    void nextIdeaEditor(const QUuid &id, int column);
    void previousIdeaEditor(const QUuid &id, int column);
    void ensureVisible(const QUuid &id, const QRect &rect);
    void selectionChanged(bool hasSelection);
    void resetAllTextBackgroundColor();

public slots:
    void refresh() override;
    void setSafe() override;
    void handleOnActivated() override;

private slots:
    void focusOnBodyEdit();
    void focusOnBodyEdit(int column);
    void focusOnTitleEdit(int column);
    void emitNextIdeaEditor(int column);
    void emitPreviousIdeaEditor(int column);

private:
    // A part's rectangle in the idea editor's coordinates.
    void emitPartEnsureVisible(QWidget *part, const QRect &rect);
    // Selects the next or previous match from the edit's cursor and shows it; false when none.
    bool findIn(QTextEdit *edit, const QString &text, int flags);

    QPointer<IdeaHeadingIdView> m_headingIdView;
    QPointer<IdeaTitleEditor> m_titleEditor;
    QPointer<IdeaBodyEditor> m_bodyEditor;
    // The layer the parts show (the editor keeps the one it was made on).
    int m_partsLayer;
    bool m_partsMade = false;
    bool m_shownInView = true;
    int m_zoomSteps = 0;
};

} // namespace Velto::TView
