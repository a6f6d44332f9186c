/*
 * Gives the program one object to ask for options, printer and language settings and program
 * folders, and keeps the recent files and the favourite clip-art folders itself. Options come from
 * the shared settings store, whose change signals are passed on, and the printer and language
 * calls are forwarded to the GUI environment. Both lists are read from the user settings on first
 * use and then changed in memory; cleanUp() writes them back, so it has to run while the user
 * settings still exist. Folder lookups walk the language codes and fall back to the unlocalised
 * folder.
 */
#include "app/env/appenv.h"

#include "app/env/recentfilesjumplist.h"
#include "app/folders/veltoinstallationinfo.h"
#include "document/core/docregistrysingleton.h"
#include "foundation/features/featuremanager.h"
#include "foundation/gui/guiappenv.h"
#include "foundation/io/fileutils.h"
#include "foundation/settings/installationinfo.h"
#include "foundation/settings/settings.h"
#include "foundation/settings/settingsvariablecontainersingleton.h"

#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QSettings>

namespace Velto::VeltoBase {

namespace {

using UIUtil::GUIAppEnv;
using UIUtil::SettingsVariableContainerSingleton;

const char recentFilesGroup[] = "RecentFiles";
const char favouritesGroup[] = "FavouriteClipart";
constexpr int guiSelectFeature = 200;

std::map<int, AppEnv::SettingsContainerFactory> &containerFactories()
{
    // Made on the first call, so a container can be registered before any environment exists. The
    // map is ordered by id, and so is the creation of the containers in initialise().
    static std::map<int, AppEnv::SettingsContainerFactory> factories;
    return factories;
}

// The settings store and the GUI environment are made before the environment, so they outlive it.
QObject *settingsStoreObject()
{
    GUIAppEnv::instance();
    return SettingsVariableContainerSingleton::instance();
}

QString attributeText(const QString &text)
{
    // Escapes ampersands, angle brackets and double quotes. The last matter because the values
    // stand between double quotes; a raw quote in a folder title would end the attribute early.
    return text.toHtmlEscaped();
}

} // namespace

RecentFilesJumpList::~RecentFilesJumpList() = default;

AppEnv::AppEnv()
    : UIUtil::SettingsVariableContainerProxy(settingsStoreObject())
    , OptionsUI::OptionsSettingsContainer(
          this, SettingsVariableContainerSingleton::instance()->definitionTable())
{
    auto *store = SettingsVariableContainerSingleton::instance();
    // variableChanged is overloaded by number, by text and by both, so each form needs its own
    // connection; qOverload picks the matching pair.
    connect(store, qOverload<int>(&SettingsVariableContainerSingleton::variableChanged), this,
        qOverload<int>(&AppEnv::variableChanged));
    connect(store, qOverload<const QString &>(&SettingsVariableContainerSingleton::variableChanged), this,
        qOverload<const QString &>(&AppEnv::variableChanged));
    connect(store, qOverload<int, const QString &>(&SettingsVariableContainerSingleton::variableChanged),
        this, qOverload<int, const QString &>(&AppEnv::variableChanged));
    connect(GUIAppEnv::instance(), &GUIAppEnv::printOptionsChanged, this, &AppEnv::printOptionsChanged);
}

AppEnv::~AppEnv()
{
    // The window options hold a pointer to this object, which would dangle after destruction.
    // Options installed by someone else in the meantime are left alone.
    if (VeltoWidgets::WindowOptions::installed() == this)
        VeltoWidgets::WindowOptions::install(nullptr);
}

AppEnv *AppEnv::instance()
{
    // Creation and initialisation are separate steps: initialise() runs code that calls instance()
    // again, and that nested call must find the object instead of making a second one.
    if (!existingInstance())
        createInstance()->initialise();
    return existingInstance();
}

void AppEnv::initialise()
{
    // Stage 1 asks the environment itself for the language, so it runs once the instance is known.
    initDefaults(1);
    // The main windows follow the general options from now on.
    VeltoWidgets::WindowOptions::install(this);
    // Creates the containers registered so far; later ones are created by
    // registerSettingsContainer() itself.
    for (const auto &entry : containerFactories())
        createSettingsContainer(entry.first, entry.second);
    connect(DocLib::DocRegistrySingleton::instance(), &DocLib::DocRegistrySingleton::docUnregistered, this,
        &AppEnv::deleteAutoSaveFile);
}

void AppEnv::registerSettingsContainer(int containerId, SettingsContainerFactory factory)
{
    // Stored even when the environment already exists. Registering an id again replaces both the
    // factory and, in a live environment, the container, so a pointer from settingsContainer()
    // must not be kept across that.
    containerFactories()[containerId] = factory;
    if (AppEnv *env = existingInstance())
        env->createSettingsContainer(containerId, factory);
}

void AppEnv::createSettingsContainer(int containerId, const SettingsContainerFactory &factory)
{
    // An empty std::function would throw when called; its id simply gets no container.
    if (!factory)
        return;
    m_containers[containerId] = factory(this, SettingsVariableContainerProxy::definitionTable());
}

UIUtil::SettingsContainer *AppEnv::settingsContainer(int containerId) const
{
    // Uses find() because operator[] would add an empty entry for an unknown id. The map keeps
    // ownership of what is returned.
    const auto it = m_containers.find(containerId);
    return it != m_containers.end() ? it->second.get() : nullptr;
}

void AppEnv::cleanUp()
{
    // The recent files are written only if they changed, the favourites whenever they were loaded.
    saveAll();
    saveRecentFiles();
    saveFavouriteFolders();
}

// GUIAppEnvIF

QPrinter *AppEnv::printer()
{
    // From here to languageCodes() nothing is stored in this class: each call goes to GUIAppEnv,
    // so a value set through either object is seen through both.
    return GUIAppEnv::instance()->printer();
}

QFontDatabase *AppEnv::fontDatabase()
{
    return GUIAppEnv::instance()->fontDatabase();
}

bool AppEnv::setUpPrinter()
{
    return GUIAppEnv::instance()->setUpPrinter();
}

void AppEnv::loadApplicationFonts(const QString &folder)
{
    GUIAppEnv::instance()->loadApplicationFonts(folder);
}

bool AppEnv::hasPrinter()
{
    return GUIAppEnv::instance()->hasPrinter();
}

QPagedPaintDevice::PageSize AppEnv::pageSize()
{
    return GUIAppEnv::instance()->pageSize();
}

void AppEnv::setPageSize(QPagedPaintDevice::PageSize size)
{
    GUIAppEnv::instance()->setPageSize(size);
}

Velto::Global::Enums::PageOrientation AppEnv::pageOrientation()
{
    return GUIAppEnv::instance()->pageOrientation();
}

void AppEnv::setPageOrientation(Velto::Global::Enums::PageOrientation orientation)
{
    GUIAppEnv::instance()->setPageOrientation(orientation);
}

bool AppEnv::showSplashScreen()
{
    return GUIAppEnv::instance()->showSplashScreen();
}

int AppEnv::doubleClickInterval()
{
    return GUIAppEnv::instance()->doubleClickInterval();
}

bool AppEnv::showToolTips()
{
    return GUIAppEnv::instance()->showToolTips();
}

QString AppEnv::noticeText()
{
    return GUIAppEnv::instance()->noticeText();
}

void AppEnv::setNoticeText(const QString &text)
{
    GUIAppEnv::instance()->setNoticeText(text);
}

QString AppEnv::noticeHtml()
{
    return GUIAppEnv::instance()->noticeHtml();
}

QString AppEnv::variantName()
{
    return GUIAppEnv::instance()->variantName();
}

void AppEnv::setVariantName(const QString &text)
{
    GUIAppEnv::instance()->setVariantName(text);
}

QString AppEnv::productTitle()
{
    return GUIAppEnv::instance()->productTitle();
}

void AppEnv::setProductTitle(const QString &text)
{
    GUIAppEnv::instance()->setProductTitle(text);
}

QString AppEnv::languageCode()
{
    return GUIAppEnv::instance()->languageCode();
}

void AppEnv::setLanguageCode(const QString &code)
{
    GUIAppEnv::instance()->setLanguageCode(code);
}

QString AppEnv::languageShortCode()
{
    return GUIAppEnv::instance()->languageShortCode();
}

QStringList AppEnv::languageCodes()
{
    return GUIAppEnv::instance()->languageCodes();
}

// Program folders

QString AppEnv::defaultProgramFolder() const
{
    return QDir::toNativeSeparators(Util::InstallationInfo::programInstallFolder());
}

QString AppEnv::defaultDictionariesFolder() const
{
    return VeltoUtil::VeltoInstallationInfo::dictionariesFolder();
}

QString AppEnv::defaultFontsFolder() const
{
    return VeltoUtil::VeltoInstallationInfo::fontsFolder();
}

QString AppEnv::defaultShapesFolder() const
{
    return VeltoUtil::VeltoInstallationInfo::shapesFolder();
}

QString AppEnv::defaultDocumentationFolder(bool *found)
{
    // The translated word is used as a real folder name, so a translation of "Manual" must match
    // the folder on disk, or the lookup moves on to the next language code.
    return localizedFolder(VeltoUtil::VeltoInstallationInfo::documentationFolder(),
        tr("Manual", "manual folder name localized"), found);
}

QString AppEnv::defaultAnimationsFolder(bool *found)
{
    return localizedFolder(VeltoUtil::VeltoInstallationInfo::documentationFolder(),
        tr("Demos", "demos folder name localized"), found);
}

QString AppEnv::defaultTipsFolder(bool *found)
{
    return localizedFolder(VeltoUtil::VeltoInstallationInfo::documentationFolder(),
        tr("Tips", "tips folder name localized"), found);
}

QString AppEnv::gettingStartedFolder(bool *found)
{
    return localizedFolder(VeltoUtil::VeltoInstallationInfo::examplesFolder(),
        tr("Getting Started", "getting started folder name localized"), found);
}

QString AppEnv::defaultSubjectDictionariesFolder(bool *found)
{
    // With an empty name the language folder itself is the result, for example "<base>/en_gb/".
    return localizedFolder(VeltoUtil::VeltoInstallationInfo::subjectDictionariesFolder(), QString(), found);
}

QString AppEnv::helpViewerPath() const
{
    // Always the viewer built with the running program: a path from the settings could start anything.
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + QLatin1String("/HelpViewer"));
}

