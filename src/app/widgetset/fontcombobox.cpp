/*
 * Puts a QFontComboBox into the shared chooser frame and passes its font changes on as the
 * chooser's own signal. The constructor hands the box to setUpChooser, which stores it in m_box,
 * and the item methods work through that pointer. The silent inserts wrap the plain ones in a
 * signal block on the box.
 */
#include "app/widgetset/fontcombobox.h"

#include <QAbstractItemView>
#include <QFontComboBox>
#include <QLineEdit>

namespace Velto::VeltoWidgets {

FontComboBox::FontComboBox(const QString &caption, int size, QWidget *parent)
    : ToolBarChooser(parent)
{
    auto *box = new QFontComboBox(this);
    box->setEditable(false);
    setUpChooser(box, caption, size);
    box->setMaximumWidth(int(box->width() * 0.8));
    connect(box, &QFontComboBox::currentFontChanged, this, &FontComboBox::handleCurrentFontChanged);
    if (QLineEdit *edit = box->lineEdit())
        edit->setFocusPolicy(Qt::NoFocus);
    if (QAbstractItemView *view = box->view())
        view->setFocusPolicy(Qt::NoFocus);
    box->setEditable(false);
}

QFontComboBox *FontComboBox::fontComboBox() const
{
    // The cast holds because the constructor gives setUpChooser a QFontComboBox; once the box is
    // deleted the result is null.
    return static_cast<QFontComboBox *>(m_box.data());
}

void FontComboBox::setCurrentFont(const QFont &font)
{
    fontComboBox()->setCurrentFont(font);
}

void FontComboBox::handleCurrentFontChanged(const QFont &font)
{
    emit currentFontChanged(font);
}

void FontComboBox::insertItem(const QPixmap &pixmap, const QString &text, int index)
{
    m_box->insertItem(index, QIcon(pixmap), text);
    // A 16-pixel pixmap caps the box at 40 pixels. The latest pixmap decides, replacing the
    // constructor's limit too.
    m_box->setMaximumWidth(pixmap.width() + 24);
}

void FontComboBox::insertItem(const QString &text, int index)
{
    m_box->insertItem(index, text);
}

void FontComboBox::insertItem(const QPixmap &pixmap, int index)
{
    insertItem(pixmap, QString(), index);
}

void FontComboBox::insertItemSilently(const QPixmap &pixmap, const QString &text, int index)
{
    // Restoring the earlier state instead of plain false keeps a block that the caller had already
    // set.
    const bool blocked = m_box->blockSignals(true);
    insertItem(pixmap, text, index);
    m_box->blockSignals(blocked);
}

void FontComboBox::insertItemSilently(const QString &text, int index)
{
    const bool blocked = m_box->blockSignals(true);
    insertItem(text, index);
    m_box->blockSignals(blocked);
}

void FontComboBox::insertItemSilently(const QPixmap &pixmap, int index)
{
    insertItemSilently(pixmap, QString(), index);
}

void FontComboBox::changeItem(const QPixmap &pixmap, int index)
{
    m_box->setItemIcon(index, QIcon(pixmap));
}

void FontComboBox::setFont(const QFont &font)
{
    m_box->setFont(font);
}

} // namespace Velto::VeltoWidgets
