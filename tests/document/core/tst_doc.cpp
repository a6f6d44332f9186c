/*
 * Checks how a document behaves without a real application around it: its dirty flag, named lock,
 * autosave decision, container references and registry entry. A fake owner writes down the calls
 * it receives as strings, so a test can compare both which calls came and in what order. Small
 * subclasses let the tests set the content version and hold documents as windows or frames do.
 * Settings, the feature manager, the document registry and the guard's resolver are shared by the
 * whole process, so tests depend on these being put back and on documents being gone when a test
 * ends.
 */
#include "document/testdocument.h"

#include "document/core/autosaveoptions.h"
#include "document/core/doccontainer.h"
#include "document/core/docguard.h"
#include "document/core/docregistrysingleton.h"
#include "document/core/documentmanagerdocif.h"
#include "foundation/settings/settingsvariablecontainersingleton.h"

#include <QSignalSpy>
#include <QtTest/QTest>

#include <climits>
#include <functional>
#include <memory>
#include <utility>

using Velto::DocLib::Doc;
using Velto::DocLib::DocContainer;
using Velto::DocLib::DocRegistrySingleton;
using Velto::Util::VersionId;

namespace {

// Stands in for the document manager.
class Manager : public QObject, public Velto::DocLib::DocumentManagerDocIF
{
public:
    void docLocked(const QString &name) override { events << QStringLiteral("locked ") + name; }
    void docUnlocked(const QString &name) override { events << QStringLiteral("unlocked ") + name; }
    bool autoSaveDocument(Doc *doc) override
    {
        events << QStringLiteral("autosave");
        // The name is set before the result is returned, so it changes even when the autosave
        // reports failure.
        doc->setAutoSaveFileName(QStringLiteral("/tmp/autosave.vlt"));
        return succeed;
    }
    void finishEditing(Doc *doc) override
    {
        events << QStringLiteral("finish");
        // The callback is taken out before it runs, so one assignment is handed over at most once
        // and a second request finds nothing open.
        if (openEdit)
            std::exchange(openEdit, nullptr)(doc);
    }

    QStringList events;
    // Returned by autoSaveDocument; false plays a failed write.
    bool succeed = true;
    // What an open editor hands over when asked.
    std::function<void(Doc *)> openEdit;
};

// A document whose content version the test sets, as the document object does on changes.
class VersionedDoc : public Doc
{
public:
    using Doc::Doc;
    void setVersion(const char *text) { changeContentVersion(VersionId(text)); }
};

// A window or a view frame.
class Holder : public DocContainer
{
public:
    Holder(Doc *doc, int kind)
        : DocContainer(doc, kind)
    { }
    void refreshDoc() override { }
    // Keeps bare addresses for comparison. The old document may be deleted right after the switch,
    // so the first pointer must not be followed later.
    void docChanged(Doc *oldDoc, Doc *newDoc) override { changes.append(qMakePair(oldDoc, newDoc)); }

    QVector<QPair<Doc *, Doc *>> changes;
};

// Writes to the process-wide settings, so a value outlasts the test that set it until init() or
// another call replaces it.
void setOption(const QString &name, const QVariant &value)
{
    Velto::UIUtil::SettingsVariableContainerSingleton::instance()->setValue(name, name, value);
}

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// slot of the same name.
class TestDoc : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void titleLeavesTheDocumentClean();
    void dirtyIsAnnouncedOnce();
    void unchangedIgnoresThePatchLevel();
    void onlyTheLockHolderUnlocks();
    void aNewOwnerHearsOfTheHeldLock();
    void guardLocksTheCurrentDocument();
    void autoSaveTimerNeedsOneSecond_data();
    void autoSaveTimerNeedsOneSecond();
    void autoSaveOnlyAfterAChange_data();
    void autoSaveOnlyAfterAChange();
    void failedAutoSaveTriesAgain();
    void titleTypedSinceTheLastCopyIsAutoSaved();
    void autoSaveNeedsTheFeature();
    void containerReferencesPerKind();
    void registryReusesFreedSlots();
    void registryFindsByFileNameAndId();
    void destroyedDocumentAnnouncesItsAutoSaveFile();
    void documentLivesWhileAnyHolderHoldsIt();
    void switchingAwayDeletesTheDocumentOfTheLastHolder();
};

// Qt Test calls this before each test function and again before each data row, so a row that
// switches autosave off or changes the interval cannot affect the next one.
void TestDoc::init()
{
    setOption(QStringLiteral("autosavefiles"), true);
    setOption(QStringLiteral("autosaveintervalsecs"), 120);
}

