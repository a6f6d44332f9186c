/*
 * Holds the install folder and the brand's contact texts for the whole program. The constructor
 * copies them from the global settings store, and the static getters and setters then work on that
 * one instance without going back to the store. Setters fill gaps only, so a text from the store,
 * or the first non-empty one set, stays.
 */
#include "foundation/settings/installationinfo.h"

#include "foundation/settings/settings.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QSettings>

namespace Velto::Util {

InstallationInfo::InstallationInfo()
{
    const QSettings *global = Settings::globalSettings();
    // Without a global store every field stays empty, the install folder included: the fallback to
    // the executable's folder further down is not reached.
    if (!global)
        return;
    // An installation may name its own contact texts; they win over the built-in brand.
    const struct
    {
        // Pairs each store key with the address of the member it fills, so a new text needs one
        // more entry here.
        const char *key;
        QString *field;
    } brandKeys[] = { { "CompanyAddress", &m_companyAddress }, { "CompanyName", &m_companyName },
        { "CompanyWebSite", &m_companyWebSite }, { "SupportHours", &m_supportHours },
        { "SupportEmail", &m_supportEmail }, { "SupportPhone", &m_supportPhone },
        { "SupportPage", &m_supportPage }, { "PurchasePage", &m_purchasePage },
        { "ProductPage", &m_productPage } };
    // A missing key reads as an empty string, which leaves the field open to its setter.
    for (const auto &brandKey : brandKeys)
        *brandKey.field = global->value(QLatin1String(brandKey.key)).toString();

    const QString folder = global->value(QStringLiteral("ProgramInstallFolder")).toString();
    // Cleaning drops a trailing slash and resolves "..", so "/opt/x/../app/" becomes "/opt/app".
    m_programInstallFolder = folder.isEmpty() ? QString() : QDir::cleanPath(folder);
    if (m_programInstallFolder.isEmpty()) {
        qDebug("InstallationInfo::InstallationInfo() failed to find installation information in registry");
        // applicationDirPath() needs the application object; if the instance is built before it
        // exists, the folder stays empty.
        if (QCoreApplication::instance())
            m_programInstallFolder = QCoreApplication::applicationDirPath();
    }
}

QString InstallationInfo::programInstallFolder()
{
    return instance()->m_programInstallFolder;
}

void InstallationInfo::setCompanyAddress(const QString &text)
{
    // Must be a reference: assigning to a copy would lose the text.
    QString &field = instance()->m_companyAddress;
    if (field.isEmpty())
        field = text;
}

QString InstallationInfo::companyAddress()
{
    return instance()->m_companyAddress;
}

void InstallationInfo::setCompanyName(const QString &text)
{
    QString &field = instance()->m_companyName;
    if (field.isEmpty())
        field = text;
}

QString InstallationInfo::companyName()
{
    return instance()->m_companyName;
}

void InstallationInfo::setCompanyWebSite(const QString &text)
{
    QString &field = instance()->m_companyWebSite;
    if (field.isEmpty())
        field = text;
}

QString InstallationInfo::companyWebSite()
{
    return instance()->m_companyWebSite;
}

void InstallationInfo::setSupportHours(const QString &text)
{
    QString &field = instance()->m_supportHours;
    if (field.isEmpty())
        field = text;
}

QString InstallationInfo::supportHours()
{
    return instance()->m_supportHours;
}

// With "a" in the store under SupportEmail, a call with "b" changes nothing; without that entry
// "b" is kept and a later "c" is ignored.
void InstallationInfo::setSupportEmail(const QString &text)
{
    QString &field = instance()->m_supportEmail;
    if (field.isEmpty())
        field = text;
}

QString InstallationInfo::supportEmail()
{
    return instance()->m_supportEmail;
}

void InstallationInfo::setSupportPhone(const QString &text)
{
    QString &field = instance()->m_supportPhone;
    if (field.isEmpty())
        field = text;
}

QString InstallationInfo::supportPhone()
{
    return instance()->m_supportPhone;
}

void InstallationInfo::setSupportPage(const QString &text)
{
    QString &field = instance()->m_supportPage;
    if (field.isEmpty())
        field = text;
}

QString InstallationInfo::supportPage()
{
    return instance()->m_supportPage;
}

void InstallationInfo::setPurchasePage(const QString &text)
{
    QString &field = instance()->m_purchasePage;
    if (field.isEmpty())
        field = text;
}

QString InstallationInfo::purchasePage()
{
    return instance()->m_purchasePage;
}

// An empty text does not use up the one chance to set the field, since the field still counts as
// unset afterwards.
void InstallationInfo::setProductPage(const QString &text)
{
    QString &field = instance()->m_productPage;
    if (field.isEmpty())
        field = text;
}

// Empty when neither the store nor a setter has supplied a text.
QString InstallationInfo::productPage()
{
    return instance()->m_productPage;
}

} // namespace Velto::Util
