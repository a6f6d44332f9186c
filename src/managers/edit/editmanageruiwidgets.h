/*
 * Gathers the edit actions and widgets into one plain struct of guarded pointers, with no
 * behaviour of its own. EditManager holds it through a pointer and lends it out as a const
 * reference, so other code can use the objects but not make a member point elsewhere.
 */
#pragma once

#include <QAction>
#include <QPointer>

namespace Velto::UIUtil {
// A declaration is enough to hold a QPointer to these classes. Code that reads such a member needs
// the full class header, because QPointer casts from QObject to the class on access.
class ToolButtonMenu;
}
namespace Velto::VeltoWidgets {
class ComboBox;
class FontComboBox;
class HighlighterPenToolButtonMenu;
class ListStyleToolButtonMenu;
class TextColorAction;
} // namespace Velto::VeltoWidgets

namespace Velto::EditMan {

// The edit manager's actions and widgets of one window. Each pointer becomes null when its object
// goes, and stays null when its feature is off; users skip null members.
struct EditManagerUIWidgets
{
    // QPointer only watches its object: clearing a member or destroying the struct deletes no
    // action or widget.
    QPointer<QAction> copy;
    QPointer<QAction> paste;
    QPointer<QAction> del;
    QPointer<QAction> cut;
    QPointer<QAction> expand;
    QPointer<QAction> shrink;
    QPointer<QAction> selectAll;
    QPointer<QAction> bold;
    QPointer<QAction> underline;
    QPointer<QAction> italic;
    QPointer<QAction> fontSizeUp;
    QPointer<QAction> fontSizeDown;
    QPointer<UIUtil::ToolButtonMenu> formatButton;
    QPointer<VeltoWidgets::FontComboBox> fontBox;
    QPointer<VeltoWidgets::ComboBox> sizeBox;
    QPointer<QAction> font;
    QPointer<VeltoWidgets::TextColorAction> textColor;
    QPointer<VeltoWidgets::HighlighterPenToolButtonMenu> highlighter;
    QPointer<UIUtil::ToolButtonMenu> superSubButton;
    QPointer<QAction> superscript;
    QPointer<QAction> subscript;
    QPointer<VeltoWidgets::ListStyleToolButtonMenu> listStyle;
    QPointer<UIUtil::ToolButtonMenu> hAlignButton;
    QPointer<QAction> alignLeft;
    QPointer<QAction> alignRight;
    QPointer<QAction> alignCenter;
    QPointer<QAction> alignJustify;
    QPointer<UIUtil::ToolButtonMenu> vAlignButton;
    QPointer<QAction> alignTop;
    QPointer<QAction> alignVCenter;
    QPointer<QAction> alignBottom;
    QPointer<QAction> addNote;
    QPointer<QAction> nextNote;
    QPointer<QAction> previousNote;
    QPointer<QAction> paragraphs;
};

} // namespace Velto::EditMan
