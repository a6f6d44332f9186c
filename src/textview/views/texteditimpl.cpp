#include "textview/views/texteditimpl.h"

#include "app/container/container.h"
#include "document/core/documentobj.h"
#include "document/core/layerednode.h"
#include "document/core/rootnode.h"
#include "document/ideas/headingidbatch.h"
#include "document/ideas/ideanode.h"
#include "document/ideas/ideanodeiterators.h"
#include "document/links/linknode.h"
#include "document/undo/documentundostack.h"
#include "icons/pixmapdatabase.h"
#include "richtext/openurl.h"
#include "textedit/textedit.h"
#include "textview/ideaeditors/ideabodyeditor.h"
#include "textview/ideaeditors/ideaeditor.h"
#include "textview/textviewimpl.h"
#include "textview/views/editorcolumn.h"
#include "textview/views/texteditscrollarea.h"
#include "widgets/animation/mousecursorhandle.h"
#include "widgets/animation/smoothscrollareaanimation.h"
#include "widgets/animation/variantanimation.h"

#include <QCoreApplication>
#include <QGestureEvent>
#include <QLayout>
#include <QScrollBar>
#include <QSet>
#include <QSwipeGesture>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace Velto::TView {

namespace {

using Document::IdeaNode;

// The editors whose parts are made in one pass over the visible part of the view.
constexpr int contentBatch = 40;

// Appends the idea and, depth first in neighbour order, the ideas below it; each idea once.
void collectTree(IdeaNode *idea, int layer, QVector<QUuid> &order, Document::UuidTable<bool> &seen)
{
    QVector<IdeaNode *> stack { idea };
    // Depth first without recursion: a deep chain of ideas must not exhaust the stack.
    while (!stack.isEmpty()) {
        IdeaNode *current = stack.takeLast();
        if (!current || seen.contains(current->id()) || !TextEditImpl::hasEditorHere(current))
            continue;
        seen.insertNew(current->id(), true);
        order.append(current->id());
        QVector<IdeaNode *> neighbours;
        for (Document::IdeaNodeNeighbourIterator it = current->neighbourIterator(layer); !it.atEnd();
             it.next())
            neighbours.append(it.current());
        for (auto rit = neighbours.crbegin(); rit != neighbours.crend(); ++rit)
            stack.append(*rit);
    }
}

} // namespace

TextEditImpl::TextEditImpl(QWidget *parent, const char *name, Qt::WindowFlags flags,
    VeltoBase::Container *container, DocLib::Doc *doc)
    : DocWindowMan::DocViewFrame(parent, name, flags, container, true)
    , TextView(container)
    , EditMan::EditView(container)
    , DocLib::DocContainer(doc, DocLib::Doc::ViewFrame)
    , PrintMan::PrintView(container)
    , CameraMan::CameraView(container)
    , DockWidgetMan::DockView(container)
    , SpeechMan::SpeechView(container)
    , SpellMan::SpellView(container)
    , FindMan::FindView(container)
    , IdeaStatusMan::IdeaStatusView(container)
    , OpMan::OpStackUIContainer(container)
    , RealCameraMan::RealCameraView(container)
    , ViewMan::ManagedFocusView(container)
{
    if (!name)
        setObjectName(QStringLiteral("TextEditImpl"));
    CameraMan::CameraView::trackFocus(this, this, true);
    PrintMan::PrintView::trackFocus(this, this);
    DockWidgetMan::DockView::trackFocus(this, this, 1);
    SpellMan::SpellView::trackFocus(this, this, true);
    SpeechMan::SpeechView::trackFocus(this, this, true);
    TextView::trackFocus(this, this, true);
    OpMan::OpStackUIContainer::registerFocusWidgets(this, this, true);
    EditMan::EditView::trackFocus(this, this, true);
    FindMan::FindView::trackFocus(this, this, true);
    IdeaStatusMan::IdeaStatusView::trackFocus(this, this, true);
    RealCameraMan::RealCameraView::trackFocus(this, this, true);
    ViewMan::ManagedFocusView::trackFocus(this, this, 1);
    if (IconDB::PixmapDatabase *pixmaps = IconDB::PixmapDatabaseImpl::Instance())
        m_icon = pixmaps->pixmap(QStringLiteral("TextView"));

    m_scrollArea = new TextEditScrollArea(this);
    connect(m_scrollArea, &TextEditScrollArea::delta, this, &TextEditImpl::handleWheelDelta);
    m_scrollAnimation = new UIUtil::SmoothScrollAreaAnimation(m_scrollArea, this);
    connect(m_scrollArea, &TextEditScrollArea::scrollTo, m_scrollAnimation,
        qOverload<int, int, bool>(&UIUtil::SmoothScrollAreaAnimation::scrollTo));
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scrollArea);

    m_column = new EditorColumn(m_scrollArea);
    m_column->setMaker([this](const QUuid &id) { return makeEditor(id); },
        [this](const QUuid &id) { return IdeaEditor::shownInViewOf(ideaById(id), m_layer, m_presenting); },
        [this](const QUuid &id) { return IdeaEditor::estimatedHeightOf(ideaById(id), m_layer); });
    m_scrollArea->setWidget(m_column);

    // Bodies are made as they come near the visible part; once per turn of the event loop, after
    // the layout has placed what the last round made.
    m_contentTimer = new QTimer(this);
    m_contentTimer->setSingleShot(true);
    m_contentTimer->setInterval(0);
    connect(m_contentTimer, &QTimer::timeout, this, &TextEditImpl::makeContentNearViewport);
    m_rebuildTimer = new QTimer(this);
    m_rebuildTimer->setSingleShot(true);
    m_rebuildTimer->setInterval(0);
    connect(m_rebuildTimer, &QTimer::timeout, this, &TextEditImpl::rebuildAfterStep);
    connect(
        m_scrollArea->verticalScrollBar(), &QScrollBar::valueChanged, this, &TextEditImpl::scheduleContent);
    connect(
        m_scrollArea->verticalScrollBar(), &QScrollBar::rangeChanged, this, &TextEditImpl::scheduleContent);
    connect(m_column, &EditorColumn::shownChanged, this, &TextEditImpl::scheduleContent);
    connect(m_column, &EditorColumn::shownChanged, this, &TextEditImpl::followAim);
    connect(m_column, &EditorColumn::partsMade, this, &TextEditImpl::connectEditor);
    connect(m_scrollAnimation->animation(), &QAbstractAnimation::finished, this, &TextEditImpl::followAim);

    grabGesture(Qt::PinchGesture);
    grabGesture(Qt::PanGesture);
    grabGesture(Qt::SwipeGesture);

    attachDocument(nullptr, doc);
}

