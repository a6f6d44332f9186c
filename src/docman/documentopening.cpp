/*
 * Offers the file formats that can be opened and carries a chosen path or address through to a
 * shown document. One table of formats drives both the chooser's filter text and the way back from
 * a chosen filter to an importer type, so the two agree as long as features, options and language
 * stay the same in between. The chooser and the direct road both go through load and
 * showLoadedDocument, but the chooser lets exceptions pass while openFile shows them. Remote
 * addresses become local files under a free name in the user documents folder.
 */
#include "docman/documentmanagersingleton.h"

#include "app/env/appenv.h"
#include "docman/openformats.h"
#include "document/core/documentobj.h"
#include "foundation/features/featuremanager.h"
#include "foundation/kernel/exception.h"
#include "io/iofactory.h"
#include "widgets/filedialog.h"
#include "widgets/messageboxes.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace Velto::DocMan {

namespace {

using OpenOption = bool (OptionsUI::OptionsSettingsContainer::*)() const;

// A format the open chooser offers as a filter of its own, in the chooser's order.
struct OpenFilterRow
{
    // An importer type number as in ImporterType. It is unique within the table, since openRowOf
    // stops at the first match.
    int type;
    int feature;
    OpenOption option; // null: the feature alone decides
    const char *name;
    const char *patterns;
};

// Only marks the text for translation; the table keeps the source string and tr looks it up when
// needed. The context must stay the class whose tr is called, or the lookup finds nothing.
#define OPEN_NAME(text) QT_TRANSLATE_NOOP("Velto::DocMan::DocumentManagerSingleton", text)

const OpenFilterRow openFilterRows[] = {
    { 6, openFeatureImportInspiration, &OptionsUI::OptionsSettingsContainer::enableOpenInspirationDocument,
        OPEN_NAME("Inspiration 7 Documents"), "*.isf *.ist" },
    { 7, openFeatureImportMindGenius, &OptionsUI::OptionsSettingsContainer::enableOpenMindGeniusDocument,
        OPEN_NAME("MindGenius 7 Documents"), "*.mgmx" },
    { 9, openFeatureImportMindManager, &OptionsUI::OptionsSettingsContainer::enableOpenMindManagerDocument,
        OPEN_NAME("MindManager Documents"), "*.mmap" },
    { 8, openFeatureImportMindView, &OptionsUI::OptionsSettingsContainer::enableOpenMindViewDocument,
        OPEN_NAME("MindView 7 Documents"), "*.mvdx" },
    { 10, openFeatureImportDoc, &OptionsUI::OptionsSettingsContainer::enableOpenMSDOCDocument,
        OPEN_NAME("Microsoft Word Documents"), "*.doc *.dot" },
    { 5, openFeatureImportHtml, &OptionsUI::OptionsSettingsContainer::enableOpenHTMLDocument,
        OPEN_NAME("Hypertext Markup Language Documents"), "*.html *.htm" },
    { 2, openFeatureBookmarks, &OptionsUI::OptionsSettingsContainer::enableOpenBookmarkDocument,
        OPEN_NAME("Bookmark Documents"), "*.html *.htm" },
    { 15, openFeatureTabOutline, &OptionsUI::OptionsSettingsContainer::enableOpenTabOutlineDocument,
        OPEN_NAME("Tabulated Outline Text Documents"), "*.txt" },
    { 4, openFeatureImportEndNote, nullptr, OPEN_NAME("EndNote References"), "*.xml *.enw" },
    { 12, openFeatureImportPubMed, nullptr, OPEN_NAME("PubMed References"), "*.xml" },
    { 14, openFeatureImportMSXmlBibliography, nullptr, OPEN_NAME("Microsoft Xml Bibliography File"),
        "*.xml" },
    { 13, openFeatureImportRis, nullptr, OPEN_NAME("RIS Reference"), "*.ris" },
};

#undef OPEN_NAME

// Finds a row whether or not its format is enabled. Native files, type 1, have no row and give
// null.
const OpenFilterRow *openRowOf(int type)
{
    for (const OpenFilterRow &row : openFilterRows) {
        if (row.type == type)
            return &row;
    }
    return nullptr;
}

bool openRowEnabled(const OpenFilterRow &row)
{
    if (!FeatureMan::FeatureManager::isFeatureEnabled(row.feature))
        return false;
    // The row holds a pointer to a member function, called here on the application environment. It
    // is asked only after the feature has passed, and a null option must be tested before the
    // call.
    return !row.option || (VeltoBase::AppEnv::instance()->*row.option)();
}

// A name for a downloaded file that stays inside the folder it is put in.
QString downloadFileName(const QUrl &url)
{
    const QString name = url.fileName(QUrl::FullyDecoded);
    // Decoding can bring separators into the name: "..%5Cx.vtd" becomes "..\x.vtd", which would
    // leave the folder where the backslash separates. Such names, the dot names, empty ones and
    // those holding a null character are all replaced by "download".
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")
        || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QChar()))
        return QStringLiteral("download");
    return name;
}

