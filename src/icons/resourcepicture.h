#pragma once

class QImage;
class QString;

namespace Velto {
namespace IconDB {

// The picture at a resource path (":/Markers/Star_Red.png") or file path, null when there is none.
// Reads a bundled picture straight from its bytes with the reader its suffix names: start-up decodes
// thousands of pictures, and the general loader's file access and format search cost more than the
// decoding itself.
QImage readResourcePicture(const QString &path);

} // namespace IconDB
} // namespace Velto
