/*
 * Builds a DocumentOptionsContainer over the settings store and checks how three integer options,
 * the initial canvas width and height and the default idea size, are declared, read and written.
 * main starts the tests in a sandbox and shares its temporary root through s_tmpRoot. Before each
 * test init redirects the native stores into a fresh directory, and afterwards cleanup deletes the
 * settings singletons, so that a value written by one test does not reach the next. The container
 * talks to the store through a proxy, except in the last test, which passes null instead.
 */
#include "document/styles/documentoptionscontainer.h"
#include "foundation/settings/settings.h"
#include "foundation/settings/settingsvariablecontainerproxy.h"
#include "foundation/settings/settingsvariablecontainersingleton.h"
#include "foundation/settingssandbox.h"

#include <QGuiApplication>
#include <QtTest>

#include <memory>

using namespace Velto::UIUtil;
using Velto::Document::DocumentOptionsContainer;
using Velto::Util::Settings;

namespace {
QByteArray s_tmpRoot;
}

class TestDocumentOptionsContainer : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void definitionsAndDefaults();
    void settersWriteOnlyChanges();
    void withoutStoreReadsNothing();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestDocumentOptionsContainer::init()
{
    // TMPDIR has to be set first, since QTemporaryDir picks its place from the temporary path in
    // force when it is constructed.
    qputenv("TMPDIR", s_tmpRoot);
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    SettingsSandbox::redirectNativeStores(*m_dir);
}

void TestDocumentOptionsContainer::cleanup()
{
    delete SettingsVariableContainerSingleton::instance();
    Settings *settings = Settings::instance();
    // cleanUp works on the live Settings object, so it has to run before the delete.
    settings->cleanUp();
    delete settings;
}

void TestDocumentOptionsContainer::definitionsAndDefaults()
{
    SettingsVariableContainerSingleton *store = SettingsVariableContainerSingleton::instance();
    SettingsVariableContainerProxy env(store);
    DocumentOptionsContainer options(&env, env.definitionTable());
    options.registerVariables(true);
    DocumentOptionsContainer::registerDefinitions();
    QCOMPARE(options.initialCanvasSize(), QSize(800, 600));
    QCOMPARE(options.defaultIdeaSize(), 100);
    QCOMPARE(store->definition("initialcanvaswidth").containerId(), 7);
    QCOMPARE(store->definition("initialcanvasheight").containerId(), 7);
    QCOMPARE(store->definition("defaultideasize").containerId(), 4);
    for (const char *name : { "initialcanvaswidth", "initialcanvasheight", "defaultideasize" }) {
        const Velto::Util::VariableDef def = store->definition(name);
        QCOMPARE(def.typeId(), unsigned(Velto::Util::VariableDef::Int));
        QCOMPARE(def.scope(), int(Velto::Util::VariableDef::GlobalScope));
        // Start-up sizes of this machine are not part of the exported settings.
        QCOMPARE(int(def.exportFlag()), 0);
        // The catalogue holds the same declaration the store uses.
        const Velto::Util::VariableDef listed = Velto::Util::VariableDefCatalogue::definition(name);
        QCOMPARE(listed.containerId(), def.containerId());
        QCOMPARE(listed.typeId(), def.typeId());
        QCOMPARE(listed.scope(), def.scope());
        QCOMPARE(int(listed.documentFlag()), 0);
    }
}

void TestDocumentOptionsContainer::settersWriteOnlyChanges()
{
    SettingsVariableContainerSingleton *store = SettingsVariableContainerSingleton::instance();
    SettingsVariableContainerProxy env(store);
    DocumentOptionsContainer options(&env, env.definitionTable());
    QSignalSpy changed(
        store, qOverload<int, const QString &>(&SettingsVariableContainerSingleton::variableChanged));
    QSignalSpy added(store, &SettingsVariableContainerSingleton::variableAdded);
    // These values equal the defaults 800, 600 and 100, so the setters find no difference, write
    // nothing and neither spy counts a signal.
    options.setInitialCanvasWidth(800);
    options.setInitialCanvasHeight(600);
    options.setDefaultIdeaSize(100);
    QCOMPARE(changed.count() + added.count(), 0);

    // Two values differ from the held ones and give one signal each. The counts are added up
    // because a write may arrive as variableAdded or as variableChanged. The height is not set
    // again and stays 600.
    options.setInitialCanvasWidth(1024);
    options.setDefaultIdeaSize(80);
    QCOMPARE(changed.count() + added.count(), 2);
    QCOMPARE(options.initialCanvasSize(), QSize(1024, 600));
    QCOMPARE(options.defaultIdeaSize(), 80);
}

void TestDocumentOptionsContainer::withoutStoreReadsNothing()
{
    DocumentOptionsContainer options(nullptr, nullptr);
    options.setInitialCanvasWidth(5);
    // Without a proxy and a definition table the setter has no effect and the size reads as 0 by 0
    // rather than the default 800 by 600, yet the three option names are still listed.
    QCOMPARE(options.initialCanvasSize(), QSize(0, 0));
    QCOMPARE(options.names(false).size(), 3);
}

int main(int argc, char **argv)
{
    return runSandboxedTest<QGuiApplication, TestDocumentOptionsContainer>(argc, argv, &s_tmpRoot);
}

#include "tst_documentoptionscontainer.moc"
