// Font files the user hands the program: outline font files loaded for this program alone
// (nothing is installed), and the list of the vector fonts the program ships.
#pragma once

#include <string>
#include <vector>

namespace glintara {

// Makes the outline font file (TrueType or OpenType) available to this program's font lookup,
// without installing it, and returns its family name; empty when the file is no font that
// fontconfig can read (nothing is added then).
std::string LoadPrivateFontFile(const std::string& path);

// The file names of the shipped vector fonts (".fnt" files in the program's data folders),
// sorted, each once.
std::vector<std::string> ShippedVectorFonts();

// True when the name ends in the extension (".fnt"), in any letter case.
bool HasExtension(const std::string& name, const std::string& extension);

}  // namespace glintara
