#pragma once

#include <QAbstractTableModel>
#include <QPointer>
#include <QVector>

namespace Velto::Document {
class IdeaNode;
}

namespace Velto::DocUI {

// The fields of an idea's reference type, one row each: key, display name, description and the idea's
// value. Rebuilt on every contents change of the idea, so values are always read afresh. Values are
// edited only in column 3 and only while the idea is not locked.
class IdeaBibRefFieldsModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column
    {
        KeyColumn = 0,
        NameColumn = 1,
        DescriptionColumn = 2,
        ValueColumn = 3
    };
    // The display role shows at most this many characters of a value; the edit role gives it whole.
    static constexpr int shownValueLength = 1000;

    IdeaBibRefFieldsModel(Document::IdeaNode *idea, QObject *parent);
    ~IdeaBibRefFieldsModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // One undo step "change reference field" when the value differs from the stored one.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // The field key of a row; 0 out of range.
    int fieldKey(int row) const;
    // The idea's value of the row's field; invalid for a dead idea or a row out of range.
    QVariant fieldValue(int row) const;
    void setFieldValue(int row, const QVariant &value);

private slots:
    void onIdeaNodeContentsChanged();

private:
    bool isFieldRow(int row) const;

    QPointer<Document::IdeaNode> m_idea;
    int m_shownType = 0;
    QVector<int> m_fieldKeys;
    QStringList m_fieldNames;
    QStringList m_fieldDescriptions;
};

} // namespace Velto::DocUI
