#pragma once

namespace huemark {

class InstanceGuard;
class MainWindow;
struct ProgramState;
struct Services;

// The start of the program, up to the main window on the screen. Returns
// the main window, or null when this copy is to end because another copy
// already runs. The caller then runs the event loop.
MainWindow *StartProgram(ProgramState &state, Services &services, InstanceGuard &guard);

} // namespace huemark
