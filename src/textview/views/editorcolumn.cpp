#include "textview/views/editorcolumn.h"

#include "document/ideas/headingidbatch.h"
#include "textview/ideaeditors/ideaeditor.h"

#include <QApplication>
#include <QEvent>
#include <QSet>

#include <algorithm>

namespace Velto::TView {

namespace {

// Editors are shown from a screen above the visible part to two below it; a view not laid out yet
// counts with this height.
constexpr int leastViewHeight = 400;
// Editors shown at once grow from their estimates and push others out: placing them again settles it.
constexpr int placingPasses = 4;
// Editors never shown count with the mean height of the first ones made in full, once there are this
// many of them.
constexpr int editorsToEstimateFrom = 8;
// A height not measured yet: the editor counts with the estimate.
constexpr int unmeasured = -1;

} // namespace

EditorColumn::EditorColumn(QWidget *parent)
    : QWidget(parent)
{
    m_tops.append(0);
    m_validTops = 1;
}

EditorColumn::~EditorColumn() = default;

void EditorColumn::setMaker(Maker maker, Seen seen, StandIn standIn)
{
    m_maker = std::move(maker);
    m_seen = std::move(seen);
    m_standIn = std::move(standIn);
}

void EditorColumn::setOrder(const QVector<QUuid> &ideas)
{
    QVector<int> heights;
    heights.reserve(ideas.size());
    QVector<IdeaEditor *> editors;
    editors.reserve(ideas.size());
    Document::UuidTable<int> index;
    index.reserve(ideas.size());
    for (int i = 0; i < ideas.size(); ++i) {
        const QUuid &id = ideas.at(i);
        IdeaEditor *editor = m_made.value(id, nullptr);
        const int before = m_index.value(id, -1);
        if (before >= 0)
            heights.append(m_heights.at(before));
        else
            heights.append(editor ? measure(editor) : measureStandIn(id));
        editors.append(editor);
        index.assign(id, i);
    }
    for (IdeaEditor *editor : qAsConst(m_shown)) {
        if (!index.contains(editor->ideaId()))
            editor->setShownInColumn(false);
    }
    m_ideas = ideas;
    m_editors = editors;
    m_index = std::move(index);
    m_heights = heights;
    m_tops.resize(m_ideas.size() + 1);
    m_validTops = 1;
    m_pinned.clear();
    // The shown editors stay as they are until placed: only those that leave the visible part hide.
    QVector<IdeaEditor *> shown;
    for (IdeaEditor *editor : qAsConst(m_shown)) {
        if (indexOf(editor) >= 0)
            shown.append(editor);
    }
    m_shown = shown;
    place();
}

QVector<QUuid> EditorColumn::order() const
{
    QVector<QUuid> ideas;
    ideas.reserve(m_index.size());
    for (const QUuid &id : m_ideas) {
        if (!id.isNull())
            ideas.append(id);
    }
    return ideas;
}

void EditorColumn::adopt(IdeaEditor *editor)
{
    const QUuid id = editor->ideaId();
    m_made.insert(id, editor);
    m_madeIds.insert(editor, id);
    const int at = m_index.value(id, -1);
    if (at >= 0)
        m_editors[at] = editor;
}

void EditorColumn::removeIdea(const QUuid &id)
{
    if (IdeaEditor *editor = m_made.take(id)) {
        m_madeIds.remove(editor);
        m_shown.removeAll(editor);
        m_pinned.removeAll(editor);
    }
    const int at = m_index.value(id, -1);
    if (at < 0)
        return;
    // A hole, closed when the order is next set: many ideas may go at once.
    m_index.take(id);
    m_ideas[at] = QUuid();
    m_editors[at] = nullptr;
    m_heights[at] = 0;
    m_validTops = std::min(m_validTops, at + 1);
    placeLater();
}

void EditorColumn::refreshStandIns()
{
    for (int i = 0; i < m_ideas.size(); ++i) {
        if (!m_editors.at(i) && !m_ideas.at(i).isNull())
            setHeight(i, measureStandIn(m_ideas.at(i)));
    }
    placeLater();
}

int EditorColumn::indexOf(const IdeaEditor *editor) const
{
    const int at = editor ? m_index.value(editor->ideaId(), -1) : -1;
    return at >= 0 && m_editors.at(at) == editor ? at : -1;
}

int EditorColumn::editorTop(IdeaEditor *editor) const
{
    const int at = indexOf(editor);
    if (at < 0)
        return -1;
    const_cast<EditorColumn *>(this)->updateTops();
    return int(std::min<qint64>(m_tops.at(at), QWIDGETSIZE_MAX));
}

void EditorColumn::showEditor(IdeaEditor *editor)
{
    const int at = indexOf(editor);
    if (at < 0 || !editor->isShownInView())
        return;
    m_pinned = { editor };
    if (!m_shown.contains(editor)) {
        updateTops();
        editor->setShownInColumn(true);
        m_shown.append(editor);
        setHeight(at, measure(editor));
        place();
    }
}

void EditorColumn::editorShownChanged(IdeaEditor *editor)
{
    const int at = indexOf(editor);
    if (!editor->isShownInView() && !editor->isHidden()) {
        editor->setShownInColumn(false);
        m_shown.removeAll(editor);
    }
    if (at < 0) {
        // Not placed yet: the editor waits hidden for its place.
        if (!editor->isHidden())
            editor->setShownInColumn(false);
        return;
    }
    setHeight(at, measure(editor));
    // Many editors change together (a layer, presenting): they are placed once, after all.
    placeLater();
}

void EditorColumn::placeLater()
{
    // One request however many editors change: posting compares with every event that waits.
    if (m_placeLater)
        return;
    m_placeLater = true;
    QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
}

void EditorColumn::updateShown()
{
    place();
}

QSize EditorColumn::sizeHint() const
{
    return QSize(m_leastWidth, m_totalHeight);
}

QSize EditorColumn::minimumSizeHint() const
{
    return QSize(m_leastWidth, m_totalHeight);
}

bool EditorColumn::event(QEvent *event)
{
    if (event->type() == QEvent::LayoutRequest) {
        m_placeLater = false;
        // A shown editor's parts asked for another size.
        for (IdeaEditor *editor : qAsConst(m_shown)) {
            const int at = indexOf(editor);
            if (at >= 0)
                setHeight(at, measure(editor));
        }
        learnEstimate();
        place();
        return true;
    }
    if (event->type() == QEvent::ChildRemoved) {
        // An editor deleted or taken away without the view's word is no longer placed.
        const QObject *child = static_cast<QChildEvent *>(event)->child();
        const auto isChild = [child](IdeaEditor *editor) { return editor == child; };
        m_shown.erase(std::remove_if(m_shown.begin(), m_shown.end(), isChild), m_shown.end());
        m_pinned.erase(std::remove_if(m_pinned.begin(), m_pinned.end(), isChild), m_pinned.end());
        const auto made = m_madeIds.constFind(child);
        if (made != m_madeIds.constEnd())
            removeIdea(QUuid(*made));
    }
    return QWidget::event(event);
}

void EditorColumn::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void EditorColumn::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    place();
}

