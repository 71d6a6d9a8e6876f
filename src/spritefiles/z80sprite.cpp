#include "spritefiles/z80sprite.h"

#include "spritefiles/spritecode.h"
#include "spritefiles/textchannel.h"

namespace tilemint {

QString z80RowPrefix(int sw) {
    if (sw < 9)
        return QStringLiteral(" .db %");
    if (sw < 17)
        return QStringLiteral(" .dw %");
    return QStringLiteral(" .dd %");
}

QByteArray writeZ80(const Sprite &sprite, const OutputSettings &settings) {
    return buildSpriteCode(sprite, OutputMode::Z80, {}, settings).text();
}

namespace {
// The digits of a row: everything after its first "%", or the whole row without one.
QByteArray digitsOf(const QByteArray &row) {
    const qsizetype percent = row.indexOf('%');
    return percent < 0 ? row : row.mid(percent + 1);
}
} // namespace

namespace {
// The width N of a "; width N" comment line, or 0 when the line is none.
int widthComment(const QByteArray &line) {
    const QByteArray t = line.trimmed();
    if (!t.startsWith("; width "))
        return 0;
    bool ok = false;
    const int n = t.mid(8).trimmed().toInt(&ok);
    return ok && n > 0 ? n : -1;
}

// A file with the width comment: every line holding "%" is a row.
Result<Z80Sprite> parseZ80Lines(const QByteArray &data, int width) {
    using R = Result<Z80Sprite>;
    if (width < 1 || width > 20)
        return R::failure(QStringLiteral("line 2: width %1 is outside 1..20").arg(width));
    Z80Sprite sprite;
    sprite.width = width;
    const QList<QByteArray> lines = data.split('\n');
    for (qsizetype i = 2; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        const qsizetype comment = line.indexOf(';');
        if (comment >= 0)
            line.truncate(comment);
        if (!line.contains('%'))
            continue;
        if (sprite.height == 20)
            return R::failure(QStringLiteral("line %1: more than 20 rows").arg(i + 1));
        QByteArray digits;
        for (const QByteArray &part : line.split(',')) {
            const qsizetype percent = part.indexOf('%');
            if (percent < 0)
                continue;
            for (qsizetype k = percent + 1; k < part.size() && (part[k] == '0' || part[k] == '1');
                 ++k)
                digits.append(part[k]);
        }
        // A row holds a digit for every cell; what a whole byte adds past the width is
        // padding, which the writer leaves 0. Anything else is a file changed since, read
        // wrongly if it were read at all.
        if (digits.size() < width)
            return R::failure(QStringLiteral("line %1: %2 digits for a width of %3")
                                  .arg(i + 1)
                                  .arg(digits.size())
                                  .arg(width));
        if (digits.indexOf('1', width) >= 0)
            return R::failure(
                QStringLiteral("line %1: a bit past the width of %2 is set").arg(i + 1).arg(width));
        for (int c = 0; c < width; ++c)
            sprite.painted.push_back(digits[c] == '1');
        ++sprite.height;
    }
    if (sprite.height == 0)
        return R::failure(QStringLiteral("no row holds %-digits"));
    return sprite;
}
} // namespace

namespace {
// The width of the "; width N" comment on the second line, 0 without one. Only the
// second line decides; a classic file's second line is its first row.
int secondLineWidth(const QByteArray &data) {
    const qsizetype end1 = data.indexOf('\n');
    if (end1 < 0)
        return 0;
    const qsizetype end2 = data.indexOf('\n', end1 + 1);
    return widthComment(data.mid(end1 + 1, end2 < 0 ? -1 : end2 - end1 - 1));
}
} // namespace

bool hasZ80WidthLine(const QByteArray &data) {
    return secondLineWidth(data) != 0;
}

namespace {
// A row of a file without a width line, as the classic writer writes it: " .db %",
// " .dw %" or " .dd %" and one digit per cell, one row to a line. A row that another
// writer's setting makes (several bytes, another directive, a label) comes with a
// "; width N" line on line 2; without it the row would be read as another sprite.
QString classicRowFault(const QByteArray &row, int line, bool sameLine) {
    if (sameLine)
        return QStringLiteral("line %1: several values in one row need a \"; width N\" line "
                              "on line 2")
            .arg(line);
    const qsizetype percent = row.indexOf('%');
    if (percent < 0) {
        // Digits alone are a row; a label or any other text is not.
        for (const char c : row.trimmed()) {
            if (c != '0' && c != '1')
                return QStringLiteral("line %1 holds no %-digits").arg(line);
        }
        return QString();
    }
    const QByteArray directive = row.left(percent).trimmed().toLower();
    if (directive != ".db" && directive != ".dw" && directive != ".dd")
        return QStringLiteral("line %1: rows written with \"%2\" need a \"; width N\" line on "
                              "line 2")
            .arg(line)
            .arg(QString::fromLatin1(row.left(percent).trimmed()));
    return QString();
}
} // namespace

Result<Z80Sprite> parseZ80(const QByteArray &data) {
    using R = Result<Z80Sprite>;
    if (const int width = secondLineWidth(data))
        return parseZ80Lines(data, width);
    // The header and at most 20 rows are kept; one field more already makes the file
    // too high, so nothing after it is looked at.
    FieldReader reader(data);
    // The header line is not tested: the first field is skipped whatever it says.
    if (!reader.SkipField())
        return R::failure(
            QStringLiteral("an empty file; a header and at least one row are needed"));
    QList<QByteArray> rows;
    int lastLine = 0;
    QByteArray field;
    while (rows.size() <= 20) {
        const int line = reader.line();
        if (!reader.readField(field))
            break;
        if (const QString fault = classicRowFault(field, line, line == lastLine); !fault.isEmpty())
            return R::failure(fault);
        lastLine = line;
        rows.append(field);
    }
    if (rows.isEmpty())
        return R::failure(QStringLiteral("line 2: no row follows the header line"));
    const qsizetype width = digitsOf(rows[0].trimmed()).size();
    const qsizetype height = rows.size();
    if (width < 1 || width > 20)
        return R::failure(QStringLiteral("line 2: width %1 is outside 1..20").arg(width));
    if (height > 20)
        return R::failure(QStringLiteral("more than 20 rows"));

    Z80Sprite sprite;
    sprite.width = static_cast<int>(width);
    sprite.height = static_cast<int>(height);
    sprite.painted.assign(static_cast<size_t>(width * height), false);
    for (int r = 0; r < sprite.height; ++r) {
        // Later rows are not trimmed.
        const QByteArray digits = digitsOf(rows[r]);
        for (int c = 0; c < sprite.width; ++c) {
            if (c < digits.size() && digits[c] == '1')
                sprite.painted[static_cast<size_t>(r * sprite.width + c)] = true;
        }
    }
    return sprite;
}

Sprite spriteOfZ80(const Z80Sprite &z80, Sprite base) {
    base.mode = OutputMode::Z80;
    base.drawColor = kBlack;
    base.background = kWhite;
    Sprite s = resizedSprite(clearedSprite(base), z80.width, z80.height);
    for (int r = 0; r < z80.height; ++r) {
        for (int c = 0; c < z80.width; ++c) {
            if (z80.isPainted(r, c))
                s.at(r, c) = CellState{quint8(kSolid), quint8(kBlack)};
        }
    }
    return s;
}

} // namespace tilemint
