/*
 * Passes a warning or a fatal error to the function stored for it, or writes it to the debug log
 * while that function is empty.
 */
#include "foundation/kernel/messagehook.h"

#include "foundation/kernel/exception.h"

#include <QDebug>

namespace Velto::UIUtil {

namespace {

struct Hooks
{
    MessageHook::Warning warning;
    MessageHook::FatalError fatalError;
};

Hooks &hooks()
{
    static Hooks installed;
    return installed;
}

} // namespace

void MessageHook::install(Warning warning, FatalError fatalError)
{
    hooks().warning = std::move(warning);
    hooks().fatalError = std::move(fatalError);
}

bool MessageHook::isInstalled()
{
    // Both functions must be set to count as installed, although warning() and fatalError() each
    // check only their own.
    return bool(hooks().warning) && bool(hooks().fatalError);
}

void MessageHook::warning(const QString &title, const QString &text)
{
    if (hooks().warning)
        hooks().warning(title, text);
    else
        qWarning().noquote() << title << ":" << text;
}

void MessageHook::fatalError(const Util::Exception &exception)
{
    if (hooks().fatalError)
        hooks().fatalError(exception);
    else
        qWarning().noquote() << "Fatal Error:" << exception.message();
}

} // namespace Velto::UIUtil
