/*
 * Shows a document's ideas in a table with editable exam points and writes the edits back,
 * together with the total time, when the page is applied. An edited cell goes into m_pendingPoints
 * under the idea's id, and both the table and the total read points through pointsOf(), which
 * prefers a pending value, so the two agree. Binding another document drops the pending edits and
 * refills everything. The m_filling flag marks cell changes made by the code itself, so that they
 * are not taken for user edits. A factory, made at most once at a time, creates the page and
 * reports whether its feature is enabled.
 */
#include "managers/testcoach/testcoachsettingsdialog.h"

#include "document/core/documentobj.h"
#include "document/core/layerednode.h"
#include "document/ideas/headingidbatch.h"
#include "document/ideas/ideanode.h"
#include "document/styles/documentsettings.h"
#include "document/styles/testcoachstyle.h"
#include "document/undo/operationhandle.h"
#include "foundation/features/featuremanager.h"
#include "foundation/kernel/headingid.h"
#include "icons/pixmapdatabase.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace Velto::TestCoachSettingsUI {

namespace {

// Same number as TestCoachManager::testCoachFeature; the two must change together.
constexpr int testCoachFeature = 104;
// The points cell carries its idea's id under this role, because sorting moves rows and a row
// number therefore does not identify an idea.
constexpr int ideaIdRole = Qt::UserRole + 1;

// Set by registerSettingsPage() and reset by the factory's destructor, so it does not dangle after
// the factory is deleted.
TestCoachSettingsSubDialogFactory *testCoachFactory = nullptr;

// Sorts by heading number, level by level, so that section 2 comes before section 10.
class SectionItem : public QTableWidgetItem
{
public:
    SectionItem(const QString &text, const Util::HeadingId &id)
        : QTableWidgetItem(text)
        , m_id(id)
    { }
    bool operator<(const QTableWidgetItem &other) const override
    {
        // An item of another class has no heading number to compare, so the base class ordering is
        // used for it.
        if (const auto *section = dynamic_cast<const SectionItem *>(&other))
            return m_id < section->m_id;
        return QTableWidgetItem::operator<(other);
    }

private:
    Util::HeadingId m_id;
};

// Null when there is no document, no settings or no test coach style; callers must check.
Document::TestCoachStyle *testCoachStyleOf(Document::DocumentObj *document)
{
    Document::DocumentSettings *settings = document ? document->documentSettings().data() : nullptr;
    return settings ? settings->testCoachStyle() : nullptr;
}

} // namespace

TestCoachSettingsDialog::TestCoachSettingsDialog(QObject *document, QWidget *parent)
    : QWidget(parent)
    , VeltoUtil::SettingsSubDialog(document)
{
    setObjectName(QStringLiteral("TestCoachSettingsDialogBase"));
    setWindowTitle(tr("Stopwatch Settings"));
    resize(568, 433);
    auto *outer = new QVBoxLayout(this);
    auto *tabs = new QTabWidget(this);
    outer->addWidget(tabs);
    auto *ideasTab = new QWidget;
    auto *grid = new QGridLayout(ideasTab);
    auto *totals = new QGroupBox(tr("Time / Points"));
    auto *row = new QHBoxLayout(totals);
    row->addWidget(new QLabel(tr("Total Time:")));
    m_totalTime = new QTimeEdit;
    m_totalTime->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    row->addWidget(m_totalTime);
    row->addWidget(new QLabel(tr("Total Points:")));
    m_totalPoints = new QLineEdit;
    m_totalPoints->setReadOnly(true);
    row->addWidget(m_totalPoints);
    grid->addWidget(totals, 0, 0);
    // The four columns and their labels follow the order of the Column enum, which fillTable()
    // uses to place cells.
    m_table = new QTableWidget(0, 4);
    m_table->setHorizontalHeaderLabels({ tr("Section"), tr("Idea Title"), tr("#Points"), tr("Time") });
    m_table->horizontalHeader()->setStretchLastSection(true);
    grid->addWidget(m_table, 1, 0);
    tabs->addTab(ideasTab, tr("&Ideas"));
    // Connected before the first fill, so fillTable() has to raise m_filling to keep its own cells
    // from being handled as edits.
    connect(m_table, &QTableWidget::itemChanged, this, &TestCoachSettingsDialog::handleItemChanged);
    addControlTabs(tabs);
    tabs->setCurrentWidget(ideasTab);

    // Both calls write to the time field, the table and the total field, so they must come after
    // all three have been created.
    loadValues();
    fillTable();
}

TestCoachSettingsDialog::~TestCoachSettingsDialog() = default;

