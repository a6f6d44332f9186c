#pragma once

#include <QAbstractTableModel>
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

namespace Velto::UIUtil {

// A table of named entries that the user ticks: one row per unique key, first the check columns, then
// the text columns (the first text column shows the key). The options pages list dictionaries and
// phrase banks with it. Every change reaches the views as one model reset, however many smaller
// changes it is made of.
class CheckListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // One check column and one text column.
    explicit CheckListModel(QObject *parent = nullptr);
    // At least one text column is kept: it holds the key.
    CheckListModel(QObject *parent, int checkColumnCount, int textColumnCount);

    // Only while the model has no rows.
    void setCheckColumnCount(int count);
    int checkColumnCount() const { return m_checkHeaders.size(); }
    int textColumnCount() const { return m_textHeaders.size(); }
    void setCheckColumnHeader(int column, const QString &header, const QString &toolTip = QString());
    void setTextColumnHeader(int column, const QString &header, const QString &toolTip = QString());

    void setUserCheckable(bool on) { m_userCheckable = on; }
    // Ticking check column 0 of a row unticks column 0 of every other row (radio buttons).
    void setExclusive(bool on) { m_exclusive = on; }

    // Adds a row unless the key is there already; `ticked` sets check column 0.
    void addItem(const QString &key, bool ticked);
    // texts[0] is the key, the others fill the further text columns.
    void addItem(bool ticked, const QStringList &texts);
    // Replaces all rows; a key is ticked when `tickedKeys` holds it.
    void setItems(const QStringList &keys, const QStringList &tickedKeys);

    // Unknown keys, rows and columns are ignored; the signal comes even when the state stays.
    void setChecked(const QString &key, bool ticked, int checkColumn = 0);
    void setChecked(int row, bool ticked, int checkColumn = 0);
    bool isChecked(const QString &key, int checkColumn = 0) const;
    QStringList checkedItems(int checkColumn = 0) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

signals:
    void itemAdded(const QString &key);
    void itemChecked(const QString &key, int checkColumn);
    void itemUnchecked(const QString &key, int checkColumn);

private:
    void beginChange();
    void endChange();
    void addRow(const QString &key, bool ticked);
    bool isCheckColumn(int column) const { return column >= 0 && column < m_checkHeaders.size(); }

    QVector<QString> m_keys;
    QVector<QString> m_checkHeaders;
    QVector<QString> m_checkToolTips;
    QVector<QString> m_textHeaders;
    QVector<QString> m_textToolTips;
    QVector<QByteArray> m_checkStates;
    QVector<QVector<QString>> m_rowTexts;
    bool m_userCheckable = false;
    bool m_exclusive = false;
    int m_resetDepth = 0;
};

} // namespace Velto::UIUtil
