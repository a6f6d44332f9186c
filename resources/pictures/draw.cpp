// Draws the named pictures of the program (splash screens, wizard backgrounds, layout, link and
// document pictures, idea markers and mouse cursors) and writes pictures.qrc. Run by hand, never by
// the build; its output is committed. From the repository's root:
//
//   g++ -std=c++17 -fPIC resources/pictures/draw.cpp -o /tmp/draw $(pkg-config --cflags --libs Qt5Gui)
//   QT_QPA_PLATFORM=offscreen /tmp/draw resources/pictures [/usr/share/icons/oxygen/base]
//
// Document and link pictures start from the Oxygen icon theme (Debian package oxygen-icon-theme);
// everything else is drawn here.

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTextStream>
#include <QtMath>

#include <cstdio>
#include <functional>
#include <map>

namespace {

// Both roots are set once at the start of main, before the first picture is saved. Each path
// handed to the save functions is relative to outputRoot.
QString outputRoot;
QString themeRoot;
// Being a sorted map, it gives pictures.qrc the same order on each run, whatever the order of
// drawing, which keeps differences in the committed file small. Several paths may share one file.
std::map<QString, QString> aliasToFile; // resource path -> file below outputRoot

// The fill is needed because a new QImage holds uninitialised memory. The premultiplied format is
// the one QPainter blends into most directly.
QImage canvas(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// A path recorded twice keeps the file given last, without a message, so two pictures must not
// claim the same alias.
void record(const QString &file, const QStringList &aliases)
{
    for (const QString &alias : aliases)
        aliasToFile[alias] = file;
}

// Writes the picture and records it under its own relative path as well as the extra aliases,
// which is why the list is taken by value and extended. A failed write ends the whole run through
// qFatal, so pictures.qrc is not written for an incomplete set.
void savePng(const QImage &image, const QString &file, QStringList aliases = {})
{
    const QString path = outputRoot + QLatin1Char('/') + file;
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!image.save(path, "PNG"))
        qFatal("cannot write %s", qPrintable(path));
    aliases.prepend(file);
    record(file, aliases);
}

// --- GIF: one frame, a palette of the picture's own colours, index 0 transparent ---------------

void saveGif(const QImage &source, const QString &file)
{
    // Converted to straight alpha, so that the colours read below are the real ones and not values
    // scaled down by their alpha.
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    // Entry 0 is reserved for transparent pixels. Real colours start at index 1, in the order in
    // which they are first met, row by row.
    QVector<QRgb> palette { 0 };
    QByteArray indices;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // GIF knows only fully transparent or fully opaque pixels, so alpha is cut at the
            // middle: 127 becomes transparent, 128 becomes opaque.
            if (qAlpha(p) < 128) {
                indices.append(char(0));
                continue;
            }
            const QRgb opaque = qRgb(qRed(p), qGreen(p), qBlue(p));
            // The search starts at 1 to leave the reserved entry out. It is linear, which is fast
            // enough for small icons with few colours.
            int index = palette.indexOf(opaque, 1);
            if (index < 0) {
                // A size of 256 means the transparent entry plus 255 colours. One more would not
                // fit the one-byte index.
                if (palette.size() == 256)
                    qFatal("%s: more than 255 colours", qPrintable(file));
                index = palette.size();
                palette.append(opaque);
            }
            // Indices above 127 may turn negative in a signed char; the cast to quint8 in the code
            // loop below restores them.
            indices.append(char(index));
        }
    }
    // Pads the palette with zero entries, because the header below announces a table of exactly
    // 256 colours and a reader skips that many.
    palette.resize(256);

    QByteArray gif("GIF89a");
    // GIF stores 16-bit numbers with the low byte first: a width of 32 is written as 0x20 0x00.
    // Values have to stay below 65536.
    auto word = [&gif](int v) {
        gif.append(char(v & 0xff));
        gif.append(char(v >> 8));
    };
    word(image.width());
    word(image.height());
    // The top bit says that a global palette follows, and the low three bits hold 7, which stands
    // for 2^(7+1) = 256 entries.
    gif.append(char(0xf7)); // global palette of 256 entries
    gif.append(char(0));
    gif.append(char(0));
    for (QRgb c : palette) {
        gif.append(char(qRed(c)));
        gif.append(char(qGreen(c)));
        gif.append(char(qBlue(c)));
    }
    // The length is passed explicitly because the block contains zero bytes, at which a plain C
    // string would end. The 01 after the length byte 04 switches transparency on, and the last two
    // zeros are the transparent index and the block's end.
    gif.append("\x21\xf9\x04\x01\x00\x00\x00\x00", 8); // transparency: index 0
    // Image descriptor: the single frame starts at (0, 0), covers the whole picture and has no
    // palette of its own.
    gif.append(char(0x2c));
    word(0);
    word(0);
    word(image.width());
    word(image.height());
    gif.append(char(0));
    // With 8 bits per index, codes 0 to 255 are the colours, 256 clears the table and 257 ends the
    // data, so codes start out 9 bits wide.
    gif.append(char(8)); // minimum code size

    // LZW without compression: literal codes only, the table cleared before the codes grow past 9 bits.
    QByteArray data;
    quint32 bits = 0;
    int bitCount = 0;
    // Packs 9-bit codes with the lowest bit first. After code 256 the byte 0x00 is out and a
    // single 1 bit is left; code 5 then makes 1 | 5 << 1 = 11, so the next byte is 0x0b and two
    // bits remain. At most 7 bits wait between calls, so 32 bits are ample.
    auto put = [&](int code) {
        bits |= quint32(code) << bitCount;
        bitCount += 9;
        while (bitCount >= 8) {
            data.append(char(bits & 0xff));
            bits >>= 8;
            bitCount -= 8;
        }
    };
    for (int i = 0; i < indices.size(); ++i) {
        // A reader adds a table entry for each code after the first one following a clear, whether
        // or not the entry is ever used. 250 literals add 249 entries, 258 to 506, so the table
        // stays below 512, where codes would become 10 bits wide. The clear at i = 0 also opens
        // the stream, as the format expects.
        if (i % 250 == 0)
            put(256);
        put(quint8(indices.at(i)));
    }
    // The end code comes after the last pixel; then the bits still waiting go out as one final
    // byte, its upper bits zero.
    put(257);
    if (bitCount > 0)
        data.append(char(bits & 0xff));
    // GIF carries the data in blocks of at most 255 bytes, each led by its length. 600 bytes
    // become blocks of 255, 255 and 90.
    for (int at = 0; at < data.size(); at += 255) {
        const QByteArray block = data.mid(at, 255);
        gif.append(char(block.size()));
        gif.append(block);
    }
    // A block of length zero closes the image data, and the 0x3b after it closes the file.
    gif.append(char(0));
    gif.append(char(0x3b));

    QFile out(outputRoot + QLatin1Char('/') + file);
    QDir().mkpath(QFileInfo(out.fileName()).absolutePath());
    if (!out.open(QIODevice::WriteOnly) || out.write(gif) != gif.size())
        qFatal("cannot write %s", qPrintable(out.fileName()));
    // GIF pictures are recorded under their own path only; there is no way to pass aliases here.
    record(file, { file });
}

// --- helpers -------------------------------------------------------------------------------------

QImage themePicture(const QString &name, int size = 32)
{
    // The icon's category need not be known: the folders are tried in this order and the first one
    // holding the name wins, so the order matters for a name found in several.
    for (const char *category :
        { "actions", "apps", "categories", "devices", "emblems", "mimetypes", "places", "status" }) {
        // Both %2 take the size, giving for example <themeRoot>/32x32/actions/document-edit.png.
        // Only that exact size is looked for; nothing is scaled from another.
        const QString path
            = QStringLiteral("%1/%2x%2/%3/%4.png").arg(themeRoot).arg(size).arg(category, name);
        if (QFile::exists(path))
            return QImage(path).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    // qFatal does not return, so no picture has to be returned here. A missing icon stops the run
    // before pictures.qrc is written.
    qFatal("theme picture %s missing", qPrintable(name));
}

QPainter &smooth(QPainter &p)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    return p;
}

