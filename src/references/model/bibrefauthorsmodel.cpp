/*
 * Lets a table view edit a person list, one row per person and one column per name part. The list
 * comes in as text, is split into persons that the edits change in place, and is joined to text
 * again on request. Changing a cell reports just the cells concerned, while inserting, removing
 * and moving rows reset the whole model, so indexes obtained before such a call must not be used
 * after it.
 */
#include "references/model/bibrefauthorsmodel.h"

namespace Velto::BibRefLib {

using BibUtils::Person;

namespace {

constexpr int columns = 3;

QString &part(Person &person, int column)
{
    return column == 0 ? person.lastName : (column == 1 ? person.firstName : person.initials);
}

const QString &part(const Person &person, int column)
{
    return column == 0 ? person.lastName : (column == 1 ? person.firstName : person.initials);
}

} // namespace

BibRefAuthorsModel::BibRefAuthorsModel(QObject *parent)
    : QAbstractTableModel(parent)
{ }

BibRefAuthorsModel::~BibRefAuthorsModel() = default;

void BibRefAuthorsModel::setPersonListText(const QString &text)
{
    beginResetModel();
    // Initials are not derived on loading, so a person without them shows an empty cell; only
    // editing the first name fills it.
    m_persons = BibUtils::splitPersonList(text, false);
    endResetModel();
}

QString BibRefAuthorsModel::personListText() const
{
    return BibUtils::joinPersonList(m_persons);
}

int BibRefAuthorsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_persons.size();
}

int BibRefAuthorsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : columns;
}

bool BibRefAuthorsModel::isPersonIndex(const QModelIndex &index) const
{
    return index.isValid() && index.row() >= 0 && index.row() < m_persons.size() && index.column() >= 0
        && index.column() < columns;
}

QString BibRefAuthorsModel::columnTitle(int column) const
{
    switch (column) {
    case 0:
        return tr("Last Name");
    case 1:
        return tr("First Name");
    case 2:
        return tr("Initials");
    default:
        return QString();
    }
}

QVariant BibRefAuthorsModel::data(const QModelIndex &index, int role) const
{
    if (!isPersonIndex(index))
        return QVariant();
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return part(m_persons.at(index.row()), index.column());
    if (role == Qt::ToolTipRole)
        return columnTitle(index.column());
    return QVariant();
}

bool BibRefAuthorsModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !isPersonIndex(index))
        return false;
    QString text = value.toString();
    // Comma and semicolon delimit parts and persons in the text form, so one left in a cell would
    // split the entry when the list is read back. "Quist, Jr." is stored as "Quist Jr.".
    text.remove(QLatin1Char(',')).remove(QLatin1Char(';'));
    text = text.simplified();

    Person &person = m_persons[index.row()];
    part(person, index.column()) = text;
    QModelIndex last = index;
    // Initials already present are kept. Otherwise entering "ana maria" as first name sets them to
    // "A. M.", and the reported range grows to column 2 so that views refresh that cell too.
    if (index.column() == 1 && person.initials.isEmpty()) {
        person.initials = BibUtils::initialsFromFirstName(text);
        last = index.sibling(index.row(), 2);
    }
    emit dataChanged(index, last, {});
    return true;
}

QVariant BibRefAuthorsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return QVariant();
    const QString title = columnTitle(section);
    return title.isEmpty() ? QVariant() : QVariant(title);
}

bool BibRefAuthorsModel::insertRows(int row, int count, const QModelIndex &)
{
    if (row < 0 || row > m_persons.size() || count < 1)
        return false;
    beginResetModel();
    // The new persons are blank. One that is never filled in adds nothing but a semicolon to the
    // text form, and splitting that text drops it.
    m_persons.insert(row, count, Person());
    endResetModel();
    return true;
}

bool BibRefAuthorsModel::removeRows(int row, int count, const QModelIndex &)
{
    if (row < 0 || row > m_persons.size() || count < 0 || row + count > m_persons.size())
        return false;
    beginResetModel();
    m_persons.remove(row, count);
    endResetModel();
    return true;
}

bool BibRefAuthorsModel::moveRows(
    const QModelIndex &, int sourceRow, int count, const QModelIndex &, int destinationChild)
{
    const int size = m_persons.size();
    // A destination inside the moved block is refused; one equal to sourceRow passes and leaves
    // the order as it is.
    if (sourceRow < 0 || sourceRow > size || count < 0 || sourceRow + count > size || destinationChild < 0
        || destinationChild > size || (sourceRow < destinationChild && destinationChild < sourceRow + count))
        return false;
    beginResetModel();
    // Moving down, both positions stay fixed, because the next person of the block slides into
    // sourceRow. With a, b, c, d, moving two rows from 0 to 3 gives b, c, d, a and then c, d, a,
    // b.
    for (int i = 0; i < count; ++i) {
        if (sourceRow < size && destinationChild < size)
            m_persons.move(sourceRow, destinationChild);
        // Moving up, the next person of the block goes after the one just moved, so the block keeps
        // its order.
        if (destinationChild < sourceRow) {
            // With a, b, c, d, moving two rows from 2 to 0 gives c, a, b, d; the second step then
            // moves 3 to 1 and gives c, d, a, b.
            ++sourceRow;
            ++destinationChild;
        }
    }
    endResetModel();
    return true;
}

Qt::ItemFlags BibRefAuthorsModel::flags(const QModelIndex &index) const
{
    const Qt::ItemFlags base = QAbstractTableModel::flags(index);
    return index.isValid() && index.column() >= 0 && index.column() < columns ? base | Qt::ItemIsEditable
                                                                              : base;
}

} // namespace Velto::BibRefLib
