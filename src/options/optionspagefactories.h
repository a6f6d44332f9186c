#pragma once

#include "app/settings/settingssubdialogfactory.h"

namespace Velto::OptionsUI {

// The factories of the three program option pages over the general options: General Program,
// User Profiles and Access Control. Each exists once per process.
class OptionsPageFactory : public VeltoUtil::SettingsSubDialogFactory
{
public:
    ~OptionsPageFactory() override;
    void cleanUp() override { }
    // Every page of this module edits the dialog's values through a general options container.
    UIUtil::SettingsContainer *createSettingsContainer(
        Util::VariableContainer *variables, Util::VariableDefTable *definitions) override;
    bool isOptionsPage() const override { return true; }

    // `slot` points at the factory while it lives, so that a second registration run makes none.
    explicit OptionsPageFactory(OptionsPageFactory **slot);

private:
    OptionsPageFactory **m_slot;
};

class OptionsSubDialogFactory : public OptionsPageFactory
{
public:
    using OptionsPageFactory::OptionsPageFactory;
    QString title() const override;
    QPixmap pixmap() const override;
    bool isEnabled() const override { return true; }
    VeltoUtil::SettingsSubDialog *createPage(
        UIUtil::SettingsContainer *container, QObject *document, QWidget *parent) override;
    int order() const override { return 0; }
};

class UserProfileOptionsSubDialogFactory : public OptionsPageFactory
{
public:
    using OptionsPageFactory::OptionsPageFactory;
    QString title() const override;
    QPixmap pixmap() const override;
    bool isEnabled() const override;
    VeltoUtil::SettingsSubDialog *createPage(
        UIUtil::SettingsContainer *container, QObject *document, QWidget *parent) override;
    int order() const override { return 15; }
};

class AccessControlOptionsSubDialogFactory : public OptionsPageFactory
{
public:
    using OptionsPageFactory::OptionsPageFactory;
    QString title() const override;
    QPixmap pixmap() const override;
    bool isEnabled() const override;
    VeltoUtil::SettingsSubDialog *createPage(
        UIUtil::SettingsContainer *container, QObject *document, QWidget *parent) override;
    int order() const override { return 16; }
};

// Makes the three factories that do not exist yet.
void createOptionsPageFactories();
// Has the settings manager make the three factories when it connects its managers. Call once at
// start-up.
void registerOptionsPages();

// Whether a page guarded by `pageProtected` may be shown: yes when it is not protected or when the
// whole options dialog asked for the password already; otherwise the password prompt decides.
bool optionsPageAccess(bool pageProtected);

} // namespace Velto::OptionsUI
