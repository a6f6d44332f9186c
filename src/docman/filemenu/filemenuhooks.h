#pragma once

#include <QString>

#include <functional>

class QDialog;
class QWidget;

namespace Velto::Document {
class DocumentObj;
}

namespace Velto::DocMan {

// Targets of File menu entries that other parts of the document manager provide. The loader holds
// one set (DocumentManagerSingleton::fileMenuHooks()); the code that provides a target sets it there,
// for instance in the loader's constructor. The File menu calls a target when it is set; while it is
// empty the entry falls back to the plain open chooser or says that the command is not available.
// `window` is the document window the command came from, null when there is none.
struct FileMenuHooks
{
    // A new blank document: in `window` when that holds an untouched document, else in a new window.
    std::function<bool(QWidget *window)> newBlankDocumentWindow;
    // Lets the user pick a template and makes a new document from it.
    std::function<bool(QWidget *window)> newFromTemplateWindow;
    // Writes the settings of the window's document as the user's blank template.
    std::function<bool(QWidget *window)> saveSettingsAsBlankTemplate;
    // The start-up chooser on a tab: 0 recent files, 1 templates, 2 examples, 3 phrase banks,
    // 4 subject dictionaries. Unset: the plain open chooser, started in the tab's folder.
    std::function<bool(QWidget *window, int tab)> runOpenFileDialog;
    // The getting-started document offered at start-up; empty when there is none.
    std::function<QString()> startUpFilePath;
    // The document properties dialog of `document` over `parent`. The caller runs it modally and
    // deletes it.
    std::function<QDialog *(Document::DocumentObj *document, QWidget *parent)> createPropertiesDialog;
    // The batch converter dialog over `parent`, with a showHelpPage(QString) signal. The caller
    // connects that signal, runs the dialog modally and deletes it.
    std::function<QDialog *(QWidget *parent)> createBatchConverterDialog;
};

} // namespace Velto::DocMan