void TestCoachSettingsDialog::addControlTabs(QTabWidget *tabs)
{
    // The stopwatch's look and the idea editor's behaviour at the end of the time. The document keeps
    // none of these choices, and a run reads none of them: the boxes show the form as it is.
    auto radio = [](const char *name, const QString &text, QLayout *layout) {
        // The button has no parent until its layout hands it to the group box. Radio buttons
        // exclude each other among siblings, so each box keeps its own independent choice.
        auto *button = new QRadioButton(text);
        button->setObjectName(QLatin1String(name));
        layout->addWidget(button);
        return button;
    };
    auto check = [](const char *name, const QString &text) {
        auto *box = new QCheckBox(text);
        box->setObjectName(QLatin1String(name));
        return box;
    };

    auto *controlTab = new QWidget;
    controlTab->setObjectName(QStringLiteral("ControlTab"));
    auto *controlGrid = new QGridLayout(controlTab);
    auto *position = new QGroupBox(tr("Position"));
    position->setObjectName(QStringLiteral("controlPanelGB"));
    auto *positionGrid = new QGridLayout(position);
    const std::pair<const char *, QString> positions[] = { { "stopwatchTopLeftRB", tr("Top &left") },
        { "stopwatchTopRightRB", tr("Top &right") },
        { "stopwatchPreviousPositionRB", tr("&Previous Position") },
        { "stopwatchBottomLeftRB", tr("&Bottom left") }, { "stopwatchBottomRightRB", tr("B&ottom right") } };
    for (int i = 0; i < 5; ++i) {
        auto *button = new QRadioButton(positions[i].second);
        button->setObjectName(QLatin1String(positions[i].first));
        // The first three buttons fill row 0 and the rest go to row 1: index 2 lands at row 0,
        // column 2, and index 4 at row 1, column 1.
        positionGrid->addWidget(button, i < 3 ? 0 : 1, i < 3 ? i : i - 3);
        button->setChecked(i == 0);
    }
    controlGrid->addWidget(position, 0, 0);
    auto *style = new QGroupBox(tr("Stopwatch Style"));
    style->setObjectName(QStringLiteral("stopwatchStyleGB"));
    auto *styleBox = new QVBoxLayout(style);
    radio("stopwatchAnalogueRB", tr("&Analogue"), styleBox);
    radio("stopwatchDigitalRB", tr("&Digital"), styleBox)->setChecked(true);
    radio("stopwatchNoneRB", tr("None"), styleBox);
    controlGrid->addWidget(style, 1, 0);
    controlGrid->addWidget(check("showRemainingTimeCB", tr("Show remaining time as bar")), 2, 0);
    controlGrid->addWidget(check("showAnswersPercentageCB", tr("Show answers as percentage")), 3, 0);
    // The empty last row takes the spare height and keeps the boxes together at the top.
    controlGrid->setRowStretch(4, 1);
    tabs->addTab(controlTab, tr("&Control"));

    auto *editorTab = new QWidget;
    editorTab->setObjectName(QStringLiteral("IdeaEditTab"));
    auto *editorGrid = new QGridLayout(editorTab);
    auto *stopwatch = new QGroupBox(tr("Stopwatch"));
    stopwatch->setObjectName(QStringLiteral("groupBox_2"));
    auto *stopwatchBox = new QVBoxLayout(stopwatch);
    radio("ideaEditorStopwatchDigitalRB", tr("Digital Countdown Watch"), stopwatchBox)->setChecked(true);
    radio("ideaEditorStopwatchProgressBarRB", tr("Progress Bar"), stopwatchBox);
    radio("ideaEditorStopwatchNoneRB", tr("None"), stopwatchBox);
    editorGrid->addWidget(stopwatch, 0, 0);
    auto *behaviour = new QGroupBox(tr("Behavior"));
    behaviour->setObjectName(QStringLiteral("groupBox_3"));
    auto *behaviourBox = new QVBoxLayout(behaviour);
    behaviourBox->addWidget(check("ideaReadOnlyAtEndCB", tr("Read-Only when run out of time")));
    behaviourBox->addWidget(check("ideaCloseAtEndCB", tr("Close when run out of time")));
    editorGrid->addWidget(behaviour, 1, 0);
    editorGrid->setRowStretch(2, 1);
    tabs->addTab(editorTab, tr("Idea &Editor"));
}

Document::DocumentObj *TestCoachSettingsDialog::documentObj() const
{
    return qobject_cast<Document::DocumentObj *>(document());
}

