/*
 * Keeps the scripts in a chain linked from newest to oldest, with the one active() hands out at
 * its head. The constructor puts a script at the head and the destructor unlinks it wherever it
 * stands. Queued answers leave in the order they were added, one for each take().
 */
#include "widgets/filedialogscript.h"

#include <QDebug>

namespace Velto::UIUtil {

namespace {

FileDialogScript *activeFileDialogScript = nullptr;

} // namespace

FileDialogScript::FileDialogScript()
    : m_previous(activeFileDialogScript)
{
    activeFileDialogScript = this;
}

FileDialogScript::~FileDialogScript()
{
    // Scripts normally end newest first; one ending early is taken out of the chain.
    for (FileDialogScript **link = &activeFileDialogScript; *link; link = &(*link)->m_previous) {
        // Working on the links themselves treats the head and an inner script alike: if A ends
        // while the newer B lives, B's link skips to A's predecessor.
        if (*link == this) {
            *link = m_previous;
            break;
        }
    }
}

FileDialogScript &FileDialogScript::chooseFile(const QString &fileName, const QString &filter)
{
    m_answers.enqueue(Answer { false, fileName, filter });
    return *this;
}

FileDialogScript &FileDialogScript::cancel()
{
    m_answers.enqueue(Answer {});
    return *this;
}

FileDialogScript *FileDialogScript::active()
{
    return activeFileDialogScript;
}

QString FileDialogScript::take(Request request, QString *selectedFilter)
{
    request.answered = !m_answers.isEmpty();
    const Answer answer = request.answered ? m_answers.dequeue() : Answer {};
    if (!request.answered)
        qWarning() << "FileDialogScript: no answer for the file dialog" << request.caption;
    m_requests.append(request);
    if (answer.cancelled || answer.fileName.isEmpty())
        return QString();
    if (selectedFilter) {
        // With the list "A;;B", no filter in the answer and no preselection, the caller gets "A";
        // with a preselection its value stays untouched.
        if (!answer.filter.isEmpty())
            *selectedFilter = answer.filter;
        else if (request.selectedFilter.isEmpty())
            *selectedFilter = request.filter.section(QStringLiteral(";;"), 0, 0);
    }
    return answer.fileName;
}

} // namespace Velto::UIUtil