// A rounded idea box with a soft gradient.
void ideaBox(QPainter &p, const QRectF &r, const QColor &colour)
{
    // The gradient runs from top to bottom over the box itself, so boxes of different height shade
    // alike. Pen and brush are left changed, and callers that go on drawing lines have to set
    // theirs again.
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, colour.lighter(150));
    g.setColorAt(1, colour);
    p.setBrush(g);
    p.setPen(QPen(colour.darker(150), 1));
    // A quarter of the shorter side keeps the corners in proportion: a box of 22 by 13 gets a
    // radius of 3.25.
    const qreal radius = qMin(r.width(), r.height()) / 4;
    p.drawRoundedRect(r, radius, radius);
}

// The small link arrow of link pictures: a white tile with a curved arrow, bottom right.
void linkOverlay(QPainter &p, int size)
{
    // For a 32-pixel picture the tile is 14.4 wide and spans 17.1 to 31.5 both ways. The half
    // pixel left at the edge is room for the outer half of the 1-pixel border.
    const qreal s = size * 0.45;
    const QRectF tile(size - s - 0.5, size - s - 0.5, s, s);
    p.setPen(QPen(QColor(70, 70, 70), 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(tile, 2, 2);
    QPainterPath arrow;
    arrow.moveTo(tile.left() + s * 0.25, tile.bottom() - s * 0.2);
    arrow.quadTo(tile.left() + s * 0.25, tile.top() + s * 0.35, tile.left() + s * 0.7, tile.top() + s * 0.35);
    p.setPen(QPen(QColor(30, 90, 200), qMax(1.5, s / 7), Qt::SolidLine, Qt::RoundCap));
    // Without this the open curve would be filled with the white of the tile brush, as QPainter
    // closes a path when filling it.
    p.setBrush(Qt::NoBrush);
    p.drawPath(arrow);
    QPolygonF head;
    head << QPointF(tile.left() + s * 0.62, tile.top() + s * 0.15)
         << QPointF(tile.left() + s * 0.88, tile.top() + s * 0.35)
         << QPointF(tile.left() + s * 0.62, tile.top() + s * 0.55);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 90, 200));
    p.drawPolygon(head);
}

