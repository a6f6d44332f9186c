/*
 * Checks the helpers that size an editor's frame or a table to its content, and the splitter whose
 * handle follows the mouse. The resizer tests build real widgets, attach a resizer, read back the
 * size bounds and scroll bar policies it set, then change the text or the model to see it react
 * again. Expected heights are worked out from 20-pixel rows, known borders and the document's
 * size. The splitter test feeds hand-made mouse events straight to the handle.
 */
#include "widgets/layout/growingsplitter.h"
#include "widgets/layout/tableviewautoresizer.h"
#include "widgets/layout/texteditautoresizer.h"

#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringListModel>
#include <QTableView>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QtTest>

using namespace Velto::UIUtil;

namespace {

QStringList rows(int count)
{
    QStringList texts;
    for (int i = 0; i < count; ++i)
        texts << QString::number(i);
    return texts;
}

// Rows of exactly 20 pixels.
void fixRowHeight(QTableView &view)
{
    // The minimum goes to 20 as well, so that a style's larger minimum section size cannot stand
    // in the way, and Fixed mode keeps user and content from changing it. The height sums in the
    // table tests rest on this.
    view.verticalHeader()->setMinimumSectionSize(20);
    view.verticalHeader()->setDefaultSectionSize(20);
    view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
}

// Delivers the event synchronously, so its effect can be checked on the next line. `button` is the
// one that caused the event, `buttons` those held during it, so a move puts its state in the
// second.
void sendMouse(
    QWidget *widget, QEvent::Type type, const QPoint &pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

} // namespace

class TestAutoResizers : public QObject
{
    Q_OBJECT
private slots:
    void titleEditorKeepsLeastSize();
    void richEditorFollowsItsText();
    void goneEditorOrTargetDoesNothing();
    void tableHeightWithHeader();
    void tableFirstSizingCountsScrollBar();
    void tableFitsPage();
    void tableWithoutPageWarns();
    void splitterHandleNeedsLeftButton();
};

void TestAutoResizers::titleEditorKeepsLeastSize()
{
    QFrame frame;
    frame.setFrameShape(QFrame::NoFrame);
    auto *editor = new QPlainTextEdit(&frame);
    (new QVBoxLayout(&frame))->addWidget(editor);
    // Shown before the resizer is made, because a hidden editor leaves its target unsized.
    frame.show();
    // The plain editor's document counts its height in lines: the least bounds hold it.
    new TextEditAutoResizer(editor, &frame, true, true, false, true, 2, 50);
    QCOMPARE(frame.minimumHeight(), 2);
    QCOMPARE(frame.maximumHeight(), 2);
    QCOMPARE(frame.minimumWidth(), 50);
    QCOMPARE(frame.maximumWidth(), QWIDGETSIZE_MAX);
}

void TestAutoResizers::richEditorFollowsItsText()
{
    QFrame frame;
    frame.setFrameStyle(QFrame::Box | QFrame::Plain);
    frame.setLineWidth(3);
    auto *editor = new QTextEdit(&frame);
    editor->setFrameShape(QFrame::NoFrame);
    editor->setFixedWidth(200);
    frame.resize(220, 100);
    frame.show();
    editor->show();
    auto *resizer = new TextEditAutoResizer(editor, &frame, false, true, false, true, 2, 50, "titleResizer");
    QCOMPARE(resizer->objectName(), QString("titleResizer"));
    QCOMPARE(resizer->parent(), editor);
    // A plain box with line width 3 takes 3 pixels at the top and 3 at the bottom; the resizer is
    // expected to come out one pixel below that sum.
    const int border = 6 - 1;
    const int oneLine = frame.minimumHeight();
    QCOMPARE(oneLine, qRound(editor->document()->size().height()) + border);

    editor->setPlainText("one\ntwo\nthree");
    QCOMPARE(frame.minimumHeight(), qRound(editor->document()->size().height()) + border);
    QVERIFY(frame.minimumHeight() > oneLine);
    QCOMPARE(frame.maximumHeight(), frame.minimumHeight());
}

void TestAutoResizers::goneEditorOrTargetDoesNothing()
{
    QTextEdit hiddenEditor;
    QFrame frame;
    new TextEditAutoResizer(&hiddenEditor, &frame, true, true, true, true, 2, 50);
    QCOMPARE(frame.minimumHeight(), 0); // a hidden editor changes nothing
    hiddenEditor.setPlainText("text");
    QCOMPARE(frame.minimumHeight(), 0);

    // On the heap, so that it can die before the editor that drives the resizer. The text change
    // and the direct call then have no target left; surviving them is the check.
    auto *target = new QFrame;
    QTextEdit editor;
    editor.show();
    auto *resizer = new TextEditAutoResizer(&editor, target, false, true, false, false, 2, 50);
    QVERIFY(target->minimumHeight() > 0);
    delete target;
    editor.setPlainText("after the target went");
    resizer->textEditChanged();
}

void TestAutoResizers::tableHeightWithHeader()
{
    QStringListModel model(rows(3));
    QTableView view;
    view.setModel(&model);
    fixRowHeight(view);
    view.horizontalHeader()->setFixedHeight(25);
    new TableViewAutoResizer(&view, false, true, false, false, true, false, false, false, false, 50, 50);
    // Three rows of 20 plus the header of 25 make 85; with five rows the sum is 125.
    QCOMPARE(view.minimumHeight(), 85);
    QCOMPARE(view.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(view.horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    QVERIFY(!view.isVisible()); // a hidden view is not shown as a window of its own

    model.setStringList(rows(5));
    QCOMPARE(view.minimumHeight(), 125);
}

void TestAutoResizers::tableFirstSizingCountsScrollBar()
{
    QStringListModel model(rows(2));
    QTableView view;
    view.setModel(&model);
    fixRowHeight(view);
    const int bar = view.horizontalScrollBar()->height();
    new TableViewAutoResizer(&view, false, true, false, true, false, false, true, false, false, 50, 50, 7);
    // Two rows of 20, the bar, and the 7 passed as the last argument.
    QCOMPARE(view.minimumHeight(), 40 + bar + 7);
    QCOMPARE(view.maximumHeight(), 40 + bar + 7);
    // Later sizings count the bar only while it shows.
    model.setStringList(rows(3));
    QCOMPARE(view.minimumHeight(), 60 + 7);
}

void TestAutoResizers::tableFitsPage()
{
    QScrollArea area;
    // Without frame and scroll bars the viewport is exactly the area's 400 pixels, from which the
    // limit below is derived.
    area.setFrameShape(QFrame::NoFrame);
    area.setWidgetResizable(true);
    area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area.resize(300, 400);
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    QStringListModel model(rows(25));
    auto *view = new QTableView;
    view->setModel(&model);
    view->horizontalHeader()->hide();
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fixRowHeight(*view);
    layout->addWidget(view);
    area.setWidget(page);
    area.show();
    QCOMPARE(area.viewport()->height(), 400);

    new TableViewAutoResizer(view, false, true, false, false, false, false, false, false, true, 50, 50);
    // 25 rows would need 500 pixels, so the height stops at the viewport's 400 less 50 and the
    // vertical bar is switched on. 15 rows need 300, which fits under 350, so the bar goes off
    // again.
    QCOMPARE(view->minimumHeight(), 350);
    QCOMPARE(view->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

    model.setStringList(rows(15));
    QCOMPARE(view->minimumHeight(), 300);
    QCOMPARE(view->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QVERIFY(view->isVisible());
}

void TestAutoResizers::tableWithoutPageWarns()
{
    QWidget holder;
    QStringListModel model(rows(3));
    auto *view = new QTableView(&holder);
    view->setModel(&model);
    view->setMinimumHeight(33);
    // Registered before the constructor, since the warning is raised while it runs; the test also
    // fails if the message never comes. With no scroll area around the view, its height and bar
    // policy stay as they were.
    QTest::ignoreMessage(
        QtWarningMsg, "TableViewAutoResizer::modelChanged(): failed to find QAbstractScrollArea");
    new TableViewAutoResizer(view, false, true, false, false, true, false, false, false, true, 50, 50);
    QCOMPARE(view->minimumHeight(), 33);
    QCOMPARE(view->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
}

void TestAutoResizers::splitterHandleNeedsLeftButton()
{
    GrowingSplitter splitter(Qt::Vertical);
    splitter.addWidget(new QLabel("top"));
    splitter.addWidget(new QLabel("bottom"));
    splitter.resize(200, 300);
    splitter.setSizes({ 150, 150 });
    splitter.show();
    QVERIFY(QTest::qWaitForWindowExposed(&splitter));
    QSplitterHandle *handle = splitter.handle(1);
    QVERIFY(qobject_cast<GrowingSplitterHandle *>(handle));
    const QList<int> before = splitter.sizes();
    const QPoint middle = handle->rect().center();

    // A press whose release got lost: moving without the button must not drag the handle.
    sendMouse(handle, QEvent::MouseButtonPress, middle, Qt::LeftButton, Qt::LeftButton);
    sendMouse(handle, QEvent::MouseMove, middle + QPoint(0, 40), Qt::NoButton, Qt::NoButton);
    QCOMPARE(splitter.sizes(), before);
    sendMouse(handle, QEvent::MouseMove, middle + QPoint(0, 40), Qt::NoButton, Qt::RightButton);
    QCOMPARE(splitter.sizes(), before);

    // The earlier press still counts, so no new one is needed: with the left button held the
    // handle moves 40 pixels down and the top label gains them.
    sendMouse(handle, QEvent::MouseMove, middle + QPoint(0, 40), Qt::NoButton, Qt::LeftButton);
    QVERIFY(splitter.sizes() != before);
    QCOMPARE(splitter.sizes().first(), before.first() + 40);
}

QTEST_MAIN(TestAutoResizers)
#include "tst_autoresizers.moc"
