/*
 * Holds the steps that lift a document tree from one file format to the next, and the chain that
 * lists them from 1.0 to 1.19. Each step edits the tree in place and returns the version reached;
 * a step without changes only returns the version. The steps that do change something first
 * collect the elements of a tag and then edit them through handles to the nodes in the tree. Order
 * is part of the format: later steps look for tags and attributes that earlier ones created or
 * renamed.
 */
#include "io/native/conversion/docconversion.h"
#include "io/native/conversion/docconversion_p.h"

#include "foundation/text/valuetext.h"

#include <QDomDocument>
#include <QDomElement>
#include <QDomNodeList>
#include <QFont>
#include <QHash>
#include <QMatrix>
#include <QSet>
#include <QSize>
#include <QUrl>
#include <QUuid>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

namespace VT = Velto::UIUtil;
using Velto::Util::VersionId;

namespace Velto::Persistence {

QVector<QDomElement> conversionElements(const QDomDocument &doc, const QString &tag)
{
    // A copy: the steps rename and move elements, which would change a live node list under them.
    const QDomNodeList nodes = doc.elementsByTagName(tag);
    QVector<QDomElement> result;
    result.reserve(nodes.count());
    for (int i = 0; i < nodes.count(); ++i)
        result.append(nodes.item(i).toElement());
    return result;
}

namespace {

void convEmptyName(const QDomDocument &doc, const QString &tag, const QString &name)
{
    // Only an exact match is cleared. The attribute stays, with an empty value, and
    // Convert113to114 later renames it to title.
    for (QDomElement &e : conversionElements(doc, tag)) {
        if (e.attribute(QStringLiteral("name")) == name)
            e.setAttribute(QStringLiteral("name"), QString());
    }
}

// Moves an attribute's value to a new name; an absent one arrives as the empty text.
void convRenameAttribute(QDomElement &e, const QString &from, const QString &to)
{
    // Read before the removal, which would lose it. An element without the attribute still gets
    // the new one, so after a rename every element handled has it; an old value under the new name
    // is overwritten.
    const QString value = e.attribute(from);
    e.removeAttribute(from);
    e.setAttribute(to, value);
}

// Looks at direct children only, whatever their tag. A null parent has no children and gives a
// null element, so Convert10to11 can chain lookups and test just the last result.
QDomElement convFirstChildNamed(const QDomNode &parent, const QString &name)
{
    for (QDomNode n = parent.firstChild(); !n.isNull(); n = n.nextSibling()) {
        const QDomElement e = n.toElement();
        if (!e.isNull() && e.attribute(QStringLiteral("name")) == name)
            return e;
    }
    return QDomElement();
}

QString convIdToUuidText(const QString &old)
{
    return oldIdToUuid(old).toString();
}

// The old identifiers met so far with their replacements, and what a scan needs to find them fast.
struct ConvIdTable
{
    QHash<QString, QString> replaced;
    QSet<QChar> firstChars;
    QList<int> lengths; // distinct, longest first