TextEditImpl::~TextEditImpl() = default;

bool TextEditImpl::hasEditorHere(const Document::IdeaNode *idea)
{
    return idea && !IdeaEditorWidget::isSubWindowOnly(idea);
}

QVector<QUuid> TextEditImpl::ideaOrder(Document::Node *documentNode, int layer, QVector<QUuid> *lone)
{
    QVector<QUuid> order;
    if (!documentNode)
        return order;
    QVector<IdeaNode *> centrals;
    for (Document::Node *child : documentNode->childNodes()) {
        IdeaNode *idea = IdeaNode::toIdeaNode(child);
        if (idea && idea->isVisibleCentralIdea(layer))
            centrals.append(idea);
    }
    // Flat tables, here and in the column's placing: a set of nodes made and freed one per idea on
    // every rebuild left the heap that many small free blocks, which the next edit's first
    // allocations paid for.
    Document::UuidTable<bool> seen;
    seen.reserve(documentNode->childNodes().size());
    // The ideas standing alone with their titles, each read once: a text idea's is made from its whole
    // text, and a sort would ask for it at every comparison.
    QVector<QPair<QString, IdeaNode *>> titled;
    for (IdeaNode *central : centrals) {
        if (central->hasLinkedIdea(layer))
            collectTree(central, layer, order, seen);
        else if (hasEditorHere(central))
            titled.append({ central->title(), central });
    }
    // Exact character order: upper-case titles before lower-case ones.
    std::stable_sort(titled.begin(), titled.end(),
        [](const QPair<QString, IdeaNode *> &a, const QPair<QString, IdeaNode *> &b) {
            return a.first < b.first;
        });
    for (const QPair<QString, IdeaNode *> &entry : titled) {
        IdeaNode *idea = entry.second;
        if (seen.insertNew(idea->id(), true)) {
            order.append(idea->id());
            if (lone)
                lone->append(idea->id());
        }
    }
    return order;
}

IdeaEditor *TextEditImpl::editorFor(const QUuid &id) const
{
    if (IdeaEditor *editor = madeEditorFor(id))
        return editor;
    return m_slots.contains(id) ? const_cast<TextEditImpl *>(this)->makeEditor(id) : nullptr;
}

IdeaEditor *TextEditImpl::madeEditorFor(const QUuid &id) const
{
    const int slot = m_slots.value(id, -1);
    return slot >= 0 ? m_editors.at(slot) : nullptr;
}

