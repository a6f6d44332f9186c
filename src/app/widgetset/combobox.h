#pragma once

#include "app/widgetset/toolbarchooser.h"

#include <QVariant>

namespace Velto::VeltoWidgets {

// A fixed-height drop-down list for tool bars (the current layer, zoom steps, font sizes, styles),
// with the caption and focus rules of ToolBarChooser.
class ComboBox : public ToolBarChooser
{
    Q_OBJECT

public:
    // `size` is the tool-bar icon size in pixels: the box's height and icon size.
    ComboBox(const QString &caption, int size, QWidget *parent);

    QComboBox *comboBox() const { return m_box; }

    using ToolBarChooser::changeItem;
    virtual void insertItem(const QString &text, int index);
    // Pixmap items are scaled to the icon size; the box becomes at most 24 pixels wider than them.
    virtual void insertItem(const QPixmap &pixmap, int index);
    virtual void changeItem(const QPixmap &pixmap, const QVariant &data, int index);
    virtual void changeItem(const QPixmap &pixmap, const QString &text, int index);
    virtual void changeItem(const QPixmap &pixmap, int index);
    // Appended items.
    virtual void insertItem(const QPixmap &pixmap, const QString &text, const QVariant &data);
    virtual void insertItem(const QPixmap &pixmap, const QVariant &data);
    virtual void insertItem(const QString &text);
    // The box's font and the caption's.
    virtual void setFont(const QFont &font);
    // An editable box reports typing and takes the focus on a click.
    virtual void setEditable(bool on);
    virtual bool editable() const;
    virtual void setInsertPolicy(int policy);
    virtual QVariant currentData() const;
    virtual QVariant itemData(int index, int role) const;

signals:
    void currentTextEdited(const QString &text);

private:
    QIcon scaledIcon(const QPixmap &pixmap);
};

} // namespace Velto::VeltoWidgets
