// The text of text ideas: the stored HTML, the shared document the editors work on, the recording of
// edits as patch operations, and what follows from the text (linked ideas, link texts).

#include "document/core/documentobj.h"
#include "document/ideas/ideacontentoperations.h"
#include "document/ideas/ideanode.h"
#include "document/ideas/textnodeoperations.h"
#include "document/styles/documentsettings.h"
#include "document/styles/textviewstyle.h"
#include "document/undo/operationstack.h"
#include "document/undo/undostack.h"
#include "foundation/kernel/clock.h"
#include "foundation/text/htmlscanner.h"
#include "foundation/text/valuetext.h"
#include "richtext/htmlsearch.h"
#include "richtext/textdocumentrc.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextList>
#include <QTimer>
#include <QUuid>

#include <algorithm>

namespace Velto::Document {

namespace {

// The first sentence of the text of `html`. The head of an editor's HTML (its style sheet) is no
// text, and the line breaks that HTML has before its first paragraph would end the sentence before
// it starts.
QString firstSentenceOf(const QString &html)
{
    QString plain = Util::htmlToPlainText(UIUtil::removeElements(html, QStringLiteral("head")));
    int start = 0;
    while (start < plain.size() && plain.at(start).isSpace())
        ++start;
    plain.remove(0, start);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Sentence, plain);
    const int end = finder.toNextBoundary();
    return end < 0 ? plain : plain.left(end);
}

// The ideas whose text links to an idea, by the linked idea's id: a changed title then updates the
// texts that show it without looking at every sibling. Ideas of any thread's documents share it.
struct IdeaTextAnchorHolders
{
    QMutex mutex;
    QHash<QUuid, QVector<IdeaNode *>> byTarget;
};

IdeaTextAnchorHolders &ideaTextAnchorHolders()
{
    static IdeaTextAnchorHolders holders;
    return holders;
}

QSet<QUuid> ideaTextAnchorTargets(const QList<UIUtil::UuidAnchorTag> &anchors)
{
    QSet<QUuid> targets;
    for (const UIUtil::UuidAnchorTag &anchor : anchors)
        targets.insert(anchor.uuid());
    return targets;
}

void ideaTextNoteAnchorHolder(IdeaNode *idea, const QSet<QUuid> &before, const QSet<QUuid> &after)
{
    if (before == after)
        return;
    IdeaTextAnchorHolders &holders = ideaTextAnchorHolders();
    const QMutexLocker lock(&holders.mutex);
    for (const QUuid &target : before) {
        if (after.contains(target))
            continue;
        const auto it = holders.byTarget.find(target);
        if (it == holders.byTarget.end())
            continue;
        it->removeOne(idea);
        if (it->isEmpty())
            holders.byTarget.erase(it);
    }
    for (const QUuid &target : after) {
        if (!before.contains(target))
            holders.byTarget[target].append(idea);
    }
}

} // namespace

UIUtil::TextDocumentRC *IdeaNode::editedDocument() const
{
    return m_editing ? m_editing->document.data() : nullptr;
}

QString IdeaNode::text() const
{
    UIUtil::TextDocumentRC *document = editedDocument();
    if (!document)
        return m_text;
    TextEditing &editing = *m_editing;
    if (!editing.htmlCacheValid) {
        // A text left empty is no text: the editor's page of head and style sheet around nothing would
        // otherwise go into the file, for every idea a view once opened an editor on.
        const QTextBlock first = document->begin();
        const bool nothing = document->isEmpty() && document->blockCount() == 1 && !first.textList()
            && !first.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth);
        editing.htmlCache = nothing ? QString() : document->toHtml(QByteArray());
        editing.htmlCacheValid = true;
    }
    return editing.htmlCache;
}

void IdeaNode::setText(const QString &html)
{
    if (html != text())
        pushOp(new TextNodeTextOp(this, html));
}

void IdeaNode::setText_p(const QString &html)
{
    if (html == text())
        return;
    // A typing run ends where a whole text begins.
    closeTypingRun();
    m_text = html;
    if (UIUtil::TextDocumentRC *document = editedDocument()) {
        // The whole text is announced below; the document's own change report must not record it
        // again as an edit.
        TextEditing &editing = *m_editing;
        const bool wasLoading = editing.loadingDocument;
        editing.loadingDocument = true;
        document->setHtml(html);
        editing.loadingDocument = wasLoading;
        editing.lastKnownHtml = text();
        editing.followedHtml = editing.lastKnownHtml;
    }
    takeAnchors(text());
    // From the new text: the links it holds now, and its words.
    updateReferencedNodeIds();
    recalcWordCount(true);
    if (!isLive())
        return;
    announceTextChange(ContentChanged, true);
    markDateModified();
}

