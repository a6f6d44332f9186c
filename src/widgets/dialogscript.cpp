/*
 * Holds prepared dialog answers in one queue per kind and records the requests that consume them.
 * Living scripts form a chain from activeScript through m_previous, newest first, and active()
 * returns its head. The queueing methods return the script so that calls can be chained. Each take
 * method notes whether an answer was queued, removes it, warns if there was none and files the
 * record. Order therefore matters within a kind but not between kinds.
 */
#include "widgets/dialogscript.h"

#include <QDebug>

namespace Velto::UIUtil {

namespace {

// Head of the chain; null when no script exists. The scripts are not owned by it.
DialogScript *activeScript = nullptr;

} // namespace

DialogScript::DialogScript()
    : m_previous(activeScript)
{
    activeScript = this;
}

// Walking the links rather than the scripts treats head and middle alike. With C, B, A from newest
// to oldest, destroying B points C at A and leaves C active; destroying C makes B active.
DialogScript::~DialogScript()
{
    // Scripts normally end newest first; one ending early is taken out of the chain.
    for (DialogScript **link = &activeScript; *link; link = &(*link)->m_previous) {
        if (*link == this) {
            *link = m_previous;
            break;
        }
    }
}

DialogScript &DialogScript::answer(QMessageBox::StandardButton button)
{
    // The empty function still takes a place in m_buttonActions, which keeps both queues in step.
    return answer(button, std::function<void()>());
}

DialogScript &DialogScript::answer(QMessageBox::StandardButton button, std::function<void()> whileShown)
{
    // The two queues must grow and shrink together, since takeAnswer() pairs their heads.
    m_buttons.enqueue(button);
    m_buttonActions.enqueue(std::move(whileShown));
    return *this;
}

DialogScript &DialogScript::enterText(const QString &text)
{
    // An empty string is an entered text, not a cancel; only nullopt cancels.
    m_texts.enqueue(text);
    return *this;
}

DialogScript &DialogScript::cancelInput()
{
    m_texts.enqueue(std::nullopt);
    return *this;
}

DialogScript &DialogScript::pickColor(const QColor &color)
{
    m_colors.enqueue(color);
    return *this;
}

DialogScript &DialogScript::cancelColor()
{
    // QColor has an invalid state that can stand for the cancel, so no optional is needed;
    // pickColor() with an invalid colour is a cancel too.
    m_colors.enqueue(QColor());
    return *this;
}

DialogScript &DialogScript::pickFont(const QFont &font)
{
    m_fonts.enqueue(font);
    return *this;
}

DialogScript &DialogScript::cancelFont()
{
    // QFont has no invalid state, hence the optional.
    m_fonts.enqueue(std::nullopt);
    return *this;
}

DialogScript &DialogScript::enterCredentials(const QString &userName, const QString &password)
{
    m_credentials.enqueue(Credentials { userName, password });
    return *this;
}

DialogScript &DialogScript::cancelCredentials()
{
    m_credentials.enqueue(std::nullopt);
    return *this;
}

DialogScript &DialogScript::handleDialog(DialogHandler handler)
{
    m_dialogHandlers.enqueue(std::move(handler));
    return *this;
}

DialogScript &DialogScript::rejectDialog()
{
    // The handler does nothing but is not empty, so the request counts as answered, unlike a
    // request that finds no handler queued.
    return handleDialog([](QDialog *) {});
}

DialogScript *DialogScript::active()
{
    return activeScript;
}

// The answer is dequeued and the record filed before the action runs, because the action may open
// further boxes. With Yes plus an action queued first and No second, a box opened by the action
// takes No and is listed after the box that got Yes.
QMessageBox::StandardButton DialogScript::takeAnswer(MessageBoxRecord record)
{
    record.answered = !m_buttons.isEmpty();
    const QMessageBox::StandardButton button = record.answered ? m_buttons.dequeue() : QMessageBox::NoButton;
    const std::function<void()> whileShown = record.answered ? m_buttonActions.dequeue() : nullptr;
    if (!record.answered)
        qWarning() << "DialogScript: no answer for the message box" << record.title;
    m_boxes.append(record);
    if (whileShown)
        whileShown();
    return button;
}

// The caller gets nullopt for a queued cancel and for an empty queue alike; only the record's
// answered flag tells them apart.
std::optional<QString> DialogScript::takeText(TextInputRecord record)
{
    record.answered = !m_texts.isEmpty();
    std::optional<QString> text;
    if (record.answered)
        text = m_texts.dequeue();
    else
        qWarning() << "DialogScript: no answer for the input dialog" << record.title;
    m_inputs.append(record);
    return text;
}

QColor DialogScript::takeColor(ColorRequestRecord record)
{
    record.answered = !m_colors.isEmpty();
    const QColor color = record.answered ? m_colors.dequeue() : QColor();
    if (!record.answered)
        qWarning() << "DialogScript: no answer for the colour chooser" << record.title;
    m_colorRequests.append(record);
    return color;
}

std::optional<QFont> DialogScript::takeFont(FontRequestRecord record)
{
    record.answered = !m_fonts.isEmpty();
    std::optional<QFont> font;
    if (record.answered)
        font = m_fonts.dequeue();
    else
        qWarning() << "DialogScript: no answer for the font chooser" << record.title;
    m_fontRequests.append(record);
    return font;
}

// The password goes to the caller only; the record and the warning do not contain it.
std::optional<DialogScript::Credentials> DialogScript::takeCredentials(CredentialsRecord record)
{
    record.answered = !m_credentials.isEmpty();
    std::optional<Credentials> answer;
    if (record.answered)
        answer = m_credentials.dequeue();
    else
        qWarning() << "DialogScript: no answer for the credentials prompt" << record.title;
    m_credentialRequests.append(record);
    return answer;
}

} // namespace Velto::UIUtil

namespace Velto::UIUtil {

// Only hands the handler over; the caller runs it on the dialog and must check for an empty one.
DialogScript::DialogHandler DialogScript::takeDialogHandler(DialogRecord record)
{
    record.answered = !m_dialogHandlers.isEmpty();
    DialogHandler handler;
    if (record.answered)
        handler = m_dialogHandlers.dequeue();
    else
        qWarning() << "DialogScript: no handler for the dialog" << record.className << record.title;
    m_dialogs.append(record);
    return handler;
}

} // namespace Velto::UIUtil
