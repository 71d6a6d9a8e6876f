#include "palette/palette.h"

#include "spritefiles/textchannel.h"

#include <QFile>
#include <QFileInfo>

#include <utility>

namespace tilemint {

const DefaultPaletteEntry kDefaultPalette[kDefaultPaletteSize] = {
    {"Black", "00"},     {"Blue", "69"},          {"Green", "70"},        {"Cyan", "0F"},
    {"Red", "27"},       {"Magenta", "0F"},       {"Yellow", "0F"},       {"White", "0F"},
    {"Gray", "0F"},      {"Light Blue", "0F"},    {"Light Green", "0F"},  {"Light Cyan", "0F"},
    {"Light Red", "0F"}, {"Light Magenta", "0F"}, {"Light Yellow", "0F"},
};

QString paletteFileName(OutputMode mode) {
    return mode == OutputMode::C ? cPaletteName() : x86PaletteName();
}

QByteArray defaultPaletteText() {
    QByteArray out;
    for (const DefaultPaletteEntry &e : kDefaultPalette) {
        PrintLine(out, QByteArray(e.name));
        PrintLine(out, QByteArray("0x") + e.digits);
    }
    return out;
}

namespace {

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

QString lineError(int line, const QString &what) {
    return QStringLiteral("line %1: %2").arg(line).arg(what);
}

} // namespace

bool isPaletteValue(const QByteArray &line) {
    if (line.size() < 3 || !line.startsWith("0x"))
        return false;
    for (qsizetype i = 2; i < line.size(); ++i) {
        if (!isHexDigit(line.at(i)))
            return false;
    }
    return true;
}

Result<QList<PalettePair>> parsePalette(const QByteArray &data) {
    using R = Result<QList<PalettePair>>;
    // One field more than the largest palette holds already refuses the file, so
    // nothing after it is read.
    const QList<QByteArray> fields = firstFields(data, 2 * kMaxPalettePairs + 1);
    if (fields.isEmpty())
        return R::failure(QStringLiteral("empty palette"));
    if (fields.size() > 2 * kMaxPalettePairs)
        return R::failure(QStringLiteral("more than %1 pairs").arg(kMaxPalettePairs));
    if (fields.size() % 2 != 0)
        return R::failure(QStringLiteral("%1 lines: a name without a value").arg(fields.size()));
    QList<PalettePair> pairs;
    for (qsizetype i = 0; i < fields.size(); i += 2) {
        const int nameLine = static_cast<int>(i) + 1;
        if (fields[i].isEmpty())
            return R::failure(lineError(nameLine, QStringLiteral("empty name")));
        if (!isPaletteValue(fields[i + 1]))
            return R::failure(
                lineError(nameLine + 1, QStringLiteral("not a value (\"0x\" and hex digits)")));
        pairs.append({fields[i], fields[i + 1]});
    }
    return pairs;
}

Result<QList<PalettePair>> readPaletteFile(const QString &path) {
    const Result<QByteArray> data = readTextFile(path);
    if (!data)
        return Result<QList<PalettePair>>::failure(data.error());
    Result<QList<PalettePair>> pairs = parsePalette(*data);
    if (!pairs)
        return Result<QList<PalettePair>>::failure(path + QStringLiteral(": ") + pairs.error());
    return pairs;
}

Result<QByteArray> ReadPaletteValue(const QString &path, int colourIndex, int lineCount) {
    using R = Result<QByteArray>;
    const Result<QList<PalettePair>> pairs = readPaletteFile(path);
    if (!pairs)
        return R::failure(pairs.error());
    if (lineCount >= 0 && pairs->size() * 2 != lineCount)
        return R::failure(
            QStringLiteral("%1: %2 lines, not %3").arg(path).arg(pairs->size() * 2).arg(lineCount));
    if (colourIndex < 0 || colourIndex >= pairs->size())
        return R::failure(
            QStringLiteral("%1: no pair for colour index %2").arg(path).arg(colourIndex));
    return pairs->at(colourIndex).value;
}

RedefinedText redefinedPaletteText(const QByteArray &data, const QByteArray &name,
                                   const QByteArray &digits, int lineCount) {
    RedefinedText out;
    const Result<QList<PalettePair>> pairs = parsePalette(data);
    if (!pairs) {
        out.error = pairs.error();
        return out;
    }
    const QList<QByteArray> fields = readAllFields(data);
    if (fields.size() != lineCount) {
        out.error = QStringLiteral("%1 lines, not %2").arg(fields.size()).arg(lineCount);
        return out;
    }
    // Every field is compared, name and value lines alike; the last match wins, and the
    // line after it is the one replaced.
    qsizetype replace = 0;
    for (qsizetype k = 0; k < fields.size(); ++k) {
        if (fields[k] == name)
            replace = k + 1;
    }
    // Only the line after a name line is a value line; anything else would put a value
    // in place of a name (or past the end) and break the file.
    if (replace == 0 || replace % 2 != 1 || replace >= fields.size()) {
        out.status = RedefineStatus::NameNotFound;
        return out;
    }
    // A byte-order mark that began the file begins it again, so the first name line
    // reads back as it was.
    if (data.startsWith(FieldReader::kByteOrderMark))
        out.text = FieldReader::kByteOrderMark;
    for (qsizetype k = 0; k < fields.size(); ++k)
        PrintLine(out.text, k == replace ? QByteArray("0x") + digits : fields[k]);
    out.status = RedefineStatus::Done;
    return out;
}

RedefineResult RedefinePaletteValue(const QString &path, const QString &name, const QString &digits,
                                    int lineCount) {
    RedefineResult result;
    const Result<QByteArray> data = readTextFile(path);
    if (!data) {
        result.error = data.error();
        return result;
    }
    const RedefinedText text =
        redefinedPaletteText(*data, name.toLatin1(), digits.toLatin1(), lineCount);
    if (text.status != RedefineStatus::Done) {
        result.status = text.status;
        result.error = text.error.isEmpty() ? QString() : path + QStringLiteral(": ") + text.error;
        return result;
    }
    if (!writeTextFile(path, text.text, &result.error)) {
        result.status = RedefineStatus::WriteFailed;
        return result;
    }
    result.status = RedefineStatus::Done;
    return result;
}

HexEntry normaliseHexEntry(const QString &entry) {
    HexEntry e;
    e.text = entry.trimmed().toUpper();
    if (e.text.isEmpty()) {
        e.status = HexEntry::Empty;
        return e;
    }
    for (const QChar c : std::as_const(e.text)) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F'))) {
            e.status = HexEntry::NotHex;
            return e;
        }
    }
    qsizetype first = 0;
    while (first < e.text.size() && e.text.at(first) == u'0')
        ++first;
    QString digits = e.text.mid(first);
    if (digits.size() > 8) {
        e.status = HexEntry::TooLarge;
        return e;
    }
    if (digits.isEmpty() || !(digits.at(0) >= u'0' && digits.at(0) <= u'9'))
        digits.prepend(u'0');
    e.status = HexEntry::Ok;
    e.digits = digits;
    return e;
}