void IdeaNode::setPhrasePath(const QString &path)
{
    if (path != kindContent().phrasePath)
        pushOp(new TextNodePhrasePathOp(this, path));
}

void IdeaNode::setPhrasePath_p(const QString &path)
{
    if (path == kindContent().phrasePath)
        return;
    editKindContent().phrasePath = path;
    emitContentsChanged();
    if (!isLive())
        return;
    emit phrasePathChanged(path);
    emitNodeChanged(ContentChanged);
    markDateModified();
}

void IdeaNode::announceTextChange(int flags, bool bothTitleForms)
{
    emitContentsChanged();
    emitNodeChanged(flags);
    emit textChanged(text());
    if (m_hasSeparateTitle)
        return;
    const QString shown = title();
    emit titleChanged(shown);
    if (bothTitleForms)
        emit titleChanged(id(), shown);
}

bool IdeaNode::takeAnchors(const QString &html)
{
    const QList<UIUtil::UuidAnchorTag> anchors = UIUtil::findUuidAnchors(html);
    if (anchors == m_rare.read().anchors)
        return false;
    const QSet<QUuid> before = ideaTextAnchorTargets(m_rare.read().anchors);
    m_rare.write().anchors = anchors;
    ideaTextNoteAnchorHolder(this, before, ideaTextAnchorTargets(anchors));
    return true;
}

void IdeaNode::releaseAnchorTargets()
{
    const QList<UIUtil::UuidAnchorTag> &anchors = m_rare.read().anchors;
    if (!anchors.isEmpty())
        ideaTextNoteAnchorHolder(this, ideaTextAnchorTargets(anchors), {});
}

UIUtil::TextDocumentRC *IdeaNode::textDocument()
{
    if (UIUtil::TextDocumentRC *existing = editedDocument())
        return existing;
    auto *document = new UIUtil::TextDocumentRC(documentObj(), this);
    // The font first: set after the text it would change the HTML without a change report.
    if (DocumentSettings *settings = documentSettings()) {
        if (TextViewStyle *style = settings->textViewStyle())
            document->setDefaultFont(style->textViewTextFont());
    }
    document->setHtml(m_text);
    if (!m_editing)
        m_editing = std::make_unique<TextEditing>();
    TextEditing &editing = *m_editing;
    editing.document = document;
    editing.htmlCacheValid = false;
    editing.lastKnownHtml = text();
    editing.followedHtml = editing.lastKnownHtml;
    takeAnchors(editing.lastKnownHtml);
    connect(document, &QTextDocument::contentsChanged, this, &IdeaNode::handleTextDocumentChanged,
        Qt::UniqueConnection);
    connect(document, &UIUtil::SharedTextDocument::sharedChangeComing, this,
        &IdeaNode::handleSharedTextComing, Qt::UniqueConnection);
    return document;
}

QTextDocument *IdeaNode::createLinkedTextDocument(QObject *owner)
{
    UIUtil::TextDocumentRC *shared = textDocument();
    auto *linked = new UIUtil::TextDocumentRC(documentObj(), owner);
    linked->setDefaultFont(shared->defaultFont());
    // The idea's HTML is often written already (the map shows it).
    shared->shareHtmlWith(linked, false, text());
    return linked;
}

void IdeaNode::handleTextDocumentChanged()
{
    if (!editedDocument())
        return;
    TextEditing &editing = *m_editing;
    editing.htmlCacheValid = false;
    // A whole text being loaded is announced by its setter.
    if (editing.loadingDocument)
        return;
    const VeltoUtil::OperationStack *stack = opStack();
    if (!isLive() || !stack || stack->isBusy()) {
        // Not typing: an undo or redo, or a text outside the history. Followed at once, and kept as
        // the start of the next run.
        followTextChange();
        return;
    }
    if (editing.typingRun && !typingRunGoesOn())
        closeTypingRun();
    if (!editing.typingRun) {
        auto *run = new TextNodeTextPatchOp(this, editing.lastKnownHtml, Util::Clock::currentDateTime());
        // The document holds the edit already.
        run->setAlreadyApplied(true);
        editing.typingRun = run;
        pushOp(run);
    }
    if (!editing.followTimer) {
        editing.followTimer = new QTimer(this);
        editing.followTimer->setSingleShot(true);
        editing.followTimer->setInterval(textFollowDelayMs);
        connect(editing.followTimer, &QTimer::timeout, this, &IdeaNode::followTextChange);
    }
    if (!editing.followTimer->isActive())
        editing.followTimer->start();
}

