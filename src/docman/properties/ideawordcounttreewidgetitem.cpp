/*
 * Computes the cells of a word-count outline from the ideas whenever the view asks, instead of
 * storing texts in the items. The row's place in the tree, central idea, main branch or deeper,
 * decides which columns have a value. Two totals are cached as divisors for the percentages: the
 * tree's word count, taken once in the constructor, and its required count, which an edit renews
 * from the edited item downwards.
 */
#include "docman/properties/ideawordcounttreewidgetitem.h"

#include "document/ideas/ideanode.h"
#include "foundation/kernel/headingid.h"

#include <QTreeWidget>

namespace Velto::DocLib {

namespace {

// 50 of 200 gives "25.00". The whole must not be 0; data() tests both totals before calling.
QString wordCountPercent(int part, int whole)
{
    return QString::number(double(part) / double(whole) * 100.0, 'f', 2);
}

} // namespace

// The tree becomes the QObject parent, so an item that is never added is still deleted with it.
IdeaWordCountTreeWidgetItem::IdeaWordCountTreeWidgetItem(QTreeWidget *tree, Document::IdeaNode *idea)
    : QObject(tree)
    , QTreeWidgetItem(0)
    , m_idea(idea)
{
    setFlags(flags() | Qt::ItemIsEditable);
    // Without a central idea both totals stay 0, and data() then shows no percentages.
    if (Document::IdeaNode *central = idea ? idea->centralIdea(0) : nullptr) {
        m_treeWordCount = central->subtreeWordCount(0);
        m_treeRequiredWordCount = central->requiredWordCount(0);
    }
}

IdeaWordCountTreeWidgetItem::~IdeaWordCountTreeWidgetItem() = default;

Document::IdeaNode *IdeaWordCountTreeWidgetItem::idea() const
{
    return m_idea;
}

QVariant IdeaWordCountTreeWidgetItem::data(int column, int role) const
{
    if (!m_idea)
        return QTreeWidgetItem::data(column, role);
    const bool central = m_idea->isCentralIdea(0);
    // Level 1 is the centre's place, so the main branches are the ideas on level 2.
    const bool mainBranch = !central && m_idea->level(0) == 2;
    if (role == Qt::TextAlignmentRole) {
        if (column == WordCountColumn || (column == RequiredWordCountColumn && central)
            || (column == RequiredShareColumn && (central || mainBranch)))
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        return QTreeWidgetItem::data(column, role);
    }
    if (role != Qt::DisplayRole)
        return QTreeWidgetItem::data(column, role);

    const int words = m_idea->subtreeWordCount(0);
    switch (column) {
    case SectionColumn: {
        if (central)
            return m_idea->title();
        const QString number = m_idea->headingIdStyle().format(m_idea->headingId(0), false, true);
        return number.isEmpty() ? m_idea->title() : number + QLatin1Char(' ') + m_idea->title();
    }
    case WordCountColumn:
        // 30 words in a tree of 120 read "30", a tab, then "(25.00%)".
        if (m_treeWordCount >= 1)
            return QStringLiteral("%1\t(%2%)").arg(words).arg(wordCountPercent(words, m_treeWordCount));
        return QStringLiteral("%1").arg(words);
    case RequiredWordCountColumn:
        return central ? QVariant(m_idea->requiredWordCount(0)) : QVariant();
    case RequiredShareColumn:
        if (!central && !mainBranch)
            return QVariant();
        if (m_treeRequiredWordCount < 1)
            return QString();
        // The subtree's words are set against the whole tree's requirement: 30 words with 200
        // required show "15.00%".
        return QStringLiteral("%1%").arg(wordCountPercent(words, m_treeRequiredWordCount));
    default:
        return QTreeWidgetItem::data(column, role);
    }
}

void IdeaWordCountTreeWidgetItem::setData(int column, int role, const QVariant &value)
{
    // Other roles are dropped too, so a font or colour set on the item has no effect.
    if (column != RequiredWordCountColumn || role != Qt::EditRole || !m_idea)
        return;
    // Text that is not a number arrives as 0.
    m_idea->setRequiredWordCount(0, value.toInt());
    updateRequiredWordCount();
}

void IdeaWordCountTreeWidgetItem::updateRequiredWordCount()
{
    Document::IdeaNode *central = m_idea ? m_idea->centralIdea(0) : nullptr;
    const int required = central ? central->requiredWordCount(0) : 0;
    // Only a row whose cached total differs is redrawn, but the walk goes on to the children
    // either way.
    if (required != m_treeRequiredWordCount) {
        m_treeRequiredWordCount = required;
        emitDataChanged();
    }
    for (int i = 0; i < childCount(); ++i) {
        if (auto *item = dynamic_cast<IdeaWordCountTreeWidgetItem *>(child(i)))
            item->updateRequiredWordCount();
    }
}

} // namespace Velto::DocLib
