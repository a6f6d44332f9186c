/*
 * Checks the chain of conversion steps that lifts a document from file version 1.0 up to 1.19, one
 * version at a time. Helpers parse a fixture or a small inline text into a DOM, run one step or
 * the whole chain on it in place, and read attributes, variables and child tags back out. The
 * table-driven tests pin single attributes after one step, and the later tests follow variables as
 * they move from the document node to the root node and on into the style elements. Style results
 * are read back through the style classes rather than compared as XML. The tests share no state: a
 * step edits the DOM it is given, so each test parses its own copy.
 */
#include "document/core/nodetypes.h"
#include "document/styles/ideamapstyle.h"
#include "document/styles/textviewstyle.h"
#include "document/styles/tocstyle.h"
#include "foundation/text/valuetext.h"
#include "io/native/conversion/docconversion.h"

#include <QDomDocument>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QMap>
#include <QRegularExpression>
#include <QUuid>
#include <QtTest/QTest>

using namespace Velto::Persistence;
using Velto::Document::IdeaMapStyle;
using Velto::Document::TextViewStyle;
using Velto::Document::TOCStyle;
using Velto::Global::Enums;
using Velto::Util::VersionId;
namespace VT = Velto::UIUtil;
namespace NodeTypes = Velto::Document::NodeTypes;

