/*
 * Tests the speech manager: its narration action, the view it reads from and the engine behind it.
 * A TitlesView stands in for a document view and is handed to the manager by calling its focus
 * slots. Checking the action then narrates the view's chunks through a controller, and
 * setChecked() returns when that is over. The fake service is installed once for the whole run,
 * and so its list of openings and its count of stops grow from test to test. Tests that look at
 * those compare with an earlier value or with the last entry.
 */
#include "../app/windowcontainer.h"
#include "app/env/appenv.h"
#include "app/views/speechview.h"
#include "document/core/doc.h"
#include "fakespeechbackend.h"
#include "foundation/features/featuremanager.h"
#include "foundation/settingssandbox.h"
#include "language/speech/speechengine.h"
#include "language/speech/speechmanager.h"
#include "language/speech/speechmanagersingleton.h"
#include "language/speech/speechsettingscontainer.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QtTest>

using Velto::FeatureMan::FeatureManager;
using Velto::SpeechMan::SpeechManager;
using Velto::SpeechMan::SpeechManagerSingleton;
using Velto::VeltoBase::AppEnv;
using namespace Velto::SpeechLib;

namespace {

// main() passes its address to runSandboxedTest(), and initTestCase() puts the value into TMPDIR
// before any other setup.
QByteArray sandboxTmp;

void setSpeechFeature(bool on)
{
    // Starts from the full master set each time, so only feature 60 differs and earlier overrides
    // leave no trace.
    Velto::FeatureMan::Features features = FeatureManager::featureSetFeatures(FeatureManager::VeltoMasterSet);
    features.setFeature(60, on);
    FeatureManager::overrideFeatures(features);
}

// A chunk of fixed sentences.
class Titles : public QObject, public SpeechChunk
{
public:
    QStringList sentences;
    QVariant begin() override { return 0; }
    void end() override { }
    QPair<QVariant, QString> nextSentence(const QVariant &position) override
    {
        // value() gives an empty string past the last sentence, which ends the chunk.
        return { position.toInt() + 1, sentences.value(position.toInt()) };
    }
    void highlight(const QVariant &) override { }
};

} // namespace

// A view whose selection is a few titles, each its own chunk.
class TitlesView : public QObject, public Velto::SpeechMan::SpeechView
{
    Q_OBJECT
public:
    explicit TitlesView(Velto::VeltoBase::Container *container)
        : SpeechView(container)
    { }
    QList<Titles *> chunks;
    void add(const QStringList &sentences)
    {
        // The view becomes the parent and deletes the chunk. No signal is emitted here, so tests
        // add their titles before they give the view the focus.
        chunks << new Titles;
        chunks.last()->setParent(this);
        chunks.last()->sentences = sentences;
    }
    QVariant start() override { return 0; }
    QPair<QVariant, QObject *> next(const QVariant &position) override
    {
        const int i = position.toInt();
        // Position 0 gives the first chunk. One past the last gives null, which ends the
        // narration.
        return { i + 1, i < chunks.size() ? chunks.at(i) : nullptr };
    }
    // The action is enabled only for a view that has something to read, so a view without titles
    // would leave it disabled.
    bool hasSpeechSelection() const override { return !chunks.isEmpty(); }
signals:
    void selectionChanged();
};

class TestSpeechManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        qputenv("TMPDIR", sandboxTmp);
        // Once only, unlike in the controller's tests: a second install() would wipe the record of
        // the voice already opened by a shared engine.
        FakeSpeechBackend::install();
        FeatureManager::create(FeatureManager::VeltoMasterSet);
        Velto::SpeechOptionsUI::registerVariableDefs();
    }
    void init()
    {
        setSpeechFeature(true);
        // Resets just what the tests change. The spoken list must be empty because they compare it
        // as a whole, and the two switches may have been left off by the test before.
        FakeSpeechBackend::setup().spoken.clear();
        FakeSpeechBackend::setup().autoFinish = true;
        AppEnv::instance()->setEnableTextToSpeech(true);
    }

    void actionIsMadeWithTheFeatureAndFollowsTheOption()
    {
        WindowContainer container;
        QMainWindow window;
        container.setDocWindow(&window);
        SpeechManager manager(14, &container);
        manager.setupActions(0, &window);
        QAction *action = manager.narrationAction();
        QVERIFY(action);
        QCOMPARE(action->text(), QString("Na&rration"));
        QCOMPARE(action->toolTip(), QString("Text-to-speech for the currently selected items."));
        QVERIFY(action->isCheckable());
        QVERIFY(action->isVisible());
        // The option only hides the action that exists. The feature, below, decides whether there
        // is one at all.
        AppEnv::instance()->setEnableTextToSpeech(false);
        QVERIFY(!action->isVisible());
        AppEnv::instance()->setEnableTextToSpeech(true);
        QVERIFY(action->isVisible());

        setSpeechFeature(false);
        // A new manager is needed, because the first already has its action from the time the
        // feature was on.
        SpeechManager without(14, &container);
        without.setupActions(0, &window);
        QVERIFY(!without.narrationAction());
    }

    void narrationReadsTheViewAndUnchecksItself()
    {
        WindowContainer container;
        QMainWindow window;
        container.setDocWindow(&window);
        SpeechManager manager(14, &container);
        manager.setupActions(0, &window);
        QAction *action = manager.narrationAction();
        // No view has the focus yet, so there is nothing to narrate.
        QVERIFY(!action->isEnabled());
        TitlesView view(&container);
        view.add({ "First idea." });
        view.add({ "Second idea." });
        // The slot is called by name, so the argument type must be spelled QObject * as in its
        // signature. QVERIFY catches a name or signature that no longer matches.
        QVERIFY(QMetaObject::invokeMethod(&manager, "onObjectFocusActivated", Q_ARG(QObject *, &view)));
        QVERIFY(action->isEnabled());
        QSignalSpy messages(&manager, &SpeechManager::message);
        action->setChecked(true);
        // Both titles are already spoken here, since setChecked(true) ran the narration to its
        // end.
        QCOMPARE(FakeSpeechBackend::setup().spoken, QStringList({ "First idea.", "Second idea." }));
        QVERIFY(!action->isChecked());
        QCOMPARE(messages.last().at(0).toString(), QString("Text-to-Speech finished."));

        // Losing the focus must also clear currentView(), or the manager would keep a pointer to a
        // view that may be deleted.
        QVERIFY(QMetaObject::invokeMethod(&manager, "onObjectFocusDeactivated", Q_ARG(QObject *, &view)));
        QVERIFY(!action->isEnabled());
        QVERIFY(!manager.currentView());
    }

    // Another tool holding the document (a spelling pass, a dialog) disables narration; its own lock
    // does not.
    void aDocumentLockedByAnotherToolDisablesTheAction()
    {
        WindowContainer container;
        QMainWindow window;
        container.setDocWindow(&window);
        Velto::DocLib::Doc doc;
        // Any object asked about resolves to this local document.
        Velto::DocLib::DocGuard::setCurrentDocumentResolver([&doc](QObject *) { return &doc; });
        SpeechManager manager(14, &container);
        manager.setupActions(0, &window);
        TitlesView view(&container);
        QVERIFY(QMetaObject::invokeMethod(&manager, "onObjectFocusActivated", Q_ARG(QObject *, &view)));
        QAction *action = manager.narrationAction();
        QVERIFY(action->isEnabled());
        QVERIFY(doc.lock("EditManager"));
        // The lock is taken on the document directly, so the test asks the manager itself to look
        // again.
        manager.updateButtons();
        QVERIFY(!action->isEnabled());
        QVERIFY(doc.unlock("EditManager"));
        // The same kind of lock under the manager's own name leaves the action enabled, so the
        // holder's name decides and not the mere fact of a lock.
        QVERIFY(doc.lock(manager.name()));
        manager.updateButtons();
        QVERIFY(action->isEnabled());
        QVERIFY(doc.unlock(manager.name()));
        // The resolver holds a reference to the local doc and must not outlive it.
        Velto::DocLib::DocGuard::setCurrentDocumentResolver(nullptr);
    }

    void uncheckingStopsTheNarrationAndItsSentence()
    {
        // The first sentence stays pending, so the narration is still waiting when the timer
        // unchecks the action.
        FakeSpeechBackend::setup().autoFinish = false;
        WindowContainer container;
        QMainWindow window;
        container.setDocWindow(&window);
        SpeechManager manager(14, &container);
        manager.setupActions(0, &window);
        QAction *action = manager.narrationAction();
        TitlesView view(&container);
        view.add({ "First idea.", "More." });
        view.add({ "Second idea." });
        QVERIFY(QMetaObject::invokeMethod(&manager, "onObjectFocusActivated", Q_ARG(QObject *, &view)));
        // The count is never reset between tests, so only an increase from here on shows that the
        // sentence was silenced.
        const int stops = FakeSpeechBackend::setup().stops;
        // Queued before the action is checked, because setChecked(true) does not return until the
        // narration is over. The timer fires from inside it.
        QTimer::singleShot(0, action, [action] { action->setChecked(false); });
        action->setChecked(true);
        QCOMPARE(FakeSpeechBackend::setup().spoken, QStringList({ "First idea." }));
        QVERIFY(FakeSpeechBackend::setup().stops > stops);
        QVERIFY(!action->isChecked());
        // The service's end of the silenced sentence arrives late and starts nothing.
        FakeSpeechBackend::last->finishPending();
        QCOMPARE(FakeSpeechBackend::setup().spoken.size(), 1);
    }

    void theEngineFollowsTheVoiceSettingOnly()
    {
        auto *settings
            = AppEnv::instance()->settingsContainer<Velto::SpeechOptionsUI::SpeechSettingsContainer>(
                Velto::SpeechOptionsUI::SpeechSettingsContainer::containerId);
        QVERIFY(settings);
        // This is the shared engine, not one made by the test, so it has to pick up the setting by
        // itself.
        SpeechEngine *engine = Velto::SpeechMan::speechEngine();
        QVERIFY(Velto::SpeechMan::isSpeechReady());
        settings->setSpeechOutVoiceId("fake|en_GB|bert");
        QCOMPARE(engine->voiceId(), QString("fake|en_GB|bert"));
        QCOMPARE(FakeSpeechBackend::setup().opened.last(), QString("fake|en_GB|bert"));
        // Another group's change reopens nothing.
        const int openings = FakeSpeechBackend::setup().opened.size();
        // Changes a variable that is not a speech setting. init() switches it on again for the
        // next test.
        AppEnv::instance()->setEnableTextToSpeech(false);
        QCOMPARE(FakeSpeechBackend::setup().opened.size(), openings);
    }
};

int main(int argc, char **argv)
{
    // QTEST_MAIN has no way to pass sandboxTmp on, hence a main() of its own.
    return runSandboxedTest<QApplication, TestSpeechManager>(argc, argv, &sandboxTmp);
}

#include "tst_speechmanager.moc"
