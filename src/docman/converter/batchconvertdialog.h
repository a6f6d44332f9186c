#pragma once

#include "ui_batchconvertdialogbase.h"

#include <QDialog>
#include <QSet>
#include <QStringList>

namespace Velto::DocMan {

// Turns every idea-map file of the chosen formats in a folder (and, if asked, its sub-folders) into a
// native document in an output folder with the same relative structure: the program's own documents
// and templates are re-written in the current format, the other programs' files go through their
// importers. The run happens in the Go! handler with a progress dialog and a question on every
// conflict or failure; files already written stay when the run stops.
class BatchConvertDialog : public QDialog, public Ui::BatchConvertDialogBase
{
    Q_OBJECT

public:
    explicit BatchConvertDialog(QWidget *parent = nullptr);
    ~BatchConvertDialog() override;

    // The converter as the File menu makes it.
    static QDialog *create(QWidget *parent);

    // The files of the last run, each "." + separator + path relative to the input folder.
    QStringList fileList() const { return m_fileList; }

signals:
    void showHelpPage(const QString &page);

public slots:
    void cancelClicked();
    void okClicked();
    void browseInputFolderClicked();
    void browseOutputFolderClicked();
    void helpClicked();

private:
    // The conversion's outcome for one file.
    enum FileResult
    {
        Written,
        Skipped,
        Stop,
    };

    QString chooseFolder(const QString &caption);
    bool validate();
    // Appends the matching files of the folder, then those of its sub-folders when asked, depth first.
    void collectFiles(const QString &folder, const QString &relativePath);
    FileResult convertFile(const QString &entry);
    // Asks whether to go on after a failure; the text ends with the question.
    bool askToContinue(const QString &title, const QString &text);

    QString m_inputFolder;
    QString m_outputFolder;
    QStringList m_fileList;
    // Folders searched in this run, so that a linked folder loop is searched once.
    QSet<QString> m_visitedFolders;
    bool m_includeSubFolders = true;
    bool m_ownFiles = true;
    bool m_inspirationFiles = true;
    bool m_mindViewFiles = true;
    bool m_mindGeniusFiles = true;
    bool m_mindManagerFiles = true;
    bool m_embedImages = true;
    bool m_embedFiles = false;
};

} // namespace Velto::DocMan
