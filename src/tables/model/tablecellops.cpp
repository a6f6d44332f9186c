#include "tables/model/tablecellops.h"

#include "tables/model/tablecell.h"
#include "tables/model/tableswapopdef.h"

namespace Velto::TableLib {

// clang-format off
VELTO_DEFINE_SWAP_OP(TableCellCoordsOp, CellCoords, 33,
                     QT_TRANSLATE_NOOP("Velto::TableLib::TableOperations", "change cell coordinates"),
                     toCell, coords, setCoords_p)
VELTO_DEFINE_SWAP_OP(TableCellColSpanOp, int, 34,
                     QT_TRANSLATE_NOOP("Velto::TableLib::TableOperations", "change column span"),
                     toCell, colSpan, setColSpan_p)
VELTO_DEFINE_SWAP_OP(TableCellRowSpanOp, int, 35,
                     QT_TRANSLATE_NOOP("Velto::TableLib::TableOperations", "change row span"),
                     toCell, rowSpan, setRowSpan_p)
VELTO_DEFINE_SWAP_OP(TableCellValueOp, QVariant, 36,
                     QT_TRANSLATE_NOOP("Velto::TableLib::TableOperations", "change cell value"),
                     toCell, value, setValue_p)
VELTO_DEFINE_SWAP_OP(TableCellFormulaOp, QString, 37,
                     QT_TRANSLATE_NOOP("Velto::TableLib::TableOperations", "change cell formula"),
                     toCell, formula, setFormula_p)
VELTO_DEFINE_SWAP_OP(TableCellNameOp, QString, 38,
                     QT_TRANSLATE_NOOP("Velto::TableLib::TableOperations", "change cell name"),
                     toCell, name, setName_p)
VELTO_DEFINE_SWAP_OP(TableCellIsLockedOp, bool, 39,
                     QT_TRANSLATE_NOOP("Velto::TableLib::TableOperations", "lock/unlock cell"),
                     toCell, isLocked, setLocked_p)
VELTO_DEFINE_SWAP_OP(TableCellIsHiddenOp, bool, 40,
                     QT_TRANSLATE_NOOP("Velto::TableLib::TableOperations", "hide/show cell"),
                     toCell, isHidden, setHidden_p)
VELTO_DEFINE_SWAP_OP(TableCellColorOp, QColor, 41,
                     QT_TRANSLATE_NOOP("Velto::TableLib::TableOperations", "change cell foreground color"),
                     toCell, color, setColor_p)
VELTO_DEFINE_SWAP_OP(TableCellBackgroundColorOp, QColor, 42,
                     QT_TRANSLATE_NOOP("Velto::TableLib::TableOperations", "change cell background color"),
                     toCell, backgroundColor, setBackgroundColor_p)
VELTO_DEFINE_SWAP_OP(TableCellFontOp, QFont, 43,
                     QT_TRANSLATE_NOOP("Velto::TableLib::TableOperations", "change cell font"),
                     toCell, font, setFont_p)
VELTO_DEFINE_SWAP_OP(TableCellFormatStringOp, QString, 44,
                     QT_TRANSLATE_NOOP("Velto::TableLib::TableOperations", "change cell format string"),
                     toCell, formatString, setFormatString_p)
VELTO_DEFINE_SWAP_OP(TableCellInputMaskOp, QString, 45,
                     QT_TRANSLATE_NOOP("Velto::TableLib::TableOperations", "change cell input mask"),
                     toCell, inputMask, setInputMask_p)
VELTO_DEFINE_SWAP_OP(TableCellAlignmentOp, Global::Enums::Alignment, 46,
                     QT_TRANSLATE_NOOP("Velto::TableLib::TableOperations", "change cell alignment"),
                     toCell, alignment, setWholeAlignment_p)
VELTO_DEFINE_SWAP_OP(TableCellFrameStyleOp, int, 47,
                     QT_TRANSLATE_NOOP("Velto::TableLib::TableOperations", "change cell frame style"),
                     toCell, frameStyle, setFrameStyle_p)
VELTO_DEFINE_SWAP_OP(TableCellBibRefOp, BibRefLib::BibRefStruct, 48,
                     QT_TRANSLATE_NOOP("Velto::TableLib::TableOperations", "change cell bibliographic reference"),
                     toCell, bibRef, setBibRef_p)
VELTO_DEFINE_SWAP_OP(TableCellDisplayTypeOp, int, 49,
                     QT_TRANSLATE_NOOP("Velto::TableLib::TableOperations", "change cell display type"),
                     toCell, displayType, setDisplayType_p)
VELTO_DEFINE_SWAP_OP(TableCellValueTypeOp, int, 50,
                     QT_TRANSLATE_NOOP("Velto::TableLib::TableOperations", "change cell value type"),
                     toCell, valueType, setValueType_p)
// clang-format on

} // namespace Velto::TableLib
