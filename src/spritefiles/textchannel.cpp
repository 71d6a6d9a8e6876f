#include "spritefiles/textchannel.h"

#include "spritefiles/filewrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tilemint {

bool FieldReader::ReadField(QByteArray &field) {
    const qsizetype start = pos_;
    qsizetype end = 0;
    if (!SkipField(&end))
        return false;
    field = data_.mid(start, end - start);
    return true;
}

bool FieldReader::SkipField(qsizetype *fieldEnd) {
    if (AtEnd())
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
    while (reader.ReadField(field))
        fields.append(field);
    return fields;
}

QList<QByteArray> firstFields(const QByteArray &data, qsizetype limit) {
    QList<QByteArray> fields;
    FieldReader reader(data);
    QByteArray field;
    while (fields.size() < limit && reader.ReadField(field))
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

void PrintLine(QByteArray &out, const QByteArray &text) {
    out.append(text);
    out.append("\r\n", 2);
}

namespace {
// Opens a regular file for reading; the error says why it cannot be read.
QString openForReading(const QString &path, QFile &file) {
    if (path.isEmpty())
        return QStringLiteral("empty path");
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("%1: no such file").arg(path);
    if (!info.isFile())
        return QStringLiteral("%1: not a file").arg(path);
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("%1: %2").arg(path, file.errorString());
    return QString();
}
} // namespace

Result<QByteArray> readTextFile(const QString &path, qint64 maxBytes) {
    using R = Result<QByteArray>;
    const QFileInfo info(path);
    if (info.isFile() && info.size() > maxBytes)
        return R::failure(QStringLiteral("%1: larger than %2 bytes").arg(path).arg(maxBytes));
    QFile file;
    if (const QString error = openForReading(path, file); !error.isEmpty())
        return R::failure(error);
    // Read in pieces up to one byte past the limit: memory follows the file's real
    // size (not the limit), and a file that grew since it was measured costs no more
    // than the limit.
    QByteArray data;
    data.reserve(file.size());
    char piece[64 * 1024];
    for (;;) {
        const qint64 n = file.read(piece, qMin<qint64>(sizeof piece, maxBytes + 1 - data.size()));
        if (n < 0)
            return R::failure(QStringLiteral("%1: %2").arg(path, file.errorString()));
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

Result<QByteArray> readFirstFields(const QString &path, int count, qint64 maxBytes) {
    using R = Result<QByteArray>;
    QFile file;
    if (const QString error = openForReading(path, file); !error.isEmpty())
        return R::failure(error);
    QByteArray data;
    data.reserve(qMin(file.size(), maxBytes));
    DelimiterScan scan;
    char piece[4096];
    while (data.size() < maxBytes) {
        const qint64 n = file.read(piece, qMin<qint64>(sizeof piece, maxBytes - data.size()));
        if (n < 0)
            return R::failure(QStringLiteral("%1: %2").arg(path, file.errorString()));
        if (n == 0)
            break;
        data.append(piece, n);
        const qsizetype end = scan.scan(data, count);
        if (end >= 0) {
            data.truncate(end);
            break;
        }
    }
    return data;
}

bool writeTextFile(const QString &path, const QByteArray &text, QString *error) {
    const QString why = writeFileWhole(path, text);
    if (!why.isEmpty() && error)
        *error = why;
    return why.isEmpty();
}

Result<qint64> FileLength(const QString &path) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return Result<qint64>::failure(QStringLiteral("%1: no such file").arg(path));
    return info.size();
}

Result<qint16> sepColors::linesOf(const QString &file) {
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
