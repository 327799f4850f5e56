#pragma once

#include <QString>

namespace huemark {

class Clipboard;
class DelayTimer;
class HelpSystem;
class MessageBoxes;
class SettingsStore;
class Terminator;
class WindowStacking;
struct VersionInfo;

// The platform services the windows stand on, made once by main() (or by a
// test, with stand-ins).
struct Services
{
    SettingsStore &store;
    Clipboard &clipboard;
    MessageBoxes &messages;
    DelayTimer &timer;
    Terminator &terminator;
    WindowStacking &stacking;
    const VersionInfo &version;
    HelpSystem &help;
    // The folder the running program lies in, links resolved: its help
    // files lie beside it.
    QString programFolder;
};

} // namespace huemark
