#pragma once

#include "ui_mmviewideastyleeditdialogbase.h"

#include <QColor>
#include <QDialog>
#include <QFont>
#include <QImage>
#include <QVector>

namespace Velto::ShapeLib {
class Shape;
}

namespace Velto::MMViewSettingsUI {

// The look of a new idea of one kind drawn by its shape, as the settings page and the style dialog
// show it. Null without a shape or with an empty size.
QImage ideaStyleSampleImage(const ShapeLib::Shape *shape, const QColor &fillColor, const QColor &textColor,
    int fillStyle, const QFont &font, const QSize &size, const QString &title, int titleLocation);

// Edits the initial look of one idea kind: fill and text colour, title font, outline shape, fill style
// and title alignment, with a sample drawn by the shape. It only holds values: the settings page hands
// them in, runs the dialog and reads them back when the user confirmed.
class MMViewIdeaStyleEditDialog : public QDialog, public Ui::MMViewIdeaStyleEditDialogBase
{
    Q_OBJECT

public:
    MMViewIdeaStyleEditDialog(QWidget *parent, const QString &title);
    ~MMViewIdeaStyleEditDialog() override;

    // Each setter refreshes every control.
    void setFillColor(const QColor &color);
    void setTextColor(const QColor &color);
    void setFillColorPalette(const QVector<QColor> &palette);
    void setFont(const QFont &font);
    void setShapeName(const QString &name);
    void setFillStyle(int style);
    void setTitleAlignment(int alignment);
    void setIdeaTypeText(const QString &text);

    QColor fillColor() const { return m_fillColor; }
    QColor textColor() const { return m_textColor; }
    QVector<QColor> fillColorPalette() const { return m_fillColorPalette; }
    QFont font() const { return m_font; }
    QString shapeName() const { return m_shapeName; }
    int fillStyle() const { return m_fillStyle; }
    int titleAlignment() const { return m_titleAlignment; }

    void updateControls();

private slots:
    void chooseFillColor();
    void chooseTextColor();
    void chooseFont();
    void editFillColorPalette();
    void okClicked();
    void cancelClicked();
    void ideaShapeActivated(int index);
    void ideaFillStyleActivated(int index);
    void titleAlignmentActivated(int index);
    void sampleTitleEdited(const QString &text);

private:
    void fillShapeCombo();
    void fillFillStyleCombo();
    void updateSample();

    QColor m_fillColor;
    QColor m_textColor;
    QVector<QColor> m_fillColorPalette;
    QFont m_font;
    QString m_shapeName;
    int m_titleAlignment = 0;
    int m_fillStyle = 0;
};

// Fills a swatch label with one colour at the label's size.
void fillColorSwatch(QLabel *label, const QColor &color);

} // namespace Velto::MMViewSettingsUI
