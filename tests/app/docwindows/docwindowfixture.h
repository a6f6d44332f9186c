#pragma once

#include "app/container/container.h"
#include "app/container/containerfactory.h"
#include "app/docwindows/documentservices.h"
#include "app/docwindows/docviewframe.h"
#include "app/docwindows/docwindow.h"
#include "app/docwindows/docwindowmanager.h"
#include "app/docwindows/docwindowmanagersingleton.h"
#include "app/views/layerview.h"
#include "app/views/testcoachview.h"
#include "document/core/documentobj.h"
#include "foundation/kernel/exception.h"
#include "widgets/screens/screenfunctions.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QThread>
#include <QVBoxLayout>

#include <functional>

// A view frame that logs what the window asks of it ("<name>:<call>") and answers as told.
class TestFrame : public Velto::DocWindowMan::DocViewFrame
{

public:
    // The log is borrowed and may be null, in which case the frame records nothing. The name
    // becomes the object name, which is also the prefix of each log entry.
    TestFrame(QWidget *parent, const char *name, Velto::VeltoBase::Container *container, QStringList *log,
        bool framed = true)
        : DocViewFrame(parent, name, Qt::WindowFlags(), container, framed)
        , m_log(log)
    {
        auto *layout = new QVBoxLayout(this);
        editor = new QPlainTextEdit(this);
        // The two policies differ on purpose of comparison: a test that hides and restores the
        // scroll bars can tell this editor's own settings from one common default.
        editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        editor->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        layout->addWidget(editor);
    }

    QString frameText;
    // One answer serves all presentation calls, so setting it to false makes the frame refuse each
    // of them.
    bool presentationAnswer = true;
    // Zero means no delay. A larger value makes refresh() block the calling thread for that many
    // milliseconds.
    int refreshDelayMs = 0;
    QPlainTextEdit *editor;

    void finishEditing() override { record("finish"); }
    QAbstractScrollArea *scrollArea() override { return editor; }
    QString viewName() override { return objectName(); }
    QPixmap viewPixmap() override { return QPixmap(); }
    void setDisplayScale(double) override { }
    bool hasText() override { return !frameText.isEmpty(); }
    QString text() override { return frameText; }
    void windowConnected() override { record("connected"); }
    void windowShown() override { record("shown"); }
    void windowClosing() override { record("closing"); }
    void refresh(bool visible) override
    {
        // The sleep stands in for a slow redraw, so that code which times the refresh sees a long
        // one.
        if (refreshDelayMs > 0)
            QThread::msleep(ulong(refreshDelayMs));
        record(visible ? "refresh+" : "refresh-");
    }
    void reload() override { record("reload"); }
    void reset() override { record("reset"); }

    bool canPresent() override { return answer("canPresent"); }
    bool hasPresentationContent() override { return answer("content"); }
    bool setPresentationStyle(Velto::Document::PresentationStyle *) override { return answer("prepare"); }
    bool startPresentation() override { return answer("start"); }
    bool stopPresentation() override { return answer("stop"); }
    bool restartPresentation() override { return answer("restart"); }
    bool presentNextIdea() override { return answer("next"); }
    bool presentPreviousIdea() override { return answer("previous"); }

protected:
    // Reads the object name at the time of the call, so "finish" on the frame "mmview" gives
    // "mmview:finish".
    void record(const QString &call)
    {
        if (m_log)
            m_log->append(objectName() + QLatin1Char(':') + call);
    }
    // Records before it answers, so a refused call still shows up in the log.
    bool answer(const QString &call)
    {
        record(call);
        return presentationAnswer;
    }

private:
    // Not owned; a log that is passed in has to outlive the frame, because frames also record
    // while their window is closing.
    QStringList *m_log;
};

