#pragma once

#include <QString>

#include <functional>

namespace Velto::Util {
class Exception;
}

namespace Velto::UIUtil {

// How code below the widgets module shows the program's warning box and fatal-error box. The widgets
// module installs its message boxes here at start-up (installMessageHooks()); until then a box is only
// written to the log.
class MessageHook
{
public:
    // A warning box with no parent window and one OK button.
    using Warning = std::function<void(const QString &title, const QString &text)>;
    // The box titled "Fatal Error" with the exception's text.
    using FatalError = std::function<void(const Util::Exception &exception)>;

    // Empty functions remove the hooks.
    static void install(Warning warning, FatalError fatalError);
    static bool isInstalled();

    static void warning(const QString &title, const QString &text);
    static void fatalError(const Util::Exception &exception);
};

} // namespace Velto::UIUtil
