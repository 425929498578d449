// Handing a picture to the system clipboard through wx's bitmap data object.
#include "app/clipboard_image.h"

#include "scene/errors.h"

#include <wx/bitmap.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/image.h>

#include <algorithm>
#include <cassert>

namespace glintara {

void CopyImageToClipboard(const RGBImage& image) {
  assert(image.width > 0 && image.height > 0);
  RegisterImageHandlers();  // the clipboard offers the picture as PNG too
  wxImage picture(image.width, image.height, false);
  std::copy(image.rgb.begin(), image.rgb.end(), picture.GetData());
  if (!wxTheClipboard->Open()) throw Exception("Cannot open the clipboard");
  wxTheClipboard->SetData(new wxBitmapDataObject(wxBitmap(picture)));  // the clipboard owns it
  wxTheClipboard->Close();
}

}  // namespace glintara
