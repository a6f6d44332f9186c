#pragma once

#include "app/settings/settingssubdialogfactory.h"

namespace Velto::TViewSettingsUI {

// Offers the "Text View" page to the document settings dialog while ideas can be edited in the text
// view.
class TViewSettingsSubDialogFactory : public VeltoUtil::SettingsSubDialogFactory
{
public:
    TViewSettingsSubDialogFactory();
    ~TViewSettingsSubDialogFactory() override;

    QString title() const override;
    QPixmap pixmap() const override;
    bool isEnabled() const override;
    VeltoUtil::SettingsSubDialog *createPage(
        UIUtil::SettingsContainer *container, QObject *document, QWidget *parent) override;
    UIUtil::SettingsContainer *createSettingsContainer(
        Util::VariableContainer *variables, Util::VariableDefTable *definitions) override;
    int order() const override { return 3; }
    bool isOptionsPage() const override { return false; }
};

// Makes the page's factory once per process; the settings manager runs it when it connects.
void createFactory();

} // namespace Velto::TViewSettingsUI
