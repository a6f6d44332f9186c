/*
 * Tests, copies, removes, lists, reads and writes files and folders by path. Failures come back as
 * false, an empty result or, in the internal copy helpers, an errno value. Copying and writing
 * normally go through a temporary file that replaces the destination once complete. The tree walks
 * call themselves for subfolders and do not follow symbolic links found inside the tree. The text
 * readers share one line loop and differ in what they collect from each line.
 */
#include "foundation/io/fileutils.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextCodec>
#include <QTextStream>
#include <QUuid>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Velto::Util {

bool fileExists(const QString &path)
{
    return !path.isEmpty() && QFileInfo::exists(path);
}

bool isReadableFile(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.exists() && info.isReadable();
}

bool folderExists(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

bool isReadableFolder(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.isDir() && info.isReadable();
}

bool isEmptyFolder(const QString &path)
{
    if (!isReadableFolder(path))
        return false;
    // Hidden entries are not asked for, so a folder holding nothing else counts as empty. The
    // System flag brings in broken links and special files.
    return QDir(path).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).isEmpty();
}

bool containsAnyFolder(const QString &folder, const QStringList &folders)
{
    // Paths are compared as text after cleaning; links are not resolved here, unlike in
    // isPathInFolders().
    const QString base = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    // Compare whole path components, so /a/bc is not taken to lie inside /a/b.
    const QString prefix = base.endsWith(QLatin1Char('/')) ? base : base + QLatin1Char('/');
    for (const QString &f : folders) {
        const QString p = QDir::cleanPath(QFileInfo(f).absoluteFilePath());
        if (p == base || p.startsWith(prefix))
            return true;
    }
    return false;
}

namespace {

QString resolvedFolderPath(const QString &path)
{
    const QFileInfo info(path);
    // The canonical path is empty when nothing exists at the path, so the absolute path stands in
    // for it. Where it exists, links are resolved, and a link inside a folder that leads elsewhere
    // does not count as lying in that folder.
    const QString canonical = info.canonicalFilePath();
    return QDir::cleanPath(canonical.isEmpty() ? info.absoluteFilePath() : canonical);
}

} // namespace

bool isPathInFolders(const QString &path, const QStringList &folders)
{
    if (path.isEmpty())
        return false;
    const QString resolved = resolvedFolderPath(path);
    for (const QString &folder : folders) {
        if (folder.isEmpty())
            continue;
        const QString base = resolvedFolderPath(folder);
        // The root folder already ends in a slash; adding another would give "//", which no
        // cleaned path starts with.
        const QString prefix = base.endsWith(QLatin1Char('/')) ? base : base + QLatin1Char('/');
        if (resolved == base || resolved.startsWith(prefix))
            return true;
    }
    return false;
}

QString tidyFileName(const QString &name)
{
    QString text = name;
    // Trailing digits go first, then separators: "my_song-02" becomes "my_song-", then "my song ",
    // and finally "my song". One character is always left, so "2024" gives "2". The bound of 128
    // keeps digits of other scripts, which isDigit() accepts too.
    while (text.size() > 1 && text.at(text.size() - 1).isDigit() && text.at(text.size() - 1).unicode() < 128)
        text.chop(1);
    text.replace(QLatin1Char('_'), QLatin1Char(' ')).replace(QLatin1Char('-'), QLatin1Char(' '));
    QString result;
    result.reserve(text.size());
    for (const QChar c : qAsConst(text)) {
        // Drops leading spaces and folds runs of spaces into one, so at most one can remain at the
        // end.
        if (c == QLatin1Char(' ') && (result.isEmpty() || result.endsWith(QLatin1Char(' '))))
            continue;
        result.append(c);
    }
    if (result.endsWith(QLatin1Char(' ')))
        result.chop(1);
    return result;
}

QString fileSuffix(const QString &name)
{
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    // "a.tar.gz" gives "gz"; both "a" and "a." give an empty suffix.
    if (dot < 0 || dot == name.size() - 1)
        return QString();
    return name.mid(dot + 1);
}

QString withoutSuffix(const QString &name)
{
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    // The last point goes as well, so "a." gives "a", and a name whose one point comes first, such
    // as ".profile", gives an empty string.
    return dot < 0 ? name : name.left(dot);
}