QVector<IdeaEditor *> TextEditImpl::editors() const
{
    QVector<IdeaEditor *> editors;
    editors.reserve(m_ideas.size());
    for (const QUuid &id : m_ideas)
        editors.append(id.isNull() ? nullptr : editorFor(id));
    return editors;
}

QVector<IdeaEditor *> TextEditImpl::orderedEditors() const
{
    dropGoneFromOrder();
    QVector<IdeaEditor *> editors;
    editors.reserve(m_order.size());
    for (const QUuid &id : m_order)
        editors.append(editorFor(id));
    return editors;
}

IdeaEditor *TextEditImpl::firstEditor() const
{
    for (const QUuid &id : m_ideas) {
        if (!id.isNull())
            return editorFor(id);
    }
    return nullptr;
}

IdeaEditor *TextEditImpl::lastEditor() const
{
    for (auto it = m_ideas.crbegin(); it != m_ideas.crend(); ++it) {
        if (!it->isNull())
            return editorFor(*it);
    }
    return nullptr;
}

void TextEditImpl::dropGoneFromOrder() const
{
    if (m_goneFromOrder.isEmpty())
        return;
    ++m_goneDrops;
    const auto gone = [this](const QUuid &id) { return m_goneFromOrder.contains(id); };
    m_order.erase(std::remove_if(m_order.begin(), m_order.end(), gone), m_order.end());
    m_appliedOrder.erase(
        std::remove_if(m_appliedOrder.begin(), m_appliedOrder.end(), gone), m_appliedOrder.end());
    m_goneFromOrder.clear();
}

QUuid TextEditImpl::orderedNeighbour(int at, bool forward) const
{
    if (at < 0)
        return QUuid();
    const int step = forward ? 1 : -1;
    for (int i = at + step; i >= 0 && i < m_order.size(); i += step) {
        if (!m_order.at(i).isNull())
            return m_order.at(i);
    }
    return QUuid();
}

IdeaEditor *TextEditImpl::nextEditor(IdeaEditor *editor) const
{
    dropGoneFromOrder();
    const QUuid next = editor ? orderedNeighbour(m_order.indexOf(editor->ideaId()), true) : QUuid();
    return next.isNull() ? nullptr : editorFor(next);
}

IdeaEditor *TextEditImpl::previousEditor(IdeaEditor *editor) const
{
    dropGoneFromOrder();
    const QUuid previous = editor ? orderedNeighbour(m_order.indexOf(editor->ideaId()), false) : QUuid();
    return previous.isNull() ? nullptr : editorFor(previous);
}

QScrollArea *TextEditImpl::editorScrollArea() const
{
    return m_scrollArea;
}

void TextEditImpl::finishEditing()
{
    // Typed titles are written to their ideas before the window saves or closes.
    for (IdeaEditor *editor : m_editors) {
        if (editor)
            editor->setSafe();
    }
}

QAbstractScrollArea *TextEditImpl::scrollArea()
{
    return m_scrollArea;
}

QString TextEditImpl::viewName()
{
    return tr("Text View");
}

QPixmap TextEditImpl::viewPixmap()
{
    return m_icon;
}

void TextEditImpl::refreshDoc()
{
    // Rebuilding the editors here would drop what is typed but not yet written to the ideas.
    finishEditing();
}

void TextEditImpl::docChanged(DocLib::Doc *oldDoc, DocLib::Doc *newDoc)
{
    attachDocument(oldDoc, newDoc);
}

Document::IdeaNode *TextEditImpl::ideaById(const QUuid &id) const
{
    return m_documentNode ? IdeaNode::toIdeaNode(m_documentNode->childById(id)) : nullptr;
}

