/*
 * Checks DocumentSettings, which holds nine styles and the page set-up, writes them as children of
 * one DocumentSettings element and passes their changes on as its own signals. A mask from
 * StyleBase selects which styles are written or read, and readXml returns the mask of the styles
 * it found. Many tests fill one object with changeEverything, write it with settingsText and read
 * the text into a second object, so that both directions are checked against each other. Others
 * feed small handwritten elements to pin down how titles, wrappers and missing parts are treated.
 */
#include "document/styles/bibstyle.h"
#include "document/styles/documentprintsettings.h"
#include "document/styles/documentsettings.h"
#include "document/styles/ideamapstyle.h"
#include "document/styles/imagestyle.h"
#include "document/styles/presentationstyle.h"
#include "document/styles/stylexml.h"
#include "document/styles/tablestyle.h"
#include "document/styles/testcoachstyle.h"
#include "document/styles/textviewstyle.h"
#include "document/styles/tocstyle.h"
#include "document/styles/webexportstyle.h"

#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace Velto::Document;

namespace {

// The order matters: writesEveryStyleInOrder compares the written children with this list, and
// writtenParts uses it to recognise a style element. A style added to the settings has to be added
// here at its place in the output.
const QStringList styleNames = { "IdeaMapStyle", "BibStyle", "ImageStyle", "TextViewStyle", "TOCStyle",
    "PresentationStyle", "WebExportStyle", "TestCoachStyle", "TableStyle" };

// The mask limits the styles written. With declaration set, the text becomes a whole document with
// an XML declaration, which the style file test needs; otherwise it is the bare element.
QString settingsText(DocumentSettings &settings, int mask, bool declaration = false)
{
    QString xml;
    QXmlStreamWriter writer(&xml);
    if (declaration)
        writer.writeStartDocument();
    settings.writeXml(&writer, mask);
    if (declaration)
        writer.writeEndDocument();
    return xml;
}

// The names of the settings element's style and page set-up children, in order.
QStringList writtenParts(const QString &xml)
{
    QStringList names;
    for (const XmlElement &element : elementsOf(xml)) {
        // Other elements, such as the IdeaStyle children of the map style, are left out, so a
        // result can be compared with styleNames directly.
        if (styleNames.contains(element.name) || element.name == "PrintSettings")
            names << element.name;
    }
    return names;
}

// Settings whose every style and the page set-up differ from the defaults.
void changeEverything(DocumentSettings &settings)
{
    // Each style needs at least one value here that is not its default. Otherwise the tests for
    // masks, reading back and assign could pass although that style was never carried over.
    settings.ideaMapStyle()->setLabelsSize(17);
    settings.bibStyle()->setBibTitle("Sources");
    settings.imageStyle()->setDefaultImageSetName("map");
    settings.textViewStyle()->setTextViewLineHeight(150);
    settings.tocStyle()->setMaxTOCLevel(5);
    settings.presentationStyle()->setPresentationIdeaWait(9);
    settings.webExportStyle()->setName("web");
    settings.testCoachStyle()->readFromXmlText("<TestCoachStyle totaltime=\"90\"/>");
    settings.tableStyle()->setDefaultTableSetName("list");
    settings.printSettings()->setMarginLeft(3.5);
    settings.setTitle("Everything");
    settings.setDescription("changed");
}

// The written text stands for the whole style, so two styles can be compared without naming their
// values one by one.
QString styleText(StyleBase *style)
{
    return writeToText(*style);
}

} // namespace

class TestDocumentSettings : public QObject
{
    Q_OBJECT
private slots:
    void writesEveryStyleInOrder();
    void maskChoosesStyles();
    void readingWithAMaskReadsOnlyThoseStyles();
    void settingsElementIsFoundInAnyCase();
    void stylesAreFoundInWrappersAndWithoutDeclaration_data();
    void stylesAreFoundInWrappersAndWithoutDeclaration();
    void noSettingsElementReadsNothing();
    void styleNameFillsAnEmptyTitle();
    void relaysChangesInOrder();
    void relaysEveryChangeSignalOfEveryStyle();
    void assignLeavesTestCoachAndPageSetUp();
    void titleSignalsOnlyOnChange();
    void styleFileIsWellFormedAndReadsBack();
};

void TestDocumentSettings::writesEveryStyleInOrder()
{
    DocumentSettings settings(nullptr, nullptr, nullptr);
    QString xml = settingsText(settings, StyleBase::AllStylesMask);
    // The settings element comes first in the list. Its title and description are written even
    // when empty, which matters on reading: an attribute that is present but empty is kept, a
    // missing one is filled from a style.
    const XmlElement own = elementsOf(xml).value(0);
    QCOMPARE(own.name, QString("DocumentSettings"));
    QCOMPARE(own.attributes, (QVector<QPair<QString, QString>>({ { "title", "" }, { "description", "" } })));
    // A page set-up that still has its defaults is not written, so the new settings give the nine
    // styles and nothing else.
    QCOMPARE(writtenParts(xml), styleNames);

    // The margin moves from 2 to 1, and from then on PrintSettings is written after the last
    // style.
    settings.printSettings()->setMarginTop(1.0);
    xml = settingsText(settings, StyleBase::AllStylesMask);
    QCOMPARE(writtenParts(xml), styleNames + QStringList("PrintSettings"));
}

