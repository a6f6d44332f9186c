#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>

class QAction;
class QBoxLayout;
class QMenu;
class QToolButton;

namespace Velto::ClipartView {

class ClipartIconView;

// The clip-art browser of a window's clip-art dock: a strip of tool buttons beside (dock left or
// right) or above (elsewhere) the icon view of one folder. It owns the navigation around the view
// (up, open, back and forward with the scroll row, favourites), zoom, refresh and stop, and the find
// button; the search itself runs in the manager, which feeds the hits to addFileName.
//
// While the folder restriction is on, every change of folder passes one gate: the folder must lie in
// one of the allowed folders.
class ClipartViewWidget : public QWidget
{
    Q_OBJECT

public:
    // The buttons in the order they stand.
    enum Button
    {
        ZoomInButton,
        ZoomOutButton,
        RefreshButton,
        UpFolderButton,
        OpenFolderButton,
        BackButton,
        ForwardButton,
        SettingsButton,
        FindButton,
        PainterButton,
        FavouritesButton,
        ButtonCount
    };

    ClipartViewWidget(QWidget *parent, Qt::DockWidgetArea area);
    ~ClipartViewWidget() override;

    // Null for a button that does not exist (the painter without the paint tool).
    QToolButton *button(Button which) const { return m_buttons[std::size_t(which)]; }
    ClipartIconView *iconView() const { return m_view; }
    QMenu *favouritesMenu() const { return m_favouritesMenu; }
    QBoxLayout *buttonLayout() const { return m_buttonLayout; }

    // The icon view's current folder.
    QString dirPath() const;
    // The folders the restriction keeps the browser in, and each below them.
    void setRestrictFolders(const QStringList &folders);
    QStringList restrictFolders() const { return m_allowedFolders; }
    bool isRestricted() const { return m_restricted; }
    // The gate every change of folder passes.
    bool isFolderAllowed(const QString &path) const;
    bool isBusyFinding() const { return m_busyFinding; }
    bool isBusyRefreshing() const { return m_busyRefreshing; }
    QStringList backPaths() const { return m_backPaths; }
    QStringList forwardPaths() const { return m_forwardPaths; }

    void setVisible(bool visible) override;

    // The text last searched for; the manager reads and writes it.
    QString findText;

signals:
    void settingsClicked();
    void findToggled(bool on);
    void stopFindClicked();
    void pathChanged(const QString &path);
    void openScribble();
    void visibilityChanged(bool visible);
    void titleChanged(const QString &title);

public slots:
    void init(Qt::DockWidgetArea area);
    void refresh();
    void upFolder();
    void openFolder();
    void back();
    void forward();
    void addBack(const QString &path);
    void addForward(const QString &path);
    void handleDirPathChanged(const QString &opath, const QString &npath);
    void handleRefreshStarted();
    void handleRefreshEnded();
    void setBusyFinding(bool busy);
    void setBusyRefreshing(bool busy);
    void find(bool checked);
    void settings();
    void openScribbleClicked();
    void zoomIn();
    void zoomOut();

    void setDirPath(const QString &path, bool forceReread);
    void setDirPath(const QString &path);
    void setRestrictFolder(bool restricted);

    void addCurrentDirToFavourites();
    void clearFavouritesMenu();
    void favourites();
    void openFavourite(QAction *action);

    void clear();
    void setFileNames(const QStringList &names);
    void addFileName(const QString &path);
    void setMaxNoImages(int count);
    void setMaxTextLength(int length);
    void setTranslate(bool translate);
    void setLanguage(const QString &language);
    void setShowFileNames(bool show);
    void setShowFileExtensions(bool show);
    void setFileIconSize(int size);
    void setAutoRefresh(bool autoRefresh);
    // The browser offers no file operations: the option is kept for the settings only.
    void setFileOperationsEnabled(bool enabled);

private:
    QToolButton *makeButton(Button which);
    void rebuildFavouritesMenu();
    void updateFavouriteStates();
    void updateHistoryButtons();
    void applyFolderRestriction();
    void setRefreshLook(bool stop);
    void setFindLook(bool stop);
    int topRow() const;
    void scrollToRow(int row);
    // Moves the view through the history; `from` gives up its last entry, `to` receives the current.
    void travel(QStringList &fromPaths, QList<int> &fromRows, QStringList &toPaths, QList<int> &toRows);

    ClipartIconView *m_view = nullptr;
    std::array<QToolButton *, ButtonCount> m_buttons {};
    QBoxLayout *m_mainLayout = nullptr;
    QBoxLayout *m_buttonLayout = nullptr;
    bool m_busyFinding = false;
    bool m_busyRefreshing = false;
    QStringList m_backPaths;
    QList<int> m_backRows;
    QStringList m_forwardPaths;
    QList<int> m_forwardRows;
    bool m_skipNextHistoryEntry = false;
    QMenu *m_favouritesMenu = nullptr;
    QStringList m_menuPaths;
    QStringList m_menuTitles;
    QStringList m_allowedFolders;
    bool m_restricted = false;
};

} // namespace Velto::ClipartView