void TestCoachSettingsDialog::setDocument(QObject *document)
{
    // The base class goes first because loadValues() and fillTable() find the document through
    // document(). The pending points must be gone before the refill, or pointsOf() would look them
    // up for the new document's ideas.
    VeltoUtil::SettingsSubDialog::setDocument(document);
    m_pendingPoints.clear();
    loadValues();
    fillTable();
}

// Hours are not wrapped at a day: 3725 gives "01:02:05" and 360000 gives "100:00:00".
QString TestCoachSettingsDialog::timeText(int seconds)
{
    seconds = qMax(0, seconds);
    const QChar zero(QLatin1Char('0'));
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, zero)
        .arg(seconds / 60 % 60, 2, 10, zero)
        .arg(seconds % 60, 2, 10, zero);
}

int TestCoachSettingsDialog::pointsOf(const Document::IdeaNode *idea) const
{
    // A pending edit wins over the idea's stored points; stored negative points count as 0.
    return m_pendingPoints.value(idea->id(), qMax(0, idea->examPoints()));
}

void TestCoachSettingsDialog::fillTable()
{
    m_filling = true;
    // With sorting on, setting a section cell could move its row at once, and the remaining cells
    // of that idea would land in a different row. Sorting comes back only after all rows are
    // complete.
    m_table->setSortingEnabled(false);
    m_table->setRowCount(0);
    Document::DocumentObj *document = documentObj();
    Document::LayeredNode *node = document ? document->documentNode() : nullptr;
    if (node) {
        QVector<Document::IdeaNode *> ideas;
        for (Document::Node *child : node->childNodes()) {
            if (Document::IdeaNode *idea = Document::IdeaNode::toIdeaNode(child))
                ideas.append(idea);
        }
        m_table->setRowCount(ideas.size());
        // Lives until the end of this block and so spans each headingId() call in the loop.
        const Document::HeadingIdBatch numbering;
        for (int row = 0; row < ideas.size(); ++row) {
            Document::IdeaNode *idea = ideas.at(row);
            Util::HeadingIdStyle style = idea->headingIdStyle();
            style.setAllLevels(true);
            const Util::HeadingId heading = idea->headingId(0);
            auto *section = new SectionItem(style.format(heading, false, true), heading);
            // Enabled without the editable flag makes the cell read-only. Title and time are
            // treated alike, while the points cell keeps the default flags and can be edited.
            section->setFlags(Qt::ItemIsEnabled);
            auto *title = new QTableWidgetItem(idea->title());
            title->setFlags(Qt::ItemIsEnabled);
            auto *points = new QTableWidgetItem(QString::number(pointsOf(idea)));
            points->setData(ideaIdRole, idea->id());
            auto *time = new QTableWidgetItem(timeText(idea->remainingSeconds()));
            time->setFlags(Qt::ItemIsEnabled);
            m_table->setItem(row, SectionColumn, section);
            m_table->setItem(row, TitleColumn, title);
            m_table->setItem(row, PointsColumn, points);
            m_table->setItem(row, TimeColumn, time);
        }
    }
    m_table->setSortingEnabled(true);
    m_table->sortByColumn(SectionColumn, Qt::AscendingOrder);
    m_filling = false;
    updateTotalPoints();
}

// Takes a user's edit of a points cell. Text such as "abc", "0", "-3", an empty cell or a number
// too large for int leaves m_pendingPoints alone, and the cell falls back to the previous points;
// " 12 " is accepted as 12.
void TestCoachSettingsDialog::handleItemChanged(QTableWidgetItem *item)
{
    if (m_filling || !item || item->column() != PointsColumn)
        return;
    Document::DocumentObj *document = documentObj();
    Document::LayeredNode *node = document ? document->documentNode() : nullptr;
    const QUuid id = item->data(ideaIdRole).toUuid();
    // The idea is looked up again by id, as the table holds no pointer to it; if it is no longer
    // found, the edit is dropped.
    auto *idea = node ? Document::IdeaNode::toIdeaNode(node->childById(id)) : nullptr;
    if (!idea)
        return;
    bool ok = false;
    const int points = item->text().trimmed().toInt(&ok);
    if (ok && points > 0)
        m_pendingPoints.insert(id, points);
    // setText() can emit itemChanged again, and the flag stops that signal from re-entering this
    // handler.
    m_filling = true;
    // What the cell shows is always the points that apply.
    item->setText(QString::number(pointsOf(idea)));
    m_filling = false;
    updateTotalPoints();
}

