/*
 * Gives the two speech interfaces their destructors, out of line.
 */
#include "app/views/speechjob.h"

namespace Velto::SpeechLib {

SpeechJob::~SpeechJob() = default;
SpeechChunk::~SpeechChunk() = default;

} // namespace Velto::SpeechLib
