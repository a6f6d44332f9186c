#pragma once

#include "app/docwindows/documentservices.h"
#include "docman/filemenu/filemenuhooks.h"
#include "foundation/kernel/singleton.h"

#include <QMutex>
#include <QStringList>

#include <functional>

class QDir;
class QPicture;
class QPixmap;
class QUrl;

namespace Velto::Document {
class DocumentObj;
}
namespace Velto::Persistence {
class DocImporter;
}
namespace Velto::DocWindowMan {
class DocWindow;
}

namespace Velto::DocMan {

// The process-wide loader and saver of documents. It keeps the queue of files waiting to be opened
// (command line, a second program start), empties it one file per timer shot, and turns a path or an
// address into a document: it recognises the file type, reads native files (offering their autosave
// copy), imports foreign ones and downloads remote ones first. Reading failures throw
// Util::Exception with the file named in the first line; the operations called from menus catch it
// and show it.
class DocumentManagerSingleton : public DocumentServices, public Util::SingletonOf<DocumentManagerSingleton>
{
    Q_OBJECT
    friend class Util::SingletonOf<DocumentManagerSingleton>;

public:
    ~DocumentManagerSingleton() override;
    void cleanUp() override;

    // Importer type numbers of the open road.
    enum ImporterType
    {
        NoImporter = 0,
        NativeImporter = 1,
        BookmarkImporter = 2,
        HtmlImporter = 5,
        InspirationImporter = 6,
        MindGeniusImporter = 7,
        MindViewImporter = 8,
        MindManagerImporter = 9,
        MSDocImporter = 10,
        EndNoteImporter = 4,
        PubMedImporter = 12,
        RisImporter = 13,
        MSXmlBibliographyImporter = 14,
        TabOutlineImporter = 15
    };

    // Extensions of native documents and templates, without the dot ("vtd" and "vtt" until the
    // start-up sets the product's own).
    void setDocumentExtension(const QString &extension);
    void setTemplateExtension(const QString &extension);
    QString documentExtension() const;
    QString templateExtension() const;
    QString documentFilePattern() const;
    QString templateFilePattern() const;

    // The load queue. A path is queued once (exact comparison), at the end or at the front.
    void queueFile(const QString &path, bool append) override;
    int queuedFileCount() override;
    QString takeQueuedFile() override;

    void setActiveDocWidgetProvider(ActiveDocWidgetProvider *provider) override;
    // The active document window, or null.
    QWidget *activeDocWidget() const;

    // A path or an address to a new document, owned by the caller until a window holds it; null when
    // there is nothing to read, the file is open already or the user declined. `chosenType` is the
    // importer type of the filter the file was chosen under, NoImporter for none.
    Document::DocumentObj *load(QWidget *window, const QString &path, int chosenType = NoImporter);
    // The importer type of the file, or 0 when nothing recognises it (or the user declines to read
    // it as an outline). A file chosen under the outline filter is read as one without asking.
    int detectFileType(QWidget *window, const QString &path, int chosenType = NoImporter);
    // Reads a native file, offering its autosave copy first; null when it is open already.
    Document::DocumentObj *openNativeDocument(QWidget *window, const QString &path, bool fromExamples);
    Document::DocumentObj *readNativeDocument(const QString &file, const QString &realFileName,
        bool addToRecentFiles, bool restoredFromAutoSave, bool fromExamples) override;
    // A foreign file to a new, modified document without a file name of its own, captioned after the
    // file: its first Save asks where to write it, so the original is never replaced unasked.
    Document::DocumentObj *importDocument(const QString &path, int importerType);
    // The one way a file becomes a new document (documents, autosave copies, templates, imports):
    // the reader reads it, `complete` (when given) does what the route adds to a read document, and
    // the undo stack is emptied of the repairs both made. Throws what they throw.
    void readIntoNewDocument(Persistence::DocImporter &reader, const QString &path,
        Document::DocumentObj *document, const std::function<void()> &complete = nullptr);
    // Reads a file into an existing document; `mode` goes to the reader, `chosenType` as for load.
    bool importIntoDocument(Document::DocumentObj *document, QWidget *window, const QString &path, int mode,
        int chosenType = NoImporter);
    // The open chooser; with a target document, the chosen file is read into it. Throws.
    bool openWithDialog(QWidget *window, const QString &startFolder, Document::DocumentObj *targetDocument);
    // Opens a path or an address without a chooser; shows a failure and answers false.
    bool openFile(QWidget *window, const QString &path);
    QString openFileFilter() const;
    // The importer type of one of the chooser's format filters; NoImporter for the others.
    int openFilterType(const QString &filter) const;
    QStringList openUrlSchemes() const;
    // A new empty document captioned "Document%1" with the next number.
    Document::DocumentObj *createDocument(QObject *parent);
    // The number the last "Document%1" caption used.
    int documentCounter() const { return m_documentCounter; }
    // The local file to read for a path or an address: remote files are downloaded into the user
    // documents folder first. Empty when there is nothing to read.
    QString resolveRemoteFile(QWidget *window, const QString &path);

