#pragma once

#include <QColor>

namespace Velto::Document {
class IdeaNode;
}

namespace Velto::DocUI {

// The text-view background of the idea's document; invalid without idea or document settings.
QColor textViewBackground(const Document::IdeaNode *idea);

} // namespace Velto::DocUI