QString AppEnv::translationsFolder() const
{
    // QDir works with forward slashes, so the path is converted on the way in and back to the
    // platform's form on the way out.
    return QDir::toNativeSeparators(QDir(QDir::fromNativeSeparators(mainProgramFolder()))
                                        .absoluteFilePath(QStringLiteral("Translations")));
}

QString AppEnv::localizedFolder(const QString &base, const QString &name, bool *found)
{
    // Set to false first, so the caller can tell the plain base folder returned at the end from a
    // real match.
    if (found)
        *found = false;
    const QString basePath = QDir::fromNativeSeparators(base);
    if (Util::folderExists(basePath)) {
        const QStringList codes = languageCodes();
        for (const QString &code : codes) {
            // A code is one folder name; anything that would climb out of the base is not one.
            if (code.isEmpty() || code.contains(QLatin1Char('/')) || code.contains(QLatin1Char('\\'))
                || code.startsWith(QLatin1Char('.')))
                continue;
            // A fresh QDir for each code: when cd(code) works but cd(name) fails, the object
            // already stands in the language folder, and the next code would be looked up there.
            // With the codes "en_gb" and "en" and only "en/Manual" present, the second round finds
            // it.
            QDir dir(basePath);
            if (!dir.cd(code) || (!name.isEmpty() && !dir.cd(name)))
                continue;
            if (found)
                *found = true;
            return QDir::toNativeSeparators(dir.absolutePath() + QLatin1Char('/'));
        }
    }
    return QDir::toNativeSeparators(basePath);
}

