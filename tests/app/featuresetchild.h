#pragma once

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

// The features of a process are fixed once made. A test of another variant runs its test function
// again in a child process of this executable, which makes its feature manager with that set.
class FeatureSetChild
{
public:
    // The feature set this process was started for: the child's, or `normal`.
    static int featureSet(int normal)
    {
        bool ok = false;
        const int set = qEnvironmentVariableIntValue(variable, &ok);
        return ok ? set : normal;
    }
    static bool isChild() { return qEnvironmentVariableIsSet(variable); }

    // Runs the test function in a child of the feature set; true when it passed.
    static bool run(int set, const char *testFunction)
    {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QLatin1String(variable), QString::number(set));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(), { QString::fromLatin1(testFunction) });
        return child.waitForFinished(120000) && child.exitStatus() == QProcess::NormalExit
            && child.exitCode() == 0;
    }

private:
    static constexpr const char *variable = "VELTO_TEST_FEATURE_SET";
};

// At the top of a test function that must run in another feature set.
#define VELTO_RUN_IN_FEATURE_SET(set)                                                                        \
    if (!FeatureSetChild::isChild()) {                                                                       \
        QVERIFY(FeatureSetChild::run(set, QTest::currentTestFunction()));                                    \
        return;                                                                                              \
    }
