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

void CreateAllWindows();
void DestroyAllWindows();

}  // namespace vantoro
