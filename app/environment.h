#pragma once

namespace huemark {

// The XDG base directory rules take only absolute paths: a relative
// XDG_CONFIG_HOME, XDG_CACHE_HOME, XDG_DATA_HOME or XDG_STATE_HOME is as
// good as unset, and so is a relative TMPDIR. Qt 6.4 takes them as they
// stand, which would put the settings and the help's cache wherever the
// program happened to be started. (The single-copy guard judges
// XDG_RUNTIME_DIR itself.) Call before anything asks Qt for a folder.
void dropRelativeFolders();

} // namespace huemark
