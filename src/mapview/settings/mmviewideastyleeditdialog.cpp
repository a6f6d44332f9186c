/*
 * Draws a sample picture of an idea from a shape, colours, font, fill style and title placement,
 * and drives the dialog that edits these values. The dialog's fields hold the current choice, and
 * the combo boxes carry their values as item data, so a field is matched to an entry by value and
 * not by position. Setters for the look store a value and refresh everything through
 * updateControls(). Slots for user choices write the field and refresh only the controls that
 * depend on it. Nothing is handed back on OK or Cancel: the caller reads the getters after the
 * dialog closes.
 */
#include "mapview/settings/mmviewideastyleeditdialog.h"

#include "foundation/kernel/enums.h"
#include "shapes/shape.h"
#include "shapes/shapedrawdata.h"
#include "shapes/shapesfactory.h"
#include "widgets/colors/colorpalettedialog.h"
#include "widgets/messageboxes.h"
#include "widgets/text/fontdescription.h"

#include <QPainter>
#include <QPixmap>

namespace Velto::MMViewSettingsUI {

using Global::Enums;
using ShapeLib::ShapesFactory;

namespace {

// The image shape stands for pictures; it is no outline a kind can start with.
const QString pictureShapeName = QStringLiteral("image");

// Icons follow the combo's minimum height when one is set; a minimum of 0 means none, and the icon
// size set in the constructor is used.
int comboIconSize(const QComboBox *combo)
{
    return combo->minimumHeight() > 0 ? combo->minimumHeight() : combo->iconSize().height();
}

} // namespace

// Splits the picture into a body and a title area, has the shape draw the body, then paints the
// title over the result. The title gets two fifths of the width or height when it sits outside the
// shape.
QImage ideaStyleSampleImage(const ShapeLib::Shape *shape, const QColor &fillColor, const QColor &textColor,
    int fillStyle, const QFont &font, const QSize &size, const QString &title, int titleLocation)
{
    if (!shape || size.isEmpty())
        return QImage();
    // The shape draws only its body; the title goes where the alignment puts it, beside a title that
    // sits outside the shape the body gets the rest of the picture.
    const QRect full(QPoint(0, 0), size);
    QRect body = full;
    QRect text = full;
    const int across = size.width() * 2 / 5;
    const int down = size.height() * 2 / 5;
    // QRect's bottom() and right() are inclusive, hence the steps of 1 that keep the areas from
    // overlapping. For a 100 by 50 picture, down is 20: with the title underneath, the body covers
    // rows 0 to 29 and the text rows 30 to 49. With the title above, the text takes rows 0 to 19
    // and the body starts at 20.
    switch (titleLocation) {
    case Enums::TitleUnderneath:
        body.setBottom(full.bottom() - down);
        text.setTop(body.bottom() + 1);
        break;
    case Enums::TitleAbove:
        body.setTop(down);
        text.setBottom(down - 1);
        break;
    case Enums::TitleLeft:
        body.setLeft(across);
        text.setRight(across - 1);
        break;
    case Enums::TitleRight:
        body.setRight(full.right() - across);
        text.setLeft(body.right() + 1);
        break;
    // Other locations keep both areas at the full picture, so the title is drawn across the body,
    // centred.
    default:
        break;
    }
    ShapeLib::ShapeDrawData data;
    data.setFillColor(fillColor);
    data.setLineColor(textColor);
    data.setFillStyle(fillStyle);
    data.setFont(font);
    // The shape is given the body's size, not the picture's, because its image is placed at the
    // body's corner below.
    data.setSize(QSizeF(body.size()));
    data.setShapeSize(QSizeF(body.size()));
    data.setText(title);
    data.setTitleLocation(titleLocation);
    const QImage drawn = shape->renderImage(data);

    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.drawImage(body.topLeft(), drawn);
    if (titleLocation != Enums::TitleInvisible && !title.isEmpty()) {
        painter.setPen(textColor);
        painter.setFont(font);
        painter.drawText(text, Qt::AlignCenter | Qt::TextWordWrap, title);
    }
    painter.end();
    return image;
}

void fillColorSwatch(QLabel *label, const QColor &color)
{
    // A label with no size yet still gets a 1 by 1 pixmap, as a null pixmap could not be filled.
    QPixmap pixmap(label->size().expandedTo(QSize(1, 1)));
    pixmap.fill(color.isValid() ? color : QColor(Qt::transparent));
    label->setPixmap(pixmap);
}

MMViewIdeaStyleEditDialog::MMViewIdeaStyleEditDialog(QWidget *parent, const QString &title)
    : QDialog(parent)
    , m_fillColor(Qt::white)
    , m_textColor(Qt::black)
    , m_font(QStringLiteral("Arial"))
    , m_shapeName(QStringLiteral("circle"))
{
    setupUi(this);
    setWindowTitle(title);
    connect(chooseFillColorPB, &QPushButton::clicked, this, &MMViewIdeaStyleEditDialog::chooseFillColor);
    connect(
        fillColorPalettePB, &QPushButton::clicked, this, &MMViewIdeaStyleEditDialog::editFillColorPalette);
    connect(chooseTextColorPB, &QPushButton::clicked, this, &MMViewIdeaStyleEditDialog::chooseTextColor);
    connect(chooseFontPB, &QPushButton::clicked, this, &MMViewIdeaStyleEditDialog::chooseFont);
    // The combos are wired to activated(), which Qt emits only when the user picks an entry.
    // Refilling them in updateControls() therefore cannot write back into the fields.
    connect(ideaShapeCB, qOverload<int>(&QComboBox::activated), this,
        &MMViewIdeaStyleEditDialog::ideaShapeActivated);
    connect(ideaFillStyleCB, qOverload<int>(&QComboBox::activated), this,
        &MMViewIdeaStyleEditDialog::ideaFillStyleActivated);
    connect(titleAlignmentCB, qOverload<int>(&QComboBox::activated), this,
        &MMViewIdeaStyleEditDialog::titleAlignmentActivated);
    connect(sampleTitleLE, &QLineEdit::textEdited, this, &MMViewIdeaStyleEditDialog::sampleTitleEdited);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &MMViewIdeaStyleEditDialog::okClicked);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &MMViewIdeaStyleEditDialog::cancelClicked);

    ideaShapeCB->setIconSize(QSize(32, 32));
    ideaFillStyleCB->setIconSize(QSize(32, 32));
    sampleTitleL->hide();
    sampleTitleLE->hide();
    // The line edit is hidden, yet its text is the title updateSample() draws. It has to be set
    // before updateControls() below.
    sampleTitleLE->setText(tr("Sample Idea"));
    // The alignment entries are added once, here, and must exist before updateControls() looks up
    // the current one.
    for (int location : Enums::titleLocationValues())
        titleAlignmentCB->addItem(Enums::titleLocationLabel(location), location);
    updateControls();
}

