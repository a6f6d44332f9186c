#pragma once

#include "app/settings/settingssubdialogfactory.h"

namespace Velto::TOCSettingsUI {

// Offers the "Table of Contents" page to the document settings dialog while bibliographies can be
// added.
class TOCSettingsSubDialogFactory : public VeltoUtil::SettingsSubDialogFactory
{
public:
    TOCSettingsSubDialogFactory();
    ~TOCSettingsSubDialogFactory() override;

    QString title() const override;
    QPixmap pixmap() const override;
    bool isEnabled() const override;
    VeltoUtil::SettingsSubDialog *createPage(
        UIUtil::SettingsContainer *container, QObject *document, QWidget *parent) override;
    UIUtil::SettingsContainer *createSettingsContainer(
        Util::VariableContainer *variables, Util::VariableDefTable *definitions) override;
    int order() const override { return 6; }
    bool isOptionsPage() const override { return false; }
};

// Makes the page's factory once per process; the settings manager runs it when it connects.
void createFactory();

} // namespace Velto::TOCSettingsUI
