/*
 * Presents the idea's reference fields as a flat table for the reference editor. Keys, names and
 * descriptions are cached in three parallel lists that depend only on the reference type, while
 * values are fetched from the idea on each request. A contents change therefore always resets the
 * model, but refills the lists only when the type differs. Edits come in through setData() from
 * cell editors or through setFieldValue() from the person dialog, and both refuse to store into a
 * locked idea.
 */
#include "editors/references/ideabibreffieldsmodel.h"

#include "document/ideas/ideanode.h"
#include "editors/references/ideabibrefcolors.h"
#include "references/model/bibutils.h"

#include <QColor>

using Velto::Document::IdeaNode;
namespace BibUtils = Velto::BibRefLib::BibUtils;

namespace Velto::DocUI {

IdeaBibRefFieldsModel::IdeaBibRefFieldsModel(IdeaNode *idea, QObject *parent)
    : QAbstractTableModel(parent)
    , m_idea(idea)
{
    // Called directly to load the first rows, as the signal connected below reports only later
    // changes.
    onIdeaNodeContentsChanged();
    if (idea)
        connect(idea, qOverload<>(&Document::Node::contentsChanged), this,
            &IdeaBibRefFieldsModel::onIdeaNodeContentsChanged);
}

IdeaBibRefFieldsModel::~IdeaBibRefFieldsModel() = default;

// A true result also guarantees that m_idea is not null; flags() and setFieldValue() rely on this
// when they use the idea without a test of their own.
bool IdeaBibRefFieldsModel::isFieldRow(int row) const
{
    return m_idea && row >= 0 && row < m_fieldKeys.size();
}

int IdeaBibRefFieldsModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent means that the children of a cell are asked for, and a flat table has none.
    return parent.isValid() || !m_idea ? 0 : m_fieldKeys.size();
}

int IdeaBibRefFieldsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 4;
}

int IdeaBibRefFieldsModel::fieldKey(int row) const
{
    return isFieldRow(row) ? m_fieldKeys.at(row) : 0;
}

QVariant IdeaBibRefFieldsModel::fieldValue(int row) const
{
    return isFieldRow(row) ? m_idea->refFieldValue(m_fieldKeys.at(row)) : QVariant();
}

QVariant IdeaBibRefFieldsModel::data(const QModelIndex &index, int role) const
{
    const int row = index.row();
    if (!index.isValid() || !isFieldRow(row))
        return QVariant();
    // Answered before the column is looked at, so all cells of a row share the document's
    // background.
    if (role == Qt::BackgroundRole) {
        const QColor color = textViewBackground(m_idea);
        return color.isValid() ? QVariant(color) : QVariant();
    }
    switch (index.column()) {
    case KeyColumn:
        return role == Qt::DisplayRole || role == Qt::EditRole ? QVariant(m_fieldKeys.at(row)) : QVariant();
    case NameColumn:
        if (role == Qt::DisplayRole)
            return m_fieldNames.value(row);
        return role == Qt::ToolTipRole ? QVariant(m_fieldDescriptions.value(row)) : QVariant();
    case DescriptionColumn:
        return role == Qt::DisplayRole ? QVariant(m_fieldDescriptions.value(row)) : QVariant();
    case ValueColumn: {
        const QVariant value = fieldValue(row);
        if (role == Qt::EditRole)
            return value;
        // The checks above let only the display role through, so the shortening below never
        // touches the value that an editor receives.
        if (role != Qt::DisplayRole)
            return QVariant();
        // Imported values may be huge or span lines: show a short single line.
        if (value.userType() != QMetaType::QString && value.userType() != QMetaType::QUrl)
            return value;
        QString text = value.toString();
        // Cutting first keeps the replacement below short for huge values. A text of 1200
        // characters shows its first 1000 plus the ellipsis, 1001 in all; one of exactly 1000 is
        // left whole.
        if (text.size() > shownValueLength)
            text = text.left(shownValueLength) + QChar(0x2026);
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        return text;
    }
    default:
        return QVariant();
    }
}

