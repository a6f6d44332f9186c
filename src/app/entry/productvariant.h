#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

namespace Velto::VeltoApp {

// The contact texts of the firm that sells a product variant. The copyright line goes to the
// application environment (splash screen); the other texts go to the installation information.
struct BrandRecord
{
    QString copyright;
    QString organisationName;
    QString organisationDomain;
    QString webSite;
    QString companyName;
    QString companyAddress;
    QString telephone;
    QString supportHours;
    QString supportEmail;
    QString supportPage;
    QString purchasePage;
    QString productPage;
};

// One product the program can run as. Which one is decided by the name of the program file.
struct ProductVariant
{
    QString key; // searched for in the program file's base name
    QString applicationName;
    QString version;
    int featureSet = 0;
    QColor splashTextColor;
    QString documentExtension;
    QString templateExtension;
    BrandRecord brand;

    bool isValid() const { return !key.isEmpty(); }
    // "VeltoMaster-5.8.0002": the id under which instances of one variant and version find each other.
    QString instanceId() const { return applicationName + QLatin1Char('-') + version; }
};

// The keys in the order they are searched.
QStringList productVariantKeys();

// The variant of a program file: its base name (no folder, nothing from the first ".") in lower case
// is searched for each key in table order; the first key it contains wins. Invalid when none does.
ProductVariant findProductVariant(const QString &programPath);

} // namespace Velto::VeltoApp
