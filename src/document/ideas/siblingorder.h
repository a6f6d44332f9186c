#pragma once

#include <QVector>

// Linear-time helpers over the children of one idea, for the placement and layout code: each reads the
// parent's neighbour list once, where the general iterators look a link up again at every step.

namespace Velto::Document {

class IdeaNode;
class LinkNode;

namespace SiblingOrder {

struct ChildLink
{
    LinkNode *link;
    IdeaNode *idea;
};

// The idea's child links (tree links after the parent link) in list order, with the ideas at their
// other ends; with visibleOnly only the links shown on the layer.
QVector<ChildLink> childLinksOf(const IdeaNode *idea, int layer, bool visibleOnly);

// The last level of each sibling's heading number on the layer. Siblings share every level before it,
// so comparing these compares the whole numbers: a sibling's priority less the unnumbered siblings
// with a lower priority. An idea without parent link has no number and gets the lowest key.
QVector<int> headingKeys(const IdeaNode *parent, const QVector<IdeaNode *> &siblings, int layer);

// The siblings ascending by heading number; equal numbers keep their order.
QVector<IdeaNode *> sortedByHeading(const IdeaNode *parent, const QVector<IdeaNode *> &siblings, int layer);

} // namespace SiblingOrder

} // namespace Velto::Document
