// Heading numbers: computed from the idea tree, stored per layer with a stale mark, formatted in the
// text view's numbering style, collected for outlines and used to sort ideas.

#include "document/core/nodetypes.h"
#include "document/ideas/ideanode.h"
#include "document/ideas/ideanodeiterators.h"
#include "document/links/linknode.h"
#include "document/styles/documentsettings.h"
#include "document/styles/textviewstyle.h"
#include "document/styles/tocstyle.h"

namespace Velto::Document {

bool IdeaNode::inTOC(int layer) const
{
    if (isCentralIdea(layer))
        return false;
    if (DocumentSettings *settings = documentSettings()) {
        const TOCStyle *toc = settings->tocStyle();
        if (toc && !toc->ideaTypeUsesLabel(subtype()))
            return false;
        if (const TextViewStyle *text = settings->textViewStyle()) {
            const int level = this->level(layer);
            if (!text->includeIdeaTitlesInText() || !text->includeLabelNumbersInText()
                || level > text->ideaTitlesMaxLevel() || level > text->labelNumbersMaxLevel())
                return false;
        }
    }
    return !NodeTypes::isObjectType(subtype());
}

bool IdeaNode::isNumbered(int layer) const
{
    return !NodeTypes::isObjectType(subtype()) && inTOC(layer) && showInTextView(layer)
        && showTitleInTextView(layer);
}

Util::HeadingId IdeaNode::computeHeadingId(int layer) const
{
    QVector<int> components;
    QSet<const IdeaNode *> visited;
    for (const IdeaNode *idea = this; idea && !visited.contains(idea);) {
        visited.insert(idea);
        if (!idea->parentLink(layer))
            break;
        const int priority = idea->priority(layer);
        int component = priority;
        const IdeaNode *parent = idea->parentIdea(layer);
        if (parent && parent != idea) {
            for (IdeaNodeNeighbourConstIterator it = parent->neighbourConstIterator(layer); !it.atEnd();
                 it.next()) {
                const IdeaNode *sibling = it.current();
                if (sibling && !sibling->isNumbered(layer) && sibling->priority(layer) < priority)
                    --component;
            }
        }
        components.prepend(component);
        idea = parent != idea ? parent : nullptr;
    }
    return Util::HeadingId(components);
}

Util::HeadingId IdeaNode::headingId(int layer) const
{
    if (layer < 0 || layer >= m_layers.size())
        return Util::HeadingId();
    const IdeaLayerData &data = m_layers.at(layer);
    return data.headingIdStale ? computeHeadingId(layer) : data.headingId;
}

Util::HeadingId IdeaNode::storedHeadingId(int layer) const
{
    const IdeaLayerData *data = slot(layer);
    return data ? data->headingId : Util::HeadingId();
}

bool IdeaNode::isHeadingIdStale(int layer) const
{
    const IdeaLayerData *data = slot(layer);
    return data && data->headingIdStale;
}

void IdeaNode::refreshHeadingId(int layer)
{
    if (layer < 0)
        return;
    const Util::HeadingId number = headingId(layer);
    if (number == storedHeadingId(layer))
        return;
    IdeaLayerData &data = layerData(layer);
    data.headingId = number;
    data.headingIdStale = false;
    emit headingIdChanged(id(), layer, number.toString());
}

void IdeaNode::setHeadingIdStale(int layer, bool stale)
{
    if (layer >= 0 && layer < m_layers.size())
        m_layers[layer].headingIdStale = stale;
}

void IdeaNode::invalidateSubtreeHeadingIds(int layer, bool flag)
{
    if (!flag)
        return;
    const QVector<IdeaNode *> ideas = subtreeIdeas(layer, false);
    for (IdeaNode *idea : ideas) {
        // Only the ideas below; the idea's own number depends on the tree above it.
        if (idea != this)
            idea->setHeadingIdStale(layer, true);
        if (idea->subtype() == BibliographyIdea)
            idea->requestListUpkeep(layer, RefreshBibRefs);
    }
}

void IdeaNode::invalidateAllHeadingIds()
{
    for (int layer = 0; layer < noOfLayers(); ++layer)
        invalidateSubtreeHeadingIds(layer, true);
}

Util::HeadingIdStyle IdeaNode::headingIdStyle() const
{
    if (DocumentSettings *settings = documentSettings()) {
        if (const TextViewStyle *style = settings->textViewStyle())
            return Util::HeadingIdStyle(style->textViewHeadingStyle());
    }
    return Util::HeadingIdStyle();
}

QString IdeaNode::numberLabel(int layer) const
{
    if (NodeTypes::isObjectType(subtype()))
        return QString();
    return headingIdStyle().format(headingId(layer), false, true);
}

QString IdeaNode::shortNumberLabel(int layer) const
{
    if (NodeTypes::isObjectType(subtype()))
        return QString();
    return headingIdStyle().format(headingId(layer), false, false);
}

void IdeaNode::collectOutline(Util::HeadingId &counter, int layer, QList<IdeaNode *> &ideas,
    QList<LinkNode *> &parentLinks, QList<Util::HeadingId> &headingIds)
{
    if (!showInTextView(layer))
        return;
    ideas.append(this);
    parentLinks.append(parentLink(layer));
    QVector<int> levels = counter.levels();
    if (inTOC(layer) && showTitleInTextView(layer)) {
        if (!levels.isEmpty())
            ++levels.last();
        counter = Util::HeadingId(levels);
        headingIds.append(counter);
    } else {
        headingIds.append(Util::HeadingId());
    }
    levels.append(0);
    counter = Util::HeadingId(levels);
    const int ownLevel = level(layer);
    for (IdeaNodeNeighbourIterator it = neighbourIterator(layer); !it.atEnd(); it.next()) {
        IdeaNode *child = it.current();
        if (child && child != this && child->level(layer) > ownLevel)
            child->collectOutline(counter, layer, ideas, parentLinks, headingIds);
    }
    levels = counter.levels();
    if (!levels.isEmpty())
        levels.removeLast();
    counter = Util::HeadingId(levels);
}

QList<IdeaNode *> IdeaNode::sortByHeadingId(const QList<IdeaNode *> &ideas, int layer)
{
    QList<IdeaNode *> sorted = ideas;
    if (sorted.size() < 2)
        return sorted;
    QVector<Util::HeadingId> numbers;
    numbers.reserve(sorted.size());
    for (const IdeaNode *idea : qAsConst(sorted))
        numbers.append(idea ? idea->headingId(layer) : Util::HeadingId());
    // Null entries stay in place and part the list; equal numbers keep their order.
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (int i = 1; i < sorted.size(); ++i) {
            if (sorted.at(i - 1) && sorted.at(i) && numbers.at(i - 1) > numbers.at(i)) {
                sorted.swapItemsAt(i - 1, i);
                numbers.swapItemsAt(i - 1, i);
                swapped = true;
            }
        }
    }
    return sorted;
}

} // namespace Velto::Document
