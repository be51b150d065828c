#pragma once
// The program's event loop: it runs from start-up until the main window has closed. Ending it
// ends every loop running inside it at once (a message box, a dialog, a long work's wait),
// whatever windows are still up, and a loop started while it ends returns at once; the code
// after each of them runs on as after its box was closed. The reports waiting for a box to
// close are dropped: none comes up after the main window.
namespace vantoro {

// Runs the application's event loop until EndProgramLoop; returns its exit code.
int RunProgramLoop();

// Ends the program's loop and every loop inside it. Outside RunProgramLoop it does nothing:
// then there is no loop of the program to end.
void EndProgramLoop();

}  // namespace vantoro
