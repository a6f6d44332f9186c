#pragma once

#include "foundation/settings/settingscontainer.h"

#include <QObject>

namespace Velto::Util {
class VariableDef;
}

namespace Velto::ClipartViewOptionsUI {

class ClipartViewOptionsSignaller;

// The clip-art viewer's options: the folder it starts in, how its icons and names look, and whether
// its dock is shown. Setters write and announce only real changes.
class ClipartViewOptionsSettingsContainer : public UIUtil::SettingsContainer
{
public:
    static constexpr int containerId = 17;

    ClipartViewOptionsSettingsContainer(Util::VariableContainer *values, Util::VariableDefTable *definitions);
    ~ClipartViewOptionsSettingsContainer() override;

    // Enters the eleven definitions in the catalogue. Once at start-up.
    static void registerVariables();
    // Stage 0: the fixed defaults again (a no-op for known keys); stage 1: the default folder below
    // the main program folder. Other stages do nothing.
    void initDefaults(int stage);

    // Native separators.
    QString clipartViewDefaultFolder() const;
    void setClipartViewDefaultFolder(const QString &folder);
    int clipartViewFileIconSize() const;
    void setClipartViewFileIconSize(int size);
    bool clipartViewFileOperationsEnabled() const;
    void setClipartViewFileOperationsEnabled(bool enabled);
    // Two letters, or empty to follow the user-interface language.
    QString clipartViewLanguage() const;
    void setClipartViewLanguage(const QString &language);
    // Stores the first two letters of a locale code ("en_gb" gives "en").
    bool setLanguageCode(const QString &code);
    int clipartViewMaxNoImages() const;
    void setClipartViewMaxNoImages(int count);
    int clipartViewMaxTextLength() const;
    void setClipartViewMaxTextLength(int length);
    bool clipartViewShowFileExtensions() const;
    void setClipartViewShowFileExtensions(bool show);
    bool clipartViewShowFileNames() const;
    void setClipartViewShowFileNames(bool show);
    bool clipartViewTranslate() const;
    void setClipartViewTranslate(bool translate);
    // Kept for this run only (never saved); native separators.
    QString lastVisitedClipartFolder() const;
    bool showClipartViewer() const;
    void setShowClipartViewer(bool show);

    // Drops the stored folder, icon size, translation, language, name, extension and file-operation
    // settings so their defaults apply; the store announces no removal.
    void resetToDefaults();

    // Made on first request as a child of the store; null when the store is no QObject.
    ClipartViewOptionsSignaller *signaller();

    static const Util::VariableDef &definition(const char *key);

private:
    QVariant read(const char *key) const;
    void writeIfChanged(const char *key, const QVariant &value);

    ClipartViewOptionsSignaller *m_signaller = nullptr;
};

// Turns the store's changes of container 17 into one typed signal per option.
class ClipartViewOptionsSignaller : public QObject
{
    Q_OBJECT

public:
    ClipartViewOptionsSignaller(Util::VariableContainer *store, QObject *storeObject, const char *name);

signals:
    // The folder as stored, not converted to native separators.
    void clipartViewDefaultFolderChanged(const QString &folder);
    void clipartViewFileIconSizeChanged(int size);
    void clipartViewTranslateChanged(bool translate);
    void clipartViewLanguageChanged(const QString &language);
    void clipartViewShowFileNamesChanged(bool show);
    void clipartViewShowFileExtensionsChanged(bool show);
    void clipartViewFileOperationsEnabledChanged(bool enabled);
    void clipartViewMaxNoImagesChanged(int count);
    void clipartViewMaxTextLengthChanged(int length);
    void showClipartViewerChanged(bool show);

public slots:
    void handleVariableChanged(int containerId, const QString &name);

private:
    Util::VariableContainer *m_store;
};

// Enters the definitions and lets the application environment make the container.
void registerClipartViewOptions();

} // namespace Velto::ClipartViewOptionsUI