void TestDocumentSettings::maskChoosesStyles()
{
    DocumentSettings settings(nullptr, nullptr, nullptr);
    QCOMPARE(writtenParts(settingsText(settings, StyleBase::PresentationStyleMask)),
        QStringList("PresentationStyle"));
    // Masks are combined with a bitwise or. The output follows the fixed order of the styles, with
    // BibStyle ahead of TableStyle.
    QCOMPARE(writtenParts(settingsText(settings, StyleBase::BibStyleMask | StyleBase::TableStyleMask)),
        QStringList({ "BibStyle", "TableStyle" }));
}

void TestDocumentSettings::readingWithAMaskReadsOnlyThoseStyles()
{
    DocumentSettings source(nullptr, nullptr, nullptr);
    changeEverything(source);
    const QString xml = settingsText(source, StyleBase::AllStylesMask);

    DocumentSettings target(nullptr, nullptr, nullptr);
    DocumentSettings defaults(nullptr, nullptr, nullptr);
    // The source text holds all nine styles, yet just the bibliography style is taken and reported
    // back.
    QCOMPARE(target.readXml(parseElement(xml), StyleBase::BibStyleMask), int(StyleBase::BibStyleMask));
    QCOMPARE(target.bibStyle()->bibTitle(), QString("Sources"));
    // The page set-up has no bit in this mask and is read all the same: 3.5 comes from the source,
    // the default is 2.
    QCOMPARE(target.printSettings()->marginLeft(), 3.5);
    // Styles outside the mask must still write the same text as those of an object that has read
    // nothing.
    QCOMPARE(styleText(target.ideaMapStyle()), styleText(defaults.ideaMapStyle()));
    QCOMPARE(styleText(target.textViewStyle()), styleText(defaults.textViewStyle()));
    QCOMPARE(styleText(target.tableStyle()), styleText(defaults.tableStyle()));
    QCOMPARE(target.testCoachStyle()->totalTime(), 0);

    DocumentSettings all(nullptr, nullptr, nullptr);
    QCOMPARE(all.readXml(parseElement(xml), StyleBase::AllStylesMask), int(StyleBase::AllStylesMask));
    // Writing the object that was read has to give the same text, which covers the title, the
    // description and the page set-up as well as the styles.
    QCOMPARE(settingsText(all, StyleBase::AllStylesMask), xml);
}

void TestDocumentSettings::settingsElementIsFoundInAnyCase()
{
    DocumentSettings settings(nullptr, nullptr, nullptr);
    // The element name is matched without regard to case, but attribute names are not: description
    // is taken, Title is passed over.
    const int read = settings.readXml(
        parseElement("<DOCUMENTSETTINGS Title=\"ignored\" description=\"about\"><TOCStyle maxtoclevel=\"7\"/>"
                     "</DOCUMENTSETTINGS>"),
        StyleBase::AllStylesMask);
    QCOMPARE(read, int(StyleBase::TOCStyleMask));
    QCOMPARE(settings.description(), QString("about"));
    // "Title" is not the title, so the empty title takes the name of the style read.
    QCOMPARE(settings.title(), QString("default"));
    QCOMPARE(settings.tocStyle()->maxTOCLevel(), 7);
}

// The same style is offered at different depths. With an XML declaration the first child of a
// QDomDocument is the declaration and not the settings element, so the search must not rely on the
// first node. The last row puts an empty element ahead of the wrapper, so looking into the first
// child alone would miss the style.
void TestDocumentSettings::stylesAreFoundInWrappersAndWithoutDeclaration_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<int>("expected");
    // Version 9.0.0 does not keep the style from being read.
    const QString style = "<BibStyle version=\"9.0.0\" name=\"Found\" bibtitle=\"Read\"/>";
    QTest::newRow("settings first, no declaration")
        << "<DocumentSettings title=\"t\">" + style + "</DocumentSettings>" << int(StyleBase::BibStyleMask);
    QTest::newRow("with declaration") << "<?xml version=\"1.0\"?><DocumentSettings title=\"t\">" + style
            + "</DocumentSettings>" << int(StyleBase::BibStyleMask);
    QTest::newRow("wrapped in the first child")
        << "<?xml version=\"1.0\"?><DocumentSettings title=\"t\"><Styles>" + style
            + "</Styles></DocumentSettings>"
        << int(StyleBase::BibStyleMask);
    QTest::newRow("wrapped in a later child")
        << "<?xml version=\"1.0\"?><DocumentSettings title=\"t\"><First/><Styles>" + style
            + "</Styles></DocumentSettings>"
        << int(StyleBase::BibStyleMask);
}

