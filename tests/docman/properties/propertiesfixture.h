#pragma once

#include "app/env/appenv.h"
#include "app/featuresetchild.h"
#include "app/options/optionkeys.h"
#include "docman/properties/documentpropertiesdialog.h"
#include "document/core/autosaveoptions.h"
#include "document/livedocument.h"
#include "foundation/features/featuremanager.h"

#include "foundation/settingssandbox.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>

#include <initializer_list>

// Scripted answers in data tables.
Q_DECLARE_METATYPE(QMessageBox::StandardButton)

// What the properties dialog tests share: the start-up of the options and features, and the feature
// sets that switch its pages on and off.
namespace PropertiesFixture {

using Velto::FeatureMan::FeatureManager;

inline void startUp()
{
    // The variant with the embedded files, word counts and required word counts, unless a test runs
    // in a child of another set.
    FeatureManager::create(FeatureSetChild::featureSet(FeatureManager::QuillcraftSet));
    Velto::OptionsUI::registerVariableDefs();
    Velto::DocLib::AutoSaveOptions::registerDefinitions();
    Velto::VeltoBase::AppEnv::instance()->setUseDefaultUserFolders(false);
}

// A variant whose features include all of `on` and none of `off`; 0 when there is none.
inline int featureSetWith(std::initializer_list<int> on, std::initializer_list<int> off)
{
    for (int set : { 1, 2, 3, 5, 7, 9, 15, 16, 17 }) {
        const Velto::FeatureMan::Features features = FeatureManager::featureSetFeatures(set);
        bool fits = true;
        for (int number : on)
            fits = fits && features.isSet(number);
        for (int number : off)
            fits = fits && !features.isSet(number);
        if (fits)
            return set;
    }
    return 0;
}

inline QStringList tabTitles(const QTabWidget *tabs)
{
    QStringList titles;
    for (int i = 0; i < tabs->count(); ++i)
        titles.append(tabs->tabText(i));
    return titles;
}

inline void click(QAbstractButton *button)
{
    QVERIFY(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace PropertiesFixture

// At the top of a test function that needs a variant: runs it in a child of that set (a
// featureSetWith() result), or skips it when no variant fits.
#define PROPERTIES_RUN_IN_SET(setExpression)                                                                 \
    {                                                                                                        \
        const int propertiesSet = (setExpression);                                                           \
        if (propertiesSet == 0)                                                                              \
            QSKIP("No variant has this combination of features");                                            \
        VELTO_RUN_IN_FEATURE_SET(propertiesSet)                                                              \
    }
