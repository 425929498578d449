// The command line: `glintara --render OUT.png [options]` writes one picture without a window
// or a display, `glintara --animate OUT.webp [options]` its animation, `glintara --mesh OUT.stl
// [options]` the text's solid; --help and --version print and exit.
#pragma once

#include "render/picture_input.h"

#include <string>

namespace glintara {

// True when there are any arguments: the window takes none, so every argument, an unknown one
// too, is the command line's (which refuses what it does not know); decided before any
// toolkit starts.
bool WantsCommandLine(int argc, char** argv);

// The command line parsed and checked, before anything is drawn or written.
struct TCommandLine {
  // -1 when a picture, an animation or a mesh is to be made; otherwise the exit status to end
  // with at once: 0 help or version printed, 2 a bad argument (its message printed on
  // standard error).
  int status = -1;
  TPictureInput input;
  // The one file to write, by the option that named it; the other two are empty.
  std::string picturePath;    // --render
  std::string meshPath;       // --mesh
  std::string animationPath;  // --animate
};

// Parses and checks the options as RunCommandLine does, without any GL or any file written.
TCommandLine ParseCommandLine(int argc, const char* const* argv);

// Parses the options, renders the picture on a display-less GL context and writes it (or,
// with --mesh, makes the text's solid without any GL and writes it).
// Returns the exit status: 0 written (or help or version printed), 2 a bad argument (the
// message names the option and the value), 1 rendering or writing failed (with the reason).
// Nothing is written unless the status is 0.
int RunCommandLine(int argc, char** argv);

}  // namespace glintara