// The target in the folder: the name itself, else "name(1).ext", "name(2).ext", ... whichever is free.
QString freeDownloadTarget(const QDir &folder, const QString &name)
{
    QString target = folder.filePath(name);
    const QFileInfo info(target);
    // The number goes before the last extension only: when "a.tar.gz" is taken, the base is
    // "a.tar", the suffix ".gz" and the next try "a.tar(1).gz".
    const QString base = info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    // exists() follows links and answers false for one whose target is gone. The link test counts
    // that name as taken too, so the download is not written through it.
    for (int n = 1; QFileInfo::exists(target) || QFileInfo(target).isSymLink(); ++n)
        target = folder.filePath(QStringLiteral("%1(%2)%3").arg(base).arg(n).arg(suffix));
    return target;
}

// A filter's text as the chooser shows it: "<name> (<patterns>)".
QString openFilterText(const OpenFilterRow &row)
{
    return DocumentManagerSingleton::tr(row.name) + QStringLiteral(" (") + QLatin1String(row.patterns)
        + QLatin1Char(')');
}

// Adds the space-separated patterns not yet in the list.
void addOpenPatterns(QStringList *patterns, const QString &text)
{
    const QStringList more = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &pattern : more) {
        // Several formats share a pattern: after "*.xml *.enw", a later "*.xml" adds nothing.
        if (!patterns->contains(pattern))
            patterns->append(pattern);
    }
}

} // namespace

QString openFormatName(int importerType)
{
    const OpenFilterRow *row = openRowOf(importerType);
    // A type without a row is named by its number, so the native type 1 gives "1".
    return row ? DocumentManagerSingleton::tr(row->name) : QString::number(importerType);
}

QString DocumentManagerSingleton::openFileFilter() const
{
    // The first filter reads every file another filter offers, each pattern once.
    QStringList readable;
    addOpenPatterns(&readable, Persistence::importerFilter(NativeImporter));
    QStringList formats;
    for (const OpenFilterRow &row : openFilterRows) {
        if (!openRowEnabled(row))
            continue;
        addOpenPatterns(&readable, Persistence::importerFilter(row.type));
        // The importer's own patterns and the row's may differ, so the first filter takes the
        // union of both.
        addOpenPatterns(&readable, QLatin1String(row.patterns));
        formats << openFilterText(row);
    }
    QStringList filters;
    filters << tr("%1 Readable Documents").arg(VeltoBase::AppEnv::instance()->productTitle())
            + QStringLiteral(" (") + readable.join(QLatin1Char(' ')) + QLatin1Char(')');
    filters << tr("Velto Master Documents (*.vtd *.vtt)") << tr("Quill Craft Documents (*.qcd *.qct)")
            << tr("Fact Book Documents (*.fbd *.fbt)");
    filters << formats;
    filters << tr("All Files (*.*)");
    // Two semicolons are Qt's separator between filters, so no filter text may contain them.
    return filters.join(QStringLiteral(";;"));
}

