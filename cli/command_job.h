// One job of the command line — the file to write and the checked picture input — parsed from
// options as `glintara` takes them, and run on the current context: the single command and
// each line of a batch go through here, so the same options write the same file.
#pragma once

#include "render/picture_input.h"

#include <string>
#include <vector>

namespace glintara {

class TOutlineFontCache;

// An argument refused: the text names the option and the value, and why.
struct TBadArgument {
  std::string text;
};

struct TCommandJob {
  std::string render;   // the picture file to write; empty for a mesh or an animation
  std::string mesh;     // the mesh file to write; empty otherwise
  std::string animate;  // the animation file (or frame-name pattern) to write; empty otherwise
  TPictureInput input;
};

// The job of these options (without the program's name), exactly one of --render, --animate
// and --mesh among them. Throws TBadArgument for anything the command line refuses (--help and
// --version included: a job does not print).
TCommandJob ParseCommandJob(const std::vector<std::string>& arguments);

// How a job went: status 0 written; 1 the picture or mesh could not be made or written; 2 the
// mesh library refused an option. `reason` says why, one line without the program's name.
struct TJobResult {
  int status = 0;
  std::string reason;
  std::string warning;  // what the picture could not show as asked (a written file too); empty: none
};

// Writes the job's file: the picture or the animation drawn on the current context (which they
// need; a mesh needs none), the picture's outline font taken from `fonts` when given (borrowed,
// of that context), or the mesh. With onTerminal, a long picture or animation shows its
// progress line on stderr when that is a terminal. Nothing is written unless the status is 0.
TJobResult RunCommandJob(const TCommandJob& job, TOutlineFontCache* fonts, bool onTerminal = false);

}  // namespace glintara
