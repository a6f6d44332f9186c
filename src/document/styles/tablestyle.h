#pragma once

// How a document numbers its tables: the table sets (table, list, directory, spreadsheet) and the
// templates of in-text references, captions and the list of tables.

#include "document/styles/numberingstyle.h"

namespace Velto::Document {

class TableStyle : public NumberingStyle
{
    Q_OBJECT

public:
    explicit TableStyle(QObject *parent);
    ~TableStyle() override;

    QString elementName() const override;
    Util::VersionId version() const override;

    void assign(const TableStyle *other);

    // A default set for an index outside the list.
    TableSet tableSet(int i) const { return setAt(i); }
    QList<TableSet> tableSets() const { return m_sets; }
    QStringList tableSetNames() const { return setNames(); }
    int tableSetCount() const { return m_sets.size(); }
    bool hasTableSet(const QString &name) const { return hasSet(name); }
    void addTableSet(const TableSet &set) { addSet(set); }
    void removeTableSet(int i) { removeSet(i); }
    void setTableSet(int i, const TableSet &set) { replaceSet(i, set); }
    QString defaultTableSet() const { return m_defaultSetName; }

signals:
    void tableSetChanged(int index);
    void defaultTableSetNameChanged(const QString &name);

public slots:
    // Replaces the set of the same name in place, or appends the set.
    void setTableSet(const Velto::Document::TableSet &set);
    void setTableSets(const QList<Velto::Document::TableSet> &sets) { replaceSets(sets); }
    void setDefaultTableSetName(const QString &name) { changeDefaultSetName(name); }

protected:
    QString setElementName() const override;
    QString defaultSetAttribute() const override;
    bool numberStyleAlwaysReachesSets() const override { return true; }
    void emitSetChanged(int index) override { emit tableSetChanged(index); }
    void emitDefaultSetNameChanged(const QString &name) override { emit defaultTableSetNameChanged(name); }
};

} // namespace Velto::Document