void TestDocumentSettings::stylesAreFoundInWrappersAndWithoutDeclaration()
{
    QFETCH(QString, xml);
    QFETCH(int, expected);
    QDomDocument document;
    // The false turns namespace processing off. The document node itself is passed to readXml
    // below, not its root element, so that readXml has to find the settings element.
    QVERIFY(document.setContent(xml, false));
    DocumentSettings settings(nullptr, nullptr, nullptr);
    QCOMPARE(settings.readXml(document, StyleBase::AllStylesMask), expected);
    QCOMPARE(settings.title(), QString("t"));
    QCOMPARE(settings.bibStyle()->bibTitle(), QString("Read"));
}

void TestDocumentSettings::noSettingsElementReadsNothing()
{
    DocumentSettings settings(nullptr, nullptr, nullptr);
    AllSignalsSpy spy(&settings);
    // A style below some other element is not picked up. Both this and a null node return 0, send
    // no signal and leave the default bibliography title.
    QCOMPARE(
        settings.readXml(parseElement("<Other><BibStyle bibtitle=\"x\"/></Other>"), StyleBase::AllStylesMask),
        0);
    QCOMPARE(settings.readXml(QDomNode(), StyleBase::AllStylesMask), 0);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(settings.bibStyle()->bibTitle(), QString("References"));
}

void TestDocumentSettings::styleNameFillsAnEmptyTitle()
{
    const QDomElement element = parseElement(
        "<DocumentSettings><PresentationStyle name=\"Classic\" description=\"Old\"/></DocumentSettings>");
    DocumentSettings empty(nullptr, nullptr, nullptr);
    // The element has no title and no description, so both are taken from the style that was read.
    empty.readXml(element, StyleBase::AllStylesMask);
    QCOMPARE(empty.title(), QString("Classic"));
    QCOMPARE(empty.description(), QString("Old"));

    DocumentSettings titled(nullptr, nullptr, nullptr);
    // A title set before reading is not empty, so the name of the style does not replace it.
    titled.setTitle("Mine");
    titled.readXml(element, StyleBase::AllStylesMask);
    QCOMPARE(titled.title(), QString("Mine"));

    // An element that names its own title and description, even empty ones, keeps them: what a
    // new document wrote reads back the same.
    DocumentSettings written(nullptr, nullptr, nullptr);
    written.readXml(
        parseElement("<DocumentSettings title=\"\" description=\"\">"
                     "<PresentationStyle name=\"Classic\" description=\"Old\"/></DocumentSettings>"),
        StyleBase::AllStylesMask);
    QCOMPARE(written.title(), QString());
    QCOMPARE(written.description(), QString());
}

// One change in a style arrives as up to three signals in a fixed order: the dirty flag, the
// signal for that style, then the general one. Listeners of the general signal can therefore rely
// on the dirty flag being set already.
void TestDocumentSettings::relaysChangesInOrder()
{
    DocumentSettings settings(nullptr, nullptr, nullptr);
    QStringList order;
    connect(&settings, &DocumentSettings::isDirtyChanged, this,
        [&order](bool dirty) { order << QString("dirty %1").arg(dirty); });
    connect(
        &settings, &DocumentSettings::presentationStyleChanged, this, [&order] { order << "presentation"; });
    connect(&settings, &DocumentSettings::documentSettingsChanged, this, [&order] { order << "settings"; });
    settings.presentationStyle()->setPresentationLoop(true);
    QCOMPARE(order, QStringList({ "dirty 1", "presentation", "settings" }));
    order.clear();
    // Going back to the default value is still a change and is passed on, but the dirty flag is
    // already on and does not signal again.
    settings.presentationStyle()->setPresentationLoop(false);
    QCOMPARE(order, QStringList({ "presentation", "settings" }));
    order.clear();
    // The name belongs to the base class of the styles, and its change takes the same path as a
    // value of the style itself.
    settings.presentationStyle()->setName("Renamed");
    QCOMPARE(order, QStringList({ "presentation", "settings" }));
    settings.setIsDirty(false);
    QVERIFY(!settings.isDirty());
}

