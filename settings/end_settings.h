#pragma once

namespace huemark {

class SettingsStore;
struct ProgramState;

// What the program saves as it ends, however it ends once its main window
// is up: the language and the always-on-top option, committed. False when
// the store said it could not.
bool saveEndSettings(SettingsStore &store, const ProgramState &state);

} // namespace huemark
