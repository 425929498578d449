// The foam page's "Change Font" box: its caption, prompt and preset answer, with the list of
// the shipped vector fonts to pick from and a Browse… button for a font file of one's own.
#pragma once

#include <string>
#include <vector>

class wxWindow;

namespace glintara {

// Shows the box with `preset` as its answer and `shipped` in its list (a click on a name makes
// it the answer, a double-click confirms it; Browse… answers with the path of a chosen ".fnt"
// file). Returns the confirmed answer, or the preset when the box is cancelled.
std::string AskVectorFontFile(wxWindow* owner, const std::string& preset, const std::vector<std::string>& shipped);

// The box's texts.
extern const char* const kVectorFontCaption;  // "Change Font"
extern const char* const kVectorFontPrompt;   // "Enter new font name(3di font):"

}  // namespace glintara
