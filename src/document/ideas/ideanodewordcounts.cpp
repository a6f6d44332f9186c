// Word counts: the words of a text idea, the words of every subtree on every layer, and the spreading of
// the required shares of a central idea's main branches.

#include "document/ideas/ideanode.h"
#include "document/ideas/ideanodeiterators.h"
#include "document/undo/operationhandle.h"
#include "foundation/kernel/exception.h"

#include <QCoreApplication>
#include <QDebug>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTextDocument>

namespace Velto::Document {

namespace {

// Unicode properties, so that words with letters outside ASCII ("Müller") count once.
const QRegularExpression &wordEnd()
{
    static const QRegularExpression expression(
        QStringLiteral("\\w\\b"), QRegularExpression::UseUnicodePropertiesOption);
    return expression;
}

[[noreturn]] void throwStructureCorrupt()
{
    throw Util::Exception(QCoreApplication::translate(
        "Velto::Document::IdeaNode", "Document structure corrupt, cannot continue."));
}

// computeSubtreeWordCount that keeps the count of every idea it passes.
int collectSubtreeWordCounts(IdeaNode *idea, int layer, QSet<QUuid> &visited, QHash<IdeaNode *, int> &counts)
{
    if (visited.contains(idea->id()))
        throwStructureCorrupt();
    visited.insert(idea->id());
    int count = idea->wordCount();
    for (IdeaNodeNeighbourIterator it = idea->neighbourIterator(layer); !it.atEnd(); it.next()) {
        if (IdeaNode *child = it.current())
            count += collectSubtreeWordCounts(child, layer, visited, counts);
    }
    counts.insert(idea, count);
    return count;
}

} // namespace

int IdeaNode::countWords(const QString &plainText)
{
    if (plainText.isEmpty())
        return 0;
    int count = 0;
    QRegularExpressionMatchIterator it = wordEnd().globalMatch(plainText);
    while (it.hasNext()) {
        it.next();
        ++count;
    }
    return count;
}

void IdeaNode::recalcWordCount(bool propagate)
{
    const int old = m_wordCount;
    int count = 0;
    if (subtype() == TextIdea) {
        const QString html = text();
        if (!html.isEmpty()) {
            QTextDocument document;
            document.setHtml(html);
            count = countWords(document.toPlainText());
        }
        count += countWords(title());
    }
    if (count == old)
        return;
    m_wordCount = count;
    emit wordCountChanged(id(), count);
    if (!propagate)
        return;
    for (int layer = 0; layer < noOfLayers(); ++layer) {
        QList<QUuid> visited;
        setSubtreeWordCount(layer, subtreeWordCount(layer) + count - old, visited);
    }
}

int IdeaNode::computeSubtreeWordCount(int layer, QList<QUuid> &visited) const
{
    if (visited.contains(id()))
        throwStructureCorrupt();
    visited.append(id());
    int count = m_wordCount;
    for (IdeaNodeNeighbourConstIterator it = neighbourConstIterator(layer); !it.atEnd(); it.next()) {
        if (const IdeaNode *child = it.current())
            count += child->computeSubtreeWordCount(layer, visited);
    }
    return count;
}

void IdeaNode::setSubtreeWordCount(int layer, int count, QList<QUuid> &visited)
{
    if (visited.contains(id()))
        return;
    visited.append(id());
    if (layer < 0 || layer >= m_layers.size() || m_layers[layer].subtreeWordCount == count)
        return;
    m_layers[layer].subtreeWordCount = count;
    emit subtreeWordCountChanged(id(), layer, count);
    if (IdeaNode *parent = parentIdea(layer)) {
        QList<QUuid> fresh;
        parent->setSubtreeWordCount(layer, parent->computeSubtreeWordCount(layer, fresh), visited);
    }
}

void IdeaNode::recalculateTreeWordCount(int layer)
{
    if (!isCentralIdea(layer)) {
        if (IdeaNode *central = centralIdeaFast(layer); central && central->isCentralIdea(layer))
            central->recalculateTreeWordCount(layer);
        return;
    }
    for (IdeaNodeSubtreeIterator it(this, layer); !it.atEnd(); it.next())
        it.current()->recalcWordCount(false);
    // Every subtree's count in one walk; storing them all leaves no parent to recompute.
    QHash<IdeaNode *, int> counts;
    try {
        QSet<QUuid> visited;
        collectSubtreeWordCounts(this, layer, visited, counts);
    } catch (const Util::Exception &) {
        qWarning("recalculateTreeWordCount aborted");
        return;
    }
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        IdeaNode *idea = it.key();
        if (layer < idea->m_layers.size() && idea->m_layers[layer].subtreeWordCount != it.value()) {
            idea->m_layers[layer].subtreeWordCount = it.value();
            emit idea->subtreeWordCountChanged(idea->id(), layer, it.value());
        }
    }
}

void IdeaNode::normalizeRequiredWordCounts(int layer)
{
    if (!isCentralIdea(layer))
        return;
    QList<IdeaNode *> branches;
    int sum = 0;
    for (IdeaNodeNeighbourIterator it = neighbourIterator(layer); !it.atEnd(); it.next()) {
        IdeaNode *branch = it.current();
        if (!branch || branches.contains(branch) || layer >= branch->noOfLayers()
            || branch->isCentralIdea(layer) || branch->level(layer) != 2)
            continue;
        branches.append(branch);
        sum += branch->requiredWordCount(layer);
    }
    if (branches.isEmpty() || sum == 100)
        return;
    // Shares adding up to 0 have no proportions to keep: every branch gets the same.
    const bool equal = sum == 0;
    if (equal)
        sum = branches.size();

    const VeltoUtil::OperationHandle handle = operationHandle(tr("adjust required number of words"));
    int total = 0;
    IdeaNode *largest = nullptr;
    int largestShare = 0;
    for (IdeaNode *branch : qAsConst(branches)) {
        const int old = equal ? 1 : branch->requiredWordCount(layer);
        const int share = int(double(old) / double(sum) * 100.0 + 0.5);
        branch->setRequiredWordCount(layer, share);
        total += share;
        if (!largest || share > largestShare) {
            largest = branch;
            largestShare = share;
        }
    }
    if (total != 100 && largest)
        largest->setRequiredWordCount(layer, largestShare + 100 - total);
}

} // namespace Velto::Document
