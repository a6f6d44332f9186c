/*
 * Converts the files of a folder into the program's own format and writes them to a second folder
 * with the same subfolder layout. okClicked drives the run: it copies the form into members, has
 * validate check them, lets collectFiles list the matching files and passes each to convertFile.
 * Entries in m_fileList are relative to the input folder, so one entry yields both the source and
 * the target path. convertFile answers Written, Skipped or Stop; only Written is counted, and Stop
 * ends the whole run.
 */
#include "docman/converter/batchconvertdialog.h"

#include "app/env/appenv.h"
#include "docman/documentmanagersingleton.h"
#include "document/core/documentobj.h"
#include "foundation/features/featuremanager.h"
#include "foundation/io/fileutils.h"
#include "foundation/kernel/exception.h"
#include "io/export/docexporter.h"
#include "io/foreign/foreignformats.h"
#include "io/import/docimporter.h"
#include "io/iofactory.h"
#include "io/native/xmldocimporter.h"
#include "widgets/filedialog.h"
#include "widgets/messageboxes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProgressDialog>

#include <memory>

namespace Velto::DocMan {

namespace {

// The feature that reads and writes the per-layer values of idea maps.
constexpr int converterLayersFeature = 131;

// Borrows the dialog's tr() so that the text is translated in the context of that class, as a free
// function has none of its own.
QString converterContinueQuestion()
{
    return BatchConvertDialog::tr("<br>Do you wish to continue?");
}

} // namespace

BatchConvertDialog::BatchConvertDialog(QWidget *parent)
    : QDialog(parent)
{
    setupUi(this);
    // Kept in the form for the stored layouts; the conversion does not use them.
    embedImagesCB->hide();
    embedFilesCB->hide();
    buttonHelp->hide();

    connect(buttonGoOrCancel, &QPushButton::clicked, this, &BatchConvertDialog::okClicked);
    connect(buttonCancelOrGo, &QPushButton::clicked, this, &BatchConvertDialog::cancelClicked);
    connect(browseInputFolderPB, &QPushButton::clicked, this, &BatchConvertDialog::browseInputFolderClicked);
    connect(
        browseOutputFolderPB, &QPushButton::clicked, this, &BatchConvertDialog::browseOutputFolderClicked);
    connect(buttonHelp, &QPushButton::clicked, this, &BatchConvertDialog::helpClicked);

    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    // adjustSize fits the height to the contents first; the resize then keeps that height and sets
    // only the width.
    adjustSize();
    resize(508, height());

    const QString documents = VeltoBase::AppEnv::instance()->userDocumentsFolder();
    inputFolderLE->setText(documents);
    outputFolderLE->setText(documents);
}

BatchConvertDialog::~BatchConvertDialog() = default;

// The parent owns the new dialog; without a parent the caller has to delete it.
QDialog *BatchConvertDialog::create(QWidget *parent)
{
    return new BatchConvertDialog(parent);
}

void BatchConvertDialog::cancelClicked()
{
    reject();
}

void BatchConvertDialog::helpClicked()
{
    // The page name goes through tr() so that a translation can name a page of its own.
    emit showHelpPage(tr("idea_map_importer.html"));
}

QString BatchConvertDialog::chooseFolder(const QString &caption)
{
    const VeltoBase::AppEnv *options = VeltoBase::AppEnv::instance();
    // Starts where the user last was, or in the documents folder when no such place is recorded.
    QString start = options->lastVisitedDocumentFolder();
    if (start.isEmpty())
        start = options->userDocumentsFolder();
    return UIUtil::FileDialog::getExistingDirectory(
        options->restrictFileDialog(), this, caption, start, QFileDialog::ShowDirsOnly);
}

void BatchConvertDialog::browseInputFolderClicked()
{
    inputFolderLE->setText(chooseFolder(tr("Choose the input folder")));
}

void BatchConvertDialog::browseOutputFolderClicked()
{
    outputFolderLE->setText(chooseFolder(tr("Choose the output folder")));
}

// Reports the first failed check and leaves the others unmentioned, so the user sees one message
// at a time.
bool BatchConvertDialog::validate()
{
    struct Check
    {
        bool failed;
        const char *title;
        QString text;
    };
    // The order matters: an empty name is no folder either, so the tests for empty fields come
    // before those for missing folders to give the fitting message. Titles are only marked for
    // translation here and translated when shown; the texts are translated at once because some
    // carry a folder name.
    const Check checks[] = {
        { m_inputFolder.isEmpty(), QT_TR_NOOP("Enter input folder name"),
            tr("Please enter input folder name") },
        { m_outputFolder.isEmpty(), QT_TR_NOOP("Enter output folder name"),
            tr("Please enter output folder name") },
        { !QFileInfo(m_inputFolder).isDir(), QT_TR_NOOP("Input folder not found"),
            tr("Failed to find input folder %1").arg(m_inputFolder) },
        { !QFileInfo(m_outputFolder).isDir(), QT_TR_NOOP("Output folder not found"),
            tr("Failed to find output folder %1").arg(m_outputFolder) },
        { !corvaneCB->isChecked() && !inspirationCB->isChecked() && !mindViewCB->isChecked()
                && !mindGeniusCB->isChecked() && !mindManagerCB->isChecked(),
            QT_TR_NOOP("No filetype selected"), tr("Please specify which file type to import.") },
    };
    for (const Check &check : checks) {
        if (check.failed) {
            UIUtil::criticalMessage(this, tr(check.title), check.text, QMessageBox::Ok);
            return false;
        }
    }
    return true;
}

void BatchConvertDialog::okClicked()
{
    m_inputFolder = inputFolderLE->text();
    m_outputFolder = outputFolderLE->text();
    // The dialog stays open here, so the user can correct the entries and try again.
    if (!validate())
        return;

    // These members must be set before collectFiles and convertFile run, as both read them and not
    // the form.
    m_includeSubFolders = includeSubFoldersCB->isChecked();
    m_ownFiles = corvaneCB->isChecked();
    m_inspirationFiles = inspirationCB->isChecked();
    m_mindViewFiles = mindViewCB->isChecked();
    m_mindGeniusFiles = mindGeniusCB->isChecked();
    m_mindManagerFiles = mindManagerCB->isChecked();
    m_embedImages = embedImagesCB->isChecked();
    m_embedFiles = embedFilesCB->isChecked();
    // Leftovers of an earlier run would convert its files again, and the remembered input folder
    // would make collectFiles return at once.
    m_fileList.clear();
    m_visitedFolders.clear();
    collectFiles(m_inputFolder, QStringLiteral("."));

    auto progress = std::make_unique<QProgressDialog>(
        tr("Converting files..."), tr("Abort"), 0, m_fileList.size(), this);
    int written = 0;
    bool stopped = false;
    for (int i = 0; i < m_fileList.size(); ++i) {
        progress->setLabelText(tr("Converting %1").arg(m_fileList.at(i)));
        // The value is the number of files already dealt with, so four files show 0 to 3 and the
        // dialog does not reach its maximum, where it would reset itself, during the loop.
        progress->setValue(i);
        // Gives a click on Abort the chance to arrive. A conversion under way is not interrupted;
        // the click takes effect between two files.
        QCoreApplication::processEvents();
        if (progress->wasCanceled()) {
            stopped = true;
            break;
        }
        const FileResult result = convertFile(m_fileList.at(i));
        if (result == Stop) {
            stopped = true;
            break;
        }
        if (result == Written)
            ++written;
    }
    // Deletes the progress dialog, as this is the reset of the unique_ptr, so that it is gone
    // before the result is shown.
    progress.reset();

    // Both counts are of files written: a file no reader took or the user skipped is not imported.
    if (stopped) {
        UIUtil::informationMessage(
            this, tr("Aborted"), tr("Aborted after importing %1 files.").arg(written), QMessageBox::Ok);
    } else {
        UIUtil::informationMessage(
            this, tr("Finished!"), tr("Finished importing %1 files.").arg(written), QMessageBox::Ok);
    }
    // Closes the dialog as accepted after an aborted run too; the message above is what tells the
    // two apart.
    accept();
}

// Adds the matching files of a folder, then goes down into its subfolders when asked to. The
// folder is the real path to read, while relativePath grows beside it from "." and forms the
// entries, such as "./maps/plan.isf".
void BatchConvertDialog::collectFiles(const QString &folder, const QString &relativePath)
{
    const QDir dir(folder);
    // The canonical path has links resolved, so a link that leads back to a parent folder is
    // recognised and the recursion ends. It is empty for a folder that does not exist.
    const QString canonical = dir.canonicalPath();
    if (canonical.isEmpty() || m_visitedFolders.contains(canonical))
        return;
    m_visitedFolders.insert(canonical);

    QString filter;
    if (m_ownFiles)
        filter += QLatin1String("*.vtd *.vtt ");
    if (m_inspirationFiles)
        filter += QLatin1String("*.isf *.ist ");
    if (m_mindViewFiles)
        filter += QLatin1String("*.mvdx ");
    if (m_mindGeniusFiles)
        filter += QLatin1String("*.mgmx ");
    if (m_mindManagerFiles)
        filter += QLatin1String("*.mmap ");
    // Each group ends in a space, so the empty last part is skipped. An empty pattern list would
    // match all files; validate rules that out by demanding at least one ticked type.
    const QStringList patterns = filter.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString separator = QDir::separator();
    const QStringList files = dir.entryList(patterns, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString &name : files)
        m_fileList.append(relativePath + separator + name);

    if (!m_includeSubFolders)
        return;
    const QStringList folders
        = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString &name : folders)
        collectFiles(folder + separator + name, relativePath + separator + name);
}

