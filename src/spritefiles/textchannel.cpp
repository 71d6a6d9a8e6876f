#include "spritefiles/textchannel.h"

#include "spritefiles/filewrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tilemint {

bool FieldReader::readField(QByteArray &field) {
    const qsizetype start = pos_;
    qsizetype end = 0;
    if (!SkipField(&end))
        return false;
    field = data_.mid(start, end - start);
    return true;
}

bool FieldReader::SkipField(qsizetype *fieldEnd) {
    if (atEnd())
        return false;
    const qsizetype n = data_.size();
    const char *d = data_.constData();
    qsizetype end = pos_;
    while (end < n && d[end] != ',' && d[end] != '\n' && d[end] != '\r')
        ++end;
    if (fieldEnd)
        *fieldEnd = end;
    if (end >= n) {
        pos_ = n;
    } else if (d[end] == ',') {
        pos_ = end + 1;
    } else {
        // A line end: CR LF, LF or a lone CR.
        pos_ = end + 1;
        if (d[end] == '\r' && pos_ < n && d[pos_] == '\n')
            ++pos_;
        ++line_;
    }
    return true;
}

QList<QByteArray> readAllFields(const QByteArray &data) {
    QList<QByteArray> fields;
    FieldReader reader(data);
    QByteArray field;
    while (reader.readField(field))
        fields.append(field);
    return fields;
}

QList<QByteArray> firstFields(const QByteArray &data, qsizetype limit) {
    QList<QByteArray> fields;
    FieldReader reader(data);
    QByteArray field;
    while (fields.size() < limit && reader.readField(field))
        fields.append(field);
    return fields;
}

qsizetype countFields(const QByteArray &data, qsizetype limit) {
    qsizetype count = 0;
    FieldReader reader(data);
    while (count <= limit && reader.SkipField())
        ++count;
    return count;
}

void appendLine(QByteArray &out, const QByteArray &text) {
    out.append(text);
    out.append("\r\n", 2);
}

namespace {

// Whether Qt's name for the bytes gives the same bytes back.
bool isUtf8Name(const QByteArray &bytes) {
    return QFile::encodeName(QFile::decodeName(bytes)) == bytes;
}

// Whether path names an existing file through a folder or file name whose bytes are no
// UTF-8: Qt makes such bytes U+FFFD, so every part holding one is looked up among the
// entries of its folder by what Qt makes of their names.
bool namesUndecodableFile(const QString &path) {
    if (!path.contains(QChar(QChar::ReplacementCharacter)))
        return false;
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QByteArray raw = path.startsWith(QLatin1Char('/')) ? QByteArray("/") : QByteArray();
    bool undecodable = false;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        QByteArray name = QFile::encodeName(parts[i]);
        if (parts[i].contains(QChar(QChar::ReplacementCharacter))) {
            name.clear();
            DIR *folder = ::opendir(raw.isEmpty() ? "." : raw.constData());
            if (!folder)
                return false;
            while (const dirent *entry = ::readdir(folder)) {
                const QByteArray entryName(entry->d_name);
                if (!isUtf8Name(entryName) && QFile::decodeName(entryName) == parts[i]) {
                    name = entryName;
                    break;
                }
            }
            ::closedir(folder);
            if (name.isEmpty())
                return false;
            undecodable = true;
        }
        raw += name;
        if (i + 1 < parts.size())
            raw += '/';
    }
    struct stat st;
    return undecodable && ::lstat(raw.constData(), &st) == 0;
}

// The reason the system gave for path, as the readers word it.
QString systemReason(int error, const QString &path) {
    if (error == ENOENT) {
        return namesUndecodableFile(path) ? QStringLiteral("not a valid UTF-8 name")
                                          : QStringLiteral("no such file");
    }
    return qt_error_string(error);
}

QString notRegular(mode_t mode) {
    if (S_ISDIR(mode))
        return QStringLiteral("a folder, not a regular file");
    if (S_ISFIFO(mode))
        return QStringLiteral("a FIFO, not a regular file");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("a device, not a regular file");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket, not a regular file");
    return QStringLiteral("not a regular file");
}

// The reading functions' error: the path and the reason.
QString named(const QString &path, const QString &reason) {
    return QStringLiteral("%1: %2").arg(path, reason);
}

} // namespace