QString cleanFileName(const QString &name)
{
    QString cleaned = name;
    cleaned.replace(QLatin1Char(':'), QLatin1Char('-'));
    // Punctuation includes the underscore, but not symbols such as "+" or "$", which stay at the
    // ends. "--Part 1: Intro..." becomes "Part 1- Intro", as inner characters are not trimmed.
    const auto trimmed = [](QChar c) { return c.isPunct() || c.isSpace(); };
    int first = 0;
    while (first < cleaned.size() && trimmed(cleaned.at(first)))
        ++first;
    int last = cleaned.size();
    while (last > first && trimmed(cleaned.at(last - 1)))
        --last;
    return cleaned.mid(first, last - first);
}

bool isCompoundDocumentFile(const QString &path)
{
    static const char signature[8] = { '\xD0', '\xCF', '\x11', '\xE0', '\xA1', '\xB1', '\x1A', '\xE1' };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(8);
    // The array has no terminating zero, so its length is passed. A file of fewer than eight bytes
    // does not match.
    return head.size() == 8 && head == QByteArray::fromRawData(signature, 8);
}

QString languageSubfolder(const QString &base, const QString &language)
{
    if (!folderExists(base))
        return QString();
    const QDir dir(base);
    QString found;
    // A folder with the full language name wins over one with its first two letters: "pt_BR" is
    // tried before "pt". For a two-letter language the second test would repeat the first, hence
    // the minimum of three.
    if (!language.isEmpty() && dir.exists(language) && QFileInfo(dir.filePath(language)).isDir())
        found = dir.filePath(language);
    else if (language.size() >= 3 && QFileInfo(dir.filePath(language.left(2))).isDir())
        found = dir.filePath(language.left(2));
    if (found.isEmpty())
        return QString();
    return QDir::toNativeSeparators(QFileInfo(found).absoluteFilePath() + QLatin1Char('/'));
}

QString nameStem(const QString &name)
{
    QString stem = name;
    // "take_2-03" loses "03" and then its separators, giving "take2". A name made of digits keeps
    // its first one.
    while (stem.size() > 1 && stem.at(stem.size() - 1).isDigit() && stem.at(stem.size() - 1).unicode() < 128)
        stem.chop(1);
    if (stem.isEmpty())
        stem = name;
    QString result;
    result.reserve(stem.size());
    for (const QChar c : qAsConst(stem)) {
        if (c == QLatin1Char('_') || c == QLatin1Char('-') || c.isSpace())
            continue;
        result.append(c);
    }
    return result;
}

bool ensureFolderExists(const QString &path)
{
    if (path.isEmpty())
        return false;
    if (QFileInfo(path).isDir())
        return true;
    return QDir().mkpath(path);
}

namespace {

// Copies everything from in to out; returns 0 or the errno of the failure.
int copyBytes(int in, int out)
{
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n == 0)
            return 0;
        if (n < 0) {
            // A signal may interrupt the call before any data moved; that is not a failure, so the
            // call is repeated.
            if (errno == EINTR)
                continue;
            return errno;
        }
        ssize_t done = 0;
        // write() may take fewer bytes than offered, so the rest is offered again from where it
        // stopped.
        while (done < n) {
            const ssize_t w = ::write(out, buffer + done, size_t(n - done));
            if (w < 0) {
                if (errno == EINTR)
                    continue;
                return errno;
            }
            done += w;
        }
    }
}

