/*
 * Guards an action with a password prompt that repeats until the entry matches or the user gives
 * up. The cases that need no prompt are settled first, in a fixed order: an empty stored password
 * grants access even when `count` is zero, and a damaged one is refused before anything is asked.
 */
#include "widgets/passworddialog.h"

#include "foundation/settings/passworddigest.h"
#include "widgets/messageboxes.h"

namespace Velto::UIUtil {

bool PasswordDialog::checkPassword(const QString &storedPassword, int count, QWidget *parent)
{
    if (storedPassword.isEmpty())
        return true;
    if (count <= 0)
        return false;
    // A damaged setting keeps the door closed rather than open.
    if (!Util::PasswordDigest::isValid(storedPassword)) {
        warningMessage(parent, tr("Incorrect Password"),
            tr("The stored password is damaged and cannot be checked. Remove the setting \"password\" "
               "from the settings file to set a new password."),
            QMessageBox::Ok);
        return false;
    }

    for (;;) {
        bool accepted = false;
        const QString entered = inputText(
            parent, tr("Enter Password"), tr("Password:"), QLineEdit::Password, QString(), &accepted);
        // The flag separates cancelling from confirming an empty field; an empty entry is checked
        // like any other.
        if (!accepted)
            return false;
        if (Util::PasswordDigest::matches(storedPassword, entered))
            return true;
        const QMessageBox::StandardButton answer = warningMessage(parent, tr("Incorrect Password"),
            tr("Incorrect password entered, please enter the correct password"),
            QMessageBox::StandardButtons(QMessageBox::Retry | QMessageBox::Abort), QMessageBox::NoButton);
        // Any answer but Abort starts another round.
        if (answer == QMessageBox::Abort)
            return false;
    }
}

} // namespace Velto::UIUtil
