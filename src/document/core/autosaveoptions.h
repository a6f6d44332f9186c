#pragma once

namespace Velto::Util {
class VariableDef;
}

namespace Velto::DocLib {

// The two general options that drive document autosave. Declared here, where they are read; the
// general options of the program use these declarations.
namespace AutoSaveOptions {

// "autosavefiles" (Bool, default true) and "autosaveintervalsecs" (Int, default 120), both global
// settings of the general options container, written in the settings' XML form like the other
// general options. The only declaration of both: the general options take these and their defaults.
const Util::VariableDef &autoSaveFilesDef();
const Util::VariableDef &autoSaveIntervalSecsDef();
inline constexpr char autoSaveFilesDefault[] = "true";
inline constexpr char autoSaveIntervalSecsDefault[] = "120";
// Enters both with their defaults in the settings store and the definition catalogue; repeatable.
void registerDefinitions();

// The option "autosavefiles"; false whenever the autosave feature is off.
bool autoSaveFiles();
// The option "autosaveintervalsecs", in seconds.
int autoSaveIntervalSecs();

} // namespace AutoSaveOptions

} // namespace Velto::DocLib
