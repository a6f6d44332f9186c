#pragma once

// The undo commands that change one property of a cell. Each swaps its value with the cell's through
// the cell's private setter, so undo and redo are the same step.

#include "references/model/bibrefstruct.h"
#include "tables/model/cellcoords.h"
#include "tables/model/tableoperations.h"

#include <QVariant>

namespace Velto::TableLib {

VELTO_TABLE_SWAP_OP(TableCellCoordsOp, CellCoords)
VELTO_TABLE_SWAP_OP(TableCellColSpanOp, int)
VELTO_TABLE_SWAP_OP(TableCellRowSpanOp, int)
VELTO_TABLE_SWAP_OP(TableCellValueOp, QVariant)
VELTO_TABLE_SWAP_OP(TableCellFormulaOp, QString)
VELTO_TABLE_SWAP_OP(TableCellNameOp, QString)
VELTO_TABLE_SWAP_OP(TableCellIsLockedOp, bool)
VELTO_TABLE_SWAP_OP(TableCellIsHiddenOp, bool)
VELTO_TABLE_SWAP_OP(TableCellColorOp, QColor)
VELTO_TABLE_SWAP_OP(TableCellBackgroundColorOp, QColor)
VELTO_TABLE_SWAP_OP(TableCellFontOp, QFont)
VELTO_TABLE_SWAP_OP(TableCellFormatStringOp, QString)
VELTO_TABLE_SWAP_OP(TableCellInputMaskOp, QString)
// Holds the whole alignment, so undo restores it exactly.
VELTO_TABLE_SWAP_OP(TableCellAlignmentOp, Global::Enums::Alignment)
VELTO_TABLE_SWAP_OP(TableCellFrameStyleOp, int)
VELTO_TABLE_SWAP_OP(TableCellBibRefOp, BibRefLib::BibRefStruct)
VELTO_TABLE_SWAP_OP(TableCellDisplayTypeOp, int)
VELTO_TABLE_SWAP_OP(TableCellValueTypeOp, int)

} // namespace Velto::TableLib
