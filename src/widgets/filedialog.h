#pragma once

#include <QFileDialog>
#include <QString>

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
