/*
 * Checks how image and table numbering styles hold their templates and sets, announce changes and
 * survive a trip through XML. Styles are written with writeToText, then either split by elementsOf
 * into a flat list, with the style's own element first and its sets after it, or handed through
 * parseElement to readXml of another style. Signal spies show which entries a setter or an
 * assignment announces. Each test builds its own styles without a parent, so the tests share no
 * state and their order does not matter.
 */
#include "document/styles/imagestyle.h"
#include "document/styles/stylexml.h"
#include "document/styles/tablestyle.h"

#include <QSignalSpy>
#include <QtTest>

using namespace Velto::Document;
using Velto::Util::NumberStyle;

// Qt Test runs the private slots as tests. A slot ending in _data is not a test itself but fills
// the rows for the slot with the same name before the suffix.
class TestNumberingStyles : public QObject
{
    Q_OBJECT
private slots:
    void newImageStyleWritesItsSetsAndTemplates();
    void newTableStyleWritesItsSets();
    void separateNumberStylesWriteUnknownAndReadBack();
    void defaultSetNameMustNameAReadSet_data();
    void defaultSetNameMustNameAReadSet();
    void missingOrEmptyTemplateKeepsItsText();
    void wholeListSettersAnnounceEveryEntry();
    void assignmentAnnouncesOnlyWhatDiffers();
    void stringIdsOutsideTheVectorChangeNothing();
    void commonNumberStyleReachesSets();
    void tableSetReplacesByExactName();
    void setsAreNotKeptUnique();
    void writtenStylesReadBackEqual();
};

void TestNumberingStyles::newImageStyleWritesItsSetsAndTemplates()
{
    ImageStyle style(nullptr);
    const QVector<XmlElement> elements = elementsOf(writeToText(style));
    // One element for the style itself plus seven for its sets.
    QCOMPARE(elements.size(), 8);
    const XmlElement &own = elements.first();
    // The list is compared in order, so moving an attribute in the writer fails here just as
    // dropping one does.
    QCOMPARE(own.attributeNames(),
        QStringList({ "version", "name", "description", "samenumberstyle", "numberstyle", "defaultimageset",
            "intextdirectmacro", "intextindirectmacro", "inlistmacro", "incaptionmacro",
            "incaptionemptymacro", "intextconcat", "intextlastconcat" }));
    QCOMPARE(own.value("version"), QString("1.0.0"));
    QCOMPARE(own.value("numberstyle"), QString("1,2,..."));
    QCOMPARE(own.value("defaultimageset"), QString("figure"));
    QCOMPARE(own.value("inlistmacro"), QString("%imageset% %index%: <i>%caption%</i> (%ref%)"));
    QCOMPARE(own.value("intextconcat"), QString(" , "));
    QStringList names;
    // Starts at 1 because element 0 is the style; the rest must be sets, in the order the style
    // holds them.
    for (int i = 1; i < elements.size(); ++i) {
        QCOMPARE(elements[i].name, QString("ImageSet"));
        QCOMPARE(elements[i].value("numberstyle"), QString("1,2,..."));
        names << elements[i].value("name");
    }
    QCOMPARE(names, QStringList({ "figure", "diagram", "image", "photo", "plate", "map", "chart" }));
    QCOMPARE(elements[1].attributeNames(),
        QStringList({ "name", "description", "numberstyle", "intitle", "intextbeginsingular",
            "intextbeginplural", "intextsingular", "intextplural", "inlist" }));
    QCOMPARE(elements[1].value("intextbeginsingular"), QString("Fig."));
}

