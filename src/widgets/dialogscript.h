#pragma once

#include <QColor>
#include <QFont>
#include <QLineEdit>
#include <QList>
#include <QMessageBox>
#include <QQueue>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QDialog;

namespace Velto::UIUtil {

// Answers the program's message boxes, input dialogs, colour and font choosers in advance, so tests never
// block on a modal dialog. While a script exists no such dialog is shown at all: each one is recorded and
// takes the next queued answer; one without an answer gets NoButton (a box) or a cancel (an input dialog, a
// colour or font chooser).
// One script at a time; a newer script hides an older one until it is destroyed.
class DialogScript
{
public:
    struct MessageBoxRecord
    {
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString title;
        QString text;
        // Of a long message: the scrolling text and the question beside the icon.
        QString longText;
        QString question;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
        bool answered = false;
    };
    // The entered text itself is never recorded: it may be a secret.
    struct TextInputRecord
    {
        QString title;
        QString label;
        QLineEdit::EchoMode echoMode = QLineEdit::Normal;
        QString initialText;
        // The items of an item chooser (its current item is initialText); empty for a text input.
        QStringList items;
        bool answered = false;
    };
    // A user-name and password prompt. The password itself is never recorded.
    struct CredentialsRecord
    {
        QString title;
        QString site;
        QString initialUserName;
        bool passwordPrefilled = false;
        bool passwordHidden = false;
        bool answered = false;
    };
    struct Credentials
    {
        QString userName;
        QString password;
    };
    struct ColorRequestRecord
    {
        QString title;
        QColor initialColor;
        bool answered = false;
    };

    struct FontRequestRecord
    {
        QString title;
        QFont initialFont;
        bool answered = false;
    };

    // A dialog of the program's own run through execDialog().
    struct DialogRecord
    {
        QString className;
        QString objectName;
        QString title;
        bool answered = false;
    };
    // Works the dialog while it is shown (fills fields, presses buttons, answers nested dialogs
    // through this script). The dialog's result when the handler returns is the result of the run;
    // a dialog still open then is rejected.
    using DialogHandler = std::function<void(QDialog *)>;

    DialogScript();
    ~DialogScript();
    DialogScript(const DialogScript &) = delete;
    DialogScript &operator=(const DialogScript &) = delete;

    DialogScript &answer(QMessageBox::StandardButton button);
    // The same answer, with what the user does while the box is open (makes a file writable, say),
    // run before the box returns.
    DialogScript &answer(QMessageBox::StandardButton button, std::function<void()> whileShown);
    DialogScript &enterText(const QString &text);
    DialogScript &cancelInput();
    DialogScript &pickColor(const QColor &color);
    DialogScript &cancelColor();
    DialogScript &pickFont(const QFont &font);
    DialogScript &cancelFont();
    DialogScript &enterCredentials(const QString &userName, const QString &password);
    DialogScript &cancelCredentials();
    DialogScript &handleDialog(DialogHandler handler);
    // A dialog that the user closes at once with Cancel.
    DialogScript &rejectDialog();

    const QList<MessageBoxRecord> &messageBoxes() const { return m_boxes; }
    const QList<TextInputRecord> &textInputs() const { return m_inputs; }
    const QList<ColorRequestRecord> &colorRequests() const { return m_colorRequests; }
    const QList<FontRequestRecord> &fontRequests() const { return m_fontRequests; }
    const QList<CredentialsRecord> &credentialRequests() const { return m_credentialRequests; }
    const QList<DialogRecord> &dialogs() const { return m_dialogs; }
    int pendingAnswers() const
    {
        return m_buttons.size() + m_texts.size() + m_colors.size() + m_fonts.size() + m_credentials.size()
            + m_dialogHandlers.size();
    }

    // The script in force, or null when dialogs are really shown.
    static DialogScript *active();

    // Used by the dialog helpers.
    QMessageBox::StandardButton takeAnswer(MessageBoxRecord record);
    std::optional<QString> takeText(TextInputRecord record);
    // An invalid colour for a cancel.
    QColor takeColor(ColorRequestRecord record);
    // Nothing for a cancel.
    std::optional<QFont> takeFont(FontRequestRecord record);
    // Nothing for a cancel.
    std::optional<Credentials> takeCredentials(CredentialsRecord record);
    // An empty handler when none is queued.
    DialogHandler takeDialogHandler(DialogRecord record);

private:
    DialogScript *m_previous;
    QQueue<QMessageBox::StandardButton> m_buttons;
    QQueue<std::function<void()>> m_buttonActions;
    QQueue<std::optional<QString>> m_texts;
    QList<MessageBoxRecord> m_boxes;
    QList<TextInputRecord> m_inputs;
    QQueue<QColor> m_colors;
    QList<ColorRequestRecord> m_colorRequests;
    QQueue<std::optional<QFont>> m_fonts;
    QList<FontRequestRecord> m_fontRequests;
    QQueue<std::optional<Credentials>> m_credentials;
    QList<CredentialsRecord> m_credentialRequests;
    QQueue<DialogHandler> m_dialogHandlers;
    QList<DialogRecord> m_dialogs;
};

} // namespace Velto::UIUtil
