/*
 * Builds a canvas on a live document, lets it fill a context menu and then uses the grid submenu
 * as a user would. The submenu is found by its text and its entries are compared by position. Two
 * entries are then triggered, to see one change the canvas node and the other emit a signal of the
 * canvas. The feature set is created in initTestCase, before a canvas exists.
 */
#include "document/core/canvasnode.h"
#include "document/livedocument.h"
#include "foundation/features/featuremanager.h"
#include "mapview/canvas/canvas.h"

#include <QActionGroup>
#include <QMenu>
#include <QSignalSpy>
#include <QtTest>

using namespace Velto::MMView;
using Velto::FeatureMan::FeatureManager;

// The grid entries of the canvas context menu, in a variant with the grid and the 3D view.
class TestCanvasGridMenu : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void gridEntriesFormOneExclusiveGroup();
};

void TestCanvasGridMenu::initTestCase()
{
    FeatureManager::create(FeatureManager::VeltoMasterSet);
    QVERIFY(FeatureManager::isFeatureEnabled(138) && FeatureManager::isFeatureEnabled(107));
}

void TestCanvasGridMenu::gridEntriesFormOneExclusiveGroup()
{
    LiveDocument document;
    Canvas canvas(nullptr, nullptr, nullptr, QUuid::createUuid());
    canvas.setDocumentNode(document.documentNode());
    // Visibility 2 has to appear as the second entry checked, and the third entry later stores 3:
    // each value is one above the entry's index.
    document.canvasNode()->setGridVisibility_p(0, 2);

    QMenu menu;
    canvas.addSceneContextMenuEntries(&menu);
    QMenu *grid = nullptr;
    for (QAction *action : menu.actions()) {
        if (action->text() == "Gri&d")
            grid = action->menu();
    }
    QVERIFY(grid);
    const QList<QAction *> entries = grid->actions();
    QCOMPARE(entries.size(), 5);
    QStringList texts;
    for (QAction *action : entries)
        texts << action->text();
    QCOMPARE(texts,
        QStringList({ "Grid Hidden", "Grid &Visible in 3D only", "Grid &Always Visible", QString(),
            "Grid S&ettings..." }));
    QVERIFY(entries[3]->isSeparator());
    QVERIFY(entries[0]->actionGroup() && entries[0]->actionGroup()->isExclusive());
    QCOMPARE(entries[0]->actionGroup(), entries[2]->actionGroup());
    QVERIFY(!entries[0]->isChecked() && entries[1]->isChecked() && !entries[2]->isChecked());

    entries[2]->trigger();
    QCOMPARE(document.canvasNode()->gridVisibility(0), 3);
    // Attached after the third entry was triggered, so only the settings entry can be counted.
    QSignalSpy settings(&canvas, &Canvas::editGridSettings);
    entries[4]->trigger();
    QCOMPARE(settings.size(), 1);
}

QTEST_MAIN(TestCanvasGridMenu)
#include "tst_canvasgridmenu.moc"
