#pragma once
// Creates every window of the program once, in the fixed start-up order, and destroys them
// at the end. Each window's create handler runs under the error boundary: a failing
// statement is shown in the error box, the rest of that handler is skipped and start-up
// goes on with the next window.
#include <string>

namespace vantoro {

// The folder the main window takes as the program folder; empty (the default) means the
// folder of the running program file.
void SetProgramFolderOverride(std::string folder);
const std::string& ProgramFolderOverride();

// The application title set at start-up, before the windows are created.
inline constexpr const char* kApplicationTitle = "Vantoro 2";

void CreateAllWindows();
void DestroyAllWindows();

}  // namespace vantoro