bool DefaultPalettePlan::writesAnything() const {
    for (const PaletteFileAction &a : files) {
        if (a.kind != PaletteFileAction::Keep)
            return true;
    }
    return false;
}

DefaultPalettePlan planDefaultPalettes(const QString &folder) {
    DefaultPalettePlan plan;
    for (const QString &name : {x86PaletteName(), cPaletteName()}) {
        PaletteFileAction a;
        a.path = joinPath(folder, name);
        const QFileInfo info(a.path);
        if (!info.exists() && !info.isSymLink()) {
            a.kind = PaletteFileAction::Write;
        } else if (!readPaletteFile(a.path)) {
            a.kind = PaletteFileAction::BackupAndWrite;
            a.backupPath = a.path + QStringLiteral(".bak");
            for (int n = 2; QFileInfo::exists(a.backupPath) || QFileInfo(a.backupPath).isSymLink();
                 ++n)
                a.backupPath = a.path + QStringLiteral(".bak") + QString::number(n);
        }
        plan.files.append(a);
    }
    return plan;
}

QString defaultPaletteNote(const DefaultPalettePlan &plan) {
    QString note = QStringLiteral("NOTE: These pre-defined color values are estimations that can "
                                  "be re-defined. (You may also edit the source file: colors.ini "
                                  "and cColors.ini)");
    QStringList kept;
    for (const PaletteFileAction &a : plan.files) {
        if (a.kind == PaletteFileAction::BackupAndWrite)
            kept.append(QStringLiteral("%1 could not be read as a palette and is kept as %2.")
                            .arg(QFileInfo(a.path).fileName(), a.backupPath));
    }
    if (!kept.isEmpty())
        note += QStringLiteral("\n\n") + kept.join(u' ');
    return note;
}

QStringList applyDefaultPalettes(const DefaultPalettePlan &plan) {
    QStringList errors;
    const QByteArray text = defaultPaletteText();
    for (const PaletteFileAction &a : plan.files) {
        if (a.kind == PaletteFileAction::Keep)
            continue;
        if (a.kind == PaletteFileAction::BackupAndWrite && !QFile::rename(a.path, a.backupPath)) {
            errors.append(
                QStringLiteral("%1 could not be renamed to %2").arg(a.path, a.backupPath));
            continue;
        }
        QString error;
        if (!writeTextFile(a.path, text, &error))
            errors.append(error);
    }
    return errors;
}

} // namespace tilemint
