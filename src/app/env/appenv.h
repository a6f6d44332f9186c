#pragma once

#include "app/options/optionssettingscontainer.h"
#include "foundation/gui/guiappenvif.h"
#include "foundation/kernel/singleton.h"
#include "foundation/settings/settingsvariablecontainerproxy.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>

class QDomDocument;

namespace Velto::VeltoBase {

class RecentFilesJumpList;

// The process-wide application environment: the general options (it is their container), the
// settings containers of the other modules, the GUI application environment's facts, the default
// program folders, the recent files and the favourite clip-art folders. It also deletes the autosave
// file of each document that closes, unless autosave copies are kept in the autosave folder.
//
// Other modules' containers come from factories each module registers at start-up; the environment
// builds them on its own settings proxy and keeps them, and a module finds its container by id.
class AppEnv : public QObject,
               public UIUtil::SettingsVariableContainerProxy,
               public Util::SingletonOf<AppEnv>,
               public UIUtil::GUIAppEnvIF,
               public OptionsUI::OptionsSettingsContainer
{
    Q_OBJECT
    friend class Util::SingletonOf<AppEnv>;

public:
    static constexpr int maximumRecentFiles = 30;
    static constexpr int jumpListFiles = 5;

    using SettingsContainerFactory = std::function<std::unique_ptr<UIUtil::SettingsContainer>(
        Util::VariableContainer *values, Util::VariableDefTable *definitions)>;

    ~AppEnv() override;

    // The environment, made and initialised on first use.
    static AppEnv *instance();

    // Adds a module's settings container, built now when the environment exists, else when it is made.
    static void registerSettingsContainer(int containerId, SettingsContainerFactory factory);
    UIUtil::SettingsContainer *settingsContainer(int containerId) const;
    template <class T> T *settingsContainer(int containerId) const
    {
        return dynamic_cast<T *>(settingsContainer(containerId));
    }

    // Saves the settings, the recent files and the favourite folders.
    void cleanUp() override;

    // GUIAppEnvIF, forwarded to the GUI application environment.
    QPrinter *printer() override;
    QFontDatabase *fontDatabase() override;
    bool setUpPrinter() override;
    void loadApplicationFonts(const QString &folder) override;
    bool hasPrinter() override;
    QPagedPaintDevice::PageSize pageSize() override;
    void setPageSize(QPagedPaintDevice::PageSize size) override;
    Velto::Global::Enums::PageOrientation pageOrientation() override;
    void setPageOrientation(Velto::Global::Enums::PageOrientation orientation) override;
    bool showSplashScreen() override;
    int doubleClickInterval() override;
    bool showToolTips() override;
    QString noticeText() override;
    void setNoticeText(const QString &text) override;
    QString noticeHtml() override;
    QString variantName() override;
    void setVariantName(const QString &text) override;
    QString productTitle() override;
    void setProductTitle(const QString &text) override;
    QString languageCode() override;
    void setLanguageCode(const QString &code) override;
    QString languageShortCode() override;
    QStringList languageCodes() override;

    // Program folders, native separators: the defaults of the general options' folder settings. The
    // localized ones are the first "<base>/<language code>/<name>" that exists over the language codes;
    // else the base, and `found` is false.
    QString defaultProgramFolder() const;
    QString defaultDictionariesFolder() const;
    QString defaultFontsFolder() const;
    QString defaultShapesFolder() const;
    QString defaultDocumentationFolder(bool *found = nullptr);
    QString defaultAnimationsFolder(bool *found = nullptr);
    QString defaultTipsFolder(bool *found = nullptr);
    QString gettingStartedFolder(bool *found = nullptr);
    QString defaultSubjectDictionariesFolder(bool *found = nullptr);
    QString helpViewerPath() const;
    QString translationsFolder() const;
    QString localizedFolder(const QString &base, const QString &name, bool *found);

    // Recent files, most recent first, at most thirty, native separators.
    void addRecentFile(const QString &path);
    void removeRecentFile(const QString &path);
    void clearRecentFiles();
    QStringList recentFiles();
    QString recentFilesXml();
    // Replaces the list by the "RecentFile" elements in their document order; false for no document.
    bool restoreRecentFiles(const QDomDocument *document);
    // Writes a changed list ("RecentFiles/File01" ...), replacing the whole group, and updates the jump list.
    void saveRecentFiles();
    // The jump list that receives the recent files; the environment owns it. None on Linux.
    void setJumpList(std::unique_ptr<RecentFilesJumpList> jumpList);

    // Favourite clip-art folders and their titles, parallel lists.
    void addFavouriteFolder(const QString &folder, const QString &title);
    QStringList favouriteFolders();
    QStringList favouriteTitles();
    void clearFavouriteFolders();
    QString favouriteFoldersXml();
    bool restoreFavouriteFolders(const QDomDocument *document);
    void saveFavouriteFolders();

    // Whether the user may choose the user-interface style (feature 200, else "AllowGUISelect").
    bool allowGUISelect() const;

public slots:
    // Deletes a closed document's autosave copy, unless copies are kept in the autosave folder.
    void deleteAutoSaveFile(const QString &file);

signals:
    void variableChanged(int containerId);
    void variableChanged(const QString &name);
    void variableChanged(int containerId, const QString &name);
    void printOptionsChanged();

private:
    AppEnv();
    void initialise();
    void createSettingsContainer(int containerId, const SettingsContainerFactory &factory);
    void loadRecentFiles();
    void loadFavouriteFolders();

    std::map<int, std::unique_ptr<UIUtil::SettingsContainer>> m_containers;
    std::unique_ptr<RecentFilesJumpList> m_jumpList;
    QStringList m_favouriteFolders;
    QStringList m_favouriteTitles;
    QStringList m_recentFiles;
    bool m_recentFilesLoaded = false;
    bool m_recentFilesModified = false;
    bool m_favouritesLoaded = false;
};

} // namespace Velto::VeltoBase