int DocumentManagerSingleton::openFilterType(const QString &filter) const
{
    for (const OpenFilterRow &row : openFilterRows) {
        // The whole text is compared because patterns alone are ambiguous: HTML and bookmark files
        // both use "*.html *.htm". The general filters, such as the readable documents and all
        // files, match no row and give NoImporter.
        if (openRowEnabled(row) && openFilterText(row) == filter)
            return row.type;
    }
    return NoImporter;
}

QStringList DocumentManagerSingleton::openUrlSchemes() const
{
    QStringList schemes { QStringLiteral("file") };
    if (FeatureMan::FeatureManager::isFeatureEnabled(openFeatureOpenFromWeb))
        schemes << QStringLiteral("http");
    return schemes;
}

bool DocumentManagerSingleton::openWithDialog(
    QWidget *window, const QString &startFolder, Document::DocumentObj *targetDocument)
{
    QString chosenFilter;
    const QString chosen = UIUtil::FileDialog::getOpenFileUrl(
        window, tr("Select File"), startFolder, openFileFilter(), &chosenFilter, {}, openUrlSchemes());
    // A cancelled chooser is no failure to report.
    if (chosen.isEmpty())
        return false;
    const QUrl url(chosen);
    const bool local = url.isLocalFile() || url.scheme().isEmpty();
    const QString localName = url.isLocalFile() ? url.toLocalFile() : url.path(QUrl::FullyDecoded);
    // Reading into an existing document ends here: no window is opened and the last visited folder
    // stays as it was.
    if (targetDocument)
        return importIntoDocument(targetDocument, window, chosen, 1, openFilterType(chosenFilter));
    Document::DocumentObj *document = load(window, chosen, openFilterType(chosenFilter));
    if (!document) {
        emit message(tr("Failed to load '%1'").arg(chosen), 2000);
        return false;
    }
    document->setState(2);
    // An imported document has no file name of its own, so the window is given the name of the
    // file it came from.
    showLoadedDocument(window, document, document->fileName().isEmpty() ? localName : document->fileName());
    // Only a folder of this computer is worth starting the next chooser in.
    if (local)
        VeltoBase::AppEnv::instance()->setLastVisitedDocumentFolder(QFileInfo(localName).absolutePath());
    return true;
}

bool DocumentManagerSingleton::openFile(QWidget *window, const QString &path)
{
    try {
        Document::DocumentObj *document = load(window, path);
        // Null is no exception: the file may be open already or the user may have declined, so
        // nothing is shown here.
        if (!document)
            return false;
        showLoadedDocument(window, document, document->fileName().isEmpty() ? path : document->fileName());
        return true;
    } catch (const Util::Exception &exception) {
        UIUtil::showFatalError(window, exception);
        return false;
    }
}

QString DocumentManagerSingleton::resolveRemoteFile(QWidget *window, const QString &path)
{
    // A local file whose name merely begins like an address is read as it is.
    if (QFileInfo::exists(path))
        return path;
    const QString scheme = path.left(4).toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("file"))
        return path;
    const QUrl url = QUrl::fromUserInput(path);
    // For an address that is not a local file toLocalFile() is empty, so an invalid one comes back
    // as nothing to read.
    if (url.isLocalFile() || !url.isValid())
        return url.toLocalFile();
    const QDir folder(VeltoBase::AppEnv::instance()->userDocumentsFolder());
    folder.mkpath(QStringLiteral("."));
    const QString target = freeDownloadTarget(folder, downloadFileName(url));
    QString errorText;
    try {
        if (UIUtil::FileDialog::downloadToFile(url, target, window, &errorText))
            return target;
    } catch (const Util::Exception &exception) {
        throw Util::Exception::withContext(
            exception, tr("Failed to download '%1' to local file '%2'.").arg(path, target));
    }
    // A download that answers false is reported here and ends in an empty result, while one that
    // throws is passed on with the address and target added, for the caller to show.
    UIUtil::warningMessage(window, tr("Download failed"),
        tr("Failed to download '%1' to local file. %2").arg(path, errorText), QMessageBox::Ok,
        QMessageBox::Ok);
    return QString();
}

} // namespace Velto::DocMan