// Three list lines, bottom left: "a list of" pictures.
void listOverlay(QPainter &p, int size)
{
    // For a 32-pixel picture the tile spans 0.5 to 16.5 across and 15.5 to 31.5 down. It ends just
    // before the link tile begins at 17.1, so both fit side by side.
    const qreal s = size * 0.5;
    const QRectF tile(0.5, size - s - 0.5, s, s);
    p.setPen(QPen(QColor(70, 70, 70), 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(tile, 2, 2);
    p.setPen(QPen(QColor(40, 40, 40), qMax(1.0, s / 9)));
    for (int i = 0; i < 3; ++i) {
        // The lines lie at 30, 50 and 70 percent of the tile's height, which is 20.3, 23.5 and
        // 26.7 in a 32-pixel picture.
        const qreal y = tile.top() + s * (0.3 + 0.2 * i);
        p.drawLine(QPointF(tile.left() + s * 0.2, y), QPointF(tile.right() - s * 0.2, y));
    }
}

// Draws on a copy; QImage detaches when painting starts, so the base keeps its pixels. Sizes come
// from the width alone, so the base is expected to be square.
QImage withOverlays(const QImage &base, bool link, bool list)
{
    QImage image = base;
    QPainter p(&image);
    smooth(p);
    if (list)
        listOverlay(p, image.width());
    if (link)
        linkOverlay(p, image.width());
    return image;
}

// --- idea-map motifs ------------------------------------------------------------------------------

struct Node
{
    QPointF centre;
    QColor colour;
};

// Connections are drawn first, then the children, and the root last, so that the boxes cover the
// line ends, which run to the box centres. With elbows each connection turns twice, halfway
// between root and child; flow says whether it leaves the root sideways or up and down. The
// default is a straight line.
void drawMap(QPainter &p, const QPointF &root, const QList<Node> &children, const QSizeF &rootSize,
    const QSizeF &childSize, const QColor &rootColour, bool elbows = false,
    Qt::Orientation flow = Qt::Horizontal)
{
    // Line width follows the child's height but never falls below one pixel: a height of 8 gives
    // 1, a height of 22 gives 2.75.
    p.setPen(QPen(QColor(90, 90, 90), qMax(1.0, childSize.height() / 8)));
    p.setBrush(Qt::NoBrush);
    for (const Node &child : children) {
        if (!elbows) {
            p.drawLine(root, child.centre);
            continue;
        }
        QPainterPath path(root);
        if (flow == Qt::Horizontal) {
            // For a root at (14, 32) and a child at (53, 10) the path bends at x = 33.5: across to
            // (33.5, 32), up to (33.5, 10), then across to the child.
            const qreal midX = (root.x() + child.centre.x()) / 2;
            path.lineTo(midX, root.y());
            path.lineTo(midX, child.centre.y());
        } else {
            const qreal midY = (root.y() + child.centre.y()) / 2;
            path.lineTo(root.x(), midY);
            path.lineTo(child.centre.x(), midY);
        }
        path.lineTo(child.centre);
        p.drawPath(path);
    }
    for (const Node &child : children)
        ideaBox(p, QRectF(child.centre - QPointF(childSize.width() / 2, childSize.height() / 2), childSize),
            child.colour);
    ideaBox(p, QRectF(root - QPointF(rootSize.width() / 2, rootSize.height() / 2), rootSize), rootColour);
}

// Exactly six colours: column and row in layoutPicture wrap their index with % 6, while the other
// loops index directly and must not go beyond six.
const QColor mapColours[] = { QColor(230, 120, 40), QColor(70, 160, 70), QColor(60, 120, 210),
    QColor(200, 70, 150), QColor(150, 100, 200), QColor(40, 170, 170) };

// Collects the children for the given kind and hands them to drawMap, all in a 64 by 64 grid. A
// kind that matches no branch yields a fully transparent picture, so a new one needs its own
// branch besides its name in main.
QImage layoutPicture(const QString &kind)
{
    const int S = 64;
    QImage image = canvas(S, S);
    QPainter p(&image);
    smooth(p);
    const QColor root(240, 200, 60);
    const QSizeF rootSize(22, 13);
    const QSizeF childSize(14, 8);
    QList<Node> children;
    // Spreads n children evenly from top to bottom with both ends included: four between 10 and 54
    // land at 10, 24.7, 39.3 and 54. The qMax avoids a division by zero when n is 1.
    auto column = [&](qreal x, int n, qreal top, qreal bottom, int colour0) {
        for (int i = 0; i < n; ++i)
            children.append(
                { QPointF(x, top + (bottom - top) * i / qMax(1, n - 1)), mapColours[(colour0 + i) % 6] });
    };
    // The same spacing along a horizontal line: three between 10 and 54 stand at x = 10, 32 and
    // 54.
    auto row = [&](qreal y, int n, qreal left, qreal right, int colour0) {
        for (int i = 0; i < n; ++i)
            children.append(
                { QPointF(left + (right - left) * i / qMax(1, n - 1), y), mapColours[(colour0 + i) % 6] });
    };
    if (kind == QLatin1String("Star")) {
        for (int i = 0; i < 6; ++i) {
            // Starts at the top and goes round in steps of 60 degrees. The sine is subtracted
            // because y grows downwards: i = 0 gives (32, 11).
            const qreal a = M_PI / 2 + i * M_PI / 3;
            children.append({ QPointF(32 + 23 * qCos(a), 32 - 21 * qSin(a)), mapColours[i] });
        }
        drawMap(p, QPointF(32, 32), children, rootSize, childSize, root);
    } else if (kind == QLatin1String("LeftToRight")) {
        column(53, 4, 10, 54, 0);
        drawMap(p, QPointF(14, 32), children, rootSize, childSize, root, true);
    } else if (kind == QLatin1String("RightToLeft")) {
        column(11, 4, 10, 54, 0);
        drawMap(p, QPointF(50, 32), children, rootSize, childSize, root, true);
    } else if (kind == QLatin1String("TopToBottom")) {
        row(52, 3, 10, 54, 0);
        drawMap(p, QPointF(32, 12), children, rootSize, childSize, root, true, Qt::Vertical);
    } else if (kind == QLatin1String("BottomToTop")) {
        row(12, 3, 10, 54, 0);
        drawMap(p, QPointF(32, 52), children, rootSize, childSize, root, true, Qt::Vertical);
    } else if (kind == QLatin1String("Sideways")) {
        column(9, 3, 12, 52, 0);
        // The second group starts at colour 3, so the six children on the two sides all differ.
        // Sandwich does the same with its rows.
        column(55, 3, 12, 52, 3);
        drawMap(p, QPointF(32, 32), children, rootSize, childSize, root, true);
    } else if (kind == QLatin1String("Sandwich")) {
        row(10, 3, 10, 54, 0);
        row(54, 3, 10, 54, 3);
        drawMap(p, QPointF(32, 32), children, rootSize, childSize, root, true, Qt::Vertical);
    }
    return image;
}

// A vertical list of ideas hanging from a spine: at the left, at the right or alternating.
QImage listPicture(const QString &kind)
{
    const int S = 64;
    QImage image = canvas(S, S);
    QPainter p(&image);
    smooth(p);
    p.setPen(QPen(QColor(90, 90, 90), 1.5));
    // The spine starts at 14, the lower edge of the title box, and ends at 58, just past the last
    // branch at y = 53 + 4 = 57.
    p.drawLine(QPointF(32, 14), QPointF(32, 58));
    ideaBox(p, QRectF(20, 2, 24, 12), QColor(240, 200, 60));
    for (int i = 0; i < 4; ++i) {
        const qreal y = 20 + i * 11;
        // Alternating puts rows 0 and 2 at the left and rows 1 and 3 at the right. A kind other
        // than Left or Alternating puts all of them at the right.
        bool left = kind == QLatin1String("Left") || (kind == QLatin1String("Alternating") && i % 2 == 0);
        const QRectF box = left ? QRectF(6, y, 22, 8) : QRectF(36, y, 22, 8);
        // Set again in each round because ideaBox leaves its own border pen behind.
        p.setPen(QPen(QColor(90, 90, 90), 1.5));
        // A short branch from the spine to the nearer edge of the box: to x = 28 at the left, to x
        // = 36 at the right.
        p.drawLine(QPointF(32, y + 4), QPointF(left ? box.right() : box.left(), y + 4));
        ideaBox(p, box, mapColours[i]);
    }
    return image;
}

// Colours by level of the map, or by the priority number of each idea.
QImage autoFillPicture(bool byPriority)
{
    const int S = 64;
    QImage image = canvas(S, S);
    QPainter p(&image);
    smooth(p);
    QList<Node> children;
    const QColor levelColours[] = { QColor(230, 90, 60), QColor(80, 170, 80), QColor(70, 130, 220) };
    for (int i = 0; i < 4; ++i) {
        // Starts at 45 degrees and goes on by 90, so the four children stand towards the corners,
        // beginning at the top right and going anticlockwise.
        const qreal a = M_PI / 4 + i * M_PI / 2;
        children.append(
            { QPointF(32 + 22 * qCos(a), 32 - 20 * qSin(a)), byPriority ? mapColours[i] : levelColours[1] });
    }
    // By level, the root takes the first level colour and the children share the second. By
    // priority, the root turns grey so that only the numbered children carry colour.
    drawMap(p, QPointF(32, 32), children, QSizeF(22, 13), QSizeF(16, 10),
        byPriority ? QColor(200, 200, 200) : levelColours[0]);
    if (byPriority) {
        QFont font;
        font.setPixelSize(8);
        font.setBold(true);
        p.setFont(font);
        p.setPen(Qt::white);
        for (int i = 0; i < 4; ++i) {
            // The same 16 by 10 box that drawMap drew around this centre, so that the number sits
            // in its middle. It has to change together with the child size passed above.
            const QRectF r(children[i].centre - QPointF(8, 5), QSizeF(16, 10));
            p.drawText(r, Qt::AlignCenter, QString::number(i + 1));
        }
    }
    return image;
}

// --- splash screens and wizard backgrounds ----------------------------------------------------------

struct Brand
{
    // Stem of the splash screen's file name, and the key main compares to choose or skip the
    // wizard background. It is not drawn; title is what appears in the picture.
    const char *file;
    const char *title;
    QColor top;
    QColor bottom;
    QColor titleColour;
};

const Brand brands[] = {
    { "Corvane", "Velto", QColor(235, 243, 252), QColor(176, 205, 238), QColor(20, 50, 110) },
    { "Factbook", "Factbook", QColor(250, 246, 232), QColor(228, 210, 160), QColor(110, 70, 20) },
    { "Quillcraft", "Quillcraft", QColor(242, 250, 240), QColor(180, 222, 176), QColor(30, 90, 40) },
    { "TestCoach", "TestCoach", QColor(252, 240, 236), QColor(236, 184, 170), QColor(130, 40, 30) },
    { "Plainpen", "Plainpen", QColor(52, 58, 82), QColor(20, 24, 40), QColor(240, 240, 250) },
    { "Mindloft", "Mindloft", QColor(246, 240, 252), QColor(206, 186, 236), QColor(80, 40, 130) },
};

// A decorative map with six children, scaled as a whole around centre. alpha applies to root and
// children alike, but the connecting lines keep drawMap's opaque grey.
void mapMotif(QPainter &p, const QPointF &centre, qreal scale, int alpha)
{
    QList<Node> children;
    for (int i = 0; i < 6; ++i) {
        const qreal a = M_PI / 6 + i * M_PI / 3;
        QColor c = mapColours[i];
        c.setAlpha(alpha);
        // The children sit on a flat ellipse. At scale 1.1 the outermost centres are 70 * 1.1 *
        // cos 30 = 66.7 to the side, and half a box of 41.8 brings the reach to 87.6, which still
        // fits beside x = 340 in the 480-wide splash.
        children.append({ centre + QPointF(70 * scale * qCos(a), -52 * scale * qSin(a)), c });
    }
    QColor root(240, 200, 60, alpha);
    drawMap(p, centre, children, QSizeF(56 * scale, 30 * scale), QSizeF(38 * scale, 20 * scale), root);
}

// The brand's background, light at the top.
QImage brandCanvas(const Brand &brand, int w, int h)
{
    QImage image = canvas(w, h);
    QPainter p(&image);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, brand.top);
    g.setColorAt(1, brand.bottom);
    p.fillRect(image.rect(), g);
    return image;
}

QImage splashPicture(const Brand &brand)
{
    QImage image = brandCanvas(brand, 480, 300);
    QPainter p(&image);
    smooth(p);
    // Placed to the right and drawn before the text, so that the title stays on top where the two
    // meet.
    mapMotif(p, QPointF(340, 120), 1.1, 235);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(44);
    font.setBold(true);
    p.setFont(font);
    p.setPen(brand.titleColour);
    p.drawText(QRectF(28, 24, 300, 60), Qt::AlignLeft | Qt::AlignVCenter, QLatin1String(brand.title));
    font.setPixelSize(15);
    font.setBold(false);
    p.setFont(font);
    p.drawText(QRectF(30, 80, 300, 24), Qt::AlignLeft | Qt::AlignVCenter,
        QStringLiteral("Idea mapping for schools"));
    // A quiet band for the start-up messages and the copyright line.
    QColor band = brand.titleColour;
    // 28 of 255 is about a tenth, so the band only tints the background, in a shade that follows
    // the brand's title colour. It covers the lowest 64 of the 300 rows.
    band.setAlpha(28);
    p.fillRect(QRectF(0, 236, 480, 64), band);
    // The painter has to be finished before the image is converted, so that all drawing is in the
    // pixels that are copied.
    p.end();
    // Stored without an alpha channel: an opaque splash screen is a plain window, which the window
    // system draws far more cheaply than a translucent one.
    return image.convertToFormat(QImage::Format_RGB32);
}

QImage wizardBackground(const Brand &brand)
{
    QImage image = brandCanvas(brand, 164, 314);
    QPainter p(&image);
    smooth(p);
    // Centred across the 164 pixels and low in the picture, with a lower alpha than on the splash
    // screen, so that the upper part stays calm.
    mapMotif(p, QPointF(82, 230), 0.8, 150);
    return image;
}

// --- markers ------------------------------------------------------------------------------------------

QColor markerColour(const QString &name)
{
    // Built on the first call and shared by later ones. The keys are the colour parts of the
    // marker names, so main's colour list and this table have to agree.
    static const std::map<QString, QColor> colours = {
        { "Black", QColor(40, 40, 40) },
        { "Blue", QColor(40, 110, 230) },
        { "Brown", QColor(140, 85, 40) },
        { "Dark_Blue", QColor(20, 40, 130) },
        { "Green", QColor(40, 160, 60) },
        { "Grey", QColor(140, 140, 140) },
        { "Orange", QColor(245, 140, 30) },
        { "Pink", QColor(240, 120, 180) },
        { "Purple", QColor(130, 60, 170) },
        { "Red", QColor(220, 40, 40) },
        { "White", QColor(248, 248, 248) },
        { "Yellow", QColor(250, 215, 40) },
    };
    // An unknown name does not stop the run: it silently gets the same blue as "Blue".
    const auto found = colours.find(name);
    return found == colours.end() ? QColor(40, 110, 230) : found->second;
}

// lightness() runs from 0 to 255. Among the marker colours only White, at 248, passes the limit;
// Pink, the next lightest, has 180.
QPen outlinePen(const QColor &c)
{
    // White shapes need a dark edge to be seen; the others a darker edge of their own colour.
    return QPen(c.lightness() > 230 ? QColor(120, 120, 120) : c.darker(160), 1.2);
}

// r sets where the gradient runs and need not match the shape. Anything drawn beyond its corners
// takes the nearest end colour.
QBrush fillOf(const QColor &c, const QRectF &r)
{
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, c.lighter(135));
    g.setColorAt(1, c);
    return g;
}

