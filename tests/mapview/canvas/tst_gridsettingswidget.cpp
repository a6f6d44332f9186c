/*
 * Checks the form that edits the grid of one canvas layer, and the windows that hold such a form.
 * The tests start from a GridDocument with known values and an empty undo stack, open the form on
 * layer 0 and work its controls through GridForm. They then compare three places that must agree:
 * the controls, the values in the canvas node and the undo stack. Where the colour chooser would
 * open, a DialogScript answers for it, so it must exist before the button is clicked.
 */
#include "document/livedocument.h"
#include "foundation/features/featuremanager.h"
#include "mapview/canvas/canvas.h"
#include "mapview/canvas/canvasgrid.h"
#include "mapview/canvas/canvasview.h"
#include "mapview/canvas/gridsettingswidget.h"
#include "widgets/dialogscript.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

using namespace Velto::MMView;
using Velto::Document::CanvasNode;
using Velto::FeatureMan::FeatureManager;
using Velto::UIUtil::DialogScript;

namespace {

// The controls of one open form, found by their names.
struct GridForm
{
    // The search goes through nested children, so the form may be the settings widget itself or a
    // window around it. The pointers belong to the form and must not be used after it is deleted.
    // A control that was renamed is found as null and crashes at its first use.
    explicit GridForm(QWidget *form)
        : visibility(form->findChild<QComboBox *>("gridVisibilityCB"))
        , swatch(form->findChild<QLabel *>("gridColorL"))
        , choose(form->findChild<QPushButton *>("chooseGridColorPB"))
        , width(form->findChild<QSpinBox *>("gridLineWidthSB"))
        , distance(form->findChild<QSpinBox *>("gridLineDistanceSB"))
    { }
    // Reads one corner pixel, so the swatch must show its colour right up to the top-left corner.
    QColor swatchColor() const { return swatch->pixmap(Qt::ReturnByValue).toImage().pixelColor(0, 0); }
    // Goes by the stored value, since the index shifts with the entries: value 3 is at index 2 in
    // a list of 1, 2, 3 but at index 1 in a list of 1, 3. A value that is not listed gives index
    // -1, which deselects.
    void selectVisibility(int value) { visibility->setCurrentIndex(visibility->findData(value)); }

    QComboBox *visibility;
    QLabel *swatch;
    QPushButton *choose;
    QSpinBox *width;
    QSpinBox *distance;
};

struct GridDocument
{
    GridDocument()
    {
        // The tests change to values other than these, so that a change is a real one: visibility
        // 3 to 1, width 1 to 2, distance 20 to 200.
        node()->setGridVisibility_p(0, 3);
        node()->setGridColor_p(0, Qt::darkGreen);
        node()->setGridLineWidth_p(0, 1);
        node()->setGridLineDistance_p(0, 20);
        // Whatever the setters above recorded is dropped, so a test can count steps from 0.
        document.undoStack()->clear();
    }
    CanvasNode *node() { return document.canvasNode(); }
    Velto::Document::DocumentUndoStack *stack() { return document.undoStack(); }

    LiveDocument document;
};

} // namespace

class TestGridSettingsWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void formIsFilledFromTheLayerWithoutWritingBack();
    void eachChangeIsOneStep_data();
    void eachChangeIsOneStep();
    void lineWidthRaisesTheDistance();
    void undoUpdatesEveryWindowAndTheGrid();
    void otherLayersAndALostNodeChangeNothing();
    void eachGridSettingsCallOpensOneMoreWindow();
};

void TestGridSettingsWidget::initTestCase()
{
    // Must run before a form is made, because the visibility entries depend on whether feature 107
    // is enabled.
    FeatureManager::create(FeatureManager::VeltoMasterSet);
}

void TestGridSettingsWidget::formIsFilledFromTheLayerWithoutWritingBack()
{
    GridDocument doc;
    GridSettingsWidget widget(doc.node(), 0);
    GridForm form(&widget);

    QList<int> values;
    QStringList labels;
    for (int i = 0; i < form.visibility->count(); ++i) {
        values.append(form.visibility->itemData(i).toInt());
        labels.append(form.visibility->itemText(i));
    }
    if (FeatureManager::isFeatureEnabled(107)) {
        QCOMPARE(values, QList<int>({ 1, 2, 3 }));
        QCOMPARE(labels, QStringList({ "Not Visible", "Visible in 3D", "Always Visible" }));
    } else {
        QCOMPARE(values, QList<int>({ 1, 3 }));
    }
    QCOMPARE(form.visibility->currentData().toInt(), 3);
    QCOMPARE(form.swatchColor(), QColor(Qt::darkGreen));
    QCOMPARE(form.width->value(), 1);
    QCOMPARE(form.distance->value(), 20);
    QCOMPARE(form.width->maximum(), 5);
    QCOMPARE(form.distance->maximum(), 500);
    QCOMPARE(form.distance->singleStep(), 10);
    // Filling the form sets its controls, and that must not come back as an edit of the document.
    QCOMPARE(doc.stack()->count(), 0);
}

