#pragma once

// Shared by the diff, patch text and surrogate sources of DiffMatchPatch; not part of its interface.

#include "platform/diffmatchpatch.h"

namespace Velto::Platform::DiffMatchPatchDetail {

inline bool isAsciiAlnum(ushort c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Moves halves of surrogate pairs that sit on an edit boundary into the edits next to them.
void keepSurrogatePairs(QList<Diff> &diffs);

} // namespace Velto::Platform::DiffMatchPatchDetail