void TestCoachSettingsDialog::updateTotalPoints()
{
    // Summed in 64 bits, since several int values together can exceed the range of int.
    qint64 total = 0;
    Document::DocumentObj *document = documentObj();
    Document::LayeredNode *node = document ? document->documentNode() : nullptr;
    if (node) {
        for (Document::Node *child : node->childNodes()) {
            if (const Document::IdeaNode *idea = Document::IdeaNode::toIdeaNode(child))
                total += pointsOf(idea);
        }
    }
    m_totalPoints->setText(QStringLiteral("%1").arg(total));
}

void TestCoachSettingsDialog::loadValues()
{
    const Document::TestCoachStyle *style = testCoachStyleOf(documentObj());
    // QTime wraps at midnight, so 86400 seconds would show as 00:00:00. The limit of 86399 shows
    // 23:59:59 instead, and a missing style gives 0.
    const int seconds = qBound(0, style ? style->totalTime() : 0, 24 * 3600 - 1);
    m_totalTime->setTime(QTime(0, 0).addSecs(seconds));
}

void TestCoachSettingsDialog::apply()
{
    Document::DocumentObj *document = documentObj();
    if (!document)
        return;
    // The time is written before the early returns below, so it is stored even when no points were
    // edited. Seconds are counted from midnight: 01:30:00 becomes 5400.
    if (Document::TestCoachStyle *style = testCoachStyleOf(document))
        style->setTotalTime(QTime(0, 0).secsTo(m_totalTime->time()));
    Document::LayeredNode *node = document->documentNode();
    if (!node || m_pendingPoints.isEmpty())
        return;
    // Real changes are collected first, so no undo step is opened when nothing differs. An idea
    // with 3 points edited to 5 and back to 3 is left out, as is one that can no longer be found.
    QVector<QPair<Document::IdeaNode *, int>> changes;
    for (auto it = m_pendingPoints.cbegin(); it != m_pendingPoints.cend(); ++it) {
        auto *idea = Document::IdeaNode::toIdeaNode(node->childById(it.key()));
        if (idea && idea->examPoints() != it.value())
            changes.append({ idea, it.value() });
    }
    // Once cleared, a second apply() without new edits writes no points.
    m_pendingPoints.clear();
    if (changes.isEmpty())
        return;
    // The handle must stay a named local: it has to outlive the loop for all the point changes to
    // belong to one step.
    const VeltoUtil::OperationHandle step = node->operationHandle(tr("Set Exam Points"));
    for (const auto &change : changes)
        change.first->setExamPoints(change.second);
}

QString TestCoachSettingsDialog::helpPage() const
{
    return tr("options.html");
}

TestCoachSettingsSubDialogFactory::TestCoachSettingsSubDialogFactory() = default;

TestCoachSettingsSubDialogFactory::~TestCoachSettingsSubDialogFactory()
{
    // Only the registered factory clears the pointer; destroying another instance leaves it in
    // place.
    if (testCoachFactory == this)
        testCoachFactory = nullptr;
}

QString TestCoachSettingsSubDialogFactory::title() const
{
    // The class declares no Q_OBJECT, so the translation context is spelled out and has to match
    // the one in the translation files.
    return QCoreApplication::translate(
        "Velto::TestCoachSettingsUI::TestCoachSettingsSubDialogFactory", "Test Coach");
}

QPixmap TestCoachSettingsSubDialogFactory::pixmap() const
{
    IconDB::PixmapDatabase *pixmaps = IconDB::PixmapDatabaseImpl::Instance();
    // Without a pixmap database the page gets an empty pixmap.
    return pixmaps ? pixmaps->pixmap(QStringLiteral("Certificate")) : QPixmap();
}

bool TestCoachSettingsSubDialogFactory::isEnabled() const
{
    return FeatureMan::FeatureManager::isFeatureEnabled(testCoachFeature);
}

// The container is not used, as the page works on the document directly; the parent given here
// becomes the page's Qt parent.
VeltoUtil::SettingsSubDialog *TestCoachSettingsSubDialogFactory::createPage(
    UIUtil::SettingsContainer *, QObject *document, QWidget *parent)
{
    return new TestCoachSettingsDialog(document, parent);
}

UIUtil::SettingsContainer *TestCoachSettingsSubDialogFactory::createSettingsContainer(
    Util::VariableContainer *, Util::VariableDefTable *)
{
    // Null because the page keeps no values in a container; its setSettingsContainer() ignores one
    // as well.
    return nullptr;
}

void registerSettingsPage()
{
    // Repeated calls do nothing while a factory exists; after its destruction the next call makes
    // a new one.
    if (!testCoachFactory)
        testCoachFactory = new TestCoachSettingsSubDialogFactory;
}

} // namespace Velto::TestCoachSettingsUI
