/*
 * Saves one layer in the old Word format by letting Word convert an HTML page. exportFile() starts
 * Word, writes the page into a fresh working folder, has Word open it, breaks the picture links
 * and saves the result. Error signals of the automation objects are led to one lambda that fills a
 * DocConversionErrors. The path in m_workingFolder is set while the folder exists and is emptied
 * after its removal, which is how the clean-up step and the destructor avoid removing it twice.
 */
#include "io/foreign/msdocdocexporter.h"

#include "document/core/documentobj.h"
#include "foundation/io/fileutils.h"
#include "foundation/kernel/exception.h"
#include "io/export/exportedfiles.h"
#include "io/export/htmlpageexporter.h"
#include "io/foreign/officesupport.h"
#include "platform/office/automationobject.h"
#include "platform/office/localwordapplication.h"

#include <QDir>
#include <QFileInfo>

namespace Velto::Persistence {

using Platform::AutomationObject;

namespace {

// Collects the failures Word reports while the conversion runs.
struct DocConversionErrors
{
    // 0 means that nothing was reported; exportFile() relies on this when it tests the code after
    // saving.
    int code = 0;
    QString description;
};

} // namespace

MSDocDocExporter::MSDocDocExporter(const QString &outputFolder, bool outline)
    : DocExporter(outputFolder)
    , m_outline(outline)
{ }

// Removes a folder that is still recorded because exportFile() was left without its clean-up step.
MSDocDocExporter::~MSDocDocExporter()
{
    if (!m_workingFolder.isEmpty())
        Util::removeFolderTree(m_workingFolder);
}

// Decided by whether a converter program is found. exportFile() does not call this and tests by
// itself whether the automation object could be made.
bool MSDocDocExporter::available()
{
    return !Platform::LocalWordApplication::converterProgram().isEmpty();
}

QStringList MSDocDocExporter::outputFiles(const QString &, Document::DocumentObj *document)
{
    return exportedFileNames(document, layer(), true, false);
}

void MSDocDocExporter::exportFile(const QString &fileName, Document::DocumentObj *document)
{
    if (!document)
        return;
    // Runs before Word is started and outside the try block, so an exception from here reaches the
    // caller without the "Failed to write file" line and leaves nothing to clean up.
    checkLayer(fileName, document);

    emit message(tr("Launching Microsoft Word..."), 0);
    std::unique_ptr<AutomationObject> word
        = Platform::createAutomationObject(QStringLiteral("Word.Application"));
    if (!word)
        throw Util::Exception(
            tr("Failed to launch Microsoft Word to convert '%1'.<br>Is Microsoft Word installed?")
                .arg(fileName));

    DocConversionErrors errors;
    // Each report overwrites the one before, so errors holds the latest failure.
    connect(word.get(), &AutomationObject::exception, this,
        [&errors](int code, const QString &, const QString &description, const QString &) {
            errors.code = code;
            errors.description = description;
        });
    const QString context = tr("Failed to write file '%1'.").arg(fileName);
    std::unique_ptr<AutomationObject> documents;
    std::unique_ptr<AutomationObject> active;
    std::unique_ptr<AutomationObject> shapes;
    // The order counts: the document is closed, the sub-objects are released, Word is told to
    // quit, and the folder goes last because Word had the page in it open. Each object is tested
    // or reset in a way that allows null, so this also works when the export failed halfway.
    const auto cleanUp = [&] {
        if (active)
            active->dynamicCall("Close(QVariant&, QVariant&, QVariant&)", { 0, 0, 0 });
        shapes.reset();
        active.reset();
        documents.reset();
        word->dynamicCall("Quit()");
        if (!m_workingFolder.isEmpty()) {
            Util::removeFolderTree(m_workingFolder);
            m_workingFolder.clear();
        }
    };
    try {
        const QString base = tempFilesFolder();
        const QString name = Util::uniqueFolderName(base);
        if (name.isEmpty())
            throw Util::Exception(tr("Failed to make temporary folder name in %1.").arg(base));
        QDir folder(base);
        if (!folder.mkdir(name))
            throw Util::Exception(tr("Failed to create temporary folder %1 in %2.").arg(name, base));
        // Recorded as soon as the folder exists, so that it is removed even if the cd below fails.
        m_workingFolder = folder.absoluteFilePath(name);
        if (!folder.cd(name))
            throw Util::Exception(tr("Failed to cd into temporary folder %1 in %2.").arg(name, base));
        m_workingFolder = folder.absolutePath();

        const QString pageName = Util::uniqueFileName(m_workingFolder);
        if (pageName.isEmpty())
            throw Util::Exception(tr("Failed to make temporary file name in %1.").arg(m_workingFolder));
        const QString page = m_workingFolder + QLatin1Char('/') + pageName + QStringLiteral(".html");
        {
            // The simple page with the document's style sheet in its head.
            HTMLPageExporter html(m_workingFolder, m_outline, true, false);
            // The page exporter gets the same layer choice as this one, otherwise the page could
            // show another layer. The inner block ends its life before Word opens the page.
            html.setLayer(layer());
            html.setAllLayers(allLayers());
            html.exportFile(page, document);
        }

        emit message(tr("Converting HTML to DOC..."), 0);
        documents.reset(word->querySubObject("Documents"));
        if (!documents)
            throw Util::Exception(
                tr("Failed to access Microsoft Word Documents object (when trying to convert '%1').")
                    .arg(fileName));
        // Passes errors of the sub-object on as signals of the Word object, so the one handler
        // connected above receives them too.
        connect(documents.get(), &AutomationObject::exception, word.get(), &AutomationObject::exception);
        documents->dynamicCall("Open(const QVariant&)", { QDir::toNativeSeparators(page) });

        // The result of Open is not looked at; whether there is an active document tells if it
        // worked. Word's own description, if one arrived, is added to the message.
        if (!std::unique_ptr<AutomationObject>(word->querySubObject("ActiveDocument")))
            throw Util::Exception(tr("Failed to read temporary HTML file '%1' (when trying to convert '%2').")
                                      .arg(page, fileName)
                + (errors.description.isEmpty() ? QString() : QLatin1Char('\n') + errors.description));
        active.reset(word->querySubObject("ActiveDocument"));
        if (!active)
            throw Util::Exception(
                tr("Failed to access Microsoft Word ActiveDocument object (when trying to convert '%1').")
                    .arg(fileName));
        connect(active.get(), &AutomationObject::exception, word.get(), &AutomationObject::exception);

        shapes.reset(active->querySubObject("InlineShapes"));
        if (!shapes)
            throw Util::Exception(
                tr("Failed to access Microsoft Word InlineShapes object (when trying to convert '%1').")
                    .arg(fileName));
        const int count = shapes->property("Count").toInt();
        // Word counts items from 1, hence i + 1: with a count of 3 the loop asks for items 1, 2
        // and 3. Shape and link are released at the end of each turn.
        for (int i = 0; i < count; ++i) {
            const QString itemFailure = tr(
                "Failed to access Microsoft Word InlineShapes Item object %1 (when trying to convert '%2').")
                                            .arg(i)
                                            .arg(fileName);
            const std::unique_ptr<AutomationObject> shape(shapes->querySubObject("Item(int)", { i + 1 }));
            if (!shape)
                throw Util::Exception(itemFailure);
            const std::unique_ptr<AutomationObject> link(shape->querySubObject("LinkFormat"));
            if (!link)
                throw Util::Exception(itemFailure);
            // Once its link is broken, a picture no longer depends on the file in the working
            // folder, which is deleted after the export.
            if (link->property("Type").toInt() == 1)
                link->dynamicCall("BreakLink()");
        }

        // Word's answer is examined: a failure or a missing file is no save.
        errors = DocConversionErrors();
        // The errors were reset just before, so a code found afterwards comes from saving and not
        // from an earlier step that was survivable.
        active->dynamicCall(
            "SaveAs(const QVariant &,const QVariant &)", { QDir::toNativeSeparators(fileName), 0 });
        if (errors.code != 0)
            throw Util::Exception(errors.description.isEmpty() ? tr("Word reported an error while saving.")
                                                               : errors.description);
        if (!QFileInfo(fileName).isFile())
            throw Util::Exception(tr("Word wrote no file."));
    } catch (const Util::Exception &e) {
        // Word is shut down before the exception travels on, so it does not keep running while the
        // caller deals with the failure.
        cleanUp();
        throw Util::Exception::withContext(e, context);
    }
    cleanUp();
}

} // namespace Velto::Persistence
