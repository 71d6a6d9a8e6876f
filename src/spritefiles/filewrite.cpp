#include "spritefiles/filewrite.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tilemint {

namespace {

QString systemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

QString failure(const QString &path, const QString &why) {
    return QStringLiteral("%1: %2").arg(path, why);
}

QByteArray folderOf(const QByteArray &path) {
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    if (slash == 0)
        return QByteArrayLiteral("/");
    return path.left(slash);
}

QByteArray nameOf(const QByteArray &path) {
    return path.mid(path.lastIndexOf('/') + 1);
}

// Writes all of data to fd; false with errno set on failure. A write cut short by a
// size limit or a full disk ends in an error at the next call.
bool writeAll(int fd, const QByteArray &data, off_t at = -1) {
    const char *p = data.constData();
    qsizetype left = data.size();
    off_t offset = at;
    while (left > 0) {
        const ssize_t n =
            offset >= 0 ? ::pwrite(fd, p, size_t(left), offset) : ::write(fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        p += n;
        left -= n;
        if (offset >= 0)
            offset += n;
    }
    return true;
}

bool readAll(int fd, QByteArray *out) {
    out->clear();
    char piece[65536];
    for (;;) {
        const ssize_t n = ::read(fd, piece, sizeof piece);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            return true;
        out->append(piece, n);
    }
}

// Closes fd, reporting a failed close (a deferred write error on some file systems).
bool closeChecked(int fd) {
    return ::close(fd) == 0 || errno == EINTR;
}

mode_t currentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// One file of a write, from its checks to its place.
class Target {
public:
    Target(const QString &path, const QByteArray &bytes, SpecialTarget special)
        : path_(path), bytes_(bytes), special_(special) {}

    ~Target() { dropTemporary(); }

    // Checks the target and writes the bytes aside; an error text on failure, when the
    // target is untouched.
    QString prepare() {
        if (path_.isEmpty())
            return QStringLiteral("no file name given");
        // A device or a pipe is taken as the system opens it, through every link (the
        // links of /proc name no path: /dev/stdout leads to "pipe:[…]").
        struct stat st {};
        const QByteArray given = QFile::encodeName(path_);
        if (::stat(given.constData(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
            native_ = given;
            if (special_ == SpecialTarget::Stream &&
                (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode))) {
                kind_ = Kind::Stream;
                return QString();
            }
            return failure(path_, QStringLiteral("not a regular file"));
        }
        native_ = QFile::encodeName(resolvedWriteTarget(path_));
        if (::lstat(native_.constData(), &st) != 0) {
            if (errno != ENOENT)
                return failure(path_, systemReason(errno));
            struct stat folder {};
            if (::stat(folderOf(native_).constData(), &folder) != 0 || !S_ISDIR(folder.st_mode))
                return failure(path_, QStringLiteral("the folder does not exist"));
            kind_ = Kind::New;
        } else if (S_ISDIR(st.st_mode)) {
            return failure(path_, QStringLiteral("is a folder"));
        } else if (S_ISLNK(st.st_mode)) {
            return failure(path_, systemReason(ELOOP));
        } else if (!S_ISREG(st.st_mode)) {
            return failure(path_, QStringLiteral("not a regular file"));
        } else {
            kind_ = Kind::Regular;
            old_ = st;
            if (::access(native_.constData(), W_OK) != 0)
                return failure(path_, systemReason(errno));
            // The old bytes, to put back should a later file of the set fail.
            const int fd = ::open(native_.constData(), O_RDONLY | O_CLOEXEC);
            if (fd >= 0) {
                oldKnown_ = readAll(fd, &oldBytes_);
                ::close(fd);
            }
        }
        // The temporary file is hidden and named after the target, its name cut so that
        // a name near the system's limit still leaves room for the random part.
        QByteArray pattern = folderOf(native_) + QByteArrayLiteral("/.") +
                             nameOf(native_).left(200) + QByteArrayLiteral(".XXXXXX");
        const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (fd < 0) {
            const int why = errno;
            // A folder that allows no new file still lets an existing file be rewritten.
            if (kind_ == Kind::Regular && oldKnown_ &&
                (why == EACCES || why == EPERM || why == EROFS)) {
                inPlace_ = true;
                return QString();
            }
            return failure(path_, systemReason(why));
        }
        temporary_ = pattern;
        const mode_t mode =
            kind_ == Kind::Regular ? (old_.st_mode & 07777) : (0666 & ~currentUmask());
        if (kind_ == Kind::Regular && ::geteuid() == 0) {
            // Best effort: the file keeps its owner when root replaces it.
            [[maybe_unused]] const int ignored = ::fchown(fd, old_.st_uid, old_.st_gid);
        }
        if (!writeAll(fd, bytes_) || ::fchmod(fd, mode) != 0 || ::fsync(fd) != 0) {
            const int why = errno;
            ::close(fd);
            dropTemporary();
            return failure(path_, systemReason(why));
        }
        if (!closeChecked(fd)) {
            const int why = errno;
            dropTemporary();
            return failure(path_, systemReason(why));
        }
        return QString();
    }

    // Puts the prepared bytes in place; an error text on failure, when the target still
    // holds its old bytes (a stream excepted: what it took is gone).
    QString commit() {
        switch (kind_) {
        case Kind::Stream:
            return stream();
        case Kind::New:
        case Kind::Regular:
            if (inPlace_)
                return rewriteInPlace();
            if (::rename(temporary_.constData(), native_.constData()) != 0) {
                const int why = errno;
                dropTemporary();
                return failure(path_, systemReason(why));
            }
            temporary_.clear();
            committed_ = true;
            syncFolder();
            return QString();
        }
        return QString();
    }

    // Takes back a commit: the old bytes written again, or the new file removed.
    // Best effort: the write has failed already.
    void putBack() {
        if (!committed_)
            return;
        if (kind_ == Kind::New) {
            ::unlink(native_.constData());
        } else if (kind_ == Kind::Regular && oldKnown_) {
            Target again(QFile::decodeName(native_), oldBytes_, SpecialTarget::Refuse);
            if (again.prepare().isEmpty())
                again.commit();
        }
        committed_ = false;
    }

    QByteArray folder() const { return folderOf(native_); }
    const QByteArray &native() const { return native_; }

private:
    enum class Kind { New, Regular, Stream };

    void dropTemporary() {
        if (!temporary_.isEmpty())
            ::unlink(temporary_.constData());
        temporary_.clear();
    }

    void syncFolder() {
        const int fd = ::open(folder().constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0) {
            ::fsync(fd);
            ::close(fd);
        }
    }

    // Writes over the old bytes without cutting the file first, so that the blocks it
    // has stay its own: should the new bytes not fit, the old ones are written back over
    // them and the file cut to its old length.
    QString rewriteInPlace() {
        const int fd = ::open(native_.constData(), O_WRONLY | O_CLOEXEC);
        if (fd < 0)
            return failure(path_, systemReason(errno));
        if (!writeAll(fd, bytes_, 0) || ::ftruncate(fd, off_t(bytes_.size())) != 0 ||
            ::fsync(fd) != 0) {
            const int why = errno;
            if (writeAll(fd, oldBytes_, 0)) [[maybe_unused]]
                const int ignored = ::ftruncate(fd, off_t(oldBytes_.size()));
            ::fsync(fd);
            ::close(fd);
            return failure(path_, systemReason(why));
        }
        if (!closeChecked(fd))
            return failure(path_, systemReason(errno));
        committed_ = true;
        return QString();
    }

    QString stream() {
        const int fd = ::open(native_.constData(), O_WRONLY | O_CLOEXEC);
        if (fd < 0)
            return failure(path_, systemReason(errno));
        if (!writeAll(fd, bytes_)) {
            const int why = errno;
            ::close(fd);
            return failure(path_, systemReason(why));
        }
        if (!closeChecked(fd))
            return failure(path_, systemReason(errno));
        return QString();
    }

    QString path_;
    QByteArray bytes_;
    SpecialTarget special_;
    QByteArray native_;
    Kind kind_ = Kind::New;
    struct stat old_ {};
    QByteArray oldBytes_;
    bool oldKnown_ = false;
    QByteArray temporary_;
    bool inPlace_ = false;
    bool committed_ = false;
};

// Exclusive locks on folders, held until destroyed; taken in one order, so two writers
// of overlapping sets cannot wait for each other.
class FolderLocks {
public:
    explicit FolderLocks(std::vector<QByteArray> folders) {
        std::sort(folders.begin(), folders.end());
        folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
        for (const QByteArray &folder : folders) {
            const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (fd < 0)
                continue; // a folder that cannot be opened cannot be written either
            while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
            }
            fds_.push_back(fd);
        }
    }
    ~FolderLocks() {
        for (const int fd : fds_)
            ::close(fd);
    }
    FolderLocks(const FolderLocks &) = delete;
    FolderLocks &operator=(const FolderLocks &) = delete;

private:
    std::vector<int> fds_;
};

} // namespace

QString resolvedWriteTarget(const QString &path) {
    QByteArray current = QFile::encodeName(path);
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(current.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            break;
        QByteArray link(4096, '\0');
        const ssize_t n = ::readlink(current.constData(), link.data(), size_t(link.size()));
        if (n <= 0 || n >= link.size())
            break;
        link.truncate(n);
        current = link.startsWith('/') ? link : folderOf(current) + '/' + link;
    }
    return QFile::decodeName(current);
}

QString writeFileSet(const std::vector<FileWrite> &files, SpecialTarget special,
                     const std::function<void(int)> &beforeCommit) {
    std::vector<std::unique_ptr<Target>> targets;
    std::vector<QByteArray> folders;
    for (const FileWrite &f : files) {
        targets.push_back(std::make_unique<Target>(f.path, f.bytes, special));
        folders.push_back(folderOf(QFile::encodeName(
            resolvedWriteTarget(f.path.isEmpty() ? QStringLiteral(".") : f.path))));
    }
    const FolderLocks locks(folders);
    for (const auto &t : targets) {
        const QString error = t->prepare();
        if (!error.isEmpty())
            return error; // the temporary files go with their targets
    }
    for (size_t k = 0; k < targets.size(); ++k) {
        if (beforeCommit)
            beforeCommit(int(k));
        const QString error = targets[k]->commit();
        if (!error.isEmpty()) {
            for (size_t j = 0; j < k; ++j)
                targets[j]->putBack();
            return error;
        }
    }
    return QString();
}

QString writeFileWhole(const QString &path, const QByteArray &bytes, SpecialTarget special) {
    return writeFileSet({FileWrite{path, bytes}}, special);
}

} // namespace tilemint