void TestDocumentSettings::relaysEveryChangeSignalOfEveryStyle()
{
    DocumentSettings settings(nullptr, nullptr, nullptr);
    QSignalSpy spy(&settings, &DocumentSettings::documentSettingsChanged);
    QSignalSpy tables(&settings, &DocumentSettings::tableStyleChanged);
    QSignalSpy toc(&settings, &DocumentSettings::tocStyleChanged);
    QSignalSpy print(&settings, &DocumentSettings::printSettingsChanged);
    settings.tableStyle()->setTableSet(TableSet("extra", "", {})); // a signal of the table style itself
    settings.tocStyle()->setUseFullLabelNumberInTOC(false);
    // This one call counts twice for the page set-up, since the new margin and its dirty flag are
    // both passed on.
    settings.printSettings()->setMarginLeft(1.0); // the value and the dirty flag
    settings.bibStyle()->setDescription("described"); // a signal of the base class
    QCOMPARE(tables.count(), 1);
    QCOMPARE(toc.count(), 1);
    QCOMPARE(print.count(), 2);
    // The sum is 1 for the table style, 1 for the table of contents, 2 for the page set-up and 1
    // for the bibliography style.
    QCOMPARE(spy.count(), 5);
}

void TestDocumentSettings::assignLeavesTestCoachAndPageSetUp()
{
    DocumentSettings source(nullptr, nullptr, nullptr);
    changeEverything(source);
    source.setTitle("Copied");
    DocumentSettings target(nullptr, nullptr, nullptr);
    // assign copies the title and the styles except the test coach style, and it leaves the page
    // set-up alone. The total time therefore stays 0 instead of 90 and the left margin 2 instead
    // of 3.5.
    target.assign(&source);
    QCOMPARE(target.title(), QString("Copied"));
    QCOMPARE(target.testCoachStyle()->totalTime(), 0);
    QCOMPARE(target.printSettings()->marginLeft(), 2.0);
    QCOMPARE(styleText(target.bibStyle()), styleText(source.bibStyle()));
    QCOMPARE(styleText(target.imageStyle()), styleText(source.imageStyle()));
    QCOMPARE(styleText(target.textViewStyle()), styleText(source.textViewStyle()));
    QCOMPARE(styleText(target.tocStyle()), styleText(source.tocStyle()));
    QCOMPARE(styleText(target.presentationStyle()), styleText(source.presentationStyle()));
    QCOMPARE(styleText(target.tableStyle()), styleText(source.tableStyle()));
    QCOMPARE(target.ideaMapStyle()->labelsSize(), 17);
    QCOMPARE(target.webExportStyle()->name(), QString("web"));
    // Assigning null changes nothing, so the title copied before is still there.
    target.assign(nullptr);
    QCOMPARE(target.title(), QString("Copied"));
}

void TestDocumentSettings::titleSignalsOnlyOnChange()
{
    DocumentSettings settings(nullptr, nullptr, nullptr);
    QSignalSpy title(&settings, &DocumentSettings::titleChanged);
    QSignalSpy changed(&settings, &DocumentSettings::documentSettingsChanged);
    QSignalSpy dirty(&settings, &DocumentSettings::isDirtyChanged);
    // The second call sets the same title and is silent. A new title sends titleChanged and
    // documentSettingsChanged but does not signal the dirty flag, in contrast to a change in a
    // style.
    settings.setTitle("T");
    settings.setTitle("T");
    QCOMPARE(title.count(), 1);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(dirty.count(), 0);
    QVERIFY(!DocumentSettings::fontTagsHelpText().isEmpty());
}

void TestDocumentSettings::styleFileIsWellFormedAndReadsBack()
{
    DocumentSettings source(nullptr, nullptr, nullptr);
    changeEverything(source);
    // The title holds characters that XML has to escape, so a writer that put them out raw would
    // fail the lint run or the comparison at the end.
    source.setTitle("A <style> & \"more\"");
    const QString xml = settingsText(source, StyleBase::AllStylesMask, true);

    // xmllint gives a check that does not depend on the Qt parser. Where it is missing, QSKIP
    // leaves the function here, so the reading back below is skipped too.
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (xmllint.isEmpty())
        QSKIP("xmllint (libxml2-utils) is not installed");
    QTemporaryDir folder;
    QFile file(folder.filePath("styles.xml"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(xml.toUtf8());
    // Closing flushes the buffered text to disk; the separate process would otherwise see an
    // incomplete file.
    file.close();
    QProcess lint;
    lint.start(xmllint, { QStringLiteral("--noout"), file.fileName() });
    QVERIFY(lint.waitForFinished(60000));
    // Both the exit code and an empty error output are required, so a mere warning from xmllint
    // fails the test as well.
    QCOMPARE(lint.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(lint.readAllStandardError()), QString());

    QDomDocument document;
    QVERIFY(document.setContent(xml, false));
    DocumentSettings target(nullptr, nullptr, nullptr);
    QCOMPARE(target.readXml(document, StyleBase::AllStylesMask), int(StyleBase::AllStylesMask));
    QCOMPARE(settingsText(target, StyleBase::AllStylesMask, true), xml);
}

QTEST_MAIN(TestDocumentSettings)
#include "tst_documentsettings.moc"
