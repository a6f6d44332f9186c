/*
 * Converts a document tree from format 1.17 to 1.18 in place. For a "document" node it first reads
 * the variables into a Defaults117, renaming some and marking others as joined, then moves the
 * remaining ones to the "root" node met earlier and appends the joined and idea defaults there.
 * After that, numeric attributes of ideas, links and canvases are replaced by text keys from
 * tables. The conversion must run only once on a tree, because keys already written would be read
 * as the number 0.
 */
#include "io/native/conversion/docconversion.h"
#include "io/native/conversion/docconversion_p.h"

#include "foundation/text/valuetext.h"

#include <QColor>
#include <QDomDocument>
#include <QDomElement>
#include <QFont>
#include <QSet>
#include <QString>
#include <QVector>
#include <QtDebug>

namespace VT = Velto::UIUtil;
using Velto::Util::VersionId;

namespace Velto::Persistence {

namespace {

// The shared defaults of one "document" node, gathered before they become variables of their own.
struct Defaults117
{
    // Entry n of a numbered variable is kept at index n - 1. Entries without a variable keep a
    // default-constructed value and are still written, so a joined fill palette has 16 entries
    // even if only one was found.
    QVector<QColor> fillPalette = QVector<QColor>(16);
    QVector<QColor> linePalette = QVector<QColor>(16);
    QVector<QColor> headingColors = QVector<QColor>(9);
    QVector<QFont> headingFonts = QVector<QFont>(9);
    QColor ideaFillColor;
    QColor ideaTextColor;
    QFont ideaFont;
    int ideaFillStyle = 1;
    // The flags tell a default that was found from one that was absent; only those found are
    // appended to the root node.
    bool fillPaletteSeen = false;
    bool linePaletteSeen = false;
    bool headingColorSeen = false;
    bool headingFontSeen = false;
    bool ideaFillColorSeen = false;
    bool ideaFontSeen = false;
    bool ideaTextColorSeen = false;
    bool ideaFillStyleSeen = false;
    // Names of variables whose values now live in this struct; conv117MoveVariables() deletes
    // these instead of moving them.
    QSet<QString> removed;
};

// Keys of the numbers the formats before 1.18 stored; `fallback` answers every number not listed.
struct Keys117
{
    const char *attribute;
    QVector<QPair<int, const char *>> keys;
    const char *fallback;

