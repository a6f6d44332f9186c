#pragma once

namespace Velto::PresentationMan {

// What the presentation manager asks of a view (and of a document window, which passes the calls on
// to its frames). Each command answers whether it was carried out.
class PresentationView
{
public:
    virtual ~PresentationView() = default;

    // Whether the view takes part in presentations at all.
    virtual bool isPresentationView() = 0;
    // Whether it can present now.
    virtual bool canPresent() = 0;
    // Takes the presentation settings of the view's document.
    virtual bool preparePresentation() = 0;
    virtual bool startPresentation() = 0;
    virtual bool stopPresentation() = 0;
    virtual bool restartPresentation() = 0;
    virtual bool nextPresentationIdea() = 0;
    virtual bool previousPresentationIdea() = 0;
};

} // namespace Velto::PresentationMan
