/*
 * Gives the abstract node writer its one out-of-line definition.
 */
#include "io/native/nodetreewriter.h"

namespace Velto::Persistence {

// Virtual, so deleting through the base destroys the derived writer.
NodeTreeWriter::~NodeTreeWriter() = default;

} // namespace Velto::Persistence
