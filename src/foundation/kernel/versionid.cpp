/*
 * Parses, compares and prints three-part version numbers. setFromString() clears the old value,
 * then has scanInt() read up to three numbers joined by dots. It stops at the first text that does
 * not fit and keeps the numbers found so far, so the returned count tells the caller how far it
 * came.
 */
#include "foundation/kernel/versionid.h"

#include <climits>

namespace Velto::Util {

namespace {

bool isCSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// EndOfInput is kept apart from Mismatch so that blank text gives -1 parts while "abc" gives 0.
enum class ScanResult
{
    Number,
    Mismatch,
    EndOfInput
};

// Reads one "%d" conversion at p, the way the C library's formatted input does, but without
// depending on the locale; numbers beyond the int range are clamped rather than left undefined.
ScanResult scanInt(const char *&p, int &value)
{
    while (isCSpace(*p))
        ++p;
    if (*p == '\0')
        return ScanResult::EndOfInput;
    // A second pointer, so that p does not move past a sign that no digit follows.
    const char *q = p;
    bool negative = false;
    if (*q == '+' || *q == '-') {
        negative = *q == '-';
        ++q;
    }
    if (!isDigit(*q))
        return ScanResult::Mismatch;
    long long magnitude = 0;
    // The negative limit is one larger, 2147483648 against 2147483647, because INT_MIN has no
    // positive int counterpart.
    const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
    for (; isDigit(*q); ++q) {
        magnitude = magnitude * 10 + (*q - '0');
        // Clamping after each digit keeps the next multiplication by ten well inside long long,
        // however many digits follow.
        if (magnitude > limit)
            magnitude = limit;
    }
    value = static_cast<int>(negative ? -magnitude : magnitude);
    p = q;
    return ScanResult::Number;
}

} // namespace

VersionId::VersionId() = default;

VersionId::VersionId(int major, int minor, int patchLevel)
    : m_major(major)
    , m_minor(minor)
    , m_patchLevel(patchLevel)
    , m_partsRead(2)
{ }

VersionId::VersionId(const QString &text)
{
    setFromString(text);
}

VersionId::VersionId(const char *text)
{
    setFromString(text);
}

VersionId::VersionId(const VersionId &other) = default;

VersionId &VersionId::operator=(const VersionId &other) = default;

VersionId::~VersionId() = default;

void VersionId::setFromString(const QString &text)
{
    setFromString(text.toLatin1().constData());
}

int VersionId::setFromString(const char *text)
{
    m_major = m_minor = m_patchLevel = 0;
    m_partsRead = -1;
    if (!text)
        return m_partsRead;

    int *fields[3] = { &m_major, &m_minor, &m_patchLevel };
    const char *p = text;
    int assigned = 0;
    for (int i = 0; i < 3; ++i) {
        // The dot must follow the number directly, but scanInt() skips white space after it: "1.
        // 2" gives two parts, "1 .2" only one. Trailing text is ignored, so "4.7rc2" reads as 4
        // and 7.
        if (i > 0) {
            if (*p != '.')
                break;
            ++p;
        }
        const ScanResult result = scanInt(p, *fields[i]);
        if (result == ScanResult::EndOfInput && i == 0)
            return m_partsRead; // nothing but white space
        if (result != ScanResult::Number)
            break;
        ++assigned;
    }
    m_partsRead = assigned;
    return m_partsRead;
}

QString VersionId::toString() const
{
    switch (m_partsRead) {
    case 0:
        return QString::number(m_major);
    case 1:
        return QString::number(m_major) + QLatin1Char('.') + QString::number(m_minor);
    default:
        return QString::number(m_major) + QLatin1Char('.') + QString::number(m_minor) + QLatin1Char('.')
            + QString::number(m_patchLevel);
    }
}

// Compares numbers, not text, so 4.9 sorts before 4.10.
bool VersionId::operator<(const VersionId &other) const
{
    if (m_major != other.m_major)
        return m_major < other.m_major;
    if (m_minor != other.m_minor)
        return m_minor < other.m_minor;
    return m_patchLevel < other.m_patchLevel;
}

bool VersionId::operator==(const VersionId &other) const
{
    return m_major == other.m_major && m_minor == other.m_minor && m_patchLevel == other.m_patchLevel;
}

} // namespace Velto::Util
