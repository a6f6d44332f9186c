// Finding ideas and links by title, the status of the selected ideas, and the services that put new
// ideas and pictures into the map for other tools (references, the paint tool, camera photos, the
// test coach).

#include "mapview/view/mindmapviewimpl.h"

#include "app/container/container.h"
#include "document/core/canvasnode.h"
#include "document/core/layerednode.h"
#include "document/core/nodevectoriterator.h"
#include "document/ideas/ideanode.h"
#include "document/links/linknode.h"
#include "document/undo/operationstack.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasideanode.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/manager/mindmapviewmanager.h"
#include "shapes/shapeimage.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace Velto::MMView {

using Document::DrawableNode;
using Document::IdeaNode;
using Document::LinkNode;
using Document::Node;

namespace {

// A wildcard pattern ("*" any text, "?" one character, "[...]" one of a set) as an expression that
// matches anywhere in a title; an invalid expression for a set that is never closed.
QRegularExpression findWildcard(const QString &pattern, bool caseSensitive)
{
    // Characters are translated one by one from left to right: "a*[!bc]?" turns into "a.*[^bc].".
    // The expression gets no anchors, so it is also found in the middle of a title.
    QString rx;
    rx.reserve(pattern.size() * 2);
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('*')) {
            rx += QLatin1String(".*");
        } else if (c == QLatin1Char('?')) {
            rx += QLatin1Char('.');
        } else if (c == QLatin1Char('[')) {
            // The search for the closing bracket first steps over a leading "!" or "^", then over
            // a "]" that stands first, which counts as a member of the set. For "[]a]" it stops at
            // index 3 and the set is "]a".
            int end = i + 1;
            if (end < pattern.size()
                && (pattern.at(end) == QLatin1Char('!') || pattern.at(end) == QLatin1Char('^')))
                ++end;
            if (end < pattern.size() && pattern.at(end) == QLatin1Char(']'))
                ++end;
            while (end < pattern.size() && pattern.at(end) != QLatin1Char(']'))
                ++end;
            // A lone "(" does not compile, so matches() sees an invalid expression and turns every
            // title down: the pattern "[ab*" finds nothing instead of being read as plain text.
            if (end >= pattern.size())
                return QRegularExpression(QStringLiteral("("));
            QString set = pattern.mid(i + 1, end - i - 1);
            QString body;
            // Both signs of negation come out as "^", the one a regular expression knows. Taking
            // the sign off the set keeps the loop below from escaping it.
            if (set.startsWith(QLatin1Char('!')) || set.startsWith(QLatin1Char('^'))) {
                body += QLatin1Char('^');
                set.remove(0, 1);
            }
            // These characters have a meaning of their own inside a set and need a backslash. The
            // hyphen is left alone, so a range such as "[a-f]" still works.
            for (const QChar s : qAsConst(set)) {
                if (s == QLatin1Char('\\') || s == QLatin1Char('[') || s == QLatin1Char(']')
                    || s == QLatin1Char('^'))
                    body += QLatin1Char('\\');
                body += s;
            }
            rx += QLatin1Char('[') + body + QLatin1Char(']');
            // Goes on at the closing bracket; the loop's own increment then steps past it.
            i = end;
        } else {
            // Anything else stands for itself: the dot in "1.5*" becomes "\." and matches nothing
            // but a dot.
            rx += QRegularExpression::escape(QString(c));
        }
    }
    // With this option "*" and "?" also run across the line breaks of a title.
    QRegularExpression::PatternOptions options = QRegularExpression::DotMatchesEverythingOption;
    if (!caseSensitive)
        options |= QRegularExpression::CaseInsensitiveOption;
    return QRegularExpression(rx, options);
}

// How one find compares a title with the text asked for; built once per search.
class FindMatcher
{
public:
    // The asterisk alone decides whether the text is a pattern. Without one, "a?c" or "[x]" is
    // searched for literally.
    FindMatcher(const QString &what, int how)
        : m_what(what)
        , m_case((how & FindMan::FindCaseSensitive) ? Qt::CaseSensitive : Qt::CaseInsensitive)
        , m_wholeWords(how & FindMan::FindWholeWords)
        , m_wildcard(what.contains(QLatin1Char('*')))
    {
        // Compiled here once, because matches() runs for every item of a search. Without an
        // asterisk the expression stays empty and is not read.
        if (m_wildcard)
            m_pattern = findWildcard(what, m_case == Qt::CaseSensitive);
    }