namespace {

// Stands in for a missing attribute, so that a table row can tell "removed" from "present but
// empty".
const char *const absent = "<absent>";

// Namespace processing is off, so tag names stay as written. Text that does not parse gives a
// warning and the document is still returned; the test fails later on its own comparisons.
QDomDocument parse(const QByteArray &xml)
{
    QDomDocument doc;
    if (!doc.setContent(xml, false))
        qWarning("fixture does not parse");
    return doc;
}

// The fixtures are found through a directory fixed at build time. A file that cannot be opened
// reads as empty bytes, so a wrong name shows two warnings: the missing fixture and the failed
// parse.
QDomDocument fixture(const QString &name)
{
    QFile file(QStringLiteral(VELTO_TEST_DATA_DIR "/conversion/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qWarning("missing fixture %s", qPrintable(name));
    return parse(file.readAll());
}

// Reads the version from the root element's attribute and not from any state kept beside the
// document, so it is current only if the runner has stamped it.
VersionId fileVersion(const QDomDocument &doc)
{
    return VersionId(doc.documentElement().attribute(QStringLiteral("version")));
}

// Runs the one step that starts at the document's version; false when none does.
bool runStepOf(QDomDocument &doc)
{
    const VersionId version = fileVersion(doc);
    for (const ConversionStep &step : conversionChain()) {
        if (VersionId(step.from) == version) {
            // The returned version must match the one the table promises. The root's version
            // attribute is not updated here, so a second call on the same document would pick the
            // same step again.
            const VersionId result = step.convert(doc);
            return result == VersionId(step.to);
        }
    }
    // Reached when no table entry starts at this version, for instance 1.19, which is already the
    // end of the chain.
    return false;
}

// The chain as the reader runs it: once through the table, stamping each result into the root.
QStringList runChain(QDomDocument &doc)
{
    QStringList steps;
    // Tracked as a VersionId and not as text, so that 1.10 and 1.1 stay different versions.
    VersionId current = fileVersion(doc);
    for (const ConversionStep &step : conversionChain()) {
        // Entries before the file's version are skipped. After a match, current becomes that
        // step's result, so the next entry matches in turn; this works in one pass because the
        // table is in ascending order.
        if (!(VersionId(step.from) == current))
            continue;
        steps.append(QStringLiteral("%1>%2").arg(QLatin1String(step.from), QLatin1String(step.to)));
        current = step.convert(doc);
        // Major and minor alone are written, so VersionId(1, 18, 0) becomes "1.18". A document
        // that matches no step keeps its attribute as it was.
        doc.documentElement().setAttribute(
            QStringLiteral("version"), QStringLiteral("%1.%2").arg(current.major()).arg(current.minor()));
    }
    return steps;
}

// Counts in document order through the whole tree, nested elements included. An index past the end
// gives a null element, which callers have to check where it matters.
QDomElement element(const QDomDocument &doc, const QString &tag, int index)
{
    return doc.elementsByTagName(tag).item(index).toElement();
}

// A null element has no attributes, so it also reads as the absent marker.
QString attributeOf(const QDomElement &e, const QString &attr)
{
    return e.hasAttribute(attr) ? e.attribute(attr) : QString::fromLatin1(absent);
}

// Finds the first "Node" with this title at any depth, or a null element. It looks at "title",
// which the 1.13 step puts in place of "name", so it suits later formats.
QDomElement nodeTitled(const QDomDocument &doc, const QString &title)
{
    const QDomNodeList nodes = doc.elementsByTagName(QStringLiteral("Node"));
    for (int i = 0; i < nodes.count(); ++i) {
        if (nodes.item(i).toElement().attribute(QStringLiteral("title")) == title)
            return nodes.item(i).toElement();
    }
    return QDomElement();
}

// Name to value of the node's own "Variable" children.
QMap<QString, QString> variablesOf(const QDomElement &node)
{
    // The map sorts by name, so tests that compare keys() list them alphabetically and not in file
    // order. Of two variables with the same name the later one wins here.
    QMap<QString, QString> vars;
    for (QDomElement v = node.firstChildElement(QStringLiteral("Variable")); !v.isNull();
         v = v.nextSiblingElement(QStringLiteral("Variable")))
        vars.insert(v.attribute(QStringLiteral("name")), v.attribute(QStringLiteral("value")));
    return vars;
}

// Looks only directly below the root element, and gives a null element when the settings have not
// been written.
QDomElement documentSettings(const QDomDocument &doc)
{
    return doc.documentElement().firstChildElement(QStringLiteral("DocumentSettings"));
}

// Keeps document order, so comparing the result checks the order of the children as well as their
// presence. Text and comments between the elements are skipped.
QStringList childTags(const QDomElement &parent)
{
    QStringList tags;
    for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        tags.append(e.tagName());
    return tags;
}

// A 1.18 document whose root node holds the given variables, converted to 1.19.
QDomDocument convert118(const QString &variables, const QString &secondRoot = QString())
{
    // Both texts go into one arg() call, which fills the two places at once; a percent sign inside
    // the variables is therefore not taken for a placeholder. The second root, if given, becomes a
    // sibling after the first.
    QDomDocument doc = parse(QStringLiteral("<Velto version=\"1.18\"><Node title=\"root\">%1"
                                            "<Canvas title=\"canvas\"/></Node>%2</Velto>")
                                 .arg(variables, secondRoot)
                                 .toUtf8());
    // Called directly and not through the table, so the root still says 1.18 afterwards. The tests
    // that use this look at the content alone.
    Convert118to119(doc);
    return doc;
}

// The value is escaped because it ends up inside a quoted attribute. Without that, a value that is
// itself XML, such as a bib style, would break the document.
QString variable(const char *name, const QString &value)
{
    return QStringLiteral("<Variable name=\"%1\" type=\"String\" value=\"%2\"/>")
        .arg(QLatin1String(name), value.toHtmlEscaped());
}

// Joins without a trailing separator: blackColors(2) is "#000000;#000000". Callers add the
// semicolon between this and their own entries.
QString blackColors(int count)
{
    return QVector<QString>(count, QStringLiteral("#000000")).toList().join(QLatin1Char(';'));
}

} // namespace

// Qt Test runs the private slots in the order declared. A slot whose name ends in _data is not a
// test itself; it fills the table for the slot of the same name, which then runs once per row.
class TestConversion : public QObject
{
    Q_OBJECT

private slots:
    void chainIsOnePassFromOneZeroToOneNineteen();
    void chainStartsAtTheFileVersion_data();
    void chainStartsAtTheFileVersion();
    void stepEditsAttributes_data();
    void stepEditsAttributes();
    void stepsWithoutEditsLeaveTheDocument_data();
    void stepsWithoutEditsLeaveTheDocument();
    void oldIdentifiersBecomeUuidsInRichText();
    void oldIdToUuidFillsMissingFieldsWithZero();
    void picturesBecomeShapesWithReversedChildren();
    void numberInNameReadsAllDigits();
    void linkAndIdeaDefaultsMoveToTheRoot();
    void documentNodeWithoutRootStops();
    void variablesOfOneEighteenBecomeStyles();
    void perKindIdeaDefaults_data();
    void perKindIdeaDefaults();
    void variableTableEdgeCases();
    void bibAndImageStylesAreAppendedWhereMet();
    void wholeChainFromOneZero();
    void wholeChainFromOneSeventeen();
};

// Guards the table that runChain and runStepOf rely on: 19 entries, with no gap between the end of
// one step and the start of the next. A new step has to change the count and the last version
// here.
void TestConversion::chainIsOnePassFromOneZeroToOneNineteen()
{
    const std::vector<ConversionStep> &chain = conversionChain();
    QCOMPARE(int(chain.size()), 19);
    QCOMPARE(QLatin1String(chain.front().from), QLatin1String("1.0"));
    QCOMPARE(QLatin1String(chain.back().to), QLatin1String("1.19"));
    for (size_t i = 0; i < chain.size(); ++i) {
        if (i + 1 < chain.size())
            QCOMPARE(QLatin1String(chain[i].to), QLatin1String(chain[i + 1].from));
        // Every step copes with a document that holds none of its elements.
        QDomDocument empty = parse("<Velto/>");
        // A step has to report its target version even when it finds nothing to change, because
        // the runner uses the result to choose the next step.
        QCOMPARE(chain[i].convert(empty), VersionId(chain[i].to));
        // Harsher than the empty root above: this document has no root element at all, so
        // documentElement() is null inside the step.
        QDomDocument nothing;
        QCOMPARE(chain[i].convert(nothing), VersionId(chain[i].to));
    }
}

// The count is 19 less the minor version: 1.9 leaves 10 steps and 1.10 leaves 9. The rows 1.19 and
// 0.9 match no entry, so nothing runs and the first step is expected to be empty.
void TestConversion::chainStartsAtTheFileVersion_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QString>("first");
    QTest::newRow("1.0") << "1.0" << 19 << "1.0>1.1";
    QTest::newRow("1.9") << "1.9" << 10 << "1.9>1.10";
    QTest::newRow("1.10 is not 1.1") << "1.10" << 9 << "1.10>1.11";
    QTest::newRow("1.17") << "1.17" << 2 << "1.17>1.18";
    QTest::newRow("1.18") << "1.18" << 1 << "1.18>1.19";
    QTest::newRow("1.19") << "1.19" << 0 << "";
    QTest::newRow("0.9") << "0.9" << 0 << "";
}

void TestConversion::chainStartsAtTheFileVersion()
{
    QFETCH(QString, version);
    QFETCH(int, steps);
    QFETCH(QString, first);
    QDomDocument doc = parse(QStringLiteral("<Velto version=\"%1\"/>").arg(version).toUtf8());
    const QStringList run = runChain(doc);
    QCOMPARE(run.size(), steps);
    // value(0) gives an empty string for an empty list, which is what the rows with no steps
    // expect.
    QCOMPARE(run.value(0), first);
    // Without a step the version attribute is not rewritten, so 0.9 would still read 0.9.
    if (steps > 0) {
        QCOMPARE(doc.documentElement().attribute(QStringLiteral("version")), QStringLiteral("1.19"));
        // Among these rows only 1.0 passes through 1.1. If 1.10 were read as the decimal 1.1, this
        // step would turn up in its run.
        QVERIFY(!run.contains(QStringLiteral("1.1>1.2")) || version == QLatin1String("1.0"));
    }
}

// A row names a fixture, an element by tag and position, one of its attributes, and the value
// after the single step that starts at the fixture's version. The tag is the one after the step,
// since some steps rename elements.
void TestConversion::stepEditsAttributes_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<QString>("expected");

    // Keeps the table short by turning plain literals into the column types. The values must be
    // streamed in the order in which the columns were added above.
    const auto row = [](const char *name, const char *file, const char *tag, int index, const char *attr,
                         const QString &expected) {
        QTest::newRow(name) << QString::fromLatin1(file) << QString::fromLatin1(tag) << index
                            << QString::fromLatin1(attr) << expected;
    };
    // Makes a QString for the QFont constructors further down.
    const auto str = [](const char *s) { return QString::fromLatin1(s); };

