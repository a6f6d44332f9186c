/*
 * Passes changes of a style's automatic fill colours on to the ideas registered with it. The first
 * idea to follow a style creates a followers object as the style's direct child, where later calls
 * find it again. The idea keeps its position in that object's list, so leaving needs no search.
 */
#include "document/ideas/ideastylefollowers.h"

#include "document/ideas/ideanode.h"
#include "document/styles/ideamapstyle.h"

namespace Velto::Document {

// The style as parent owns this object and deletes it, and the parentage is what lets of() find
// it.
IdeaStyleFollowers::IdeaStyleFollowers(IdeaMapStyle *style)
    : QObject(style)
{
    connect(style, &IdeaMapStyle::autoIdeaFillColorChanged, this, [this](int index, const QColor &color) {
        tellIdeas([&](IdeaNode *idea) { idea->handleAutoIdeaFillColorChanged(index, color); });
    });
    connect(style, &IdeaMapStyle::autoIdeaFillTextColorPaletteChanged, this,
        [this](const QVector<QPair<QColor, QColor>> &palette) {
            tellIdeas([&](IdeaNode *idea) { idea->handleAutoIdeaFillTextColorPaletteChanged(palette); });
        });
    connect(style, &IdeaMapStyle::autoIdeaFillTextColorAlgorithmChanged, this, [this](int algorithm) {
        tellIdeas([&](IdeaNode *idea) { idea->handleAutoIdeaFillTextColorAlgorithmChanged(algorithm); });
    });
}

// Null for a null style and for one no idea has followed yet; the search stops at direct children.
IdeaStyleFollowers *IdeaStyleFollowers::of(QObject *style)
{
    return style ? style->findChild<IdeaStyleFollowers *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

template <class Call> void IdeaStyleFollowers::tellIdeas(Call call)
{
    // By position: an idea that stops following on the way is not told, nor touched afterwards.
    for (size_t i = 0; i < m_ideas.size(); ++i)
        call(m_ideas[i]);
}

void IdeaStyleFollowers::follow(IdeaMapStyle *style, IdeaNode *idea)
{
    // An idea has room for one slot, so following a second style while it is set does nothing.
    if (!style || !idea || idea->m_styleFollowerSlot >= 0)
        return;
    IdeaStyleFollowers *followers = of(style);
    if (!followers)
        followers = new IdeaStyleFollowers(style);
    // Read before the push: with three ideas listed, the new one gets slot 3.
    idea->m_styleFollowerSlot = int(followers->m_ideas.size());
    followers->m_ideas.push_back(idea);
}

void IdeaStyleFollowers::unfollow(QObject *style, IdeaNode *idea)
{
    if (!idea || idea->m_styleFollowerSlot < 0)
        return;
    const auto slot = size_t(idea->m_styleFollowerSlot);
    idea->m_styleFollowerSlot = -1;
    IdeaStyleFollowers *followers = of(style);
    // A slot counts only in the list that holds this idea there; given another style, that style's
    // list stays untouched.
    if (!followers || slot >= followers->m_ideas.size() || followers->m_ideas[slot] != idea)
        return;
    // The last idea takes the place: no idea's handlers depend on the order the others are told in.
    IdeaNode *last = followers->m_ideas.back();
    followers->m_ideas[slot] = last;
    last->m_styleFollowerSlot = int(slot);
    followers->m_ideas.pop_back();
}

} // namespace Velto::Document