    // A deleted node never matches. Of the three ways to compare, the wildcard comes first and
    // ignores the whole-words flag, then whole words, then plain containment.
    bool matches(const Node *node) const
    {
        if (!node || node->state() == Node::Deleted)
            return false;
        const QString title = node->title();
        if (m_wildcard)
            return m_pattern.isValid() && m_pattern.match(title).hasMatch();
        if (m_wholeWords) {
            // Splitting at word boundaries keeps the text between words as pieces too: "big map"
            // gives "big", " " and "map". The text asked for must equal one piece, so "map" is
            // found here but not in "mapping".
            static const QRegularExpression boundary(QStringLiteral("\\b"));
            const QStringList words = title.split(boundary, Qt::SkipEmptyParts);
            return std::any_of(words.cbegin(), words.cend(),
                [this](const QString &word) { return word.compare(m_what, m_case) == 0; });
        }
        return title.contains(m_what, m_case);
    }

private:
    QString m_what;
    Qt::CaseSensitivity m_case;
    bool m_wholeWords;
    bool m_wildcard;
    // Filled only when m_wildcard is set.
    QRegularExpression m_pattern;
};

// The tree of a central idea, ideas and their parent links, shallow levels first; within a level
// the order of the depth-first walk.
QVector<DrawableNode *> findTreeByLevel(IdeaNode *central, int layer)
{
    // The list comes in pairs, the link at the even index and the idea it leads to at the odd one.
    // The link may be null, as for an idea without a parent.
    const QVector<DrawableNode *> pairs = central->collectTree(layer, false);
    struct Entry
    {
        int level;
        DrawableNode *link;
        IdeaNode *idea;
    };
    QVector<Entry> entries;
    entries.reserve(pairs.size() / 2);
    // Level of each idea met so far. A child looks its parent up here, so the walk has to bring
    // parents before their children.
    QHash<const IdeaNode *, int> levels;
    for (int i = 0; i + 1 < pairs.size(); i += 2) {
        IdeaNode *idea = IdeaNode::toIdeaNode(pairs.at(i + 1));
        if (!idea)
            continue;
        const LinkNode *link = LinkNode::toLinkNode(pairs.at(i));
        int level = 0;
        if (link) {
            // A link may be drawn in either direction, so the parent is whichever end is not the
            // idea itself.
            const IdeaNode *parent = link->fromIdea() == idea ? link->toIdea() : link->fromIdea();
            level = levels.value(parent, 0) + 1;
        }
        levels.insert(idea, level);
        entries.append({ level, pairs.at(i), idea });
    }
    // The sort must be stable to keep the walk's order within a level. A walk C, A, A1, B with
    // levels 0, 1, 2, 1 becomes C, A, B, A1, each link moving along with its idea.
    std::stable_sort(
        entries.begin(), entries.end(), [](const Entry &a, const Entry &b) { return a.level < b.level; });
    QVector<DrawableNode *> order;
    order.reserve(entries.size() * 2);
    for (const Entry &entry : qAsConst(entries)) {
        if (entry.link)
            order.append(entry.link);
        order.append(entry.idea);
    }
    return order;
}

} // namespace

// ---- find

QString MindmapViewImpl::selectedText()
{
    // Gives the title of the first selected idea or link, and an empty string when there is none.
    if (!m_documentNode)
        return QString();
    for (auto it = m_documentNode->selectedChildIterator(); !it.atEnd(); it.next()) {
        if (DrawableNode::toDrawableNode(it.current()))
            return it.current()->title();
    }
    return QString();
}

// One visible central idea is enough for an answer, so the walk over the document stops there.
bool MindmapViewImpl::canFind()
{
    return !visibleCentralIdeas(1).isEmpty();
}

void MindmapViewImpl::clearFind()
{
    closeTitleEditors();
    if (m_documentNode)
        m_documentNode->clearSelection();
}