void TestNumberingStyles::newTableStyleWritesItsSets()
{
    TableStyle style(nullptr);
    const QVector<XmlElement> elements = elementsOf(writeToText(style));
    // The style plus four sets, which makes index 4 below the last set.
    QCOMPARE(elements.size(), 5);
    QCOMPARE(elements[0].name, QString("TableStyle"));
    QCOMPARE(elements[0].value("defaulttableset"), QString("table"));
    QCOMPARE(elements[0].value("intextindirectmacro"), QString("<i>%tableset% %index%</i>"));
    QCOMPARE(elements[4].name, QString("TableSet"));
    QCOMPARE(elements[4].value("name"), QString("spreadsheet"));
    QCOMPARE(style.tableSetCount(), 4);
}

void TestNumberingStyles::separateNumberStylesWriteUnknownAndReadBack()
{
    ImageStyle source(nullptr);
    // The set is changed in a local copy and reaches the style only through setImageSet. Index 3
    // is "photo" in the starting order.
    ImageSet photo = source.imageSet(3);
    photo.numberStyle = Velto::Util::NumberStyleRomanLower;
    source.setImageSet(3, photo);
    source.setSameNumberStyles(false);
    const QString written = writeToText(source);
    // With separate number styles there is no common one to write, so the style's own attribute
    // becomes "unknown" while the sets keep theirs.
    QCOMPARE(elementsOf(written).value(0).value("numberstyle"), QString("unknown"));

    ImageStyle target(nullptr);
    target.readXml(parseElement(written));
    // Reading "unknown" gives number style 5 and also switches the target, which starts with a
    // common style, to separate ones. Set 3 then differs from set 0, so the sets' own values were
    // read.
    QCOMPARE(target.numberStyle(), 5);
    QVERIFY(!target.sameNumberStyles());
    QCOMPARE(target.imageSet(3).numberStyle, int(Velto::Util::NumberStyleRomanLower));
    QCOMPARE(target.imageSet(0).numberStyle, int(Velto::Util::NumberStyleArabic));
}

void TestNumberingStyles::defaultSetNameMustNameAReadSet_data()
{
    QTest::addColumn<QString>("defaultAttribute");
    QTest::addColumn<QString>("sets");
    QTest::addColumn<QString>("expected");
    const QString threeSets = "<ImageSet name=\"a\"/><ImageSet name=\"b\"/><ImageSet name=\"c\"/>";
    // The last of the three sets is named, so a reader that simply took the first would fail this
    // row.
    QTest::newRow("third set") << "defaultimageset=\"c\"" << threeSets << "c";
    QTest::newRow("no such set") << "defaultimageset=\"zz\"" << threeSets << "a";
    // The style starts with "figure" as its default, but the sets read do not include it, so the
    // name falls back to the first set, "a".
    QTest::newRow("missing, old name gone") << QString() << threeSets << "a";
    // Without sets there is nothing to fall back on, and the default name ends up empty.
    QTest::newRow("no sets") << "defaultimageset=\"c\"" << QString() << QString();
}

void TestNumberingStyles::defaultSetNameMustNameAReadSet()
{
    QFETCH(QString, defaultAttribute);
    QFETCH(QString, sets);
    QFETCH(QString, expected);
    ImageStyle style(nullptr);
    style.readXml(parseElement(QString("<ImageStyle %1>%2</ImageStyle>").arg(defaultAttribute, sets)));
    QCOMPARE(style.defaultImageSet(), expected);
    QCOMPARE(style.imageSets().size(), sets.count("<ImageSet"));
}

void TestNumberingStyles::missingOrEmptyTemplateKeepsItsText()
{
    ImageStyle style(nullptr);
    // Set before reading, so the check below shows that a missing attribute keeps the held text
    // and does not bring back a starting one.
    style.setString(NumberingStyle::InTextLastConcat, "&");
    // Three cases in one element: intextconcat is present but empty and keeps " , ",
    // intextlastconcat is missing and keeps "&", and incaptionmacro has text and is taken over.
    style.readXml(parseElement("<ImageStyle intextconcat=\"\" incaptionmacro=\"%index%\"/>"));
    QCOMPARE(style.string(NumberingStyle::InTextConcat), QString(" , "));
    QCOMPARE(style.string(NumberingStyle::InTextLastConcat), QString("&"));
    QCOMPARE(style.string(NumberingStyle::InCaptionMacro), QString("%index%"));
    // The sets of the element replace the held ones, also when there are none.
    QCOMPARE(style.imageSets().size(), 0);
}

