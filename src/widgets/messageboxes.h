#pragma once

#include <QColor>
#include <QFont>
#include <QLineEdit>
#include <QMessageBox>
#include <QString>
#include <functional>

class QDialog;
class QWidget;

namespace Velto::Util {
class Exception;
}

// The program-wide way to show a message. Every helper first removes the splash screen, so no box
// opens hidden behind it, and undoes one level of the override cursor (a wait cursor of a long
// operation). A DialogScript in force answers instead of a real dialog.
namespace Velto::UIUtil {

QMessageBox::StandardButton informationMessage(QWidget *parent, const QString &title, const QString &text,
    QMessageBox::StandardButtons buttons = QMessageBox::Ok,
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
QMessageBox::StandardButton questionMessage(QWidget *parent, const QString &title, const QString &text,
    QMessageBox::StandardButtons buttons = QMessageBox::StandardButtons(QMessageBox::Yes | QMessageBox::No),
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
QMessageBox::StandardButton warningMessage(QWidget *parent, const QString &title, const QString &text,
    QMessageBox::StandardButtons buttons = QMessageBox::Ok,
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
QMessageBox::StandardButton criticalMessage(QWidget *parent, const QString &title, const QString &text,
    QMessageBox::StandardButtons buttons = QMessageBox::Ok,
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
// A warning box titled "Fatal Error" with the exception's message and one OK button.
void showFatalError(QWidget *parent, const Velto::Util::Exception &exception);
// The long-message dialog, run modally: the pressed button, 0 when it was closed without one. Unlike the
// boxes above it leaves the override cursor alone.
int longMessage(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &message,
    const QString &longMessage, const QString &question,
    QMessageBox::StandardButtons buttons = QMessageBox::Ok,
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

// The modal one-line text input of the toolkit. The result is the entered text; `ok` (may be null)
// tells whether the user accepted. Removes the splash screen first, like the message boxes.
QString inputText(QWidget *parent, const QString &title, const QString &label,
    QLineEdit::EchoMode echoMode = QLineEdit::Normal, const QString &text = QString(), bool *ok = nullptr);

// The modal integer input of the toolkit, from `minimum` to `maximum` in steps of `step`. `ok` (may be
// null) tells whether the user accepted; a cancel returns `value`. An answer scripted by a DialogScript
// goes through its text answers: a non-number counts as a cancel, a number outside the range is
// bounded to it.
int inputInteger(QWidget *parent, const QString &title, const QString &label, int value, int minimum,
    int maximum, int step = 1, bool *ok = nullptr);

// The toolkit's standard colour chooser, starting at `initial`. The result is invalid when the user
// cancels. Removes the splash screen first, like the message boxes.
QColor chooseColor(const QColor &initial, QWidget *parent, const QString &title);

// The toolkit's standard font chooser, starting at `initial`. `ok` (may be null) tells whether the user
// confirmed; a cancel returns `initial`. Removes the splash screen first, like the message boxes.
QFont chooseFont(const QFont &initial, QWidget *parent, const QString &title, bool *ok = nullptr);

// Runs one of the program's own dialogs modally, like QDialog::exec(), and returns its result. A
// DialogScript in force hands the shown dialog to its next dialog handler instead of waiting for the user.
int execDialog(QDialog *dialog);

// Lets code below this module show the warning and fatal-error boxes (foundation's MessageHook).
// Called at start-up.
void installMessageHooks();

// The splash screen lives in the application shell; it installs how to close it here. Null clears it.
void setSplashScreenCloser(std::function<void()> closer);

} // namespace Velto::UIUtil
