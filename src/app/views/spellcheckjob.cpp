/*
 * Gives the two spell-check interfaces their destructors, out of line.
 */
#include "app/views/spellcheckjob.h"

namespace Velto::SpellCheckerLib {

SpellCheckJob::~SpellCheckJob() = default;

SpellCheckChunk::~SpellCheckChunk() = default;

} // namespace Velto::SpellCheckerLib