void TestNumberingStyles::wholeListSettersAnnounceEveryEntry()
{
    ImageStyle style(nullptr);
    QSignalSpy stringSpy(&style, &NumberingStyle::stringChanged);
    QSignalSpy setSpy(&style, &ImageStyle::imageSetChanged);
    // Handing back the style's own lists changes no value, yet each entry is announced: seven
    // templates and seven sets. The single setter further down compares first and stays silent for
    // an equal text.
    style.setStrings(style.strings());
    style.setImageSets(style.imageSets());
    QCOMPARE(stringSpy.count(), 7);
    QCOMPARE(setSpy.count(), 7);
    stringSpy.clear();
    style.setString(NumberingStyle::InListMacro, style.string(NumberingStyle::InListMacro));
    QCOMPARE(stringSpy.count(), 0);
}

void TestNumberingStyles::assignmentAnnouncesOnlyWhatDiffers()
{
    TableStyle target(nullptr);
    TableStyle source(nullptr);
    source.setString(NumberingStyle::InCaptionMacro, "Tab. %index%");
    TableSet list = source.tableSet(1);
    list.setDescription("bullets");
    source.setTableSet(1, list);
    QSignalSpy stringSpy(&target, &NumberingStyle::stringChanged);
    QSignalSpy setSpy(&target, &TableStyle::tableSetChanged);
    // Only template InCaptionMacro and set 1 differ between the two styles, so one signal of each
    // kind is expected, carrying the index of the changed entry.
    target.assign(&source);
    QCOMPARE(stringSpy.count(), 1);
    QCOMPARE(stringSpy.first().at(0).toInt(), int(NumberingStyle::InCaptionMacro));
    QCOMPARE(setSpy.count(), 1);
    QCOMPARE(setSpy.first().at(0).toInt(), 1);
    QCOMPARE(target.tableSet(1).description(), QString("bullets"));
    // The styles are equal by now, so a second assignment must leave both counts at 1.
    target.assign(&source);
    QCOMPARE(stringSpy.count(), 1);
    QCOMPARE(setSpy.count(), 1);

    // Another number of sets is taken whole.
    source.removeTableSet(0);
    // The source has three sets left and the target four, so comparing entry by entry is not
    // enough; the target must end up with the same three.
    target.assign(&source);
    QCOMPARE(target.tableSets(), source.tableSets());
}

void TestNumberingStyles::stringIdsOutsideTheVectorChangeNothing()
{
    ImageStyle style(nullptr);
    QSignalSpy spy(&style, &NumberingStyle::stringChanged);
    // Seven templates give the ids 0 to 6, so 7 is the first one outside.
    style.setString(7, "x");
    QCOMPARE(spy.count(), 0);
    // A shorter list is taken as it is. Id 6, valid until now, falls outside the five entries: it
    // reads as empty, and setting it neither grows the list nor signals.
    style.setStrings({ "a", "b", "c", "d", "e" });
    QCOMPARE(style.string(6), QString());
    spy.clear();
    style.setString(6, "x");
    QCOMPARE(spy.count(), 0);
    QCOMPARE(style.strings().size(), 5);
}

