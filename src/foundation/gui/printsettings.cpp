/*
 * Moves a page set-up between the stored values and a paint device, and translates paper sizes and
 * orientations to and from text keys. applyTo() reads the values through the virtual getters, and
 * readFrom() hands the device's values to the virtual setters, so storage and change signals stay
 * with the subclass. Stored margins are in inches or centimetres, and other device units are
 * converted to one of these. The paper lookups all scan one table up to its null-named last row.
 */
#include "foundation/gui/printsettings.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>

namespace Velto::UIUtil {

namespace {

// One paper size, in millimetres. The id must equal the toolkit's page-size number, because
// applyTo() casts it to QPageSize::PageSizeId.
struct PaperRow
{
    const char *name; // null ends the table
    int id;
    int width;
    int height;
};

// Legal (id 3) is listed so that a Legal page set-up survives writing and reading.
const PaperRow paperRows[] = {
    { "A4", 0, 210, 297 },
    { "B5", 1, 182, 257 },
    { "Letter", 2, 216, 279 },
    { "Legal", 3, 216, 356 },
    { "Executive", 4, 191, 254 },
    { "A0", 5, 841, 1189 },
    { "A1", 6, 594, 841 },
    { "A2", 7, 420, 594 },
    { "A3", 8, 297, 420 },
    { "A5", 9, 148, 210 },
    { "A6", 10, 105, 148 },
    { "A7", 11, 74, 105 },
    { "A8", 12, 52, 74 },
    { "A9", 13, 37, 52 },
    { "B0", 14, 1030, 1456 },
    { "B1", 15, 728, 1030 },
    { "B10", 16, 32, 45 },
    { "B2", 17, 515, 728 },
    { "B3", 18, 364, 515 },
    { "B4", 19, 257, 364 },
    { "B6", 20, 128, 182 },
    { "B7", 21, 91, 128 },
    { "B8", 22, 64, 91 },
    { "B9", 23, 45, 64 },
    { "C5E", 24, 163, 229 },
    { "Comm10E", 25, 105, 241 },
    { "DLE", 26, 110, 220 },
    { "Folio", 27, 210, 330 },
    { "Ledger", 28, 432, 279 },
    { "Tabloid", 29, 279, 432 },
    { nullptr, PrintSettings::unknownPaperSize, 0, 0 },
};

} // namespace

PrintSettings::PrintSettings(QObject *parent)
    : QObject(parent)
{
    // Lets the change signals be queued and observed.
    qRegisterMetaType<Global::Enums::UnitMeasure>();
    qRegisterMetaType<Global::Enums::PageOrientation>();
    qRegisterMetaType<QPagedPaintDevice::PageSize>();
}

PrintSettings::~PrintSettings() = default;

void PrintSettings::setIsDirty(bool b)
{
    // The early return keeps dirtyChanged() to real changes, so repeated setDirty() calls emit it
    // once.
    if (b == dirty)
        return;
    dirty = b;
    emit dirtyChanged(b);
}

void PrintSettings::setDirty()
{
    setIsDirty(true);
}

void PrintSettings::applyTo(QPagedPaintDevice *device) const
{
    if (!device)
        return;
    double left = marginLeft(), top = marginTop(), right = marginRight(), bottom = marginBottom();
    // Any unit other than inches is treated as centimetres: a margin of 2.5 becomes 25 mm.
    if (printUnitMeasure() != Global::Enums::UnitInch) {
        // Centimetres go to the device as millimetres.
        device->setPageMargins(
            QMarginsF(left * 10, top * 10, right * 10, bottom * 10), QPageLayout::Millimeter);
    } else {
        device->setPageMargins(QMarginsF(left, top, right, bottom), QPageLayout::Inch);
    }
    device->setPageOrientation(
        pageOrientation() == Global::Enums::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    // The id given for unknown paper names is also the toolkit's last envelope size; such a page set-up
    // keeps the device's size rather than turning into an envelope.
    const int id = paperSize();
    // The range check keeps numbers outside the toolkit's enumeration from being cast to it; the
    // device then keeps its present size.
    if (id >= 0 && id <= QPageSize::LastPageSize && id != unknownPaperSize)
        device->setPageSize(QPageSize(QPageSize::PageSizeId(id)));
}

void PrintSettings::readFrom(QPagedPaintDevice *device)
{
    if (!device)
        return;
    const QPageLayout layout = device->pageLayout();
    // These margins are in the layout's own unit, so the switch must scale them and choose the
    // matching stored unit together.
    QMarginsF m = layout.margins();
    Global::Enums::UnitMeasure unit = Global::Enums::UnitInch;
    switch (layout.units()) {
    case QPageLayout::Millimeter:
        unit = Global::Enums::UnitCm;
        m /= 10.0;
        break;
    // An inch has 72 points, so 36 points become 0.5 inch.
    case QPageLayout::Point:
        m /= 72.0;
        break;
    // An inch has 6 picas, so 3 picas become 0.5 inch.
    case QPageLayout::Pica:
        m /= 6.0;
        break;
    // A Didot point counts as 0.375 mm: 40 of them are 15 mm, stored as 1.5 cm.
    case QPageLayout::Didot:
        unit = Global::Enums::UnitCm;
        m = m * 0.375 / 10.0;
        break;
    // A cicero is 12 Didot points, or 4.5 mm: 4 of them are 18 mm, stored as 1.8 cm.
    case QPageLayout::Cicero:
        unit = Global::Enums::UnitCm;
        m = m * 4.5 / 10.0;
        break;
    // Inches remain, and need no scaling.
    default:
        break;
    }
    setPrintUnitMeasure(unit);
    setMarginLeft(m.left());
    setMarginTop(m.top());
    setMarginRight(m.right());
    setMarginBottom(m.bottom());
    setPageOrientation(
        layout.orientation() == QPageLayout::Landscape ? Global::Enums::Landscape : Global::Enums::Portrait);
    setPaperSize(QPagedPaintDevice::PageSize(layout.pageSize().id()));
}

int PrintSettings::paperSizeFromKey(const QString &key)
{
    for (const PaperRow *r = paperRows; r->name; ++r) {
        // The comparison is exact and case-sensitive: "A4" gives 0, while "a4" gives
        // unknownPaperSize.
        if (key == QLatin1String(r->name))
            return r->id;
    }
    return unknownPaperSize;
}

QString PrintSettings::paperSizeToKey(int id)
{
    // The loop stops before the last row, so unknownPaperSize gives an empty text like any other
    // id without a row.
    for (const PaperRow *r = paperRows; r->name; ++r) {
        if (r->id == id)
            return QString::fromLatin1(r->name);
    }
    return QString();
}

QStringList PrintSettings::paperSizeNames()
{
    QStringList names;
    for (const PaperRow *r = paperRows; r->name; ++r)
        names.append(QString::fromLatin1(r->name));
    return names;
}

QSize PrintSettings::paperSizeMillimetres(int id)
{
    // Width and height come as listed, without regard to orientation: Ledger is 432 by 279,
    // Tabloid 279 by 432. An id without a row gives 0 by 0.
    for (const PaperRow *r = paperRows; r->name; ++r) {
        if (r->id == id)
            return QSize(r->width, r->height);
    }
    return QSize(0, 0);
}

bool PrintSettings::isLandscapeKey(const QString &text)
{
    // Case is ignored here, unlike in the paper names. Any other text, including an empty one,
    // means portrait.
    return text.toLower() == QLatin1String("landscape");
}

QString PrintSettings::orientationKey(int orientation)
{
    // Only 1 gives "landscape"; every other number gives "portrait".
    return orientation == 1 ? QStringLiteral("landscape") : QStringLiteral("portrait");
}

} // namespace Velto::UIUtil