MMViewIdeaStyleEditDialog::~MMViewIdeaStyleEditDialog() = default;

void MMViewIdeaStyleEditDialog::setFillColor(const QColor &color)
{
    m_fillColor = color;
    updateControls();
}

void MMViewIdeaStyleEditDialog::setTextColor(const QColor &color)
{
    m_textColor = color;
    updateControls();
}

void MMViewIdeaStyleEditDialog::setFillColorPalette(const QVector<QColor> &palette)
{
    m_fillColorPalette = palette;
    updateControls();
}

void MMViewIdeaStyleEditDialog::setFont(const QFont &font)
{
    m_font = font;
    updateControls();
}

void MMViewIdeaStyleEditDialog::setShapeName(const QString &name)
{
    m_shapeName = name;
    updateControls();
}

void MMViewIdeaStyleEditDialog::setFillStyle(int style)
{
    m_fillStyle = style;
    updateControls();
}

void MMViewIdeaStyleEditDialog::setTitleAlignment(int alignment)
{
    m_titleAlignment = alignment;
    updateControls();
}

void MMViewIdeaStyleEditDialog::setIdeaTypeText(const QString &text)
{
    ideaTypeTL->setText(text);
}

// Brings every control in line with the fields. It changes no field, so setters can be called in
// any order.
void MMViewIdeaStyleEditDialog::updateControls()
{
    fillColorSwatch(fillColorTL, m_fillColor);
    fillColorSwatch(textColorTL, m_textColor);
    defaultFontLE->setText(UIUtil::fontToPrettyStringWithSize(m_font));
    fillShapeCombo();
    fillFillStyleCombo();
    titleAlignmentCB->setCurrentIndex(titleAlignmentCB->findData(m_titleAlignment));
    updateSample();
}