// Anything but Yes, which includes the preselected No, counts as a wish to stop.
bool BatchConvertDialog::askToContinue(const QString &title, const QString &text)
{
    return UIUtil::warningMessage(this, title, text + converterContinueQuestion(),
               QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

// Takes one entry from its relative path to a written file. Where a question is asked, No gives
// Stop and ends the batch; after a failure, Yes gives Skipped and the batch goes on with the next
// file.
BatchConvertDialog::FileResult BatchConvertDialog::convertFile(const QString &entry)
{
    const QString separator = QDir::separator();
    // With the input folder "/in", the entry "./maps/plan.isf" gives "/in/maps/plan.isf";
    // cleanPath removes the dot that each entry starts with.
    const QString source = QDir::cleanPath(QFileInfo(m_inputFolder + separator + entry).absoluteFilePath());
    const int dot = entry.lastIndexOf(QLatin1Char('.'));
    // Upper case, because the name patterns match without regard to case and "plan.IST" must be
    // treated like "plan.ist".
    const QString extension = entry.mid(dot + 1).toUpper();
    const DocumentManagerSingleton *manager = DocumentManagerSingleton::instance();
    // Templates stay templates: these two extensions lead to the template extension, the others to
    // that of documents.
    const QString newExtension = extension == QLatin1String("VTT") || extension == QLatin1String("IST")
        ? manager->templateExtension()
        : manager->documentExtension();
    // Only the extension changes, so "plan.isf" and "plan.mmap" in one folder share a target and
    // the second of them meets the question below.
    const QString target = QDir::toNativeSeparators(QDir::cleanPath(
        QFileInfo(m_outputFolder + separator + entry.left(dot) + QLatin1Char('.') + newExtension)
            .absoluteFilePath()));

    // Unlike the later questions, Yes here means overwriting and carrying on with this same file.
    if (QFileInfo::exists(target)
        && !askToContinue(
            tr("Output file already exists"), tr("Output file %1 already exists.<br>").arg(target)))
        return Stop;
    const QString targetFolder = QFileInfo(target).absolutePath();
    // The subfolders of the input need not exist on the output side, so they are made as files
    // call for them.
    if (!Util::ensureFolderExists(targetFolder)) {
        return askToContinue(tr("Failed to create output folder"),
                   tr("Failed to create output folder %1.<br>").arg(QDir::toNativeSeparators(targetFolder)))
            ? Skipped
            : Stop;
    }

    // The contents decide the reader, not the name; the first ticked format that accepts the file.
    int type = DocumentManagerSingleton::NoImporter;
    if (m_ownFiles && Persistence::isNativeDocument(source))
        type = DocumentManagerSingleton::NativeImporter;
    else if (m_inspirationFiles && Persistence::isInspirationFile(source))
        type = DocumentManagerSingleton::InspirationImporter;
    else if (m_mindViewFiles && Persistence::isMindViewFile(source))
        type = DocumentManagerSingleton::MindViewImporter;
    else if (m_mindGeniusFiles && Persistence::isMindGeniusFile(source))
        type = DocumentManagerSingleton::MindGeniusImporter;
    else if (m_mindManagerFiles && Persistence::isMindManagerFile(source))
        type = DocumentManagerSingleton::MindManagerImporter;
    const std::unique_ptr<Persistence::DocImporter> reader(
        type == DocumentManagerSingleton::NoImporter ? nullptr : Persistence::createImporter(type));
    if (!reader)
        return Skipped;
    // The cast gives null for the foreign readers, which have no such switch here.
    if (auto *native = qobject_cast<Persistence::XMLDocImporter *>(reader.get()))
        native->setReadLayers(FeatureMan::FeatureManager::isFeatureEnabled(converterLayersFeature));

    const QString nativeSource = QDir::toNativeSeparators(source);
    const auto document = std::make_unique<Document::DocumentObj>(nullptr);
    try {
        reader->import(nativeSource, document.get(), false);
    } catch (const Util::Exception &exception) {
        // Only the wording depends on the reader. Returning from here drops the partly read
        // document, and as no writer exists yet, a target already present keeps its contents.
        const bool native = type == DocumentManagerSingleton::NativeImporter;
        const QString title = native ? tr("Failed to load file") : tr("Failed to import file");
        const QString text = native ? tr("Failed to load file %1.<br>") : tr("Failed to import file %1.<br>");
        return askToContinue(title, text.arg(nativeSource) + exception.message()) ? Skipped : Stop;
    }

    const std::unique_ptr<Persistence::DocExporter> writer(
        Persistence::createExporter(1, QFileInfo(target).absolutePath()));
    try {
        writer->exportFile(target, document.get());
    } catch (const Util::Exception &exception) {
        // A failed export is not counted, even when the user chooses to go on.
        return askToContinue(tr("Failed to export file"),
                   tr("Failed to export file %1.<br>").arg(target) + exception.message())
            ? Skipped
            : Stop;
    }
    return Written;
}

} // namespace Velto::DocMan
