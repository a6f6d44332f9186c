#include "app/entry/programentry.h"
#include "document/styles/ideamapstyle.h"
#include "document/styles/tocstyle.h"
#include "foundation/features/featuremanager.h"

#include <QtTest>

using namespace Velto::Document;
using Velto::FeatureMan::FeatureManager;

// The variant's switches reach the document styles at start-up. One variant per process: the
// feature manager is made once.
class TestVariantStyleDefaults : public QObject
{
    Q_OBJECT
private slots:
    void tutorSwitchesReachTheStyles();
};

void TestVariantStyleDefaults::tutorSwitchesReachTheStyles()
{
    QVERIFY(!TOCStyle::showWordCountEnabled());
    FeatureManager::create(FeatureManager::VeltoTutorSet);
    Velto::VeltoApp::handVariantLookToStyles();
    // The tutor variant counts words per section and has the 3-D view, but not the tree layouts.
    QVERIFY(TOCStyle::showWordCountEnabled());
    QVERIFY(IdeaMapStyle::threeDViewEnabled());
    QVERIFY(!IdeaMapStyle::treeLayoutEnabled());
    QVERIFY(!IdeaMapStyle::ideaEditorSubWindowsEnabled());
}

QTEST_MAIN(TestVariantStyleDefaults)
#include "tst_variantstyledefaults.moc"