// Opens an existing regular file for writing in place, without following a link there and without
// waiting on a pipe or device; returns the descriptor or -1 with errno set.
int openExistingForWriting(const QByteArray &path)
{
    // Neither O_CREAT nor O_TRUNC is given: the file must exist, and it is emptied after fstat()
    // has shown that it is a regular file. O_NONBLOCK is needed for the opening and is cleared
    // again before the descriptor is returned.
    const int fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::ftruncate(fd, 0) != 0) {
        const int e = S_ISREG(st.st_mode) ? errno : EINVAL;
        ::close(fd);
        // close() may change errno, so the reason is put back after it.
        errno = e;
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// Copies through a temporary file beside the destination and renames it into place, so an
// existing destination is replaced in one step and a symbolic link there is replaced, not written
// through. Where the folder takes no new file, a writable destination is written in place instead.
// Keeps the source's permissions and modification time, as a system file copy does.
// Returns 0 or the errno of the failure.
int copyFileContents(const QByteArray &source, const QByteArray &destination)
{
    const int in = ::open(source.constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return errno ? errno : EIO;
    struct stat st;
    if (::fstat(in, &st) != 0) {
        const int e = errno;
        ::close(in);
        return e;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(in);
        return S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    }
    // The temporary file must be in the destination's folder because rename() does not work across
    // file systems. mkstemp() writes the chosen name into this array, which the later rename and
    // unlink use.
    QByteArray tmpl = destination + ".XXXXXX";
    int out = ::mkstemp(tmpl.data());
    // Just a refusal of permission leads to writing in place; other errors, such as a missing
    // folder or a full disk, are returned.
    const bool direct = out < 0 && (errno == EACCES || errno == EPERM);
    if (direct)
        out = openExistingForWriting(destination);
    if (out < 0) {
        const int e = errno;
        ::close(in);
        return e;
    }
    int err = copyBytes(in, out);
    // mkstemp() makes the file accessible to its owner alone, so the source's mode has to be set.
    // A file written in place keeps its own mode and gets the current time.
    if (!err && !direct) {
        ::fchmod(out, st.st_mode & 07777);
        // The times are set after the last write, which would change them. Because a copy then
        // carries its source's time, updateFolderContents() does not take it for older and copy it
        // again.
        const struct timespec times[2] = { st.st_atim, st.st_mtim };
        ::futimens(out, times);
    }
    // close() can report a write error that was delayed until then, so it is checked before the
    // rename. An earlier error is kept as the reason.
    if (::close(out) != 0 && !err)
        err = errno;
    ::close(in);
    // Writing in place made no temporary file, so there is nothing to rename or remove.
    if (direct)
        return err;
    if (!err && ::rename(tmpl.constData(), destination.constData()) != 0)
        err = errno;
    if (err)
        ::unlink(tmpl.constData());
    return err;
}

bool isSymLink(const QString &path)
{
    return QFileInfo(path).isSymLink();
}

// Merges the source into the destination, deleting nothing there and passing over hidden entries.
// The top destination folder is not made here, so it must exist beforehand; subfolders are made as
// they are met.
bool copyTree(const QString &source, const QString &destination, bool replaceOlder)
{
    const QFileInfoList entries = QDir(source).entryInfoList(
        QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &entry : entries) {
        // A link may lead out of the tree: neither follow nor copy it.
        if (entry.isSymLink())
            continue;
        const QString from = source + QLatin1Char('/') + entry.fileName();
        const QString to = destination + QLatin1Char('/') + entry.fileName();
        // A link at the destination is left alone, since going through it could change files
        // outside the tree.
        if (isSymLink(to))
            continue;
        if (entry.isDir()) {
            // A subfolder that cannot be made, for example because a file has its name, is passed
            // over with its contents. A failed file copy, in contrast, ends the whole run with
            // false.
            if (!QFileInfo(to).isDir() && !QDir().mkdir(to))
                continue;
            if (!copyTree(from, to, replaceOlder))
                return false;
        } else {
            const QFileInfo target(to);
            bool copy = !target.exists();
            if (!copy && replaceOlder)
                copy = target.lastModified() < entry.lastModified();
            if (copy && !copyFile(from, to))
                return false;
        }
    }
    return true;
}

bool removeEntry(const QFileInfo &entry)
{
    // isDir() follows links, so the link test must come first, or the contents of a linked folder
    // would be deleted. Real folders go back to removeFolderTree(), which calls this for their
    // entries.
    if (entry.isSymLink() || !entry.isDir())
        return QFile::remove(entry.filePath());
    return removeFolderTree(entry.filePath());
}

// Appends absolute paths in name order without regard to case. The files of a subfolder are placed
// where the subfolder itself stands in that order.
void collectFiles(
    const QString &folder, const QVector<QRegularExpression> &patterns, bool recursive, QStringList &result)
{
    const QString self = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &entry : entries) {
        if (entry.absoluteFilePath() == self || entry.isHidden() || entry.isRelative()
            || entry.baseName().isEmpty())
            continue;
        if (entry.isDir()) {
            // Symbolic links to folders are not searched: they could lead in circles.
            if (recursive && !entry.isSymLink())
                collectFiles(entry.absoluteFilePath(), patterns, recursive, result);
            continue;
        }
        // An empty pattern list accepts all names; otherwise one matching pattern is enough.
        bool match = patterns.isEmpty();
        for (const QRegularExpression &re : patterns) {
            if (re.match(entry.fileName()).hasMatch()) {
                match = true;
                break;
            }
        }
        if (match)
            result.append(entry.absoluteFilePath());
    }
}

template <typename LineFn>
void readLines(const QString &path, int limit, const QByteArray &codecName, LineFn fn)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QTextStream stream(&file);
    stream.setAutoDetectUnicode(true);
    // Detection stays on, so a UTF-16 or UTF-32 byte order mark in the file wins over the codec
    // named here. An unknown codec name leaves the stream's default in use.
    if (!codecName.isEmpty()) {
        if (QTextCodec *codec = QTextCodec::codecForName(codecName))
            stream.setCodec(codec);
    }
    // The limit is tested after the line was handed over, and i counts from 0, so a limit of 10
    // gives up to 11 lines and a limit of 0 gives one. An empty file gives none.
    for (int i = 0; !stream.atEnd(); ++i) {
        fn(stream.readLine());
        if (i >= limit)
            break;
    }
}