    QString key(int number) const
    {
        for (const auto &k : keys) {
            if (k.first == number)
                return QLatin1String(k.second);
        }
        return QLatin1String(fallback);
    }
};

const Keys117 &conv117FillStyles()
{
    // Used both for the attribute of single ideas and for the default fill style in
    // conv117AppendDefaults(), so both get the same keys.
    static const Keys117 keys { "fillstyle",
        { { 1, "solid" }, { 2, "dense1" }, { 3, "dense2" }, { 4, "dense3" }, { 5, "dense4" }, { 6, "dense5" },
            { 7, "dense6" }, { 8, "dense7" }, { 9, "hor" }, { 10, "ver" }, { 11, "cross" }, { 12, "bdiag" },
            { 13, "fdiag" }, { 14, "diagcross" } },
        "nofill" };
    return keys;
}

const QVector<Keys117> &conv117IdeaKeys()
{
    static const QVector<Keys117> keys = {
        conv117FillStyles(),
        { "titlelocation",
            { { 0, "ontop" }, { 1, "underneath" }, { 2, "above" }, { 3, "left" }, { 4, "right" },
                { 5, "invisible" } },
            "ontop" },
        { "subtreestyle", { { 1, "simplelistalternating" } }, "star" },
        { "orientation", { { -1, "counterclockwise" } }, "clockwise" },
    };
    return keys;
}

const QVector<Keys117> &conv117LinkKeys()
{
    // The line style enumeration has no key for 1.
    static const QVector<Keys117> keys = {
        { "direction", { { 1, "lefttoright" }, { 2, "righttoleft" }, { 3, "bothways" } }, "nodirection" },
        { "arrowstyle", { { 1, "outline" }, { 2, "filled" }, { 3, "triangle" } }, "noarrowstyle" },
        { "linestyle", { { 0, "polygon" }, { 1, "" }, { 2, "flowchart" } }, "polygon" },
    };
    return keys;
}

const QVector<Keys117> &conv117CanvasKeys()
{
    // 2 is not listed and becomes "stretched" through the fallback, as does any other unlisted
    // number.
    static const QVector<Keys117> keys = {
        { "alignment", { { 0, "notaligned" }, { 1, "centered" }, { 3, "tiled" } }, "stretched" },
    };
    return keys;
}

void conv117NumbersToKeys(const QDomDocument &doc, const QString &tag, const QVector<Keys117> &table)
{
    // A QDomElement is a handle to a shared node, so setting an attribute on the list's element
    // changes the document itself.
    for (QDomElement &e : conversionElements(doc, tag)) {
        for (const Keys117 &keys : table) {
            const QString attr = QLatin1String(keys.attribute);
            // The attribute is written even where it was absent. Absent or non-numeric text reads
            // as 0 and gets the key for 0: a missing "fillstyle" becomes "nofill", a missing
            // "alignment" becomes "notaligned".
            e.setAttribute(attr, keys.key(e.attribute(attr).toInt()));
        }
    }
}

// Numbers count from 1. Those out of range, including the -1 that numberInName() gives for a name
// without digits, are ignored.
template <typename T> void conv117SetEntry(QVector<T> &list, int number, const T &value)
{
    if (number >= 1 && number <= list.size())
        list[number - 1] = value;
}

void conv117ReadVariable(QDomElement &var, Defaults117 &d)
{
    // A copy of the old name, so a rename below does not influence the later comparisons.
    const QString name = var.attribute(QStringLiteral("name"));
    const QString value = var.attribute(QStringLiteral("value"));
    const auto rename
        = [&var](const char *to) { var.setAttribute(QStringLiteral("name"), QLatin1String(to)); };

    if (name == QLatin1String("arrowsize"))
        rename("defaultlinkarrowsize");
    // In 1.17 one default served links and ideas alike. The variable itself becomes the link
    // default, and its value is kept to be appended as a separate idea default. The exact
    // comparison keeps the numbered palette variables, whose names begin the same way, out of this
    // branch.
    if (name == QLatin1String("defaultfillcolor")) {
        rename("defaultlinkfillcolor");
        d.ideaFillColor = VT::stringToColor(value);
        d.ideaFillColorSeen = true;
    }
    // This one gets no link counterpart: the old variable is dropped, and its number returns as a
    // key under "defaultideafillstyle".
    if (name == QLatin1String("defaultfillstyle")) {
        d.ideaFillStyle = value.toInt();
        d.ideaFillStyleSeen = true;
        d.removed.insert(name);
    }
    if (name == QLatin1String("defaultfont")) {
        rename("defaultlinkfont");
        d.ideaFont = VT::stringToFont(value);
        d.ideaFontSeen = true;
    }
    if (name == QLatin1String("defaulttextcolor")) {
        rename("defaultlinktextcolor");
        d.ideaTextColor = VT::stringToColor(value);
        d.ideaTextColorSeen = true;
    }
    if (name == QLatin1String("defaultlinewidth"))
        rename("defaultlinklinewidth");
    if (name == QLatin1String("defaultlinecolor"))
        rename("defaultlinklinecolor");
    // For "defaultfillcolorpalette3" the colour goes to index 2. A number outside 1 to 16 stores
    // nothing, but the variable is still dropped.
    if (name.contains(QLatin1String("defaultfillcolorpalette"))) {
        conv117SetEntry(d.fillPalette, numberInName(name), VT::stringToColor(value));
        d.fillPaletteSeen = true;
        d.removed.insert(name);
    }
    if (name.contains(QLatin1String("defaultlinecolorpalette"))) {
        conv117SetEntry(d.linePalette, numberInName(name), VT::stringToColor(value));
        d.linePaletteSeen = true;
        d.removed.insert(name);
    }
    // Only the per-level heading colours and fonts are joined; any other heading variable
    // ("textviewheadingstyle") moves on as it is.
    if (name.contains(QLatin1String("textviewheading"))) {
        if (name.contains(QLatin1String("color"))) {
            d.headingColorSeen = true;
            conv117SetEntry(d.headingColors, numberInName(name), VT::stringToColor(value));
            d.removed.insert(name);
        }
        if (name.contains(QLatin1String("font"))) {
            d.headingFontSeen = true;
            conv117SetEntry(d.headingFonts, numberInName(name), VT::stringToFont(value));
            d.removed.insert(name);
        }
    }
}

// Moves the document node's variables to the root node, dropping those that were joined. Without a
// root node they cannot move, and the joined ones are kept as well since their joined form has nowhere
// to go: the pass changes nothing, which ends the loop.
void conv117MoveVariables(QDomElement &documentNode, QDomElement &rootNode, const Defaults117 &d)
{
    // Each pass that changes something leaves fewer variables in the document node, and a pass
    // that finds none ends the loop.
    for (;;) {
        bool met = false;
        bool changed = false;
        for (QDomNode child = documentNode.lastChild(); !child.isNull();) {
            // Fetched before the child is moved or removed, as it then no longer has its siblings
            // in the document node.
            const QDomNode previous = child.previousSibling();
            if (child.isElement() && child.toElement().tagName() == QLatin1String("Variable")) {
                met = true;
                const QString name = child.toElement().attribute(QStringLiteral("name"));
                if (rootNode.isNull())
                    break;
                if (d.removed.contains(name)) {
                    if (documentNode.removeChild(child).isNull())
                        qWarning(
                            "Convert117to118() failed to remove node %s", name.toLocal8Bit().constData());
                    else
                        changed = true;
                } else if (!rootNode.appendChild(child).isNull()) {
                    changed = true;
                }
            }
            child = previous;
        }
        if (!met)
            return;
        if (!changed) {
            qWarning("Convert117to118() found no root node before the document node; its variables stay "
                     "where they are");
            return;
        }
    }
}

// With a null root node nothing is added, and appendVariable() logs a warning for each default.
void conv117AppendDefaults(QDomDocument &doc, QDomElement &rootNode, const Defaults117 &d)
{
    const QString type = QStringLiteral("String");
    if (d.fillPaletteSeen)
        appendVariable(doc, rootNode, QStringLiteral("defaultfillcolorpalette"), type,
            VT::colorVectorToString(d.fillPalette));
    if (d.linePaletteSeen)
        appendVariable(doc, rootNode, QStringLiteral("defaultlinecolorpalette"), type,
            VT::colorVectorToString(d.linePalette));
    if (d.headingColorSeen)
        appendVariable(doc, rootNode, QStringLiteral("textviewheadingcolor"), type,
            VT::colorVectorToString(d.headingColors));
    if (d.headingFontSeen)
        appendVariable(doc, rootNode, QStringLiteral("textviewheadingfont"), type,
            VT::fontVectorToString(d.headingFonts));
    if (d.ideaFillColorSeen)
        appendVariable(
            doc, rootNode, QStringLiteral("defaultideafillcolor"), type, VT::colorToString(d.ideaFillColor));
    if (d.ideaFontSeen)
        appendVariable(doc, rootNode, QStringLiteral("defaultideafont"), type, VT::fontToString(d.ideaFont));
    if (d.ideaTextColorSeen)
        appendVariable(
            doc, rootNode, QStringLiteral("defaultideatextcolor"), type, VT::colorToString(d.ideaTextColor));
    // The number becomes its key here, for example 3 becomes "dense2" and an unlisted number
    // "nofill".
    if (d.ideaFillStyleSeen)
        appendVariable(doc, rootNode, QStringLiteral("defaultideafillstyle"), type,
            conv117FillStyles().key(d.ideaFillStyle));
    // Has no source in the old variables, so it is added for each document node whatever was
    // found.
    appendVariable(doc, rootNode, QStringLiteral("defaultideatitlealignment"), type, QStringLiteral("ontop"));
}

} // namespace

// Joins all digits of the name into one number, even if other characters stand between them:
// "palette12" gives 12 and "a1b2" also 12. Without a digit the result is -1, which differs from a
// written 0.
int numberInName(const QString &name)
{
    // Capped: a name with more digits than any entry number is out of every range anyway.
    constexpr qint64 cap = 1000000000;
    qint64 number = -1;
    for (const QChar c : name) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            continue;
        // The first digit starts from 0 instead of the -1 marker. The cap is applied at every
        // digit, so the product stays far within qint64 and the result fits an int.
        number = qMin(cap, (number < 0 ? 0 : number * 10) + (c.unicode() - '0'));
    }
    return int(number);
}