bool IdeaNode::typingRunGoesOn() const
{
    const auto *stack = dynamic_cast<const OpMan::UndoStack *>(opStack());
    if (!stack || stack->isBusy() || stack->isInMacro())
        return false;
    const int index = stack->index();
    if (index == 0 || index != stack->count() || stack->command(index - 1) != typingRun())
        return false;
    if (stack->qtStack()->isClean())
        return false;
    const QDateTime first = typingRun()->time();
    const QDateTime now = Util::Clock::currentDateTime();
    if (!first.isValid() || !now.isValid())
        return false;
    const qint64 apart = first.msecsTo(now);
    return apart >= 0 && apart <= TextNodeTextPatchOp::mergeWindowMs;
}

void IdeaNode::handleSharedTextComing()
{
    // The edit copied in next starts a new step if this run has ended: its patches are made from
    // the text before that edit.
    if (typingRun() && !typingRunGoesOn())
        closeTypingRun();
}

void IdeaNode::closeTypingRun()
{
    if (!typingRun())
        return;
    TextEditing &editing = *m_editing;
    TextNodeTextPatchOp *run = editing.typingRun;
    editing.typingRun = nullptr;
    editing.lastKnownHtml = text();
    run->closeRun(editing.lastKnownHtml);
}

void IdeaNode::forgetTypingRun(TextNodeTextPatchOp *run)
{
    if (!m_editing || m_editing->typingRun != run)
        return;
    m_editing->typingRun = nullptr;
    m_editing->lastKnownHtml = text();
}

void IdeaNode::followTextChange()
{
    if (m_editing && m_editing->followTimer)
        m_editing->followTimer->stop();
    if (!editedDocument())
        return;
    TextEditing &editing = *m_editing;
    const QString html = text();
    if (!editing.typingRun)
        editing.lastKnownHtml = html;
    if (html == editing.followedHtml)
        return;
    // A title taken from the text is told by id too when typing changed it, as a new text tells it:
    // the text view's heading and the other views that follow titles by id listen to that form only.
    const bool retitled = !m_hasSeparateTitle && subtype() == TextIdea
        && firstSentenceOf(editing.followedHtml) != firstSentence();
    editing.followedHtml = html;
    const bool anchorsChanged = takeAnchors(html);
    if (!isLive())
        return;
    // A new title is a title change for the document too: the views that order ideas by title follow it.
    announceTextChange(
        (anchorsChanged ? 0x5440 : ContentChanged) | (retitled ? int(TitleChanged) : 0), retitled);
    updateReferencedNodeIds();
    recalcWordCount(true);
}

namespace {

// before replaced by after in the character data of html; tags, attributes and the head stay as
// they are. Both texts are taken as plain text and matched in their escaped form.
QString replaceInCharacterData(const QString &html, const QString &before, const QString &after)
{
    const QString from = UIUtil::escapeHtmlText(before);
    const QString to = UIUtil::escapeHtmlText(after);
    QString result;
    result.reserve(html.size());
    bool inHead = false;
    int pos = 0;
    while (pos < html.size()) {
        const int lt = html.indexOf(QLatin1Char('<'), pos);
        const int textEnd = lt < 0 ? html.size() : lt;
        QString chunk = html.mid(pos, textEnd - pos);
        if (!inHead)
            chunk.replace(from, to, Qt::CaseSensitive);
        result += chunk;
        if (lt < 0)
            break;
        const int gt = html.indexOf(QLatin1Char('>'), lt);
        const int tagEnd = gt < 0 ? html.size() : gt + 1;
        const QStringRef tag = html.midRef(lt, tagEnd - lt);
        if (tag.startsWith(QLatin1String("<head"), Qt::CaseInsensitive))
            inHead = true;
        else if (tag.startsWith(QLatin1String("</head"), Qt::CaseInsensitive))
            inHead = false;
        result += tag;
        pos = tagEnd;
    }
    return result;
}

} // namespace

void IdeaNode::replaceInTitle(const QString &before, const QString &after)
{
    if (subtype() != TextIdea || before.isEmpty())
        return;
    setText(replaceInCharacterData(text(), before, after));
}

