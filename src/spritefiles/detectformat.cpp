/*
 * Works out what kind of input a file is from its first bytes and its first two fields alone.
 * detectInputKind tries three tests in a fixed order, and the first match wins: marker lines on
 * the first field, image signatures on the raw head, then the shape of a sprite row in the second
 * field. detectFormat and rowKind share the same "[]" / ".d" split, so a second field is only
 * checked against the row pattern of the mode it would be taken for. inputKind reads the head and
 * passes a read failure on unchanged.
 */
#include "spritefiles/detectformat.h"

#include "spritefiles/textchannel.h"
#include "spritefiles/z80sprite.h"

#include <QRegularExpression>

namespace tilemint {

OutputMode detectFormat(const QByteArray &secondField) {
    // The tests run in this order, so a field holding both "[]" and ".d" counts as C, and a field
    // with neither (an empty one included) counts as x86.
    if (secondField.contains("[]"))
        return OutputMode::C;
    if (secondField.contains(".d"))
        return OutputMode::Z80;
    return OutputMode::X86;
}

// Only the three sprite kinds have a mode; every image kind and NotASprite give nothing.
std::optional<OutputMode> spriteModeOf(InputKind kind) {
    switch (kind) {
    case InputKind::CSprite:
        return OutputMode::C;
    case InputKind::X86Sprite:
        return OutputMode::X86;
    case InputKind::Z80Sprite:
        return OutputMode::Z80;
    default:
        return std::nullopt;
    }
}

bool isImageKind(InputKind kind) {
    switch (kind) {
    case InputKind::PngImage:
    case InputKind::GifImage:
    case InputKind::BmpImage:
    case InputKind::JpegImage:
    case InputKind::PnmImage:
    case InputKind::XbmImage:
    case InputKind::XpmImage:
        return true;
    default:
        return false;
    }
}

namespace {

std::optional<InputKind> markerKind(const QByteArray &firstField) {
    // trimmed drops blanks at both ends, so a marker with surrounding spaces or a trailing
    // carriage return still matches; any other change to its text does not.
    const QByteArray marker = firstField.trimmed();
    if (marker == "/*C Sprite (Do Not Erase Line)*/")
        return InputKind::CSprite;
    if (marker == ";x86 Sprite (Do Not Erase Line)")
        return InputKind::X86Sprite;
    if (marker == kZ80Header)
        return InputKind::Z80Sprite;
    return std::nullopt;
}

// The loop starts at the last of the four bytes and shifts each earlier byte in below it, so the
// bytes 12, 0, 0, 0 give 12. The caller must make sure at + 3 is inside data.
quint32 littleEndian32(const QByteArray &data, qsizetype at) {
    quint32 v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | quint8(data.at(at + i));
    return v;
}

// "P1".."P6", blanks and comment lines, then the width's first digit.
bool isPnm(const QByteArray &head) {
    // The three-byte check makes head[2] safe to read, and that byte must be a blank or '#', so
    // "P10" and "P6x" are refused. "P1\n# c\n3 2" reaches the '3' and gives true; running out of
    // bytes first gives false.
    if (head.size() < 3 || head[0] != 'P' || head[1] < '1' || head[1] > '6')
        return false;
    qsizetype i = 2;
    if (!QByteArray(" \t\r\n#").contains(head[i]))
        return false;
    // The scan stops at kInputHeadBytes even when head is longer.
    const qsizetype end = qMin(head.size(), kInputHeadBytes);
    while (i < end) {
        const char c = head[i];
        // A comment runs up to its newline, and the next pass of the loop skips that newline as a
        // blank.
        if (c == '#') {
            while (i < end && head[i] != '\n')
                ++i;
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++i;
        } else {
            return c >= '0' && c <= '9';
        }
    }
    return false;
}

std::optional<InputKind> imageKind(const QByteArray &head, const QByteArray &firstField) {
    if (head.startsWith("\x89PNG\r\n\x1a\n"))
        return InputKind::PngImage;
    if (head.startsWith("GIF87a") || head.startsWith("GIF89a"))
        return InputKind::GifImage;
    // "BM", then the size of the header that follows the file header at byte 14: one of
    // the sizes the BMP versions have.
    if (head.startsWith("BM") && head.size() >= 18) {
        static const quint32 kInfoHeaderSizes[] = {12, 16, 40, 52, 56, 64, 108, 124};
        const quint32 size = littleEndian32(head, 14);
        for (quint32 s : kInfoHeaderSizes) {
            if (size == s)
                return InputKind::BmpImage;
        }
    }
    if (head.startsWith("\xFF\xD8\xFF"))
        return InputKind::JpegImage;
    if (isPnm(head))
        return InputKind::PnmImage;
    // \S* may be empty, so both "#define width 8" and "#define icon_width 16" match, but "#define
    // icon_width x" does not.
    static const QRegularExpression xbm(QStringLiteral("^\\s*#define\\s+\\S*width\\s+\\d"));
    // fromLatin1 turns each byte into one character, so no byte can make the conversion fail.
    if (xbm.match(QString::fromLatin1(firstField.left(kInputHeadBytes))).hasMatch())
        return InputKind::XbmImage;
    if (head.startsWith("/* XPM */"))
        return InputKind::XpmImage;
    return std::nullopt;
}

// A file whose marker line was edited or removed: its second line, as the classic
// writers wrote it, still tells its mode (the mode it was always taken for, by
// detectFormat; other text is no longer taken for an x86 row).
std::optional<InputKind> rowKind(const QByteArray &secondField) {
    // A Z80 row is ".db", ".dw" or ".dd", then '%' and a binary digit. A C row ends in "[]", "="
    // and "{" with only blanks between them. An x86 row is "db".."dq" and a hex value written as
    // 0x…, $… or a digit-led …h.
    static const QRegularExpression z80(QStringLiteral("^\\s*\\.d[bwd]\\s*%[01]"));
    static const QRegularExpression c(QStringLiteral("\\[\\]\\s*=\\s*\\{\\s*$"));
    static const QRegularExpression x86(
        QStringLiteral("^\\s*d[bwdq]\\s+(0x[0-9A-Fa-f]|\\$[0-9A-Fa-f]|[0-9][0-9A-Fa-f]*h)"));
    // A row as those writers write it is short; a long field is none.
    if (secondField.size() > kInputHeadBytes)
        return std::nullopt;
    const QString row = QString::fromLatin1(secondField);
    // Only the pattern of the detected mode is tried, so a field containing "[]" that fails the C
    // pattern is never taken for x86.
    switch (detectFormat(secondField)) {
    case OutputMode::C:
        return c.match(row).hasMatch() ? std::optional(InputKind::CSprite) : std::nullopt;
    case OutputMode::Z80:
        return z80.match(row).hasMatch() ? std::optional(InputKind::Z80Sprite) : std::nullopt;
    case OutputMode::X86:
        return x86.match(row).hasMatch() ? std::optional(InputKind::X86Sprite) : std::nullopt;
    }
    return std::nullopt;
}

} // namespace

// A marker on the first field beats any image signature. The image test still runs when no field
// could be read, because signatures are looked for in head itself, and the row test needs both
// fields.
InputKind detectInputKind(const QByteArray &head) {
    FieldReader reader(head);
    QByteArray first;
    QByteArray second;
    const bool haveFirst = reader.readField(first);
    const bool haveSecond = haveFirst && reader.readField(second);
    if (haveFirst) {
        if (const std::optional<InputKind> kind = markerKind(first))
            return *kind;
    }
    if (const std::optional<InputKind> kind = imageKind(head, first))
        return *kind;
    if (haveSecond) {
        if (const std::optional<InputKind> kind = rowKind(second))
            return *kind;
    }
    return InputKind::NotASprite;
}

Result<QByteArray> readInputHead(const QString &path) {
    return readFirstFields(path, 2, kMaxTextFileBytes, kInputHeadBytes);
}

Result<InputKind> inputKind(const QString &path) {
    const Result<QByteArray> head = readInputHead(path);
    if (!head)
        return Result<InputKind>::failure(head.error());
    return detectInputKind(*head);
}

} // namespace tilemint
