/*
 * Joins an edit view to its window's edit manager: focus tracking goes by manager id, menu entries
 * through the EditManagerIF that the container hands out. It also gathers the separate format
 * queries into one answer.
 */
#include "app/views/editview.h"

#include "app/container/container.h"
#include "app/views/managerfocus.h"

#include <QWidget>

namespace Velto::EditMan {

namespace {
constexpr int EditViewManagerId = 8;
}

EditView::EditView(VeltoBase::Container *container)
    : m_container(container)
{ }

EditView::~EditView() = default;

void EditView::trackFocus(QWidget *frame, QWidget *focusWidget, bool flag)
{
    VeltoApp::trackManagerFocus(m_container, EditViewManagerId, frame, focusWidget, flag);
}

// Calls six virtual queries, so a view that overrides only those still gets a correct combined
// answer. An override has to agree with them.
TextFormat EditView::currentTextFormat()
{
    TextFormat format;
    format.family = currentFontFamily();
    format.pointSize = currentFontPointSize();
    format.bold = currentFontBold();
    format.italic = currentFontItalic();
    format.underline = currentFontUnderline();
    format.textColor = currentTextColor();
    return format;
}

EditManagerIF *EditView::editManager() const
{
    // Null when the container is gone or has no edit manager; the menu methods below then add
    // nothing.
    return m_container ? m_container->editManagerIF : nullptr;
}

void EditView::addEditMenuEntries(QMenu *menu, bool readOnly)
{
    if (EditManagerIF *manager = editManager())
        manager->addContextMenuEntries(this, menu, readOnly);
}

void EditView::addEditPieMenuItems(UIUtil::PieMenu *menu, bool readOnly)
{
    if (EditManagerIF *manager = editManager())
        manager->addPieMenuEntries(this, menu, readOnly);
}

void EditView::addFormatMenuEntries(QMenu *menu, int iconSize, const QFont &font)
{
    if (EditManagerIF *manager = editManager())
        manager->addFormatMenuEntries(menu, iconSize, font);
}

} // namespace Velto::EditMan
