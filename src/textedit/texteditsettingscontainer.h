#pragma once

#include "foundation/settings/settingscontainer.h"

#include <QSize>

namespace Velto::Util {
class VariableDef;
}

namespace Velto::TextEditOptionsUI {

// The options of the program's rich-text editor windows: their first size, which tool bars they show,
// the size of their tool buttons, whether they have a menu bar, and automatic bullet lists. Editors
// read the values when they are built or switch between read-only and editable; nothing listens for
// changes. Setters write only a real change, so an unchanged page causes no announcement.
class TextEditSettingsContainer : public UIUtil::SettingsContainer
{
public:
    static constexpr int containerId = 14;

    TextEditSettingsContainer(Util::VariableContainer *values, Util::VariableDefTable *definitions);
    ~TextEditSettingsContainer() override;

    // Enters the sixteen definitions in the catalogue. Once at start-up.
    static void registerVariables();
    static const Util::VariableDef &definition(const char *key);

    QSize initialSize() const;
    // Writes the width and the height when either differs.
    void setInitialSize(const QSize &size);
    bool toolbarsAtBottom() const;
    void setToolbarsAtBottom(bool on);
    bool useMenuBar() const;
    void setUseMenuBar(bool on);
    bool showFileToolbar() const;
    void setShowFileToolbar(bool on);
    bool showEditToolbar() const;
    void setShowEditToolbar(bool on);
    bool showFormatToolbar() const;
    void setShowFormatToolbar(bool on);
    bool showStyleToolbar() const;
    void setShowStyleToolbar(bool on);
    bool showFontToolbar() const;
    void setShowFontToolbar(bool on);
    bool showVAlignToolbar() const;
    void setShowVAlignToolbar(bool on);
    bool showExtraToolbar() const;
    void setShowExtraToolbar(bool on);
    bool showFindToolbar() const;
    void setShowFindToolbar(bool on);
    bool showLinksToolbar() const;
    void setShowLinksToolbar(bool on);
    bool showUndoToolbar() const;
    void setShowUndoToolbar(bool on);
    bool autoBulletList() const;
    void setAutoBulletList(bool on);
    int buttonSize() const;
    void setButtonSize(int pixels);

    // Removes all sixteen values, so every getter gives its default again.
    void resetToDefaults();
    // Registers the defaults again unless skip; start-up passes true.
    void addDefaults(bool skip);

private:
    QVariant read(const char *key) const;
    void writeIfChanged(const char *key, const QVariant &value);
};

// Enters the definitions and lets the application environment make the container.
void registerTextEditOptions();

} // namespace Velto::TextEditOptionsUI
