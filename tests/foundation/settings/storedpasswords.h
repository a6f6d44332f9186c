#pragma once

// Stored password forms shared by the digest tests and the password prompt tests.

#include <QString>
#include <QtTest>

namespace StoredPasswords {

// Made with Python's hashlib.pbkdf2_hmac("sha256", password, bytes(range(16)), 100000, 32), an
// implementation independent of ours.
inline const QString openSesame
    = "pbkdf2-sha256$100000$AAECAwQFBgcICQoLDA0ODw==$unGH0L3g+5XviDNvnSWVq0IyVfYDTlP63nYFcaSEf7o=";
inline const QString kaese
    = "pbkdf2-sha256$100000$AAECAwQFBgcICQoLDA0ODw==$ksLiLjIAAMvLiunZqq3rxybhjo8p1WVZYIH9fMolCpk=";

// Rows of a "stored" column: forms that must be refused; " Open Sesame " is the password they spoil.
inline void addDamagedForms()
{
    QTest::addColumn<QString>("stored");
    const QString salt = "AAECAwQFBgcICQoLDA0ODw==";
    const QString digest = openSesame.section('$', 3, 3);
    QTest::newRow("plain password") << " Open Sesame ";
    QTest::newRow("other scheme") << "pbkdf2-sha1$100000$" + salt + "$" + digest;
    QTest::newRow("too few iterations") << "pbkdf2-sha256$1000$" + salt + "$" + digest;
    QTest::newRow("huge iteration count") << "pbkdf2-sha256$2000000000$" + salt + "$" + digest;
    QTest::newRow("iterations not a number") << "pbkdf2-sha256$1e5$" + salt + "$" + digest;
    QTest::newRow("short salt") << "pbkdf2-sha256$100000$AAECAwQFBgc=$" + digest;
    QTest::newRow("short digest") << "pbkdf2-sha256$100000$" + salt + "$" + digest.left(40);
    QTest::newRow("bad base64") << "pbkdf2-sha256$100000$" + salt + "$" + "!!" + digest.mid(2);
    QTest::newRow("extra field") << openSesame + "$x";
}

} // namespace StoredPasswords
