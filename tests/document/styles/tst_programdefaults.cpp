/*
 * Checks the program-wide defaults that IdeaMapStyle keeps in static members, and how they reach
 * styles created later. The first slot reads the fallbacks while nothing has been set; the second
 * sets new values and builds fresh styles from them. Qt Test runs slots in declaration order, and
 * the second slot does not put the old values back, so a check of the fallbacks has to come before
 * it.
 */
#include "document/styles/ideamapstyle.h"
#include "document/styles/presentationstyle.h"

#include <QGuiApplication>
#include <QtTest>

using namespace Velto::Document;

// The program-wide defaults are set once per process, so the values before and after setting them
// are checked in one run, in this order.
class TestProgramDefaults : public QObject
{
    Q_OBJECT
private slots:
    void fallbacksBeforeStartUp();
    void startUpValuesSeedNewStyles();
};

void TestProgramDefaults::fallbacksBeforeStartUp()
{
    QCOMPARE(IdeaMapStyle::defaultCanvasColor(), QColor(Qt::white));
    QCOMPARE(IdeaMapStyle::defaultIdeaColor(), QColor(Qt::blue));
    QCOMPARE(IdeaMapStyle::defaultShapeName(), QStringLiteral("circle"));
    QCOMPARE(IdeaMapStyle::defaultColorPalette().size(), 11);
    QCOMPARE(IdeaMapStyle::defaultFont(), QFont());
    QVERIFY(IdeaMapStyle::ideaEditorSubWindowsEnabled());
    QVERIFY(!IdeaMapStyle::simpleListLayoutEnabled());
    QVERIFY(!IdeaMapStyle::treeLayoutEnabled());
    QVERIFY(!IdeaMapStyle::threeDViewEnabled());
    QVERIFY(!IdeaMapStyle::titleAlwaysUnderneath());

    // Default construction pulls colour and shape from the fallbacks checked above, so blue and
    // "circle" must agree in both places.
    const IdeaStyle idea;
    QCOMPARE(idea.nodeType, -1);
    QCOMPARE(idea.fillColor, QColor(Qt::blue));
    QCOMPARE(idea.textColor, QColor(Qt::black));
    QCOMPARE(idea.shapeName, QStringLiteral("circle"));
    QCOMPARE(idea.font, QGuiApplication::font());
    QVERIFY(idea.shapeUuid.isNull() && !idea.showTypeLabel);
    QVERIFY(!PresentationStyle(nullptr).presentationUse3DTilt());
}

void TestProgramDefaults::startUpValuesSeedNewStyles()
{
    QFont font("Liberation Sans", 13);
    IdeaMapStyle::setDefaultCanvasColor(Qt::yellow);
    IdeaMapStyle::setDefaultIdeaColor(Qt::green);
    IdeaMapStyle::setDefaultShapeName("box");
    IdeaMapStyle::setDefaultColorPalette({ Qt::red, Qt::cyan });
    IdeaMapStyle::setDefaultFont(font);
    IdeaMapStyle::setThreeDViewEnabled(true);

    QCOMPARE(IdeaMapStyle::defaultCanvasColor(), QColor(Qt::yellow));
    // Each palette colour is paired with black text, so the two colours set above give exactly two
    // pairs.
    const QList<QPair<QColor, QColor>> pairs = { { Qt::red, Qt::black }, { Qt::cyan, Qt::black } };
    QCOMPARE(IdeaMapStyle::defaultAutoIdeaFillTextColorPalette(), pairs);
    const IdeaMapStyle style(nullptr);
    QCOMPARE(style.defaultFillColorPalette(), QVector<QColor>({ Qt::red, Qt::cyan }));
    QCOMPARE(style.defaultLineColorPalette(), QVector<QColor>({ Qt::red, Qt::cyan }));
    QCOMPARE(style.autoIdeaFillTextColorPalette(), pairs.toVector());
    QCOMPARE(style.defaultLinkFont(), font);
    QCOMPARE(style.defaultIdeaFont(IdeaNodeTypes::Table), font);
    // Code 3 stands for no idea kind, so the shape comes from the program-wide name.
    QCOMPARE(style.defaultIdeaShapeName(3), QStringLiteral("box"));
    // The kinds keep their own look; only a bare idea style takes the program's.
    QCOMPARE(style.defaultIdeaFillColor(IdeaNodeTypes::Text), QColor(Qt::red));
    QCOMPARE(IdeaStyle().fillColor, QColor(Qt::green));
    QCOMPARE(IdeaStyle().shapeName, QStringLiteral("box"));
    // The tilt of a new presentation follows the 3D view switch: off in the first slot, on once
    // setThreeDViewEnabled(true) has run.
    QVERIFY(PresentationStyle(nullptr).presentationUse3DTilt());
}

QTEST_MAIN(TestProgramDefaults)
#include "tst_programdefaults.moc"
