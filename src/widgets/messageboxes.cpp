/*
 * Shows message boxes and the toolkit's input, colour and font dialogs, or lets an active
 * DialogScript answer in their place. The four message functions and showFatalError() end in the
 * local showMessage(), which picks the script or the matching QMessageBox call. The input helpers
 * do the same on their own: they close the splash screen, fill a record with what the dialog would
 * show, and turn the script's answer into a result and, where there is one, `ok`. The splash
 * screen closer is shared state, set through setSplashScreenCloser().
 */
#include "widgets/messageboxes.h"

#include "foundation/kernel/exception.h"
#include "foundation/kernel/messagehook.h"
#include "widgets/dialogs/longmessagedialogimpl.h"
#include "widgets/dialogscript.h"
#include "widgets/itemchooser.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QFontDialog>
#include <QInputDialog>

namespace Velto::UIUtil {

namespace {

// The function-local static is built on first use, so the closer can be set or read whatever order
// the globals of other files are built in.
std::function<void()> &splashScreenCloser()
{
    static std::function<void()> closer;
    return closer;
}

// The closer stays installed after the call and runs again for later dialogs, so it must cope with
// a splash screen that is already gone.
void closeSplashScreen()
{
    if (splashScreenCloser())
        splashScreenCloser()();
}

QMessageBox::StandardButton showMessage(QMessageBox::Icon icon, QWidget *parent, const QString &title,
    const QString &text, QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    closeSplashScreen();
    // The level taken off is not put back afterwards, so a caller must not count on its wait
    // cursor after a message. With no override cursor set, the call does nothing.
    QApplication::restoreOverrideCursor();

    if (DialogScript *script = DialogScript::active()) {
        DialogScript::MessageBoxRecord record;
        record.icon = icon;
        record.title = title;
        record.text = text;
        record.buttons = buttons;
        record.defaultButton = defaultButton;
        return script->takeAnswer(record);
    }

    switch (icon) {
    case QMessageBox::Information:
        return QMessageBox::information(parent, title, text, buttons, defaultButton);
    case QMessageBox::Question:
        return QMessageBox::question(parent, title, text, buttons, defaultButton);
    case QMessageBox::Critical:
        return QMessageBox::critical(parent, title, text, buttons, defaultButton);
    // Takes Warning and also NoIcon, so an icon without a case of its own still gives a box.
    default:
        return QMessageBox::warning(parent, title, text, buttons, defaultButton);
    }
}

} // namespace

QMessageBox::StandardButton informationMessage(QWidget *parent, const QString &title, const QString &text,
    QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    return showMessage(QMessageBox::Information, parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton questionMessage(QWidget *parent, const QString &title, const QString &text,
    QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    return showMessage(QMessageBox::Question, parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton warningMessage(QWidget *parent, const QString &title, const QString &text,
    QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    return showMessage(QMessageBox::Warning, parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton criticalMessage(QWidget *parent, const QString &title, const QString &text,
    QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    return showMessage(QMessageBox::Critical, parent, title, text, buttons, defaultButton);
}

void showFatalError(QWidget *parent, const Velto::Util::Exception &exception)
{
    // The translation context is spelled out because a free function has no tr() of its own.
    showMessage(QMessageBox::Warning, parent, QCoreApplication::translate("Velto::UIUtil", "Fatal Error"),
        exception.message(), QMessageBox::Ok, QMessageBox::NoButton);
}

void installMessageHooks()
{
    MessageHook::install(
        [](const QString &title, const QString &text) {
            warningMessage(nullptr, title, text, QMessageBox::Ok, QMessageBox::NoButton);
        },
        [](const Velto::Util::Exception &exception) { showFatalError(nullptr, exception); });
}

int longMessage(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &message,
    const QString &longMessage, const QString &question, QMessageBox::StandardButtons buttons,
    QMessageBox::StandardButton defaultButton)
{
    closeSplashScreen();
    return LongMessageDialogImpl::showMessage(
        parent, icon, title, message, longMessage, question, buttons, defaultButton);
}

QString inputText(QWidget *parent, const QString &title, const QString &label, QLineEdit::EchoMode echoMode,
    const QString &text, bool *ok)
{
    closeSplashScreen();

    if (DialogScript *script = DialogScript::active()) {
        DialogScript::TextInputRecord record;
        record.title = title;
        record.label = label;
        record.echoMode = echoMode;
        record.initialText = text;
        // An answer without a value stands for a cancel: `ok` becomes false and the result empty.
        // An empty string that is present counts as accepted.
        const std::optional<QString> answer = script->takeText(record);
        if (ok)
            *ok = answer.has_value();
        return answer.value_or(QString());
    }
    return QInputDialog::getText(parent, title, label, echoMode, text, ok);
}

int inputInteger(QWidget *parent, const QString &title, const QString &label, int value, int minimum,
    int maximum, int step, bool *ok)
{
    closeSplashScreen();

    if (DialogScript *script = DialogScript::active()) {
        DialogScript::TextInputRecord record;
        record.title = title;
        record.label = label;
        record.initialText = QString::number(value);
        const std::optional<QString> answer = script->takeText(record);
        bool number = false;
        // Read as 64 bits so that a number too large for int can still be bounded: with a maximum
        // of 100, "5000000000" gives 100. Blanks around the number are dropped. Text that is no
        // number, or one too large even for 64 bits, leaves `number` false, and `value` is
        // returned as passed, without bounding.
        const qlonglong entered = answer ? answer->trimmed().toLongLong(&number) : 0;
        if (ok)
            *ok = number;
        if (!number)
            return value;
        return int(qBound(qlonglong(minimum), entered, qlonglong(maximum)));
    }
    return QInputDialog::getInt(parent, title, label, value, minimum, maximum, step, ok);
}

QString chooseItem(QWidget *parent, const QString &title, const QString &label, const QStringList &items,
    int current, bool *ok)
{
    closeSplashScreen();

    if (DialogScript *script = DialogScript::active()) {
        DialogScript::TextInputRecord record;
        record.title = title;
        record.label = label;
        record.items = items;
        // Gives an empty string when `current` lies outside the list, where at() would need a
        // valid index.
        record.initialText = items.value(current);
        const std::optional<QString> answer = script->takeText(record);
        // The scripted answer must equal one of the items, case included; other text counts as a
        // cancel, since the real dialog is not editable and offers only the items.
        const bool chosen = answer.has_value() && items.contains(*answer);
        if (ok)
            *ok = chosen;
        return chosen ? *answer : QString();
    }
    return QInputDialog::getItem(parent, title, label, items, current, false, ok);
}

QColor chooseColor(const QColor &initial, QWidget *parent, const QString &title)
{
    closeSplashScreen();

    if (DialogScript *script = DialogScript::active()) {
        DialogScript::ColorRequestRecord record;
        record.title = title;
        record.initialColor = initial;
        return script->takeColor(record);
    }
    return QColorDialog::getColor(initial, parent, title);
}

QFont chooseFont(const QFont &initial, QWidget *parent, const QString &title, bool *ok)
{
    closeSplashScreen();

    bool confirmed = false;
    QFont font = initial;
    if (DialogScript *script = DialogScript::active()) {
        DialogScript::FontRequestRecord record;
        record.title = title;
        record.initialFont = initial;
        if (const std::optional<QFont> picked = script->takeFont(record)) {
            confirmed = true;
            font = *picked;
        }
    } else {
        font = QFontDialog::getFont(&confirmed, initial, parent, title);
        // Puts `initial` back explicitly, so a cancel gives the same font whether the script or
        // the dialog was asked.
        if (!confirmed)
            font = initial;
    }
    if (ok)
        *ok = confirmed;
    return font;
}

int execDialog(QDialog *dialog)
{
    if (DialogScript *script = DialogScript::active()) {
        DialogScript::DialogRecord record;
        record.className = QString::fromLatin1(dialog->metaObject()->className());
        record.objectName = dialog->objectName();
        record.title = dialog->windowTitle();
        const DialogScript::DialogHandler handler = script->takeDialogHandler(record);
        // Clears a result left from an earlier run, so a dialog without a handler reports
        // Rejected. With the standard QDialog behaviour, a handler that calls accept() hides the
        // dialog and leaves Accepted (1); one that leaves it open is followed by reject() below,
        // giving 0.
        dialog->setResult(QDialog::Rejected);
        if (handler) {
            // Shown without exec(), so no nested event loop waits for the user: the handler works
            // on the visible dialog directly, and control comes back when it returns.
            dialog->show();
            handler(dialog);
        }
        if (dialog->isVisible())
            dialog->reject();
        return dialog->result();
    }
    closeSplashScreen();
    return dialog->exec();
}

void setSplashScreenCloser(std::function<void()> closer)
{
    splashScreenCloser() = std::move(closer);
}

} // namespace Velto::UIUtil