QString openRegularFile(const QString &path, QFile &file) {
    if (path.isEmpty())
        return QStringLiteral("empty path");
    const QByteArray name = QFile::encodeName(path);
    // What the name is, before anything is opened: opening a FIFO for reading waits
    // for a writer, and opening a device may do more than a look.
    struct stat st;
    if (::stat(name.constData(), &st) != 0)
        return systemReason(errno, path);
    if (!S_ISREG(st.st_mode))
        return notRegular(st.st_mode);
    // Without waiting, should the name have become a FIFO since; what was opened is
    // looked at again.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return systemReason(errno, path);
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const QString why = S_ISREG(st.st_mode) ? qt_error_string(errno) : notRegular(st.st_mode);
        ::close(fd);
        return why;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return file.errorString();
    }
    return QString();
}

Result<QByteArray> readTextFile(const QString &path, qint64 maxBytes) {
    using R = Result<QByteArray>;
    QFile file;
    if (const QString why = openRegularFile(path, file); !why.isEmpty())
        return R::failure(named(path, why));
    if (file.size() > maxBytes)
        return R::failure(QStringLiteral("%1: larger than %2 bytes").arg(path).arg(maxBytes));
    // Read in pieces up to one byte past the limit: memory follows the file's real
    // size (not the limit), and a file that grew since it was measured costs no more
    // than the limit.
    QByteArray data;
    data.reserve(file.size());
    char piece[64 * 1024];
    for (;;) {
        const qint64 n = file.read(piece, qMin<qint64>(sizeof piece, maxBytes + 1 - data.size()));
        if (n < 0)
            return R::failure(named(path, file.errorString()));
        if (n == 0)
            break;
        data.append(piece, n);
        if (data.size() > maxBytes)
            return R::failure(QStringLiteral("%1: larger than %2 bytes").arg(path).arg(maxBytes));
    }
    return data;
}

namespace {
// Scans text for field delimiters, piece by piece; a CR LF split between two pieces
// still counts once.
class DelimiterScan {
public:
    // Scans data from where the last call stopped; the position just after the
    // count-th delimiter, or -1 when there are fewer.
    qsizetype scan(const QByteArray &data, int count) {
        for (; pos_ < data.size(); ++pos_) {
            const char c = data.at(pos_);
            const bool crlf = c == '\n' && afterCr_;
            afterCr_ = c == '\r';
            if (crlf || (c != ',' && c != '\n' && c != '\r'))
                continue;
            if (++found_ == count)
                return ++pos_;
        }
        return -1;
    }

private:
    qsizetype pos_ = 0;
    int found_ = 0;
    bool afterCr_ = false;
};
} // namespace

qsizetype endOfFields(const QByteArray &data, int count) {
    return count <= 0 ? 0 : DelimiterScan().scan(data, count);
}

Result<QByteArray> readFirstFields(const QString &path, int count, qint64 maxBytes,
                                   qint64 atLeast) {
    using R = Result<QByteArray>;
    QFile file;
    if (const QString why = openRegularFile(path, file); !why.isEmpty())
        return R::failure(named(path, why));
    QByteArray data;
    data.reserve(qMin(file.size(), maxBytes));
    DelimiterScan scan;
    qsizetype end = -1;
    char piece[4096];
    while (data.size() < maxBytes) {
        const qint64 n = file.read(piece, qMin<qint64>(sizeof piece, maxBytes - data.size()));
        if (n < 0)
            return R::failure(named(path, file.errorString()));
        if (n == 0)
            break;
        data.append(piece, n);
        if (end < 0)
            end = scan.scan(data, count);
        if (end >= 0 && data.size() >= atLeast)
            break;
    }
    if (end >= 0)
        data.truncate(qMax<qint64>(end, qMin<qint64>(data.size(), atLeast)));
    return data;
}

bool writeTextFile(const QString &path, const QByteArray &text, QString *error) {
    const QString why = writeFileWhole(path, text);
    if (!why.isEmpty() && error)
        *error = why;
    return why.isEmpty();
}

Result<qint64> fileLength(const QString &path) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return Result<qint64>::failure(QStringLiteral("%1: no such file").arg(path));
    return info.size();
}

Result<qint16> FieldCounter::countLines(const QString &file) {
    length = 0;
    const Result<QByteArray> data = readTextFile(file);
    if (!data)
        return Result<qint16>::failure(data.error());
    const qsizetype count = countFields(*data, 32767);
    if (count > 32767)
        return Result<qint16>::failure(QStringLiteral("%1: more than 32767 fields").arg(file));
    length = static_cast<qint16>(count);
    return length;
}

QString joinPath(const QString &folder, const QString &name) {
    if (folder.isEmpty())
        return name;
    return QDir(folder).filePath(name);
}

} // namespace tilemint