// Ten corners, 36 degrees apart, alternate between the outer and the inner radius, beginning with
// an outer one straight up. With centre (16, 17) and radius 14 the top lies at y = 3 and the lower
// tips near y = 28.3, so a centre below the middle balances the star in 32 pixels.
QPolygonF starPolygon(const QPointF &centre, qreal outer, qreal inner)
{
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
        const qreal r = i % 2 ? inner : outer;
        const qreal a = -M_PI / 2 + i * M_PI / 5;
        star << centre + QPointF(r * qCos(a), r * qSin(a));
    }
    return star;
}

QPolygonF trianglePolygon()
{
    return QPolygonF() << QPointF(16, 4) << QPointF(29, 27) << QPointF(3, 27);
}

QPainterPath teardrop()
{
    QPainterPath path;
    path.moveTo(16, 30);
    path.cubicTo(10, 21, 6, 17, 6, 12);
    // The first curve ends at (6, 12), the left end of the circle's diameter, where this arc
    // begins, so no stray line joins them. The negative sweep goes clockwise over the top to (26,
    // 12), where the last curve takes over.
    path.arcTo(QRectF(6, 2, 20, 20), 180, -180);
    path.cubicTo(26, 17, 22, 21, 16, 30);
    return path;
}

// Draws one marker shape in a 32 by 32 grid. Outline and fill are set up front for the plain
// shapes; branches with several parts change them on the way. An unknown family draws nothing,
// which leaves the marker transparent.
void drawFamily(QPainter &p, const QString &family, const QColor &c)
{
    const QRectF box(3, 3, 26, 26);
    p.setPen(outlinePen(c));
    p.setBrush(fillOf(c, box));
    if (family == QLatin1String("Circle")) {
        p.drawEllipse(box);
    } else if (family == QLatin1String("Square")) {
        p.drawRect(QRectF(4.5, 4.5, 23, 23));
    } else if (family == QLatin1String("Rounded_Rectangle")) {
        p.drawRoundedRect(QRectF(2.5, 7.5, 27, 17), 5, 5);
    } else if (family == QLatin1String("Star")) {
        p.drawPolygon(starPolygon(QPointF(16, 17), 14, 6));
    } else if (family == QLatin1String("Triangle")) {
        p.drawPolygon(trianglePolygon());
    } else if (family == QLatin1String("Flag")) {
        // The pole is drawn first in grey; the outline pen then returns for the cloth, while the
        // fill set at the top is still in place.
        p.setPen(QPen(QColor(80, 80, 80), 2));
        p.drawLine(QPointF(7, 3), QPointF(7, 30));
        QPainterPath flag;
        flag.moveTo(8, 4);
        flag.cubicTo(14, 1, 19, 8, 28, 4);
        flag.lineTo(28, 17);
        flag.cubicTo(19, 21, 14, 14, 8, 17);
        flag.closeSubpath();
        p.setPen(outlinePen(c));
        p.drawPath(flag);
    } else if (family == QLatin1String("Map_Marker") || family == QLatin1String("Map_Marker_Label")) {
        p.drawPath(teardrop());
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        // Both kinds share the teardrop and differ only in the white mark in its head: a round
        // hole, or a wide label.
        if (family == QLatin1String("Map_Marker"))
            p.drawEllipse(QPointF(16, 12), 4, 4);
        else
            p.drawRoundedRect(QRectF(10, 9, 12, 6), 1.5, 1.5);
    } else if (family == QLatin1String("Pin")) {
        // The needle goes first, because the head drawn afterwards reaches down to y = 20 and
        // covers its upper end at y = 17.
        p.setPen(QPen(QColor(110, 110, 110), 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(16, 17), QPointF(16, 30));
        p.setPen(outlinePen(c));
        QRadialGradient g(QPointF(13, 8), 12);
        g.setColorAt(0, c.lighter(170));
        g.setColorAt(1, c);
        p.setBrush(g);
        p.drawEllipse(QRectF(7, 2, 18, 18));
    } else if (family == QLatin1String("Round_Light")) {
        // The last point is the focal point, where the white highlight sits. It is about 6.4 from
        // the centre, well inside the radius of 14, which gives the lit-from-the-upper-left look.
        QRadialGradient g(QPointF(16, 16), 14, QPointF(12, 11));
        g.setColorAt(0, Qt::white);
        g.setColorAt(0.35, c.lighter(130));
        g.setColorAt(1, c.darker(130));
        p.setBrush(g);
        p.drawEllipse(box);
    }
}

// inset is the distance of the line ends from the picture's edges. The round caps add half the pen
// width, so an inset of 6 leaves 3.5 pixels free.
void drawX(QPainter &p, const QColor &c, qreal inset)
{
    p.setPen(QPen(c, 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(inset, inset), QPointF(32 - inset, 32 - inset));
    p.drawLine(QPointF(32 - inset, inset), QPointF(inset, 32 - inset));
}

void drawCheck(QPainter &p, const QColor &c)
{
    QPainterPath tick;
    tick.moveTo(5, 17);
    tick.lineTo(13, 25);
    tick.lineTo(27, 7);
    p.setPen(QPen(c, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tick);
}

// The white text is centred in the disc's own rectangle, so it fits one character at this font
// size.
void drawSign(QPainter &p, const QColor &c, const QString &text)
{
    p.setPen(outlinePen(c));
    p.setBrush(fillOf(c, QRectF(3, 3, 26, 26)));
    p.drawEllipse(QRectF(3, 3, 26, 26));
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(20);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(3, 3, 26, 26), Qt::AlignCenter, text);
}

void drawFace(QPainter &p, bool happy)
{
    const QColor c(250, 210, 50);
    p.setPen(outlinePen(c));
    p.setBrush(fillOf(c, QRectF(3, 3, 26, 26)));
    p.drawEllipse(QRectF(3, 3, 26, 26));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 40, 20));
    p.drawEllipse(QPointF(12, 13), 2, 2.5);
    p.drawEllipse(QPointF(20, 13), 2, 2.5);
    p.setPen(QPen(QColor(60, 40, 20), 2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // drawArc counts sixteenths of a degree, anticlockwise from three o'clock. 200 to 340 degrees
    // is the lower part of the ellipse, a smile; 20 to 160 is the upper part, a frown. The frown's
    // rectangle lies lower, so that both mouths end up below the eyes.
    if (happy)
        p.drawArc(QRectF(9, 12, 14, 11), 200 * 16, 140 * 16);
    else
        p.drawArc(QRectF(9, 20, 14, 9), 20 * 16, 140 * 16);
}

void drawBulb(QPainter &p, bool on)
{
    const QColor glass = on ? QColor(255, 220, 60) : QColor(200, 200, 200);
    if (on) {
        p.setPen(QPen(QColor(255, 190, 0), 1.5, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 5; ++i) {
            // Five rays at 18, 54, 90, 126 and 162 degrees fan over the upper half, each running
            // from radius 12 to 15 around (16, 12).
            const qreal a = M_PI * (0.1 + 0.2 * i);
            p.drawLine(
                QPointF(16 + 12 * qCos(a), 12 - 12 * qSin(a)), QPointF(16 + 15 * qCos(a), 12 - 15 * qSin(a)));
        }
    }
    p.setPen(outlinePen(glass));
    QRadialGradient g(QPointF(14, 10), 10);
    g.setColorAt(0, Qt::white);
    g.setColorAt(1, glass);
    p.setBrush(g);
    QPainterPath bulb;
    bulb.moveTo(12, 22);
    bulb.cubicTo(12, 18, 7, 16, 7, 11);
    // As in the teardrop, a clockwise half circle from the left end (7, 11) to the right end (25,
    // 11). The curves on either side mirror each other about x = 16, so a change to one needs its
    // counterpart in the other.
    bulb.arcTo(QRectF(7, 2, 18, 18), 180, -180);
    bulb.cubicTo(25, 16, 20, 18, 20, 22);
    bulb.closeSubpath();
    p.drawPath(bulb);
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(QColor(150, 150, 150));
    p.drawRect(QRectF(12, 22.5, 8, 6));
}

void drawGear(QPainter &p, const QColor &c)
{
    QPainterPath gear;
    // Eight teeth, 45 degrees apart. Each runs from radius 14 in to radius 8 and so overlaps the
    // body of radius 10, leaving no gap at its foot.
    for (int i = 0; i < 8; ++i) {
        QTransform t;
        t.translate(16, 16);
        t.rotate(i * 45);
        gear.addPolygon(t.map(QPolygonF(QRectF(-3, -14, 6, 6))));
    }
    gear.addEllipse(QPointF(16, 16), 10, 10);
    // Merges teeth and body into one outline. Otherwise the overlaps would count as outside under
    // the path's odd-even fill, and the inner edges would be stroked too.
    gear = gear.simplified();
    QPainterPath hole;
    hole.addEllipse(QPointF(16, 16), 4, 4);
    p.setPen(outlinePen(c));
    p.setBrush(fillOf(c, QRectF(2, 2, 28, 28)));
    p.drawPath(gear.subtracted(hole));
}

void drawWrench(QPainter &p, const QColor &c)
{
    // Head at the top left, handle to the bottom right, the jaw opening away from the handle.
    QTransform t;
    // In the turned coordinates the positive y axis points to the bottom right, so the handle uses
    // positive y and the jaw negative y.
    t.translate(10, 10);
    t.rotate(-45);
    QPainterPath wrench;
    wrench.addEllipse(QPointF(10, 10), 8, 8);
    wrench.addPolygon(t.map(QPolygonF(QRectF(-3.5, 0, 7, 26))));
    // Head and handle overlap and have to become one shape before the jaw is cut out, for the same
    // reason as in the gear.
    wrench = wrench.simplified();
    QPainterPath jaw;
    // The slot starts at the head's centre and reaches 10 out, past the radius of 8, so the cut
    // breaks through the rim and leaves an open jaw instead of a hole.
    jaw.addPolygon(t.map(QPolygonF(QRectF(-2.5, -10, 5, 10))));
    p.setPen(outlinePen(c));
    p.setBrush(fillOf(c, QRectF(2, 2, 28, 28)));
    p.drawPath(wrench.subtracted(jaw));
}

void drawBug(QPainter &p)
{
    const QColor c(200, 50, 40);
    p.setPen(QPen(QColor(40, 40, 40), 1.5, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 3; ++i) {
        const qreal y = 13 + i * 6;
        // The legs fan out: they start at y = 13, 19 and 25 and end at y = 11, 19 and 27. They are
        // drawn before the body, which covers their inner ends.
        p.drawLine(QPointF(9, y), QPointF(3, y - 2 + i * 2));
        p.drawLine(QPointF(23, y), QPointF(29, y - 2 + i * 2));
    }
    p.drawLine(QPointF(13, 6), QPointF(10, 2));
    p.drawLine(QPointF(19, 6), QPointF(22, 2));
    p.setPen(outlinePen(c));
    p.setBrush(fillOf(c, QRectF(8, 6, 16, 24)));
    p.drawEllipse(QRectF(8, 8, 16, 22));
    p.setBrush(QColor(40, 40, 40));
    p.drawEllipse(QRectF(11, 4, 10, 8));
    p.setPen(QPen(QColor(40, 40, 40), 1));
    p.drawLine(QPointF(16, 12), QPointF(16, 29));
}

void drawHyperlinkChain(QPainter &p)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(40, 100, 200), 3.5));
    QTransform t;
    t.translate(16, 16);
    t.rotate(-45);
    // Replaces any transform already on the painter, and resetTransform at the end returns to
    // none. Callers should therefore pass a painter without a transform of its own. The two links
    // overlap between x = -2 and 2.
    p.setTransform(t);
    p.drawRoundedRect(QRectF(-14, -5, 16, 10), 5, 5);
    p.setPen(QPen(QColor(90, 150, 230), 3.5));
    p.drawRoundedRect(QRectF(-2, -5, 16, 10), 5, 5);
    p.resetTransform();
}

// Picks the drawing by the marker's name, in a chain where order counts: more specific names have
// to be tested before the prefixes that would also match them.
QImage singleMarker(const QString &name)
{
    QImage image = canvas(32, 32);
    QPainter p(&image);
    smooth(p);
    const QColor plain(40, 150, 200);
    if (name == QLatin1String("Bug")) {
        drawBug(p);
    } else if (name.startsWith(QLatin1String("Bulb_"))) {
        drawBulb(p, name.endsWith(QLatin1String("On")));
    } else if (name.startsWith(QLatin1String("Checkmark_"))) {
        // "Checkmark_" has 10 characters, so the rest is the colour name: Checkmark_Green gives
        // Green.
        drawCheck(p, markerColour(name.mid(10)));
    } else if (name == QLatin1String("Circle") || name == QLatin1String("Rounded_Rectangle")
        || name == QLatin1String("Square") || name == QLatin1String("Star")
        || name == QLatin1String("Triangle")) {
        drawFamily(p, name, plain);
    } else if (name.endsWith(QLatin1String("_Outline"))) {
        // Outlines have no fill, and the mitred join keeps their corners sharp. After Square and
        // Star, any other name with this ending becomes a triangle.
        p.setPen(QPen(QColor(50, 50, 50), 2.5, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.setBrush(Qt::NoBrush);
        if (name.startsWith(QLatin1String("Square")))
            p.drawRect(QRectF(5, 5, 22, 22));
        else if (name.startsWith(QLatin1String("Star")))
            p.drawPolygon(starPolygon(QPointF(16, 17), 13, 5.5));
        else
            p.drawPolygon(trianglePolygon());
    } else if (name == QLatin1String("Error")) {
        drawSign(p, QColor(210, 40, 40), QStringLiteral("!"));
    } else if (name == QLatin1String("Information")) {
        drawSign(p, QColor(40, 110, 220), QStringLiteral("i"));
    } else if (name.startsWith(QLatin1String("Question"))) {
        // The colour follows the ending: Green, _2 for orange, Blue, and grey for the plain
        // Question. The sign itself is the same.
        const QColor c = name.endsWith(QLatin1String("Green")) ? markerColour(QStringLiteral("Green"))
            : name.endsWith(QLatin1String("_2"))               ? QColor(240, 150, 30)
            : name.endsWith(QLatin1String("Blue"))             ? markerColour(QStringLiteral("Blue"))
                                                               : QColor(110, 110, 110);
        drawSign(p, c, QStringLiteral("?"));
    } else if (name == QLatin1String("Warning")) {
        p.setPen(QPen(QColor(150, 110, 0), 1.2, Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin));
        p.setBrush(QColor(250, 205, 40));
        p.drawPolygon(QPolygonF() << QPointF(16, 3) << QPointF(30, 28) << QPointF(2, 28));
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPixelSize(18);
        font.setBold(true);
        p.setFont(font);
        p.setPen(QColor(40, 40, 40));
        // The text rectangle spans y = 9 to 29, lower than the picture's middle, because the
        // triangle is widest towards its base.
        p.drawText(QRectF(2, 9, 28, 20), Qt::AlignCenter, QStringLiteral("!"));
    } else if (name == QLatin1String("Favorite")) {
        drawFamily(p, QStringLiteral("Star"), QColor(250, 200, 30));
    } else if (name == QLatin1String("Gear")) {
        drawGear(p, QColor(130, 140, 150));
    } else if (name == QLatin1String("Wrench")) {
        drawWrench(p, QColor(130, 140, 150));
    } else if (name == QLatin1String("Forbidden") || name == QLatin1String("No_Entry")) {
        const QColor red(215, 35, 35);
        p.setPen(outlinePen(red));
        p.setBrush(fillOf(red, QRectF(3, 3, 26, 26)));
        p.drawEllipse(QRectF(3, 3, 26, 26));
        if (name == QLatin1String("No_Entry")) {
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            p.drawRect(QRectF(8, 13.5, 16, 5));
        } else {
            p.setBrush(Qt::white);
            p.setPen(Qt::NoPen);
            // A white disc over the red one leaves a ring (26 - 17) / 2 = 4.5 wide, and the red
            // bar then crosses it from the top left to the bottom right.
            p.drawEllipse(QRectF(7.5, 7.5, 17, 17));
            p.setPen(QPen(red, 4));
            p.drawLine(QPointF(10, 10), QPointF(22, 22));
        }
    } else if (name == QLatin1String("Heart")) {
        QPainterPath heart;
        // Begins and ends at the lower tip. The right half mirrors the left about x = 16, so
        // control points have to be moved in pairs: x = 4 at the left goes with x = 28 at the
        // right.
        heart.moveTo(16, 28);
        heart.cubicTo(4, 20, 2, 13, 4, 9);
        heart.cubicTo(6, 4, 13, 3, 16, 9);
        heart.cubicTo(19, 3, 26, 4, 28, 9);
        heart.cubicTo(30, 13, 28, 20, 16, 28);
        const QColor c(220, 40, 70);
        p.setPen(outlinePen(c));
        p.setBrush(fillOf(c, QRectF(3, 3, 26, 26)));
        p.drawPath(heart);
    } else if (name == QLatin1String("Hyperlink")) {
        drawHyperlinkChain(p);
    } else if (name == QLatin1String("Lightning")) {
        const QColor c(250, 200, 30);
        p.setPen(outlinePen(c));
        p.setBrush(fillOf(c, QRectF(3, 3, 26, 26)));
        p.drawPolygon(QPolygonF() << QPointF(19, 2) << QPointF(7, 18) << QPointF(15, 18) << QPointF(12, 30)
                                  << QPointF(25, 12) << QPointF(17, 12) << QPointF(21, 2));
    } else if (name.endsWith(QLatin1String("_Face"))) {
        drawFace(p, name.startsWith(QLatin1String("Smiley")));
    } else if (name.startsWith(QLatin1String("X_Box_"))) {
        // This branch has to stay ahead of the plain "X_" one. X_Box_Red begins with "X_" as well,
        // and would there look up the colour "Box_Red" and come out blue.
        const QColor c = markerColour(name.mid(6));
        p.setPen(QPen(c, 2.5));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3, 3, 26, 26));
        drawX(p, c, 9);
    } else if (name.startsWith(QLatin1String("X_"))) {
        drawX(p, markerColour(name.mid(2)), 6);
    } else {
        // A name without a drawing ends the run instead of saving an empty marker, so main's list
        // cannot get ahead of this chain unnoticed.
        qFatal("no drawing for marker %s", qPrintable(name));
    }
    return image;
}

// --- cursors -------------------------------------------------------------------------------------------

// Black lines on white, on a white background: the program masks away the background from the edges
// inwards, so the white inside an outline stays white on screen.
QImage cursorPicture(const QString &name)
{
    // No smoothing is switched on, since the result is reduced to pure black and white at the end.
    // An unknown name gives a blank white cursor.
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    // The head is defined pointing right with its tip at the origin, then turned clockwise by
    // angle and moved to tip. The brush goes back to white because the shapes drawn afterwards
    // rely on it.
    auto arrowHead = [&p](const QPointF &tip, qreal angle) {
        QTransform t;
        t.translate(tip.x(), tip.y());
        t.rotate(angle);
        p.setBrush(Qt::black);
        p.drawPolygon(t.map(QPolygonF() << QPointF(0, 0) << QPointF(-6, -4) << QPointF(-6, 4)));
        p.setBrush(Qt::white);
    };
    if (name == QLatin1String("Pencil")) {
        // Tip at (3, 29), body towards the top right.
        p.drawPolygon(QPolygonF() << QPointF(3, 29) << QPointF(5, 21) << QPointF(23, 3) << QPointF(29, 9)
                                  << QPointF(11, 27));
        p.drawLine(QPointF(5, 21), QPointF(11, 27));
        p.drawLine(QPointF(20, 6), QPointF(26, 12));
        p.setBrush(Qt::black);
        p.drawPolygon(QPolygonF() << QPointF(3, 29) << QPointF(4, 25) << QPointF(7, 28));
    } else if (name == QLatin1String("Eraser")) {
        // Working corner at (10, 22).
        p.drawPolygon(QPolygonF() << QPointF(10, 22) << QPointF(4, 16) << QPointF(16, 4) << QPointF(28, 16)
                                  << QPointF(22, 22));
        p.drawLine(QPointF(10, 22), QPointF(22, 10));
        p.drawLine(QPointF(4, 25), QPointF(26, 25));
    } else if (name == QLatin1String("LinkStart")) {
        // An arrow from (2, 2) with a small link mark.
        p.drawPolygon(QPolygonF() << QPointF(2, 2) << QPointF(2, 19) << QPointF(6, 15) << QPointF(10, 23)
                                  << QPointF(13, 21) << QPointF(9, 14) << QPointF(15, 14));
        p.drawEllipse(QRectF(17, 17, 8, 6));
        p.drawEllipse(QRectF(22, 21, 8, 6));
    } else if (name == QLatin1String("LinkEnd")) {
        // The link line ends in an arrow head at (30, 30).
        p.setPen(QPen(Qt::black, 2));
        // The line stops at (27, 27), so that its thick end stays under the arrow head, whose tip
        // is the cursor's point.
        p.drawLine(QPointF(6, 6), QPointF(27, 27));
        p.setPen(QPen(Qt::black, 1));
        arrowHead(QPointF(30, 30), 45);
        p.drawEllipse(QRectF(1, 1, 9, 9));
    } else if (name == QLatin1String("RotateAndTilt")) {
        // A circle of arrows around the centre (15, 15).
        p.setPen(QPen(Qt::black, 2));
        p.setBrush(Qt::NoBrush);
        // Angles are in sixteenths of a degree: the arcs cover 30 to 160 and 210 to 340 degrees.
        // The two arrow heads lie opposite each other through (15, 15) and point 180 degrees
        // apart, so both show the same turning direction.
        p.drawArc(QRectF(4, 4, 22, 22), 30 * 16, 130 * 16);
        p.drawArc(QRectF(4, 4, 22, 22), 210 * 16, 130 * 16);
        p.setPen(QPen(Qt::black, 1));
        arrowHead(QPointF(25, 9), 60);
        arrowHead(QPointF(5, 21), 240);
        p.drawLine(QPointF(13, 15), QPointF(17, 15));
        p.drawLine(QPointF(15, 13), QPointF(15, 17));
    }
    p.end();
    // One bit per pixel. The threshold sends each pixel to the nearer of black and white; another
    // dither mode could scatter dots along the edges.
    return image.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
}

// The counterpart of savePng for cursors: it writes BMP, records only the cursor's own path and
// likewise ends the run when the write fails.
void saveCursor(const QString &name)
{
    const QString file = QStringLiteral("Cursors/%1.bmp").arg(name);
    const QString path = outputRoot + QLatin1Char('/') + file;
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!cursorPicture(name).save(path, "BMP"))
        qFatal("cannot write %s", qPrintable(path));
    record(file, { file });
}

