/*
 * Keeps the rows of a tick list in parallel vectors and presents them as a flat table. The same
 * position in m_keys, m_checkStates and m_rowTexts describes one row, so addRow() and setItems()
 * change all three together. Changes to rows, ticks and the check column count run between
 * beginChange() and endChange(), whose depth counter merges nested calls into one model reset. The
 * item signals are emitted inside that bracket, so listeners hear of a change before the reset has
 * ended.
 */
#include "widgets/models/checklistmodel.h"

#include <algorithm>

namespace Velto::UIUtil {

CheckListModel::CheckListModel(QObject *parent)
    : CheckListModel(parent, 1, 1)
{ }

CheckListModel::CheckListModel(QObject *parent, int checkColumnCount, int textColumnCount)
    : QAbstractTableModel(parent)
    , m_checkHeaders(std::max(0, checkColumnCount))
    , m_checkToolTips(std::max(0, checkColumnCount))
    , m_textHeaders(std::max(1, textColumnCount))
    , m_textToolTips(std::max(1, textColumnCount))
{ }

void CheckListModel::beginChange()
{
    // Only the step from 0 to 1 opens the reset, and the step back to 0 closes it: setItems() runs
    // at depth 1, its addRow() calls at 2 and their setChecked() calls at 3, yet the views see one
    // reset. An early return must come before beginChange(), or the depth never gets back to 0.
    if (m_resetDepth++ == 0)
        beginResetModel();
}

void CheckListModel::endChange()
{
    if (--m_resetDepth == 0)
        endResetModel();
}

void CheckListModel::setCheckColumnCount(int count)
{
    // A row gets one state byte per check column when it is added, so a new count under existing
    // rows would leave their states with the wrong length.
    if (!m_keys.isEmpty())
        return;
    beginChange();
    count = std::max(0, count);
    m_checkHeaders.resize(count);
    m_checkToolTips.resize(count);
    endChange();
}

void CheckListModel::setCheckColumnHeader(int column, const QString &header, const QString &toolTip)
{
    if (!isCheckColumn(column))
        return;
    m_checkHeaders[column] = header;
    m_checkToolTips[column] = toolTip;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void CheckListModel::setTextColumnHeader(int column, const QString &header, const QString &toolTip)
{
    if (column < 0 || column >= m_textHeaders.size())
        return;
    m_textHeaders[column] = header;
    m_textToolTips[column] = toolTip;
    // Sections are numbered across the whole table: with one check column, text column 0 is
    // section 1.
    const int section = m_checkHeaders.size() + column;
    emit headerDataChanged(Qt::Horizontal, section, section);
}

void CheckListModel::addRow(const QString &key, bool ticked)
{
    if (m_keys.contains(key))
        return;
    beginChange();
    m_keys.append(key);
    QVector<QString> texts(m_textHeaders.size());
    texts[0] = key;
    m_rowTexts.append(texts);
    m_checkStates.append(QByteArray(m_checkHeaders.size(), '\0'));
    // Emitted before the tick is set and before addItem() fills the further texts, so a directly
    // connected listener finds an unticked row with only its key.
    emit itemAdded(key);
    if (!m_checkHeaders.isEmpty())
        setChecked(m_keys.size() - 1, ticked, 0);
    endChange();
}

void CheckListModel::addItem(const QString &key, bool ticked)
{
    addRow(key, ticked);
}

void CheckListModel::addItem(bool ticked, const QStringList &texts)
{
    if (texts.isEmpty())
        return;
    beginChange();
    // Asked before addRow(), because afterwards the key is there in either case, and last() could
    // be the row of another entry.
    const bool added = !m_keys.contains(texts.first());
    addRow(texts.first(), ticked);
    if (added && texts.size() > 1) {
        // Texts beyond the columns are dropped; columns beyond the texts stay empty.
        QVector<QString> &row = m_rowTexts.last();
        for (int i = 1; i < texts.size() && i < row.size(); ++i)
            row[i] = texts.at(i);
    }
    endChange();
}

void CheckListModel::setItems(const QStringList &keys, const QStringList &tickedKeys)
{
    beginChange();
    m_keys.clear();
    m_checkStates.clear();
    m_rowTexts.clear();
    for (const QString &key : keys)
        addRow(key, tickedKeys.contains(key, Qt::CaseSensitive));
    endChange();
}

void CheckListModel::setChecked(const QString &key, bool ticked, int checkColumn)
{
    const int row = m_keys.indexOf(key);
    if (row >= 0)
        setChecked(row, ticked, checkColumn);
}

void CheckListModel::setChecked(int row, bool ticked, int checkColumn)
{
    if (row < 0 || row >= m_keys.size() || !isCheckColumn(checkColumn))
        return;
    beginChange();
    m_checkStates[row][checkColumn] = ticked ? 1 : 0;
    // A copy, so the key stays valid for later listeners even if an earlier one changes the rows.
    // As the signal comes even when the state stays, a listener that sets the same tick again
    // without a check would recurse without end.
    const QString key = m_keys.at(row);
    if (ticked)
        emit itemChecked(key, checkColumn);
    else
        emit itemUnchecked(key, checkColumn);
    endChange();
}

bool CheckListModel::isChecked(const QString &key, int checkColumn) const
{
    const int row = m_keys.indexOf(key);
    return row >= 0 && isCheckColumn(checkColumn) && m_checkStates.at(row).at(checkColumn) != 0;
}

QStringList CheckListModel::checkedItems(int checkColumn) const
{
    QStringList keys;
    if (!isCheckColumn(checkColumn))
        return keys;
    for (int row = 0; row < m_keys.size(); ++row) {
        if (m_checkStates.at(row).at(checkColumn) != 0)
            keys.append(m_keys.at(row));
    }
    return keys;
}

int CheckListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_keys.size();
}

int CheckListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_checkHeaders.size() + m_textHeaders.size();
}

