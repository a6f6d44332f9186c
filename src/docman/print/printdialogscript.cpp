/*
 * Gets the answer to a print request either from the newest living script or, when there is none,
 * from a real QPrintDialog. Living scripts form a stack linked through m_previous, with
 * activePrintDialogScript at its head. The answers queued in a script are used up in order, one
 * per request.
 */
#include "docman/print/printdialogscript.h"

#include <QDebug>
#include <QPrintDialog>

namespace Velto::PrintMan {

namespace {

PrintDialogScript *activePrintDialogScript = nullptr;

} // namespace

PrintDialogScript::PrintDialogScript()
    : m_previous(activePrintDialogScript)
{
    activePrintDialogScript = this;
}

// Unlinks the script wherever it stands, so scripts may be destroyed in any order: with C over B
// over A, destroying B makes C point to A.
PrintDialogScript::~PrintDialogScript()
{
    for (PrintDialogScript **link = &activePrintDialogScript; *link; link = &(*link)->m_previous) {
        if (*link == this) {
            *link = m_previous;
            break;
        }
    }
}

PrintDialogScript &PrintDialogScript::printAll(QPrinter::PageOrder order)
{
    m_answers.enqueue(Answer { true, QPrinter::AllPages, 0, 0, order });
    return *this;
}

PrintDialogScript &PrintDialogScript::printRange(int from, int to, QPrinter::PageOrder order)
{
    m_answers.enqueue(Answer { true, QPrinter::PageRange, from, to, order });
    return *this;
}

PrintDialogScript &PrintDialogScript::cancel()
{
    m_answers.enqueue(Answer());
    return *this;
}

PrintDialogScript *PrintDialogScript::active()
{
    return activePrintDialogScript;
}

bool PrintDialogScript::take(Request request, QPrinter *printer)
{
    // Set before the request is recorded, so the log also shows the requests that found the queue
    // empty.
    request.answered = !m_answers.isEmpty();
    m_requests.append(request);
    if (!request.answered) {
        qWarning() << "PrintDialogScript: no answer for the print dialog" << request.documentName;
        return false;
    }
    const Answer answer = m_answers.dequeue();
    // A queued cancel leaves the printer untouched.
    if (!answer.accepted)
        return false;
    printer->setPrintRange(answer.range);
    printer->setFromTo(answer.from, answer.to);
    printer->setPageOrder(answer.order);
    return true;
}

bool runPrintDialog(QPrinter *printer, QWidget *parent, int minPage, int maxPage)
{
    if (!printer)
        return false;
    if (PrintDialogScript *script = PrintDialogScript::active())
        return script->take(PrintDialogScript::Request { minPage, maxPage, printer->docName(),
                                printer->outputFileName(), false },
            printer);
    QPrintDialog dialog(printer, parent);
    dialog.setMinMax(minPage, maxPage);
    // Lets the user choose a page range within the limits set above.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace Velto::PrintMan
