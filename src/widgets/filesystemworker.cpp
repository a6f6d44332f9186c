/*
 * Walks a folder tree depth first and compares each entry's shown name with the lower-cased search
 * text. search() forgets the visited folders and starts searchFolder(), which calls itself for
 * subfolders. entryDone() handles events after each entry that was not skipped, so a stop request
 * made there, or set by the match limit, is seen before the next entry at every level.
 */
#include "widgets/filesystemworker.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProgressDialog>
#include <QTranslator>

#include <memory>

namespace Velto::UIUtil {

FileSystemWorker::FileSystemWorker(QObject *parent, QProgressDialog *progress)
    : QObject(parent)
    , m_progress(progress)
{ }

void FileSystemWorker::stop()
{
    m_stopRequested = true;
}

void FileSystemWorker::search(const QString &folder, const QString &text)
{
    m_visited.clear();
    searchFolder(folder, text.toLower());
}

void FileSystemWorker::entryDone(const QString &path)
{
    if (m_progress) {
        m_progress->setValue(0);
        m_progress->setLabelText(path);
        QCoreApplication::processEvents();
        // Handling events may have destroyed the dialog, so the guarded pointer is tested again.
        if (m_progress && m_progress->wasCanceled())
            m_stopRequested = true;
    } else {
        QCoreApplication::processEvents();
    }
}

void FileSystemWorker::searchFolder(const QString &folder, const QString &needle)
{
    const QDir dir(folder);
    // The canonical path is the same for a folder and a link to it, and empty for a folder that
    // does not exist.
    const QString canonical = dir.canonicalPath();
    if (canonical.isEmpty() || m_visited.contains(canonical))
        return;
    m_visited.insert(canonical);

    std::unique_ptr<QTranslator> names;
    if (translateNames) {
        const QString file = QStringLiteral("filenames_%1.qm").arg(languageCode);
        if (dir.exists(file)) {
            names = std::make_unique<QTranslator>();
            if (!names->load(dir.filePath(file)))
                names.reset();
        }
    }

    const QFileInfoList entries = dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    for (const QFileInfo &entry : entries) {
        if (m_stopRequested)
            break;
        if (skippedSuffixes.contains(entry.suffix().toLower()))
            continue;

        const bool isFolder = entry.isDir();
        // baseName() ends at the first dot, so "plan.old.txt" is searched as "plan".
        QString shown = entry.baseName();
        if (names) {
            const QString translated
                = names->translate(isFolder ? "folder" : "file", shown.toUtf8().constData());
            if (!translated.isEmpty())
                shown = translated;
        }
        const QString path = entry.filePath();
        if (shown.toLower().contains(needle)) {
            emit fileFound(path);
            m_found.append(path);
            // The 1001st match is still reported and stored, then ends the search.
            if (m_found.size() > maximumMatches)
                m_stopRequested = true;
        }
        if (isFolder)
            searchFolder(path, needle);
        entryDone(path);
    }
    if (m_progress)
        m_progress->setValue(1);
}

} // namespace Velto::UIUtil
