/*
 * Turns a password into a salted PBKDF2 text and checks entered passwords against it. make()
 * builds the text; isValid() and matches() both read it through parseStoredPassword(), so they
 * accept exactly the same forms. matches() then repeats the derivation with the stored salt and
 * iteration count and compares the results.
 */
#include "foundation/settings/passworddigest.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>
#include <QVector>

namespace Velto::Util {

namespace {

// Compared exactly when parsing, so changing this text makes the passwords already stored
// unreadable.
const QLatin1String scheme("pbkdf2-sha256");
// A damaged or hostile settings file must not freeze the prompt with an enormous iteration count.
const int maximumIterations = 10000000;
const int maximumSaltLength = 1024;

struct StoredPassword
{
    int iterations = 0;
    QByteArray salt;
    QByteArray digest;
};

// Writes to `result` only after every check has passed. An empty text splits into one part and is
// refused.
bool parseStoredPassword(const QString &stored, StoredPassword *result)
{
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts.at(0) != scheme)
        return false;
    bool ok = false;
    const int iterations = parts.at(1).toInt(&ok);
    // The count used by make() is also the lower limit: 100000 passes, 99999 does not. Raising
    // that constant would refuse every form stored with the old count.
    if (!ok || iterations < PasswordDigest::iterations || iterations > maximumIterations)
        return false;
    // Strict decoding reports a stray character as an error instead of skipping it.
    const auto salt
        = QByteArray::fromBase64Encoding(parts.at(2).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const auto digest
        = QByteArray::fromBase64Encoding(parts.at(3).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!salt || !digest || salt.decoded.size() < PasswordDigest::saltLength
        || salt.decoded.size() > maximumSaltLength || digest.decoded.size() != PasswordDigest::digestLength)
        return false;
    result->iterations = iterations;
    result->salt = salt.decoded;
    result->digest = digest.decoded;
    return true;
}

QByteArray deriveDigest(const QString &password, const QByteArray &salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(
        QCryptographicHash::Sha256, password.toUtf8(), salt, iterations, PasswordDigest::digestLength);
}

// The time taken does not depend on where the two digests differ.
bool equalInConstantTime(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    // Collects the differing bits of all bytes without leaving the loop early: 0x41 against 0x43
    // leaves 0x02, which no later byte can clear.
    unsigned char difference = 0;
    for (int i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return difference == 0;
}

} // namespace

QString PasswordDigest::make(const QString &password)
{
    if (password.isEmpty())
        return QString();
    // 16 bytes make 4 words. saltLength must stay a multiple of 4, or the copy below would read
    // past the end of the words.
    QVector<quint32> words(saltLength / 4);
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    const QByteArray salt(reinterpret_cast<const char *>(words.constData()), saltLength);
    return scheme + QLatin1Char('$') + QString::number(iterations) + QLatin1Char('$')
        + QString::fromLatin1(salt.toBase64()) + QLatin1Char('$')
        + QString::fromLatin1(deriveDigest(password, salt, iterations).toBase64());
}

bool PasswordDigest::isValid(const QString &stored)
{
    StoredPassword parsed;
    return parseStoredPassword(stored, &parsed);
}

// An empty `stored` matches nothing, not even an empty entry, so callers must handle "no password
// set" themselves.
bool PasswordDigest::matches(const QString &stored, const QString &entered)
{
    StoredPassword parsed;
    if (!parseStoredPassword(stored, &parsed))
        return false;
    return equalInConstantTime(deriveDigest(entered, parsed.salt, parsed.iterations), parsed.digest);
}

} // namespace Velto::Util
