#pragma once

// The table editor's client of the image-link dialog. It answers as the text editor's client does:
// the tag it holds (never marked as stored in the document), browsing from the user's documents folder.

#include "textedit/textimagedialog.h"

namespace Velto::TableEditUI {

class TableImageDialog : public TextEditUI::TextImageDialog
{
public:
    using TextEditUI::TextImageDialog::TextImageDialog;
};

} // namespace Velto::TableEditUI
