// Face lookup: the installed outline face (file and face index) that fontconfig finds for a
// face name, as the extruder, the shaper and the font fallback all open it.
#pragma once

#include <string>

namespace glintara {

// An installed face as the face lookup found it.
struct FaceFile {
  std::string path;    // font file; empty when no scalable face is installed at all
  int index = 0;       // face index inside the file
  std::string family;  // family name of the face found (the substitute's for an unknown name)
};

// Resolves a face (family) name to an installed scalable face, regular weight and upright.
// A name no face carries gives the substitute fontconfig picks; the path is empty only when
// no scalable face is installed.
FaceFile ResolveFace(const std::string& faceName);

}  // namespace glintara