    // The old identifier must not be empty, as its first character is taken; Convert14to15 skips
    // empty ones. Lengths are kept longest first because convReplaceIds takes the first match:
    // with "1" tried before "12", the text "12" would be replaced only in part.
    void insert(const QString &old, const QString &id)
    {
        replaced.insert(old, id);
        firstChars.insert(old.at(0));
        if (!lengths.contains(old.size())) {
            lengths.append(old.size());
            std::sort(lengths.begin(), lengths.end(), std::greater<int>());
        }
    }
};

// Replaces every old identifier in one pass from left to right, the longest at each place first. A
// text already replaced is never searched again: a short old identifier ("0") would otherwise be
// found inside the identifiers written before it. The work grows with the text times the count of
// distinct identifier lengths, not with the count of identifiers.
QString convReplaceIds(const QString &text, const ConvIdTable &table)
{
    // copied marks the end of the part of text already in out. With "0" mapped to A and "0a" to B,
    // the text "x0a0" goes like this: x is passed over, "0a" at 1 matches before "0" and out is
    // "xB", then "0" at 3 gives "xBA".
    QString out;
    int copied = 0;
    for (int pos = 0; pos < text.size();) {
        bool found = false;
        if (table.firstChars.contains(text.at(pos))) {
            for (const int length : table.lengths) {
                if (length > text.size() - pos)
                    continue;
                const auto it = table.replaced.constFind(text.mid(pos, length));
                if (it == table.replaced.constEnd())
                    continue;
                out += text.midRef(copied, pos - copied);
                out += it.value();
                pos += length;
                copied = pos;
                found = true;
                break;
            }
        }
        if (!found)
            ++pos;
    }
    if (copied == 0)
        return text;
    out += text.midRef(copied);
    return out;
}

} // namespace

// The result depends on the text alone, so equal identifiers give equal UUIDs wherever they occur
// and references can be converted without a lookup. Reading stops at the first part that does not
// fit: "1f" fills only the first field and gives {0000001f-0000-0000-0000-000000000000}. The last
// four bytes are 0 in every result.
QUuid oldIdToUuid(const QString &old)
{
    // Fields the text does not supply stay 0.
    unsigned int l = 0, w1 = 0, w2 = 0, b[4] = { 0, 0, 0, 0 };
    const QByteArray latin1 = old.toLatin1();
    std::sscanf(
        latin1.constData(), "%08x-%04x-%04x-%02x%02x%02x%02x", &l, &w1, &w2, &b[0], &b[1], &b[2], &b[3]);
    return QUuid(l, ushort(w1), ushort(w2), uchar(b[0]), uchar(b[1]), uchar(b[2]), uchar(b[3]), 0, 0, 0, 0);
}

VersionId Convert10to11(QDomDocument &doc)
{
    convEmptyName(doc, QStringLiteral("Link"), QStringLiteral("link"));

    // The default text of the document's defaults: Velto / root / defaults / Text.
    QDomNode velto;
    for (QDomNode n = doc.firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (n.nodeName() == QLatin1String("Velto")) {
            velto = n;
            break;
        }
    }
    const QDomElement root = convFirstChildNamed(velto, QStringLiteral("root"));
    const QDomElement defaults = convFirstChildNamed(root, QStringLiteral("defaults"));
    QDomElement text = defaults.firstChildElement(QStringLiteral("Text"));
    // A text with just one of the two attributes, or neither, gets no width. Convert110to111 later
    // takes the presence of both as the sign of a size.
    if (!text.isNull() && text.hasAttribute(QStringLiteral("height"))
        && text.hasAttribute(QStringLiteral("width")))
        text.setAttribute(QStringLiteral("width"), QStringLiteral("0"));
    return VersionId(1, 1, 0);
}

VersionId Convert11to12(QDomDocument &doc)
{
    convEmptyName(doc, QStringLiteral("Link"), QStringLiteral("link"));
    convEmptyName(doc, QStringLiteral("Text"), QStringLiteral("text"));
    return VersionId(1, 2, 0);
}

VersionId Convert12to13(QDomDocument &doc)
{
    for (QDomElement &e : conversionElements(doc, QStringLiteral("Text"))) {
        const QString type = e.attribute(QStringLiteral("urltype"));
        const QString url = e.attribute(QStringLiteral("url"));
        // Joins scheme and address into one text. A url of type http gets the slashes unless it
        // already begins with them, so they are not doubled; other types get only the colon.
        QString text = type + QLatin1Char(':');
        if (type == QLatin1String("http") && !url.startsWith(QLatin1String("//")))
            text += QLatin1String("//");
        text += url;
        // An empty url gives an empty address and so does not become a bare scheme such as
        // "http:".
        const QUrl address = url.isEmpty() ? QUrl() : QUrl(text, QUrl::TolerantMode);
        e.removeAttribute(QStringLiteral("urltype"));
        if (e.hasAttribute(QStringLiteral("url")))
            e.setAttribute(QStringLiteral("url"), address.toString());
    }
    return VersionId(1, 3, 0);
}

VersionId Convert13to14(QDomDocument &doc)
{
    for (QDomElement &e : conversionElements(doc, QStringLiteral("Link"))) {
        if (e.hasAttribute(QStringLiteral("style")))
            e.setAttribute(QStringLiteral("style"), QStringLiteral("0"));
    }
    return VersionId(1, 4, 0);
}

// Runs in two passes, attributes first and then rich text, since a text may name an identifier of
// any element and the table must be complete. It must run only once on a tree: a new identifier
// starts with a brace, where oldIdToUuid reads no field, so a second run would turn every one into
// the all-zero UUID.
VersionId Convert14to15(QDomDocument &doc)
{
    ConvIdTable replaced;
    const char *const tags[] = { "Node", "Image", "Text", "Camera", "Canvas", "Link" };
    for (const char *tag : tags) {
        for (QDomElement &e : conversionElements(doc, QLatin1String(tag))) {
            for (const char *attr : { "id", "imagenodeid" }) {
                const QString old = e.attribute(QLatin1String(attr));
                if (old.isEmpty())
                    continue;
                const QString id = convIdToUuidText(old);
                e.setAttribute(QLatin1String(attr), id);
                replaced.insert(old, id);
            }
            // The list is converted part by part with the same function as the id attributes, so
            // the two still match. Empty parts are dropped: "1,,2" gives two identifiers.
            const QString neighbours = e.attribute(QStringLiteral("neighbours"));
            if (!neighbours.isEmpty()) {
                QStringList ids;
                for (const QString &part : neighbours.split(QLatin1Char(','), Qt::SkipEmptyParts))
                    ids.append(convIdToUuidText(part));
                e.setAttribute(QStringLiteral("neighbours"), ids.join(QLatin1Char(',')));
            }
        }
    }
    if (replaced.replaced.isEmpty())
        return VersionId(1, 5, 0);

    // Rich text refers to pictures and ideas by their identifiers.
    for (const QDomElement &e : conversionElements(doc, QStringLiteral("RTFText"))) {
        QDomCDATASection cdata = e.firstChild().toCDATASection();
        if (cdata.isNull())
            continue;
        cdata.setData(convReplaceIds(cdata.data(), replaced));
    }
    return VersionId(1, 5, 0);
}

// Nothing in the tree changes here; the step is there so that the chain has no gap between
// versions.
VersionId Convert15to16(QDomDocument &)
{
    return VersionId(1, 6, 0);
}

VersionId Convert16to17(QDomDocument &)
{
    return VersionId(1, 7, 0);
}

VersionId Convert17to18(QDomDocument &doc)
{
    static const char *const shapeNames[]
        = { "circle", "ellipse", "rectangle", "square", "diamond", "image" };
    for (QDomElement &e : conversionElements(doc, QStringLiteral("Text"))) {
        const QString shapeId = e.attribute(QStringLiteral("shapeid"));
        if (!shapeId.isEmpty()) {
            // 2 becomes "rectangle" and 9 becomes "text". A value that is no number reads as 0 and
            // so becomes "circle".
            const int number = shapeId.toInt();
            e.setAttribute(QStringLiteral("shapeid"),
                QLatin1String(number >= 0 && number <= 5 ? shapeNames[number] : "text"));
        }
        // Tests the name just written, not the old number. The picture reference is cleared for
        // all other shapes before the rename, so every Text ends up with shapenodeid, but only an
        // image can have it filled.
        if (e.attribute(QStringLiteral("shapeid")) != QLatin1String("image"))
            e.setAttribute(QStringLiteral("imagenodeid"), QString());
        else
            e.setAttribute(QStringLiteral("textlocation"), QStringLiteral("1"));
        convRenameAttribute(e, QStringLiteral("imagenodeid"), QStringLiteral("shapenodeid"));
    }

    // Pictures become shapes holding a shape image; nested ones are found on a later round.
    for (;;) {
        const QVector<QDomElement> images = conversionElements(doc, QStringLiteral("Image"));
        if (images.isEmpty())
            break;
        for (QDomElement e : images) {
            e.setTagName(QStringLiteral("Shape"));
            const QString name = e.attribute(QStringLiteral("name"));
            e.setAttribute(QStringLiteral("name"), QString());
            QDomElement shapeImage = doc.createElement(QStringLiteral("ShapeImage"));
            shapeImage.setAttribute(QStringLiteral("name"), QStringLiteral("image - %1").arg(name));
            // appendChild moves a node out of its old parent, so lastChild is fetched anew each
            // time until e is empty; children a, b, c arrive as c, b, a. shapeImage is attached to
            // e only afterwards, or the loop would meet it as a child of e.
            for (QDomNode child = e.lastChild(); !child.isNull(); child = e.lastChild())
                shapeImage.appendChild(child);
            e.appendChild(shapeImage);
        }
    }
    return VersionId(1, 8, 0);
}

VersionId Convert18to19(QDomDocument &)
{
    return VersionId(1, 9, 0);
}

VersionId Convert19to110(QDomDocument &doc)
{
    for (const char *tag : { "Link", "Text" }) {
        for (QDomElement &e : conversionElements(doc, QLatin1String(tag))) {
            const QString family = e.attribute(QStringLiteral("family"));
            const double size = e.attribute(QStringLiteral("pointsize")).toDouble();
            const int weight = e.attribute(QStringLiteral("weight")).toInt();
            const bool italic = e.attribute(QStringLiteral("italic")).toInt() == 1;
            // Sizes beyond any font's are cut before the conversion to whole points.
            const int points = std::isfinite(size) ? int(qBound(-1.0e6, size, 1.0e6)) : 0;
            // Fractions are cut, 12.7 to 12. A size that is missing or not finite counts as 0, for
            // which QFont uses its default size.
            const QFont font(family, points, weight, italic);
            for (const char *attr : { "family", "pointsize", "weight", "italic" })
                e.removeAttribute(QLatin1String(attr));
            // Unescaped: the DOM escapes attribute values itself, and the reader takes the plain form.
            e.setAttribute(QStringLiteral("font"), VT::fontToString(font));
        }
    }
    return VersionId(1, 10, 0);
}

VersionId Convert110to111(QDomDocument &doc)
{
    for (QDomElement &e : conversionElements(doc, QStringLiteral("Text"))) {
        const bool sized
            = e.hasAttribute(QStringLiteral("width")) && e.hasAttribute(QStringLiteral("height"));
        const double area = double(e.attribute(QStringLiteral("width")).toInt())
            * double(e.attribute(QStringLiteral("height")).toInt());
        // A text without a size, or with a negative one, has nothing to fold into its matrix.
        if (sized && area >= 0) {
            // The square root spreads the area evenly over both axes: width 4 and height 9 give 36
            // and a factor of 6 for all four matrix terms. The offsets dx and dy are not scaled.
            const double s = std::sqrt(area);
            QMatrix m = VT::stringToMatrix(e.attribute(QStringLiteral("matrix")));
            m.setMatrix(m.m11() * s, m.m12() * s, m.m21() * s, m.m22() * s, m.dx(), m.dy());
            e.setAttribute(QStringLiteral("matrix"), VT::matrixToString(m));
        }
        for (const char *attr : { "height", "width", "scale" })
            e.removeAttribute(QLatin1String(attr));
    }
    return VersionId(1, 11, 0);
}

VersionId Convert111to112(QDomDocument &)
{
    return VersionId(1, 12, 0);
}

VersionId Convert112to113(QDomDocument &)
{
    return VersionId(1, 13, 0);
}

VersionId Convert113to114(QDomDocument &doc)
{
    for (QDomElement &e : conversionElements(doc, QStringLiteral("Camera"))) {
        for (const char *axis : { "x", "y", "z" }) {
            const int value = e.attribute(QLatin1String(axis)).toInt();
            const QString org = QLatin1String(axis) + QLatin1String("org");
            // The x, y and z attributes stay; xorg, yorg and zorg get the same whole number.
            // Format 'g' keeps six digits, so 1234567 is written as 1.23457e+06.
            e.removeAttribute(org);
            e.setAttribute(org, QString::number(double(value), 'g', 6));
        }
    }

    for (QDomElement &e : conversionElements(doc, QStringLiteral("Link"))) {
        convRenameAttribute(e, QStringLiteral("color"), QStringLiteral("linecolor"));
        convRenameAttribute(e, QStringLiteral("width"), QStringLiteral("linewidth"));
        convRenameAttribute(e, QStringLiteral("style"), QStringLiteral("linestyle"));
        // A priority that is missing, 0 or not a number gives "0"; any other number gives "1".
        const bool isRef = e.attribute(QStringLiteral("priority")).toInt() != 0;
        e.setAttribute(QStringLiteral("isref"), isRef ? QStringLiteral("1") : QStringLiteral("0"));
    }

    static const QPair<QString, QString> renames[] = {
        { QStringLiteral("defaultideafillcolor"), QStringLiteral("defaultfillcolor") },
        { QStringLiteral("defaultideafont"), QStringLiteral("defaultfont") },
        { QStringLiteral("defaultideatextcolor"), QStringLiteral("defaulttextcolor") },
        { QStringLiteral("defaultlinkcolor"), QStringLiteral("defaultlinecolor") },
        { QStringLiteral("defaultlinkwidth"), QStringLiteral("defaultlinewidth") },
    };
    static const QPair<QString, QString> paletteRenames[] = {
        { QStringLiteral("defaultideafillcolorpalette"), QStringLiteral("defaultfillcolorpalette") },
        { QStringLiteral("defaultlinkcolorpalette"), QStringLiteral("defaultlinecolorpalette") },
    };
    for (QDomElement &e : conversionElements(doc, QStringLiteral("Variable"))) {
        const QString name = e.attribute(QStringLiteral("name"));
        for (const auto &rename : renames) {
            if (name == rename.first)
                e.setAttribute(QStringLiteral("name"), rename.second);
        }
        for (const auto &rename : paletteRenames) {
            // Only the sixteen entries 0 to 15, written without leading zeros.
            if (!name.startsWith(rename.first))
                continue;
            const QString number = name.mid(rename.first.size());
            bool ok = false;
            const int index = number.toInt(&ok);
            // A name ending in 3 gets the new prefix and keeps its 3. "03" reads as 3 but is not
            // written that way, so that name stays, as does one ending in 16 or with no number.
            if (ok && index >= 0 && index <= 15 && QString::number(index) == number)
                e.setAttribute(QStringLiteral("name"), rename.second + number);
        }
    }

    // Variable is not in the list and keeps its name attribute, which Convert118to119 relies on.
    for (const char *tag : { "Node", "Shape", "Text", "Camera", "Link", "Canvas" }) {
        for (QDomElement &e : conversionElements(doc, QLatin1String(tag)))
            convRenameAttribute(e, QStringLiteral("name"), QStringLiteral("title"));
    }

    // Must come before the next loop, which turns some Text elements into Hyperlink, where a
    // search for Text no longer finds them. The rename to title above has to stand earlier for the
    // same reason.
    for (QDomElement &e : conversionElements(doc, QStringLiteral("Text")))
        convRenameAttribute(e, QStringLiteral("textlocation"), QStringLiteral("titlelocation"));

    for (QDomElement &e : conversionElements(doc, QStringLiteral("Text"))) {
        if (e.attribute(QStringLiteral("isurl")) == QLatin1String("1")) {
            e.setTagName(QStringLiteral("Hyperlink"));
            e.removeAttribute(QStringLiteral("text"));
        } else {
            e.removeAttribute(QStringLiteral("url"));
        }
        e.removeAttribute(QStringLiteral("isurl"));
    }
    return VersionId(1, 14, 0);
}

VersionId Convert114to115(QDomDocument &doc)
{
    for (QDomElement &e : conversionElements(doc, QStringLiteral("Canvas"))) {
        const QSize size(
            e.attribute(QStringLiteral("width")).toInt(), e.attribute(QStringLiteral("height")).toInt());
        e.removeAttribute(QStringLiteral("width"));
        e.removeAttribute(QStringLiteral("height"));
        e.setAttribute(QStringLiteral("size"), VT::sizeToString(size));
    }
    return VersionId(1, 15, 0);
}

VersionId Convert115to116(QDomDocument &)
{
    return VersionId(1, 16, 0);
}

VersionId Convert116to117(QDomDocument &)
{
    return VersionId(1, 17, 0);
}

const std::vector<ConversionStep> &conversionChain()
{
    // Built on the first call and shared by all later ones. Each entry starts at the version where
    // the one before ends, and its second text must agree with the version its function returns.
    // Versions are texts here: "1.10" follows "1.9", so the order of the list counts and not a
    // sort by text.
    static const std::vector<ConversionStep> chain = {
        { "1.0", "1.1", &Convert10to11 },
        { "1.1", "1.2", &Convert11to12 },
        { "1.2", "1.3", &Convert12to13 },
        { "1.3", "1.4", &Convert13to14 },
        { "1.4", "1.5", &Convert14to15 },
        { "1.5", "1.6", &Convert15to16 },
        { "1.6", "1.7", &Convert16to17 },
        { "1.7", "1.8", &Convert17to18 },
        { "1.8", "1.9", &Convert18to19 },
        { "1.9", "1.10", &Convert19to110 },
        { "1.10", "1.11", &Convert110to111 },
        { "1.11", "1.12", &Convert111to112 },
        { "1.12", "1.13", &Convert112to113 },
        { "1.13", "1.14", &Convert113to114 },
        { "1.14", "1.15", &Convert114to115 },
        { "1.15", "1.16", &Convert115to116 },
        { "1.16", "1.17", &Convert116to117 },
        { "1.17", "1.18", &Convert117to118 },
        { "1.18", "1.19", &Convert118to119 },
    };
    return chain;
}

} // namespace Velto::Persistence
