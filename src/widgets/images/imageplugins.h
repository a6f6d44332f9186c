#pragma once

namespace Velto::UIUtil {

// Makes the toolkit's image reader read "wmf", "pict" and "pct". Start-up calls it once before the
// first image is read; later calls do nothing.
void registerImagePlugins();

} // namespace Velto::UIUtil
