#pragma once

#include "app/settings/settingssubdialogfactory.h"

namespace Velto::ImageStyleSettingsUI {

// Offers the "Image Refs" page to the document settings dialog while images can be added.
class ImageStyleSettingsSubDialogFactory : public VeltoUtil::SettingsSubDialogFactory
{
public:
    ImageStyleSettingsSubDialogFactory();
    ~ImageStyleSettingsSubDialogFactory() override;

    QString title() const override;
    QPixmap pixmap() const override;
    bool isEnabled() const override;
    VeltoUtil::SettingsSubDialog *createPage(
        UIUtil::SettingsContainer *container, QObject *document, QWidget *parent) override;
    UIUtil::SettingsContainer *createSettingsContainer(
        Util::VariableContainer *variables, Util::VariableDefTable *definitions) override;
    int order() const override { return 21; }
    bool isOptionsPage() const override { return false; }
};

} // namespace Velto::ImageStyleSettingsUI

namespace Velto::WebsiteSettingsUI {

// Offers the "Website Export" page to the document settings dialog in variants that export websites.
class WebsiteSettingsSubDialogFactory : public VeltoUtil::SettingsSubDialogFactory
{
public:
    WebsiteSettingsSubDialogFactory();
    ~WebsiteSettingsSubDialogFactory() override;

    QString title() const override;
    QPixmap pixmap() const override;
    bool isEnabled() const override;
    VeltoUtil::SettingsSubDialog *createPage(
        UIUtil::SettingsContainer *container, QObject *document, QWidget *parent) override;
    UIUtil::SettingsContainer *createSettingsContainer(
        Util::VariableContainer *variables, Util::VariableDefTable *definitions) override;
    int order() const override { return 12; }
    bool isOptionsPage() const override { return false; }
};

} // namespace Velto::WebsiteSettingsUI

namespace Velto::OptionsUI {

// Makes the factories of the Image Refs and Website Export pages that do not exist yet.
void createDocumentPageFactories();
// Has the settings manager make them when it connects its managers. Call once at start-up.
void registerDocumentPages();

} // namespace Velto::OptionsUI
