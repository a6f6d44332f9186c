#pragma once

#include <QByteArray>
#include <QFileDialog>
#include <QString>

class QUrl;

namespace Velto::UIUtil {

// The program's file choosers. Each shows the platform's dialog or, when the caller asks for a
// restricted one, this dialog, which keeps the user inside the folder tree it started in.
// A FileDialogScript in force answers instead of any dialog.
class FileDialog : public QFileDialog
{
    Q_OBJECT

public:
    FileDialog(QWidget *parent, const QString &caption, const QString &directory, const QString &filter);

    // The modal save chooser. `dir` is cleaned first; `selectedFilter` (may be null) preselects a
    // filter and receives the chosen one when a file was chosen. Options: 1 folders only, 2 keep
    // symbolic links, 4 no overwrite confirmation. Result: the chosen name, empty on cancel.
    static QString getSaveFileName(bool restricted, QWidget *parent, const QString &caption,
        const QString &dir, const QString &filter, QString *selectedFilter = nullptr,
        QFileDialog::Options options = {});
    // The modal open chooser for one existing file; arguments and result as the save chooser's
    // (`dir` is taken as given).
    static QString getOpenFileName(bool restricted, QWidget *parent, const QString &caption,
        const QString &dir, const QString &filter, QString *selectedFilter = nullptr,
        QFileDialog::Options options = {});
    // The folder chooser. The program's dialog returns the folder with "/" at the end.
    static QString getExistingDirectory(bool restricted, QWidget *parent, const QString &caption,
        const QString &dir, QFileDialog::Options options = QFileDialog::ShowDirsOnly);
    // The platform's address chooser started in the local folder `dir`; the chosen address as text.
    static QString getOpenFileUrl(QWidget *parent, const QString &caption, const QString &dir,
        const QString &filter, QString *selectedFilter = nullptr, QFileDialog::Options options = {},
        const QStringList &supportedSchemes = QStringList());
    // A save chooser with the filters of the image formats the toolkit can write. A name without a
    // known extension gets the chosen filter's extension appended (the suffix test counts case).
    static QString getSaveImageFileName(
        bool restricted, QWidget *parent, const QString &caption, const QString &dir);
    // The same; "gif" or "mng" as `format` puts that filter first. `chosenExtension` (may be null)
    // receives the chosen filter's extension when a name was chosen and had no known extension.
    static QString getSaveImageFileName(bool restricted, const QString &format, QString *chosenExtension,
        QWidget *parent, const QString &caption, const QString &dir);
    // The image filter list ("...;;...") for `format` (empty, "gif" or "mng").
    static QString imageFilterList(const QString &format);

    // The whole resource at `url` in memory, fetched under a progress dialog (`labelText` replaces its
    // default label when not empty). `ok` and `errorMessage` (may be null) receive the outcome; a
    // failed download gives no bytes. Shows no message box of its own.
    static QByteArray downloadUrl(const QUrl &url, QWidget *parent, bool *ok = nullptr,
        QString *errorMessage = nullptr, const QString &labelText = QString());
    // downloadUrl, then the bytes written as the whole of `fileName`. True only when both succeeded;
    // otherwise `errorMessage` (may be null) says what went wrong.
    static bool downloadToFile(
        const QUrl &url, const QString &fileName, QWidget *parent, QString *errorMessage = nullptr);

    // Lets code below this module reach the choosers (foundation's SaveFileHook). Called at start-up.
    static void installHooks();

    // Browsing stays inside `folder` and its subfolders from now on.
    void restrictTo(const QString &folder);
    bool isRestricted() const { return m_restricted; }
    QString rootFolder() const { return m_rootFolder; }
    QString lastAllowedFolder() const { return m_lastAllowedFolder; }

private slots:
    void handleDirEntered(const QString &dir);

private:
    bool m_restricted = false;
    bool m_returning = false;
    QString m_rootFolder;
    QString m_lastAllowedFolder;
};

} // namespace Velto::UIUtil
