#pragma once
// Child processes of the program (the media player): started without a shell and ended by
// handle. Only processes started here can be ended here, so a stale or foreign handle never
// signals anything else.
#include <cstdint>
#include <string>
#include <vector>

namespace vantoro {

// A started child; 0 stands for "no process".
using ProcessHandle = std::intptr_t;

// Starts `program` (a path, not searched on PATH) with `arguments` as its argv[1..], each
// passed as one argument exactly as given (no shell, no quoting, no splitting); argv[0] is the
// program's file name. The child runs in `workingFolder` (unchanged when empty) with stdin,
// stdout and stderr on /dev/null, default signal handling and none of our other descriptors.
// Returns the handle, or 0 when the program or the folder cannot be used.
ProcessHandle StartProcess(const std::string& program, const std::vector<std::string>& arguments,
                           const std::string& workingFolder);

// Ends the child of `process` at once and reaps it. There is no way to choose the exit status
// of a killed process here: the child is killed with SIGKILL and `exitCode` is not used.
// Returns false, doing nothing, for 0 and for a handle that is not a running child of ours
// (never started here, or already ended).
bool TerminateProcess(ProcessHandle process, int exitCode);

// True while the child runs. A child found to have ended is reaped and its handle forgotten.
bool ProcessRunning(ProcessHandle process);

}  // namespace vantoro