// Recent files

void AppEnv::loadRecentFiles()
{
    // Set before the settings are checked, so a missing store gives an empty list once and is not
    // asked again at every access.
    m_recentFilesLoaded = true;
    m_recentFiles.clear();
    QSettings *user = Util::Settings::userSettings();
    if (!user)
        return;
    user->beginGroup(QLatin1String(recentFilesGroup));
    QStringList keys = user->childKeys();
    // Keys are sorted as text, which is also number order only because saveRecentFiles() pads
    // them: "File02" comes before "File10", while "File2" would come after it.
    keys.sort();
    for (const QString &key : qAsConst(keys)) {
        const QString file = user->value(key).toString();
        if (file.isEmpty())
            continue;
        if (m_recentFiles.contains(file)) {
            // A dropped duplicate marks the list as changed, so the next save rewrites the stored
            // group without it.
            m_recentFilesModified = true;
            continue;
        }
        // A hand-edited store may hold any number of keys; the list never grows beyond its size.
        if (m_recentFiles.size() == maximumRecentFiles) {
            m_recentFilesModified = true;
            break;
        }
        m_recentFiles.append(file);
    }
    // The loop above leaves with break rather than return so that this is reached; a group left
    // open would prefix later keys on the same settings object.
    user->endGroup();
}

