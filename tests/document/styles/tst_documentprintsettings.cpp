/*
 * Checks the page set-up of a document: its defaults, its change and dirty signals, and its form
 * as a PrintSettings element. Most tests build a fresh object without a parent, feed it XML
 * through parseElement or write it out with writeToText, and compare the result. Two reading rules
 * recur: an absent margin reads as 0 although a new object holds 2, while a value that is present
 * but cannot be used leaves the held one alone. The tests with a _data partner run once for each
 * row of its table.
 */
#include "document/styles/documentprintsettings.h"
#include "document/styles/stylexml.h"

#include <QtTest>

using namespace Velto::Document;
using Velto::Global::Enums;

namespace {

// Gives a complete element of version 1.0.0 holding just the attributes passed in, so a test also
// sees what happens to the absent ones.
QDomElement printElement(const QString &attributes)
{
    return parseElement(QStringLiteral("<PrintSettings version=\"1.0.0\" %1/>").arg(attributes));
}

} // namespace

class TestDocumentPrintSettings : public QObject
{
    Q_OBJECT
private slots:
    void newSettingsWriteTheirDefaults();
    void settersSignalAndMarkDirtyOnce();
    void marginsWrittenWithSixDigits_data();
    void marginsWrittenWithSixDigits();
    void readingSetsEveryValue();
    void unusableValuesKeepTheHeldOnes_data();
    void unusableValuesKeepTheHeldOnes();
    void readXmlReadsDirectChildrenOnly();
    void matches_data();
    void matches();
};

void TestDocumentPrintSettings::newSettingsWriteTheirDefaults()
{
    DocumentPrintSettings settings(nullptr);
    QVERIFY(!settings.isDirty());
    const QVector<XmlElement> elements = elementsOf(writeToText(settings));
    QCOMPARE(elements.size(), 1);
    QCOMPARE(elements.at(0).name, QStringLiteral("PrintSettings"));
    // The comparison covers the order of the attributes as well as their values, so moving one in
    // the writer fails here. Whole margins are written without decimals, as 2 and not 2.0.
    const QVector<QPair<QString, QString>> expected = {
        { "version", "1.0.0" },
        { "marginright", "2" },
        { "marginleft", "2" },
        { "margintop", "2" },
        { "marginbottom", "2" },
        { "unit", "cm" },
        { "papersize", "A4" },
        { "orientation", "portrait" },
    };
    QCOMPARE(elements.at(0).attributes, expected);
}

void TestDocumentPrintSettings::settersSignalAndMarkDirtyOnce()
{
    DocumentPrintSettings settings(nullptr);
    QStringList events;
    connect(&settings, &DocumentPrintSettings::marginLeftChanged, this,
        [&events](double value) { events << QStringLiteral("left %1").arg(value); });
    connect(&settings, &DocumentPrintSettings::marginTopChanged, this,
        [&events](double value) { events << QStringLiteral("top %1").arg(value); });
    connect(&settings, &DocumentPrintSettings::dirtyChanged, this,
        [&events](bool dirty) { events << QStringLiteral("dirty %1").arg(dirty); });
    // 2.0 is the default, so this call neither signals nor marks the settings dirty.
    settings.setMarginLeft(2.0);
    QVERIFY(events.isEmpty());
    QVERIFY(!settings.isDirty());
    settings.setMarginLeft(1.5);
    settings.setMarginTop(3);
    // The value signal comes before the dirty signal, and the second change adds just its own
    // signal because the settings are already dirty.
    QCOMPARE(events, QStringList({ "left 1.5", "dirty 1", "top 3" }));
    QVERIFY(settings.isDirty());

    QSignalSpy paper(&settings, &DocumentPrintSettings::paperSizeChanged);
    QSignalSpy unit(&settings, &DocumentPrintSettings::printUnitMeasureChanged);
    QSignalSpy orientation(&settings, &DocumentPrintSettings::pageOrientationChanged);
    // Of these five calls three change something: A4 is already held, Letter and inch are new, and
    // the repeated Landscape counts once.
    settings.setPaperSize(QPagedPaintDevice::A4);
    settings.setPaperSize(QPagedPaintDevice::Letter);
    settings.setPrintUnitMeasure(Enums::UnitInch);
    settings.setPageOrientation(Enums::Landscape);
    settings.setPageOrientation(Enums::Landscape);
    QCOMPARE(paper.count() + unit.count() + orientation.count(), 3);
}

