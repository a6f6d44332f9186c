#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// File-system chores of the whole program. None of these functions throws: failures are results
// (false, empty, null). Paths are in Qt's form with "/" unless a function says otherwise.
namespace Velto::Util {

bool fileExists(const QString &path);
// A readable folder passes too.
bool isReadableFile(const QString &path);
bool folderExists(const QString &path);
bool isReadableFolder(const QString &path);
// Hidden entries do not count.
bool isEmptyFolder(const QString &path);
// True when `folder` itself or a folder inside it is listed.
bool containsAnyFolder(const QString &folder, const QStringList &folders);
QString fileSuffix(const QString &name);
QString withoutSuffix(const QString &name);
// A name proposed for saving: every ":" becomes "-", then punctuation and white space at either end go.
QString cleanFileName(const QString &name);
// Older office documents (compound-file signature).
bool isCompoundDocumentFile(const QString &path);
// The sub-folder of `base` for a language ("en_gb", else "en"), with a trailing separator, native
// separators; null when there is none.
QString languageSubfolder(const QString &base, const QString &language);
// The name without trailing digits, underscores, hyphens and white space.
QString nameStem(const QString &name);
// True when `path` is one of the folders or lies below one. Symbolic links are resolved where the
// paths exist, and whole path components are compared ("/a/bc" is not inside "/a/b").
bool isPathInFolders(const QString &path, const QStringList &folders);
// The display form of a file name: trailing digits dropped while more than one character remains,
// "_" and "-" made blanks, runs of blanks made one and blanks at either end removed.
QString tidyFileName(const QString &name);

bool ensureFolderExists(const QString &path);
// Replaces an existing destination; a full disk is reported distinctly on the debug channel.
bool copyFile(const QString &source, const QString &destination);
// Copy a folder tree without replacing anything; symbolic links are never followed or copied.
bool copyFolderContents(const QString &source, const QString &destination);
// As copyFolderContents, but also replaces destination files older than their source.
bool updateFolderContents(const QString &source, const QString &destination);
bool removeFileIfExists(const QString &path);
// Removes the folder with everything in it, hidden entries included; symbolic links are removed as
// links. True when the folder is gone (or never existed).
bool removeFolderTree(const QString &path);
// A braced identifier under which no file (or folder) exists in `folder`; the name alone.
QString uniqueFileName(const QString &folder);
QString uniqueFolderName(const QString &folder);
// Linux has no hidden attribute (a leading "." is part of the name), so these do nothing there.
void setHiddenAttribute(const QString &path);
void clearHiddenAttribute(const QString &path);

// Absolute paths of the matching files (wildcards, case-insensitive; all files for no patterns).
QStringList findFiles(const QString &folder, const QStringList &patterns, bool recursive);
QByteArray readFileHead(const QString &path, qint64 maximum);
// At most limit + 1 lines are read. An empty codec name keeps the stream's default codec; a
// byte-order mark is always honoured.
QStringList readTextLines(const QString &path, int limit, const QByteArray &codecName = QByteArray());
QStringList readTextLinesUtf8(const QString &path, int limit);
// Tab-separated fields; empty fields are dropped.
QStringList readColumn(
    const QString &path, int column, int limit, const QByteArray &codecName = QByteArray());
QStringList readFields(const QString &path, int limit, const QByteArray &codecName = QByteArray());
bool writeBytesToFile(const QString &path, const QByteArray &bytes);
bool writeTextFile(const QString &path, const QString &text, const QByteArray &codecName = QByteArray(),
    bool byteOrderMark = false);

} // namespace Velto::Util
