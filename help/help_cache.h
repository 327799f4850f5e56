#pragma once

#include <QString>
#include <QUrl>

// What the help may keep and touch in its cache folder, and what a help
// page may load. A help file is outside input like any file: the namespace
// stored in it names its collection, and its pages name what they show, so
// neither may reach anything outside the cache folder or the file itself.
namespace huemark::HelpCache {

// The collection file's name for a help file's namespace, always a plain
// name directly inside the cache folder: the namespace itself when it is a
// plain name of letters, digits, dots, dashes and underscores that starts
// with a letter or digit, else a name made from a hash of it.
QString collectionName(const QString &helpNamespace);

// The folder the help engine keeps a collection's full-text index in,
// beside the collection file: "." and the name without ".qhc".
QString indexFolderName(const QString &collectionName);

// A name of one entry directly inside a folder: not empty, not "." or
// "..", no separator, no NUL.
bool isPlainName(const QString &name);

// Removes the entry of that plain name directly inside folder (the folder's
// links followed first): a file, a link (never what it points to), or a
// folder with everything in it, links inside removed as links. Anything
// else, such as a name with a separator, is left alone. True when nothing
// of that name is left.
bool removeEntry(const QString &folder, const QString &name);

// What a page of the open help file may load without the reader asking:
// only qthelp: addresses of the file's own namespace.
bool isOwnResource(const QUrl &url, const QString &helpNamespace);

// Links a reader clicks that leave the help: only web and mail addresses
// go to the desktop's browser or mail program; anything else (local files,
// other programs' schemes) goes nowhere.
bool opensOutside(const QUrl &url);

} // namespace huemark::HelpCache