void TextEditImpl::attachDocument(DocLib::Doc *oldDoc, DocLib::Doc *newDoc)
{
    if (m_document)
        disconnect(m_document, nullptr, this, nullptr);
    if (m_documentNode)
        disconnect(m_documentNode, nullptr, this, nullptr);
    if (auto *old = Document::DocumentObj::asDocumentObj(oldDoc); old && old->root())
        disconnect(old->root(), nullptr, this, nullptr);
    Document::DocumentObj *document = Document::DocumentObj::asDocumentObj(newDoc);
    m_document = document;
    m_selectionOfStep.follow(document ? document->undoStack() : nullptr, this);
    if (!document)
        return;
    UIUtil::MouseCursorHandle wait;
    m_documentNode = document->documentNode();
    m_loneKnown = false;
    deleteAllEditors();
    if (m_documentNode)
        addAllIdeas();
    if (m_documentNode) {
        connect(m_documentNode, &Document::Node::selectionChanged, this,
            &TextEditImpl::handleDocumentSelectionChanged, Qt::UniqueConnection);
        connect(m_documentNode, &Document::Node::childRegistered, this, &TextEditImpl::handleNodeRegistered,
            Qt::UniqueConnection);
        connect(m_documentNode, &Document::Node::childDeleted, this, &TextEditImpl::handleNodeDeleted,
            Qt::UniqueConnection);
        connect(m_documentNode, &Document::Node::selectionChanged, this,
            &TextEditImpl::forwardSelectionChanged, Qt::UniqueConnection);
    }
    connect(document, &Document::DocumentObj::documentChanged, this, &TextEditImpl::handleDocumentChanged,
        Qt::UniqueConnection);
    // The editors were made in document order and refreshed as they were made.
    m_rebuildPending = false;
    rebuild();
}

void TextEditImpl::addAllIdeas()
{
    // The ideas are taken in the order they are shown, so that the rebuild moves none. Their editors
    // are made by the column for those near the visible part.
    const QVector<QUuid> order = ideaOrder(m_documentNode, m_layer);
    Document::UuidTable<bool> ordered;
    ordered.reserve(order.size());
    QVector<IdeaNode *> ideas;
    ideas.reserve(order.size());
    for (const QUuid &id : order) {
        ordered.insertNew(id, true);
        ideas.append(ideaById(id));
    }
    for (Document::Node *child : m_documentNode->childNodes()) {
        IdeaNode *idea = IdeaNode::toIdeaNode(child);
        if (idea && !ordered.contains(idea->id()))
            ideas.append(idea);
    }
    m_ideas.reserve(ideas.size());
    m_editors.reserve(ideas.size());
    m_slots.reserve(ideas.size());
    for (IdeaNode *idea : qAsConst(ideas)) {
        if (hasEditorHere(idea))
            addIdea(idea->id());
    }
}

void TextEditImpl::deleteAllEditors()
{
    m_column->setOrder({});
    for (IdeaEditor *editor : qAsConst(m_editors)) {
        if (editor) {
            m_column->removeIdea(editor->ideaId());
            delete editor;
        }
    }
    m_ideas.clear();
    m_editors.clear();
    m_holes = 0;
    m_firstHole = 0;
    m_slots.clear();
    m_order.clear();
    m_appliedOrder.clear();
    m_goneFromOrder.clear();
}

void TextEditImpl::connectEditor(IdeaEditor *editor)
{
    connect(editor, qOverload<const QString &>(&IdeaEditor::anchorClicked), this,
        qOverload<const QString &>(&TextEditImpl::handleAnchorClicked));
    connect(editor, qOverload<const QUuid &>(&IdeaEditor::anchorClicked), this,
        qOverload<const QUuid &>(&TextEditImpl::handleAnchorClicked));
    connect(editor, &IdeaEditor::anchorDoubleClicked, this, &TextEditImpl::handleAnchorDoubleClicked);
    connect(editor, &IdeaEditor::resetAllTextBackgroundColor, this,
        &TextEditImpl::handleResetAllTextBackgroundColor);
    connect(editor, &IdeaEditor::nextIdeaEditor, this, &TextEditImpl::handleNextIdeaEditor);
    connect(editor, &IdeaEditor::previousIdeaEditor, this, &TextEditImpl::handlePreviousIdeaEditor);
    connect(editor, qOverload<const QUuid &, const QRect &>(&IdeaEditor::ensureVisible), this,
        &TextEditImpl::handleEnsureVisible);
}

void TextEditImpl::addIdea(const QUuid &id)
{
    const int hole = m_holes > 0 ? m_ideas.indexOf(QUuid(), m_firstHole) : -1;
    if (hole >= 0) {
        m_firstHole = hole + 1;
        m_ideas[hole] = id;
        m_editors[hole] = nullptr;
        --m_holes;
        m_slots.assign(id, hole);
    } else {
        m_slots.assign(id, m_ideas.size());
        m_ideas.append(id);
        m_editors.append(nullptr);
    }
}