void AppEnv::addRecentFile(const QString &path)
{
    // Loading clears the list, so it must happen before the change; a later first load would
    // discard the new entry.
    if (!m_recentFilesLoaded)
        loadRecentFiles();
    const QString file = QDir::toNativeSeparators(path);
    // Removing before prepending moves a known file to the front instead of listing it twice:
    // adding C to A, B, C gives C, A, B. The conversion to native separators makes both spellings
    // of a path compare equal on Windows.
    m_recentFiles.removeAll(file);
    m_recentFiles.prepend(file);
    while (m_recentFiles.size() > maximumRecentFiles)
        m_recentFiles.removeLast();
    m_recentFilesModified = true;
}

void AppEnv::removeRecentFile(const QString &path)
{
    if (!m_recentFilesLoaded)
        loadRecentFiles();
    m_recentFiles.removeAll(QDir::toNativeSeparators(path));
    m_recentFilesModified = true;
}

void AppEnv::clearRecentFiles()
{
    m_recentFiles.clear();
    // Counts as loaded although nothing was read, so no later call brings the old entries back.
    m_recentFilesLoaded = true;
    if (QSettings *user = Util::Settings::userSettings())
        user->remove(QLatin1String(recentFilesGroup));
    // The stored group is already gone, but the flag makes the next save hand the empty list to
    // the jump list too.
    m_recentFilesModified = true;
}

QStringList AppEnv::recentFiles()
{
    if (!m_recentFilesLoaded)
        loadRecentFiles();
    return m_recentFiles;
}

QString AppEnv::recentFilesXml()
{
    QString xml;
    const QStringList files = recentFiles();
    // Gives one element per line, newest first, without a root element; whoever writes the
    // document has to supply one.
    for (const QString &file : files)
        xml += QStringLiteral("<RecentFile name=\"%1\" />\n").arg(attributeText(file));
    return xml;
}

bool AppEnv::restoreRecentFiles(const QDomDocument *document)
{
    // A null document leaves the current list alone, while one without matching elements empties
    // it and still counts as restored.
    if (!document)
        return false;
    m_recentFiles.clear();
    m_recentFilesLoaded = true;
    const QDomNodeList elements = document->elementsByTagName(QStringLiteral("RecentFile"));
    // The limit counts the files kept, so empty names and duplicates do not use up places.
    for (int i = 0; i < elements.count() && m_recentFiles.size() < maximumRecentFiles; ++i) {
        const QString file
            = QDir::toNativeSeparators(elements.at(i).toElement().attribute(QStringLiteral("name")));
        // The file lists newest first, so the restored list keeps its order.
        if (!file.isEmpty() && !m_recentFiles.contains(file))
            m_recentFiles.append(file);
    }
    m_recentFilesModified = true;
    return true;
}

void AppEnv::saveRecentFiles()
{
    // Loading may itself mark the list as changed, when it dropped duplicates or surplus entries,
    // so it comes before the test below.
    if (!m_recentFilesLoaded)
        loadRecentFiles();
    if (!m_recentFilesModified)
        return;
    if (QSettings *user = Util::Settings::userSettings()) {
        // The whole group goes first, so files removed from the list do not come back.
        user->remove(QLatin1String(recentFilesGroup));
        user->beginGroup(QLatin1String(recentFilesGroup));
        // The number is padded to two digits, so index 0 gives "File01" and index 9 "File10", the
        // order in which loadRecentFiles() sorts them.
        for (int i = 0; i < m_recentFiles.size(); ++i)
            user->setValue(QStringLiteral("File%1").arg(i + 1, 2, 10, QLatin1Char('0')), m_recentFiles.at(i));
        user->endGroup();
    }
    // Reached only when the list changed; mid() copes with a list shorter than the limit.
    if (m_jumpList)
        m_jumpList->setRecentFiles(m_recentFiles.mid(0, jumpListFiles));
    m_recentFilesModified = false;
}

void AppEnv::setJumpList(std::unique_ptr<RecentFilesJumpList> jumpList)
{
    // Takes ownership and destroys the previous jump list. The new one gets its files at the next
    // save that has changes.
    m_jumpList = std::move(jumpList);
}

// Favourite clip-art folders

void AppEnv::loadFavouriteFolders()
{
    m_favouritesLoaded = true;
    m_favouriteFolders.clear();
    m_favouriteTitles.clear();
    QSettings *user = Util::Settings::userSettings();
    if (!user)
        return;
    user->beginGroup(QLatin1String(favouritesGroup));
    // Reads numbered pairs until one half is missing, so a gap ends the list: with pairs 1 and 3
    // stored, only pair 1 is read. Taking both halves or neither keeps the two lists the same
    // length, which the other methods rely on when they use one index for both.
    for (int i = 1;; ++i) {
        const QString folderKey = QStringLiteral("Folder%1").arg(i);
        const QString titleKey = QStringLiteral("Title%1").arg(i);
        if (!user->contains(folderKey) || !user->contains(titleKey))
            break;
        m_favouriteFolders.append(user->value(folderKey).toString());
        m_favouriteTitles.append(user->value(titleKey).toString());
    }
    user->endGroup();
}