// --- document and link pictures ---------------------------------------------------------------------------

// Each picture from a theme icon, optionally marked as a link or a list, under every path that shows it.
struct ThemedPicture
{
    const char *file;
    // Icon name without folder, size or extension; themePicture searches the category folders for
    // it.
    const char *theme;
    bool link;
    bool list;
    QStringList aliases;
};

QImage highlighterPen()
{
    QImage image = canvas(32, 32);
    QPainter p(&image);
    smooth(p);
    QTransform t;
    t.translate(16, 16);
    // As with the wrench, positive y points to the bottom right. The writing tip, drawn last at y
    // = 8 to 15, therefore ends up in the lower right corner.
    t.rotate(-45);
    p.setTransform(t);
    p.setPen(QPen(QColor(90, 20, 20), 1));
    p.setBrush(QColor(220, 40, 40));
    p.drawRoundedRect(QRectF(-5, -15, 10, 20), 2, 2);
    p.setBrush(QColor(240, 240, 240));
    p.drawRect(QRectF(-5, 3, 10, 5));
    p.setBrush(QColor(230, 50, 50));
    p.drawPolygon(QPolygonF() << QPointF(-4, 8) << QPointF(4, 8) << QPointF(2, 15) << QPointF(-2, 15));
    return image;
}

// The document icon of the program's files: a page with a small idea map, the template's page folded.
QImage documentPicture(bool isTemplate)
{
    // smooth() is not called here. The picture goes to saveGif, which takes at most 255 colours
    // and cuts partial transparency, so blended edge pixels would use up the palette and turn
    // ragged.
    QImage image = canvas(32, 32);
    QPainter p(&image);
    QPolygonF page;
    page << QPointF(5, 2) << QPointF(21, 2) << QPointF(27, 8) << QPointF(27, 30) << QPointF(5, 30);
    p.setPen(QColor(80, 80, 80));
    // Fill of the page is all that isTemplate changes; the fold and the small map are the same in
    // both icons.
    p.setBrush(isTemplate ? QColor(255, 250, 220) : Qt::white);
    p.drawPolygon(page);
    p.setBrush(QColor(200, 200, 200));
    p.drawPolygon(QPolygonF() << QPointF(21, 2) << QPointF(21, 8) << QPointF(27, 8));
    p.setPen(QColor(90, 90, 90));
    p.drawLine(16, 17, 9, 10);
    p.drawLine(16, 17, 23, 12);
    p.drawLine(16, 17, 10, 25);
    p.drawLine(16, 17, 22, 25);
    p.setPen(QColor(150, 110, 0));
    p.setBrush(QColor(240, 200, 60));
    p.drawRect(12, 14, 8, 5);
    const QColor children[]
        = { QColor(230, 120, 40), QColor(70, 160, 70), QColor(60, 120, 210), QColor(200, 70, 150) };
    // Upper left corners of the four small boxes, matched by index with the colours above. The
    // lines drawn before end underneath them, so a moved box needs its line moved too.
    const QPoint places[] = { QPoint(7, 8), QPoint(21, 10), QPoint(8, 23), QPoint(20, 23) };
    for (int i = 0; i < 4; ++i) {
        p.setPen(children[i].darker(150));
        p.setBrush(children[i]);
        p.drawRect(places[i].x(), places[i].y(), 5, 3);
    }
    return image;
}

