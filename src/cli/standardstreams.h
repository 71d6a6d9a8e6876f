#pragma once

// The standard streams of tilemint and tilemint-convert, kept as the GNU tools keep them:
// a program started without one does not hand its number to the next file it opens, and
// a write to standard output that fails (a full disk, /dev/full, a closed stream) is
// reported as "PROGRAM: write error: REASON" with status 1, never passed over.

#include <QByteArray>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace tilemint::cli {

// Run first in main. A standard stream the program was started without (closed) gets
// /dev/null, opened for reading only: no file opened later takes its number (text for
// standard output or standard error would otherwise land in that file), and a write to
// it still fails, as a write to a closed stream does.
inline void holdStandardStreams() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        const int held = open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (held >= 0 && held != fd) {
            dup2(held, fd);
            close(held);
        }
    }
}

// Writes all of data to fd; 0, or the errno of the write that failed.
inline int writeAll(int fd, const QByteArray &data) {
    const char *at = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t n = write(fd, at, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        at += n;
        left -= n;
    }
    return 0;
}

// Closes standard output once everything is written: 0, or the errno of the close (a
// file system may report a failed write only then).
inline int closeStandardOutput() {
    return close(STDOUT_FILENO) == 0 || errno == EINTR ? 0 : errno;
}

// The line that reports a failed write to standard output.
inline QByteArray writeErrorLine(const char *program, int error) {
    return QByteArray(program) + ": write error: " + std::strerror(error) + '\n';
}

// Writes text to standard output and closes it, as --help and --version do: true when
// all of it was written; else the error line is on standard error.
inline bool writeStandardOutput(const char *program, const QByteArray &text) {
    int error = writeAll(STDOUT_FILENO, text);
    if (error == 0)
        error = closeStandardOutput();
    if (error == 0)
        return true;
    writeAll(STDERR_FILENO, writeErrorLine(program, error));
    return false;
}

} // namespace tilemint::cli
