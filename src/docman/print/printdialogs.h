#pragma once

#include <functional>

class QWidget;

namespace Velto::UIUtil {
class PrintSettings;
}

namespace Velto::PrintMan {

class PrintView;

// The page set-up dialog as the printing engine drives it. Its widget is a top-level dialog that
// emits changed() whenever the set-up it edits changes.
class PageSetupDialogIF
{
public:
    virtual ~PageSetupDialogIF();
    // The dialog window; the engine shows, hides, raises and re-parents it.
    virtual QWidget *dialogWidget() = 0;
    // The view whose set-up the dialog edits; null unbinds.
    virtual void setPrintView(PrintView *view) = 0;
    virtual void setPrintSettings(UIUtil::PrintSettings *settings) = 0;
};

// The print preview as the printing engine drives it. Its widget emits pageSetupClicked() and
// printClicked().
class PrintPreviewDialogIF
{
public:
    virtual ~PrintPreviewDialogIF();
    virtual QWidget *dialogWidget() = 0;
    // The view whose pages are shown; null unbinds.
    virtual void setPrintView(PrintView *view) = 0;
    // Asks the view for its pages and shows them anew.
    virtual void refresh() = 0;
    // The set-up changed: the preview asks for pages again.
    virtual void updatePreview() = 0;
};

// How the engine makes the two dialogs: the dialogs' module installs its makers at start-up. Until
// then, or with a maker that returns null, page set-up and preview do nothing.
using PageSetupDialogMaker = std::function<PageSetupDialogIF *(QWidget *parent)>;
using PrintPreviewDialogMaker = std::function<PrintPreviewDialogIF *(QWidget *parent)>;
void setPrintDialogMakers(PageSetupDialogMaker pageSetup, PrintPreviewDialogMaker preview);

} // namespace Velto::PrintMan