// The first column selects the control to work, the second is the undo text its step must carry.
void TestGridSettingsWidget::eachChangeIsOneStep_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("step");
    QTest::newRow("visibility") << "visibility"
                                << "grid visibility";
    QTest::newRow("colour") << "colour"
                            << "change grid color";
    QTest::newRow("width") << "width"
                           << "change grid line width";
    QTest::newRow("distance") << "distance"
                              << "change grid line distance";
}

void TestGridSettingsWidget::eachChangeIsOneStep()
{
    QFETCH(QString, control);
    QFETCH(QString, step);
    GridDocument doc;
    GridSettingsWidget widget(doc.node(), 0);
    GridForm form(&widget);
    DialogScript script;
    script.pickColor(Qt::magenta);

    // A row with another name would fall through to the distance branch, so a new control needs a
    // branch of its own.
    if (control == "visibility")
        form.selectVisibility(1);
    else if (control == "colour")
        form.choose->click();
    else if (control == "width")
        form.width->setValue(2);
    else
        form.distance->setValue(200);

    QCOMPARE(doc.stack()->count(), 1);
    QCOMPARE(doc.stack()->undoText(), step);
    // All four values are compared in each row, so a control that also writes a neighbour's value
    // fails. Width 2 leaves the distance at 20, while width 4 would raise it, as
    // lineWidthRaisesTheDistance shows.
    QCOMPARE(doc.node()->gridVisibility(0), control == "visibility" ? 1 : 3);
    QCOMPARE(doc.node()->gridColor(0), control == "colour" ? QColor(Qt::magenta) : QColor(Qt::darkGreen));
    QCOMPARE(doc.node()->gridLineWidth(0), control == "width" ? 2 : 1);
    QCOMPARE(doc.node()->gridLineDistance(0), control == "distance" ? 200 : 20);
    if (control == "colour") {
        QCOMPARE(script.colorRequests().size(), 1);
        QCOMPARE(script.colorRequests().first().title, QString("Choose Grid Color"));
        QCOMPARE(script.colorRequests().first().initialColor, QColor(Qt::darkGreen));
        QCOMPARE(form.swatchColor(), QColor(Qt::magenta));
        // A cancelled chooser changes nothing.
        script.cancelColor();
        // The count stays at the 1 step left by the accepted colour.
        form.choose->click();
        QCOMPARE(doc.stack()->count(), 1);
    }
}

void TestGridSettingsWidget::lineWidthRaisesTheDistance()
{
    GridDocument doc;
    GridSettingsWidget widget(doc.node(), 0);
    GridForm form(&widget);
    // The smallest distance is ten times the width here: width 4 gives 40, so the distance of 20
    // is lifted to 40 in the control and in the node.
    form.width->setValue(4);
    QCOMPARE(form.distance->value(), 40);
    QCOMPARE(form.distance->minimum(), 40);
    QCOMPARE(doc.node()->gridLineWidth(0), 4);
    QCOMPARE(doc.node()->gridLineDistance(0), 40);
    // 30 is below the minimum of 40, so the spin box holds it at 40.
    form.distance->setValue(30);
    QCOMPARE(form.distance->value(), 40);
    // A larger distance stays.
    form.distance->setValue(300);
    // The minimum moves on to 50, but 300 is already above it and is kept.
    form.width->setValue(5);
    QCOMPARE(form.distance->value(), 300);
    QCOMPARE(form.distance->minimum(), 50);
}