void MMViewIdeaStyleEditDialog::fillShapeCombo()
{
    // Without clearing, each refresh would add the shapes again.
    ideaShapeCB->clear();
    const int size = comboIconSize(ideaShapeCB);
    for (const ShapeLib::Shape *shape : ShapesFactory::allListedShapes()) {
        if (shape->name() == pictureShapeName)
            continue;
        ideaShapeCB->addItem(QIcon(ShapeLib::shapeIconPixmap(size, shape)), QString(), shape->name());
    }
    // A name that is not in the list, the skipped picture shape included, gives index -1: the
    // combo shows no selection and m_shapeName stays as it was.
    ideaShapeCB->setCurrentIndex(ideaShapeCB->findData(m_shapeName));
}

// The icons are painted in the current fill colour, so the list has to be rebuilt whenever that
// colour changes. With an unknown shape name it stays empty.
void MMViewIdeaStyleEditDialog::fillFillStyleCombo()
{
    ideaFillStyleCB->clear();
    if (!ShapesFactory::findShape(m_shapeName))
        return;
    const int size = comboIconSize(ideaFillStyleCB);
    for (int style : Enums::fillStyleValues())
        ideaFillStyleCB->addItem(
            QIcon(ShapeLib::fillStylePixmap(size, style, m_fillColor)), QString(), style);
    ideaFillStyleCB->setCurrentIndex(ideaFillStyleCB->findData(m_fillStyle));
}

void MMViewIdeaStyleEditDialog::updateSample()
{
    // The sample is drawn at the label's minimum size, which does not depend on the layout. A null
    // image leaves the label's present pixmap in place.
    const QImage image = ideaStyleSampleImage(ShapesFactory::findShape(m_shapeName), m_fillColor, m_textColor,
        m_fillStyle, m_font, sampleIdeaTL->minimumSize(), sampleTitleLE->text(), m_titleAlignment);
    if (!image.isNull())
        sampleIdeaTL->setPixmap(QPixmap::fromImage(image));
}

void MMViewIdeaStyleEditDialog::chooseFillColor()
{
    const QColor color = UIUtil::chooseColor(m_fillColor, this, tr("Fill Color"));
    // An invalid colour means nothing was chosen; the field and the controls keep their state.
    if (!color.isValid())
        return;
    m_fillColor = color;
    fillColorSwatch(fillColorTL, m_fillColor);
    fillFillStyleCombo();
    updateSample();
}

void MMViewIdeaStyleEditDialog::chooseTextColor()
{
    const QColor color = UIUtil::chooseColor(m_textColor, this, tr("Text Color"));
    if (!color.isValid())
        return;
    m_textColor = color;
    fillColorSwatch(textColorTL, m_textColor);
    updateSample();
}

void MMViewIdeaStyleEditDialog::chooseFont()
{
    bool ok = false;
    const QFont font = UIUtil::chooseFont(m_font, this, QString(), &ok);
    // The font is taken over only when ok is set; otherwise the refresh below shows the old one
    // again.
    if (ok)
        m_font = font;
    defaultFontLE->setText(UIUtil::fontToPrettyStringWithSize(m_font));
    updateSample();
}

void MMViewIdeaStyleEditDialog::editFillColorPalette()
{
    // The palette has no control of its own here, so nothing needs refreshing.
    m_fillColorPalette = UIUtil::editColorPalette(this, tr("Fill color palette"), m_fillColorPalette);
}

void MMViewIdeaStyleEditDialog::okClicked()
{
    accept();
}

void MMViewIdeaStyleEditDialog::cancelClicked()
{
    // The fields are not rolled back: after a rejected dialog the getters still return the edited
    // values, so the caller must check the result first.
    reject();
}

void MMViewIdeaStyleEditDialog::ideaShapeActivated(int index)
{
    if (index < 0 || index >= ideaShapeCB->count())
        return;
    m_shapeName = ideaShapeCB->itemData(index).toString();
    updateSample();
}

void MMViewIdeaStyleEditDialog::ideaFillStyleActivated(int index)
{
    if (index < 0 || index >= ideaFillStyleCB->count())
        return;
    // The style is the entry's item data, not its index, as the two need not agree.
    m_fillStyle = ideaFillStyleCB->itemData(index).toInt();
    updateSample();
}

void MMViewIdeaStyleEditDialog::titleAlignmentActivated(int index)
{
    if (index < 0 || index >= titleAlignmentCB->count())
        return;
    m_titleAlignment = titleAlignmentCB->itemData(index).toInt();
    updateSample();
}

// The argument can be ignored because the line edit already holds the new text when textEdited()
// is emitted.
void MMViewIdeaStyleEditDialog::sampleTitleEdited(const QString &)
{
    updateSample();
}

} // namespace Velto::MMViewSettingsUI
