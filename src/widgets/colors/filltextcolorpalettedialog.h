#pragma once

#include "ui_filltextcolorpalettedialogbase.h"

#include <QColor>
#include <QDialog>
#include <QList>
#include <QPair>
#include <QStringList>
#include <QTreeWidgetItem>
#include <QVector>

namespace Velto::UIUtil {

// One (fill colour, text colour) entry of a palette in the dialog's list, with a sample of the text
// colour on the fill colour.
class FillTextColorPaletteListItem : public QTreeWidgetItem
{
public:
    FillTextColorPaletteListItem(
        QTreeWidget *list, int index, const QColor &fillColor, const QColor &textColor);

    int index() const { return m_index; }
    QColor fillColor() const { return m_fillColor; }
    QString fillColorText() const { return m_fillColorText; }
    QColor textColor() const { return m_textColor; }
    QString textColorText() const { return m_textColorText; }
    void setFillColor(const QColor &color);
    void setTextColor(const QColor &color);

private:
    int m_index;
    QColor m_fillColor;
    QString m_fillColorText;
    QColor m_textColor;
    QString m_textColorText;
};

// Edits the colours of an ordered palette of fill and text colour pairs; it neither adds, removes nor
// reorders entries.
class FillTextColorPaletteDialogImpl : public QDialog, public Ui::FillTextColorPaletteDialogBase
{
    Q_OBJECT

public:
    using Palette = QList<QPair<QColor, QColor>>;

    explicit FillTextColorPaletteDialogImpl(
        QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    bool setFillTextColorPalette(const Palette &palette);
    // In palette order, whatever the list's sorting.
    Palette fillTextColorPalette() const;

public slots:
    void okClicked();
    void cancelClicked();
    void chooseFillColor();
    void chooseTextColor();
    void currentFillTextColorPaletteListItemChanged(QTreeWidgetItem *current, QTreeWidgetItem *previous);
    void currentFillTextColorPaletteListItemChanged(QTreeWidgetItem *current);
    void fillTextColorPaletteListItemSelected(QTreeWidgetItem *item);
    void fillColorNameActivated(int index);
    void textColorNameActivated(int index);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    FillTextColorPaletteListItem *currentItem() const;
    void chooseItemColor(bool fill);
    void showSample(const QColor &fillColor, const QColor &textColor);

    QVector<FillTextColorPaletteListItem *> m_items;
    QStringList m_colorNames;
};

// The edited palette on OK, else the given one.
QList<QPair<QColor, QColor>> editFillTextColorPalette(
    QWidget *parent, const QString &title, const QList<QPair<QColor, QColor>> &palette);

} // namespace Velto::UIUtil