// Returns the number of items found: all matches with FindAll, otherwise 0 or 1. An empty text
// returns before the selection is touched.
int MindmapViewImpl::find(const QString &what, int how)
{
    Canvas *map = canvas();
    if (what.isEmpty() || !map || !m_documentNode)
        return 0;
    const FindMatcher matcher(what, how);
    // The batch gathers the selection changes below into one signal. Each return after this point
    // has to close it first.
    beginChangeBatch();
    if (how & (FindMan::FindAll | FindMan::FindFromStart))
        clearFind();
    int found = 0;
    if (how & FindMan::FindAll) {
        // This walk takes ideas and links straight from the document and does not ask for the
        // layer, while the step-by-step search below goes through the trees of the visible central
        // ideas.
        for (auto it = m_documentNode->childIterator(); !it.atEnd(); it.next()) {
            Node *node = it.current();
            if ((IdeaNode::toIdeaNode(node) || LinkNode::toLinkNode(node)) && matcher.matches(node)) {
                DrawableNode::toDrawableNode(node)->setSelected(true);
                ++found;
            }
        }
        endChangeBatch();
        return found;
    }

    // The search goes on after the item found last: a link found is as good a place as an idea.
    DrawableNode *current = nullptr;
    if (!(how & FindMan::FindFromStart)) {
        for (auto it = m_documentNode->selectedChildIterator(); !it.atEnd() && !current; it.next())
            current = DrawableNode::toDrawableNode(it.current());
    }
    // The old place is given up even if nothing further matches. With nothing else selected, the
    // next call then starts again at the first tree.
    if (current)
        current->setSelected(false);
    // Searching backwards reverses both the trees and the items in each tree, so one loop serves
    // both directions.
    const bool forward = how & FindMan::FindForward;
    const int layer = map->layer();
    QList<Node *> centrals = visibleCentralIdeas();
    if (!forward)
        std::reverse(centrals.begin(), centrals.end());
    bool pastCurrent = !current;
    for (Node *central : qAsConst(centrals)) {
        QVector<DrawableNode *> tree = findTreeByLevel(IdeaNode::toIdeaNode(central), layer);
        if (!forward)
            std::reverse(tree.begin(), tree.end());
        int start = 0;
        if (!pastCurrent) {
            // Trees before the one holding the current item are skipped. If the item is at index
            // 3, the search goes on at 4, and later trees are searched from 0. If no tree holds
            // it, nothing is found.
            const int at = tree.indexOf(current);
            if (at < 0)
                continue;
            start = at + 1;
            pastCurrent = true;
        }
        for (int i = start; i < tree.size(); ++i) {
            if (matcher.matches(tree.at(i))) {
                tree.at(i)->setSelected(true);
                found = 1;
                break;
            }
        }
        if (found)
            break;
    }
    endChangeBatch();
    return found;
}

// ---- idea status

int MindmapViewImpl::currentStatus()
{
    if (!m_documentNode)
        return -1;
    // The result is -1 both when no idea is selected and when the selected ideas differ.
    int status = -1;
    bool any = false;
    for (auto it = m_documentNode->selectedChildIterator(); !it.atEnd(); it.next()) {
        const IdeaNode *idea = IdeaNode::toIdeaNode(it.current());
        if (!idea)
            continue;
        // Without "any", the first idea would be compared with the starting value -1 and taken for
        // a difference.
        if (any && idea->status() != status)
            return -1;
        status = idea->status();
        any = true;
    }
    return status;
}

bool MindmapViewImpl::canSetStatus()
{
    // Selected links count here as well; setIdeaStatus() then passes over them.
    return m_documentNode && m_documentNode->selectedCount() > 0;
}

void MindmapViewImpl::setIdeaStatus(int status)
{
    if (isReadOnly())
        return;
    for (const QPointer<DrawableNode> &drawable : selectedDrawables()) {
        if (IdeaNode *idea = IdeaNode::toIdeaNode(drawable.data()))
            idea->setStatus(status);
    }
}

Document::IdeaMapStyle *MindmapViewImpl::statusMarkerSource()
{
    return m_documentNode ? m_ideaMapStyle.data() : nullptr;
}

// ---- new ideas for other tools

