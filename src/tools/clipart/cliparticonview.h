#pragma once

#include "widgets/images/imagecache.h"

#include <QDir>
#include <QImage>
#include <QListWidget>
#include <QStringList>

#include <memory>

class QFileInfo;
class QTranslator;

namespace Velto::ClipartView {

// One entry of the clip-art view: a picture, shape, other file or folder.
class ClipartIconViewItem : public QListWidgetItem
{
public:
    ClipartIconViewItem(const QIcon &icon, const QString &text, QListWidget *view);

    // Absolute path of the file or folder shown.
    QString path;
};

// The icon view of one clip-art folder (or of a list of files handed to it): pictures as themselves,
// other files by type, folders as previews of their first pictures, with names translated per folder.
// Pictures leave by drag and drop as file URLs. Folders are outside input: pictures are measured before
// they are decoded and decoded at the size they are shown.
//
// Reading and building run in the GUI thread and process events after each entry, so the user can
// abort; a newer request (another folder, a rebuild) ends an older one at its next entry.
class ClipartIconView : public QListWidget
{
    Q_OBJECT

public:
    // Pictures larger than this on a side are not decoded.
    static constexpr int maximumPictureSide = 16384;
    // Name translation files larger than this are ignored.
    static constexpr qint64 maximumTranslationFileSize = 16 * 1024 * 1024;

    ClipartIconView(QWidget *parent, const QString &language);
    ~ClipartIconView() override;

    QString dirPath() const { return m_dirPath; }
    QStringList fileNames() const { return m_names; }
    QSize fileIconSize() const { return m_iconSize; }
    // Rebuild the items whenever a display setting changes (the browser sets it while it is shown).
    void setAutoRefresh(bool autoRefresh) { m_autoRefresh = autoRefresh; }
    bool autoRefresh() const { return m_autoRefresh; }

    QStringList mimeTypes() const override;

    // Builds the item of one path and adds it; null when the path gets no item.
    ClipartIconViewItem *addItemForFile(const QString &path);
    // The picture of one entry; `isPicture` (may be null) tells whether it shows the file itself.
    QImage filePicture(const QFileInfo &file, bool *isPicture);
    // Picture formats that can be read, and the program's shape files.
    bool isPictureSuffix(const QString &suffix) const;

signals:
    void refreshStarted();
    void refreshEnded();
    void dirPathChanged(const QString &opath, const QString &npath);

public slots:
    void clear();
    void refresh();
    void stopRefresh();
    void setFileIconSize(const QSize &size);
    void setDirPath(const QString &path, bool forceReread);
    void setDirPath(const QString &path);
    void setFileNames(const QStringList &names);
    void addFileName(const QString &path);
    void setMaxNoImages(int count);
    void setMaxTextLength(int length);
    void setTranslate(bool translate);
    void setLanguage(const QString &language);
    void setShowFileNames(bool show);
    void setShowFileExtensions(bool show);

protected:
    QMimeData *mimeData(const QList<QListWidgetItem *> items) const override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private slots:
    virtual void handleDoubleClicked(QListWidgetItem *item);

private:
    QStringList clipartCategoryFolders(const QString &path) const;
    bool isClipartRoot(const QString &path) const;
    void loadTranslations(const QDir &folder);
    void loadThumbnails(const QDir &folder);
    QImage readPicture(const QString &path, const QSize &bound) const;
    // Decodes the pictures among names[from, to) that no thumbnail stands for, on every core, for
    // filePicture to take.
    void decodeAhead(const QStringList &names, int from, int to);
    QImage typePicture(const QString &name) const;
    QPixmap folderPreview(const QFileInfo &folder);
    QString displayText(const QFileInfo &file, bool isPicture) const;
    void rebuildIfAuto();

    QSize m_iconSize { 50, 50 };
    QString m_dirPath;
    bool m_sortNames = true;
    QStringList m_names;
    bool m_translate = true;
    QString m_language;
    bool m_showFileNames = true;
    bool m_showFileExtensions = true;
    bool m_autoRefresh = false;
    int m_maxNoImages = 4;
    int m_maxTextLength = 255;
    std::unique_ptr<QTranslator> m_translator;
    QString m_translatorFolder;
    bool m_translatorFolderSet = false;
    UIUtil::ImageCache m_thumbnails;
    QString m_thumbnailFolder;
    bool m_thumbnailFolderSet = false;
    QStringList m_imageFormats;
    QHash<QString, QImage> m_typePictures;
    // Pictures decoded ahead of their items, by absolute path.
    QHash<QString, QImage> m_decoded;
    bool m_stopRequest = false;
    // Counts requests; a running read or rebuild ends when a newer one has started.
    quint64 m_request = 0;
    bool m_inDoubleClick = false;
    bool m_doubleClickHandled = false;
};

} // namespace Velto::ClipartView
