/*
 * Checks PrintSettings, which carries paper size, orientation and margins between stored values
 * and a paint device. StoredPrintSettings supplies the storage: applyTo() reads its getters, while
 * readFrom() goes through its setters, which signal a change and mark the object dirty. A
 * QPdfWriter on a memory buffer stands for the device, so no printer is needed. The static tables
 * of paper names, ids and sizes are compared with Qt's own.
 */
#include "foundation/gui/printsettings.h"

#include <QBuffer>
#include <QPdfWriter>
#include <QSignalSpy>
#include <QtTest>

using Velto::Global::Enums;
using Velto::UIUtil::PrintSettings;

namespace {

// Stores the values as a document's print settings do.
class StoredPrintSettings : public PrintSettings
{
public:
    using PrintSettings::PrintSettings;

    // The margins are in the unit held by the next field. The fields are public so that a test can
    // set up values without signals or the dirty flag, and read back what the setters stored.
    double right = 0, left = 0, top = 0, bottom = 0;
    Enums::UnitMeasure unit = Enums::UnitCm;
    QPagedPaintDevice::PageSize size = QPagedPaintDevice::A4;
    Enums::PageOrientation orientation = Enums::Portrait;

    // Nothing to do: the fields are the storage.
    void synchronize() override { }
    double marginRight() const override { return right; }
    double marginLeft() const override { return left; }
    double marginTop() const override { return top; }
    double marginBottom() const override { return bottom; }
    Enums::UnitMeasure printUnitMeasure() const override { return unit; }
    QPagedPaintDevice::PageSize paperSize() const override { return size; }
    Enums::PageOrientation pageOrientation() const override { return orientation; }

    // The four margin setters differ only in field and signal, so both are handed to store().
    void setMarginRight(double d) override { store(right, d, &PrintSettings::marginRightChanged); }
    void setMarginLeft(double d) override { store(left, d, &PrintSettings::marginLeftChanged); }
    void setMarginTop(double d) override { store(top, d, &PrintSettings::marginTopChanged); }
    void setMarginBottom(double d) override { store(bottom, d, &PrintSettings::marginBottomChanged); }
    void setPrintUnitMeasure(Enums::UnitMeasure u) override
    {
        // An equal value neither signals nor marks the object dirty. Otherwise the field is set
        // before the signal, so a slot that reads the getter sees the new value. The two setters
        // below keep the same order.
        if (u != unit) {
            unit = u;
            emit printUnitMeasureChanged(u);
            setDirty();
        }
    }
    void setPaperSize(QPagedPaintDevice::PageSize s) override
    {
        if (s != size) {
            size = s;
            emit paperSizeChanged(s);
            setDirty();
        }
    }
    void setPageOrientation(Enums::PageOrientation o) override
    {
        if (o != orientation) {
            orientation = o;
            emit pageOrientationChanged(o);
            setDirty();
        }
    }

private:
    void store(double &field, double value, void (PrintSettings::*signal)(double))
    {
        // qFuzzyCompare is relative and hardly ever matches when one side is 0, a common margin.
        // Adding 1 mends that: 0 and 1e-13 would count as different, but 1 and 1 + 1e-13 count as
        // equal.
        if (!qFuzzyCompare(field + 1, value + 1)) {
            field = value;
            // Calls whichever signal the setter passed, on this object.
            emit(this->*signal)(value);
            setDirty();
        }
    }
};

} // namespace

class TestPrintSettings : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void paperTable();
    void orientationKeys();
    void dirtyFlag();
    void applyCentimetresAndInches();
    void readFromConvertsUnits_data();
    void readFromConvertsUnits();
    void roundTripThroughDevice();
    void nullDeviceIgnored();
};

void TestPrintSettings::initTestCase()
{
    // The id for an unknown size is a constant that has to agree with the Qt in use. If this
    // fails, Qt Test runs none of the other tests.
    QCOMPARE(int(QPageSize::LastPageSize), PrintSettings::unknownPaperSize);
}

