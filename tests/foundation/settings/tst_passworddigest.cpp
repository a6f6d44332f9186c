/*
 * Checks the text that PasswordDigest stores for a password, first on text it has just made, then
 * on the ready-made samples openSesame and kaese and a set of damaged forms from StoredPasswords.
 * The damaged forms run as table rows, and each one must fail both isValid() and matches().
 */
#include "foundation/settings/passworddigest.h"
#include "foundation/settings/storedpasswords.h"

#include <QtTest>

using Velto::Util::PasswordDigest;
using namespace StoredPasswords;

class TestPasswordDigest : public QObject
{
    Q_OBJECT
private slots:
    void storedFormOfNewPassword();
    void matchesIndependentDigest();
    void damagedStoredForm_data();
    void damagedStoredForm();
};

void TestPasswordDigest::storedFormOfNewPassword()
{
    QVERIFY(PasswordDigest::make(QString()).isEmpty());
    const QString stored = PasswordDigest::make("tiger");
    const QStringList parts = stored.split('$');
    QCOMPARE(parts.size(), 4);
    QCOMPARE(parts.at(0), QString("pbkdf2-sha256"));
    QVERIFY(parts.at(1).toInt() >= 100000);
    QCOMPARE(QByteArray::fromBase64(parts.at(2).toLatin1()).size(), 16);
    QCOMPARE(QByteArray::fromBase64(parts.at(3).toLatin1()).size(), 32);
    QVERIFY(!stored.contains("tiger"));
    QVERIFY(PasswordDigest::isValid(stored));
    QVERIFY(PasswordDigest::matches(stored, "tiger"));
    QVERIFY(!PasswordDigest::matches(stored, "Tiger"));
    // A fresh salt each time: the same password never gives the same stored text.
    const QString again = PasswordDigest::make("tiger");
    QVERIFY(again.section('$', 2, 2) != parts.at(2));
    QVERIFY(again.section('$', 3, 3) != parts.at(3));
}

void TestPasswordDigest::matchesIndependentDigest()
{
    // The spaces at both ends belong to the password: trimming the input would fail this check,
    // and the next one shows that the bare words do not match.
    QVERIFY(PasswordDigest::matches(openSesame, " Open Sesame "));
    QVERIFY(!PasswordDigest::matches(openSesame, "Open Sesame"));
    QVERIFY(!PasswordDigest::matches(openSesame, QString()));
    QVERIFY(PasswordDigest::matches(kaese, QString::fromUtf8("K\xc3\xa4se")));
}

void TestPasswordDigest::damagedStoredForm_data()
{
    addDamagedForms();
}

void TestPasswordDigest::damagedStoredForm()
{
    QFETCH(QString, stored);
    QVERIFY(!PasswordDigest::isValid(stored));
    // Even the password that opens the intact sample must be refused.
    QVERIFY(!PasswordDigest::matches(stored, " Open Sesame "));
}

QTEST_MAIN(TestPasswordDigest)
#include "tst_passworddigest.moc"