// An idea-map frame that owns layers and takes part in the test coach.
class MasterFrame : public TestFrame,
                    public Velto::LayerMan::LayerViewMaster,
                    public Velto::TestCoachMan::TestCoachView
{

public:
    using TestFrame::TestFrame;

    int layerCount() override { return 3; }
    QStringList layerNames() override { return { "a", "b", "c" }; }
    // This and the two "can" queries below say no, so a yes from the window cannot have come from
    // this frame.
    bool supportsLayers() override { return false; }
    void setLayerNames(const QStringList &) override { record("setNames"); }
    void renameLayer(int layer, const QString &name) override
    {
        // Layer 1 and the name "roots" give the entry "mmview:rename 1 roots".
        record(QStringLiteral("rename %1 %2").arg(layer).arg(name));
    }
    bool canAddLayer() override { return false; }
    void addEmptyLayer() override { record("add"); }
    // The flag is written as a number: false gives "add 0" and true gives "add 1".
    void addDuplicateLayer(bool option) override { record(QStringLiteral("add %1").arg(option)); }
    bool canDeleteLayer() override { return false; }
    void deleteLayer(int layer) override { record(QStringLiteral("delete %1").arg(layer)); }
    int currentLayer() override { return 2; }
    void switchToLayer(int layer) override { record(QStringLiteral("layer %1").arg(layer)); }
    Velto::Document::LayeredNode *layeredNode() override { return nullptr; }

    // Holds -1 until setTestCoachRunning() is called, then 0 or 1, so "never called" differs from
    // "called with false".
    int testMode = -1;
    bool running = false;
    void setTestCoachRunning(bool on) override { testMode = on; }
    bool hasTestCoachIdeas() override { return false; }
    bool testCoachState() override { return running; }
};

// A text frame that follows the master's layer.
class SlaveFrame : public TestFrame, public Velto::LayerMan::LayerViewSlave
{

public:
    using TestFrame::TestFrame;
    int currentLayer() override { return 0; }
    // Uses the same wording as the master's switchToLayer(); only the frame name in front tells
    // the two entries apart, as in "mmview:layer 1" and "tview:layer 1".
    void setCurrentLayer(int layer) override { record(QStringLiteral("layer %1").arg(layer)); }
};

// What the next windows' frames are: a maker per frame name; a missing maker leaves the frame out.
struct FrameRecipe
{
    using Maker = std::function<TestFrame *(QWidget *, const char *, Velto::VeltoBase::Container *)>;
    Maker map;
    Maker text;
    QStringList log;

    // One recipe lives for the whole process, so changes to it carry over from test to test until
    // usePlainFrames() is called.
    static FrameRecipe &current()
    {
        static FrameRecipe recipe;
        return recipe;
    }
    // Resets both makers and empties the log. The lambda captures nothing and finds the log
    // through current(), so it can be copied for the text frame as it is.
    static void usePlainFrames()
    {
        FrameRecipe &recipe = current();
        recipe.log.clear();
        recipe.map = [](QWidget *parent, const char *name, Velto::VeltoBase::Container *container) {
            return new TestFrame(parent, name, container, &current().log);
        };
        recipe.text = recipe.map;
    }
};

class TestCreator : public Velto::DocWindowMan::DocViewFrameCreator
{
public:
    // Takes a pointer to a member instead of a maker, so the creator follows whatever the recipe
    // holds at the time of use.
    explicit TestCreator(FrameRecipe::Maker FrameRecipe::*maker)
        : m_maker(maker)
    { }
    Velto::DocWindowMan::DocViewFrame *createDocViewFrame(QWidget *parent, const char *name, Qt::WindowFlags,
        Velto::VeltoBase::Container *container, Velto::Document::DocumentObj *) override
    {
        const FrameRecipe::Maker &make = FrameRecipe::current().*m_maker;
        // An empty std::function would throw when called, so it is tested first and turned into a
        // null frame.
        return make ? make(parent, name, container) : nullptr;
    }

private:
    FrameRecipe::Maker FrameRecipe::*m_maker;
};

// A container with only the window-command manager, whose registry knows the recipe's frames.
class TestContainer : public Velto::VeltoBase::Container
{

public:
    TestContainer()
        : m_commands(3, this)
    {
        // Runs after all members are constructed, so the creators already exist when their
        // addresses are registered under the two frame names.
        docWindowManager = &m_commands;
        m_commands.registerViewFrameCreator(QStringLiteral("mmview"), &m_mapCreator);
        m_commands.registerViewFrameCreator(QStringLiteral("tview"), &m_textCreator);
    }
    // Both window queries give the same window. The QPointer turns null by itself when that window
    // is destroyed.
    QMainWindow *docWindow() const override { return m_window.data(); }
    QMainWindow *mainWindow() const override { return m_window.data(); }
    void setDocWindow(QMainWindow *window) override { m_window = window; }
    void windowClosing() override { ++windowClosingCalls; }
    void releaseWindow() override
    {
        ++releaseCalls;
        // Deletion waits for the deferred-delete event, so a test can still read the counters
        // between close() and the delivery of that event.
        deleteLater();
    }

    int windowClosingCalls = 0;
    int releaseCalls = 0;

private:
    QPointer<QMainWindow> m_window;
    Velto::DocWindowMan::DocWindowManager m_commands;
    TestCreator m_mapCreator { &FrameRecipe::map };
    TestCreator m_textCreator { &FrameRecipe::text };
};

