// Helpers for the export tests: a temporary folder removed afterwards, and the independent
// decoder (Pillow, through decode_image.py) that reads back what was written.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace glintara::test {

// A fresh folder under the system's temporary folder; removed with all it holds.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  std::string Path(const std::string& name) const { return (root_ / name).string(); }
  // Names of the entries in the folder, sorted.
  std::vector<std::string> Entries() const;

 private:
  std::filesystem::path root_;
};

using RGB = std::array<int, 3>;

// What the independent decoder saw; format is "PNG", "BMP", "JPEG" or "TIFF", or "" when it failed.
struct Decoded {
  std::string format;
  int width = 0, height = 0;
  std::string mode;
  std::vector<RGB> spots;  // colour at each asked-for spot, in order
};

// Decodes the file at path; spots are {x, y} with (0, 0) the top-left pixel.
Decoded DecodeImage(const std::string& path, const std::vector<std::array<int, 2>>& spots);

// The alpha (0 … 255; 255 for a picture without alpha) at each spot; empty when decoding failed.
std::vector<int> DecodeAlpha(const std::string& path, const std::vector<std::array<int, 2>>& spots);

std::string ReadFileText(const std::string& path);

}  // namespace glintara::test
