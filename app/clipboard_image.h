// Handing a picture to the system clipboard as a bitmap (offered to other programs as PNG,
// BMP and the other image formats the toolkit knows).
#pragma once

#include "app/image_file.h"

namespace glintara {

// Replaces the clipboard's contents with the picture. The clipboard keeps its own copy, served
// by this program's event loop while it runs. Throws glintara::Exception when the clipboard
// cannot be opened.
void CopyImageToClipboard(const RGBImage& image);

}  // namespace glintara