QImage mindMapPicture()
{
    QImage image = canvas(32, 32);
    QPainter p(&image);
    smooth(p);
    QList<Node> children;
    for (int i = 0; i < 4; ++i) {
        const qreal a = M_PI / 4 + i * M_PI / 2;
        children.append({ QPointF(16 + 11 * qCos(a), 16 - 10 * qSin(a)), mapColours[i] });
    }
    drawMap(p, QPointF(16, 16), children, QSizeF(12, 8), QSizeF(9, 6), QColor(240, 200, 60));
    return image;
}

QImage zoteroPicture()
{
    QImage image = canvas(512, 512);
    QPainter p(&image);
    smooth(p);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(204, 41, 39));
    p.drawRoundedRect(QRectF(16, 16, 480, 480), 72, 72);
    p.setBrush(Qt::white);
    // The ten corners form two halves, each the other turned by 180 degrees about (256, 256). A
    // corner (x, y) has its partner at (512 - x, 512 - y): (392, 170) goes with (120, 342).
    p.drawPolygon(QPolygonF() << QPointF(120, 110) << QPointF(392, 110) << QPointF(392, 170)
                              << QPointF(210, 350) << QPointF(392, 350) << QPointF(392, 402)
                              << QPointF(120, 402) << QPointF(120, 342) << QPointF(302, 162)
                              << QPointF(120, 162));
    return image;
}

