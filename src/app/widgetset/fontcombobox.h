#pragma once

#include "app/widgetset/toolbarchooser.h"

#include <QFont>

class QFontComboBox;

namespace Velto::VeltoWidgets {

// The font-family chooser of the tool bars, with the caption and focus rules of ToolBarChooser.
class FontComboBox : public ToolBarChooser
{
    Q_OBJECT

public:
    FontComboBox(const QString &caption, int size, QWidget *parent);

    QFontComboBox *fontComboBox() const;

    using ToolBarChooser::changeItem;
    // Pixmaps are not scaled; the box becomes at most 24 pixels wider than them.
    virtual void insertItem(const QPixmap &pixmap, const QString &text, int index);
    virtual void insertItem(const QString &text, int index);
    virtual void insertItem(const QPixmap &pixmap, int index);
    // As insertItem, with the chooser's signals blocked.
    virtual void insertItemSilently(const QPixmap &pixmap, const QString &text, int index);
    virtual void insertItemSilently(const QString &text, int index);
    virtual void insertItemSilently(const QPixmap &pixmap, int index);
    virtual void changeItem(const QPixmap &pixmap, int index);
    // The chooser's font only; the caption keeps its own.
    virtual void setFont(const QFont &font);

public slots:
    void setCurrentFont(const QFont &font);

signals:
    void currentFontChanged(const QFont &font);

private slots:
    void handleCurrentFontChanged(const QFont &font);
};

} // namespace Velto::VeltoWidgets
