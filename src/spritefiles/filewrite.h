#pragma once

// The one way the program writes a file. Every byte goes to a temporary file beside the
// target, which is flushed, synced to the disk and closed, each step checked, before it
// is renamed over the target; on any failure the temporary file is removed and the
// target keeps every byte it had. A target that exists and is not a regular file is
// never renamed over. Writers of several files (a sprite's main file and side files)
// put them all aside first and hold a lock on their folder, so two programs writing the
// same set one after the other leave one whole set, never a mix.

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

namespace tilemint {

// What a write does with a target that exists and is neither a regular file nor a folder.
enum class SpecialTarget {
    Refuse, // every one refused, naming it (the editor's Save and Export)
    Stream, // a character device or a FIFO is written into as it stands (-o /dev/stdout);
            // anything else (a socket, a block device) is refused
};

struct FileWrite {
    QString path;
    QByteArray bytes;
};

// Writes bytes to path, whole or not at all. Returns an empty string on success, else
// "PATH: REASON" with the system's reason. A path through a symbolic link writes the
// file the link points to; where the folder allows no new file, an existing file is
// rewritten in place, and put back byte for byte should that fail part way.
QString writeFileWhole(const QString &path, const QByteArray &bytes,
                       SpecialTarget special = SpecialTarget::Refuse);

// Writes every file, or none: each is written aside first, and only when all are on the
// disk are they put in place; should one fail to go in place, those already put in place
// get their old bytes back (or go, where there was no file). The folders of the files
// are locked (flock) for the whole write. `beforeCommit`, when given, runs just before
// the k-th file is put in place (tests change the folder there). Returns an empty string
// on success, else the file that failed and the system's reason.
QString writeFileSet(const std::vector<FileWrite> &files,
                     SpecialTarget special = SpecialTarget::Refuse,
                     const std::function<void(int)> &beforeCommit = {});

// The path a write to path really writes: the end of any chain of symbolic links (the
// path itself when it is no link). Relative links are taken from the link's folder.
QString resolvedWriteTarget(const QString &path);

} // namespace tilemint
