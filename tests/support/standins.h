#pragma once

// Things that stand where a file is expected and cannot be used as one: an empty file,
// one of empty lines only, a folder, a FIFO, a file the user may not read and one larger
// than any text file the readers take.

#include "spritefiles/textchannel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <sys/stat.h>
#include <unistd.h>

namespace tilemint::testing {

enum class StandIn { Empty, BlankLines, Folder, Fifo, NoPermission, TooLarge };

// Whether permission bits stop this user from reading (they do not stop the superuser).
inline bool permissionsHold() {
    return ::geteuid() != 0;
}

// Puts the stand-in at path (its folder is made); false when it could not be made.
inline bool makeStandIn(const QString &path, StandIn kind) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    switch (kind) {
    case StandIn::Empty:
        return file.open(QIODevice::WriteOnly);
    case StandIn::BlankLines:
        return file.open(QIODevice::WriteOnly) && file.write("\r\n\r\n") == 4;
    case StandIn::Folder:
        return QDir().mkdir(path);
    case StandIn::Fifo:
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    case StandIn::NoPermission:
        return file.open(QIODevice::WriteOnly) && file.write("Black\r\n0x00\r\n") == 13 &&
               file.setPermissions(QFileDevice::WriteOwner);
    case StandIn::TooLarge:
        // Sparse: no disk space is used.
        return file.open(QIODevice::WriteOnly) && file.resize(kMaxTextFileBytes + 1);
    }
    return false;
}

// Removes whatever stands at path.
inline void removeStandIn(const QString &path) {
    if (QFileInfo(path).isDir() && !QFileInfo(path).isSymLink())
        QDir(path).removeRecursively();
    else
        QFile::remove(path);
}

} // namespace tilemint::testing