QVariant IdeaBibRefFieldsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QVariant();
    // QT_TR_NOOP only marks the texts for translation. The tr() calls below look them up at each
    // request, so the static table holds no translated text.
    static const char *const titles[4][2] = {
        { QT_TR_NOOP("Field Type"), QT_TR_NOOP("Reference Field Type") },
        { QT_TR_NOOP("Field Name"), QT_TR_NOOP("Reference Field Name") },
        { QT_TR_NOOP("Description"), QT_TR_NOOP("Reference Field Description") },
        { QT_TR_NOOP("Value"), QT_TR_NOOP("Reference Value") },
    };
    if (section < 0 || section > 3)
        return QVariant();
    if (role == Qt::DisplayRole)
        return tr(titles[section][0]);
    if (role == Qt::ToolTipRole)
        return tr(titles[section][1]);
    return QVariant();
}

Qt::ItemFlags IdeaBibRefFieldsModel::flags(const QModelIndex &index) const
{
    // Names are enabled but not selectable, so the selection stays off them.
    if (index.column() == NameColumn)
        return Qt::ItemIsEnabled;
    Qt::ItemFlags result = QAbstractTableModel::flags(index);
    if (index.column() == ValueColumn && isFieldRow(index.row()) && !m_idea->isLocked())
        result |= Qt::ItemIsEditable;
    return result;
}

bool IdeaBibRefFieldsModel::setData(const QModelIndex &index, const QVariant &value, int)
{
    const int row = index.row();
    if (row < 0 || row >= m_fieldKeys.size() || index.column() != ValueColumn)
        return false;
    if (m_idea && !m_idea->isLocked()) {
        // Text is compared by spelling, whatever the stored type: typing "a/b" over a stored QUrl
        // "a/b" changes nothing and the value stays a QUrl. A stored date is excluded, so text
        // typed over it is passed on to the idea. A QDate from the date editor is no string and is
        // passed on as well.
        const QVariant stored = m_idea->refFieldValue(m_fieldKeys.at(row));
        // A text typed over a stored address or text of the same spelling is no change.
        const bool sameText = value.userType() == QMetaType::QString && stored.isValid()
            && stored.userType() != QMetaType::QDate && stored.toString() == value.toString();
        if (!sameText)
            m_idea->setRefFieldValue(m_fieldKeys.at(row), value);
    }
    emit dataChanged(index, index);
    return true;
}

void IdeaBibRefFieldsModel::setFieldValue(int row, const QVariant &value)
{
    // isFieldRow() must come first, since it rules out a null idea before the lock is read.
    if (!isFieldRow(row) || m_idea->isLocked())
        return;
    beginResetModel();
    m_idea->setRefFieldValue(m_fieldKeys.at(row), value);
    endResetModel();
}

void IdeaBibRefFieldsModel::onIdeaNodeContentsChanged()
{
    if (!m_idea)
        return;
    // The reset is needed even if the type is the same, because a changed value is seen only when
    // the views read the cells again.
    beginResetModel();
    const int type = m_idea->refType();
    // With m_shownType starting at 0, an idea without a type leaves the lists empty.
    if (type != m_shownType || (type == 0 && !m_fieldKeys.isEmpty())) {
        m_shownType = type;
        m_fieldKeys.clear();
        m_fieldNames.clear();
        m_fieldDescriptions.clear();
        // No type, no rows: the user picks one first.
        const QList<int> keys = type ? BibUtils::fieldsOfRefType(type, false) : QList<int>();
        for (int key : keys) {
            // A key listed twice gets one row at its first position: 5, 7, 5 gives rows for 5 and
            // 7. The three lists are appended together so that one row number fits them all.
            if (m_fieldKeys.contains(key))
                continue;
            m_fieldKeys.append(key);
            m_fieldNames.append(BibUtils::fieldDisplayName(key));
            m_fieldDescriptions.append(BibUtils::fieldDescription(key));
        }
    }
    endResetModel();
}

} // namespace Velto::DocUI
