/*
 * Answers interface-wide questions from three sources: a printer made on first use, the user
 * settings store, and texts set by the program. The page getters and setters work directly on that
 * printer, so the set-up lasts as long as the printer object does. Preferences go through
 * userValue(), which gives an invalid variant when nothing is stored, and each getter then falls
 * back to its own default. The double-click interval and the tool-tip flag are kept after reading,
 * while the splash-screen flag and the language are read from the store on every call.
 */
#include "foundation/gui/guiappenv.h"

#include "foundation/io/fileutils.h"
#include "foundation/settings/settings.h"
#include "foundation/settings/settingsvariablecontainersingleton.h"
#include "foundation/text/valuetext.h"

#include <QDebug>
#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPrinter>
#include <QSettings>
#include <QStyleHints>

namespace Velto::UIUtil {

namespace {

const QString showSplashScreenKey = QStringLiteral("ShowSplashScreen");
const QString doubleClickIntervalKey = QStringLiteral("DoubleClickInterval");
const QString showToolTipsKey = QStringLiteral("ShowToolTips");
const QString languageCodeKey = QStringLiteral("LanguageCode");

// The user store's value of a top-level key, or an invalid variant without a store or key.
QVariant userValue(const QString &key)
{
    QSettings *store = Velto::Util::Settings::userSettings();
    if (!store || !store->contains(key))
        return QVariant();
    return store->value(key);
}

} // namespace

GUIAppEnv::GUIAppEnv()
    : SettingsVariableContainerProxy(SettingsVariableContainerSingleton::instance())
{ }

GUIAppEnv::~GUIAppEnv()
{
    delete m_printer;
    delete m_fontDatabase;
}

QPrinter *GUIAppEnv::printer()
{
    if (!m_printer)
        setUpPrinter();
    return m_printer;
}

// Replaces the printer object, so a pointer taken earlier from printer() is invalid afterwards,
// and page size and orientation start again from the new printer's defaults.
bool GUIAppEnv::setUpPrinter()
{
    delete m_printer;
    m_printer = new QPrinter(QPrinter::HighResolution);
    // No printer on the machine is a normal case: the object still serves the page set-up.
    m_printerFound = !m_printer->printerName().isEmpty();
    return m_printerFound;
}

void GUIAppEnv::loadApplicationFonts(const QString &folder)
{
    delete m_fontDatabase;
    // Made before the folder is checked, so fontDatabase() is not null after this call even when
    // the folder is missing.
    m_fontDatabase = new QFontDatabase;
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return;
    // The listing is unfiltered and so includes sub-folders; whatever yields no bytes is skipped
    // below.
    const QStringList entries = dir.entryList();
    for (const QString &entry : entries) {
        const QString path = dir.filePath(entry);
        // One byte more than allowed tells an oversized file apart; a cut font would be damaged.
        const QByteArray data = Velto::Util::readFileHead(path, maximumFontFileSize + 1);
        if (data.isEmpty())
            continue;
        // A file of exactly 500000 bytes is still loaded; one that fills all 500001 requested
        // bytes is skipped with a warning.
        if (data.size() > maximumFontFileSize) {
            qWarning().noquote() << QStringLiteral("Font file %1 is larger than %2 bytes and is not loaded")
                                        .arg(QDir::toNativeSeparators(path))
                                        .arg(maximumFontFileSize);
            continue;
        }
        // Registration is application-wide, so replacing m_fontDatabase does not unload fonts
        // added by an earlier call.
        QFontDatabase::addApplicationFontFromData(data);
    }
}

QPagedPaintDevice::PageSize GUIAppEnv::pageSize()
{
    // The cast relies on both enumerations numbering the paper sizes alike. Asking for the size
    // creates the printer if there is none yet.
    return static_cast<QPagedPaintDevice::PageSize>(printer()->pageLayout().pageSize().id());
}

void GUIAppEnv::setPageSize(QPagedPaintDevice::PageSize size)
{
    // Setting the current size again must not emit printOptionsChanged().
    if (size == pageSize())
        return;
    printer()->setPageSize(QPageSize(static_cast<QPageSize::PageSizeId>(size)));
    emit printOptionsChanged();
}

Velto::Global::Enums::PageOrientation GUIAppEnv::pageOrientation()
{
    return Velto::Global::Enums::convertPageOrientation(printer()->pageLayout().orientation());
}

void GUIAppEnv::setPageOrientation(Velto::Global::Enums::PageOrientation orientation)
{
    if (orientation == pageOrientation())
        return;
    printer()->setPageOrientation(Velto::Global::Enums::convertPageOrientation(orientation));
    emit printOptionsChanged();
}

bool GUIAppEnv::showSplashScreen()
{
    const QVariant value = userValue(showSplashScreenKey);
    return value.isValid() ? value.toBool() : true;
}

int GUIAppEnv::doubleClickInterval()
{
    // Zero means not read yet. Once another value is held, later changes in the store are not
    // seen.
    if (m_doubleClickInterval != 0)
        return m_doubleClickInterval;
    const QVariant value = userValue(doubleClickIntervalKey);
    m_doubleClickInterval = value.isValid() ? Velto::UIUtil::stringToInt(value.toString())
                                            : QGuiApplication::styleHints()->mouseDoubleClickInterval();
    return m_doubleClickInterval;
}

bool GUIAppEnv::showToolTips()
{
    // The separate flag is needed because both true and false are valid results, so m_toolTips
    // cannot show by itself whether it was read.
    if (!m_toolTipsRead) {
        m_toolTipsRead = true;
        const QVariant value = userValue(showToolTipsKey);
        m_toolTips = value.isValid() ? Velto::UIUtil::stringToBool(value.toString()) : true;
    }
    return m_toolTips;
}

QString GUIAppEnv::noticeHtml()
{
    QString html = m_noticeText;
    // Works on a copy, so noticeText() keeps the plain form. The match is case-sensitive: "(c)
    // Name" becomes "&copy; Name", while "(C)" stays.
    html.replace(QLatin1String("(c)"), QLatin1String("&copy;"));
    return html;
}

QString GUIAppEnv::languageCode()
{
    const QVariant value = userValue(languageCodeKey);
    return value.isValid() ? value.toString() : QStringLiteral("en");
}

void GUIAppEnv::setLanguageCode(const QString &code)
{
    // Without a user store the code is dropped. With one, the next languageCode() already returns
    // it, as nothing is cached.
    if (QSettings *store = Velto::Util::Settings::userSettings())
        store->setValue(languageCodeKey, code);
}

QString GUIAppEnv::languageShortCode()
{
    const QString code = languageCode();
    // "de_AT" gives "de"; a code of two characters or fewer is returned whole.
    return code.size() > 2 ? code.left(2) : code;
}

QStringList GUIAppEnv::languageCodes()
{
    const QString code = languageCode();
    // The list runs from the most specific code to the English fallback: "de_AT" gives "de_AT",
    // "de", "en", while "en_US" gives "en_US", "en".
    QStringList codes { code };
    if (code.size() > 2)
        codes.append(code.left(2));
    if (code.left(2) != QLatin1String("en"))
        codes.append(QStringLiteral("en"));
    codes.removeDuplicates();
    return codes;
}

} // namespace Velto::UIUtil
