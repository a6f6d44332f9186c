/*
 * Ties the concrete dialog classes to the engine through two lambdas, each allocating a new dialog
 * under the given parent when called.
 */
#include "docman/print/printdialogmakers.h"

#include "docman/print/pagesetupdialog.h"
#include "docman/print/printdialogs.h"
#include "docman/print/printpreviewdialog.h"

namespace Velto::PrintMan {

void installPrintDialogs()
{
    setPrintDialogMakers([](QWidget *parent) -> PageSetupDialogIF * { return new PageSetupDialog(parent); },
        [](QWidget *parent) -> PrintPreviewDialogIF * { return new PrintPreviewDialog(parent); });
}

} // namespace Velto::PrintMan
