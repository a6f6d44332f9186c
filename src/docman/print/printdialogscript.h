#pragma once

#include <QList>
#include <QPrinter>
#include <QQueue>
#include <QString>

namespace Velto::PrintMan {

// Answers the print dialog in advance, as DialogScript does for message boxes: while a script exists
// no print dialog is shown; each request is recorded and takes the next queued answer, which sets
// the printer's page range and order as the dialog would. A request without an answer is cancelled.
// One script at a time; a newer one hides an older one.
class PrintDialogScript
{
public:
    struct Request
    {
        int minPage = 0;
        int maxPage = 0;
        QString documentName;
        // The file the dialog would offer to print to.
        QString outputFileName;
        bool answered = false;
    };

    PrintDialogScript();
    ~PrintDialogScript();
    PrintDialogScript(const PrintDialogScript &) = delete;
    PrintDialogScript &operator=(const PrintDialogScript &) = delete;

    PrintDialogScript &printAll(QPrinter::PageOrder order = QPrinter::FirstPageFirst);
    // Pages `from` to `to`, counted from 1; both 0 means every page.
    PrintDialogScript &printRange(int from, int to, QPrinter::PageOrder order = QPrinter::FirstPageFirst);
    PrintDialogScript &cancel();

    const QList<Request> &requests() const { return m_requests; }
    int pendingAnswers() const { return m_answers.size(); }

    static PrintDialogScript *active();

    // Used by runPrintDialog: applies the next answer to the printer; false for a cancel.
    bool take(Request request, QPrinter *printer);

private:
    struct Answer
    {
        bool accepted = false;
        QPrinter::PrintRange range = QPrinter::AllPages;
        int from = 0;
        int to = 0;
        QPrinter::PageOrder order = QPrinter::FirstPageFirst;
    };

    PrintDialogScript *m_previous;
    QQueue<Answer> m_answers;
    QList<Request> m_requests;
};

// The toolkit's print dialog for the printer, modal over `parent`, offering pages `minPage` to
// `maxPage`; a script in force answers instead. True when the user chose to print.
bool runPrintDialog(QPrinter *printer, QWidget *parent, int minPage, int maxPage);

} // namespace Velto::PrintMan