    bool autoSave(QWidget *window) override;
    bool recoverUnnamedAutoSaves(bool *restored) override;
    bool startUp(bool *shown) override;

public slots:
    // The message of a second program start: "open" with its files, else a request to come forward.
    void handleFilesMessage(const QString &message);
    void loadNextFile() override;
    void runInitialOpenFileDialog() override;

private:
    DocumentManagerSingleton();

    // Puts a loaded document in the window when that holds an untouched one, else opens a window.
    void showLoadedDocument(QWidget *window, Document::DocumentObj *document, const QString &fileName);

    QString m_documentExtension;
    QString m_templateExtension;
    ActiveDocWidgetProvider *m_provider = nullptr;
    QMutex m_queueLock;
    QStringList m_queue;
    int m_documentCounter = 0;

    // Saving and exporting
public:
    // Save of the window's document over its own file, or through the chooser when it has none or
    // came from the examples folder. Shows a failure; false only without a document or after one.
    bool save(QWidget *window);
    // The chooser with the cleaned proposed name; shows a failure. True when a file was written.
    bool saveAs(QWidget *window, const QString &proposedName);
    // The chooser road of Save As, of a first Save and of every export. Throws Util::Exception.
    bool saveWithDialog(QWidget *window, const QString &proposedName);
    // Writes a copy as a template; the document keeps its name and state. Shows a failure.
    bool saveAsTemplate(QWidget *window, const QString &proposedName);
    // writeDocument with the layer and the renderings the exporter needs from the window.
    bool saveToFile(QWidget *window, int exporterType, const QString &fileName, bool overwriteWithoutAsking);
    // Writes the document with the exporter of the type after asking about existing target files. A
    // native write (type 1) makes the document that file: its name and caption, clean. False when
    // the user declined; throws Util::Exception when the write fails, the old file left whole.
    bool writeDocument(Document::DocumentObj *document, int layer, int exporterType, const QString &fileName,
        bool overwriteWithoutAsking, const QPicture &picture, const QPixmap &pixmap, const QString &text);

private:
    // Asks about the files of `files` that exist in `folder`; true to go on writing.
    bool confirmOverwrite(const QStringList &files, const QDir &folder, bool overwriteWithoutAsking);
    // The window's map printed to a PDF file by the printing engine; throws when nothing was written.
    bool savePdfFile(DocWindowMan::DocWindow *window, const QString &fileName, bool overwriteWithoutAsking);
    // End of saving and exporting

    // New documents, templates and the start-up chooser
public:
    // "<templates>/<language>/General/Blank.<template extension>" under the user, respectively the
    // program templates folder.
    QString userBlankTemplatePath() const;
    QString programBlankTemplatePath() const;
    // Reads a template into the document, which becomes unnamed, captioned `caption` and needs no
    // autosave before its first change. False without a document; throws when the read fails.
    bool loadTemplate(const QString &path, const QString &caption, Document::DocumentObj *document);
    // A new unnamed document read from the template, or null when the file is not readable. Throws.
    Document::DocumentObj *newDocumentFromTemplate(const QString &path);
    // The template chooser; the new document, or null when nothing was chosen. Throws.
    Document::DocumentObj *newFromTemplate(QWidget *window);
    // A new document read from the blank template, or with the default canvas when there is none.
    // Throws when the blank template cannot be read.
    Document::DocumentObj *newBlankDocument();
    // These show a failure and answer false.
    bool newBlankDocumentWindow(QWidget *window);
    bool newFromTemplateWindow(QWidget *window);
    bool saveSettingsAsBlankTemplate(QWidget *window);
    // Runs the start-up chooser on the tab (0 recent files, 1 templates, 2 examples, 3 phrase banks,
    // 4 subject dictionaries) until a choice ends it; true when a document window was shown.
    bool runOpenFileDialog(QWidget *window, int tab);
    // The first document of the getting-started folder, or empty.
    QString startUpFilePath() const;

private:
    // Sets the File menu targets that the roads above provide.
    void installNewDocumentHooks();
    // End of new documents

    // Targets of the File menu that other parts provide
public:
    FileMenuHooks &fileMenuHooks() { return m_fileMenuHooks; }

private:
    FileMenuHooks m_fileMenuHooks;
    // End of the File menu targets
};

} // namespace Velto::DocMan
