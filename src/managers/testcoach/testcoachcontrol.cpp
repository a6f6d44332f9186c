/*
 * Runs a timed pass through a document's ideas: a clock counts down while finished ideas fill a
 * bar and the rest share the remaining seconds. setActive(true) has to come before attachWindow,
 * which follows the document and sets the clock; startClicked then clears old done marks and
 * starts the clock. From there each documentChanged signal leads to updateProgress. The Stop
 * button, Escape and closing the control only emit stop and leave it to the receiver to detach and
 * hide the control.
 */
#include "managers/testcoach/testcoachcontrol.h"

#include "app/docwindows/docwindow.h"
#include "app/widgetset/digitalstopwatch.h"
#include "document/core/documentobj.h"
#include "document/core/layerednode.h"
#include "document/ideas/ideanode.h"
#include "document/styles/documentsettings.h"
#include "document/styles/testcoachstyle.h"
#include "document/undo/operationhandle.h"
#include "icons/icondatabase.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>

namespace Velto::TestCoachMan {

namespace {

QPushButton *makeButton(QWidget *parent, const char *iconId, const QString &text)
{
    auto *button = new QPushButton(text, parent);
    if (IconDB::IconDatabase *icons = IconDB::IconDatabase::instance())
        button->setIcon(icons->icon(QString::fromLatin1(iconId)));
    button->setWhatsThis(text);
    return button;
}

QVector<Document::IdeaNode *> documentIdeas(Document::DocumentObj *document)
{
    QVector<Document::IdeaNode *> ideas;
    Document::LayeredNode *node = document ? document->documentNode() : nullptr;
    if (!node)
        return ideas;
    // Only direct children of the document node are looked at; a child that is not an idea gives
    // null and is left out.
    for (Document::Node *child : node->childNodes()) {
        if (Document::IdeaNode *idea = Document::IdeaNode::toIdeaNode(child))
            ideas.append(idea);
    }
    return ideas;
}

} // namespace

TestCoachControl::TestCoachControl(QMainWindow *window)
    : QDockWidget(window)
{
    setWindowTitle(tr("Test Coach Control"));
    setObjectName(QStringLiteral("TestCoachControl"));
    auto *content = new QWidget(this);
    auto *column = new QVBoxLayout(content);
    m_stopwatch = new VeltoWidgets::DigitalStopwatch(content);
    column->addWidget(m_stopwatch);
    auto *progressRow = new QHBoxLayout;
    progressRow->addWidget(new QLabel(tr("Percent Done:"), content));
    m_progress = new QProgressBar(content);
    m_progress->setTextVisible(false);
    m_progress->setEnabled(false);
    // A range of 0 to 0 puts a QProgressBar into its busy state; updateProgress replaces it once
    // there are points.
    m_progress->setRange(0, 0);
    progressRow->addWidget(m_progress);
    column->addLayout(progressRow);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_start = makeButton(content, "playback", tr("Start"));
    m_pause = makeButton(content, "pause", tr("Pause"));
    m_stop = makeButton(content, "stopsign", tr("Stop"));
    // The control floats in a window of its own: Escape in the document window must reach it too.
    // The shortcut lives only while the control is shown.
    auto *escape = new QShortcut(QKeySequence(tr("Esc")), m_stop, nullptr, nullptr, Qt::ApplicationShortcut);
    escape->setObjectName(QStringLiteral("stopShortcut"));
    // click() does nothing on a disabled button, so Escape has no effect until resetDisplay or
    // startClicked enables Stop.
    connect(escape, &QShortcut::activated, m_stop, &QPushButton::click);
    m_pause->setEnabled(false);
    m_stop->setEnabled(false);
    for (QPushButton *button : { m_start, m_pause, m_stop })
        buttons->addWidget(button);
    buttons->addStretch();
    column->addLayout(buttons);
    setWidget(content);
    connect(m_start, &QPushButton::clicked, this, &TestCoachControl::startClicked);
    connect(m_pause, &QPushButton::clicked, this, &TestCoachControl::pauseClicked);
    connect(m_stop, &QPushButton::clicked, this, &TestCoachControl::stopClicked);
    if (window) {
        window->addDockWidget(Qt::RightDockWidgetArea, this);
        setFloating(true);
    }
    show();
}

TestCoachControl::~TestCoachControl() = default;

Document::DocumentObj *TestCoachControl::document() const
{
    return qobject_cast<Document::DocumentObj *>(m_document.data());
}

void TestCoachControl::attachWindow(DocWindowMan::DocWindow *window)
{
    if (!m_active)
        return;
    m_window = window;
    m_windowObject = window;
    if (window)
        window->setTestCoachRunning(true);
    // The earlier document is let go first; attaching the same one again would otherwise run
    // updateProgress twice for each change.
    if (m_document)
        disconnect(m_document, nullptr, this, nullptr);
    Document::DocumentObj *document = window ? Document::DocumentObj::asDocumentObj(window->doc()) : nullptr;
    m_document = document;
    if (document)
        connect(document, &Document::DocumentObj::documentChanged, this, &TestCoachControl::documentChanged);
    // The clock is set first because updateProgress shares out the seconds it reads from it.
    resetDisplay();
    updateProgress();
}

void TestCoachControl::detachWindow()
{
    // m_windowObject turns null when the window is destroyed, which the raw m_window cannot do, so
    // it is tested before the call.
    if (m_windowObject && m_window)
        m_window->setTestCoachRunning(false);
    m_window = nullptr;
    m_windowObject = nullptr;
    if (m_document)
        disconnect(m_document, nullptr, this, nullptr);
}

void TestCoachControl::resetDisplay()
{
    Document::DocumentObj *document = this->document();
    if (!document) {
        m_stop->setEnabled(false);
        m_pause->setEnabled(false);
        return;
    }
    Document::DocumentSettings *settings = document->documentSettings().data();
    Document::TestCoachStyle *style = settings ? settings->testCoachStyle() : nullptr;
    const int total = style ? qMax(0, style->totalTime()) : 0;
    m_stopwatch->setStartSecs(total);
    m_stopwatch->setSecs(total);
    // Clearing the pause makes the next startClicked a fresh run instead of a resumed one.
    m_paused = false;
    m_stop->setEnabled(true);
    m_pause->setEnabled(true);
}

void TestCoachControl::updateProgress()
{
    Document::DocumentObj *document = this->document();
    if (!document)
        return;
    const QVector<Document::IdeaNode *> ideas = documentIdeas(document);
    // Points from a file may be negative; they count as none. The sums are wide so that large
    // values cannot overflow.
    qint64 sum = 0;
    qint64 done = 0;
    for (const Document::IdeaNode *idea : ideas) {
        const qint64 points = qMax(0, idea->examPoints());
        sum += points;
        if (idea->taskDone())
            done += points;
    }
    const int maximum = int(qMin<qint64>(sum, INT_MAX));
    m_progress->setRange(0, maximum);
    m_progress->setValue(int(qMin<qint64>(done, maximum)));
    const int remaining = qMax(0, m_stopwatch->secs());
    const qint64 open = sum - done;
    // Nothing is open when all points are done or there are none. Returning here avoids a division
    // by zero and leaves the ideas' seconds as they were.
    if (open <= 0)
        return;
    for (Document::IdeaNode *idea : ideas) {
        if (idea->taskDone())
            continue;
        // With points 4, 1 and 3, the first idea done and 600 seconds left, sum is 8 and open is
        // 4: the other two get 1/4 * 600 = 150 and 3/4 * 600 = 450. Cutting to whole seconds can
        // leave the shares slightly short of the time left.
        const float share = float(qMax(0, idea->examPoints())) / float(open) * float(remaining);
        idea->setRemainingSeconds(int(share));
    }
}

void TestCoachControl::resetRun()
{
    Document::DocumentObj *document = this->document();
    if (!document)
        return;
    // The done ideas are collected first so that a document without any gets no undo step.
    QVector<Document::IdeaNode *> marked;
    for (Document::IdeaNode *idea : documentIdeas(document)) {
        if (idea->taskDone())
            marked.append(idea);
    }
    if (!marked.isEmpty()) {
        // The handle has to live until the loop ends, so that all the clearing falls within its
        // one step.
        const VeltoUtil::OperationHandle step = marked.first()->operationHandle(tr("Reset Test Coach"));
        for (Document::IdeaNode *idea : marked)
            idea->setTaskDone(false);
    }
    updateProgress();
}

// Needs the document that attachWindow supplies. resetRun clears done marks but does not touch the
// clock, which resetDisplay has set beforehand.
void TestCoachControl::startClicked()
{
    if (!document())
        return;
    m_stop->setEnabled(true);
    m_pause->setEnabled(true);
    // After a pause the run goes on where it stood; otherwise it begins afresh.
    if (!m_paused)
        resetRun();
    m_paused = false;
    m_stopwatch->start();
    m_progress->setEnabled(true);
}

void TestCoachControl::pauseClicked()
{
    // Only the clock halts. The document is still followed, so changes during a pause share out
    // the seconds at which the clock stands.
    m_stopwatch->stop();
    m_paused = true;
}

void TestCoachControl::stopClicked()
{
    emit stop();
}

void TestCoachControl::documentChanged(int)
{
    updateProgress();
}

void TestCoachControl::closeEvent(QCloseEvent *event)
{
    // Ignoring the event keeps the control from closing by itself; the receiver of stop hides it,
    // just as after the Stop button.
    event->ignore();
    emit stop();
}

} // namespace Velto::TestCoachMan