class TestContainerFactory : public Velto::VeltoBase::ContainerFactory
{
public:
    Velto::VeltoBase::Container *create() override { return new TestContainer; }
};

// A document loader that reads nothing: a read gives a fresh document under the real file name,
// unless the file is listed as unreadable; autosave writes "<file>~" unless told to fail.
class FakeDocumentServices : public Velto::DocMan::DocumentServices
{

public:
    QStringList calls;
    QStringList queue;
    QSet<QString> unreadable;
    bool autoSaveWorks = true;
    // Opens a window for each empty document it makes.
    std::function<void()> makeEmptyDocument;

    // A path already in the queue keeps its place, whichever end is asked for. With "a,b" queued,
    // prepending "c" gives "c,a,b", while prepending "b" changes nothing.
    void queueFile(const QString &path, bool append) override
    {
        if (queue.contains(path))
            return;
        append ? queue.append(path) : queue.prepend(path);
    }
    int queuedFileCount() override { return queue.size(); }
    // Gives a null string for an empty queue, since takeFirst() needs at least one entry.
    QString takeQueuedFile() override { return queue.isEmpty() ? QString() : queue.takeFirst(); }
    Velto::Document::DocumentObj *readNativeDocument(
        const QString &file, const QString &realFileName, bool, bool restoredFromAutoSave, bool) override
    {
        // Logged before the check for unreadable files, so a failed read is recorded too. A
        // restored file gives, for example, "read /a~ as /a 1".
        calls << QStringLiteral("read %1 as %2 %3").arg(file, realFileName).arg(restoredFromAutoSave);
        if (unreadable.contains(file))
            throw Velto::Util::Exception(QStringLiteral("unreadable"));
        auto *document = new Velto::Document::DocumentObj;
        document->setFileName(realFileName.isEmpty() ? file : realFileName);
        // A restored document keeps the real name as its file name, remembers the file it was read
        // from as its autosave file, and starts out dirty.
        if (restoredFromAutoSave) {
            document->setAutoSaveFileName(file);
            document->setDirty();
        }
        return document;
    }
    bool autoSave(QWidget *window) override
    {
        calls << QStringLiteral("autosave");
        // The cast gives null for a null widget or another kind of widget, and the autosave then
        // fails just as it does when told to.
        auto *docWindow = qobject_cast<Velto::DocWindowMan::DocWindow *>(window);
        if (!autoSaveWorks || !docWindow || !docWindow->doc())
            return false;
        docWindow->doc()->setAutoSaveFileName(docWindow->doc()->fileName() + QLatin1Char('~'));
        return true;
    }
    // Reports success but nothing restored, after giving the test a chance to open a window
    // through makeEmptyDocument. The pointer must not be null.
    bool recoverUnnamedAutoSaves(bool *restored) override
    {
        calls << QStringLiteral("recover");
        *restored = false;
        if (makeEmptyDocument)
            makeEmptyDocument();
        return true;
    }
    bool startUp(bool *shown) override
    {
        calls << QStringLiteral("startUp");
        // One start therefore leaves two entries in the log: "startUp" and then "recover".
        return recoverUnnamedAutoSaves(shown);
    }
    void setActiveDocWidgetProvider(Velto::DocMan::ActiveDocWidgetProvider *) override { }

public:
    // Only notes the queue as it stands, as in "loadNext a,b"; it takes nothing out and opens
    // nothing.
    void loadNextFile() override { calls << QStringLiteral("loadNext ") + queue.join(QLatin1Char(',')); }
    void runInitialOpenFileDialog() override { calls << QStringLiteral("dialog"); }
};

// Before each window test: plain frames on one screen of 1920 by 1080.
inline void prepareWindowTest()
{
    FrameRecipe::usePlainFrames();
    Velto::UIUtil::setScreenGeometrySource([] { return QList<QRect> { QRect(0, 0, 1920, 1080) }; });
}

// After each window test: no window is left.
inline void closeTestWindows()
{
    // The entries are QPointers, so one whose window is already gone gives null, and deleting null
    // does nothing.
    for (const QPointer<Velto::DocWindowMan::DocWindow> &window :
        Velto::DocWindowMan::DocWindowManagerSingleton::instance()->docWindows())
        delete window.data();
    // Containers that were released with deleteLater() are still waiting here. Asking for this
    // event type destroys them now instead of during a later test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Comes last because destroying the final window can store the desktop geometry, which must
    // still describe the fixed test screen.
    Velto::UIUtil::setScreenGeometrySource(nullptr);
}
