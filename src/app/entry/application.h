#pragma once

#include "app/entry/singleapplication.h"

namespace Velto::VeltoUtil {

// The application class of the program's utility layer; adds nothing to the single application.
class Application : public UIUtil::SingleApplication
{
    Q_OBJECT
public:
    using UIUtil::SingleApplication::SingleApplication;
};

} // namespace Velto::VeltoUtil

namespace Velto::VeltoApp {

// The program's application object. The toolkit's chatter would only confuse users, so its constructor
// installs a message handler that drops every message except a fatal one.
class Application : public VeltoUtil::Application
{
    Q_OBJECT
public:
    Application(const QString &id, int &argc, char **argv);
};

// Ignores every toolkit message except fatal ones, which go to standard error as "Fatal: <text>"
// before the process aborts.
void messageHandler(QtMsgType type, const QMessageLogContext &context, const QString &text);

} // namespace Velto::VeltoApp
