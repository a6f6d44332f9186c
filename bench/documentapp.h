#pragma once

// The application a document benchmark runs in.

#include "foundation/features/featuremanager.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

namespace Bench {

// A home folder of its own (documents read the settings store: the user's own stays untouched),
// offscreen, and the feature set of the VeltoMaster variant. Make one first thing in main().
class DocumentApp
{
public:
    DocumentApp(int &argc, char **argv)
        : m_homeSet(useHome(m_home))
        , m_app(argc, argv)
    {
        QCoreApplication::setOrganizationName(QStringLiteral("VeltoOrg"));
        QCoreApplication::setApplicationName(QStringLiteral("VeltoMaster"));
        Velto::FeatureMan::FeatureManager::create(Velto::FeatureMan::FeatureManager::VeltoMasterSet);
    }

private:
    // Runs before the application object reads the environment.
    static bool useHome(const QTemporaryDir &home)
    {
        qputenv("HOME", QFile::encodeName(home.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return true;
    }

    QTemporaryDir m_home;
    bool m_homeSet;
    QApplication m_app;
};

} // namespace Bench
