// Handing a picture to the system clipboard: the exact bytes of a PNG and of a BMP file,
// offered under their MIME types, PNG preferred, and handed to the desktop's keeper at exit.
#include "app/clipboard_image.h"

#include "scene/errors.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/module.h>

#include <cassert>
#include <cstring>

namespace glintara {
namespace {

// One encoded picture in one clipboard format; holds its own copy of the bytes.
class EncodedPicture : public wxDataObjectSimple {
 public:
  EncodedPicture(const char* mimeType, std::vector<std::uint8_t> bytes)
      : wxDataObjectSimple(wxDataFormat(mimeType)), bytes_(std::move(bytes)) {}

  using wxDataObjectSimple::GetDataHere;
  using wxDataObjectSimple::GetDataSize;
  using wxDataObjectSimple::SetData;
  size_t GetDataSize() const override { return bytes_.size(); }
  bool GetDataHere(void* buffer) const override {
    std::memcpy(buffer, bytes_.data(), bytes_.size());
    return true;
  }
  bool SetData(size_t length, const void* buffer) override {
    const auto* bytes = static_cast<const std::uint8_t*>(buffer);
    bytes_.assign(bytes, bytes + length);
    return true;
  }

 private:
  std::vector<std::uint8_t> bytes_;
};

bool pictureCopied = false;  // set once this program has put a picture on the clipboard

// At exit, before the toolkit's clipboard goes, the clipboard's contents are handed to the
// desktop's clipboard keeper (where there is one; otherwise nothing happens), so that a copied
// picture can still be pasted once the program has quit.
class KeepClipboardAtExit : public wxModule {
 public:
  KeepClipboardAtExit() { AddDependency("wxClipboardModule"); }  // so it is cleaned up first
  bool OnInit() override { return true; }
  void OnExit() override {
    if (pictureCopied && wxTheClipboard->Open()) {
      wxTheClipboard->Flush();
      wxTheClipboard->Close();
    }
  }

 private:
  wxDECLARE_DYNAMIC_CLASS(KeepClipboardAtExit);
};

}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(KeepClipboardAtExit, wxModule);

void CopyImageToClipboard(const RGBImage& image) {
  assert(image.width > 0 && image.height > 0);
  std::vector<std::uint8_t> png = EncodeImage(image, ImageFormat::png);
  std::vector<std::uint8_t> bmp = EncodeImage(image, ImageFormat::bmp);
  if (png.empty() || bmp.empty()) throw Exception("Cannot encode the picture for the clipboard");
  auto* picture = new wxDataObjectComposite;  // owned by the clipboard once set
  picture->Add(new EncodedPicture("image/png", std::move(png)), true);
  picture->Add(new EncodedPicture("image/bmp", std::move(bmp)));
  if (!wxTheClipboard->Open()) {
    delete picture;
    throw Exception("Cannot open the clipboard");
  }
  wxTheClipboard->SetData(picture);
  wxTheClipboard->Close();
  pictureCopied = true;
}

}  // namespace glintara