void TestDoc::titleLeavesTheDocumentClean()
{
    Doc doc;
    QSignalSpy dirty(&doc, &Doc::dirtyChanged);
    doc.setTitle(QStringLiteral("Title"));
    QVERIFY(!doc.isDirty());
    doc.setNotes(QStringLiteral("Notes"));
    QVERIFY(doc.isDirty());
    doc.setClean();
    // Setting the value it already has is no change, so the document stays clean and no signal is
    // added.
    doc.setNotes(QStringLiteral("Notes"));
    QVERIFY(!doc.isDirty());
    doc.setAuthor(QStringLiteral("Ann"));
    QVERIFY(doc.isDirty());
    doc.setClean();
    doc.setLocked(true);
    QVERIFY(doc.isDirty());
    // Notes, clean, author, clean and the locked flag give five changes of state; the title and
    // the repeated notes add none.
    QCOMPARE(dirty.count(), 5);
}

void TestDoc::dirtyIsAnnouncedOnce()
{
    Doc doc;
    QSignalSpy dirty(&doc, &Doc::dirtyChanged);
    doc.setIsDirty(true);
    doc.setIsDirty(true);
    QCOMPARE(dirty.count(), 1);
    QSignalSpy fileName(&doc, &Doc::fileNameChanged);
    doc.setFileName(QStringLiteral("/a.vlt"));
    doc.setFileName(QStringLiteral("/a.vlt"));
    QCOMPARE(fileName.count(), 1);
    // A file directly under the root has the root as its folder, not an empty string.
    QCOMPARE(doc.fileFolder(), QStringLiteral("/"));
}

void TestDoc::unchangedIgnoresThePatchLevel()
{
    VersionedDoc doc;
    QVERIFY(doc.isUnchanged());
    // Only the third number moves, which still counts as unchanged; raising the second one, as in
    // 0.1.0 below, does not.
    doc.setVersion("0.0.3");
    QVERIFY(doc.isUnchanged());
    doc.setVersion("0.1.0");
    QVERIFY(!doc.isUnchanged());
    doc.resetContentVersion();
    QVERIFY(doc.isUnchanged());
}

void TestDoc::onlyTheLockHolderUnlocks()
{
    Manager manager;
    Doc doc(&manager);
    QSignalSpy lockChanged(&doc, &Doc::lockChanged);
    QVERIFY(doc.lock(QStringLiteral("A")));
    QVERIFY(!doc.lock(QStringLiteral("B")));
    QVERIFY(!doc.unlock(QStringLiteral("B")));
    // A null name is refused too, so it cannot serve as a key to somebody else's lock.
    QVERIFY(!doc.unlock(QString()));
    QCOMPARE(doc.lockOwner(), QStringLiteral("A"));
    QVERIFY(doc.unlock(QStringLiteral("A")));
    QVERIFY(doc.lockOwner().isNull());
    // Five calls give two signals: the three refused ones stay silent, both here and towards the
    // manager.
    QCOMPARE(lockChanged.count(), 2);
    QCOMPARE(lockChanged.at(1).at(0).toBool(), false);
    QCOMPARE(manager.events, QStringList({ "locked A", "unlocked A" }));

    // A lock without a name could never be released.
    QVERIFY(!doc.lock(QString()));
    // Succeeds only because the refused nameless lock left the document free.
    QVERIFY(doc.lock(QStringLiteral("B")));
}

void TestDoc::aNewOwnerHearsOfTheHeldLock()
{
    Doc doc;
    QVERIFY(doc.lock(QStringLiteral("A")));
    Manager manager;
    // The spy starts after the lock was taken, so the one signal counted below comes from the
    // change of owner.
    QSignalSpy lockChanged(&doc, &Doc::lockChanged);
    doc.setOwner(&manager);
    QCOMPARE(manager.events, QStringList({ "locked A" }));
    QCOMPARE(lockChanged.count(), 1);
    QCOMPARE(doc.lockOwner(), QStringLiteral("A"));
}

