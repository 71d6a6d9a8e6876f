// The field reader and the line counter on arbitrary bytes: no crash, the counts agree
// with each other, and a file read back from disk is the bytes that were written.
#include "fuzzsupport.h"
#include "spritefiles/textchannel.h"

using namespace tilemint;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes = fuzz::bytesOf(data, size);
    const QList<QByteArray> fields = readAllFields(bytes);
    FUZZ_CHECK(fields.size() == countFields(bytes));
    // No field holds a delimiter, and the fields never hold more bytes than the input.
    qsizetype total = 0;
    for (const QByteArray &f : fields) {
        FUZZ_CHECK(!f.contains(',') && !f.contains('\n') && !f.contains('\r'));
        total += f.size();
    }
    FUZZ_CHECK(total <= bytes.size());
    // Printing the fields as lines and reading them back gives the same fields.
    QByteArray printed;
    for (const QByteArray &f : fields)
        appendLine(printed, f);
    const QList<QByteArray> again = readAllFields(printed);
    if (again != fields) {
        // An empty last field cannot survive: a final empty line after CR LF is not a
        // field. Nor can a byte-order mark that begins the first field (after one
        // that began the text): at the start of a file it is no part of a field.
        const bool lastEmpty = again.size() + 1 == fields.size() && fields.last().isEmpty();
        const bool leadingMark = fields.first().startsWith(FieldReader::kByteOrderMark);
        FUZZ_CHECK(lastEmpty || leadingMark);
    }

    // The same bytes as a file: the line counter counts the fields the reader makes,
    // and the file reader gives the bytes back or refuses a file over its limit.
    const QString path = fuzz::scratchFile(QStringLiteral("text"), bytes);
    FieldCounter counter;
    const Result<qint16> lines = counter.countLines(path);
    if (fields.size() > 32767) {
        FUZZ_CHECK(!lines);
    } else {
        FUZZ_CHECK(lines && *lines == fields.size() && counter.length == *lines);
    }
    const qint64 limit = size == 0 ? 0 : qint64(data[0]) * 8;
    const Result<QByteArray> read = readTextFile(path, limit);
    if (bytes.size() > limit) {
        FUZZ_CHECK(!read);
    } else {
        FUZZ_CHECK(read && *read == bytes);
    }
    // The first fields alone: the text up to their end holds exactly those fields, and
    // reading a file's first fields reads that much of it (or up to a limit) and no more.
    const int count = size < 2 ? 1 : 1 + data[1] % 4;
    const qsizetype end = endOfFields(bytes, count);
    if (end >= 0) {
        FUZZ_CHECK(fields.size() >= count);
        FUZZ_CHECK(readAllFields(bytes.left(end)) == fields.mid(0, count));
    } else {
        FUZZ_CHECK(fields.size() <= count);
    }
    const qint64 firstLimit = size < 3 ? 1 : 1 + data[2];
    const Result<QByteArray> first = readFirstFields(path, count, firstLimit);
    FUZZ_CHECK(first);
    FUZZ_CHECK(*first == bytes.left(end >= 0 ? qMin<qint64>(end, firstLimit)
                                             : qMin<qint64>(size, firstLimit)));
    const Result<qint64> length = fileLength(path);
    FUZZ_CHECK(length && *length == bytes.size());
    return 0;
}
