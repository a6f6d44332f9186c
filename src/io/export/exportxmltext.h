#pragma once

// Text that XML files written for other programs may carry. XML 1.0 has no form, not even an escaped
// one, for most control characters, unpaired surrogates and U+FFFE/U+FFFF: a writer that passes them
// through leaves a file that readers refuse.

#include <QString>

class QTextDocument;

namespace Velto::Persistence {

// Whether the UTF-16 unit at `index` is allowed in XML text (a surrogate only as part of a pair).
bool isXmlTextUnit(const QString &text, int index);
// The text without the units XML cannot hold.
QString withoutXmlInvalidText(const QString &text);
// Removes those units from the document's text.
void removeXmlInvalidText(QTextDocument *document);

} // namespace Velto::Persistence