// Lists what record has collected, so it has to run after the last picture is saved; anything
// recorded later would be missing from the resources.
void writeQrc()
{
    QFile qrc(outputRoot + QStringLiteral("/pictures.qrc"));
    if (!qrc.open(QIODevice::WriteOnly | QIODevice::Text))
        qFatal("cannot write pictures.qrc");
    QTextStream out(&qrc);
    out << "<!DOCTYPE RCC>\n<!-- Made by draw.cpp: the named pictures, markers and cursors. -->\n";
    out << "<RCC version=\"1.0\">\n<qresource prefix=\"/\">\n";
    // The alias is the path under which the program asks for the picture, the text the file on
    // disk. rcc resolves the latter relative to the .qrc file, which is why both that file and the
    // recorded paths are based on outputRoot.
    for (const auto &entry : aliasToFile)
        out << "  <file alias=\"" << entry.first << "\">" << entry.second << "</file>\n";
    out << "</qresource>\n</RCC>\n";
}

} // namespace

int main(int argc, char **argv)
{
    // Needed before any text is painted, as Qt's font handling depends on a running
    // QGuiApplication.
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: draw <resources/pictures> [oxygen base folder]\n");
        return 1;
    }
    outputRoot = QString::fromLocal8Bit(argv[1]);
    themeRoot = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("/usr/share/icons/oxygen/base");

    // Start from empty picture folders, so that pictures no longer drawn do not linger.
    for (const char *folder : { "Splashscreens", "Images", "Images2013", "Images2015", "Markers", "Cursors" })
        QDir(outputRoot + QLatin1Char('/') + QLatin1String(folder)).removeRecursively();

    for (const Brand &brand : brands) {
        savePng(splashPicture(brand),
            QStringLiteral("Splashscreens/%1_Splashscreen.png").arg(QLatin1String(brand.file)));
        // TestCoach gets a splash screen but no wizard background.
        if (qstrcmp(brand.file, "TestCoach") != 0) {
            // The wizard background of Corvane is stored under Velto, while its splash screen
            // keeps the file stem Corvane.
            const QString name
                = qstrcmp(brand.file, "Corvane") == 0 ? QStringLiteral("Velto") : QLatin1String(brand.file);
            savePng(
                wizardBackground(brand), QStringLiteral("Images/%1MacStyleWizardBackground.png").arg(name));
        }
    }

    for (const char *kind :
        { "Star", "LeftToRight", "RightToLeft", "TopToBottom", "BottomToTop", "Sideways", "Sandwich" })
        savePng(layoutPicture(QLatin1String(kind)),
            QStringLiteral("Images/Layout%1.png").arg(QLatin1String(kind)));
    for (const char *kind : { "Left", "Right", "Alternating" })
        savePng(listPicture(QLatin1String(kind)),
            QStringLiteral("Images/SimpleList%1.png").arg(QLatin1String(kind)));
    savePng(autoFillPicture(false), QStringLiteral("Images/AutoFillColorLevel.png"));
    savePng(autoFillPicture(true), QStringLiteral("Images/AutoFillColorPriority.png"));
    savePng(highlighterPen(), QStringLiteral("Images/HighlighterPenRed.png"));
    savePng(zoteroPicture(), QStringLiteral("Images2015/zotero512x512.png"));
    saveGif(documentPicture(false), QStringLiteral("Images/Velto_Document.gif"));
    saveGif(documentPicture(true), QStringLiteral("Images/VeltoTemplate_Document.gif"));
    savePng(mindMapPicture(), QStringLiteral("Images/Mind_Map.png"),
        { QStringLiteral("Images2013/Mind_Map.png") });
    QImage hyperlink = canvas(32, 32);
    {
        // The inner scope destroys the painter before the image is saved. The same pattern returns
        // in the loops below.
        QPainter p(&hyperlink);
        smooth(p);
        drawHyperlinkChain(p);
    }
    savePng(
        hyperlink, QStringLiteral("Images/Hyperlink.png"), { QStringLiteral("Images2013/Hyperlink.png") });

    // Each entry makes one file. Its aliases let further resource paths show it without a second
    // copy: Images/BibRef.png also answers to Images2015/Bib_Ref.png.
    const ThemedPicture themed[] = {
        { "Images/BibRef.png", "accessories-dictionary", true, false, { "Images2015/Bib_Ref.png" } },
        { "Images2013/Bib.png", "accessories-dictionary", false, false, {} },
        { "Images2015/List_Of_Bib_Refs.png", "accessories-dictionary", true, true, {} },
        { "Images/TOC.png", "view-list-text", false, false, { "Images2013/TOC.png" } },
        { "Images/TextRef.png", "text-x-generic", true, false, { "Images2015/Document_Ref.png" } },
        { "Images/Text.png", "text-x-generic", false, false, { "Images2013/Text.png" } },
        { "Images/File_and_Folder_2.png", "folder-documents", true, false,
            { "Images2013/File_and_Folder_2.png" } },
        { "Images/Mail.png", "mail-message", true, false, { "Images2013/Mail.png" } },
        { "Images/Web_Link.png", "applications-internet", true, false, { "Images2013/Web_Link.png" } },
        { "Images/Locked.png", "object-locked", false, false, { "Images2013/Locked.png" } },
        { "Images/Unlocked.png", "object-unlocked", false, false, { "Images2013/Unlocked.png" } },
        { "Images/Plain_Folder.png", "folder", false, false, { "Images2013/Plain_Folder.png" } },
        { "Images/Movie_Document.png", "video-x-generic", false, false, { "Images2013/Movie_Document.png" } },
        { "Images/Music_Document.png", "audio-x-generic", false, false, { "Images2013/Music_Document.png" } },
        { "Images/Audio_Document.png", "audio-x-wav", false, false, { "Images2013/Audio_Document.png" } },
        { "Images/Text_Document.png", "text-plain", false, false, { "Images2013/Text_Document.png" } },
        { "Images/Blank_Document.png", "document-new", false, false, { "Images2013/Blank_Document.png" } },
        { "Images/Web_Document.png", "text-html", false, false, { "Images2013/Web_Document.png" } },
        { "Images/Image_Document.png", "image-x-generic", false, false, { "Images2013/Image_Document.png" } },
        { "Images/Rotate_Clockwise.png", "object-rotate-right", false, false,
            { "Images2013/Rotate_Clockwise.png" } },
        { "Images/Rotate_CounterClockwise.png", "object-rotate-left", false, false,
            { "Images2013/Rotate_CounterClockwise.png" } },
        { "Images/Launch.png", "system-run", false, false, { "Images2013/Launch.png" } },
        { "Images/Note.png", "knotes", false, false, { "Images2013/Note.png" } },
        { "Images/Reference.png", "bookmarks", false, false, { "Images2013/Reference.png" } },
        { "Images/PhraseBank.png", "x-office-address-book", false, false, { "Images2013/PhraseBank.png" } },
        { "Images/Edit.png", "document-edit", false, false, {} },
        { "Images2013/TextEdit.png", "draw-freehand", false, false, {} },
        { "Images2013/TableEdit.png", "x-office-spreadsheet", false, false, {} },
        { "Images2013/Image.png", "image-x-generic", false, false, {} },
        { "Images2013/ListOfImages.png", "image-x-generic", false, true, {} },
        { "Images2015/Image_Ref.png", "image-x-generic", true, false, {} },
        { "Images2015/List_Of_Image_Refs.png", "image-x-generic", true, true, {} },
        { "Images2015/Table_Ref.png", "insert-table", true, false, {} },
        { "Images2015/List_Of_Table_Refs.png", "insert-table", true, true, {} },
    };
    // Overlays are drawn on the 32-pixel theme icon, list before link. The first icon that the
    // theme lacks stops the run.
    for (const ThemedPicture &picture : themed) {
        savePng(withOverlays(themePicture(QLatin1String(picture.theme)), picture.link, picture.list),
            QLatin1String(picture.file), picture.aliases);
    }

    // A page with the rotation arrow in its bottom-right corner.
    for (const char *direction : { "Clockwise", "CounterClockwise" }) {
        QImage page = themePicture(QStringLiteral("text-x-generic"));
        {
            QPainter p(&page);
            smooth(p);
            const bool right = qstrcmp(direction, "Clockwise") == 0;
            // The 32-pixel arrow is shrunk to 18 by 18 and placed at (14, 14), so it reaches
            // exactly to the lower right corner. The smooth transform hint keeps it from looking
            // jagged.
            p.drawImage(QRectF(14, 14, 18, 18),
                themePicture(
                    right ? QStringLiteral("object-rotate-right") : QStringLiteral("object-rotate-left")));
        }
        savePng(page, QStringLiteral("Images/Rotate_Page_%1.png").arg(QLatin1String(direction)),
            { QStringLiteral("Images2013/Rotate_Page_%1.png").arg(QLatin1String(direction)) });
    }

    // These names serve as file names and as keys for drawFamily. A new entry needs a branch
    // there, or its twelve markers are saved empty.
    const char *families[] = { "Circle", "Flag", "Map_Marker", "Map_Marker_Label", "Pin", "Round_Light",
        "Rounded_Rectangle", "Square", "Star", "Triangle" };
    const char *colours[] = { "Black", "Blue", "Brown", "Dark_Blue", "Green", "Grey", "Orange", "Pink",
        "Purple", "Red", "White", "Yellow" };
    int markers = 0;
    // Ten families in twelve colours give 120 markers, named such as
    // Markers/Map_Marker_Dark_Blue.png.
    for (const char *family : families) {
        for (const char *colour : colours) {
            QImage image = canvas(32, 32);
            {
                QPainter p(&image);
                smooth(p);
                drawFamily(p, QLatin1String(family), markerColour(QLatin1String(colour)));
            }
            savePng(
                image, QStringLiteral("Markers/%1_%2.png").arg(QLatin1String(family), QLatin1String(colour)));
            ++markers;
        }
    }
    // Markers outside the family and colour grid. These 39 bring the total printed at the end to
    // 159.
    for (const char *single : { "Bug", "Bulb_Off", "Bulb_On", "Checkmark_Black", "Checkmark_Blue",
             "Checkmark_Green", "Checkmark_Red", "Circle", "Error", "Favorite", "Gear", "Forbidden", "Heart",
             "Hyperlink", "Information", "Lightning", "No_Entry", "Question_2", "Question_Blue",
             "Question_Green", "Question", "Rounded_Rectangle", "Smiley_Face", "Square", "Square_Outline",
             "Star", "Star_Outline", "Triangle", "Triangle_Outline", "Unhappy_Face", "Warning", "Wrench",
             "X_Black", "X_Blue", "X_Box_Black", "X_Box_Blue", "X_Box_Green", "X_Box_Red", "X_Red" }) {
        savePng(
            singleMarker(QLatin1String(single)), QStringLiteral("Markers/%1.png").arg(QLatin1String(single)));
        ++markers;
    }

    for (const char *cursor : { "Pencil", "Eraser", "LinkStart", "LinkEnd", "RotateAndTilt" })
        saveCursor(QLatin1String(cursor));

    writeQrc();
    // The first number counts aliases too, so it is larger than the number of files written.
    std::printf("%d resource paths, %d markers\n", int(aliasToFile.size()), markers);
    return 0;
}