    // An empty string here means that the attribute is present with no value; a removed attribute
    // is expected as the absent marker.
    row("1.0 link name", "v1_0.vtd", "Link", 0, "name", "");
    row("1.0 default text width", "v1_0.vtd", "Text", 0, "width", "0");
    row("1.0 other text width", "v1_0.vtd", "Text", 1, "width", "4");
    row("1.0 text name stays", "v1_0.vtd", "Text", 1, "name", "text");

    // The name has to match as a whole and in case to be emptied: "Link" with a capital and
    // "texts" with one letter more come through.
    row("1.1 link named link", "v1_1.vtd", "Link", 0, "name", "");
    row("1.1 link named otherwise", "v1_1.vtd", "Link", 1, "name", "Link");
    row("1.1 text named text", "v1_1.vtd", "Text", 0, "name", "");
    row("1.1 text named otherwise", "v1_1.vtd", "Text", 1, "name", "texts");

    row("1.2 http gets //", "v1_2.vtd", "Text", 0, "url", "http://example.org/x");
    row("1.2 http with //", "v1_2.vtd", "Text", 1, "url", "http://example.org/y");
    row("1.2 other scheme", "v1_2.vtd", "Text", 2, "url", "mailto:a@b.org");
    row("1.2 urltype removed", "v1_2.vtd", "Text", 0, "urltype", absent);
    row("1.2 no url stays without", "v1_2.vtd", "Text", 3, "url", absent);
    row("1.2 no url loses urltype", "v1_2.vtd", "Text", 3, "urltype", absent);
    row("1.2 empty url", "v1_2.vtd", "Text", 4, "url", "");

    row("1.3 link style", "v1_3.vtd", "Link", 0, "style", "0");
    // A link without a style does not gain one.
    row("1.3 link without style", "v1_3.vtd", "Link", 1, "style", absent);

    // An old identifier has its last eight hex digits unbroken. They fill the first four of the
    // final eight bytes of the UUID and the rest is zero, so 0a0b0c0d becomes 0a0b-0c0d00000000.
    row("1.4 node id", "v1_4.vtd", "Node", 0, "id", "{0000000a-000b-000c-0102-030400000000}");
    row("1.4 image id", "v1_4.vtd", "Image", 0, "id", "{1a2b3c4d-0001-0002-0a0b-0c0d00000000}");
    row("1.4 image node id", "v1_4.vtd", "Text", 0, "imagenodeid", "{1a2b3c4d-0001-0002-0a0b-0c0d00000000}");
    // The attribute holds a comma-separated list, and the identifiers in it are converted one by
    // one.
    row("1.4 neighbours", "v1_4.vtd", "Text", 0, "neighbours",
        "{0000000a-000b-000c-0102-030400000000},{deadbeef-0001-0002-0304-050600000000}");
    row("1.4 short id", "v1_4.vtd", "Link", 0, "id", "{00000012-0000-0000-0000-000000000000}");

    // Shape numbers turn into names. An unknown or negative number falls back to "text", a value
    // that is not a number stays, and a missing shape stays missing. A shape node is kept for the
    // image shape; the other rows end with an empty one, even where there is no shape.
    row("1.7 image shape", "v1_7.vtd", "Text", 0, "shapeid", "image");
    row("1.7 image title below", "v1_7.vtd", "Text", 0, "textlocation", "1");
    row("1.7 image shape node", "v1_7.vtd", "Text", 0, "shapenodeid",
        "{0000000a-0000-0000-0000-000000000000}");
    row("1.7 image node id gone", "v1_7.vtd", "Text", 0, "imagenodeid", absent);
    row("1.7 unknown number", "v1_7.vtd", "Text", 1, "shapeid", "text");
    row("1.7 other shape drops node", "v1_7.vtd", "Text", 1, "shapenodeid", "");
    row("1.7 no number", "v1_7.vtd", "Text", 2, "shapeid", "circle");
    row("1.7 negative", "v1_7.vtd", "Text", 3, "shapeid", "text");
    row("1.7 no shape", "v1_7.vtd", "Text", 4, "shapeid", absent);
    row("1.7 no shape node", "v1_7.vtd", "Text", 4, "shapenodeid", "");
    row("1.7 shape name emptied", "v1_7.vtd", "Shape", 0, "name", "");
    row("1.7 shape image name", "v1_7.vtd", "ShapeImage", 0, "name", "image - pic");

    // The expected text is made by QFont itself and not typed in, so it follows the font format of
    // the Qt in use. The separate attributes are gone once they are merged into one.
    row("1.9 link font", "v1_9.vtd", "Link", 0, "font", QFont(str("Serif"), 10, 75, true).toString());
    row("1.9 family removed", "v1_9.vtd", "Link", 0, "family", absent);
    row("1.9 italic removed", "v1_9.vtd", "Text", 0, "italic", absent);
    row("1.9 text font", "v1_9.vtd", "Text", 0, "font", QFont(str("Sans"), 8, 50, false).toString());
    // The DOM escapes the value itself; an escaped text would read back as another family.
    row("1.9 family with ampersand", "v1_9.vtd", "Text", 1, "font",
        QFont(str("Fish & Chips"), 9, 50, false).toString());

    // The size is folded into the matrix and then dropped. With a missing or negative measure the
    // matrix stays as it was, though the size attributes still go. Zero counts as a real size, so
    // it scales the matrix to "0 0 0 0".
    row("1.10 scaled by root of area", "v1_10.vtd", "Text", 0, "matrix", "20 0 0 40 5 6");
    row("1.10 size removed", "v1_10.vtd", "Text", 0, "width", absent);
    row("1.10 scale removed", "v1_10.vtd", "Text", 0, "scale", absent);
    row("1.10 no height keeps matrix", "v1_10.vtd", "Text", 1, "matrix", absent);
    row("1.10 no width keeps matrix", "v1_10.vtd", "Text", 2, "matrix", "2 0 0 2");
    row("1.10 no width loses height", "v1_10.vtd", "Text", 2, "height", absent);
    row("1.10 zero width", "v1_10.vtd", "Text", 3, "matrix", "0 0 0 0");
    row("1.10 negative size keeps matrix", "v1_10.vtd", "Text", 4, "matrix", "2 0 0 2");

