#pragma once

// Inputs that are no plain files, for the tests of the readers' refusals: a FIFO, a
// folder, a symbolic-link loop, a file nobody may read, a name whose bytes are no UTF-8.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tilemint::testing {

enum class Special {
    Plain,      // a regular file holding the row's bytes
    Missing,    // nothing at all
    Fifo,       // mkfifo
    Folder,     // mkdir
    LinkLoop,   // a symbolic link to itself
    Unreadable, // a regular file of mode 000
};

// Makes the input at path (a QString as Qt names it; U+FFFD in a name stands for the
// byte 0xFF, which is no UTF-8). False when it cannot be made.
inline bool makeInput(const QString &path, Special kind, const QByteArray &content = {}) {
    QByteArray raw = path.toUtf8();
    raw.replace("\xEF\xBF\xBD", "\xFF");
    switch (kind) {
    case Special::Missing:
        return true;
    case Special::Fifo:
        return ::mkfifo(raw.constData(), 0666) == 0;
    case Special::Folder:
        return ::mkdir(raw.constData(), 0755) == 0;
    case Special::LinkLoop:
        return ::symlink(raw.constData(), raw.constData()) == 0;
    case Special::Plain:
    case Special::Unreadable: {
        const int fd = ::open(raw.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0)
            return false;
        const bool written =
            ::write(fd, content.constData(), size_t(content.size())) == ssize_t(content.size());
        ::close(fd);
        return written && (kind == Special::Plain || ::chmod(raw.constData(), 0) == 0);
    }
    }
    return false;
}

// While it lives, the effective user is "nobody" when the tests run as root, so that a
// file of mode 000 is unreadable (root reads it anyway). ok() is false when the change
// failed; the user is root again at the end of the scope.
class UnprivilegedScope {
public:
    UnprivilegedScope() {
        if (::geteuid() != 0)
            return;
        dropped_ = ::setegid(65534) == 0 && ::seteuid(65534) == 0;
        ok_ = dropped_;
    }
    ~UnprivilegedScope() {
        if (::geteuid() != 0 && ::seteuid(0) != 0)
            qFatal("cannot become root again");
        if (dropped_ && ::setegid(0) != 0)
            qFatal("cannot take root's group again");
    }
    UnprivilegedScope(const UnprivilegedScope &) = delete;
    UnprivilegedScope &operator=(const UnprivilegedScope &) = delete;
    bool ok() const { return ok_; }

private:
    bool dropped_ = false;
    bool ok_ = true;
};

// Watches a FIFO while a test reads it: should anything open it for reading and wait for
// a writer (the fault the readers must not have), a writer opens and closes it at once,
// so the reader gets an end of file instead of hanging the test, and readerWaited()
// tells. A FIFO that nothing opens is left alone.
class FifoWatch {
public:
    explicit FifoWatch(const QString &path) : path_(QFile::encodeName(path)) {
        struct stat st;
        if (::lstat(path_.constData(), &st) != 0 || !S_ISFIFO(st.st_mode))
            return;
        thread_ = std::thread([this] {
            while (!stop_) {
                const int fd = ::open(path_.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    waited_ = true;
                    ::close(fd);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
    }
    ~FifoWatch() {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
    }
    FifoWatch(const FifoWatch &) = delete;
    FifoWatch &operator=(const FifoWatch &) = delete;
    bool readerWaited() const { return waited_; }

private:
    QByteArray path_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> waited_{false};
    std::thread thread_;
};

} // namespace tilemint::testing
