#pragma once

#include <QByteArray>
#include <QString>

// Files of the user's own that may hold what was copied: folders we create
// are 0700 and files 0600, whatever the umask, and a file is replaced, never
// written through whatever a link in its place points to.
namespace pastiva::PrivateFiles {

// Creates `path` and every missing folder above it, each 0700. Folders that
// are there already are left as they are.
bool makeDirectory(const QString &path, QString *error);

// Writes `data` to `path` as a new file (0600) in the same folder, then
// renames it over `path`: a symbolic link there is replaced, its target
// untouched, and readers see the old or the new file, never half of one.
bool replaceFile(const QString &path, const QByteArray &data, QString *error);

// Opens `path` for reading and writing, creating it empty (0600) when it is
// not there: a symbolic link in its place is replaced by a new file, its
// target untouched; anything else that is not a plain file (a folder, a pipe)
// is refused. Answers the descriptor, or -1 with the reason in `error`.
int openFile(const QString &path, QString *error);

} // namespace pastiva::PrivateFiles
