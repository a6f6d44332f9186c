#pragma once

#include <QString>

namespace Velto::UIUtil {

// The HTML without what a browser would run: script elements with their content, event-handler
// attributes (every attribute named "on..."), inline frame documents ("srcdoc"), and attributes whose
// value, with character references decoded and blanks dropped, holds a "javascript:", "vbscript:" or
// "data:text/html" target. Text, comments and the
// rest of the markup stay as they are; a tag left open at the end is dropped with what follows it.
QString removeActiveHtml(const QString &html);

} // namespace Velto::UIUtil