void EditorColumn::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    place();
}

void EditorColumn::learnEstimate()
{
    // While the column is scrolled to its top only the editors below those shown move with the
    // estimate; later it would move the part in view.
    if (m_estimate >= 0 && y() != 0)
        return;
    qint64 sum = 0;
    int count = 0;
    for (IdeaEditor *editor : qAsConst(m_shown)) {
        const int at = indexOf(editor);
        if (at >= 0 && m_heights.at(at) > 0 && !editor->hasPendingContent()) {
            sum += m_heights.at(at);
            ++count;
        }
    }
    if (count < editorsToEstimateFrom)
        return;
    const int estimate = int(sum / count);
    if (estimate != m_estimate) {
        m_estimate = estimate;
        m_validTops = 1;
    }
}

int EditorColumn::heightAt(int index) const
{
    const int height = m_heights.at(index);
    if (height != unmeasured)
        return height;
    if (m_estimate >= 0)
        return m_estimate;
    if (IdeaEditor *editor = m_editors.at(index))
        return editor->estimatedHeight();
    return m_standIn ? m_standIn(m_ideas.at(index)) : 0;
}

int EditorColumn::measureStandIn(const QUuid &id) const
{
    return m_seen && m_seen(id) ? unmeasured : 0;
}

int EditorColumn::measure(IdeaEditor *editor) const
{
    if (!editor->isShownInView())
        return 0;
    if (editor->isHidden()) {
        // Not shown now: the height it had when last shown, or the estimate.
        const int at = indexOf(editor);
        if (at >= 0 && editor->hasParts() && at < m_heights.size() && m_heights.at(at) > 0)
            return m_heights.at(at);
        return unmeasured;
    }
    const int asked = std::max(editor->minimumSizeHint().height(), editor->minimumHeight());
    return std::max(0, std::min(asked, editor->maximumHeight()));
}

