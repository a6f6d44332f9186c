#pragma once

#include "foundation/settings/settingscontainer.h"

#include <QObject>

namespace Velto::Util {
class VariableDef;
}

namespace Velto::RealCameraOptionsUI {

class RealCameraOptionsSignaller;

// The camera pictures' settings (container 25). Nothing reads them yet; they are declared so that the
// settings files keep them and changes are announced.
class RealCameraOptionsSettingsContainer : public UIUtil::SettingsContainer
{
public:
    static constexpr int containerId = 25;

    RealCameraOptionsSettingsContainer(Util::VariableContainer *values, Util::VariableDefTable *definitions);
    ~RealCameraOptionsSettingsContainer() override;

    // One of the eleven definitions by key; null for another key.
    static const Util::VariableDef *definition(const QString &key);
    static QStringList keys();

    // Made on first request as a child of the store; null when the store is no QObject.
    RealCameraOptionsSignaller *signaller();

private:
    RealCameraOptionsSignaller *m_signaller = nullptr;
};

// Turns the store's changes of container 25 into one typed signal per setting.
class RealCameraOptionsSignaller : public QObject
{
    Q_OBJECT

public:
    RealCameraOptionsSignaller(Util::VariableContainer *store, QObject *storeObject);

signals:
    void realCameraDefaultFolderChanged(const QString &folder);
    void realCameraFileIconSizeChanged(int size);
    void realCameraTranslateChanged(bool translate);
    void realCameraLanguageChanged(const QString &language);
    void realCameraShowFileNamesChanged(bool show);
    void realCameraShowFileExtensionsChanged(bool show);
    void realCameraFileOperationsEnabledChanged(bool enabled);
    void realCameraMaxNoImagesChanged(int count);
    void realCameraMaxTextLengthChanged(int length);
    void showRealCameraerChanged(bool show);

public slots:
    void handleVariableChanged(int containerId, const QString &name);

private:
    Util::VariableContainer *m_store;
};

// Lets the application environment make the container.
void registerRealCameraOptions();

} // namespace Velto::RealCameraOptionsUI
