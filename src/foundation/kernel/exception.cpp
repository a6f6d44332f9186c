/*
 * Carries a message and a code from the point of failure outwards; each wrapping builds a new
 * exception and leaves the caught one unchanged.
 */
#include "foundation/kernel/exception.h"

namespace Velto::Util {

Exception::Exception(const QString &message, uint32_t code)
    : m_code(code)
    , m_message(message)
{
}

Exception::Exception(const Exception &other)
    : m_code(other.m_code)
    , m_message(other.m_message)
{
}

Exception &Exception::operator=(const Exception &other)
{
    m_code = other.m_code;
    m_message = other.m_message;
    for (QString &s : m_further)
        s.clear();
    return *this;
}

Exception Exception::withContext(const Exception &exception, const QString &context)
{
    // The code is passed on explicitly; otherwise the constructor's default, GeneralFailure, would
    // replace a more specific one such as NotImplemented.
    return Exception(context + QLatin1Char('\n') + exception.m_message, exception.m_code);
}

} // namespace Velto::Util
