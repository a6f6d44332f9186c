/*
 * Chooses a product variant from the program file's name and returns it as a self-contained
 * record. Two constant tables hold the data: variant rows refer to brand rows by index, so several
 * variants can share one brand. findProductVariant() picks the row, and variantOfRow() converts
 * its texts and merges in the brand's. No state changes at run time, so the functions can be
 * called before an application object exists.
 */
#include "app/entry/productvariant.h"

#include "foundation/features/featuremanager.h"

#include <QFileInfo>

namespace Velto::VeltoApp {

namespace {

using FeatureMan::FeatureManager;

// One line of the variant table. It holds plain C strings and numbers, so the table needs no Qt
// string objects; variantOfRow() makes those when a row is chosen.
struct VariantRow
{
    const char *key;
    const char *applicationName;
    const char *version;
    int featureSet;
    Qt::GlobalColor splashTextColor;
    const char *documentExtension;
    const char *templateExtension;
    int brand; // index into the brand rows
    const char *productPage; // null: the brand's web site
    const char *supportPage; // null: the brand's
    const char *purchasePage; // null: the brand's
};

// The values are positions in brandRows: Maker is 0, BrellcoPartner 1, TandorPartner 2. Adding or
// moving a brand means changing both places in the same order.
enum BrandIndex
{
    Maker,
    BrellcoPartner,
    TandorPartner,
};

// Unlike the page fields of a variant row, no field here may be null: there is no further fallback
// behind the brand.
struct BrandRow
{
    const char *copyright;
    const char *organisationName;
    const char *organisationDomain;
    const char *webSite;
    const char *companyName;
    const char *companyAddress;
    const char *telephone;
    const char *supportHours;
    const char *supportEmail;
    const char *supportPage;
    const char *purchasePage;
};

// Rows stand in BrandIndex order. The texts are later read as Latin-1, so keep them in ASCII; a
// UTF-8 character outside it would come out as several wrong ones.
const BrandRow brandRows[] = {
    { "Copyright (c) 2026 Corvane Learning Ltd.", "Corvane", "corvane.example", "https://www.corvane.example",
        "Corvane Learning Ltd.", "12 Mill Lane, Harrowby, HB1 4QT, United Kingdom", "+44 1632 960 418",
        "Monday to Friday, 9:00 to 17:00 (UK time)", "support@corvane.example",
        "https://www.corvane.example/support", "https://www.corvane.example/shop" },
    { "Copyright (c) 2026 Brellco Education", "Brellco", "brellco.example", "https://www.brellco.example",
        "Brellco Education", "4 Quay Street, Portwick, PW2 7LN, United Kingdom", "+44 1632 960 721",
        "Monday to Friday, 8:30 to 16:30 (UK time)", "help@brellco.example",
        "https://www.brellco.example/help", "https://www.brellco.example/buy" },
    { "Copyright (c) 2026 Tandor Software", "Tandor", "tandor.example", "https://www.tandor.example",
        "Tandor Software", "77 Harbour Road, Eastfield, EF3 9XD, United Kingdom", "+44 1632 960 305",
        "Monday to Thursday, 9:00 to 17:30 (UK time)", "support@tandor.example",
        "https://www.tandor.example/support", "https://www.tandor.example/store" },
};

// The order is the search order, so a file name that holds two keys runs as the earlier row. A key
// that contains another key must stand before it, or it could never be chosen. Keys must be in
// lower case, because they are compared with a lower-cased name. A key need not resemble the
// application name beside it, as "magister" shows.
const VariantRow variantRows[] = {
    { "factbook", "Factbook", "2.8.0002", FeatureManager::FactbookSet, Qt::black, "fbd", "fbt", Maker,
        "https://www.factbook.example", "https://www.factbook.example/support",
        "https://www.factbook.example/buy" },
    { "plainpen", "Plainpen", "2.8.0002", FeatureManager::PlainpenSet, Qt::white, "pnd", "pnt",
        BrellcoPartner, "https://www.brellco.example/plainpen", nullptr, nullptr },
    { "quillcraft", "Quillcraft", "2.8.0002", FeatureManager::QuillcraftSet, Qt::black, "qcd", "qct", Maker,
        "https://www.quillcraft.example", "https://www.quillcraft.example/support",
        "https://www.quillcraft.example/buy" },
    { "mindloft", "Mindloft", "2.8.0002", FeatureManager::MindloftSet, Qt::black, "mld", "mlt", TandorPartner,
        nullptr, nullptr, nullptr },
    { "testcoach", "TestCoach", "5.8.0002", FeatureManager::TestCoachSet, Qt::black, "tcd", "tct", Maker,
        nullptr, nullptr, nullptr },
    { "magister", "VeltoMaster", "5.8.0002", FeatureManager::VeltoMasterSet, Qt::black, "vtd", "vtt", Maker,
        "https://www.veltomaster.example", "https://www.veltomaster.example/support",
        "https://www.veltomaster.example/buy" },
    { "veltojunior", "VeltoJunior", "5.8.0002", FeatureManager::VeltoJuniorSet, Qt::black, "vtd", "vtt",
        Maker, nullptr, nullptr, nullptr },
    { "veltoscholar", "VeltoScholar", "5.8.0002", FeatureManager::VeltoScholarSet, Qt::black, "vtd", "vtt",
        Maker, nullptr, nullptr, nullptr },
    { "veltotutor", "VeltoTutor", "5.8.0002", FeatureManager::VeltoTutorSet, Qt::black, "vtd", "vtt", Maker,
        nullptr, nullptr, nullptr },
};

// Falls back on null alone; an empty string in a row counts as a value and is kept.
QString textOr(const char *text, const char *fallback)
{
    return QLatin1String(text ? text : fallback);
}

ProductVariant variantOfRow(const VariantRow &row)
{
    // The row's brand is used directly as an array index, so it must be one of the BrandIndex
    // values.
    const BrandRow &b = brandRows[row.brand];
    ProductVariant v;
    v.key = QLatin1String(row.key);
    v.applicationName = QLatin1String(row.applicationName);
    v.version = QLatin1String(row.version);
    v.featureSet = row.featureSet;
    v.splashTextColor = QColor(row.splashTextColor);
    v.documentExtension = QLatin1String(row.documentExtension);
    v.templateExtension = QLatin1String(row.templateExtension);
    BrandRecord &r = v.brand;
    r.copyright = QLatin1String(b.copyright);
    r.organisationName = QLatin1String(b.organisationName);
    r.organisationDomain = QLatin1String(b.organisationDomain);
    r.webSite = QLatin1String(b.webSite);
    r.companyName = QLatin1String(b.companyName);
    r.companyAddress = QLatin1String(b.companyAddress);
    r.telephone = QLatin1String(b.telephone);
    r.supportHours = QLatin1String(b.supportHours);
    r.supportEmail = QLatin1String(b.supportEmail);
    // A variant's own pages win; the brand fills only what the variant leaves open.
    r.supportPage = textOr(row.supportPage, b.supportPage);
    r.purchasePage = textOr(row.purchasePage, b.purchasePage);
    // The brand has no product page of its own, so its web site stands in for a variant without
    // one.
    r.productPage = textOr(row.productPage, b.webSite);
    return v;
}

} // namespace

// Gives start-up the list of names it prints when the program file matches no variant.
QStringList productVariantKeys()
{
    QStringList keys;
    for (const VariantRow &row : variantRows)
        keys.append(QLatin1String(row.key));
    return keys;
}

ProductVariant findProductVariant(const QString &programPath)
{
    QString base = QFileInfo(programPath).fileName();
    // Cutting at the first dot drops versions and suffixes alike: "/opt/Magister.5.8.bin" becomes
    // "Magister", then "magister". A name that starts with a dot becomes empty and matches no key.
    const int dot = base.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        base.truncate(dot);
    base = base.toLower();
    for (const VariantRow &row : variantRows) {
        // The key may stand anywhere in the name, so "my-magister-test" still finds its row.
        if (base.contains(QLatin1String(row.key)))
            return variantOfRow(row);
    }
    // A default-made variant has an empty key, which is what isValid() tests.
    return ProductVariant();
}

} // namespace Velto::VeltoApp