QStringList tabFields(const QString &line)
{
    // Empty fields are dropped and later ones move up: with two tabs between "a" and "b", "b" is
    // field 1, not 2.
    return line.split(QLatin1Char('\t'), Qt::SkipEmptyParts);
}

} // namespace

bool copyFile(const QString &source, const QString &destination)
{
    // Copying a file onto itself counts as done. The paths are compared as cleaned text, without
    // resolving links.
    if (QDir::cleanPath(QFileInfo(source).absoluteFilePath())
        == QDir::cleanPath(QFileInfo(destination).absoluteFilePath()))
        return true;
    const int err = copyFileContents(QFile::encodeName(source), QFile::encodeName(destination));
    if (err == 0)
        return true;
    // One arg() call, so a name holding "%3" is shown as it is.
    if (err == ENOSPC || err == EDQUOT)
        qDebug().noquote() << QStringLiteral("Failed to copy %1 to %2 because the destination disk is full.")
                                  .arg(source, destination);
    else
        qDebug().noquote() << QStringLiteral("Failed to copy %1 to %2, unknown reason code %3.")
                                  .arg(source, destination, QString::number(err));
    return false;
}

bool copyFolderContents(const QString &source, const QString &destination)
{
    return copyTree(source, destination, false);
}

bool updateFolderContents(const QString &source, const QString &destination)
{
    return copyTree(source, destination, true);
}

bool removeFileIfExists(const QString &path)
{
    const QFileInfo info(path);
    // exists() follows links and is false for a broken one, so the link test is needed for such a
    // link to be removed.
    if (!info.exists() && !info.isSymLink())
        return true;
    // Folders are refused here; removeFolderTree() handles them.
    if (info.isDir() && !info.isSymLink())
        return false;
    return QFile::remove(path);
}

bool removeFolderTree(const QString &path)
{
    if (path.isEmpty())
        return true;
    const QFileInfo info(path);
    // A link to a folder is removed as a link; what it points to is not ours to delete.
    if (info.isSymLink())
        return QFile::remove(path);
    // True means that no folder is left at the path, so a missing path succeeds, and a plain file
    // there stays untouched.
    if (!info.isDir())
        return true;
    // Hidden entries are asked for here because rmdir() fails on a folder that still holds
    // anything.
    const QFileInfoList entries
        = QDir(path).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        if (!removeEntry(entry))
            return false;
    }
    return QDir().rmdir(path);
}