void AppEnv::addFavouriteFolder(const QString &folder, const QString &title)
{
    // A pair with an empty half is ignored. Duplicates are accepted, and the new pair stays in
    // memory until the next save.
    if (folder.isEmpty() || title.isEmpty())
        return;
    if (!m_favouritesLoaded)
        loadFavouriteFolders();
    m_favouriteFolders.append(folder);
    m_favouriteTitles.append(title);
}

QStringList AppEnv::favouriteFolders()
{
    if (!m_favouritesLoaded)
        loadFavouriteFolders();
    return m_favouriteFolders;
}

QStringList AppEnv::favouriteTitles()
{
    if (!m_favouritesLoaded)
        loadFavouriteFolders();
    return m_favouriteTitles;
}

void AppEnv::clearFavouriteFolders()
{
    m_favouriteFolders.clear();
    m_favouriteTitles.clear();
    // Must be set before the save below, which returns at once for lists that are not loaded.
    m_favouritesLoaded = true;
    saveFavouriteFolders();
}

QString AppEnv::favouriteFoldersXml()
{
    // This call also loads the titles, so m_favouriteTitles can be indexed directly in the loop.
    const QStringList folders = favouriteFolders();
    QString xml;
    for (int i = 0; i < folders.size(); ++i) {
        xml += QStringLiteral("<FavouriteClipartFolder name=\"%1\"").arg(attributeText(folders.at(i)))
            + QStringLiteral(" title=\"%1\" />\n").arg(attributeText(m_favouriteTitles.at(i)));
    }
    return xml;
}

bool AppEnv::restoreFavouriteFolders(const QDomDocument *document)
{
    if (!document)
        return false;
    // Replaces rather than merges, and the stored group is emptied at once. The restored pairs
    // reach the store with the next save; elements without a name or a title are dropped by
    // addFavouriteFolder().
    clearFavouriteFolders();
    const QDomNodeList elements = document->elementsByTagName(QStringLiteral("FavouriteClipartFolder"));
    for (int i = 0; i < elements.count(); ++i) {
        const QDomElement element = elements.at(i).toElement();
        addFavouriteFolder(
            element.attribute(QStringLiteral("name")), element.attribute(QStringLiteral("title")));
    }
    return true;
}

void AppEnv::saveFavouriteFolders()
{
    // Lists never loaded cannot have changed, and writing them now would replace the stored
    // favourites with nothing.
    if (!m_favouritesLoaded)
        return;
    QSettings *user = Util::Settings::userSettings();
    if (!user)
        return;
    // Removes the old pairs first: after shrinking from three folders to two, "Folder3" and
    // "Title3" would otherwise remain and be read again.
    user->remove(QLatin1String(favouritesGroup));
    user->beginGroup(QLatin1String(favouritesGroup));
    for (int i = 0; i < m_favouriteFolders.size(); ++i) {
        // Numbers start at 1, as loadFavouriteFolders() expects. Only the stored text gets native
        // separators; the list in memory keeps the path as it was given.
        user->setValue(
            QStringLiteral("Folder%1").arg(i + 1), QDir::toNativeSeparators(m_favouriteFolders.at(i)));
        user->setValue(QStringLiteral("Title%1").arg(i + 1), m_favouriteTitles.at(i));
    }
    user->endGroup();
}

bool AppEnv::allowGUISelect() const
{
    // The feature allows the choice for everyone; without it the user's own setting decides, and a
    // missing store or key means no.
    if (FeatureMan::FeatureManager::isFeatureEnabled(guiSelectFeature))
        return true;
    const QSettings *user = Util::Settings::userSettings();
    return user && user->value(QStringLiteral("AllowGUISelect"), false).toBool();
}

void AppEnv::deleteAutoSaveFile(const QString &file)
{
    // Runs whenever a document is unregistered. With auto-saving to a folder turned on the file is
    // kept, and an empty name means there is nothing to delete.
    if (file.isEmpty() || autoSaveToFolder())
        return;
    Util::removeFileIfExists(file);
}

} // namespace Velto::VeltoBase