    row("1.13 camera origin", "v1_13.vtd", "Camera", 0, "xorg", "120");
    // Six significant digits with an exponent, as Qt writes a double by default. The origin is
    // thus rounded to 1234570, and this pins that rounding.
    row("1.13 camera large origin", "v1_13.vtd", "Camera", 0, "yorg", "1.23457e+06");
    row("1.13 camera negative origin", "v1_13.vtd", "Camera", 0, "zorg", "-3");
    row("1.13 camera keeps x", "v1_13.vtd", "Camera", 0, "x", "120");
    row("1.13 camera title", "v1_13.vtd", "Camera", 0, "title", "cam");
    row("1.13 link line colour", "v1_13.vtd", "Link", 0, "linecolor", "#ff0000");
    row("1.13 link line width", "v1_13.vtd", "Link", 0, "linewidth", "3");
    row("1.13 link line style", "v1_13.vtd", "Link", 0, "linestyle", "1");
    row("1.13 link colour removed", "v1_13.vtd", "Link", 0, "color", absent);
    row("1.13 link is reference", "v1_13.vtd", "Link", 0, "isref", "1");
    row("1.13 link keeps priority", "v1_13.vtd", "Link", 0, "priority", "2");
    // A link without a colour still gets the attribute, with an empty value, and its reference
    // flag is written as 0 rather than left out.
    row("1.13 link without colour", "v1_13.vtd", "Link", 1, "linecolor", "");
    row("1.13 link no reference", "v1_13.vtd", "Link", 1, "isref", "0");
    // The number is matched strictly: entry 3 has the short name, while 16 and the zero-padded 03
    // end with "idea" and "link" still in theirs.
    row("1.13 palette entry 3", "v1_13.vtd", "Variable", 0, "name", "defaultfillcolorpalette3");
    row("1.13 palette entry 16", "v1_13.vtd", "Variable", 1, "name", "defaultideafillcolorpalette16");
    row("1.13 link width variable", "v1_13.vtd", "Variable", 2, "name", "defaultlinewidth");
    row("1.13 leading zero", "v1_13.vtd", "Variable", 3, "name", "defaultlinkcolorpalette03");
    row("1.13 idea font variable", "v1_13.vtd", "Variable", 4, "name", "defaultfont");
    row("1.13 node title", "v1_13.vtd", "Node", 0, "title", "root");
    row("1.13 node name removed", "v1_13.vtd", "Node", 0, "name", absent);
    row("1.13 shape title", "v1_13.vtd", "Shape", 0, "title", "s");
    row("1.13 canvas title", "v1_13.vtd", "Canvas", 0, "title", "canvas");
    // After this step a hyperlink has a url and no text, and a text has a text and no url. Titles
    // and title locations are written even when they are empty.
    row("1.13 hyperlink keeps url", "v1_13.vtd", "Hyperlink", 0, "url", "http://a");
    row("1.13 hyperlink loses text", "v1_13.vtd", "Hyperlink", 0, "text", absent);
    row("1.13 hyperlink loses isurl", "v1_13.vtd", "Hyperlink", 0, "isurl", absent);
    row("1.13 hyperlink title", "v1_13.vtd", "Hyperlink", 0, "title", "t");
    row("1.13 hyperlink title location", "v1_13.vtd", "Hyperlink", 0, "titlelocation", "2");
    row("1.13 text loses url", "v1_13.vtd", "Text", 0, "url", absent);
    row("1.13 text keeps text", "v1_13.vtd", "Text", 0, "text", "y");
    row("1.13 text empty title", "v1_13.vtd", "Text", 0, "title", "");
    row("1.13 text empty location", "v1_13.vtd", "Text", 0, "titlelocation", "");

    // Width and height are joined into one value. A canvas that has neither still gets "0,0", so
    // later readers find the attribute.
    row("1.14 canvas size", "v1_14.vtd", "Canvas", 0, "size", "800,600");
    row("1.14 canvas width removed", "v1_14.vtd", "Canvas", 0, "width", absent);
    row("1.14 canvas without size", "v1_14.vtd", "Canvas", 1, "size", "0,0");

    // Numbers become names in this step. Where the number is missing, a default name is written
    // out, as for the orientation and the link arrow.
    row("1.17 fill style", "v1_17.vtd", "Text", 0, "fillstyle", "dense2");
    row("1.17 title location", "v1_17.vtd", "Text", 0, "titlelocation", "right");
    row("1.17 subtree style 5", "v1_17.vtd", "Text", 0, "subtreestyle", "star");
    row("1.17 no orientation", "v1_17.vtd", "Text", 0, "orientation", "clockwise");
    row("1.17 counterclockwise", "v1_17.vtd", "Text", 1, "orientation", "counterclockwise");
    row("1.17 simple list", "v1_17.vtd", "Text", 1, "subtreestyle", "simplelistalternating");
    row("1.17 no fill style", "v1_17.vtd", "Text", 1, "fillstyle", "nofill");
    row("1.17 no title location", "v1_17.vtd", "Text", 1, "titlelocation", "ontop");
    row("1.17 hyperlink fill", "v1_17.vtd", "Hyperlink", 0, "fillstyle", "nofill");
    row("1.17 link direction", "v1_17.vtd", "Link", 0, "direction", "righttoleft");
    row("1.17 link arrow", "v1_17.vtd", "Link", 0, "arrowstyle", "filled");
    // This style number has no name, so the attribute ends up empty and not absent.
    row("1.17 line style 1", "v1_17.vtd", "Link", 0, "linestyle", "");
    row("1.17 link defaults", "v1_17.vtd", "Link", 1, "direction", "nodirection");
    row("1.17 link no arrow", "v1_17.vtd", "Link", 1, "arrowstyle", "noarrowstyle");
    row("1.17 link polygon", "v1_17.vtd", "Link", 1, "linestyle", "polygon");
    row("1.17 canvas 2 stretched", "v1_17.vtd", "Canvas", 0, "alignment", "stretched");
    row("1.17 canvas tiled", "v1_17.vtd", "Canvas", 1, "alignment", "tiled");

    // Grid settings go onto the canvas as attributes, unlike the other variables of 1.18, which go
    // into the style elements.
    row("1.18 grid visibility", "v1_18.vtd", "Canvas", 0, "gridvisibility", "visiblein2d");
    row("1.18 grid colour", "v1_18.vtd", "Canvas", 0, "gridcolor", "#c0c0c0");
    row("1.18 grid line width", "v1_18.vtd", "Canvas", 0, "gridlinewidth", "3");
    row("1.18 grid distance", "v1_18.vtd", "Canvas", 0, "gridlinedistance", "100");
}