// Does not look for an existing variable of the same name. A failure is only logged, and the
// conversion goes on.
void appendVariable(
    QDomDocument &doc, QDomNode &node, const QString &name, const QString &type, const QString &value)
{
    QDomElement var = doc.createElement(QStringLiteral("Variable"));
    var.setAttribute(QStringLiteral("name"), name);
    var.setAttribute(QStringLiteral("type"), type);
    var.setAttribute(QStringLiteral("value"), value);
    if (node.isNull() || node.appendChild(var).isNull())
        qWarning("Convert117to118() failed to insert node %s", name.toLocal8Bit().constData());
}

VersionId Convert117to118(QDomDocument &doc)
{
    // Stays null until a node titled "root" is met, so the root must come before the document node
    // in the list for the variables to move.
    QDomElement rootNode;
    for (QDomElement &node : conversionElements(doc, QStringLiteral("Node"))) {
        const QString title = node.attribute(QStringLiteral("title"));
        if (title == QLatin1String("root")) {
            rootNode = node;
        } else if (title == QLatin1String("document")) {
            Defaults117 d;
            // Only direct children are read. All of them are read before any is moved, because the
            // set of joined names must be complete by then.
            for (QDomElement var = node.firstChildElement(QStringLiteral("Variable")); !var.isNull();
                 var = var.nextSiblingElement(QStringLiteral("Variable")))
                conv117ReadVariable(var, d);
            conv117MoveVariables(node, rootNode, d);
            conv117AppendDefaults(doc, rootNode, d);
        }
    }
    // The same four attributes are converted on each of these five element types; links and
    // canvases have tables of their own.
    conv117NumbersToKeys(doc, QStringLiteral("Text"), conv117IdeaKeys());
    conv117NumbersToKeys(doc, QStringLiteral("Hyperlink"), conv117IdeaKeys());
    conv117NumbersToKeys(doc, QStringLiteral("Bib"), conv117IdeaKeys());
    conv117NumbersToKeys(doc, QStringLiteral("BibRef"), conv117IdeaKeys());
    conv117NumbersToKeys(doc, QStringLiteral("TOC"), conv117IdeaKeys());
    conv117NumbersToKeys(doc, QStringLiteral("Link"), conv117LinkKeys());
    conv117NumbersToKeys(doc, QStringLiteral("Canvas"), conv117CanvasKeys());
    return VersionId(1, 18, 0);
}

} // namespace Velto::Persistence