IdeaEditor *TextEditImpl::makeEditor(const QUuid &id)
{
    const int slot = m_slots.value(id, -1);
    if (slot < 0)
        return nullptr;
    if (IdeaEditor *made = m_editors.at(slot))
        return made;
    auto *document = qobject_cast<Document::DocumentObj *>(m_document.data());
    auto *editor = new IdeaEditor(m_column, container(), document, m_documentNode, id, m_layer);
    // What a person does in the editor reaches the view once the editor has made its parts (the
    // column's partsMade): the connections cost an editor about 1.3 KiB, and one never shown needs none.
    m_editors[slot] = editor;
    m_column->adopt(editor);
    if (m_zoomSteps > 0)
        editor->zoomIn(m_zoomSteps);
    else if (m_zoomSteps < 0)
        editor->zoomOut(-m_zoomSteps);
    if (m_presenting)
        editor->setPresenting(true);
    return editor;
}

bool TextEditImpl::rebuild()
{
    m_rebuildPending = false;
    UIUtil::MouseCursorHandle wait;
    ++m_orderWalks;
    m_lone.clear();
    QVector<QUuid> order = ideaOrder(m_documentNode, m_layer, &m_lone);
    for (const QUuid &id : qAsConst(order)) {
        // An idea still waiting to be taken in: the next rebuild puts things right.
        if (!m_slots.contains(id)) {
            m_loneKnown = false;
            return false;
        }
    }
    m_loneKnown = true;
    dropGoneFromOrder();
    if (order == m_order)
        return false;
    m_order = std::move(order);
    if (m_order != m_appliedOrder) {
        // Only the editors that changed their place are refreshed: the others follow their ideas.
        for (const QUuid &id : placeInColumn(m_order)) {
            if (IdeaEditor *editor = madeEditorFor(id))
                editor->refresh();
        }
    }
    updateGeometry();
    m_appliedOrder = m_order;
    scheduleContent();
    return true;
}

QVector<QUuid> TextEditImpl::placeInColumn(const QVector<QUuid> &order)
{
    // The column ends as if every idea of the order had been added to its end in turn: the ideas
    // outside the order first, as they stand, then the order. The ideas outside the longest run
    // that already stands in the right order are the ones that moved.
    const QVector<QUuid> placed = m_column->order();
    Document::UuidTable<bool> inOrder;
    inOrder.reserve(order.size());
    for (const QUuid &id : order)
        inOrder.insertNew(id, true);
    QVector<QUuid> wanted;
    wanted.reserve(m_slots.size());
    Document::UuidTable<bool> inColumn;
    inColumn.reserve(placed.size());
    for (const QUuid &id : placed) {
        inColumn.insertNew(id, true);
        if (!inOrder.contains(id))
            wanted.append(id);
    }
    // Ideas taken in since the column was last filled, outside the order, follow in the order taken.
    for (const QUuid &id : qAsConst(m_ideas)) {
        if (!id.isNull() && !inColumn.contains(id) && !inOrder.contains(id))
            wanted.append(id);
    }
    wanted += order;
    if (wanted == placed)
        return {};

    Document::UuidTable<int> wantedAt;
    wantedAt.reserve(wanted.size());
    for (int i = 0; i < wanted.size(); ++i)
        wantedAt.assign(wanted.at(i), i);
    const Document::UuidTable<bool> staying = longestOrderedRun(placed, wantedAt);
    QVector<QUuid> moved;
    for (const QUuid &id : qAsConst(wanted)) {
        if (!staying.contains(id))
            moved.append(id);
    }
    m_column->setOrder(wanted);
    return moved;
}

Document::UuidTable<bool> TextEditImpl::longestOrderedRun(
    const QVector<QUuid> &current, const Document::UuidTable<int> &wantedAt)
{
    // The longest increasing subsequence of the wanted places, in n log n.
    QVector<int> tails;
    QVector<int> tailAt;
    QVector<int> previous(current.size(), -1);
    for (int i = 0; i < current.size(); ++i) {
        const int place = wantedAt.value(current.at(i), -1);
        if (place < 0)
            continue;
        const auto slot = std::lower_bound(tails.begin(), tails.end(), place);
        const int length = int(slot - tails.begin());
        if (slot == tails.end()) {
            tails.append(place);
            tailAt.append(i);
        } else {
            *slot = place;
            tailAt[length] = i;
        }
        previous[i] = length > 0 ? tailAt.at(length - 1) : -1;
    }
    Document::UuidTable<bool> run;
    run.reserve(tails.size());
    for (int i = tailAt.isEmpty() ? -1 : tailAt.last(); i >= 0; i = previous.at(i))
        run.insertNew(current.at(i), true);
    return run;
}

void TextEditImpl::scheduleContent()
{
    if (m_contentTimer && !m_contentTimer->isActive())
        m_contentTimer->start();
}