void TestConversion::stepEditsAttributes()
{
    QFETCH(QString, file);
    QFETCH(QString, tag);
    QFETCH(int, index);
    QFETCH(QString, attribute);
    QFETCH(QString, expected);
    QDomDocument doc = fixture(file);
    // Fails when no step starts at the fixture's version or when the step returns another version
    // than its table entry says.
    QVERIFY(runStepOf(doc));
    const QDomElement e = element(doc, tag, index);
    // Needed before the comparison: a null element reads as absent, so a row that expects a
    // removed attribute would pass even if the element itself were lost.
    QVERIFY2(!e.isNull(), qPrintable(tag));
    QCOMPARE(attributeOf(e, attribute), expected);
}

void TestConversion::stepsWithoutEditsLeaveTheDocument_data()
{
    QTest::addColumn<QString>("file");
    for (const char *file :
        { "v1_5.vtd", "v1_6.vtd", "v1_8.vtd", "v1_11.vtd", "v1_12.vtd", "v1_15.vtd", "v1_16.vtd" })
        QTest::newRow(file) << QString::fromLatin1(file);
}

void TestConversion::stepsWithoutEditsLeaveTheDocument()
{
    QFETCH(QString, file);
    QDomDocument doc = fixture(file);
    // Both texts come from the same DOM, so the layout of the fixture file plays no part. The
    // version attribute is part of the comparison too, which means that a step must leave the
    // stamping to its caller.
    const QString before = doc.toString();
    QVERIFY(runStepOf(doc));
    QCOMPARE(doc.toString(), before);
}

void TestConversion::oldIdentifiersBecomeUuidsInRichText()
{
    QDomDocument doc = fixture(QStringLiteral("v1_4.vtd"));
    QVERIFY(runStepOf(doc));
    // The rich text is the first child and a CDATA section. If the step turned it into plain text,
    // the conversion here would give a null node and empty data, and the comparison would fail.
    const QString text = element(doc, QStringLiteral("RTFText"), 0).firstChild().toCDATASection().data();
    // The picture's identifier is replaced; one that occurs only among neighbours is not.
    QCOMPARE(text,
        QStringLiteral("<img src=\"{1a2b3c4d-0001-0002-0a0b-0c0d00000000}\"> deadbeef-0001-0002-03040506"));
    // The identifier "-0000-" is not searched for inside the identifiers already written.
    QCOMPARE(element(doc, QStringLiteral("RTFText"), 1).firstChild().toCDATASection().data(),
        QStringLiteral("{00000012-0000-0000-0000-000000000000}"));
}

void TestConversion::oldIdToUuidFillsMissingFieldsWithZero()
{
    // The fields are read as hex: two groups of four digits follow the first group, then 0a0b0c0d
    // is split into four bytes. The last four bytes have no source and are zero.
    QCOMPARE(oldIdToUuid(QStringLiteral("1a2b3c4d-0001-0002-0a0b0c0d")),
        QUuid(0x1a2b3c4d, 1, 2, 0x0a, 0x0b, 0x0c, 0x0d, 0, 0, 0, 0));
    // Fields may be shorter than usual or missing altogether. Text that holds no identifier, and
    // an empty string, give the null UUID and not an error.
    QCOMPARE(oldIdToUuid(QStringLiteral("ff-1")), QUuid(0xff, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0));
    QCOMPARE(oldIdToUuid(QStringLiteral("not an id")), QUuid());
    QCOMPARE(oldIdToUuid(QString()), QUuid());
}

void TestConversion::picturesBecomeShapesWithReversedChildren()
{
    QDomDocument doc = fixture(QStringLiteral("v1_7.vtd"));
    QVERIFY(runStepOf(doc));
    QCOMPARE(doc.elementsByTagName(QStringLiteral("Image")).count(), 0);
    const QDomElement shape = element(doc, QStringLiteral("Shape"), 0);
    QCOMPARE(childTags(shape), QStringList { QStringLiteral("ShapeImage") });
    // Pins the order of the moved children and not just which ones arrive. Code that relies on
    // drawing or reading order depends on it.
    QCOMPARE(childTags(shape.firstChildElement()),
        (QStringList { QStringLiteral("C"), QStringLiteral("B"), QStringLiteral("A") }));
    // The nested picture is converted as well, inside its parent's shape image.
    QCOMPARE(doc.elementsByTagName(QStringLiteral("ShapeImage")).count(), 3);
    // Position 2 is the last of the three, because elements are counted in document order with the
    // nested ones included.
    QCOMPARE(element(doc, QStringLiteral("ShapeImage"), 2).attribute(QStringLiteral("name")),
        QStringLiteral("image - inner"));
}

void TestConversion::numberInNameReadsAllDigits()
{
    // Digits are collected from the whole name and joined, so "a1b2" gives 12 and not 1 or 2.
    // Without any digit the result is -1, which keeps 0 free as a real number.
    QCOMPARE(numberInName(QStringLiteral("textviewheadingcolor3")), 3);
    QCOMPARE(numberInName(QStringLiteral("a1b2")), 12);
    QCOMPARE(numberInName(QStringLiteral("defaultfillcolorpalette")), -1);
    QCOMPARE(numberInName(QStringLiteral("p0")), 0);
    // Twenty nines fit no 64-bit integer. The result must still lie above 16, the highest palette
    // number, so that an overflow cannot land on a valid entry.
    QVERIFY(numberInName(QStringLiteral("p99999999999999999999")) > 16);
}

