/*
 * Wraps a combo box and its caption label as a tool bar chooser, forwarding item, font and editing
 * calls to the box. Inserting a picture scales it to the box's icon size and resets the box's
 * width limit, while changing an item hands the picture over unscaled and leaves the width alone.
 * Item data is kept under the user role, where currentData() looks for it.
 */
#include "app/widgetset/combobox.h"

#include <QLineEdit>

namespace Velto::VeltoWidgets {

ComboBox::ComboBox(const QString &caption, int size, QWidget *parent)
    : ToolBarChooser(parent)
{
    auto *box = new QComboBox(this);
    setUpChooser(box, caption, size);
    box->setEditable(false);
    m_label->setFont(box->font());
}

QIcon ComboBox::scaledIcon(const QPixmap &pixmap)
{
    // The last inserted picture sets the limit: one 16 pixels wide caps the box at 40, whatever
    // came before.
    m_box->setMaximumWidth(pixmap.width() + 24);
    return QIcon(pixmap.scaled(m_box->iconSize(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

void ComboBox::insertItem(const QString &text, int index)
{
    // Qt prepends for an index of zero or less and appends for one past the end.
    m_box->insertItem(index, text);
}

void ComboBox::insertItem(const QPixmap &pixmap, int index)
{
    m_box->insertItem(index, scaledIcon(pixmap), QString());
}

void ComboBox::changeItem(const QPixmap &pixmap, const QVariant &data, int index)
{
    // An index without an item changes nothing.
    m_box->setItemIcon(index, QIcon(pixmap));
    m_box->setItemData(index, data, Qt::UserRole);
}

void ComboBox::changeItem(const QPixmap &pixmap, const QString &text, int index)
{
    m_box->setItemIcon(index, QIcon(pixmap));
    m_box->setItemText(index, text);
}

void ComboBox::changeItem(const QPixmap &pixmap, int index)
{
    m_box->setItemIcon(index, QIcon(pixmap));
}

void ComboBox::insertItem(const QPixmap &pixmap, const QString &text, const QVariant &data)
{
    const QIcon icon = scaledIcon(pixmap);
    m_box->addItem(icon, text, data);
}

void ComboBox::insertItem(const QPixmap &pixmap, const QVariant &data)
{
    const QIcon icon = scaledIcon(pixmap);
    m_box->addItem(icon, QString(), data);
}

void ComboBox::insertItem(const QString &text)
{
    m_box->addItem(text);
}

void ComboBox::setFont(const QFont &font)
{
    m_box->setFont(font);
    if (m_label)
        m_label->setFont(font);
}

void ComboBox::setEditable(bool on)
{
    m_box->setEditable(on);
    if (on) {
        // The line edit exists only while the box is editable, so connecting must follow
        // setEditable(). textEdited reports the user's typing, not text set by the program.
        connect(m_box->lineEdit(), &QLineEdit::textEdited, this, &ComboBox::currentTextEdited);
        m_box->setFocusPolicy(Qt::ClickFocus);
    } else {
        m_box->setFocusPolicy(Qt::NoFocus);
    }
}

bool ComboBox::editable() const
{
    return m_box->isEditable();
}

void ComboBox::setInsertPolicy(int policy)
{
    // The number is cast unchecked, so it must be a QComboBox::InsertPolicy value.
    m_box->setInsertPolicy(QComboBox::InsertPolicy(policy));
}

QVariant ComboBox::currentData() const
{
    return m_box->currentData(Qt::UserRole);
}

QVariant ComboBox::itemData(int index, int role) const
{
    return m_box->itemData(index, role);
}

} // namespace Velto::VeltoWidgets