namespace {

void mergeIntoWholeText(QTextDocument *document, const QTextCharFormat &format)
{
    QTextCursor cursor(document);
    cursor.select(QTextCursor::Document);
    cursor.mergeCharFormat(format);
}

} // namespace

void IdeaNode::setTextFont(const QFont &font)
{
    if (subtype() != TextIdea)
        return;
    QTextCharFormat format;
    format.setFont(font);
    mergeIntoWholeText(textDocument(), format);
}

void IdeaNode::setTextFontFamily(const QString &family)
{
    if (subtype() != TextIdea)
        return;
    QTextCharFormat format;
    format.setFontFamily(family);
    mergeIntoWholeText(textDocument(), format);
}

void IdeaNode::setTextFontSize(int pointSize)
{
    if (subtype() != TextIdea)
        return;
    QTextCharFormat format;
    format.setFontPointSize(pointSize);
    mergeIntoWholeText(textDocument(), format);
}

void IdeaNode::clearTextBackground()
{
    if (subtype() != TextIdea)
        return;
    QTextCharFormat format;
    format.setBackground(Qt::NoBrush);
    mergeIntoWholeText(textDocument(), format);
}

QString IdeaNode::firstSentence() const
{
    return firstSentenceOf(text());
}

QString IdeaNode::textBodyHtml(int, bool, const QString &) const
{
    if (subtype() != TextIdea)
        return QString();
    QString html = UIUtil::removeElements(text(), QStringLiteral("head"));
    html.remove(QLatin1String("<html>"));
    html.remove(QLatin1String("</html>"));
    return html;
}

bool IdeaNode::isTextBodyEmpty(int) const
{
    if (subtype() != TextIdea)
        return false;
    // The head holds the editor's style sheet, which is no text.
    return Util::htmlToPlainText(UIUtil::removeElements(text(), QStringLiteral("head"))).trimmed().isEmpty();
}

QList<QUuid> IdeaNode::anchorIds(int) const
{
    QList<QUuid> ids;
    if (subtype() != TextIdea)
        return ids;
    // The anchors follow every change of the text.
    for (const UIUtil::UuidAnchorTag &anchor : m_rare.read().anchors) {
        const QUuid target = anchor.uuid();
        if (!target.isNull())
            ids.append(target);
    }
    return ids;
}

QList<Node *> IdeaNode::referencedNodes(int layer, int typeMask) const
{
    QList<Node *> nodes;
    const Node *parent = parentNode();
    if (!parent)
        return nodes;
    const QList<QUuid> ids = anchorIds(layer);
    for (const QUuid &target : ids) {
        Node *node = parent->childById(target);
        if (node && Node::isOfClass(node->type(), typeMask))
            nodes.append(node);
    }
    return nodes;
}

void IdeaNode::updateReferencedNodeIds()
{
    const int layers = qMax(noOfLayers(), m_layers.size());
    // The same links on every layer.
    const QList<QUuid> ids = anchorIds(0);
    for (int layer = 0; layer < layers; ++layer) {
        IdeaLayerData &data = layerData(layer);
        if (ids == data.referencedNodeIds)
            continue;
        data.referencedNodeIds = ids;
        emit referencedNodeIdsChanged(id(), layer);
    }
}

void IdeaNode::updateLinkTextsTo(const IdeaNode *other)
{
    if (!other)
        return;
    bool linked = false;
    for (const UIUtil::UuidAnchorTag &anchor : m_rare.read().anchors)
        linked = linked || anchor.uuid() == other->id();
    if (linked)
        setText(UIUtil::updateAnchorTexts(text(), other->id(), other->title()));
}

void IdeaNode::refreshSiblingLinkTexts()
{
    const Node *parent = parentNode();
    if (!parent)
        return;
    QVector<IdeaNode *> holders;
    {
        IdeaTextAnchorHolders &index = ideaTextAnchorHolders();
        const QMutexLocker lock(&index.mutex);
        holders = index.byTarget.value(id());
    }
    // The siblings among them, in child order.
    QVector<QPair<int, IdeaNode *>> siblings;
    for (IdeaNode *holder : qAsConst(holders)) {
        const int position = parent->childPosition(holder);
        if (position >= 0)
            siblings.append({ position, holder });
    }
    std::sort(siblings.begin(), siblings.end(),
        [](const QPair<int, IdeaNode *> &a, const QPair<int, IdeaNode *> &b) { return a.first < b.first; });
    for (const QPair<int, IdeaNode *> &sibling : qAsConst(siblings))
        sibling.second->updateLinkTextsTo(this);
}

} // namespace Velto::Document
