#pragma once

// Benchmarks that time the real program run it in a child process of their own, since the program
// makes its own application object: the parent writes the document and starts this executable again
// with VELTO_BENCH_CHILD naming it; the child runs the program on it as main() does.

#include "app/entry/programentry.h"
#include "main/parts/programparts.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>

namespace Bench {

inline bool isProgramChild()
{
    return qEnvironmentVariableIsSet("VELTO_BENCH_CHILD");
}

// In the child: the program on the document, without the single-instance channel.
inline int runProgramOnChildDocument()
{
    QByteArray document = qgetenv("VELTO_BENCH_CHILD");
    char program[] = "magister";
    char noSingle[] = "/nosingleapp";
    char *arguments[] = { program, noSingle, document.data(), nullptr };
    return Velto::VeltoApp::runProgram(3, arguments, Velto::VeltoApp::programParts());
}

// In the child: calls `measure` 500 ms after the first document window shows; `beforeWindow`, when
// given, runs once while that window is being made, before its managers set up their parts.
class FirstWindowWatcher : public QObject
{
public:
    explicit FirstWindowWatcher(void (*measure)(), void (*beforeWindow)() = nullptr)
        : m_measure(measure)
        , m_beforeWindow(beforeWindow)
    { }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_done && watched->inherits("Velto::DocWindowMan::DocWindow")) {
            if (m_beforeWindow) {
                m_beforeWindow();
                m_beforeWindow = nullptr;
            }
            if (event->type() == QEvent::Show) {
                m_done = true;
                QTimer::singleShot(500, qApp, m_measure);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void (*m_measure)();
    void (*m_beforeWindow)();
    bool m_done = false;
};

// In the parent: this executable as the child on `file`, offscreen with a fresh home; its exit code,
// 1 when it does not end within `timeoutMs`.
inline int runAsProgramChild(const QString &file, int timeoutMs)
{
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VELTO_BENCH_CHILD"), file);
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess run;
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::ForwardedChannels);
    run.start(QCoreApplication::applicationFilePath(), QStringList());
    if (!run.waitForFinished(timeoutMs)) {
        run.kill();
        return 1;
    }
    return run.exitCode();
}

} // namespace Bench
