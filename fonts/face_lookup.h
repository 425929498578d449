// Face lookup: the installed outline face (file and face index) that fontconfig finds for a
// face query, as the extruder, the shaper and the font fallback all open it.
#pragma once

#include <string>

namespace glintara {

// An installed face as the face lookup found it.
struct FaceFile {
  std::string path;    // font file; empty when no scalable face is installed at all
  int index = 0;       // face index inside the file (a named instance's number above bit 16)
  std::string family;  // family name of the face found (the substitute's for an unknown name)
  std::string style{};  // its style name ("Bold Italic"); may be empty
  // Axis values of a variable face, "wght=700,wdth=80" (tags and design units, as HarfBuzz
  // writes them); both the outlines and the shaping are made at them. Empty: the face's
  // default, or the named instance `index` names.
  std::string variations{};
  // The family the query asked for when no installed face carries it, so that `family` is
  // fontconfig's stand-in; empty when the face found is the one asked for.
  std::string substituteFor{};
};

// Resolves a face query to an installed scalable face. The query is one of:
//   a font file's path (it holds a '/'), with "#N" after it for face N of a collection;
//   a fontconfig pattern, when it holds a ':' ("DejaVu Serif:bold", "Inter:weight=300",
//     ":lang=ja"; a weight of 100, 200 … 1000 is read as CSS and OpenType write it, 300 light,
//     400 regular, 700 bold; "fontvariations=wght=700" sets the variations);
//   a family name, or a family name and a style as font dialogs show them ("DejaVu Serif
//     Bold Italic": a style the family has, or words fontconfig knows such as bold, italic,
//     light, condensed) — regular weight and upright unless the style says otherwise.
// A family no installed face carries gives the substitute fontconfig picks and names the family
// in substituteFor; the path is empty only when no scalable face is installed (or, for a
// path, when the file is not there or holds no such face).
FaceFile ResolveFace(const std::string& query);

// The line the program shows when the face found stands in for another: "no installed face
// is named "X": drawn with "Y""; empty when it does not.
std::string SubstituteNote(const FaceFile& face);

}  // namespace glintara
