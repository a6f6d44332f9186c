#pragma once

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

class QProgressDialog;
class QTranslator;

namespace Velto::UIUtil {

// Searches a folder tree for entries whose shown name contains a text, case-blind. A folder may carry
// a name translation file ("filenames_<language>.qm", contexts "folder" and "file") whose
// translations are the names shown and searched. The search runs inside the caller's call and
// processes events as it goes, which is how stop() and the progress dialog's cancel reach it.
class FileSystemWorker : public QObject
{
    Q_OBJECT

public:
    // More matches than this end the search.
    static constexpr int maximumMatches = 1000;

    FileSystemWorker(QObject *parent, QProgressDialog *progress = nullptr);

    bool translateNames = true;
    // Lower-case suffixes whose entries are neither reported nor entered.
    QStringList skippedSuffixes;
    QString languageCode;

    void search(const QString &folder, const QString &text);
    QStringList found() const { return m_found; }
    bool isStopRequested() const { return m_stopRequested; }

signals:
    void fileFound(const QString &path);

public slots:
    void stop();

private:
    void searchFolder(const QString &folder, const QString &needle);
    void entryDone(const QString &path);

    bool m_stopRequested = false;
    QStringList m_found;
    QPointer<QProgressDialog> m_progress;
    // Folders entered in this search, so that a linked folder never leads round in a circle.
    QSet<QString> m_visited;
};

} // namespace Velto::UIUtil