void TestPrintSettings::paperTable()
{
    QCOMPARE(PrintSettings::paperSizeFromKey(QStringLiteral("A4")), 0);
    // Names are matched with their case: "a4" is as unknown as an empty key, and both give 118.
    QCOMPARE(PrintSettings::paperSizeFromKey(QStringLiteral("a4")), 118);
    QCOMPARE(PrintSettings::paperSizeFromKey(QString()), 118);
    QCOMPARE(PrintSettings::paperSizeMillimetres(QPagedPaintDevice::A3), QSize(297, 420));
    // An id outside the table gives an empty size and, below, an empty key, as does 118, the id
    // for unknown names.
    QCOMPARE(PrintSettings::paperSizeMillimetres(999), QSize(0, 0));
    QCOMPARE(PrintSettings::paperSizeToKey(999), QString());
    QCOMPARE(PrintSettings::paperSizeToKey(118), QString());

    // Legal is kept, not lost.
    QCOMPARE(PrintSettings::paperSizeToKey(QPagedPaintDevice::Legal), QStringLiteral("Legal"));
    QCOMPARE(PrintSettings::paperSizeFromKey(QStringLiteral("Legal")), int(QPagedPaintDevice::Legal));
    // Sizes are whole millimetres: Legal is 215.9 x 355.6 mm, which rounds to 216 x 356.
    QCOMPARE(PrintSettings::paperSizeMillimetres(3), QSize(216, 356));

    const QStringList names = PrintSettings::paperSizeNames();
    QCOMPARE(names.size(), 30);
    QCOMPARE(names.first(), QStringLiteral("A4"));
    QCOMPARE(names.last(), QStringLiteral("Tabloid"));
    // Ledger is stored wider than it is high, so code that uses the table cannot take the first
    // number for the shorter side.
    QCOMPARE(PrintSettings::paperSizeMillimetres(PrintSettings::paperSizeFromKey(QStringLiteral("Ledger"))),
        QSize(432, 279));
    // Every name maps to the toolkit's page size of that id, within a millimetre; the table's B sizes are the
    // Japanese ones, the toolkit's the ISO ones.
    QStringList differ;
    for (const QString &name : names) {
        const int id = PrintSettings::paperSizeFromKey(name);
        QCOMPARE(PrintSettings::paperSizeToKey(id), name);
        const QSizeF toolkit = QPageSize(QPageSize::PageSizeId(id)).size(QPageSize::Millimeter);
        const QSize ours = PrintSettings::paperSizeMillimetres(id);
        // One millimetre leaves room for the rounding in the table; a larger gap puts the name on
        // the list.
        if (qAbs(toolkit.width() - ours.width()) > 1 || qAbs(toolkit.height() - ours.height()) > 1)
            differ.append(name);
    }
    // (B10 differs by less than a millimetre.)
    QCOMPARE(differ, QStringList({ "B5", "B0", "B1", "B2", "B3", "B4", "B6", "B7", "B8", "B9" }));
}

void TestPrintSettings::orientationKeys()
{
    // Unlike the paper names, the orientation is matched without regard to case.
    QVERIFY(PrintSettings::isLandscapeKey(QStringLiteral("LANDSCAPE")));
    QVERIFY(PrintSettings::isLandscapeKey(QStringLiteral("landscape")));
    QVERIFY(!PrintSettings::isLandscapeKey(QStringLiteral("portrait")));
    QCOMPARE(PrintSettings::orientationKey(0), QStringLiteral("portrait"));
    // A value that is no orientation, such as 7, falls back to portrait.
    QCOMPARE(PrintSettings::orientationKey(7), QStringLiteral("portrait"));
    QCOMPARE(PrintSettings::orientationKey(1), QStringLiteral("landscape"));
}

void TestPrintSettings::dirtyFlag()
{
    StoredPrintSettings s;
    QSignalSpy spy(&s, &PrintSettings::dirtyChanged);
    QVERIFY(!s.isDirty());
    s.setIsDirty(false);
    // The object was clean already, so clearing the flag signals nothing. In the same way the
    // second of the two setDirty() calls below adds no signal.
    QCOMPARE(spy.count(), 0);
    s.setDirty();
    s.setDirty();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toBool(), true);
    s.setIsDirty(false);
    // Clearing a flag that was set is a change, and signals like setting it.
    QCOMPARE(spy.count(), 2);
}

void TestPrintSettings::applyCentimetresAndInches()
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);

    StoredPrintSettings cm;
    cm.unit = Enums::UnitCm;
    cm.left = cm.top = cm.right = cm.bottom = 2.5;
    cm.size = QPagedPaintDevice::A5;
    cm.orientation = Enums::Landscape;
    cm.applyTo(&pdf);
    QPageLayout layout = pdf.pageLayout();
    // QPageLayout has no centimetres, so the values go over as millimetres: 2.5 cm becomes 25 mm.
    QCOMPARE(layout.units(), QPageLayout::Millimeter);
    QCOMPARE(layout.margins(), QMarginsF(25, 25, 25, 25));
    QCOMPARE(layout.orientation(), QPageLayout::Landscape);
    QCOMPARE(layout.pageSize().id(), QPageSize::A5);

    StoredPrintSettings inch;
    inch.unit = Enums::UnitInch;
    inch.left = 1;
    inch.top = 0.5;
    inch.right = 0.75;
    inch.bottom = 1.25;
    inch.size = QPagedPaintDevice::Legal;
    inch.applyTo(&pdf);
    layout = pdf.pageLayout();
    QCOMPARE(layout.units(), QPageLayout::Inch);
    // Inches go over unchanged. The four margins differ, so a mix-up of sides would show;
    // QMarginsF takes left, top, right, bottom.
    QCOMPARE(layout.margins(), QMarginsF(1, 0.5, 0.75, 1.25));
    // The same writer was landscape a moment ago, so portrait has to be set on it and not just
    // assumed.
    QCOMPARE(layout.orientation(), QPageLayout::Portrait);
    QCOMPARE(layout.pageSize().id(), QPageSize::Legal);

    // An id outside the toolkit's table leaves the device's size alone.
    inch.size = QPagedPaintDevice::PageSize(PrintSettings::unknownPaperSize);
    inch.applyTo(&pdf);
    QCOMPARE(pdf.pageLayout().pageSize().id(), QPageSize::Legal);
}

