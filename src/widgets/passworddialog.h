#pragma once

#include <QCoreApplication>
#include <QString>

class QWidget;

namespace Velto::UIUtil {

// The prompt that guards protected dialogs and option pages. It checks what the user enters against
// the stored form of the "password" setting (Velto::Util::PasswordDigest).
class PasswordDialog
{
    Q_DECLARE_TR_FUNCTIONS(Velto::UIUtil::PasswordDialog)
public:
    // Asks for the password until it is right, the prompt is cancelled or the user aborts. True without
    // asking when `storedPassword` is empty; false without asking when `count` is not positive or the
    // stored form is damaged (the user is told about the latter).
    static bool checkPassword(const QString &storedPassword, int count, QWidget *parent);
};

} // namespace Velto::UIUtil
