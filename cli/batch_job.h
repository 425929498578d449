// A batch file's line read as one job: a JSON object whose keys are the command line's long
// option names without their dashes, turned into the arguments the command line would take.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace glintara {

// The arguments of the job on `line`, each "--name=value" (a flag: "--name"), keys in name
// order (a key given twice keeps its last value). Values: a text or a file as a JSON string; a number as a JSON number or a string;
// a vector or a colour as an array of three numbers or "x,y,z"; a size as [W, H] or "WxH"; a
// flag as true (given) or false (not given). "render" or "mesh" names the file to write.
// Throws TBadArgument (cli/command_job.h) naming the fault: the JSON's own (with its column),
// no object, an unknown key, a value of the wrong JSON type. The values themselves are
// checked when the arguments are parsed, as on the command line.
std::vector<std::string> JobArguments(std::string_view line);

}  // namespace glintara