void TestPrintSettings::readFromConvertsUnits_data()
{
    QTest::addColumn<int>("units");
    QTest::addColumn<double>("margin");
    QTest::addColumn<int>("unit");
    QTest::addColumn<double>("expected");
    // In the unit column 1 is centimetres and 0 is inches. Millimetres are divided by 10: 25 mm
    // gives 2.5 cm.
    QTest::newRow("millimetres") << int(QPageLayout::Millimeter) << 25.0 << 1 << 2.5;
    // Points and picas become inches: 72 points make one inch, and 3 picas of 12 points are 36
    // points, or 0.5 inch.
    QTest::newRow("points") << int(QPageLayout::Point) << 72.0 << 0 << 1.0;
    QTest::newRow("picas") << int(QPageLayout::Pica) << 3.0 << 0 << 0.5;
    // Didots and ciceros become centimetres. The expected values take a didot as 0.375 mm and a
    // cicero as 12 of them, 4.5 mm: 40 x 0.375 = 15 mm, and 4 x 4.5 = 18 mm.
    QTest::newRow("didots") << int(QPageLayout::Didot) << 40.0 << 1 << 1.5;
    QTest::newRow("ciceros") << int(QPageLayout::Cicero) << 4.0 << 1 << 1.8;
    QTest::newRow("inches") << int(QPageLayout::Inch) << 0.75 << 0 << 0.75;
}

void TestPrintSettings::readFromConvertsUnits()
{
    QFETCH(int, units);
    QFETCH(double, margin);
    QFETCH(int, unit);
    QFETCH(double, expected);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    // The page differs from the defaults of StoredPrintSettings in both size and orientation, so
    // each of those setters has a change to signal.
    QVERIFY(pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::B5), QPageLayout::Landscape,
        QMarginsF(margin, margin, margin, margin), QPageLayout::Unit(units))));
    StoredPrintSettings s;
    // Starts from no valid unit, so that either unit read from the device is a change and gives
    // the one signal counted below.
    s.unit = Enums::UnitInvalid;
    QSignalSpy unitSpy(&s, &PrintSettings::printUnitMeasureChanged);
    QSignalSpy sizeSpy(&s, &PrintSettings::paperSizeChanged);
    QSignalSpy orientationSpy(&s, &PrintSettings::pageOrientationChanged);
    s.readFrom(&pdf);
    QCOMPARE(int(s.unit), unit);
    QVERIFY(qFuzzyCompare(s.left, expected));
    QVERIFY(qFuzzyCompare(s.top, expected));
    QVERIFY(qFuzzyCompare(s.right, expected));
    QVERIFY(qFuzzyCompare(s.bottom, expected));
    QCOMPARE(s.orientation, Enums::Landscape);
    QCOMPARE(s.size, QPagedPaintDevice::B5);
    // Exactly one signal each: readFrom() must not pass through a value in between on its way to
    // the final one.
    QCOMPARE(unitSpy.count(), 1);
    QCOMPARE(sizeSpy.count(), 1);
    QCOMPARE(orientationSpy.count(), 1);
    QVERIFY(s.isDirty());
}

void TestPrintSettings::roundTripThroughDevice()
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    StoredPrintSettings a;
    a.unit = Enums::UnitCm;
    a.left = 1.5;
    a.top = 2;
    a.right = 1;
    a.bottom = 3;
    a.size = QPagedPaintDevice::Legal;
    a.orientation = Enums::Landscape;
    // Centimetres go out as millimetres and have to come back as centimetres. The second object
    // starts with A4, portrait and no margins, so what it holds afterwards came from the device.
    a.applyTo(&pdf);
    StoredPrintSettings b;
    b.readFrom(&pdf);
    QCOMPARE(b.unit, Enums::UnitCm);
    QCOMPARE(QMarginsF(b.left, b.top, b.right, b.bottom), QMarginsF(1.5, 2, 1, 3));
    QCOMPARE(b.size, QPagedPaintDevice::Legal);
    QCOMPARE(b.orientation, Enums::Landscape);
    // The size that came back also survives being turned into its stored name and back into an id.
    QCOMPARE(PrintSettings::paperSizeFromKey(PrintSettings::paperSizeToKey(b.size)),
        int(QPagedPaintDevice::Legal));
}

void TestPrintSettings::nullDeviceIgnored()
{
    StoredPrintSettings s;
    // Both directions accept a null device and leave the settings as they are, so the object stays
    // clean.
    s.applyTo(nullptr);
    s.readFrom(nullptr);
    QVERIFY(!s.isDirty());
}

QTEST_MAIN(TestPrintSettings)
#include "tst_printsettings.moc"
