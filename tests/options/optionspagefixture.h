#pragma once

#include "app/env/appenv.h"
#include "app/options/optionkeys.h"
#include "app/settings/settingsdialog.h"
#include "app/settings/settingssubdialog.h"
#include "foundation/features/featuremanager.h"
#include "foundation/settings/variabledef.h"
#include "options/optionspagefactories.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>

#include <memory>

// The options dialog as Tools, Options opens it, with this module's three pages, over the general
// options of the application environment (in the test's settings sandbox).
namespace OptionsPageFixture {

using Velto::FeatureMan::FeatureManager;
using Velto::SettingsUI::SettingsDialog;
using Velto::VeltoUtil::SettingsSubDialog;

inline const Velto::Util::VariableDef &optionDefOf(const QString &key)
{
    using Velto::OptionsUI::Option;
    for (int i = 0; i < int(Option::Count); ++i) {
        if (Velto::OptionsUI::optionDef(Option(i)).name() == key)
            return Velto::OptionsUI::optionDef(Option(i));
    }
    qFatal("no option %s", qPrintable(key));
}

inline QVariant stored(const QString &key)
{
    return Velto::VeltoBase::AppEnv::instance()->value(optionDefOf(key));
}

inline void store(const QString &key, const QVariant &value)
{
    Velto::VeltoBase::AppEnv::instance()->setValue(optionDefOf(key), value);
}

// The variant's own features with the user profiles and access control (71, 72) and `changes`.
inline void setFeatures(std::initializer_list<std::pair<int, bool>> changes)
{
    Velto::FeatureMan::Features features = FeatureManager::featureSetFeatures(FeatureManager::VeltoMasterSet);
    features.setFeature(71, true);
    features.setFeature(72, true);
    for (const auto &change : changes)
        features.setFeature(change.first, change.second);
    FeatureManager::overrideFeatures(features);
}

inline std::unique_ptr<SettingsDialog> openOptions(int order = 0)
{
    auto dialog = std::make_unique<SettingsDialog>(nullptr, nullptr, "settingsdialog", order, true, -1);
    dialog->show();
    return dialog;
}

inline SettingsSubDialog *pageOf(const SettingsDialog &dialog, const QString &title)
{
    const int index = dialog.titles().indexOf(title);
    return index >= 0 ? dialog.pages().at(index) : nullptr;
}

// A control of a page, with the tab that holds it made current so that it can be seen.
template <class T> T *control(SettingsSubDialog *page, const QString &name)
{
    T *found = page ? page->widget()->findChild<T *>(name) : nullptr;
    for (QWidget *widget = found; widget; widget = widget->parentWidget()) {
        auto *stack = qobject_cast<QStackedWidget *>(widget->parentWidget());
        if (auto *tabs = stack ? qobject_cast<QTabWidget *>(stack->parentWidget()) : nullptr)
            tabs->setCurrentWidget(widget);
    }
    return found;
}

// A click on a checkbox's box, where a person clicks it.
inline void clickBox(QAbstractButton *box)
{
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(6, box->height() / 2));
}

inline void pressApply(SettingsDialog &dialog)
{
    dialog.buttonBox()->button(QDialogButtonBox::Apply)->click();
}

// Once per test program, after the sandbox is in place.
inline void setUp()
{
    FeatureManager::create(FeatureManager::VeltoMasterSet);
    Velto::OptionsUI::registerVariableDefs();
    Velto::OptionsUI::createOptionsPageFactories();
    setFeatures({});
    SettingsDialog::setQuitFunction([] {});
}

} // namespace OptionsPageFixture