// Margins are written with six significant digits, so 1.234567 becomes 1.23457 and the rest is
// lost when it is read back. Trailing zeros are dropped, so 0.0 is written as 0.
void TestDocumentPrintSettings::marginsWrittenWithSixDigits_data()
{
    QTest::addColumn<double>("margin");
    QTest::addColumn<QString>("written");
    QTest::addColumn<double>("read");
    QTest::newRow("two and a quarter") << 2.25 << "2.25" << 2.25;
    QTest::newRow("seven digits") << 1.234567 << "1.23457" << 1.23457;
    QTest::newRow("zero") << 0.0 << "0" << 0.0;
}

void TestDocumentPrintSettings::marginsWrittenWithSixDigits()
{
    QFETCH(double, margin);
    QFETCH(QString, written);
    QFETCH(double, read);
    DocumentPrintSettings settings(nullptr);
    settings.setMarginBottom(margin);
    const QString xml = writeToText(settings);
    QCOMPARE(elementsOf(xml).at(0).value("marginbottom"), written);
    // A second object reads the text, so the result comes from the XML and not from the margin
    // still held by the first.
    DocumentPrintSettings copy(nullptr);
    copy.readAttributes(parseElement(xml));
    QCOMPARE(copy.marginBottom(), read);
}

void TestDocumentPrintSettings::readingSetsEveryValue()
{
    DocumentPrintSettings settings(nullptr);
    QSignalSpy dirty(&settings, &DocumentPrintSettings::dirtyChanged);
    // The element has no margins, so the four of them drop from 2 to 0. The orientation is given
    // in capitals and still accepted. Several values change in this one read, but the dirty flag
    // turns on once and signals once.
    QVERIFY(settings.readAttributes(
        printElement("unit=\"inch\" papersize=\"Letter\" orientation=\"LANDSCAPE\"")));
    QCOMPARE(settings.marginRight(), 0.0);
    QCOMPARE(settings.marginLeft(), 0.0);
    QCOMPARE(settings.marginTop(), 0.0);
    QCOMPARE(settings.marginBottom(), 0.0);
    QCOMPARE(settings.printUnitMeasure(), Enums::UnitInch);
    QCOMPARE(settings.paperSize(), QPagedPaintDevice::Letter);
    QCOMPARE(settings.pageOrientation(), Enums::Landscape);
    QVERIFY(settings.isDirty());
    QCOMPARE(dirty.count(), 1);

    // Paper names are matched without regard to case.
    settings.readAttributes(printElement("papersize=\"a4\""));
    QCOMPARE(settings.paperSize(), QPagedPaintDevice::A4);
    // The second element has no orientation, which reads as portrait and replaces the Landscape
    // read before.
    QCOMPARE(settings.pageOrientation(), Enums::Portrait);
}

// Unit names are matched by exact case, unlike paper names and orientation, so CM is refused where
// cm is a unit. The margin row uses text that is no finite number: 1e999 is beyond the range of a
// double.
void TestDocumentPrintSettings::unusableValuesKeepTheHeldOnes_data()
{
    QTest::addColumn<QString>("attributes");
    QTest::newRow("unit in capitals") << "unit=\"CM\"";
    QTest::newRow("unit named invalid") << "unit=\"invalid\"";
    QTest::newRow("unknown paper") << "papersize=\"Napkin\"";
    QTest::newRow("margins not finite") << "marginright=\"nan\" marginleft=\"inf\" margintop=\"-inf\" "
                                           "marginbottom=\"1e999\"";
}

