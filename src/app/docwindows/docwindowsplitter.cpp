/*
 * Builds a fixed-margin splitter and, through the createHandle() override, supplies
 * DocWindowSplitterHandle objects as its handles.
 */
#include "app/docwindows/docwindowsplitter.h"

namespace Velto::DocWindowMan {

DocWindowSplitter::DocWindowSplitter(QWidget *parent)
    : QSplitter(parent)
{
    setContentsMargins(2, 2, 2, 2);
    setHandleWidth(6);
    setOpaqueResize(true);
}

DocWindowSplitter::~DocWindowSplitter() = default;

QSplitterHandle *DocWindowSplitter::createHandle()
{
    // Qt asks for each handle here; the splitter passed as parent owns it.
    return new DocWindowSplitterHandle(orientation(), this);
}

DocWindowSplitterHandle::DocWindowSplitterHandle(Qt::Orientation orientation, QSplitter *parent)
    : QSplitterHandle(orientation, parent)
{ }

} // namespace Velto::DocWindowMan
