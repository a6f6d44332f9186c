/*
 * Gives the editing widgets of an idea their common frame: style sheet, colours, zoom, focus and
 * visibility, kept in step with the idea and the text view style. The constructor chooses between
 * two modes. A plain frame takes its name, sheet, focus tracking and one connection per signal at
 * once; a deferred frame keeps two flags and a single catch-all connection until
 * applyDeferredStyle() makes it a styled one. Changes of selection, visibility and colour end in
 * setFrameStyleSheet(), setVisible() or applyColors(). The virtual textEdit() supplies the widget
 * that colours, zoom and focus work on.
 */
#include "textview/ideaeditors/ideaeditorwidget.h"

#include "app/widgetset/texteditcolors.h"
#include "document/core/documentobj.h"
#include "document/core/node.h"
#include "document/ideas/ideanode.h"
#include "document/styles/documentsettings.h"
#include "document/styles/textviewstyle.h"
#include "foundation/features/featuremanager.h"
#include "foundation/text/valuetext.h"
#include "textedit/textedit.h"
#include "widgets/focus/widgetactivationswitcher.h"

#include <QMetaMethod>
#include <QTextCursor>
#include <QTextEdit>
#include <QtGlobal>

namespace Velto::TView {

namespace {

constexpr int subWindowEditingFeature = 139;
// headingIndex() clamps into this many headings, so its results run from 0 to 8.
constexpr int headingCount = 9;
// Beyond the toolkit's own limit a frame would stop growing with its text anyway.
constexpr int largestFrameHeight = 262144;
// The name the frame's sheets select it by; a frame not yet shown has no sheet and no name.
QString frameName()
{
    return QStringLiteral("IdeaEditorWidgetMain");
}

} // namespace

// If the idea is not found, m_node stays null and the frame gets neither style nor connections.
// The other methods therefore test m_node, or the null style that follows from it, before they use
// the idea.
IdeaEditorWidget::IdeaEditorWidget(QWidget *parent, QObject *container, QObject *docContainer,
    Document::Node *rootNode, const QUuid &ideaId, int layer, bool deferStyle)
    : QFrame(parent)
    , m_layer(layer)
    , m_rootNode(rootNode)
    , m_container(container)
    , m_docContainer(docContainer)
    , m_ideaId(ideaId)
    , m_styleDeferred(deferStyle)
{
    m_node = Document::IdeaNode::findIdeaNode(rootNode, ideaId);
    if (!m_node) {
        qWarning("failed to find id node %s", qPrintable(ideaId.toString()));
        return;
    }
    setFrameStyle(0);
    if (Document::TextViewStyle *style = textViewStyle(m_node))
        m_backgroundColor = style->textViewBackgroundColor();
    // The background colour has to be read before this, because the text of the sheet contains it.
    // In deferred mode the call stores only the two flags.
    setFrameStyleSheet(false, false);

    Document::IdeaNode *idea = m_node;
    if (deferStyle) {
        // A frame may be made long after its idea was selected.
        if (idea->isSelected()) {
            m_highlighted = true;
            setFrameStyleSheet(false, true);
        }
        // A frame that holds parts shows only its border and background: it follows the selection,
        // the idea's visibility, and once it is shown the background colour and the focus.
        // One connection takes all the idea's signals: a connection to a named signal gives the idea
        // a table as long as its list of signals (about 1.2 KiB), and there is a frame for every idea.
        static const int allSignalsSlot = staticMetaObject.indexOfSlot("handleIdeaSignal()");
        // Signal index -1 stands for every signal of the sender. The slot takes no arguments, so
        // handleIdeaSignal() finds out which signal came and reads the values from the idea. The
        // return leaves name, height limit and focus tracking to applyDeferredStyle().
        QMetaObject::connect(idea, -1, this, allSignalsSlot, Qt::DirectConnection);
        return;
    }
    setObjectName(frameName());
    setMaximumHeight(largestFrameHeight);
    followFocus();

    // These connections go by signature text, so a mismatch shows only at run time. The slots are
    // reached through virtual calls where a subclass overrides them, as IdeaBodyEditor does to
    // refresh itself on contentsChanged().
    const auto unique = Qt::UniqueConnection;
    connect(idea, SIGNAL(titleChanged(QUuid, QString)), this, SLOT(handleNodeTitleChanged(QUuid, QString)),
        unique);
    connect(idea, SIGNAL(isSelectedChanged(QUuid, bool)), this,
        SLOT(handleNodeIsSelectedChanged(QUuid, bool)), unique);
    connect(idea, SIGNAL(visibilityChanged(QUuid, int, bool)), this,
        SLOT(handleDrawableNodeVisibilityChanged(QUuid, int, bool)), unique);
    connect(idea, SIGNAL(showInTextViewChanged(QUuid, int, bool)), this,
        SLOT(handleDrawableNodeShowInTextViewChanged(QUuid, int, bool)), unique);
    connect(idea, SIGNAL(tipChanged(QUuid, QString)), this,
        SLOT(handleDrawableNodeTipChanged(QUuid, QString)), unique);
    connect(idea, SIGNAL(textColorChanged(QUuid, QColor)), this,
        SLOT(handleDrawableNodeTextColorChanged(QUuid, QColor)), unique);
    connect(idea, SIGNAL(fillColorChanged(QUuid, QColor)), this,
        SLOT(handleDrawableNodeFillColorChanged(QUuid, QColor)), unique);
    connect(idea, SIGNAL(contentsChanged()), this, SLOT(handleIdeaNodeContentsChanged()), unique);
    connect(idea, SIGNAL(typeConverted()), this, SLOT(handleIdeaNodeTypeConverted()), unique);
    connect(idea, SIGNAL(priorityChanged(QUuid, int, int)), this,
        SLOT(handleIdeaNodePriorityChanged(QUuid, int, int)), unique);
    connect(idea, SIGNAL(levelChanged(QUuid, int, int)), this,
        SLOT(handleIdeaNodeLevelChanged(QUuid, int, int)), unique);
    connect(idea, SIGNAL(headingIdChanged(QUuid, int, QString)), this,
        SLOT(handleIdeaNodeHeadingIdChanged(QUuid, int, QString)), unique);
    connect(idea, SIGNAL(showTitleInTextViewChanged(QUuid, int, bool)), this,
        SLOT(handleIdeaNodeShowTitleInTextViewChanged(QUuid, int, bool)), unique);
    connect(idea, SIGNAL(editBodyTextActionSignal(QUuid, int)), this,
        SLOT(handleIdeaNodeEditBodyTextAction(QUuid, int)), unique);

    // Made once per editor, so never twice; a unique connection would compare with every other
    // editor's connection to the one style, which made a view of 10 000 ideas take minutes.
    if (Document::TextViewStyle *style = textViewStyle(idea)) {
        // A new background concerns both the frame and the edit inside it, while the two selection
        // colours concern the edit alone and share one handler.
        connect(style, SIGNAL(textViewBackgroundColorChanged(QColor)), this,
            SLOT(handleTextViewBackgroundColorChanged(QColor)));
        connect(style, SIGNAL(textViewSelectionBackgroundColorChanged(QColor)), this,
            SLOT(handleTextViewColorChanged(QColor)));
        connect(style, SIGNAL(textViewSelectionTextColorChanged(QColor)), this,
            SLOT(handleTextViewColorChanged(QColor)));
    }
    // Such ideas start out hidden, and setPresenting(false) applies the same test, so the end of a
    // presentation does not bring them up.
    if (isSubWindowOnly(idea))
        hide();
}

IdeaEditorWidget::~IdeaEditorWidget() = default;

Document::IdeaNode *IdeaEditorWidget::idea() const
{
    return m_node.data();
}

Document::Node *IdeaEditorWidget::rootNode() const
{
    return m_rootNode.data();
}

Document::DocumentObj *IdeaEditorWidget::ideaDocument() const
{
    return m_node ? Document::DocumentObj::asDocumentObj(m_node->document()) : nullptr;
}

// The new layer is stored before isShown() is asked, so that the answer can depend on it. Setting
// the same layer again leaves the visibility alone.
void IdeaEditorWidget::setLayer(int layer)
{
    if (layer == m_layer)
        return;
    m_layer = layer;
    if (m_node)
        setVisible(isShown());
}

// Column and line are honoured only by the project's own TextEdit; another text edit just takes
// the focus with its cursor where it was.
void IdeaEditorWidget::focusAt(int column, bool lastLine)
{
    QTextEdit *edit = textEdit();
    if (!edit)
        return;
    if (auto *rich = qobject_cast<TextEditUI::TextEdit *>(edit)) {
        rich->focusAtColumn(column, lastLine);
        return;
    }
    edit->setFocus(Qt::OtherFocusReason);
}

// textEdit() is virtual and may make the widget first: in the body editor, zooming builds a text
// that was still waiting.
void IdeaEditorWidget::zoomIn(int steps)
{
    if (m_node && textEdit())
        textEdit()->zoomIn(steps);
}

void IdeaEditorWidget::zoomOut(int steps)
{
    if (m_node && textEdit())
        textEdit()->zoomOut(steps);
}

// During a presentation only the frame of a selected idea is seen, and
// handleNodeIsSelectedChanged() keeps that up to date. A repeated call with the same value changes
// nothing.
void IdeaEditorWidget::setPresenting(bool on)
{
    if (!m_node || on == m_presenting)
        return;
    m_presenting = on;
    setVisible(on ? m_node->isSelected() : !isSubWindowOnly(m_node));
}

void IdeaEditorWidget::applyColors()
{
    QTextEdit *edit = textEdit();
    Document::TextViewStyle *style = textViewStyle(m_node);
    // A style that is not null also proves that m_node is not null, because textViewStyle()
    // answers null for a null idea. The code below relies on that.
    if (!edit || !style)
        return;
    QColor background = style->textViewBackgroundColor();
    // ideaTitlesUseColor() is the master switch, and fill and text colour are then chosen
    // separately: with only the fill on, the background changes and the text keeps its colour.
    if (usesIdeaColors() && style->ideaTitlesUseColor()) {
        if (style->ideaTitlesUseFillColor())
            background = m_node->fillColor();
        if (style->ideaTitlesUseTextColor()) {
            // Merging changes just the foreground of the whole document; fonts, sizes and other
            // character formats stay as they are.
            QTextCharFormat format;
            format.setForeground(m_node->textColor());
            QTextCursor all(edit->document());
            all.select(QTextCursor::Document);
            all.mergeCharFormat(format);
        }
    }
    UIUtil::setTextEditColors(
        edit, background, style->textViewSelectionBackgroundColor(), style->textViewSelectionTextColor());
}

// The rule selects the frame by its object name because QTextEdit is a QFrame too: a rule for
// QFrame alone would also style the edits inside.
QString IdeaEditorWidget::mainStyleSheet(bool highlighted) const
{
    const QString color = UIUtil::htmlColorName(m_backgroundColor);
    if (highlighted)
        return QStringLiteral("QFrame#IdeaEditorWidgetMain { border-width: 1px; padding: 0px; border-style: "
                              "solid; border-color: blue;background-color: %1}")
            .arg(color);
    return QStringLiteral(
        "QFrame#IdeaEditorWidgetMain { border-width: 1px; padding: 0px; background-color: %1}")
        .arg(color);
}

QString IdeaEditorWidget::normalStyleSheet(bool highlighted) const
{
    const QString color = UIUtil::htmlColorName(m_backgroundColor);
    if (highlighted)
        return QStringLiteral("QFrame#IdeaEditorWidgetNormal { border-width: 1px;padding: 0px; border-style: "
                              "solid; border-color: blue; background-color: %1}")
            .arg(color);
    return QStringLiteral(
        "QFrame#IdeaEditorWidgetNormal { border-width: 1px; padding: 0px; background-color: %1}")
        .arg(color);
}

// A deferred frame has no sheet set yet, so the text is composed from the two flags; afterwards
// the widget's own sheet is the answer.
QString IdeaEditorWidget::frameStyleSheet() const
{
    if (!m_styleDeferred)
        return styleSheet();
    return m_deferredNormal ? normalStyleSheet(m_deferredHighlight) : mainStyleSheet(m_deferredHighlight);
}

void IdeaEditorWidget::setFrameStyleSheet(bool normal, bool highlighted)
{
    if (m_styleDeferred) {
        // Only which sheet is kept: the text is made when the frame is first shown, from the
        // background colour then, which every change of the colour sets here again.
        m_deferredNormal = normal;
        m_deferredHighlight = highlighted;
    } else {
        setStyleSheet(normal ? normalStyleSheet(highlighted) : mainStyleSheet(highlighted));
    }
}

// Turns a deferred frame into a styled one. The work is done once: later calls find
// m_styleDeferred false, so neither the style connection nor the focus tracking is doubled.
void IdeaEditorWidget::applyDeferredStyle()
{
    if (!m_styleDeferred)
        return;
    // The colour may have changed while the frame was not shown.
    if (Document::TextViewStyle *style = textViewStyle(m_node)) {
        m_backgroundColor = style->textViewBackgroundColor();
        connect(style, &Document::TextViewStyle::textViewBackgroundColorChanged, this,
            &IdeaEditorWidget::handleTextViewBackgroundColorChanged);
    }
    // Must be fetched while m_styleDeferred is still true. Once it is false, frameStyleSheet()
    // returns the widget's current sheet, which has not been set yet, and the stored flags would
    // be lost.
    const QString sheet = frameStyleSheet();
    m_styleDeferred = false;
    // The name goes in before the sheet, whose selector looks for it.
    setObjectName(frameName());
    setStyleSheet(sheet);
    setMaximumHeight(largestFrameHeight);
    followFocus();
}

// The slots are given by name but are virtual, so in an IdeaEditor its own handleOnActivated()
// runs and also has the body's content made.
void IdeaEditorWidget::followFocus()
{
    new UIUtil::WidgetActivationSwitcher(
        this, this, this, SLOT(handleOnActivated()), SLOT(handleOnDeactivated()), true);
}

// Levels count from 1 and indexes from 0: level 1 gives 0 and level 9 gives 8. Level 0 is raised
// to index 0, level 12 is held at 8, and a null idea counts as level 1.
int IdeaEditorWidget::headingIndex(const Document::IdeaNode *idea, int layer)
{
    const int level = idea ? idea->level(layer) : 1;
    return qBound(0, level - 1, headingCount - 1);
}

// Null when the idea, its settings or the style is missing. Callers then use a default, such as
// Arial or black, or do nothing.
Document::TextViewStyle *IdeaEditorWidget::textViewStyle(const Document::IdeaNode *idea)
{
    Document::DocumentSettings *settings = idea ? idea->documentSettings() : nullptr;
    return settings ? settings->textViewStyle() : nullptr;
}

// Both the kind of idea and the feature count: with the feature off, hyperlink and reference ideas
// are treated like the others.
bool IdeaEditorWidget::isSubWindowOnly(const Document::IdeaNode *idea)
{
    if (!idea)
        return false;
    const int kind = idea->subtype();
    return (kind == Document::IdeaNode::HyperlinkIdea || kind == Document::IdeaNode::ReferenceIdea)
        && FeatureMan::FeatureManager::isFeatureEnabled(subWindowEditingFeature);
}

// A size of 0.4 is raised to 1 by the first branch and a size of 0 by the second, while 12 stays.
// A font sized in pixels reports -1 and passes both tests unchanged.
QFont IdeaEditorWidget::titleFont(const Document::IdeaNode *idea, int layer)
{
    Document::TextViewStyle *style = textViewStyle(idea);
    QFont font
        = style ? style->textViewHeadingFont(headingIndex(idea, layer)) : QFont(QStringLiteral("Arial"));
    // A damaged file may carry a size of 0; the editor still has to show the title.
    if (font.pointSizeF() > 0 && font.pointSizeF() < 1)
        font.setPointSizeF(1);
    else if (font.pointSize() == 0)
        font.setPointSize(1);
    return font;
}

QColor IdeaEditorWidget::titleColor(const Document::IdeaNode *idea, int layer)
{
    Document::TextViewStyle *style = textViewStyle(idea);
    return style ? style->textViewHeadingColor(headingIndex(idea, layer)) : QColor(Qt::black);
}

bool IdeaEditorWidget::paragraphStructureShown(const Document::IdeaNode *idea)
{
    Document::TextViewStyle *style = textViewStyle(idea);
    return style && style->showParagraphStructure();
}

// The idea only leads to the style. The setting belongs to that style, so it changes for every
// idea that shares it.
void IdeaEditorWidget::showParagraphStructureOf(const Document::IdeaNode *idea, bool on)
{
    if (Document::TextViewStyle *style = textViewStyle(idea))
        style->setShowParagraphStructure(on);
}

// m_highlighted is left alone here and in handleOnDeactivated(): it remembers whether the idea is
// selected, not where the focus is.
void IdeaEditorWidget::handleOnActivated()
{
    setFrameStyleSheet(true, true);
    emit stateChanged();
}

void IdeaEditorWidget::handleOnDeactivated()
{
    setFrameStyleSheet(true, false);
    emit stateChanged();
}

// The selection is also kept in m_highlighted, because a later change of the background colour
// rebuilds the sheet from it.
void IdeaEditorWidget::handleNodeIsSelectedChanged(const QUuid &, bool selected)
{
    m_highlighted = selected;
    setFrameStyleSheet(false, selected);
    if (m_presenting)
        setVisible(selected);
}

// The layer sent with the signal is not compared. The flags are read again for m_layer, so a
// change on another layer merely sets the same visibility once more.
void IdeaEditorWidget::handleDrawableNodeVisibilityChanged(const QUuid &, int, bool)
{
    updateVisibilityFromFlags();
}

void IdeaEditorWidget::handleDrawableNodeShowInTextViewChanged(const QUuid &, int, bool)
{
    updateVisibilityFromFlags();
}

void IdeaEditorWidget::handleIdeaSignal()
{
    // Method indexes belong to the class, not to an object, so one lookup serves all frames.
    // Inherited signals keep their index in derived classes, which makes them comparable with
    // senderSignalIndex().
    static const int selected = QMetaMethod::fromSignal(&Document::Node::isSelectedChanged).methodIndex();
    static const int visibility
        = QMetaMethod::fromSignal(&Document::DrawableNode::visibilityChanged).methodIndex();
    static const int shownInTextView
        = QMetaMethod::fromSignal(&Document::DrawableNode::showInTextViewChanged).methodIndex();
    const int signal = senderSignalIndex();
    // The catch-all connection also delivers signals of no interest here, destroyed() among them,
    // so the idea must be known to exist before it is read.
    if (!m_node || sender() != m_node)
        return;
    // The signal's own arguments do not reach this slot, so the selection is asked from the idea.
    if (signal == selected)
        handleNodeIsSelectedChanged(m_ideaId, m_node->isSelected());
    else if (signal == visibility || signal == shownInTextView)
        updateVisibilityFromFlags();
}

// Both flags must hold on m_layer. The call to setVisible() is virtual, so an IdeaEditor only
// records the wish and leaves the showing to its column.
void IdeaEditorWidget::updateVisibilityFromFlags()
{
    if (m_node)
        setVisible(m_node->showInTextView(m_layer) && m_node->isVisible(m_layer));
}

void IdeaEditorWidget::handleTextViewColorChanged(const QColor &)
{
    applyColors();
}

void IdeaEditorWidget::handleTextViewBackgroundColorChanged(const QColor &color)
{
    // The frame follows the style too, not only the text edits inside it.
    m_backgroundColor = color;
    // The sheet is built from m_backgroundColor, so the new colour must already be stored.
    // m_highlighted keeps the blue border on the frame of a selected idea.
    setFrameStyleSheet(false, m_highlighted);
    applyColors();
}

} // namespace Velto::TView
