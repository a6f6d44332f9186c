#pragma once

#include "foundation/settings/settingscontainer.h"

#include <QSize>

namespace Velto::Util {
class VariableDef;
}

namespace Velto::TableEditOptionsUI {

// The look of the table editor window: its first size, the size of its tool buttons, which tool bars
// it shows and where, and whether it has a menu bar. The window reads them when it is built or switched
// between read-only and editable; nothing listens for changes. Setters write only a real change, so an
// unchanged options page announces nothing.
class TableEditSettingsContainer : public UIUtil::SettingsContainer
{
public:
    static constexpr int containerId = 15;

    // The options in the order of the defaults table (which is also the order restoreDefaults() uses,
    // apart from the links and extra bars and the table bar, see there).
    enum Option
    {
        InitialWidth,
        InitialHeight,
        UseMenuBar,
        ToolBarsAtBottom,
        ShowFileToolBar,
        ShowEditToolBar,
        ShowFormatToolBar,
        ShowStyleToolBar,
        ShowFontToolBar,
        ShowVAlignToolBar,
        ShowExtraToolBar,
        ShowFindToolBar,
        ShowLinksToolBar,
        ShowUndoToolBar,
        ShowTableToolBar,
        ButtonSize,
        OptionCount
    };

    TableEditSettingsContainer(Util::VariableContainer *values, Util::VariableDefTable *definitions);
    ~TableEditSettingsContainer() override;

    // Enters the sixteen definitions in the catalogue, in the order of their keys. Once at start-up.
    static void registerVariables();
    static const Util::VariableDef &definition(Option option);
    static const char *key(Option option);

    QSize initialSize() const;
    // Writes the width and the height when either differs.
    void setInitialSize(const QSize &size);
    bool useMenuBar() const { return flag(UseMenuBar); }
    void setUseMenuBar(bool on) { setFlag(UseMenuBar, on); }
    bool toolBarsAtBottom() const { return flag(ToolBarsAtBottom); }
    void setToolBarsAtBottom(bool on) { setFlag(ToolBarsAtBottom, on); }
    bool showFileToolBar() const { return flag(ShowFileToolBar); }
    void setShowFileToolBar(bool on) { setFlag(ShowFileToolBar, on); }
    bool showEditToolBar() const { return flag(ShowEditToolBar); }
    void setShowEditToolBar(bool on) { setFlag(ShowEditToolBar, on); }
    bool showFormatToolBar() const { return flag(ShowFormatToolBar); }
    void setShowFormatToolBar(bool on) { setFlag(ShowFormatToolBar, on); }
    bool showStyleToolBar() const { return flag(ShowStyleToolBar); }
    void setShowStyleToolBar(bool on) { setFlag(ShowStyleToolBar, on); }
    bool showFontToolBar() const { return flag(ShowFontToolBar); }
    void setShowFontToolBar(bool on) { setFlag(ShowFontToolBar, on); }
    bool showVAlignToolBar() const { return flag(ShowVAlignToolBar); }
    void setShowVAlignToolBar(bool on) { setFlag(ShowVAlignToolBar, on); }
    bool showExtraToolBar() const { return flag(ShowExtraToolBar); }
    void setShowExtraToolBar(bool on) { setFlag(ShowExtraToolBar, on); }
    bool showFindToolBar() const { return flag(ShowFindToolBar); }
    void setShowFindToolBar(bool on) { setFlag(ShowFindToolBar, on); }
    bool showLinksToolBar() const { return flag(ShowLinksToolBar); }
    void setShowLinksToolBar(bool on) { setFlag(ShowLinksToolBar, on); }
    bool showUndoToolBar() const { return flag(ShowUndoToolBar); }
    void setShowUndoToolBar(bool on) { setFlag(ShowUndoToolBar, on); }
    // The table bar has no control on the options page and so no setter.
    bool showTableToolBar() const { return flag(ShowTableToolBar); }
    int buttonSize() const;
    void setButtonSize(int pixels);

    // Boolean options by their enumerator, for tables of tool bars.
    bool flag(Option option) const;
    void setFlag(Option option, bool on);

    // Resets every option but the table bar to its default.
    void restoreDefaults();

private:
    QVariant read(Option option) const;
    void writeIfChanged(Option option, const QVariant &value);
};

// Enters the definitions and lets the application environment make the container.
void registerTableEditOptions();

} // namespace Velto::TableEditOptionsUI
