/*
 * Shows a long message modally and reports which standard button ended it. showMessage() first
 * offers the message to an active DialogScript and builds a dialog only without one. A click
 * stores its button in m_chosenButton and then closes the dialog; since every close leaves the
 * dialog result at 0, the answer is read from that field and not from exec().
 */
#include "widgets/dialogs/longmessagedialogimpl.h"

#include "richtext/openurl.h"
#include "widgets/animation/mousecursorhandle.h"
#include "widgets/dialogscript.h"
#include "widgets/messageboxes.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QTextDocument>
#include <QUrl>

namespace Velto::UIUtil {

namespace {

// Every standard button, in ascending order of value.
const QMessageBox::StandardButton standardButtonTable[] = { QMessageBox::NoButton, QMessageBox::Ok,
    QMessageBox::Save, QMessageBox::SaveAll, QMessageBox::Open, QMessageBox::Yes, QMessageBox::YesToAll,
    QMessageBox::No, QMessageBox::NoToAll, QMessageBox::Abort, QMessageBox::Retry, QMessageBox::Ignore,
    QMessageBox::Close, QMessageBox::Cancel, QMessageBox::Discard, QMessageBox::Help, QMessageBox::Apply,
    QMessageBox::Reset, QMessageBox::RestoreDefaults };

// Accepts exactly one real button: 0 and combinations such as Yes|No give false.
bool isTableButton(int value)
{
    for (QMessageBox::StandardButton button : standardButtonTable) {
        if (button != QMessageBox::NoButton && button == value)
            return true;
    }
    return false;
}

} // namespace

LongMessageDialogImpl::LongMessageDialogImpl(QMessageBox::Icon icon, const QString &title,
    const QString &message, const QString &longMessage, const QString &question,
    QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton, QWidget *parent,
    bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    // This matters only to callers that use show(); exec() makes the dialog modal in either case.
    setModal(modal);
    // Creates the child widgets, so it must come before any line that touches them.
    setupUi(this);

    longMessageTB->setReadOnly(true);
    // Links open outside the program; the browser itself never leaves the message.
    longMessageTB->setOpenLinks(false);
    setWindowTitle(title);
    messageTL->setText(message);
    // Plain text must not go through setHtml(), which would collapse its line breaks and read "<"
    // as markup.
    if (Qt::mightBeRichText(longMessage))
        longMessageTB->setHtml(longMessage);
    else
        longMessageTB->setPlainText(longMessage);

    questionTL->setText(question);
    questionTL->setVisible(!question.isEmpty());

    const QPixmap iconPixmap = icon == QMessageBox::NoIcon ? QPixmap() : QMessageBox::standardIcon(icon);
    // Covers NoIcon as well as a style that supplies no pixmap; hiding the label frees its space.
    if (iconPixmap.isNull()) {
        messageTypeIconPL->hide();
    } else {
        messageTypeIconPL->setPixmap(iconPixmap);
        messageTypeIconPL->setFixedSize(iconPixmap.size());
    }

    buttonBox->setStandardButtons(QDialogButtonBox::NoButton);
    for (QMessageBox::StandardButton button : standardButtonTable) {
        // NoButton is 0 and would pass the mask test for any set, so it is excluded first. The
        // cast below works because both Qt enums use the same values.
        if (button != QMessageBox::NoButton && (buttons & button) == button)
            buttonBox->addButton(QDialogButtonBox::StandardButton(int(button)));
    }
    if (isTableButton(defaultButton)) {
        // button() gives null when the default is not among the shown buttons, for example Ok with
        // Yes|No; no default is set then.
        if (QPushButton *button = buttonBox->button(QDialogButtonBox::StandardButton(int(defaultButton))))
            button->setDefault(true);
    }

    connect(buttonBox, &QDialogButtonBox::clicked, this, &LongMessageDialogImpl::handleButtonClicked);
    connect(longMessageTB, &QTextBrowser::anchorClicked, this, &LongMessageDialogImpl::handleAnchorClicked);
}

int LongMessageDialogImpl::showMessage(QWidget *parent, QMessageBox::Icon icon, const QString &title,
    const QString &message, const QString &longMessage, const QString &question,
    QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    // Must come before the dialog is built, so that a scripted run creates no window.
    if (DialogScript *script = DialogScript::active()) {
        DialogScript::MessageBoxRecord record;
        record.icon = icon;
        record.title = title;
        record.text = message;
        record.longText = longMessage;
        record.question = question;
        record.buttons = buttons;
        record.defaultButton = defaultButton;
        return script->takeAnswer(record);
    }
    LongMessageDialogImpl dialog(icon, title, message, longMessage, question, buttons, defaultButton, parent);
    dialog.exec();
    return dialog.chosenButton();
}

void LongMessageDialogImpl::handleButtonClicked(QAbstractButton *button)
{
    // A button that is not a standard one gives NoButton here and leaves the dialog open.
    const int value = int(buttonBox->standardButton(button));
    if (!isTableButton(value))
        return;
    // Stored before close(), because showMessage() reads it as soon as exec() returns.
    m_chosenButton = value;
    close();
}

void LongMessageDialogImpl::handleAnchorClicked(const QUrl &url)
{
    if (url.isEmpty())
        return;
    MouseCursorHandle waitCursor(Qt::WaitCursor);
    int error = 0;
    // A declined link is the user's own decision, so it raises no warning.
    if (!openUrl(url, &error) && error != openUrlDeclined) {
        warningMessage(this, tr("Failed to launch hyperlink"),
            tr("Failed to launch hyperlink '%1'.").arg(url.toDisplayString()), QMessageBox::Ok);
    }
}

// Does not call QDialog::reject(), which would hide the dialog and end exec().
void LongMessageDialogImpl::reject()
{
    m_chosenButton = QMessageBox::NoButton;
    setResult(0);
}

// QDialog's own closeEvent() closes by way of reject(), which keeps this dialog open. Accepting
// the event directly is what lets close() and the window frame work.
void LongMessageDialogImpl::closeEvent(QCloseEvent *event)
{
    setResult(0);
    event->accept();
}

} // namespace Velto::UIUtil