QUuid MindmapViewImpl::addIdeaForTool(
    IdeaNode *(Canvas::*create)(const QPointF &), const QString &stepName, const QString &title)
{
    // Creates the idea through the given canvas method, titles it, makes it the sole selection and
    // runs its action. A null id tells the caller that nothing was created.
    Canvas *map = canvas();
    if (!map || !m_documentNode || !m_canvasNode || isReadOnly())
        return QUuid();
    const int layer = map->layer();
    QPointF start = m_canvasNode->rect(layer).center();
    // Next to the idea selected last.
    IdeaNode *last = nullptr;
    for (const QPointer<DrawableNode> &drawable : selectedDrawables()) {
        if (IdeaNode *idea = IdeaNode::toIdeaNode(drawable.data()))
            last = idea;
    }
    if (last)
        start = last->xy(layer).toPointF();
    const UIUtil::Vec2D place = m_canvasNode->findFreePosition(layer, start, 100, UIUtil::Vec2D(1, 0));
    IdeaNode *idea = nullptr;
    {
        // The block limits the life of the handle: creating and titling share one step, which is
        // closed before the selection changes and the action runs.
        VeltoUtil::OperationStack *stack = opStack();
        const VeltoUtil::OperationHandle step
            = stack ? stack->createOperationHandle(stepName, false) : VeltoUtil::OperationHandle();
        idea = (map->*create)(map->project(place.x, place.y));
        if (idea)
            idea->setTitle(title);
    }
    if (!idea)
        return QUuid();
    // Clearing and selecting in one batch spares listeners the moment in which nothing is
    // selected.
    beginChangeBatch();
    closeTitleEditors();
    m_documentNode->clearSelection();
    idea->setSelected(true);
    endChangeBatch();
    // Read before the action, so that the result does not depend on the idea still being there
    // afterwards.
    const QUuid id = idea->id();
    idea->doAction(layer, map->viewId());
    return id;
}

QUuid MindmapViewImpl::newBibReference()
{
    return addIdeaForTool(
        &Canvas::createReferenceIdeaAt, tr("add bibliography reference idea"), tr("[Reference Title]"));
}

QUuid MindmapViewImpl::addTitledIdea()
{
    return addIdeaForTool(&Canvas::createTextIdeaAt, tr("add text idea"), tr("[Title]"));
}

// ---- pictures

QImage MindmapViewImpl::scribbleImage()
{
    // Without exactly one selected idea whose shape is an image, the result is a null image.
    const IdeaNode *idea = IdeaNode::toIdeaNode(singleSelectedChild());
    const auto *shape = idea ? dynamic_cast<const ShapeLib::ShapeImage *>(idea->shape()) : nullptr;
    return shape ? shape->image() : QImage();
}

bool MindmapViewImpl::setScribbleImage(const QImage &image)
{
    Canvas *map = canvas();
    if (!map || !m_documentNode || isReadOnly() || image.isNull())
        return false;
    QVector<IdeaNode *> ideas;
    for (const QPointer<DrawableNode> &drawable : selectedDrawables()) {
        if (IdeaNode *idea = IdeaNode::toIdeaNode(drawable.data()))
            ideas.append(idea);
    }
    // With several ideas there is no telling which one the picture is for, so nothing changes. A
    // single idea that has an item on the canvas gets the picture as its shape; otherwise a new
    // picture is added at the centre of the view.
    if (ideas.size() > 1)
        return false;
    if (ideas.size() == 1 && map->ideaItemOf(ideas.constFirst())) {
        setIdeaImageShape(ideas.constFirst(), image);
        map->updateScene();
        return true;
    }
    map->addImage(image, viewCentre(), QString(), false, false);
    return true;
}

void MindmapViewImpl::addImage(const QImage &image)
{
    Canvas *map = canvas();
    if (!map || image.isNull())
        return;
    const QPointF centre = viewCentre();
    // If no free place turns up near the centre, the picture goes to the centre itself, over
    // whatever lies there.
    bool found = false;
    const QPointF place = map->findFreePlace(int(centre.x()), int(centre.y()), 100, &found);
    map->addImage(image, found ? place : centre, QString(), false, false);
}

// ---- test coach

void MindmapViewImpl::setTestCoachRunning(bool running)
{
    // The flag is kept even when there is no container or manager to show it.
    m_testCoachRunning = running;
    VeltoBase::Container *owner = container();
    if (owner && owner->mindmapViewManager)
        owner->mindmapViewManager->setShowIdeaPointsChecked(running);
}

bool MindmapViewImpl::hasTestCoachIdeas()
{
    Canvas *map = canvas();
    return map && map->hasIdeas();
}

} // namespace Velto::MMView
