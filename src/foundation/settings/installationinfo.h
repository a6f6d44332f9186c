#pragma once

#include "foundation/kernel/singleton.h"

#include <QString>

namespace Velto::Util {

// Facts about the installation, read once from the global settings store.
class InstallationInfo : public SingletonOf<InstallationInfo>
{
    friend class SingletonOf<InstallationInfo>;

public:
    // "ProgramInstallFolder" of the global store, or the executable's folder when it is not set.
    static QString programInstallFolder();

    // The brand's contact texts, read by the About and support texts. A setter stores its text only
    // while the field is still empty, so values the installation provides win.
    static void setCompanyAddress(const QString &text);
    static QString companyAddress();
    static void setCompanyName(const QString &text);
    static QString companyName();
    static void setCompanyWebSite(const QString &text);
    static QString companyWebSite();
    static void setSupportHours(const QString &text);
    static QString supportHours();
    static void setSupportEmail(const QString &text);
    static QString supportEmail();
    static void setSupportPhone(const QString &text);
    static QString supportPhone();
    static void setSupportPage(const QString &text);
    static QString supportPage();
    static void setPurchasePage(const QString &text);
    static QString purchasePage();
    static void setProductPage(const QString &text);
    static QString productPage();

    void cleanUp() override { }

private:
    InstallationInfo();

    QString m_programInstallFolder;
    QString m_companyAddress;
    QString m_companyName;
    QString m_companyWebSite;
    QString m_supportHours;
    QString m_supportEmail;
    QString m_supportPhone;
    QString m_supportPage;
    QString m_purchasePage;
    QString m_productPage;
};

} // namespace Velto::Util
