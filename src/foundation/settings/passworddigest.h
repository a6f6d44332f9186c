#pragma once

#include <QString>

namespace Velto::Util {

// The stored form of the access-control password: "pbkdf2-sha256$<iterations>$<salt>$<digest>" (Base64
// salt and PBKDF2-HMAC-SHA256 digest). The "password" setting never holds the password itself, only
// this form, or nothing when no password is set. Options pages, profiles and the password prompt all
// check an entered password through here.
class PasswordDigest
{
public:
    static constexpr int iterations = 100000;
    static constexpr int saltLength = 16;
    static constexpr int digestLength = 32;

    // The stored form of a new password, with a fresh random salt; empty for an empty password.
    static QString make(const QString &password);
    // Whether `stored` is a stored form this program accepts.
    static bool isValid(const QString &stored);
    // Compares the digest of `entered` with `stored` in constant time; false for a damaged form.
    static bool matches(const QString &stored, const QString &entered);
};

} // namespace Velto::Util
