/*
 * Routes Qt's messages through a handler that ends the process on a fatal one.
 */
#include "app/entry/application.h"

#include <cstdio>
#include <cstdlib>

namespace Velto::VeltoApp {

Application::Application(const QString &id, int &argc, char **argv)
    : VeltoUtil::Application(id, argc, argv)
{
    // The base constructor has already run, so messages from its channel set-up bypass this
    // handler.
    qInstallMessageHandler(messageHandler);
}

void messageHandler(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type != QtFatalMsg)
        return;
    std::fprintf(stderr, "Fatal: %s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
    std::abort();
}

} // namespace Velto::VeltoApp