void TestDoc::guardLocksTheCurrentDocument()
{
    Doc doc;
    QObject container;
    // The resolver is shared by all guards and maps a container to its current document; here just
    // one container has a document.
    Velto::DocLib::DocGuard::setCurrentDocumentResolver(
        [&](QObject *which) { return which == &container ? &doc : nullptr; });
    Velto::DocLib::DocGuard presentation(&container, QStringLiteral("presentation"));
    Velto::DocLib::DocGuard editor(&container, QStringLiteral("editor"));
    QObject otherContainer;
    // Has the same name as the other editor guard but a container without a document, so the lock
    // taken below does not show through it.
    Velto::DocLib::DocGuard elsewhere(&otherContainer, QStringLiteral("editor"));

    QVERIFY(!presentation.isDocLocked());
    QVERIFY(presentation.lockDoc());
    QVERIFY(editor.isDocLocked());
    // A guard tells its own lock from another's by name, though both guards look at the same
    // document.
    QVERIFY(!editor.isLockedByMe());
    QVERIFY(presentation.isLockedByMe());
    QVERIFY(!editor.lockDoc());
    QVERIFY(!editor.unlockDoc());
    QVERIFY(!elsewhere.isDocLocked());
    QVERIFY(presentation.unlockDoc());

    // The stored flag locks the document for everybody and belongs to nobody.
    doc.setLocked(true);
    QVERIFY(editor.isDocLocked());
    QVERIFY(!editor.isLockedByMe());
    QVERIFY(!editor.lockDoc());
    Velto::DocLib::DocGuard::setCurrentDocumentResolver(nullptr);
    // Without a resolver the guard finds no document, so it reports no lock although the stored
    // flag is still set.
    QVERIFY(!editor.isDocLocked());
}

void TestDoc::autoSaveTimerNeedsOneSecond_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QVariant>("seconds");
    QTest::addColumn<bool>("active");
    // In milliseconds, and compared only in rows where the timer is expected to run.
    QTest::addColumn<int>("interval");
    QTest::newRow("default") << true << QVariant(120) << true << 120000;
    QTest::newRow("one second") << true << QVariant(1) << true << 1000;
    QTest::newRow("zero") << true << QVariant(0) << false << 0;
    QTest::newRow("negative") << true << QVariant(-3) << false << 0;
    // Text that is no number must stop the timer like zero does, not fall back to the default
    // interval.
    QTest::newRow("text") << true << QVariant(QStringLiteral("soon")) << false << 0;
    // INT_MAX seconds times 1000 does not fit an int, so the interval is expected to stop at
    // INT_MAX milliseconds instead of wrapping round.
    QTest::newRow("huge") << true << QVariant(INT_MAX) << true << INT_MAX;
    QTest::newRow("off") << false << QVariant(120) << false << 0;
}

void TestDoc::autoSaveTimerNeedsOneSecond()
{
    QFETCH(bool, enabled);
    QFETCH(QVariant, seconds);
    QFETCH(bool, active);
    QFETCH(int, interval);
    Doc doc;
    // The timer already runs after construction, from the options set in init(); the changes below
    // therefore act on a live document.
    QVERIFY(doc.isAutoSaveTimerActive());
    // The document follows the options as they change.
    setOption(QStringLiteral("autosaveintervalsecs"), seconds);
    setOption(QStringLiteral("autosavefiles"), enabled);
    QCOMPARE(doc.isAutoSaveTimerActive(), active);
    if (active)
        QCOMPARE(doc.autoSaveTimerInterval(), interval);

    // The document's own switch counts when the timer is looked at again.
    doc.setAutoSaveAllowed(false);
    // Changing the switch alone leaves the timer as it was; checkAutoSaveTimer() applies it.
    QCOMPARE(doc.isAutoSaveTimerActive(), active);
    doc.checkAutoSaveTimer();
    QVERIFY(!doc.isAutoSaveTimerActive());
}

void TestDoc::autoSaveOnlyAfterAChange_data()
{
    QTest::addColumn<QStringList>("versions");
    QTest::addColumn<bool>("requested");
    QTest::newRow("no change") << QStringList() << false;
    QTest::newRow("newer patch") << QStringList { "1.0.1" } << true;
    // Undo lowers the version; the work still differs from the autosaved copy.
    QTest::newRow("undone to older") << QStringList { "0.9.9" } << true;
    // The version ends at 1.0.0, equal to the autosaved one, yet a save is still due. Comparing
    // the two versions is therefore not enough; the document has to remember that a change
    // happened.
    QTest::newRow("change and undo back to equal") << QStringList { "1.1.0", "1.0.0" } << true;
}