void TestConversion::linkAndIdeaDefaultsMoveToTheRoot()
{
    QDomDocument doc = fixture(QStringLiteral("v1_17.vtd"));
    QCOMPARE(Convert117to118(doc), VersionId(1, 18, 0));
    // The variables are moved and not copied, so the document node must be left with none.
    QVERIFY(variablesOf(nodeTitled(doc, QStringLiteral("document"))).isEmpty());

    const QMap<QString, QString> vars = variablesOf(nodeTitled(doc, QStringLiteral("root")));
    // The link font is expected to keep this text as it is, while the idea font is read and
    // written again; its expected value below therefore goes through the same two functions.
    const QString oldFont = QStringLiteral("Serif,11,-1,5,50,0,0,0,0,0");
    // Nine heading levels. The eight that the document does not set are default fonts, and they
    // are written out along with the first.
    QVector<QFont> headingFonts(9);
    headingFonts[0] = VT::stringToFont(QStringLiteral("Sans,14,-1,5,75,0,0,0,0,0"));
    // Numbered variables are joined into one list with the number less one as the index, and gaps
    // are filled with black. For the fill palette that is one colour, fourteen black ones and one
    // colour, 16 in all.
    const QMap<QString, QString> expected {
        { QStringLiteral("defaultlinkfillcolor"), QStringLiteral("#ff0000") },
        { QStringLiteral("defaultlinkfont"), oldFont },
        { QStringLiteral("defaultlinktextcolor"), QStringLiteral("#0000ff") },
        { QStringLiteral("defaultlinkarrowsize"), QStringLiteral("7") },
        { QStringLiteral("defaultlinklinewidth"), QStringLiteral("3") },
        { QStringLiteral("defaultlinklinecolor"), QStringLiteral("#00ff00") },
        { QStringLiteral("defaultideafillcolor"), QStringLiteral("#ff0000") },
        { QStringLiteral("defaultideafont"), VT::fontToString(VT::stringToFont(oldFont)) },
        { QStringLiteral("defaultideatextcolor"), QStringLiteral("#0000ff") },
        { QStringLiteral("defaultideafillstyle"), QStringLiteral("dense1") },
        { QStringLiteral("defaultideatitlealignment"), QStringLiteral("ontop") },
        { QStringLiteral("defaultfillcolorpalette"),
            QStringLiteral("#111111;") + blackColors(14) + QStringLiteral(";#161616") },
        // Entry 0 fills nothing, but the joined palette is still written.
        { QStringLiteral("defaultlinecolorpalette"), blackColors(16) },
        { QStringLiteral("textviewheadingcolor"), QStringLiteral("#000000;#222222;") + blackColors(7) },
        { QStringLiteral("textviewheadingfont"), VT::fontVectorToString(headingFonts) },
        // Not a per-level value: it moves on unchanged, like any other variable.
        { QStringLiteral("textviewheadingstyle"), QStringLiteral("numbered") },
        { QStringLiteral("gridlinedistance"), QStringLiteral("50") },
        { QStringLiteral("ideastatusmarkertext"), QStringLiteral("a;b") },
    };
    // Compares the complete map, so a numbered variable left behind next to its joined list would
    // fail too.
    QCOMPARE(vars, expected);
}

void TestConversion::documentNodeWithoutRootStops()
{
    // The root node stands beside the document node here and not inside it, and the step treats
    // that as having no root.
    QDomDocument doc = parse("<Velto version=\"1.17\"><Node title=\"document\">"
                             "<Variable name=\"defaultfillcolorpalette1\" value=\"#111111\"/>"
                             "<Variable name=\"gridcolor\" value=\"#ff0000\"/>"
                             "</Node><Node title=\"root\"/></Velto>");
    // An announced message that never arrives fails the test, so these lines also check that the
    // warnings are given. The pattern covers just the start of the first one.
    QTest::ignoreMessage(
        QtWarningMsg, QRegularExpression(QStringLiteral("^Convert117to118\\(\\) found no root")));
    QTest::ignoreMessage(QtWarningMsg, "Convert117to118() failed to insert node defaultfillcolorpalette");
    QTest::ignoreMessage(QtWarningMsg, "Convert117to118() failed to insert node defaultideatitlealignment");
    QCOMPARE(Convert117to118(doc), VersionId(1, 18, 0));
    // With nowhere to go, nothing is dropped either.
    const QMap<QString, QString> vars = variablesOf(nodeTitled(doc, QStringLiteral("document")));
    // The numbered palette entry keeps its old name, which shows that it was not taken out before
    // the insertion failed.
    QCOMPARE(vars.keys(),
        (QStringList { QStringLiteral("defaultfillcolorpalette1"), QStringLiteral("gridcolor") }));
    QVERIFY(variablesOf(nodeTitled(doc, QStringLiteral("root"))).isEmpty());
}

void TestConversion::variablesOfOneEighteenBecomeStyles()
{
    QDomDocument doc = fixture(QStringLiteral("v1_18.vtd"));
    QCOMPARE(Convert118to119(doc), VersionId(1, 19, 0));
    const QDomElement settings = documentSettings(doc);
    // These five are written whatever the variables hold, and in this order. Other tests count on
    // the number five.
    QCOMPARE(childTags(settings),
        (QStringList { QStringLiteral("IdeaMapStyle"), QStringLiteral("TextViewStyle"),
            QStringLiteral("TOCStyle"), QStringLiteral("WebExportStyle"),
            QStringLiteral("PresentationStyle") }));

    // The styles are written at their defaults.
    IdeaMapStyle fresh(nullptr);
    // Two objects are compared, one untouched and one filled from the XML, so the test does not
    // repeat the default values and survives a change to them.
    IdeaMapStyle read(nullptr);
    // The reader is given the settings element, the parent of all the styles, and finds its own
    // element below it.
    read.readXml(settings);
    QCOMPARE(read.defaultFillColorPalette(), fresh.defaultFillColorPalette());
    QCOMPARE(read.defaultLinkArrowStyle(), fresh.defaultLinkArrowStyle());
    QCOMPARE(read.ageNoOfMins(), fresh.ageNoOfMins());
}

void TestConversion::perKindIdeaDefaults_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QList<int>>("kinds");
    // Taken from the code and not listed by hand, so a new node kind is covered without a change
    // here.
    const QList<int> all = NodeTypes::types();
    // The value is a list of kind and value pairs. In the expected numbers text is 1, hyperlink 2,
    // toc 4 and image 128. An unknown name is passed over without losing the pairs after it.
    QTest::newRow("two pairs") << "text:#ff0000;image:#ff0000;" << QList<int> { 1, 128 };
    QTest::newRow("one pair without ;") << "hyperlink:#ff0000" << QList<int> { 2 };
    QTest::newRow("unknown kind") << "idea:#ff0000;toc:#ff0000" << QList<int> { 4 };
    // The shared value of the older formats sets every kind.
    QTest::newRow("single colour") << "#ff0000" << all;
}

