#pragma once

// The text channel: every file the program reads or writes is plain text, read field
// by field and written line by line. This sits at the bottom of the program: it uses
// nothing else of ours, so both the sprite formats and the palette files build on it.

#include "spritefiles/result.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <limits>

namespace tilemint {

// No file the program reads legitimately comes near this; larger files are refused
// before they are read.
constexpr qint64 kMaxTextFileBytes = 4 * 1024 * 1024;

// Reads fields from text held in memory. A field ends at a comma or at the end of its
// line; the delimiter is consumed and spaces inside a field belong to it. Lines may
// end with CR LF, LF or a lone CR. The last line counts whether or not a line end
// follows it, so a file of n lines without commas holds exactly n fields. A UTF-8
// byte-order mark at the very start, as some editors put there, is not part of the
// first field.
class FieldReader {
public:
    explicit FieldReader(QByteArray data) : data_(std::move(data)) {
        if (data_.startsWith(kByteOrderMark))
            pos_ = 3;
    }
    static constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

    // True when no field is left.
    bool atEnd() const { return pos_ >= data_.size(); }

    // The next field; false (and field untouched) when none is left.
    bool readField(QByteArray &field);
    // Passes over the next field without copying it; false when none is left. fieldEnd,
    // when given, receives where the field's text ends.
    bool SkipField(qsizetype *fieldEnd = nullptr);

    // The line number (from 1) of the field that the next readField returns.
    int line() const { return line_; }

    // Where in the text the field that the next readField returns begins.
    qsizetype position() const { return pos_; }

private:
    QByteArray data_;
    qsizetype pos_ = 0;
    int line_ = 1;
};

// Every field of the text, in order.
QList<QByteArray> readAllFields(const QByteArray &data);

// The first fields of the text, at most limit of them; nothing after them is read.
QList<QByteArray> firstFields(const QByteArray &data, qsizetype limit);

// Number of fields of the text, as FieldReader counts them; the count stops once it
// passes limit, so a huge text costs no more than limit + 1 fields.
qsizetype countFields(const QByteArray &data,
                      qsizetype limit = std::numeric_limits<qsizetype>::max() - 1);

// Appends the text and CR LF.
void appendLine(QByteArray &out, const QByteArray &text);
inline void appendLine(QByteArray &out, const QString &text) {
    appendLine(out, text.toLatin1());
}

// Opens the file at path for reading when it is a regular file (a symbolic link counts
// as what it points to). Anything else is refused at once, before a read could wait: a
// FIFO, a folder, a device, a socket. Returns an empty string, or why the file cannot be
// read, without its path: "no such file", "a FIFO, not a regular file", the system's
// reason ("Permission denied", "Too many levels of symbolic links"), or "not a valid UTF-8
// name" for a file that exists under a name whose bytes are no UTF-8 (Qt takes every name
// for UTF-8, so such a path as a QString no longer names it). Every reader opens its
// files through this.
QString openRegularFile(const QString &path, QFile &file);

// Reads a whole file; fails when it is missing, unreadable, not a regular file or
// larger than maxBytes. The error names the path: "PATH: REASON".
Result<QByteArray> readTextFile(const QString &path, qint64 maxBytes = kMaxTextFileBytes);

// Where the first count fields of the text end: just after the character that ends
// the count-th field (the comma, the LF, or the CR, also the CR of a CR LF), or -1
// when fewer fields of the text end in such a character. The text up to there holds
// exactly those fields.
qsizetype endOfFields(const QByteArray &data, int count);

// Reads a file from its start up to the end of its first count fields, or its first
// atLeast bytes where that is further, and no further; at most maxBytes of it. Fails like
// readTextFile when the file is missing, unreadable or not a regular file, but not for
// its size: the fields are all that is read.
Result<QByteArray> readFirstFields(const QString &path, int count,
                                   qint64 maxBytes = kMaxTextFileBytes, qint64 atLeast = 0);

// Writes a whole file or nothing: the text goes to a temporary file beside the target
// that replaces the target only when everything was written. On failure the target is
// as it was and error (if given) says why.
bool writeTextFile(const QString &path, const QByteArray &text, QString *error = nullptr);

// Size of a file in bytes; fails when it does not exist.
Result<qint64> fileLength(const QString &path);

// Counts the fields of a file. The readers take the count as the number of lines of a
// file that the program wrote itself.
class FieldCounter {
public:
    // The running count; every count starts from 0 and leaves its result here.
    qint16 length = 0;

    // The number of fields of the file. Fails when the file cannot be read or holds
    // more than 32,767 fields.
    Result<qint16> countLines(const QString &file);
};

// Joins a folder and a file name with the platform's separator.
QString joinPath(const QString &folder, const QString &name);

} // namespace tilemint
