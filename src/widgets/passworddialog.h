#pragma once

#include <QCoreApplication>
#include <QString>

class QWidget;

namespace Velto::UIUtil {

// The prompt that guards protected dialogs and option pages. The "password" setting never holds the
// password itself, only its stored form "pbkdf2-sha256$<iterations>$<salt>$<digest>" (Base64 salt and
// PBKDF2-HMAC-SHA256 digest), or nothing when no password is set.
class PasswordDialog
{
    Q_DECLARE_TR_FUNCTIONS(Velto::UIUtil::PasswordDialog)
public:
    static constexpr int iterations = 100000;
    static constexpr int saltLength = 16;
    static constexpr int digestLength = 32;

    // Asks for the password until it is right, the prompt is cancelled or the user aborts. True without
    // asking when `storedPassword` is empty; false without asking when `count` is not positive or the
    // stored form is damaged (the user is told about the latter).
    static bool checkPassword(const QString &storedPassword, int count, QWidget *parent);

    // The stored form of a new password, with a fresh random salt; empty for an empty password.
    static QString makeStoredPassword(const QString &password);
    // Whether `stored` is a stored form this program accepts.
    static bool isValidStoredPassword(const QString &stored);
    // Compares the digest of `entered` with `stored` in constant time; false for a damaged form.
    static bool matches(const QString &stored, const QString &entered);
};

} // namespace Velto::UIUtil