void EditorColumn::setHeight(int index, int height)
{
    if (m_heights.at(index) == height)
        return;
    m_heights[index] = height;
    m_validTops = std::min(m_validTops, index + 1);
}

void EditorColumn::updateTops()
{
    for (int i = m_validTops; i < m_tops.size(); ++i)
        m_tops[i] = m_tops.at(i - 1) + heightAt(i - 1);
    m_validTops = m_tops.size();
}

int EditorColumn::indexAt(qint64 y)
{
    updateTops();
    // The first editor whose bottom lies below y: the first top past y, less one.
    const auto after = std::upper_bound(m_tops.cbegin() + 1, m_tops.cend(), y);
    return int(after - (m_tops.cbegin() + 1));
}

void EditorColumn::placeEditor(int index)
{
    IdeaEditor *editor = m_editors.at(index);
    const QRect place(0, int(std::min<qint64>(m_tops.at(index), QWIDGETSIZE_MAX)), width(), heightAt(index));
    if (editor->geometry() != place)
        editor->setGeometry(place);
}

void EditorColumn::place()
{
    if (m_placing)
        return;
    m_placing = true;
    // The editors shown number their headings; siblings share the counting.
    const Document::HeadingIdBatch numbering;
    const QWidget *view = parentWidget();
    const qint64 viewHeight = std::max(view ? view->height() : height(), leastViewHeight);
    const qint64 top = std::max(0, -y());
    const qint64 from = top - viewHeight;
    const qint64 to = top + 2 * viewHeight;

    QVector<IdeaEditor *> shown;
    // Editors shown by an early pass may be pushed out by those that grew above them.
    QVector<IdeaEditor *> shownHere;
    for (int pass = 0; pass < placingPasses; ++pass) {
        shown.clear();
        bool grown = false;
        for (int i = indexAt(from); i < m_ideas.size() && m_tops.at(i) < to; ++i) {
            IdeaEditor *editor = m_editors.at(i);
            if (!editor && !m_ideas.at(i).isNull() && m_maker) {
                // An idea near the view gets its editor, seen or not: the editor follows whether its
                // idea is to be seen, which the column learns for ideas without one only at times.
                editor = m_maker(m_ideas.at(i));
                if (editor && !editor->isShownInView() && m_heights.at(i) != 0) {
                    setHeight(i, 0);
                    grown = true;
                }
            }
            if (!editor || !editor->isShownInView())
                continue;
            shown.append(editor);
            if (editor->isHidden()) {
                editor->setShownInColumn(true);
                shownHere.append(editor);
                placeEditor(i);
                const int height = measure(editor);
                if (height != m_heights.at(i)) {
                    setHeight(i, height);
                    grown = true;
                }
            }
            m_leastWidth = std::max(m_leastWidth, editor->minimumSizeHint().width());
        }
        if (!grown)
            break;
        updateTops();
    }

    // The editor holding the focus stays shown wherever it is, and so does one asked for.
    QVector<IdeaEditor *> kept = m_pinned;
    for (QWidget *focus = QApplication::focusWidget(); focus; focus = focus->parentWidget()) {
        if (focus->parentWidget() == this) {
            if (auto *editor = qobject_cast<IdeaEditor *>(focus))
                kept.append(editor);
            break;
        }
    }
    QSet<IdeaEditor *> now(shown.cbegin(), shown.cend());
    for (IdeaEditor *editor : qAsConst(kept)) {
        if (indexOf(editor) >= 0 && editor->isShownInView() && !now.contains(editor)) {
            if (editor->isHidden())
                editor->setShownInColumn(true);
            shown.append(editor);
            now.insert(editor);
        }
    }
    for (const QVector<IdeaEditor *> &before : { m_shown, shownHere }) {
        for (IdeaEditor *editor : before) {
            if (!now.contains(editor) && editor->parentWidget() == this && !editor->isHidden())
                editor->setShownInColumn(false);
        }
    }
    updateTops();
    for (IdeaEditor *editor : qAsConst(shown))
        placeEditor(indexOf(editor));
    const bool changed = shown != m_shown;
    m_shown = shown;

    const int total = int(std::min<qint64>(m_tops.last(), QWIDGETSIZE_MAX));
    if (total != m_totalHeight) {
        m_totalHeight = total;
        updateGeometry();
    }
    m_placing = false;
    if (changed)
        emit shownChanged();
}

} // namespace Velto::TView
