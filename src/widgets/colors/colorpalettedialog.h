#pragma once

#include "ui_colorpalettedialogbase.h"

#include <QColor>
#include <QDialog>
#include <QList>
#include <QSize>
#include <QStringList>
#include <QTreeWidgetItem>
#include <QVector>

namespace Velto::UIUtil {

// One entry of a colour palette in the dialog's list: its 1-based index, the colour's name or text
// form, and a swatch.
class ColorPaletteListItem : public QTreeWidgetItem
{
public:
    ColorPaletteListItem(QTreeWidget *list, int index, const QColor &color);

    int index() const { return m_index; }
    QColor color() const { return m_color; }
    QString colorText() const { return m_colorText; }
    void setColor(const QColor &color);

private:
    int m_index;
    QColor m_color;
    QString m_colorText;
};

// Edits the colours of an ordered palette of single colours; it neither adds, removes nor reorders
// entries.
class ColorPaletteDialogImpl : public QDialog, public Ui::ColorPaletteDialogBase
{
    Q_OBJECT

public:
    explicit ColorPaletteDialogImpl(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    bool setColorPalette(const QList<QColor> &palette);
    // In palette order, whatever the list's sorting.
    QList<QColor> colorPalette() const;

public slots:
    void okClicked();
    void cancelClicked();
    void chooseColor();
    void currentColorPaletteListItemChanged(QTreeWidgetItem *current, QTreeWidgetItem *previous);
    void currentColorPaletteListItemChanged(QTreeWidgetItem *current);
    void colorPaletteListItemSelected(QTreeWidgetItem *item);
    void colorNameActivated(int index);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    ColorPaletteListItem *currentItem() const;
    void showSample(const QColor &color);

    QVector<ColorPaletteListItem *> m_items;
    QStringList m_colorNames;
    QSize m_sampleSize;
};

// The edited palette on OK, else the given one.
QList<QColor> editColorPalette(QWidget *parent, const QString &title, const QList<QColor> &palette);
QVector<QColor> editColorPalette(QWidget *parent, const QString &title, const QVector<QColor> &palette);

} // namespace Velto::UIUtil
