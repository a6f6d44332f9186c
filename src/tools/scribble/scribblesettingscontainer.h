#pragma once

#include "foundation/settings/settingscontainer.h"

#include <QColor>
#include <QList>

namespace Velto::Util {
class VariableDef;
}

namespace Velto::ScribbleOptionsUI {

// The paint tool's settings: pen and eraser widths, the 16-colour pen palette and the entry the pencil
// starts with, the background colour, two stored-only canvas sizes and transparency flag, and the
// folder the paint window's choosers start in. The application environment keeps one container over
// its store; the "Painter" page makes its own over the same store.
class ScribbleSettingsContainer : public UIUtil::SettingsContainer
{
public:
    static constexpr int containerId = 10;
    static constexpr int paletteSize = 16;

    ScribbleSettingsContainer(Util::VariableContainer *values, Util::VariableDefTable *definitions);
    ~ScribbleSettingsContainer() override;

    // Enters the nine definitions in the catalogue. Once at start-up.
    static void registerVariables();
    // Stage 0 registers every default (a no-op for keys that have one); other stages do nothing.
    void initDefaults(int stage);

    // Removes every stored value but the folder, so the defaults apply again; announces nothing.
    void resetToDefaults();

    // As stored (or the default user icons folder), with its own separators.
    QString folderName() const;

    // Readers that never give an unusable value: a palette or background text that names no colour
    // reads as that setting's default.
    QColor paletteColor(int index) const;
    QList<QColor> palette() const;
    // As stored; callers check it against the palette.
    int colorIndex() const;
    int penWidth() const;
    int eraserWidth() const;
    QColor backgroundColor() const;

    // The palette entry's colour on a fresh installation; invalid outside 0 to 15.
    static QColor defaultPaletteColor(int index);
    static const Util::VariableDef &definition(const char *key);

private:
    QColor colorValue(const Util::VariableDef &definition, int index, const QColor &fallback) const;
};

// Enters the definitions and lets the application environment make the container.
void registerScribbleSettings();

} // namespace Velto::ScribbleOptionsUI
