// Handing a picture to the system clipboard, for other programs to paste as PNG or BMP: the
// picture is encoded once, both ways, when it is copied.
#pragma once

#include "image/image_encoding.h"

namespace glintara {

// Replaces the clipboard's contents with the picture, offered as "image/png" (preferred) and
// "image/bmp". The clipboard keeps its own copy, served by this program's event loop while it
// runs and handed to the desktop's clipboard keeper when the program quits. Throws glintara::Exception when the picture cannot be encoded or the clipboard
// cannot be opened.
void CopyImageToClipboard(const RGBImage& image);

}  // namespace glintara
