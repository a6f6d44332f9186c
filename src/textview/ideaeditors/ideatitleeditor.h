#pragma once

#include "app/opman/opstackuicontainer.h"
#include "app/viewman/managedfocusview.h"
#include "app/views/dictionaryview.h"
#include "app/views/editview.h"
#include "textview/ideaeditors/ideaeditorwidget.h"

namespace Velto::TextEditUI {
class TextEdit;
}

namespace Velto::TView {

// The title of one idea in the editable text view: plain text in the heading font and colour of the
// idea's level. Typing stays in the editor until the focus leaves it; then the title is written to the
// idea as one undo step. Its format commands change the heading style of the idea's level, so every
// title of that level follows.
class IdeaTitleEditor : public IdeaEditorWidget,
                        public EditMan::EditView,
                        public OpMan::OpStackUIContainer,
                        public SpellMan::DictionaryView,
                        public ViewMan::ManagedFocusView
{
    Q_OBJECT

public:
    IdeaTitleEditor(QWidget *parent, QObject *container, QObject *docContainer, Document::Node *rootNode,
        const QUuid &ideaId, int layer);
    ~IdeaTitleEditor() override;

    // The text edit is made when first asked for (and by ensureContent()): a long document opens
    // without a text edit per title.
    QTextEdit *textEdit() const override;
    TextEditUI::TextEdit *edit() const;
    // The text edit as far as it is made; never makes it.
    TextEditUI::TextEdit *builtEdit() const { return m_edit.data(); }
    void ensureContent();
    // The height of a one-line title in the font, as the made title would have it.
    static int standInHeight(const QFont &font);
    bool usesIdeaColors() const override { return true; }
    bool isShown() const override;

    // EditView
    bool canCopy() override { return true; }
    void editCopy() override;
    bool canPaste() override { return true; }
    void editPaste() override;
    bool canCut() override { return true; }
    void editCut() override;
    bool canDelete() override { return true; }
    void editDelete() override;
    bool canExpand() override { return true; }
    void editExpand() override { increaseFontSize(); }
    bool canShrink() override { return true; }
    void editShrink() override { decreaseFontSize(); }
    bool canSelectAll() override { return true; }
    void editSelectAll() override;
    bool hasSelection() override;
    bool canPasteMimeData(const QMimeData *mime) override;
    bool canFormatText() override { return true; }
    EditMan::FontState currentFont() override;
    QString currentFontFamily() override;
    int currentFontPointSize() override;
    EditMan::ColorState currentTextColor() override;
    int currentFontBold() override;
    int currentFontItalic() override;
    int currentFontUnderline() override;
    void setCurrentFont(const QFont &font) override;
    void setFontFamily(const QString &family) override;
    using EditMan::EditView::setFontBold;
    using EditMan::EditView::setFontItalic;
    using EditMan::EditView::setFontUnderline;
    void setFontBold(bool bold) override;
    void setFontItalic(bool italic) override;
    void setFontUnderline(bool underline) override;
    void setFontPointSize(int size) override;
    void setTextColor(const QColor &color) override;
    void increaseFontSize() override;
    void decreaseFontSize() override;
    bool canShowParagraphStructure() override { return true; }
    // Commits the title first: the marks change the layout of every text.
    void setShowParagraphStructure(bool on) override;
    bool showParagraphStructure() override { return paragraphStructureShown(idea()); }

    // DictionaryView: the looked-up word goes in as plain text at the cursor.
    bool isTextIdea() const override { return idea() != nullptr; }
    bool insertWord(const QString &word) override;
    QString selectedText() const override;

    // OpStackContainer: the document's stack.
    VeltoUtil::OperationStack *opStack() override;
    void connectStack() override { }
    void checkConsistency(bool force) override;
    void clearStack() override;

signals:
    void selectionChanged();
    void textChanged();
    void cursorPositionChanged();
    void selectionChanged(bool hasSelection);

public slots:
    void handleTextViewHeadingFontChanged(int, const QFont &) { refresh(); }
    void handleTextViewHeadingColorChanged(int, const QColor &) { refresh(); }
    void handleIdeaTitlesUseColorChanged(bool) { refresh(); }
    void handleIdeaTitlesUseTextColorChanged(bool) { refresh(); }
    void handleIdeaTitlesUseFillColorChanged(bool) { refresh(); }
    void setSafe() override;
    void refresh() override;
    void handleOnActivated() override;
    void handleOnDeactivated() override;
    void handleNodeTitleChanged(const QUuid &, const QString &title) override;
    void handleIdeaNodeLevelChanged(const QUuid &, int layer, int) override;
    void handleIdeaNodeShowTitleInTextViewChanged(const QUuid &, int layer, bool) override;
    void handleDrawableNodeTipChanged(const QUuid &, const QString &tip) override;
    void handleDrawableNodeTextColorChanged(const QUuid &, const QColor &) override { refresh(); }
    void handleDrawableNodeFillColorChanged(const QUuid &, const QColor &) override { refresh(); }
    void hideTitle();

protected:
    void focusInEvent(QFocusEvent *event) override;

private:
    // Changes the heading font of the idea's level; nothing without the idea's text view style.
    template <typename Change> void changeHeadingFont(Change change);

    QPointer<TextEditUI::TextEdit> m_edit;
};

} // namespace Velto::TView
