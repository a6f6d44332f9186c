/*
 * Creates, fills and reads back the editor widget of a table cell. The view calls createEditor()
 * first, then setEditorData(), and setModelData() when the user commits. The last two recognise
 * the kind of field by the class of the widget that createEditor() chose, so a new kind of editor
 * needs a branch in all three. Values reach the idea only through the model's setData().
 */
#include "editors/references/ideabibreffieldsdelegate.h"

#include "document/ideas/ideanode.h"
#include "editors/references/ideabibrefcolors.h"
#include "editors/references/ideabibreffieldsmodel.h"
#include "references/model/bibutils.h"

#include <QDateEdit>
#include <QLineEdit>

namespace BibUtils = Velto::BibRefLib::BibUtils;

namespace Velto::DocUI {

namespace {

// The earliest date of the date editor stands for "no date": a stored value that is no date shows it,
// and it is never written back.
const QDate noDate(1752, 9, 14);

} // namespace

IdeaBibRefFieldsDelegate::IdeaBibRefFieldsDelegate(Document::IdeaNode *idea, QObject *parent)
    : QItemDelegate(parent)
    , m_idea(idea)
{ }

IdeaBibRefFieldsDelegate::~IdeaBibRefFieldsDelegate() = default;

QWidget *IdeaBibRefFieldsDelegate::createEditor(
    QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (index.column() != IdeaBibRefFieldsModel::ValueColumn)
        return QItemDelegate::createEditor(parent, option, index);
    // The key is read from the hidden key column of the same row; hiding a column affects the
    // view, not the model.
    const int key = index.sibling(index.row(), IdeaBibRefFieldsModel::KeyColumn).data().toInt();
    QWidget *editor = nullptr;
    if (key == BibUtils::FieldAccessDate) {
        auto *dateEdit = new QDateEdit(parent);
        dateEdit->setMinimumDate(noDate);
        // Shown in place of the minimum date, so "no date" looks blank. It is a space because Qt
        // treats an empty special text as none and would display the date itself.
        dateEdit->setSpecialValueText(QStringLiteral(" "));
        dateEdit->setCalendarPopup(true);
        editor = dateEdit;
    } else {
        editor = new QLineEdit(parent);
    }
    // Also covers a deleted idea: m_idea is then null and the lookup gives an invalid colour.
    QColor background = textViewBackground(m_idea);
    if (!background.isValid())
        background = Qt::white;
    QPalette palette = editor->palette();
    palette.setBrush(QPalette::All, editor->backgroundRole(), QBrush(background));
    editor->setPalette(palette);
    editor->setAutoFillBackground(true);
    return editor;
}

void IdeaBibRefFieldsDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const QVariant value = index.data(Qt::EditRole);
    if (auto *dateEdit = qobject_cast<QDateEdit *>(editor)) {
        const QDate date = value.toDate();
        // A stored text such as "spring 2020" converts to no valid date, so the editor starts at
        // noDate and looks blank. If it is left so, setModelData() skips the write and the text
        // survives.
        dateEdit->setDate(date.isValid() && date > noDate ? date : noDate);
    } else if (auto *lineEdit = qobject_cast<QLineEdit *>(editor)) {
        lineEdit->setText(value.toString());
    } else {
        QItemDelegate::setEditorData(editor, index);
    }
}

void IdeaBibRefFieldsDelegate::setModelData(
    QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *dateEdit = qobject_cast<QDateEdit *>(editor)) {
        // An untouched empty editor keeps whatever the idea stores.
        if (dateEdit->date() != noDate)
            model->setData(index, QVariant(dateEdit->date()), Qt::EditRole);
    } else if (auto *lineEdit = qobject_cast<QLineEdit *>(editor)) {
        // Written even if the user changed nothing; the model's setData() drops a text that is
        // spelled like the stored one.
        model->setData(index, QVariant(lineEdit->text()), Qt::EditRole);
    } else {
        QItemDelegate::setModelData(editor, model, index);
    }
}

void IdeaBibRefFieldsDelegate::updateEditorGeometry(
    QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // The editor covers the whole cell, not just the text area that the base class would work out.
    editor->setGeometry(option.rect);
}

} // namespace Velto::DocUI
