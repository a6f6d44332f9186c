#pragma once

namespace Velto::Document {
class PresentationStyle;
}

namespace Velto::PresentationMan {

// What the presentation manager asks of a document window, and what the window asks of each of its
// views. The commands answer whether the view carried them out; nothing relies on those answers
// beyond the window's own passing on.
class PresentationView
{
public:
    virtual ~PresentationView() = default;

    // Whether the presenter may be offered at all.
    virtual bool canPresent() = 0;
    // Whether there is anything to present; a presentation starts only then.
    virtual bool hasPresentationContent() = 0;
    // Called at every start, with null when the document has no style; answers whether the view will
    // present with it.
    virtual bool setPresentationStyle(Document::PresentationStyle *style) = 0;
    virtual bool startPresentation() = 0;
    // Called at every stop, sometimes twice in a row: a repeated call changes nothing.
    virtual bool stopPresentation() = 0;
    virtual bool restartPresentation() = 0;
    virtual bool presentNextIdea() = 0;
    virtual bool presentPreviousIdea() = 0;
};

} // namespace Velto::PresentationMan
