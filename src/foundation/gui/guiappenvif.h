#pragma once

#include "foundation/kernel/enums.h"

#include <QPagedPaintDevice>
#include <QString>
#include <QStringList>

class QFontDatabase;
class QPrinter;

namespace Velto::UIUtil {

// The user-interface facts that belong to no document: printer and page set-up, the program's own
// fonts, language, splash screen, tool tips, double-click interval and the variant's texts.
class GUIAppEnvIF
{
public:
    virtual QPrinter *printer() = 0;
    virtual QFontDatabase *fontDatabase() = 0;
    virtual bool setUpPrinter() = 0;
    virtual void loadApplicationFonts(const QString &folder) = 0;
    virtual bool hasPrinter() = 0;
    virtual QPagedPaintDevice::PageSize pageSize() = 0;
    virtual void setPageSize(QPagedPaintDevice::PageSize size) = 0;
    virtual Velto::Global::Enums::PageOrientation pageOrientation() = 0;
    virtual void setPageOrientation(Velto::Global::Enums::PageOrientation orientation) = 0;
    virtual bool showSplashScreen() = 0;
    virtual int doubleClickInterval() = 0;
    virtual bool showToolTips() = 0;
    virtual QString noticeText() = 0;
    virtual void setNoticeText(const QString &text) = 0;
    virtual QString noticeHtml() = 0;
    virtual QString variantName() = 0;
    virtual void setVariantName(const QString &text) = 0;
    virtual QString productTitle() = 0;
    virtual void setProductTitle(const QString &text) = 0;
    virtual QString languageCode() = 0;
    virtual void setLanguageCode(const QString &code) = 0;
    virtual QString languageShortCode() = 0;
    virtual QStringList languageCodes() = 0;

protected:
    // Never deleted through the interface.
    ~GUIAppEnvIF() = default;
};

} // namespace Velto::UIUtil