void TestDocumentPrintSettings::unusableValuesKeepTheHeldOnes()
{
    QFETCH(QString, attributes);
    DocumentPrintSettings settings(nullptr);
    // Inch and B5 differ from the defaults cm and A4, so a read that fell back to the defaults
    // would be caught as well as one that took the bad value.
    settings.setPrintUnitMeasure(Enums::UnitInch);
    settings.setPaperSize(QPagedPaintDevice::B5);
    QSignalSpy unit(&settings, &DocumentPrintSettings::printUnitMeasureChanged);
    QSignalSpy paper(&settings, &DocumentPrintSettings::paperSizeChanged);
    // Margins that are present keep theirs; absent ones read as 0.
    const QString margins = attributes.contains("margin") ? QString()
                                                          : "marginright=\"2\" marginleft=\"2\" "
                                                            "margintop=\"2\" marginbottom=\"2\"";
    settings.readAttributes(printElement(attributes + " unit=\"x\" " + margins));
    QCOMPARE(unit.count() + paper.count(), 0);
    QCOMPARE(settings.printUnitMeasure(), Enums::UnitInch);
    QCOMPARE(settings.paperSize(), QPagedPaintDevice::B5);
    for (double margin :
        { settings.marginRight(), settings.marginLeft(), settings.marginTop(), settings.marginBottom() })
        QCOMPARE(margin, 2.0);
}

void TestDocumentPrintSettings::readXmlReadsDirectChildrenOnly()
{
    DocumentPrintSettings settings(nullptr);
    settings.readXml(parseElement("<DocumentSettings>"
                                  "<PrintSettings marginleft=\"1\" papersize=\"A3\"/>"
                                  "<printsettings marginleft=\"9\"/>"
                                  "<PrintSettings marginleft=\"3\"/>"
                                  "<Group><PrintSettings marginleft=\"7\"/></Group>"
                                  "</DocumentSettings>"));
    // The PrintSettings children are read in document order: the first sets 1 and A3, the second
    // sets 3 and, having no papersize, leaves A3 in place. The lower case element with 9 and the
    // one nested in Group with 7 are passed over.
    QCOMPARE(settings.marginLeft(), 3.0);
    QCOMPARE(settings.paperSize(), QPagedPaintDevice::A3);

    // An element of another name is not read.
    DocumentPrintSettings untouched(nullptr);
    // The return value is true even though nothing was read, so it does not tell a caller that
    // values were taken over. The margin stays 2 and the object stays clean.
    QVERIFY(untouched.readAttributes(parseElement("<printsettings marginleft=\"9\"/>")));
    QCOMPARE(untouched.marginLeft(), 2.0);
    QVERIFY(!untouched.isDirty());
}

// The tag is compared without regard to case here, while reading needs the exact name
// PrintSettings. A version starting with 1, such as 1.4, matches; 2.0.0 or a missing version does
// not.
void TestDocumentPrintSettings::matches_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<bool>("expected");
    QTest::newRow("version 1") << "<PrintSettings version=\"1.0.0\"/>" << true;
    QTest::newRow("lower case tag") << "<printsettings version=\"1.4\"/>" << true;
    QTest::newRow("version 2") << "<PrintSettings version=\"2.0.0\"/>" << false;
    QTest::newRow("no version") << "<PrintSettings unit=\"cm\"/>" << false;
    QTest::newRow("other tag") << "<Print version=\"1.0.0\"/>" << false;
}

void TestDocumentPrintSettings::matches()
{
    QFETCH(QString, xml);
    QFETCH(bool, expected);
    DocumentPrintSettings settings(nullptr);
    QCOMPARE(settings.matches(parseElement(xml)), expected);
}

QTEST_MAIN(TestDocumentPrintSettings)
#include "tst_documentprintsettings.moc"
