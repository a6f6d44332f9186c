#pragma once

#include <QList>
#include <QQueue>
#include <QString>

namespace Velto::UIUtil {

// Answers the program's file choosers in advance, as DialogScript does for message boxes: while a
// script exists no file dialog is shown; each request is recorded and takes the next queued answer,
// and one without an answer is cancelled. One script at a time; a newer one hides an older one.
class FileDialogScript
{
public:
    // Which chooser asked.
    enum Kind
    {
        Save,
        Open,
        Folder,
        OpenUrl,
    };
    struct Request
    {
        Kind kind = Save;
        bool restricted = false;
        QString caption;
        QString dir; // as the dialog would start in it, cleaned
        QString filter;
        QString selectedFilter; // the preselection the caller passed
        int options = 0;
        bool answered = false;
    };

    FileDialogScript();
    ~FileDialogScript();
    FileDialogScript(const FileDialogScript &) = delete;
    FileDialogScript &operator=(const FileDialogScript &) = delete;

    // The user picks `fileName` with the filter `filter`; an empty filter stands for the one the
    // dialog showed (the caller's preselection, else the first of the list).
    FileDialogScript &chooseFile(const QString &fileName, const QString &filter = QString());
    FileDialogScript &cancel();

    const QList<Request> &requests() const { return m_requests; }
    int pendingAnswers() const { return m_answers.size(); }

    static FileDialogScript *active();

    // Used by FileDialog: the chosen name, or empty for a cancel; `selectedFilter` (may be null) gets
    // the chosen filter only when a file was chosen.
    QString take(Request request, QString *selectedFilter);

private:
    struct Answer
    {
        bool cancelled = true;
        QString fileName;
        QString filter;
    };

    FileDialogScript *m_previous;
    QQueue<Answer> m_answers;
    QList<Request> m_requests;
};

} // namespace Velto::UIUtil