void TestConversion::perKindIdeaDefaults()
{
    QFETCH(QString, value);
    QFETCH(QList<int>, kinds);
    const QDomDocument doc = convert118(variable("defaultideafillcolor", value));
    IdeaMapStyle fresh(nullptr);
    IdeaMapStyle read(nullptr);
    read.readXml(documentSettings(doc));
    // Goes through all kinds and not just the expected ones, so that a value spilling over to
    // another kind is noticed; those must still have the default of a fresh style.
    for (const int kind : NodeTypes::types()) {
        const QColor expected = kinds.contains(kind) ? QColor(Qt::red) : fresh.defaultIdeaFillColor(kind);
        QCOMPARE(read.defaultIdeaFillColor(kind), expected);
    }
}

void TestConversion::variableTableEdgeCases()
{
    // The document has two nodes titled root, and the heading style sits in the second one, so
    // this also checks that the step reads more than the first.
    const QDomDocument doc = convert118(variable("defaultlinkarrowstylestr", QStringLiteral("filled"))
            + variable("agenoofmins", QStringLiteral("30"))
            + variable("ideatypeuseslabel", QStringLiteral("image:true;text:false;"))
            + variable("printunitmeasure", QStringLiteral("2"))
            + variable("lastvisiteddocumentfolder", QStringLiteral("/home"))
            + variable("somethingelse", QStringLiteral("kept"))
            + variable("ideastatusmarkertext", QStringLiteral("a;b"))
            + variable("showgrid", QStringLiteral("TRUE"))
            + variable("gridlinewidth", QStringLiteral("5"))
            // Read last to first: the earlier of two values wins.
            + variable("labelssize", QStringLiteral("12")) + variable("labelssize", QStringLiteral("40")),
        QStringLiteral("<Node title=\"root\">%1</Node>")
            .arg(variable("textviewheadingstyle", QStringLiteral("h"))));

    const QDomElement settings = documentSettings(doc);
    // Unit 2 changes nothing, so no page set-up is written.
    QVERIFY(!childTags(settings).contains(QStringLiteral("PrintSettings")));
    IdeaMapStyle ideaMap(nullptr);
    ideaMap.readXml(settings);
    QCOMPARE(ideaMap.defaultLinkArrowStyle(), int(Enums::ArrowStyleFilled));
    QCOMPARE(ideaMap.ageNoOfMins(), 30);
    // Both 12 and 40 are given, in that order. Reading backwards sets 40 first and then overwrites
    // it with 12.
    QCOMPARE(ideaMap.labelsSize(), 12);
    TOCStyle fresh(nullptr);
    TOCStyle toc(nullptr);
    toc.readXml(settings);
    QVERIFY(toc.ideaTypeUsesLabel(128));
    QVERIFY(!toc.ideaTypeUsesLabel(1));
    // Setting one per-kind list must leave the other at its default.
    QCOMPARE(toc.includeIdeaTypeInTOCList(), fresh.includeIdeaTypeInTOCList());
    TextViewStyle textView(nullptr);
    textView.readXml(settings);
    QCOMPARE(textView.textViewHeadingStyle(), QStringLiteral("h"));

    // Names no table holds, or no setter takes, stay; the rest are removed.
    const QMap<QString, QString> vars = variablesOf(nodeTitled(doc, QStringLiteral("root")));
    // In alphabetical order, as the map gives them, and not in the order in which they were added
    // above.
    QCOMPARE(vars.keys(),
        (QStringList { QStringLiteral("ideastatusmarkertext"), QStringLiteral("somethingelse") }));
    const QDomElement canvas = element(doc, QStringLiteral("Canvas"), 0);
    // The grid variables are gone from the root node by now, and their values have to turn up
    // here: "TRUE" as visiblealways, and the width unchanged.
    QCOMPARE(canvas.attribute(QStringLiteral("gridvisibility")), QStringLiteral("visiblealways"));
    QCOMPARE(canvas.attribute(QStringLiteral("gridlinewidth")), QStringLiteral("5"));

    // A changed page set-up is written last.
    const QDomDocument printed = convert118(variable("printpageorientation", QStringLiteral("Landscape")));
    // Index 5 is the place after the five styles. If nothing was written there, value() gives an
    // empty string and the comparison fails without reading past the end.
    QCOMPARE(childTags(documentSettings(printed)).value(5), QStringLiteral("PrintSettings"));
    // Values equal to the defaults leave it clean.
    const QDomDocument unchanged = convert118(variable("printunitmeasure", QStringLiteral("1")));
    QCOMPARE(childTags(documentSettings(unchanged)).size(), 5);
}

void TestConversion::bibAndImageStylesAreAppendedWhereMet()
{
    // The bib style is a whole XML element carried inside an attribute value. The step has to
    // parse it again to append it as a real element.
    const QDomDocument doc
        = convert118(variable("bibstyle", QStringLiteral("<BibStyle version=\"1.0.0\" name=\"mine\"/>"))
            + variable("imagestyle", QStringLiteral("not xml")));
    const QStringList tags = childTags(documentSettings(doc));
    // Read last to first: the image style comes first; a text that does not parse still gives one.
    QCOMPARE(tags.mid(0, 2), (QStringList { QStringLiteral("ImageStyle"), QStringLiteral("BibStyle") }));
    // The five fixed styles plus these two.
    QCOMPARE(tags.size(), 7);
    QCOMPARE(
        documentSettings(doc).firstChildElement(QStringLiteral("BibStyle")).attribute(QStringLiteral("name")),
        QStringLiteral("mine"));
}