void TextEditImpl::makeContentNearViewport()
{
    if (!isVisible())
        return;
    m_column->updateShown();
    // A few at a time: what is made grows and pushes the editors below it out of the part near the
    // view, so the column is placed again before the next ones are made.
    int made = 0;
    // The editors made number their headings; siblings share the counting.
    const Document::HeadingIdBatch numbering;
    const QVector<IdeaEditor *> shown = m_column->shownEditors();
    for (IdeaEditor *editor : shown) {
        if (made >= contentBatch)
            break;
        if (!editor->hasPendingContent())
            continue;
        const bool bodyPending = !editor->builtBodyTextEdit();
        editor->ensureContent();
        ++made;
        if (auto *body = qobject_cast<TextEditUI::TextEdit *>(editor->builtBodyTextEdit());
            body && bodyPending)
            fitNewBody(editor, body);
    }
    if (made > 0)
        scheduleContent();
}

void TextEditImpl::fitNewBody(IdeaEditor *editor, TextEditUI::TextEdit *body)
{
    // The body as high as its text at once: laid out now, it has the width its text wraps at.
    if (QLayout *inner = body->parentWidget() ? body->parentWidget()->layout() : nullptr)
        inner->activate();
    if (QLayout *outer = editor->layout())
        outer->activate();
    body->setAutoFitHeight(isActive());
    body->fitHeightToText();
}

void TextEditImpl::showEvent(QShowEvent *event)
{
    DocWindowMan::DocViewFrame::showEvent(event);
    if (m_rebuildPending)
        rebuild();
    scheduleContent();
}

void TextEditImpl::resizeEvent(QResizeEvent *event)
{
    DocWindowMan::DocViewFrame::resizeEvent(event);
    scheduleContent();
}

void TextEditImpl::refresh(bool visible)
{
    UIUtil::MouseCursorHandle wait;
    const Document::HeadingIdBatch numbering;
    for (IdeaEditor *editor : qAsConst(m_editors)) {
        if (!editor)
            continue;
        editor->refresh();
        if (visible) {
            if (auto *body = qobject_cast<TextEditUI::TextEdit *>(editor->builtBodyTextEdit()))
                body->fitHeightToText();
        }
    }
}

void TextEditImpl::reload()
{
    if (auto *document = qobject_cast<Document::DocumentObj *>(m_document.data()))
        connect(document, &Document::DocumentObj::documentChanged, this, &TextEditImpl::handleDocumentChanged,
            Qt::UniqueConnection);
}

void TextEditImpl::handleDocumentChanged(int flags)
{
    if (!(flags & (orderChangedFlag | treeChangedFlag)))
        return;
    // Titles alone move only the ideas standing alone, shown in title order after the trees: while they
    // still stand in that order, the walk of the whole document would find the order it has.
    const int titleFlags = Document::Node::TitleChanged | Document::DocumentObj::AnyChange
        | Document::DocumentObj::OpenBatch | Document::DocumentObj::CloseBatch;
    if (!(flags & orderChangedFlag) && !(flags & ~titleFlags) && titleKeepsOrder())
        return;
    // A hidden view puts its editors in order when it is shown again.
    if (!isVisible()) {
        m_rebuildPending = true;
        return;
    }
    if (stepOpen()) {
        m_scrollAfterRebuild = m_scrollAfterRebuild || (flags & orderChangedFlag);
        // Started once: a paste announces itself once per pasted idea, and each restart of the timer
        // takes it off the event loop's list and puts it back.
        if (!m_rebuildTimer->isActive())
            m_rebuildTimer->start();
        return;
    }
    rebuild();
    if (flags & orderChangedFlag)
        ensureSelectionVisible();
}

bool TextEditImpl::titleKeepsOrder() const
{
    // Only a view whose last order holds every idea it has and stands in its column as worked out.
    // Asked on every title a step changes: the flags first, and ideas deleted since the last order
    // answer at once, since dropping them scans the whole order (once per renumbered sibling while
    // a large paste is undone).
    if (!m_loneKnown || m_rebuildPending || !isVisible() || m_rebuildTimer->isActive()
        || !m_goneFromOrder.isEmpty() || m_order.size() != m_ideas.size() - m_holes
        || m_order != m_appliedOrder)
        return false;
    // Equal titles keep the order of the document, which a title does not show: those are walked.
    for (int i = 1; i < m_lone.size(); ++i) {
        const IdeaNode *before = ideaById(m_lone.at(i - 1));
        const IdeaNode *after = ideaById(m_lone.at(i));
        if (!before || !after || !(before->title() < after->title()))
            return false;
    }
    return true;
}