void TestNumberingStyles::commonNumberStyleReachesSets()
{
    ImageStyle images(nullptr);
    TableStyle tables(nullptr);
    images.setSameNumberStyles(false);
    tables.setSameNumberStyles(false);
    // Created after the switch to separate styles, so that only signals from setNumberStyle are
    // counted.
    QSignalSpy tableSpy(&tables, &TableStyle::tableSetChanged);
    images.setNumberStyle(Velto::Util::NumberStyleRomanLower);
    tables.setNumberStyle(Velto::Util::NumberStyleRomanLower);
    // Image sets follow the common number style only while sameNumberStyles is on; table sets
    // follow it even when it is off, with one signal for each of the four.
    for (const ImageSet &set : images.imageSets())
        QCOMPARE(set.numberStyle, int(Velto::Util::NumberStyleArabic));
    for (const TableSet &set : tables.tableSets())
        QCOMPARE(set.numberStyle, int(Velto::Util::NumberStyleRomanLower));
    QCOMPARE(tableSpy.count(), 4);

    images.setSameNumberStyles(true);
    images.setNumberStyle(Velto::Util::NumberStyleAlphaUpper);
    QCOMPARE(images.imageSet(6).numberStyle, int(Velto::Util::NumberStyleAlphaUpper));
}

void TestNumberingStyles::tableSetReplacesByExactName()
{
    TableStyle style(nullptr);
    QSignalSpy spy(&style, &TableStyle::tableSetChanged);
    TableSet list("list", "replaced", { "L" });
    // This overload takes no index and looks the set up by name: "list" matches index 1 and
    // replaces it. "List" differs in case, so it is appended as index 4.
    style.setTableSet(list);
    QCOMPARE(style.tableSetCount(), 4);
    QCOMPARE(style.tableSet(1).description(), QString("replaced"));
    // takeFirst also removes the signal, so the next check reads the one from the next call.
    QCOMPARE(spy.takeFirst().at(0).toInt(), 1);
    style.setTableSet(TableSet("List", "other", {}));
    QCOMPARE(style.tableSetCount(), 5);
    QCOMPARE(spy.takeFirst().at(0).toInt(), 4);
}

void TestNumberingStyles::setsAreNotKeptUnique()
{
    ImageStyle style(nullptr);
    QSignalSpy spy(&style, &ImageStyle::imageSetChanged);
    // Adding appends without looking at names: the second "figure" gets index 7 after the seven
    // starting sets.
    style.addImageSet(style.imageSet(0));
    QCOMPARE(style.imageSetNames().count("figure"), 2);
    QCOMPARE(spy.takeFirst().at(0).toInt(), 7);
    // Eight sets have the indexes 0 to 7, so removing 8 does nothing.
    style.removeImageSet(8);
    QCOMPARE(style.imageSets().size(), 8);
    style.removeImageSet(0);
    // Removing a set does not send imageSetChanged. The added copy still carries the name
    // "figure", and the default name stays.
    QCOMPARE(spy.count(), 0);
    QCOMPARE(style.defaultImageSet(), QString("figure"));
    QCOMPARE(style.imageSet(42), ImageSet());
    QCOMPARE(style.imageSet(0).string(NumberingSet::TextCount), QString());
}

void TestNumberingStyles::writtenStylesReadBackEqual()
{
    TableStyle source(nullptr);
    source.setName("Report");
    // The text holds characters that XML must escape, so the trip also checks that they come back
    // unchanged.
    source.setString(NumberingStyle::InTextDirectMacro, "Tab. %index% <b>&</b>");
    source.setDefaultTableSetName("list");
    // Leaves three sets against the four a new style has, so the reader must replace the target's
    // sets and not merge into them.
    source.removeTableSet(3);
    const QString written = writeToText(source);
    TableStyle target(nullptr);
    target.readXml(parseElement(written));
    // Comparing the written text covers every value the writer puts out in one check.
    QCOMPARE(writeToText(target), written);

    ImageStyle copy(nullptr);
    ImageStyle other(nullptr);
    other.setSameNumberStyles(false);
    other.setDefaultImageSetName("map");
    copy.assign(&other);
    QCOMPARE(writeToText(copy), writeToText(other));
}

// Supplies main(). The moc output has to be included below because the Q_OBJECT class is declared
// in this source file and not in a header.
QTEST_MAIN(TestNumberingStyles)
#include "tst_numberingstyles.moc"
