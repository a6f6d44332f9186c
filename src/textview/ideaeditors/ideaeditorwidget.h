#pragma once

#include <QColor>
#include <QFrame>
#include <QPointer>
#include <QUuid>

class QTextEdit;

namespace Velto::Document {
class DocumentObj;
class IdeaNode;
class Node;
class TextViewStyle;
} // namespace Velto::Document

namespace Velto::TView {

// The frame shared by an idea editor of the editable text view and its parts (heading number, title,
// body). It binds the frame to one idea on one layer, follows the idea's signals and the text view
// style's colours, and draws the idea's selection as a border. A frame whose idea is gone does nothing.
class IdeaEditorWidget : public QFrame
{
    Q_OBJECT

public:
    // A frame made with `deferStyle` holds other parts: it takes its style sheet and follows the focus
    // only once applyDeferredStyle() is called, and it follows only the idea's signals that change
    // the frame itself. Polishing a style sheet and connecting by name are most of what a frame costs,
    // and a long view shows few of its frames.
    IdeaEditorWidget(QWidget *parent, QObject *container, QObject *docContainer, Document::Node *rootNode,
        const QUuid &ideaId, int layer, bool deferStyle = false);
    ~IdeaEditorWidget() override;

    Document::IdeaNode *idea() const;
    QUuid ideaId() const { return m_ideaId; }
    int layer() const { return m_layer; }
    QObject *container() const { return m_container.data(); }
    QObject *docContainer() const { return m_docContainer.data(); }
    Document::Node *rootNode() const;
    bool isPresenting() const { return m_presenting; }
    // The idea's document; null once the idea is gone.
    Document::DocumentObj *ideaDocument() const;

    virtual void setLayer(int layer);
    virtual QTextEdit *textEdit() const { return nullptr; }
    virtual bool usesIdeaColors() const { return false; }
    // Focus on the part's text, `column` characters into its first (or last) line; -1 keeps the cursor.
    virtual void focusAt(int column, bool lastLine);
    virtual bool isShown() const = 0;
    virtual void zoomIn(int steps);
    virtual void zoomOut(int steps);

    // Shows only selected ideas while on; off again, every frame not edited in a sub-window shows.
    void setPresenting(bool on);
    void applyColors();
    QString mainStyleSheet(bool highlighted) const;
    QString normalStyleSheet(bool highlighted) const;
    // The style sheet the frame has, or takes once its style is no longer deferred.
    QString frameStyleSheet() const;
    void applyDeferredStyle();

    // The style's heading index for the idea's level on the layer, within the style's nine headings.
    static int headingIndex(const Document::IdeaNode *idea, int layer);
    // The text view style of the idea's document; null without one.
    static Document::TextViewStyle *textViewStyle(const Document::IdeaNode *idea);
    // Hyperlink and reference ideas are edited only in their own windows while those are on.
    static bool isSubWindowOnly(const Document::IdeaNode *idea);
    // The heading font and colour of the idea's level; a font below 1 pt is shown at 1 pt.
    static QFont titleFont(const Document::IdeaNode *idea, int layer);
    static QColor titleColor(const Document::IdeaNode *idea, int layer);
    // The paragraph marks of the idea's text view style; off without a style.
    static bool paragraphStructureShown(const Document::IdeaNode *idea);
    static void showParagraphStructureOf(const Document::IdeaNode *idea, bool on);

signals:
    void stateChanged();
    void ensureVisible(const QRect &rect);
    void nextEditor();
    void nextEditor(int column);
    void previousEditor(int column);

public slots:
    virtual void handleOnActivated();
    virtual void handleOnDeactivated();
    virtual void refresh() = 0;
    virtual void setSafe() = 0;
    virtual void showActualContent() { }
    virtual void handleNodeTitleChanged(const QUuid &, const QString &) { }
    virtual void handleNodeIsSelectedChanged(const QUuid &, bool selected);
    virtual void handleDrawableNodeVisibilityChanged(const QUuid &, int, bool);
    virtual void handleDrawableNodeShowInTextViewChanged(const QUuid &, int, bool);
    virtual void handleDrawableNodeTipChanged(const QUuid &, const QString &) { }
    virtual void handleDrawableNodeTextColorChanged(const QUuid &, const QColor &) { }
    virtual void handleDrawableNodeFillColorChanged(const QUuid &, const QColor &) { }
    virtual void handleIdeaNodeContentsChanged() { }
    virtual void handleIdeaNodeTypeConverted() { }
    virtual void handleIdeaNodeLevelChanged(const QUuid &, int, int) { }
    virtual void handleIdeaNodePriorityChanged(const QUuid &, int, int) { }
    virtual void handleIdeaNodeHeadingIdChanged(const QUuid &, int, const QString &) { }
    virtual void handleIdeaNodeShowTitleInTextViewChanged(const QUuid &, int, bool) { }
    virtual void handleIdeaNodeEditBodyTextAction(const QUuid &, int) { }
    virtual void handleTextViewColorChanged(const QColor &);
    virtual void handleTextViewBackgroundColorChanged(const QColor &color);
    void emitEnsureVisible(const QRect &rect) { emit ensureVisible(rect); }

protected:
    // The frame's sheet: the normal one or the main one, highlighted or not.
    void setFrameStyleSheet(bool normal, bool highlighted);

private slots:
    // Every signal of the idea, for a frame that holds parts: it follows only a few of them.
    void handleIdeaSignal();

private:
    void updateVisibilityFromFlags();
    // Activation and deactivation as the focus enters and leaves the frame.
    void followFocus();

    int m_layer;
    QPointer<Document::IdeaNode> m_node;
    QPointer<Document::Node> m_rootNode;
    QPointer<QObject> m_container;
    QPointer<QObject> m_docContainer;
    QUuid m_ideaId;
    QColor m_backgroundColor = Qt::white;
    bool m_presenting = false;
    bool m_highlighted = false;
    bool m_styleDeferred = false;
    bool m_deferredNormal = false;
    bool m_deferredHighlight = false;
};

} // namespace Velto::TView