void TextEditImpl::rebuildWhenShown()
{
    if (!isVisible())
        m_rebuildPending = true;
    else if (!stepOpen())
        rebuild();
    else if (!m_rebuildTimer->isActive())
        m_rebuildTimer->start();
}

bool TextEditImpl::stepOpen() const
{
    // One change of the map (deleting an idea renumbers its siblings) announces itself many times
    // on the way; the order is worked out once, after it.
    auto *document = qobject_cast<Document::DocumentObj *>(m_document.data());
    Document::DocumentUndoStack *stack = document ? document->undoStack() : nullptr;
    return stack && (stack->isInMacro() || stack->isBusy());
}

void TextEditImpl::rebuildAfterStep()
{
    if (stepOpen()) {
        m_rebuildTimer->start();
        return;
    }
    const bool scroll = m_scrollAfterRebuild;
    m_scrollAfterRebuild = false;
    if (!isVisible()) {
        m_rebuildPending = true;
        return;
    }
    rebuild();
    if (scroll)
        ensureSelectionVisible();
}

void TextEditImpl::handleDocumentSelectionChanged()
{
    // While presenting only the selected ideas are seen, editors made or not.
    if (m_presenting)
        m_column->refreshStandIns();
    if (m_selectionOfStep.hold())
        return;
    // A selection made in this view (focus in an editor) must not scroll it.
    if (!isActive())
        ensureSelectionVisible();
}

void TextEditImpl::forwardSelectionChanged()
{
    if (!m_selectionOfStep.hold())
        emit selectionChanged();
}

void TextEditImpl::ensureSelectionVisible()
{
    if (!m_documentNode)
        return;
    for (Document::Node *child : m_documentNode->childNodes()) {
        if (child && child->isSelected() && IdeaNode::toIdeaNode(child)) {
            ensureVisible(child->id());
            return;
        }
    }
}

void TextEditImpl::handleNodeRegistered(const QUuid &id)
{
    IdeaNode *idea = ideaById(id);
    if (!hasEditorHere(idea) || m_slots.contains(id))
        return;
    addIdea(id);
    rebuildWhenShown();
}

void TextEditImpl::handleNodeDeleted(const QUuid &id)
{
    const int slot = m_slots.value(id, -1);
    if (slot < 0)
        return;
    m_slots.take(id);
    IdeaEditor *gone = m_editors.at(slot);
    m_ideas[slot] = QUuid();
    m_editors[slot] = nullptr;
    ++m_holes;
    m_firstHole = std::min(m_firstHole, slot);
    m_goneFromOrder.insert(id);
    // Out of the column's order at once, so that it holds only live ideas when it is reordered.
    m_column->removeIdea(id);
    if (gone) {
        // It stays the column's child until deleted: a widget taken out of its window walks the whole
        // window's focus chain, every editor of the view.
        gone->setShownInColumn(false);
        gone->deleteLater();
    }
    rebuildWhenShown();
}

void TextEditImpl::handleWheelDelta(int delta)
{
    m_aim.clear();
    if (delta < 0)
        m_scrollAnimation->scrollDown(0.5);
    else if (delta > 0)
        m_scrollAnimation->scrollUp(0.5);
}

void TextEditImpl::wheelEvent(QWheelEvent *event)
{
    handleWheelDelta(event->angleDelta().y());
    event->accept();
}

bool TextEditImpl::event(QEvent *event)
{
    if (event->type() != QEvent::Gesture)
        return DocWindowMan::DocViewFrame::event(event);
    auto *gestures = static_cast<QGestureEvent *>(event);
    if (auto *swipe = static_cast<QSwipeGesture *>(gestures->gesture(Qt::SwipeGesture))) {
        if (swipe->state() == Qt::GestureFinished) {
            if (swipe->verticalDirection() == QSwipeGesture::Up)
                m_scrollArea->scroll(0, m_scrollArea->height());
            else if (swipe->verticalDirection() == QSwipeGesture::Down)
                m_scrollArea->scroll(0, -m_scrollArea->height());
        }
    } else if (auto *pan = static_cast<QPanGesture *>(gestures->gesture(Qt::PanGesture))) {
        m_scrollArea->scroll(0, int(pan->delta().y()));
    }
    update();
    event->accept();
    return true;
}

void TextEditImpl::handleHyperlinkClicked(const QString &href)
{
    UIUtil::openUrl(href);
}