QVariant CheckListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.parent().isValid() || index.row() >= m_keys.size()
        || index.column() >= columnCount())
        return QVariant();
    const int column = index.column();
    if (isCheckColumn(column)) {
        const bool ticked = m_checkStates.at(index.row()).at(column) != 0;
        switch (role) {
        case Qt::DisplayRole:
            return ticked;
        case Qt::TextAlignmentRole:
            return int(Qt::AlignCenter);
        case Qt::CheckStateRole:
            return ticked ? Qt::Checked : Qt::Unchecked;
        default:
            return QVariant();
        }
    }
    switch (role) {
    case Qt::DisplayRole:
        // Taking off the check columns gives the text column: with two of them, table column 2
        // reads text 0, the key.
        return m_rowTexts.at(index.row()).value(column - m_checkHeaders.size());
    case Qt::TextAlignmentRole:
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return QVariant();
    }
}

QVariant CheckListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return QVariant();
    const bool check = isCheckColumn(section);
    const int column = check ? section : section - m_checkHeaders.size();
    if (role == Qt::DisplayRole)
        return check ? m_checkHeaders.at(column) : m_textHeaders.at(column);
    if (role == Qt::ToolTipRole)
        return check ? m_checkToolTips.at(column) : m_textToolTips.at(column);
    return QVariant();
}

Qt::ItemFlags CheckListModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags result = QAbstractTableModel::flags(index);
    // Views go by this flag when the user clicks; setData() does not test m_userCheckable, so
    // program code can tick through it either way.
    if (index.isValid() && m_userCheckable && isCheckColumn(index.column()))
        result |= Qt::ItemIsUserCheckable;
    return result;
}

bool CheckListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.row() >= m_keys.size() || !isCheckColumn(index.column()))
        return false;
    bool ticked = false;
    // PartiallyChecked (1) ticks the entry just as Checked (2) does.
    if (role == Qt::CheckStateRole)
        ticked = value.toInt() != 0;
    else if (role == Qt::EditRole)
        ticked = value.toBool();
    else
        return false;
    beginChange();
    // The exclusive rule is applied here and not in setChecked(). The loop unticks the chosen row
    // as well, so with three rows listeners get three itemUnchecked signals and then one
    // itemChecked. Unticking skips the loop and may leave no row ticked.
    if (ticked && index.column() == 0 && m_exclusive) {
        for (int row = 0; row < m_keys.size(); ++row)
            setChecked(row, false, 0);
    }
    setChecked(index.row(), ticked, index.column());
    endChange();
    return true;
}

} // namespace Velto::UIUtil