void TestDoc::autoSaveOnlyAfterAChange()
{
    QFETCH(QStringList, versions);
    QFETCH(bool, requested);
    Manager manager;
    VersionedDoc doc(&manager);
    // Sets the version of the last autosaved copy, against which the rows make their changes.
    doc.setAutoSavedVersion(VersionId("1.0.0"));
    for (const QString &version : versions)
        doc.setVersion(version.toLatin1().constData());
    doc.autoSave();
    QCOMPARE(manager.events.contains(QStringLiteral("autosave")), requested);
    // A successful save moves the autosaved version up to the content version, for example to
    // 0.9.9 after the undo; without a request it stays at 1.0.0.
    QCOMPARE(doc.autoSavedVersion(), requested ? doc.contentVersion() : VersionId("1.0.0"));

    // Once autosaved, nothing more until the next change; open editors are still asked.
    manager.events.clear();
    doc.autoSave();
    // The exact list matters: editors are asked to finish first, and as that brings no change, no
    // autosave follows.
    QCOMPARE(manager.events, QStringList { QStringLiteral("finish") });
    manager.events.clear();

    // Autosave switched off: never asked.
    doc.setVersion("9.0.0");
    setOption(QStringLiteral("autosavefiles"), false);
    doc.autoSave();
    QVERIFY(manager.events.isEmpty());
}

void TestDoc::failedAutoSaveTriesAgain()
{
    Manager manager;
    manager.succeed = false;
    VersionedDoc doc(&manager);
    doc.setVersion("0.1.0");
    doc.autoSave();
    // A failed save must not move the autosaved version, or the second call would take the work as
    // already saved.
    QCOMPARE(doc.autoSavedVersion(), VersionId("0.0.0"));
    manager.succeed = true;
    doc.autoSave();
    QCOMPARE(doc.autoSavedVersion(), VersionId("0.1.0"));
    QCOMPARE(manager.events.count(QStringLiteral("autosave")), 2);
}

void TestDoc::titleTypedSinceTheLastCopyIsAutoSaved()
{
    Manager manager;
    VersionedDoc doc(&manager);
    doc.setVersion("0.1.0");
    doc.autoSave();
    QCOMPARE(doc.autoSavedVersion(), VersionId("0.1.0"));
    // Nothing else changed since, but an editor holds a title being typed.
    manager.events.clear();
    // The edit arrives while autoSave() is running, raising the version from 0.1.0 to 0.1.1. The
    // cast holds because the document passed in is the VersionedDoc above.
    manager.openEdit = [](Doc *edited) { static_cast<VersionedDoc *>(edited)->setVersion("0.1.1"); };
    doc.autoSave();
    // Finishing has to come before the decision whether to save; the other way round, the typed
    // title would be missed until a later autosave.
    QCOMPARE(manager.events, (QStringList { QStringLiteral("finish"), QStringLiteral("autosave") }));
    QCOMPARE(doc.autoSavedVersion(), VersionId("0.1.1"));
}

void TestDoc::autoSaveNeedsTheFeature()
{
    using Velto::FeatureMan::FeatureManager;
    // Removes the shared instance for the whole process; it is created again at the end so that
    // later tests find their features on.
    delete FeatureManager::instance();
    Manager manager;
    {
        // Without the switchboard no feature is on.
        QTest::ignoreMessage(QtWarningMsg, "Fatal error: No FeatureManager found");
        // Construction already asks for the feature, which is why the warning is announced
        // beforehand. Qt Test fails the test if an announced message never comes, so the three
        // announcements also prove that three lookups took place.
        VersionedDoc doc(&manager);
        QVERIFY(!doc.isAutoSaveTimerActive());
        QTest::ignoreMessage(QtWarningMsg, "Fatal error: No FeatureManager found");
        QVERIFY(!Velto::DocLib::AutoSaveOptions::autoSaveFiles());
        doc.setVersion("1.0.0");
        QTest::ignoreMessage(QtWarningMsg, "Fatal error: No FeatureManager found");
        doc.autoSave();
        QVERIFY(manager.events.isEmpty());
    }
    FeatureManager::create(FeatureManager::VeltoMasterSet);
    QVERIFY(Velto::DocLib::AutoSaveOptions::autoSaveFiles());
    // The stored interval was untouched while the feature was away, so the 120 from init() is
    // back.
    QCOMPARE(Velto::DocLib::AutoSaveOptions::autoSaveIntervalSecs(), 120);
}

void TestDoc::containerReferencesPerKind()
{
    Doc doc;
    doc.releaseContainerReference(1);
    // Releasing a kind that has no references is ignored, and the count does not go below zero.
    QCOMPARE(doc.containerReferenceCount(1), 0);
    doc.addContainerReference(0);
    doc.addContainerReference(1);
    doc.addContainerReference(1);
    QCOMPARE(doc.containerReferenceCount(1), 2);
    QCOMPARE(doc.totalContainerReferenceCount(), 3);
    doc.releaseContainerReference(1);
    doc.releaseContainerReference(5);
    // One reference of kind 0 and two of kind 1 make three; one release of kind 1 leaves two, and
    // the release of the unused kind 5 takes nothing away.
    QCOMPARE(doc.totalContainerReferenceCount(), 2);
}

