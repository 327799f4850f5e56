#pragma once

#include <QString>

namespace huemark::ModuleFile {

// Why a file cannot be the help module, or empty when it may be: what the
// system's loader would map of it must lie within the file. The loader
// itself checks the kind of file, but maps a file that was cut short (a
// broken copy, a full disk) as if it were whole, and the program would
// die on the first page that is not there.
QString problem(const QString &path);

} // namespace huemark::ModuleFile
