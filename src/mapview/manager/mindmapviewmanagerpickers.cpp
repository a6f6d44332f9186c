// The idea-map manager's seven style pickers: their items, how they follow the selection and the map's
// defaults, and how a choice reaches the followed view.
#include "mapview/manager/mindmapviewmanager.h"

#include "app/container/container.h"
#include "app/widgetset/combobox.h"
#include "document/styles/ideamapstyle.h"
#include "foundation/features/featuremanager.h"
#include "foundation/kernel/enums.h"
#include "mapview/canvas/canvasideanode.h"
#include "mapview/canvas/canvaslinknode.h"
#include "mapview/view/mindmapview.h"
#include "shapes/shape.h"
#include "shapes/shapeimage.h"
#include "widgets/messageboxes.h"

#include <QComboBox>
#include <QLinearGradient>
#include <QMainWindow>
#include <QPainter>
#include <QRadialGradient>
#include <QTimer>
#include <QUuid>

#include <memory>

namespace Velto::MMView {

using Global::Enums;
using W = MindmapViewManagerUIWidgets;
using VeltoWidgets::ComboBox;

namespace {

// A new QPixmap holds undefined pixels until it is filled, so the transparent fill must come
// before a preview is painted on it. The previews that have nothing to draw return this pixmap as
// it is.
QPixmap emptyPixmap(int n)
{
    QPixmap pixmap(n, n);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// Draws a bar centred in an n by n icon; thickness divides the bar's height and must be at least
// 1. With n = 22, thickness 1 gives half = 5, rows 6 to 16, a block for fill colors. Thickness 4
// gives half = 1, rows 10 to 12, a thin stripe for line colors. Both span columns 5 to 16.
QPixmap colorSwatch(int n, const QColor &color, int thickness)
{
    QPixmap pixmap = emptyPixmap(n);
    QPainter painter(&pixmap);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    const int half = n / (4 * thickness);
    painter.drawRect(QRect(QPoint(n / 4, n / 2 - half), QPoint(3 * n / 4, n / 2 + half)));
    return pixmap;
}

QPixmap fillStylePreview(int n, int style, const QColor &color)
{
    QPixmap pixmap = emptyPixmap(n);
    QPainter painter(&pixmap);
    const QRectF rect(n / 8.0, n / 8.0, n * 3 / 4.0, n * 3 / 4.0);
    QBrush brush;
    // No fill and the two gradients need cases of their own: a gradient brush has to be built from
    // a QGradient, not from a brush style alone. The other styles differ only in their pattern and
    // share the default branch.
    switch (style) {
    case Enums::FillNone:
        brush = Qt::NoBrush;
        break;
    case Enums::FillLinearGradient: {
        QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
        gradient.setColorAt(0, Qt::white);
        gradient.setColorAt(1, color);
        brush = gradient;
        break;
    }
    case Enums::FillRadialGradient: {
        // The radius is half the square's width, so the full color is reached at the middle of
        // each side. The corners lie further out and take that last color too, since a gradient
        // pads by default.
        QRadialGradient gradient(rect.center(), rect.width() / 2);
        gradient.setColorAt(0, Qt::white);
        gradient.setColorAt(1, color);
        brush = gradient;
        break;
    }
    default:
        // The stored styles from solid to the diagonal cross follow Qt's brush styles in order.
        brush = QBrush(color, static_cast<Qt::BrushStyle>(Qt::SolidPattern + style));
        break;
    }
    // The black outline keeps the square visible when the brush is empty or the color is very
    // light.
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(brush);
    painter.drawRect(rect);
    return pixmap;
}

// A negative width gives the blank icon used for the picker's last entry. Width 0 is drawn one
// pixel wide, because qMax keeps the pen width at 1 or more.
QPixmap lineWidthPreview(int n, int width)
{
    QPixmap pixmap = emptyPixmap(n);
    if (width < 0)
        return pixmap;
    QPainter painter(&pixmap);
    painter.setPen(QPen(Qt::black, qMax(1, width), Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(QPointF(n / 8.0, n * 3 / 4.0), QPointF(n * 7 / 8.0, n * 3 / 4.0));
    return pixmap;
}

// A null shape stands for the "no shape" entry and gives a blank icon. So does a shape whose icon
// comes back null, which keeps the entries equal in size.
QPixmap shapePreview(int n, const ShapeLib::Shape *shape)
{
    if (!shape)
        return emptyPixmap(n);
    const QImage icon = shape->icon(n);
    return icon.isNull() ? emptyPixmap(n) : QPixmap::fromImage(icon);
}

// A negative direction or arrow style gives the blank icon. Otherwise a line crosses the middle of
// the icon, and the two tests below are independent so that a link going both ways gets a head
// from each of them.
QPixmap linkStylePixmap(int n, int direction, int arrowStyle)
{
    QPixmap pixmap = emptyPixmap(n);
    if (direction < 0 || arrowStyle < 0)
        return pixmap;
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    const QPointF left(0, n / 2), right(n, n / 2);
    painter.drawLine(left, right);
    if (direction == Enums::DirectionLeftToRight || direction == Enums::DirectionBothWays)
        CanvasLinkNode::drawArrowHead(&painter, right, left, n / 3, arrowStyle, Qt::black);
    if (direction == Enums::DirectionRightToLeft || direction == Enums::DirectionBothWays)
        CanvasLinkNode::drawArrowHead(&painter, left, right, n / 3, arrowStyle, Qt::black);
    return pixmap;
}

// The fill styles in the order the picker lists them.
constexpr int fillStyles[]
    = { Enums::FillNone, Enums::FillSolid, Enums::FillDense1, Enums::FillDense2, Enums::FillDense3,
          Enums::FillDense4, Enums::FillDense5, Enums::FillDense6, Enums::FillDense7, Enums::FillHorizontal,
          Enums::FillVertical, Enums::FillCross, Enums::FillBackwardDiagonal, Enums::FillForwardDiagonal,
          Enums::FillDiagonalCross, Enums::FillLinearGradient, Enums::FillRadialGradient };

// Packs both parts into one integer, as each picker entry carries a single data value: the arrow
// style sits in the low 16 bits, the direction above them. Direction 2 with arrow style 1 gives
// 131073, which linkStyleSelect() splits again into 131073 >> 16 = 2 and 131073 & 0xFFFF = 1.
// Neither part may be negative.
int linkStyleValue(int direction, int arrowStyle)
{
    return arrowStyle + (direction << 16);
}

// An image shape without its picture must be set up before it can be applied.
bool isSetUp(const ShapeLib::Shape *shape)
{
    // The cast yields null for every other kind of shape, and for a null pointer, and both count
    // as set up.
    auto *image = dynamic_cast<const ShapeLib::ShapeImage *>(shape);
    return !image || !image->image().isNull();
}

} // namespace

// Creates only the pickers whose features are on; the other entries stay null, which is why the
// methods below test a picker before using it. The fill pickers and the second shape picker also
// depend on the gate of the first one. Width and link entries are filled here once, while shapes
// and colors wait for a view to supply them.
void MindmapViewManager::createPickers(QMainWindow *window)
{
    using FeatureMan::FeatureManager;
    // Shared set-up of a picker: the window becomes its parent, its slot is connected to
    // activated, and the guarded pointer is stored so that picker() finds it.
    auto make = [&](int entry, const QString &title, const QString &tip, const QString &whatsThis,
                    void (MindmapViewManager::*slot)(int)) {
        auto *picker = new ComboBox(title, m_iconSize, window);
        picker->setToolTip(tip);
        picker->setWhatsThis(whatsThis);
        connect(picker, qOverload<int>(&ComboBox::activated), this, slot);
        m_widgets->pickers[entry] = picker;
        return picker;
    };
    const QString shapeTip = tr("Idea shape");
    const QString shapeHelp
        = tr("Click here to select a shape for the currently selected ideas. If no idea is "
             "selected this dropdown changes the default shape to be used for new ideas.");
    if (FeatureManager::isFeatureEnabled(118)) {
        ComboBox *shapes
            = make(W::ShapePicker, tr("Shapes"), shapeTip, shapeHelp, &MindmapViewManager::shapeSelect);
        if (FeatureManager::isFeatureEnabled(191) && toolBar(Enums::ToolBarGettingStarted))
            make(W::GettingStartedShapePicker, shapes->labelText(), shapeTip, shapeHelp,
                &MindmapViewManager::shapeSelect);
        if (FeatureManager::isFeatureEnabled(117))
            make(W::FillColorPicker, tr("Fill Color"), tr("Fill color"),
                tr("Click here to select a color for your ideas.<br><br>The color of a currently selected "
                   "item "
                   "is set to the selected color.<br><br>You can also select the <b>Fill color</b> command "
                   "from "
                   "the <b>Edit</b> menu."),
                &MindmapViewManager::fillColorSelect);
        if (FeatureManager::isFeatureEnabled(119)) {
            make(W::FillStylePicker, tr("Fill Style"), tr("Fill style"),
                tr("Click here to select a fill style for the ideas."), &MindmapViewManager::fillStyleSelect);
            // The previews need some color before any view is followed; later refills replace it
            // with the selection's color.
            refillFillStylePicker(Qt::red);
        }
    }
    if (FeatureManager::isFeatureEnabled(120)) {
        make(W::LineColorPicker, tr("Line Color"), tr("Line color"),
            tr("Click here to select a color for your lines.<br><br>The color of a currently selected line "
               "is set "
               "to the selected color.<br><br>You can also select the <b>Link color</b> command from the "
               "<b>Edit</b> menu."),
            &MindmapViewManager::lineColorSelect);
        ComboBox *widths = make(W::LineWidthPicker, tr("Line Width"), tr("Link width"),
            tr("Click here to change the width of the selected links."),
            &MindmapViewManager::lineWidthSelect);
        // The font follows the icon size, 11 pixels for icons of 22. qMax is needed because QFont
        // rejects a pixel size of zero or less.
        QFont font = widths->font();
        font.setPixelSize(qMax(1, m_iconSize / 2));
        widths->setFont(font);
        for (int width = 1; width <= 9; ++width)
            widths->insertItem(lineWidthPreview(m_iconSize, width), QString::number(width), QVariant(width));
        // The blank entry carries -1. selectPickerData() can land on it when no single width
        // applies, and lineWidthSelect() ignores it, so choosing it changes no link.
        widths->insertItem(lineWidthPreview(m_iconSize, -1), QString(), QVariant(-1));

        ComboBox *links = make(W::LinkStylePicker, tr("Link Style"), tr("Link style and direction"),
            tr("Click here to change the style and type of the selected links."),
            &MindmapViewManager::linkStyleSelect);
        // A link without direction has no arrow head, so it is listed once instead of once per
        // arrow style. With the nine combinations below and the blank entry, the picker holds
        // eleven entries.
        links->insertItem(linkStylePixmap(m_iconSize, Enums::DirectionNone, Enums::ArrowStyleNone),
            QVariant(linkStyleValue(Enums::DirectionNone, Enums::ArrowStyleNone)));
        for (int arrow : { Enums::ArrowStyleOutline, Enums::ArrowStyleFilled, Enums::ArrowStyleTriangle }) {
            for (int direction :
                { Enums::DirectionLeftToRight, Enums::DirectionRightToLeft, Enums::DirectionBothWays })
                links->insertItem(linkStylePixmap(m_iconSize, direction, arrow),
                    QVariant(linkStyleValue(direction, arrow)));
        }
        links->insertItem(linkStylePixmap(m_iconSize, -1, -1), QVariant(-1));
    }
}

// Rebuilds the whole list, since each preview is painted in the given color. The entries always
// come in the order of fillStyles, so the old index still names the same style afterwards. It has
// to be read before clear() discards it.
void MindmapViewManager::refillFillStylePicker(const QColor &color)
{
    ComboBox *picker = this->picker(W::FillStylePicker);
    if (!picker)
        return;
    const int current = picker->currentItem();
    picker->clear();
    for (int style : fillStyles)
        picker->insertItem(fillStylePreview(m_iconSize, style, color), QVariant(style));
    if (current >= 0 && current < picker->count())
        picker->setCurrentItemSilently(current);
}

// Replaces the entries with the palette's colors plus one spare entry at the end, then selects the
// current color. The spare must stay last, because selectPickerColor() overwrites the last entry
// when a color is not listed.
void MindmapViewManager::fillColorPicker(
    int entry, const QList<QColor> &colors, const QColor &current, int thickness)
{
    ComboBox *picker = this->picker(entry);
    if (!picker)
        return;
    picker->clear();
    for (const QColor &color : colors)
        picker->insertItem(colorSwatch(m_iconSize, color, thickness), QVariant(color));
    picker->insertItem(colorSwatch(m_iconSize, Qt::white, thickness), QVariant(QColor(Qt::white)));
    selectPickerColor(entry, current, thickness);
}

// Selects the first entry equal to the color, or else puts the color into the last entry. With
// eight palette colors at 0 to 7 and white at 8, an unlisted teal turns entry 8 teal, and an
// unlisted orange later turns it orange. The list therefore never grows, and the palette's own
// entries are kept.
void MindmapViewManager::selectPickerColor(int entry, const QColor &color, int thickness)
{
    ComboBox *picker = this->picker(entry);
    if (!picker || picker->count() == 0)
        return;
    for (int i = 0; i < picker->count(); ++i) {
        const QVariant data = picker->itemData(i, Qt::UserRole);
        if (data.canConvert<QColor>() && data.value<QColor>() == color) {
            picker->setCurrentItemSilently(i);
            return;
        }
    }
    const int last = picker->count() - 1;
    picker->changeItem(colorSwatch(m_iconSize, color, thickness), QVariant(color), last);
    picker->setCurrentItemSilently(last);
}

// Fills both shape pickers with the same shapes in the same order, storing each shape's id rather
// than a pointer, so an entry holds nothing that could dangle. Without a view the pickers are left
// empty.
void MindmapViewManager::refillShapePickers(MindmapView *view)
{
    const QList<ShapeLib::Shape *> shapes = view ? view->documentShapes() : QList<ShapeLib::Shape *>();
    for (int entry : { W::ShapePicker, W::GettingStartedShapePicker }) {
        ComboBox *picker = this->picker(entry);
        if (!picker)
            continue;
        picker->clear();
        if (!view)
            continue;
        for (ShapeLib::Shape *shape : shapes) {
            if (shape)
                picker->insertItem(shapePreview(m_iconSize, shape), QVariant(shape->uuid().toString()));
        }
        // The closing entry carries the null id: selectPickerShape() shows it when there is no
        // shape, and shapeSelect() takes no action on it.
        picker->insertItem(shapePreview(m_iconSize, nullptr), QVariant(QUuid().toString()));
    }
}

// Works in two steps: it finds the document shape that matches, then selects that shape's id in
// both pickers. A null shape selects the blank entry. A shape that matches none of the document's
// leaves both pickers as they were.
void MindmapViewManager::selectPickerShape(MindmapView *view, const ShapeLib::Shape *shape)
{
    // The text form of a null id is not an empty string, so an empty id can mark "not found" below
    // without being confused with the blank entry.
    QString id = QUuid().toString();
    if (shape) {
        id.clear();
        for (ShapeLib::Shape *candidate : view->documentShapes()) {
            // An item may hold a shape object other than the document's own. Comparing with
            // isEqual() as well as by pointer still finds the listed counterpart.
            if (candidate && (candidate == shape || candidate->isEqual(shape))) {
                id = candidate->uuid().toString();
                break;
            }
        }
        if (id.isEmpty())
            return;
    }
    for (int entry : { W::ShapePicker, W::GettingStartedShapePicker }) {
        ComboBox *picker = this->picker(entry);
        if (!picker)
            continue;
        for (int i = 0; i < picker->count(); ++i) {
            if (picker->itemData(i, Qt::UserRole).toString() == id) {
                picker->setCurrentItemSilently(i);
                break;
            }
        }
    }
}

// Selects the first entry with this value. If none has it, the picker keeps its entry: a line
// width of 12, for example, is not offered and changes nothing.
void MindmapViewManager::selectPickerData(int entry, int value)
{
    ComboBox *picker = this->picker(entry);
    if (!picker)
        return;
    for (int i = 0; i < picker->count(); ++i) {
        if (picker->itemData(i, Qt::UserRole).toInt() == value) {
            picker->setCurrentItemSilently(i);
            return;
        }
    }
}

// Arrow style -1 with direction 1, for instance, would add up to 65535, which is neither the blank
// entry's -1 nor any listed style.
void MindmapViewManager::selectLinkStyle(int direction, int arrowStyle)
{
    // A selection mixed in either part shows the blank entry: no sum of the parts would name it.
    selectPickerData(
        W::LinkStylePicker, direction < 0 || arrowStyle < 0 ? -1 : linkStyleValue(direction, arrowStyle));
}

// Rebuilds the entries that depend on the document; the view must not be null, as its palettes are
// read here. White and black are only starting choices, and the 1 and 4 give blocks for fills and
// stripes for lines.
void MindmapViewManager::refillPickers(MindmapView *view)
{
    refillShapePickers(view);
    fillColorPicker(W::FillColorPicker, view->fillColorPalette(), Qt::white, 1);
    refillFillStylePicker(Qt::black);
    fillColorPicker(W::LineColorPicker, view->lineColorPalette(), Qt::black, 4);
    // The pickers' choices follow the selection: selectCommonValues() sets them, once per refresh.
}

// Shows what the selected items have in common. The second part of each color pair tells whether
// its color can be used; if not, white is shown for fills and black for lines.
void MindmapViewManager::selectCommonValues(MindmapView *view)
{
    // One walk over the selection for all of them.
    const MindmapView::CommonValues common = view->commonValues();
    selectPickerShape(view, common.shape);
    if (common.fillColor.second) {
        selectPickerColor(W::FillColorPicker, common.fillColor.first, 1);
        refillFillStylePicker(common.fillColor.first);
    } else {
        selectPickerColor(W::FillColorPicker, Qt::white, 1);
        refillFillStylePicker(Qt::black);
    }
    const QPair<QColor, bool> &line = common.lineColor;
    selectPickerColor(W::LineColorPicker, line.second ? line.first : QColor(Qt::black), 4);
    // This has to follow refillFillStylePicker(), which rebuilds the list and restores the earlier
    // index. Only then is the selection's own style chosen.
    selectPickerData(W::FillStylePicker, common.fillStyle);
    selectPickerData(W::LineWidthPicker, common.lineWidth);
    selectLinkStyle(common.linkDirection, common.linkArrowStyle);
}

// Applying a choice
// ------------------------------------------------------------------------------------------

void MindmapViewManager::fillColorSelect(int)
{
    MindmapView *view = followedView();
    ComboBox *picker = this->picker(W::FillColorPicker);
    if (!view || !picker)
        return;
    // The color comes from the picker's current entry, not from the slot's index. An entry without
    // a color yields an invalid QColor, which must not reach the view.
    const QColor color = picker->currentData().value<QColor>();
    if (!color.isValid())
        return;
    view->setFillColor(color);
    refillFillStylePicker(color);
}

void MindmapViewManager::fillStyleSelect(int)
{
    MindmapView *view = followedView();
    ComboBox *picker = this->picker(W::FillStylePicker);
    // The validity test matters because an empty QVariant converts to 0, which would pass the
    // check for negative styles below and be applied.
    if (!view || !picker || !picker->currentData().isValid())
        return;
    const int style = picker->currentData().toInt();
    if (style >= 0)
        view->setFillStyle(style);
}

void MindmapViewManager::lineColorSelect(int)
{
    MindmapView *view = followedView();
    ComboBox *picker = this->picker(W::LineColorPicker);
    if (!view || !picker)
        return;
    const QColor color = picker->currentData().value<QColor>();
    if (color.isValid())
        view->setLineColor(color);
}

// The index is checked against the current count before its data is read, and the blank entry's -1
// stops at the test for negative widths.
void MindmapViewManager::lineWidthSelect(int index)
{
    MindmapView *view = followedView();
    ComboBox *picker = this->picker(W::LineWidthPicker);
    if (!view || !picker || index < 0 || index >= picker->count())
        return;
    const int width = picker->itemData(index, Qt::UserRole).toInt();
    if (width >= 0)
        view->setItemLineWidth(width);
}

void MindmapViewManager::linkStyleSelect(int index)
{
    MindmapView *view = followedView();
    ComboBox *picker = this->picker(W::LinkStylePicker);
    if (!view || !picker || index < 0 || index >= picker->count())
        return;
    const int value = picker->itemData(index, Qt::UserRole).toInt();
    // The blank entry has to stop here: unpacked, its -1 would become direction -1 and arrow style
    // 65535.
    if (value < 0)
        return;
    view->setLinkDirectionAndArrowStyle(
        static_cast<Enums::Direction>(value >> 16), static_cast<Enums::ArrowStyle>(value & 0xFFFF));
}

// Both shape pickers share this slot, so the sender tells which one the index belongs to. A direct
// call has no sender and falls back to the main shape picker. The stored id is then looked up in
// the view's document, and a null id or an unknown shape changes nothing.
void MindmapViewManager::shapeSelect(int index)
{
    MindmapView *view = followedView();
    auto *picker = qobject_cast<ComboBox *>(sender());
    if (!picker)
        picker = this->picker(W::ShapePicker);
    if (!view || !picker || index < 0 || index >= picker->count())
        return;
    const QUuid id(picker->itemData(index, Qt::UserRole).toString());
    ShapeLib::Shape *shape = id.isNull() ? nullptr : view->documentShape(id);
    if (!shape)
        return;
    if (isSetUp(shape)) {
        view->setShape(shape->uuid());
        return;
    }
    // The set-up works on a copy, so that the document's shape stays as it is until it is set up.
    std::unique_ptr<ShapeLib::Shape> copy(shape->clone());
    auto *dialog = new ShapeInitDialog(container() ? container()->docWindow() : nullptr);
    copy->accept(dialog);
    dialog->deleteLater();
    // The unique_ptr must give up ownership before deleteLater() is called; otherwise it would
    // delete the copy at the end of the method, with the deferred deletion still pending.
    copy.release()->deleteLater();
}

void MindmapViewManager::fillColorDialog()
{
    MindmapView *view = followedView();
    if (!view)
        return;
    emit message(tr("Select fill color..."), 0);
    const QColor color = UIUtil::chooseColor(
        view->commonFillColor().first, container() ? container()->docWindow() : nullptr, tr("Fill color"));
    // The followed view may have changed or gone while the color was being chosen, so it is asked
    // for again instead of using the earlier pointer. An invalid color changes neither the picker
    // nor the view.
    if (color.isValid() && followedView()) {
        selectPickerColor(W::FillColorPicker, color, 1);
        followedView()->setFillColor(color);
    }
    // Clears the status text whether or not a color was chosen. The early return above comes
    // before the text is set, so it leaves nothing behind.
    emit message(QString(), 0);
}

// Runs the same steps as fillColorDialog() for lines; the 4 keeps an unlisted color's icon a thin
// stripe like the picker's other entries.
void MindmapViewManager::lineColorDialog()
{
    MindmapView *view = followedView();
    if (!view)
        return;
    emit message(tr("Select line color..."), 0);
    const QColor color = UIUtil::chooseColor(
        view->commonLineColor().first, container() ? container()->docWindow() : nullptr, tr("Line color"));
    if (color.isValid() && followedView()) {
        selectPickerColor(W::LineColorPicker, color, 4);
        followedView()->setLineColor(color);
    }
    emit message(QString(), 0);
}

// Following the document's defaults
// --------------------------------------------------------------------------

void MindmapViewManager::defaultIdeaFillColorChanged(int kind, const QColor &color)
{
    // The fill pickers follow the defaults of kind 1 only. No view is needed here, as the change
    // touches just the pickers.
    if (kind != 1)
        return;
    selectPickerColor(W::FillColorPicker, color, 1);
    refillFillStylePicker(color);
}

void MindmapViewManager::defaultIdeaFillStyleChanged(int kind, int style)
{
    if (kind == 1)
        selectPickerData(W::FillStylePicker, style);
}

// The default arrives as a name while the entries are keyed by id, so the name is first resolved
// to a document shape. If several shapes share the name, the first one is used.
void MindmapViewManager::defaultIdeaShapeNameChanged(int kind, const QString &name)
{
    MindmapView *view = followedView();
    if (kind != 1 || !view)
        return;
    for (ShapeLib::Shape *shape : view->documentShapes()) {
        if (shape && shape->name() == name) {
            selectPickerShape(view, shape);
            return;
        }
    }
    // A name no shape carries: show no shape rather than a stale one.
    selectPickerShape(view, nullptr);
}

// None of the pickers shows a font, so there is nothing to update.
void MindmapViewManager::defaultIdeaFontChanged(int, const QFont &)
{ }

void MindmapViewManager::defaultLinkLineColorChanged(const QColor &color)
{
    selectPickerColor(W::LineColorPicker, color, 1);
}

// Widths 1 to 9 have entries; a larger default leaves the picker unchanged.
void MindmapViewManager::defaultLinkLineWidthChanged(int width)
{
    selectPickerData(W::LineWidthPicker, width);
}

// The current color is read before fillColorPicker() clears the list, so the choice survives a new
// palette. If the new palette lacks that color, it takes over the spare last entry.
void MindmapViewManager::defaultFillColorPaletteChanged()
{
    ComboBox *picker = this->picker(W::FillColorPicker);
    MindmapView *view = followedView();
    if (!picker || !view)
        return;
    const QColor current = picker->currentData().value<QColor>();
    fillColorPicker(W::FillColorPicker, view->fillColorPalette(), current, 1);
}

// Keeps the current line color across the rebuild in the same way, with thickness 4 for the stripe
// icons.
void MindmapViewManager::defaultLineColorPaletteChanged()
{
    ComboBox *picker = this->picker(W::LineColorPicker);
    MindmapView *view = followedView();
    if (!picker || !view)
        return;
    const QColor current = picker->currentData().value<QColor>();
    fillColorPicker(W::LineColorPicker, view->lineColorPalette(), current, 4);
}

} // namespace Velto::MMView