void TestDoc::registryReusesFreedSlots()
{
    auto *a = new Doc;
    auto *b = new Doc;
    // Expects slots 0 and 1 to be free, so a document left alive by an earlier test would break
    // this.
    QCOMPARE(a->registryNumber(), 0);
    QCOMPARE(b->registryNumber(), 1);
    delete a;
    Doc c;
    // The lowest free slot is taken even though slot 1 is still in use.
    QCOMPARE(c.registryNumber(), 0);
    delete b;
}

void TestDoc::registryFindsByFileNameAndId()
{
    Doc first;
    Doc second;
    Doc third;
    first.setFileName(QStringLiteral("/maps/plan.vlt"));
    second.setFileName(QStringLiteral("/maps/other.vlt"));
    third.setFileName(QStringLiteral("/maps/plan.vlt"));
    DocRegistrySingleton *registry = DocRegistrySingleton::instance();
    // Two documents share this name; the one registered first is found.
    QCOMPARE(registry->findByFileName(QStringLiteral("/maps/plan.vlt")), &first);
    // File names are matched with regard to case.
    QVERIFY(!registry->findByFileName(QStringLiteral("/maps/Plan.vlt")));
    QCOMPARE(registry->findById(second.id()), &second);
    QVERIFY(registry->isRegistered(third.id()));
    QVERIFY(!registry->isRegistered(QUuid::createUuid()));
    QVERIFY(registry->isRegistered(QStringLiteral("/maps/other.vlt")));
}

void TestDoc::destroyedDocumentAnnouncesItsAutoSaveFile()
{
    QSignalSpy unregistered(DocRegistrySingleton::instance(), &DocRegistrySingleton::docUnregistered);
    auto *doc = new Doc;
    // Copied while the document exists, since the lookup by id comes after its deletion.
    const QUuid id = doc->id();
    doc->setAutoSaveFileName(QStringLiteral("/tmp/x.autosave"));
    delete doc;
    QCOMPARE(unregistered.count(), 1);
    QCOMPARE(unregistered.at(0).at(0).toString(), QStringLiteral("/tmp/x.autosave"));
    QVERIFY(!DocRegistrySingleton::instance()->findById(id));

    delete new Doc;
    QCOMPARE(unregistered.count(), 2);
    // A document without an autosave file is announced as well, with an empty name, so listeners
    // must expect that.
    QVERIFY(unregistered.at(1).at(0).toString().isEmpty());
}

void TestDoc::documentLivesWhileAnyHolderHoldsIt()
{
    // The pointer turns null when the document is destroyed, which lets the test see the deletion
    // without touching freed memory. The document must be on the heap because its last holder
    // deletes it.
    QPointer<Doc> doc = new Doc;
    auto window = std::make_unique<Holder>(doc, Doc::DocumentWindow);
    auto frame = std::make_unique<Holder>(doc, Doc::ViewFrame);
    auto otherFrame = std::make_unique<Holder>(doc, Doc::ViewFrame);
    // A window and a frame still hold the document, so losing this frame changes nothing.
    frame.reset();
    QVERIFY(doc);
    // The last view frame goes while the window still shows the document.
    otherFrame.reset();
    QVERIFY(doc);
    QCOMPARE(window->doc(), doc.data());
    // Windows and frames count together: the document goes with the last holder of either kind.
    window.reset();
    QVERIFY(!doc);
}

void TestDoc::switchingAwayDeletesTheDocumentOfTheLastHolder()
{
    QPointer<Doc> old = new Doc;
    auto *next = new Doc;
    Holder window(old, Doc::DocumentWindow);
    Holder frame(old, Doc::ViewFrame);
    Holder otherFrame(old, Doc::ViewFrame);

    // The two frames still hold the old document, so it outlives the window's switch and its
    // address can be compared below.
    window.setDoc(next);
    QVERIFY(old);
    QCOMPARE(window.changes.size(), 1);
    QCOMPARE(window.changes.at(0).first, old.data());
    QCOMPARE(window.changes.at(0).second, next);
    frame.setDoc(next);
    QVERIFY(old);
    // The third and last holder leaves, and the switch itself deletes the old document.
    otherFrame.setDoc(next);
    QVERIFY(!old);
    QVERIFY(!frame.changes.isEmpty());
    // All three holders have moved over, one window and two frames; the new document is deleted
    // when the last of them goes out of scope.
    QCOMPARE(next->totalContainerReferenceCount(), 3);
}

DOCUMENT_TEST_MAIN(TestDoc)
#include "tst_doc.moc"
