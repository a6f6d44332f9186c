// The table's formula checks and recalculation.
#include "tables/model/table.h"
#include "tables/model/tablecell.h"
#include "tables/model/tableformula.h"
#include "tables/model/tableop.h"
#include "tables/model/tableselection.h"

#include <algorithm>
#include <limits>

namespace Velto::TableLib {

namespace {

QString loopMessage()
{
    return QStringLiteral("Formulas on this table are creating a logical loop. Cannot continue.");
}

} // namespace

// Stops at the first formula cell that fails, so the cells after it are not checked in that call.
// A table without formula cells passes.
bool Table::checkFormulas()
{
    for (TableCell *cell : cells()) {
        if (cell->isFormulaCell() && !cell->checkFormula())
            return false;
    }
    return true;
}

// Runs the full pass whatever holds are in force, and drops its result: errors stay readable on
// the cells.
void Table::recalculate()
{
    runFormulas({}, true, true);
}

// Does the same checks and ordering as recalculate() without computing values. It is not a pure
// query: it rewrites the cells' error state and m_recalculationOrder, and may emit change signals.
QPair<bool, QString> Table::checkDependencies()
{
    return runFormulas({}, true, false);
}

// The signals at the end need the whole pass to succeed: an error in a formula that reads this
// cell, not just in the cell itself, also suppresses them.
void Table::reportFormula(TableCell *cell)
{
    if (!isLive() || !cell->isLive())
        return;
    if (m_recalculationHolds > 0) {
        m_pendingFormulaInputs.insert(cell);
        return;
    }
    if (m_evaluating)
        return;
    if (!runFormulas({ cell }, false, true).first)
        return;
    emit cellFormulaChanged(cell->coords(), cell->formula());
    emit contentsChanged();
}

void Table::formulaInputsChanged(const QList<TableCell *> &cells)
{
    if (!isLive())
        return;
    // The hold is tested before m_evaluating, so inputs reported while held are queued even during
    // a pass. The queue is a set, so a cell changed many times becomes one seed.
    if (m_recalculationHolds > 0) {
        for (TableCell *cell : cells)
            m_pendingFormulaInputs.insert(cell);
        return;
    }
    // A value stored by the running pass: its readers are in that pass already.
    if (m_evaluating)
        return;
    runFormulas(cells, false, true);
}

void Table::setRecalculationHeld(bool hold, bool run)
{
    if (hold) {
        ++m_recalculationHolds;
        return;
    }
    // Holds nest: after two holds the first release takes the count from 2 to 1 and returns, and
    // the second reaches 0 and goes on. A release without a hold is ignored.
    if (m_recalculationHolds == 0 || --m_recalculationHolds > 0)
        return;
    // The queue is emptied before the run, so inputs queued during it are kept for the next
    // release. With run false the queued inputs are discarded. The entries are plain pointers that
    // the pass dereferences, so each cell must still exist here.
    const QSet<TableCell *> pending = m_pendingFormulaInputs;
    m_pendingFormulaInputs.clear();
    if (run && isLive() && !pending.isEmpty())
        runFormulas(pending.values(), false, true);
}

// Works in four steps: collect the formula cells, check each one's references, order them so that
// sources come before readers, then evaluate if asked. Returns true with an empty message, or
// false with the first error met. Cells without an error are still evaluated when others fail.
QPair<bool, QString> Table::runFormulas(const QList<TableCell *> &seeds, bool all, bool evaluate)
{
    // The formula cells to treat: all of them, or those reading the seeds, directly or not.
    QList<TableCell *> members;
    QSet<TableCell *> visited;
    if (all) {
        for (TableCell *cell : qAsConst(m_cells)) {
            if (cell->isFormulaCell())
                members.append(cell);
        }
    } else {
        // Searches outwards from the seeds; visited makes the search end even when formulas form a
        // loop. If B reads plain seed A and C reads B, then A is only expanded, while B and C
        // become members. A plain cell that is not a seed is not followed further.
        QList<TableCell *> frontier = seeds;
        const QSet<TableCell *> seedSet(seeds.cbegin(), seeds.cend());
        QSet<QString> expanded;
        while (!frontier.isEmpty()) {
            TableCell *cell = frontier.takeLast();
            if (visited.contains(cell))
                continue;
            visited.insert(cell);
            if (cell->isFormulaCell())
                members.append(cell);
            else if (!seedSet.contains(cell))
                continue;
            collectReaders(cell->coords(), cell->name(), frontier, &expanded);
        }
        // The search order depends on the seeds. Sorting by serial gives the checks, the first
        // message and the evaluation queue a repeatable order.
        std::sort(members.begin(), members.end(),
            [](const TableCell *a, const TableCell *b) { return a->m_serial < b->m_serial; });
    }

    QString firstMessage;
    QList<TableCell *> checked;
    QHash<TableCell *, int> indexOf;
    for (TableCell *cell : qAsConst(members)) {
        // The old state is kept so that the check reports a cell only if its result differs from
        // the last one.
        const bool wasOk = cell->m_formulaOk;
        const QString oldError = cell->m_formulaError;
        // A formula that does not compile keeps its compile error and is not evaluated.
        if (!cell->m_program || cell->m_program->errorCode() != 0)
            continue;
        // Errors of an earlier pass are cleared before checking again. Cells skipped above add
        // nothing to firstMessage, so a compile error alone does not make the pass fail.
        cell->m_formulaOk = true;
        cell->m_formulaErrorCode = 0;
        cell->m_formulaError.clear();
        QStringList undefined;
        bool self = false;
        for (const QString &entry : qAsConst(cell->m_references)) {
            // A colon marks a range. A range that covers the formula's own position counts as
            // reading itself: a cell at row 2, column 2 that reads rows 1 to 3 of columns 1 to 3
            // is rejected.
            if (entry.contains(QLatin1Char(':'))) {
                const CellRange range = CellRange::fromString(entry);
                if (!range.isValid())
                    undefined.append(entry);
                else if (range.contains(CellRange(cell->coords())))
                    self = true;
                continue;
            }
            const CellCoords coords = CellCoords::fromString(entry);
            if (!coords.isValid())
                undefined.append(entry);
            else if (coords == cell->coords() || cellByKey(entry) == cell)
                self = true;
        }
        QString message;
        const QString position = cell->coords().toString();
        if (undefined.size() == 1)
            message = QStringLiteral("Formula in cell %1 depends on undefined cell %2. Cannot continue.")
                          .arg(position, undefined.first());
        else if (undefined.size() > 1)
            message = QStringLiteral("Formula in cell %1 depends on undefined cells %2. Cannot continue.")
                          .arg(position, undefined.join(QLatin1Char(',')));
        else if (self)
            message = QStringLiteral("Formula in cell %1 depends on itself. Cannot continue.").arg(position);
        // A cell rejected here stays out of indexOf, so its readers do not wait for it and can
        // still be evaluated. That differs from a loop, which also stops the cells behind it.
        if (!message.isEmpty()) {
            cell->m_formulaOk = false;
            cell->m_formulaErrorCode = -1;
            cell->m_formulaError = message;
            if (firstMessage.isEmpty())
                firstMessage = message;
        } else {
            indexOf.insert(cell, checked.size());
            checked.append(cell);
        }
        if ((wasOk != cell->m_formulaOk || oldError != cell->m_formulaError) && isLive() && cell->isLive()) {
            reportCellChange(cell, Qt::DisplayRole);
            emit cellContentsChanged(cell->coords());
        }
    }

    // Edges from each checked cell to the checked cells that read it.
    QVector<QVector<int>> readersOf(checked.size());
    // Counts the distinct checked cells each cell still waits for. It must equal the number of
    // times the cell appears in readersOf, or the countdown below would not end at zero.
    QVector<int> waiting(checked.size(), 0);
    const qint64 checkedCount = checked.size();
    // The checked cells inside each large range, found once however many formulas read it.
    QHash<QString, QVector<int>> insideRange;
    for (int index = 0; index < checked.size(); ++index) {
        TableCell *cell = checked.at(index);
        // A set, because one source may be read both directly and through a range, yet must be
        // counted once.
        QSet<int> sources;
        // Plain cells, cells outside this pass and a null lookup result are not in indexOf and add
        // no edge: there is nothing to wait for.
        const auto addSource = [&](TableCell *source) {
            const auto it = indexOf.constFind(source);
            if (it != indexOf.constEnd() && it.value() != index)
                sources.insert(it.value());
        };
        for (const QString &entry : qAsConst(cell->m_references)) {
            if (!entry.contains(QLatin1Char(':'))) {
                addSource(cellByKey(entry));
                continue;
            }
            const CellRange range = CellRange::fromString(entry);
            // Computed in 64 bits, since rows times columns can exceed an int.
            const qint64 area = (qint64(range.bottomRight().row()) - range.topLeft().row() + 1)
                * (qint64(range.bottomRight().column()) - range.topLeft().column() + 1);
            // Takes the cheaper way. With 50 checked cells, a range of 10 by 3 is probed at its 30
            // positions; with 20 checked cells, those 20 are tested against the range instead.
            if (area <= checkedCount) {
                for (const CellCoords &coords : range.positions()) {
                    // Several cells can be stored under one position, so the loop walks on while
                    // the key stays the same.
                    for (auto it = m_positions.constFind(positionOf(coords));
                         it != m_positions.constEnd() && it.key() == positionOf(coords); ++it)
                        addSource(it.value());
                }
            } else {
                auto found = insideRange.find(entry);
                if (found == insideRange.end()) {
                    QVector<int> inside;
                    for (int other = 0; other < checked.size(); ++other) {
                        if (range.contains(CellRange(checked.at(other)->coords())))
                            inside.append(other);
                    }
                    found = insideRange.insert(entry, inside);
                }
                for (const int other : qAsConst(*found)) {
                    if (other != index)
                        sources.insert(other);
                }
            }
        }
        for (const int source : qAsConst(sources))
            readersOf[source].append(index);
        waiting[index] = sources.size();
    }

    // Kahn's order: a cell as soon as every formula it reads is done, cells in cell order.
    QList<TableCell *> order;
    QVector<int> queue;
    queue.reserve(checked.size());
    for (int index = 0; index < checked.size(); ++index) {
        if (waiting.at(index) == 0)
            queue.append(index);
    }
    // The queue grows while it is read. If B reads A, and C reads A and B, the counts start at 0,
    // 1, 2; finishing A makes them 0, 0, 1, finishing B frees C, and the order is A, B, C.
    for (int head = 0; head < queue.size(); ++head) {
        const int index = queue.at(head);
        order.append(checked.at(index));
        for (const int reader : qAsConst(readersOf.at(index))) {
            if (--waiting[reader] == 0)
                queue.append(reader);
        }
    }
    // What is left waits on a loop: it cannot be evaluated.
    if (order.size() < checked.size()) {
        for (int index = 0; index < checked.size(); ++index) {
            // A count above zero also marks cells that merely read from a loop: if B and C read
            // each other and D reads C, D gets the loop error too.
            if (waiting.at(index) == 0)
                continue;
            TableCell *cell = checked.at(index);
            cell->m_formulaOk = false;
            cell->m_formulaErrorCode = -1;
            cell->m_formulaError = loopMessage();
            // Reported without comparing to the old state, because the check above has already
            // cleared, and possibly reported as cleared, an earlier loop error.
            if (isLive() && cell->isLive()) {
                reportCellChange(cell, Qt::DisplayRole);
                emit cellContentsChanged(cell->coords());
            }
        }
        if (firstMessage.isEmpty())
            firstMessage = loopMessage();
    }
    if (all) {
        // Only a full pass replaces the stored order, as a partial one knows just some of the
        // formulas. Cells with errors are absent from it.
        m_recalculationOrder.clear();
        for (const TableCell *cell : qAsConst(order))
            m_recalculationOrder.append(cell->coords());
    }

    if (evaluate) {
        // While the flag is set, stored results do not start further passes and
        // referenceListValues() may reuse its lists. The previous value is restored so that a
        // nested pass does not end the outer one's state.
        const bool wasEvaluating = m_evaluating;
        m_evaluating = true;
        cellsChanged();
        // Cells are looked up again: a report may have deleted one.
        QList<QUuid> ids;
        ids.reserve(order.size());
        for (const TableCell *cell : qAsConst(order))
            ids.append(cell->uuid());
        for (const QUuid &id : qAsConst(ids)) {
            TableItem *item = findItem(id);
            if (TableCell *cell = item ? item->toCell() : nullptr)
                cell->recalculate();
        }
        cellsChanged();
        m_evaluating = wasEvaluating;
    }
    return { firstMessage.isEmpty(), firstMessage };
}

void Table::storeFormulaValue(TableCell *cell, double value)
{
    const QVariant stored(value);
    // An unchanged result leaves early, so it is neither recorded for undo nor written.
    if (TableCell::sameValue(stored, cell->value()))
        return;
    if (!m_applying.isEmpty() && m_applying.last().record) {
        ApplyFrame &frame = m_applying.last();
        // Only the first old value per cell is kept in the innermost command's frame. If a cell
        // goes from 5 to 7 to 9 within one command, 5 is recorded, which is what undo needs.
        if (!frame.recorded.contains(cell->uuid())) {
            frame.recorded.insert(cell->uuid());
            frame.op->m_recalculated.append({ cell->uuid(), cell->value() });
        }
    }
    m_storingFormulaValue = true;
    cell->setValue_p(stored);
    m_storingFormulaValue = false;
}

QList<double> Table::referenceListValues(const QString &text) const
{
    // Formulas reading the same list share one lookup during a pass. Outside a pass the cells are
    // read anew, as their values may have changed since.
    if (m_evaluating) {
        const auto known = m_listValues.constFind(text);
        if (known != m_listValues.constEnd())
            return known.value();
    }
    QList<double> values;
    for (const TableCell *cell : cellsIn(TableSelection(text)))
        values.append(cell->numericValue());
    if (m_evaluating)
        m_listValues.insert(text, values);
    return values;
}

void Table::beginApply(TableOp *op, bool record)
{
    // Frames form a stack and storeFormulaValue() looks only at the last, so an inner frame with
    // record false also keeps values from reaching the outer command. The command must outlive its
    // frame.
    m_applying.append({ op, record, {} });
}

void Table::endApply()
{
    if (!m_applying.isEmpty())
        m_applying.removeLast();
}

void Table::restoreRecalculated(const QVector<QPair<QUuid, QVariant>> &values)
{
    if (values.isEmpty())
        return;
    // The restored values are the consistent ones of before: nothing to recalculate from them.
    const bool wasEvaluating = m_evaluating;
    m_evaluating = true;
    // Goes backwards so that the oldest value wins if a cell occurs twice: for 5 then 7, it writes
    // 7 first and 5 last. Ids that no longer find a cell are skipped.
    for (auto it = values.crbegin(); it != values.crend(); ++it) {
        TableItem *item = findItem(it->first);
        if (TableCell *cell = item ? item->toCell() : nullptr)
            cell->setValue_p(it->second);
    }
    m_evaluating = wasEvaluating;
}

void Table::rewriteFormulaReferences(bool rows, int index, int count, bool inserted)
{
    // 64 bits, so that index plus count cannot wrap around.
    const qint64 end = qint64(index) + count;
    // The new first and last line of an interval of lines; first > last when all of it was removed.
    const auto mapped = [index, count, end, inserted](int first, int last) -> QPair<qint64, qint64> {
        if (inserted)
            return { first >= index ? qint64(first) + count : first,
                last >= index ? qint64(last) + count : last };
        const qint64 newFirst = first < index ? first : (first >= end ? first - count : index);
        const qint64 newLast = last < index ? last : (last >= end ? last - count : qint64(index) - 1);
        return { newFirst, newLast };
    };
    const auto map = [&](const CellCoords &a, const CellCoords &b, bool range) -> QString {
        const int top = qMin(a.row(), b.row());
        const int bottom = qMax(a.row(), b.row());
        const int left = qMin(a.column(), b.column());
        const int right = qMax(a.column(), b.column());
        QPair<qint64, qint64> lines = rows ? mapped(top, bottom) : mapped(left, right);
        // Covers both references whose lines are gone and those pushed beyond what an int can
        // hold; the test must come before the casts below.
        if (lines.first > lines.second || lines.first > std::numeric_limits<int>::max()
            || lines.second > std::numeric_limits<int>::max())
            return QStringLiteral("#REF!");
        const CellCoords topLeft
            = rows ? CellCoords(int(lines.first), left) : CellCoords(top, int(lines.first));
        const CellCoords bottomRight
            = rows ? CellCoords(int(lines.second), right) : CellCoords(bottom, int(lines.second));
        if (topLeft == CellCoords(top, left) && bottomRight == CellCoords(bottom, right))
            return QString();
        if (!range)
            return topLeft.toString();
        return topLeft.toString() + QLatin1Char(':') + bottomRight.toString();
    };
    for (TableCell *cell : cells()) {
        if (cell->formula().isEmpty() || !cell->m_program)
            continue;
        const QString text = cell->m_program->formulaText();
        const QString rewritten = TableFormula::rewriteReferences(text, map);
        // The program's text lacks the leading equals sign, so it is put back. Formulas whose text
        // stays the same are not set again.
        if (rewritten != text)
            cell->setFormula(QLatin1Char('=') + rewritten);
    }
}

} // namespace Velto::TableLib
