#pragma once

#include <QByteArray>
#include <QPair>
#include <QRectF>
#include <QSize>
#include <QStringList>
#include <QVector>

#include <memory>

namespace Velto::Platform {

// The text of one shape or table cell of the local PowerPoint stand-in: paragraphs with one format for
// the whole text, as the exports set it.
struct LocalPptText
{
    QStringList paragraphs { QString() };
    double size = 18;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    // PowerPoint's numbers: alignment 1 left, 2 centre, 3 right, 4 justify; anchor 1 top, 3 middle,
    // 4 bottom; 0 leaves either to the layout.
    int alignment = 0;
    int anchor = 0;
    bool bullets = true;

    // "\r", "\n" and "\r\n" each start a new paragraph.
    void setText(const QString &text);
    QString text() const { return paragraphs.join(QLatin1Char('\r')); }
};

// A shape on a slide or notes page; table cells are shapes of their own, as PowerPoint's are.
struct LocalPptShape
{
    enum Kind
    {
        Placeholder,
        Table,
        Picture,
        Cell,
        SlideImage
    };
    Kind kind = Placeholder;
    // The placeholder's type in the package ("title", "ctrTitle", "subTitle", "body", "obj", "tbl")
    // and its index.
    QString placeholderType;
    int placeholderIndex = 0;
    // In points.
    QRectF rect;
    LocalPptText text;
    // A picture's description.
    QString title;
    // A table's grid, row by row; a cell's span, or whether a merge covers it.
    int rows = 0;
    int columns = 0;
    QVector<std::shared_ptr<LocalPptShape>> cells;
    int rowSpan = 1;
    int gridSpan = 1;
    bool hMerge = false;
    bool vMerge = false;
    // A picture's PNG bytes.
    QByteArray png;
    QSize pixels;

    bool hasTextFrame() const { return kind == Placeholder || kind == Cell; }
};

using LocalPptShapePtr = std::shared_ptr<LocalPptShape>;

struct LocalPptSlide
{
    int layout = 2;
    QVector<LocalPptShapePtr> shapes;
    // The notes page: the slide image, then the notes body.
    QVector<LocalPptShapePtr> notes;
};

struct LocalPptPresentation
{
    QVector<std::shared_ptr<LocalPptSlide>> slides;
    QString fullName;
    bool closed = false;
};

namespace LocalPowerPointFiles {

// The slide's size in points (4:3).
constexpr double slideWidth = 720;
constexpr double slideHeight = 540;
// The text insets of every shape, in points: left and right, top and bottom.
constexpr double insetX = 7.2;
constexpr double insetY = 3.6;

// A new slide of a layout: its placeholders in PowerPoint's order (title, body or content, caption
// text), and its notes page. Layouts other than 1, 2, 4 and 35 are blank.
std::shared_ptr<LocalPptSlide> newSlide(int layout);
// The height the shape's text takes inside its width: the lines Liberation Sans wraps to at the
// text's size, 1.2 times the size each, and the insets.
double boundHeight(const LocalPptShape &shape);
// The members of a .pptx package holding the presentation.
QVector<QPair<QString, QByteArray>> pptxMembers(const LocalPptPresentation &presentation);

} // namespace LocalPowerPointFiles

} // namespace Velto::Platform