void TestConversion::wholeChainFromOneZero()
{
    QDomDocument doc = fixture(QStringLiteral("v1_0.vtd"));
    QCOMPARE(runChain(doc).size(), 19);
    QCOMPARE(doc.documentElement().attribute(QStringLiteral("version")), QStringLiteral("1.19"));

    const QDomElement link = element(doc, QStringLiteral("Link"), 0);
    // The empty name given by the first step must survive as an empty title; a missing title would
    // read as the absent marker.
    QCOMPARE(attributeOf(link, QStringLiteral("title")), QString());
    QCOMPARE(attributeOf(link, QStringLiteral("linecolor")), QStringLiteral("#123456"));
    QCOMPARE(attributeOf(link, QStringLiteral("linestyle")), QStringLiteral("polygon"));
    QCOMPARE(attributeOf(link, QStringLiteral("direction")), QStringLiteral("lefttoright"));
    QCOMPARE(attributeOf(link, QStringLiteral("isref")), QStringLiteral("1"));
    QCOMPARE(
        attributeOf(link, QStringLiteral("id")), QStringLiteral("{00000004-0001-0001-0400-000000000000}"));

    // Here the effects of several steps meet in one element: the slashes in the url, the merged
    // font, the scaled matrix and the named styles. An error in the order of the steps would show
    // up in these values.
    const QDomElement hyperlink = element(doc, QStringLiteral("Hyperlink"), 0);
    QCOMPARE(attributeOf(hyperlink, QStringLiteral("url")), QStringLiteral("http://example.org"));
    QCOMPARE(attributeOf(hyperlink, QStringLiteral("font")),
        QFont(QStringLiteral("Sans"), 12, 75, true).toString());
    QCOMPARE(attributeOf(hyperlink, QStringLiteral("matrix")), QStringLiteral("6 0 0 6"));
    QCOMPARE(attributeOf(hyperlink, QStringLiteral("fillstyle")), QStringLiteral("dense1"));
    QCOMPARE(attributeOf(hyperlink, QStringLiteral("titlelocation")), QStringLiteral("ontop"));

    const QDomElement camera = element(doc, QStringLiteral("Camera"), 0);
    QCOMPARE(attributeOf(camera, QStringLiteral("yorg")), QStringLiteral("1.23457e+06"));
    const QDomElement canvas = element(doc, QStringLiteral("Canvas"), 0);
    QCOMPARE(attributeOf(canvas, QStringLiteral("size")), QStringLiteral("800,600"));
    QCOMPARE(attributeOf(canvas, QStringLiteral("alignment")), QStringLiteral("centered"));
    QCOMPARE(attributeOf(canvas, QStringLiteral("gridvisibility")), QStringLiteral("visiblealways"));

    // With the whole chain run, neither node may hold a variable: all of them have found a place
    // in the styles or on the canvas.
    QVERIFY(variablesOf(nodeTitled(doc, QStringLiteral("document"))).isEmpty());
    QVERIFY(variablesOf(nodeTitled(doc, QStringLiteral("root"))).isEmpty());
    IdeaMapStyle ideaMap(nullptr);
    ideaMap.readXml(documentSettings(doc));
    // One shared colour passes through two steps: the first moves it to the root node, the second
    // spreads it over the kinds.
    for (const int kind : NodeTypes::types())
        QCOMPARE(ideaMap.defaultIdeaFillColor(kind), QColor(Qt::red));
    QCOMPARE(ideaMap.defaultLinkFillColor(), QColor(Qt::red));
    // The palette is read by index from zero, so 2 is its third colour.
    QCOMPARE(ideaMap.defaultLineColorPalette().value(2), QColor(Qt::green));
}

void TestConversion::wholeChainFromOneSeventeen()
{
    QDomDocument doc = fixture(QStringLiteral("v1_17.vtd"));
    // Compares the names of the steps and not just their number, so a start at the wrong version
    // is caught.
    QCOMPARE(runChain(doc), (QStringList { QStringLiteral("1.17>1.18"), QStringLiteral("1.18>1.19") }));
    QCOMPARE(doc.documentElement().attribute(QStringLiteral("version")), QStringLiteral("1.19"));

    const QDomElement settings = documentSettings(doc);
    IdeaMapStyle ideaMap(nullptr);
    ideaMap.readXml(settings);
    // The shared idea defaults of 1.17 reach every kind.
    for (const int kind : NodeTypes::types()) {
        QCOMPARE(ideaMap.defaultIdeaFillColor(kind), QColor(Qt::red));
        QCOMPARE(ideaMap.defaultIdeaTextColor(kind), QColor(Qt::blue));
        QCOMPARE(ideaMap.defaultIdeaFillStyle(kind), int(Enums::FillDense1));
        QCOMPARE(ideaMap.defaultIdeaTitleAlignment(kind), int(Enums::TitleOnTop));
        // Compares the family alone, since the rest of the font text is already pinned by the test
        // of the single step.
        QCOMPARE(ideaMap.defaultIdeaFont(kind).family(), QStringLiteral("Serif"));
    }
    QCOMPARE(ideaMap.defaultLinkArrowSize(), 7);
    QCOMPARE(ideaMap.defaultLinkLineWidth(), 3);
    // Index 0 is entry 1 and index 15 is entry 16, the two ends of the joined palette. An index
    // off by one would give black or an invalid colour.
    QCOMPARE(ideaMap.defaultFillColorPalette().value(0), QColor(0x11, 0x11, 0x11));
    QCOMPARE(ideaMap.defaultFillColorPalette().value(15), QColor(0x16, 0x16, 0x16));
    TextViewStyle textView(nullptr);
    textView.readXml(settings);
    QCOMPARE(textView.textViewHeadingStyle(), QStringLiteral("numbered"));
    // Index 1 is the second heading level, the one colour that is not black.
    QCOMPARE(textView.textViewHeadingColors().value(1), QColor(0x22, 0x22, 0x22));
    QCOMPARE(textView.textViewHeadingFonts().value(0).pointSize(), 14);

    // This value passes from the document node to the root node and then onto the canvas.
    QCOMPARE(element(doc, QStringLiteral("Canvas"), 0).attribute(QStringLiteral("gridlinedistance")),
        QStringLiteral("50"));
    // The second canvas is not the document's canvas.
    QVERIFY(!element(doc, QStringLiteral("Canvas"), 1).hasAttribute(QStringLiteral("gridcolor")));
    // A variable that no setter takes has to outlast both steps, so that its content is not lost.
    QCOMPARE(variablesOf(nodeTitled(doc, QStringLiteral("root"))).keys(),
        QStringList { QStringLiteral("ideastatusmarkertext") });
}

int main(int argc, char **argv)
{
    // Has to exist before any test runs, because QFont needs a QGuiApplication and the tests build
    // fonts and styles.
    QGuiApplication app(argc, argv);
    TestConversion test;
    // The result is the number of failed tests, so the process ends with zero only when all have
    // passed.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_conversion.moc"