void TestGridSettingsWidget::undoUpdatesEveryWindowAndTheGrid()
{
    GridDocument doc;
    Canvas canvas(nullptr, nullptr, nullptr, QUuid::createUuid());
    doc.node()->setRect_p(0, QRectF(0, 0, 100, 100));
    canvas.setDocumentNode(doc.document.documentNode());
    // These windows delete themselves when closed, so they are made on the heap and the test
    // closes them instead of deleting them.
    auto *first = new GridSettingsSubWindowWidget(nullptr, doc.node(), 0, "Grid Settings");
    auto *second = new GridSettingsSubWindowWidget(nullptr, doc.node(), 0, "Grid Settings");
    QCOMPARE(first->windowTitle(), QString("Grid Settings"));
    QCOMPARE(first->focusProxy(), first->settingsWidget());
    QVERIFY(first->testAttribute(Qt::WA_DeleteOnClose));
    GridForm one(first);
    GridForm two(second);

    DialogScript script;
    script.pickColor(Qt::blue);
    one.choose->click();
    one.width->setValue(4);
    one.selectVisibility(1);
    QCOMPARE(two.swatchColor(), QColor(Qt::blue));
    QCOMPARE(two.width->value(), 4);
    QCOMPARE(two.distance->value(), 40);
    QCOMPARE(two.visibility->currentData().toInt(), 1);
    // The counts fit the 100 wide square divided by the distance, rounded up, plus one: 100 / 40
    // gives 3 + 1 = 4 each way, and after the undo 100 / 20 gives 5 + 1 = 6.
    QCOMPARE(canvas.grid()->lines().size(), 4 + 4);

    // Read from the stack and not written as a number, since the width edit also moves the
    // distance.
    const int steps = doc.stack()->count();
    for (int i = 0; i < steps; ++i)
        doc.stack()->undo();
    // Showing the undone values records nothing new.
    QCOMPARE(doc.stack()->count(), steps);
    // Undone steps stay on the stack for redo, so the count holds while the index goes back to 0.
    QCOMPARE(doc.stack()->index(), 0);
    for (GridForm *form : { &one, &two }) {
        QCOMPARE(form->swatchColor(), QColor(Qt::darkGreen));
        QCOMPARE(form->width->value(), 1);
        QCOMPARE(form->distance->value(), 20);
        QCOMPARE(form->visibility->currentData().toInt(), 3);
    }
    QCOMPARE(canvas.grid()->color(), QColor(Qt::darkGreen));
    QCOMPARE(canvas.grid()->lines().size(), 6 + 6);
    first->close();
    second->close();
    // Closing only schedules the deletion. It is carried out here while the document and canvas
    // still exist, and so that no window is left for a later test that counts the open ones.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestGridSettingsWidget::otherLayersAndALostNodeChangeNothing()
{
    // On the heap, so that it can be deleted while the form is still open.
    auto *doc = new GridDocument;
    GridSettingsWidget widget(doc->node(), 0);
    GridForm form(&widget);
    doc->node()->setGridLineWidth(1, 3);
    doc->node()->setGridColor(1, Qt::red);
    QCOMPARE(form.width->value(), 1);
    QCOMPARE(form.swatchColor(), QColor(Qt::darkGreen));

    // The form now outlives its node. Its controls can still be worked, but must neither reach the
    // node nor open the chooser.
    delete doc;
    DialogScript script;
    form.width->setValue(5);
    form.selectVisibility(1);
    form.choose->click();
    QVERIFY(script.colorRequests().isEmpty());
}

void TestGridSettingsWidget::eachGridSettingsCallOpensOneMoreWindow()
{
    GridDocument doc;
    Canvas canvas(nullptr, nullptr, nullptr, QUuid::createUuid());
    canvas.setDocumentNode(doc.document.documentNode());
    CanvasView view(&canvas);
    view.setDocumentNode(doc.document.documentNode());
    installGridSettingsWindow();
    emit canvas.editGridSettings();
    emit canvas.editGridSettings();

    QList<GridSettingsSubWindowWidget *> windows;
    // The signal hands back no window, so they are looked up among the application's top-level
    // widgets. A window left over from an earlier test would be counted too.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<GridSettingsSubWindowWidget *>(widget))
            windows.append(window);
    }
    QCOMPARE(windows.size(), 2);
    for (GridSettingsSubWindowWidget *window : windows) {
        QVERIFY(window->isVisible());
        QCOMPARE(window->windowTitle(), QString("Grid Settings"));
        QCOMPARE(GridForm(window).distance->value(), 20);
        window->close();
    }
    // The factory is set on the class and not on this view, so it would otherwise stay in place
    // after the test.
    CanvasView::setGridSettingsFactory(nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QTEST_MAIN(TestGridSettingsWidget)
#include "tst_gridsettingswidget.moc"