QString uniqueFileName(const QString &folder)
{
    if (!folderExists(folder))
        return QString();
    const QDir dir(folder);
    QString name;
    // The separate link test also rules out names taken by broken links, which exists() does not
    // see. The result is a bare name without the folder, and no file is created.
    do {
        name = QUuid::createUuid().toString();
    } while (QFileInfo::exists(dir.filePath(name)) || QFileInfo(dir.filePath(name)).isSymLink());
    return name;
}

QString uniqueFolderName(const QString &folder)
{
    // The parent folder is made when absent, whereas uniqueFileName() returns an empty string in
    // that case. The new folder itself is left to the caller.
    ensureFolderExists(folder);
    const QDir dir(folder);
    QString name;
    do {
        name = QUuid::createUuid().toString();
    } while (QFileInfo::exists(dir.filePath(name)));
    return name;
}

// On Unix a leading point in the name hides a file, so there is no attribute to change.
void setHiddenAttribute(const QString &)
{ }

void clearHiddenAttribute(const QString &)
{ }

QStringList findFiles(const QString &folder, const QStringList &patterns, bool recursive)
{
    QStringList result;
    // A relative folder is refused, as its meaning would depend on the current directory.
    if (folder.isEmpty() || QDir::isRelativePath(folder))
        return result;
    QVector<QRegularExpression> expressions;
    // The converted wildcard is anchored at both ends and so must fit the whole name: "*.txt"
    // accepts "NOTES.TXT" but not "a.txt.bak".
    for (const QString &p : patterns)
        expressions.append(QRegularExpression(
            QRegularExpression::wildcardToRegularExpression(p), QRegularExpression::CaseInsensitiveOption));
    collectFiles(folder, expressions, recursive, result);
    return result;
}

QByteArray readFileHead(const QString &path, qint64 maximum)
{
    QFile file(path);
    if (maximum <= 0 || !file.open(QIODevice::ReadOnly))
        return QByteArray();
    // A file shorter than the maximum gives all its bytes.
    return file.read(maximum);
}

QStringList readTextLines(const QString &path, int limit, const QByteArray &codecName)
{
    QStringList lines;
    readLines(path, limit, codecName, [&lines](const QString &line) { lines.append(line); });
    return lines;
}

QStringList readTextLinesUtf8(const QString &path, int limit)
{
    return readTextLines(path, limit, QByteArrayLiteral("UTF-8"));
}

QStringList readColumn(const QString &path, int column, int limit, const QByteArray &codecName)
{
    QStringList values;
    readLines(path, limit, codecName, [&values, column](const QString &line) {
        const QStringList fields = tabFields(line);
        // Lines without this field add nothing, so positions in the result need not match line
        // numbers. A negative column gives an empty list.
        if (column >= 0 && column < fields.size())
            values.append(fields.at(column));
    });
    return values;
}

QStringList readFields(const QString &path, int limit, const QByteArray &codecName)
{
    QStringList values;
    // The fields of all lines read go into one flat list, without a mark where a line ended.
    readLines(path, limit, codecName, [&values](const QString &line) { values += tabFields(line); });
    return values;
}

bool writeBytesToFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    // Where the folder takes no temporary file, a writable file is written in place.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        // Gives up the temporary file, so that an incomplete one does not replace the old content.
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool writeTextFile(const QString &path, const QString &text, const QByteArray &codecName, bool byteOrderMark)
{
    QSaveFile file(path);
    // Where the folder takes no temporary file, a writable file is written in place.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    {
        // The stream lives in its own block so that it is gone before commit() closes the file
        // beneath it.
        QTextStream stream(&file);
        QTextCodec *codec = QTextCodec::codecForName(codecName.isEmpty() ? QByteArray("UTF-8") : codecName);
        if (!codec)
            codec = QTextCodec::codecForName("UTF-8");
        stream.setCodec(codec);
        stream.setGenerateByteOrderMark(byteOrderMark);
        stream << text;
        // Text waits in the stream's buffer, so a write error may show in the status just after
        // this flush.
        stream.flush();
        if (stream.status() != QTextStream::Ok) {
            file.cancelWriting();
            return false;
        }
    }
    return file.commit();
}

} // namespace Velto::Util