void TextEditImpl::handleAnchorClicked(const QString &href)
{
    if (!href.startsWith(QLatin1Char('#')) || href.size() <= 2)
        return;
    handleAnchorClicked(TextViewImpl::ideaIdFromAnchor(href));
}

void TextEditImpl::handleAnchorClicked(const QUuid &id)
{
    if (id.isNull() || !m_documentNode)
        return;
    if (m_slots.contains(id)) {
        ensureVisible(id);
    } else if (IdeaNode *idea = ideaById(id)) {
        // Ideas edited only in their own windows open there.
        idea->editAction(m_layer, container() ? container()->containerId() : QUuid());
    }
    m_documentNode->clearSelection();
    m_documentNode->selectChildren({ id }, false);
}

void TextEditImpl::handleAnchorDoubleClicked(const QUuid &id)
{
    if (IdeaNode *idea = id.isNull() ? nullptr : ideaById(id))
        idea->editAction(m_layer, container() ? container()->containerId() : QUuid());
}

void TextEditImpl::handleNextIdeaEditor(const QUuid &currentId, int column)
{
    if (IdeaEditor *next = nextEditor(madeEditorFor(currentId))) {
        m_column->showEditor(next);
        next->focusAt(column, false);
    }
}

void TextEditImpl::handlePreviousIdeaEditor(const QUuid &currentId, int column)
{
    IdeaEditor *current = madeEditorFor(currentId);
    dropGoneFromOrder();
    if (!current || !m_order.contains(currentId))
        return;
    if (IdeaEditor *previous = previousEditor(current)) {
        m_column->showEditor(previous);
        previous->focusAt(column, true);
    }
}

void TextEditImpl::ensureVisible(const QUuid &id)
{
    aimAt(editorFor(id), QRect(0, 0, 1, 1));
}

void TextEditImpl::handleEnsureVisible(const QUuid &id, const QRect &rect)
{
    aimAt(editorFor(id), rect);
}

void TextEditImpl::aimAt(IdeaEditor *editor, const QRect &rect)
{
    const int top = editor && editor->isShownInView() ? m_column->editorTop(editor) : -1;
    if (top < 0)
        return;
    // Shown at once, so that it is measured; the editors passed on the way are measured as they
    // are shown and may move it: followAim() aims again until it stays.
    const Document::HeadingIdBatch numbering;
    m_column->showEditor(editor);
    m_aim = editor;
    m_aimRect = rect;
    m_aimTop = m_column->editorTop(editor);
    m_scrollAnimation->ensureVisible(rect.translated(0, m_aimTop), true, visibleMargin, visibleMargin);
}

void TextEditImpl::followAim()
{
    if (!m_aim)
        return;
    if (m_column->editorTop(m_aim) != m_aimTop) {
        aimAt(m_aim, m_aimRect);
        return;
    }
    // Arrived: from here on the reader scrolls, and the editors measured then move nothing back.
    if (m_scrollAnimation->animation()->state() != QAbstractAnimation::Running)
        m_aim.clear();
}

void TextEditImpl::handleResetAllTextBackgroundColor()
{
    for (IdeaEditor *editor : qAsConst(m_editors)) {
        if (editor)
            editor->resetBodyTextBackgroundColor();
    }
}

bool TextEditImpl::startPresentation()
{
    m_presenting = true;
    m_column->refreshStandIns();
    for (IdeaEditor *editor : qAsConst(m_editors)) {
        if (editor)
            editor->setPresenting(true);
    }
    return true;
}

bool TextEditImpl::stopPresentation()
{
    m_presenting = false;
    m_column->refreshStandIns();
    for (IdeaEditor *editor : qAsConst(m_editors)) {
        if (editor)
            editor->setPresenting(false);
    }
    return true;
}

void TextEditImpl::onDocViewFrameActivated()
{
    DocWindowMan::DocViewFrame::onDocViewFrameActivated();
    for (IdeaEditor *editor : qAsConst(m_editors)) {
        if (auto *body
            = editor ? qobject_cast<TextEditUI::TextEdit *>(editor->builtBodyTextEdit()) : nullptr) {
            body->setAutoFitHeight(true);
            body->fitHeightToText();
        }
    }
}

void TextEditImpl::onDocViewFrameDeactivated()
{
    DocWindowMan::DocViewFrame::onDocViewFrameDeactivated();
    for (IdeaEditor *editor : qAsConst(m_editors)) {
        if (auto *body = editor ? qobject_cast<TextEditUI::TextEdit *>(editor->builtBodyTextEdit()) : nullptr)
            body->setAutoFitHeight(false);
    }
}

} // namespace Velto::TView
