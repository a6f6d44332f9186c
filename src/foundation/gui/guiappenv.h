/*
 * Keeps the interface state that the whole program shares in a single object: the printer, the
 * font database, remembered preferences and the variant's texts. The printer and font database
 * start as null and are created by the calls that need them, after which this object owns them.
 * Preferences are read on demand, whereas the texts are plain values that hold whatever was last
 * set.
 */
#pragma once

#include "foundation/gui/guiappenvif.h"
#include "foundation/settings/settingsvariablecontainerproxy.h"
#include "foundation/kernel/singleton.h"

#include <QObject>

namespace Velto::UIUtil {

// Also a proxy of the settings value store, so it can serve module containers as their value container.
class GUIAppEnv : public QObject,
                  public SettingsVariableContainerProxy,
                  public Velto::Util::SingletonOf<GUIAppEnv>,
                  public GUIAppEnvIF
{
    Q_OBJECT
    friend class Velto::Util::SingletonOf<GUIAppEnv>;

public:
    // Font files above this size are not loaded.
    static constexpr qint64 maximumFontFileSize = 500000;

    ~GUIAppEnv() override;
    // Nothing is released here; the destructor frees the printer and the font database.
    void cleanUp() override { }

    QPrinter *printer() override;
    // Null until loadApplicationFonts() has been called. The object stays owned here and is
    // replaced by each further call.
    QFontDatabase *fontDatabase() override { return m_fontDatabase; }
    bool setUpPrinter() override;
    void loadApplicationFonts(const QString &folder) override;
    // Reports what the last setUpPrinter() found and creates no printer itself, so it is false
    // until printer() or setUpPrinter() has run.
    bool hasPrinter() override { return m_printerFound; }
    QPagedPaintDevice::PageSize pageSize() override;
    void setPageSize(QPagedPaintDevice::PageSize size) override;
    Velto::Global::Enums::PageOrientation pageOrientation() override;
    void setPageOrientation(Velto::Global::Enums::PageOrientation orientation) override;
    bool showSplashScreen() override;
    int doubleClickInterval() override;
    bool showToolTips() override;
    QString noticeText() override { return m_noticeText; }
    void setNoticeText(const QString &text) override { m_noticeText = text; }
    QString noticeHtml() override;
    QString variantName() override { return m_variantName; }
    void setVariantName(const QString &text) override { m_variantName = text; }
    QString productTitle() override { return m_productTitle; }
    void setProductTitle(const QString &text) override { m_productTitle = text; }
    QString languageCode() override;
    void setLanguageCode(const QString &code) override;
    QString languageShortCode() override;
    QStringList languageCodes() override;

signals:
    // Sent by setPageSize() and setPageOrientation() when the requested value differs from the
    // current one; setUpPrinter() does not send it.
    void printOptionsChanged();

private:
    // Private so that instances come from SingletonOf, which the friend declaration lets in.
    GUIAppEnv();

    int m_doubleClickInterval = 0;
    bool m_toolTipsRead = false;
    bool m_toolTips = true;
    QString m_noticeText;
    QString m_variantName = QStringLiteral("Unknown");
    QString m_productTitle = QStringLiteral("Unknown");
    QPrinter *m_printer = nullptr;
    bool m_printerFound = false;
    QFontDatabase *m_fontDatabase = nullptr;
};

} // namespace Velto::UIUtil
