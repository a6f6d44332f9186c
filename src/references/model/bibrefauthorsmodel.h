#pragma once

#include "references/model/bibpersons.h"

#include <QAbstractTableModel>

namespace Velto::BibRefLib {

// One person-list field as a table of last name, first name and initials, one row per person, for the
// reference editor's person-list dialog.
class BibRefAuthorsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit BibRefAuthorsModel(QObject *parent = nullptr);
    ~BibRefAuthorsModel() override;

    void setPersonListText(const QString &text);
    QString personListText() const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // Separators typed into a name are dropped; a first name fills empty initials.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Empty persons before row (row == rowCount() appends).
    bool insertRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    // Moves count persons from sourceRow so that they stand at destinationChild.
    bool moveRows(const QModelIndex &sourceParent, int sourceRow, int count,
        const QModelIndex &destinationParent, int destinationChild) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    bool isPersonIndex(const QModelIndex &index) const;
    QString columnTitle(int column) const;

    QVector<BibUtils::Person> m_persons;
};

} // namespace Velto::BibRefLib
