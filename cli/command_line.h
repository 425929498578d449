// The command line: `glintara --render OUT.png [options]` writes one picture without a window
// or a display, `glintara --animate OUT.webp [options]` its animation, `glintara --mesh OUT.stl
// [options]` the text's solid; --help and --version print and exit.
#pragma once

namespace glintara {

// True when there are any arguments: the window takes none, so every argument, an unknown one
// too, is the command line's (which refuses what it does not know); decided before any
// toolkit starts.
bool WantsCommandLine(int argc, char** argv);

// Parses the options, renders the picture on a display-less GL context and writes it (or,
// with --mesh, makes the text's solid without any GL and writes it).
// Returns the exit status: 0 written (or help or version printed), 2 a bad argument (the
// message names the option and the value), 1 rendering or writing failed (with the reason).
// Nothing is written unless the status is 0.
int RunCommandLine(int argc, char** argv);

}  // namespace glintara
