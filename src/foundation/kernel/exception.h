#pragma once

#include <QString>
#include <cstdint>

namespace Velto::Util {

// The program's one exception type. Layers that catch it put a line of their own in front of the
// message (withContext) and throw again, so the user reads from the outermost operation down.
class Exception
{
public:
    enum Code : uint32_t {
        GeneralFailure = 0x80000000u,
        NotImplemented = 0x80000004u,
    };

    explicit Exception(const QString &message, uint32_t code = GeneralFailure);
    // Copies carry code and message only; the further texts are never propagated.
    Exception(const Exception &other);
    Exception &operator=(const Exception &other);
    ~Exception() = default;

    uint32_t code() const { return m_code; }
    QString message() const { return m_message; }

    static Exception withContext(const Exception &exception, const QString &context);

private:
    uint32_t m_code;
    QString m_message;
    // Declared for additional detail; nothing in the program fills them.
    QString m_further[5];
};

} // namespace Velto::Util
