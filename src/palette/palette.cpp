/*
 * Reads, checks, edits and restores the two palette files. parse splits the bytes into fields with
 * FieldReader, pairs them as name and value, and records where each value lies in the bytes, so
 * redefinedPaletteText can splice in a new value and leave every other byte untouched.
 * readPaletteFile sorts every failure into a PaletteState. planDefaultPalettes reads both files
 * and their fallback twins and turns those states into Keep, Write or BackupAndWrite.
 * applyDefaultPalettes then carries the plan out, renaming a file to its backup before the
 * defaults are written over it.
 */
#include "palette/palette.h"

#include "spritefiles/textchannel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <utility>

namespace tilemint {

// Fifteen entries, for colour indices 0 to 14. defaultPaletteText turns each one into a name line
// and a value line with "0x" in front of the digits.
const DefaultPaletteEntry kDefaultPalette[kDefaultPaletteSize] = {
    {"Black", "00"},     {"Blue", "69"},          {"Green", "70"},        {"Cyan", "0F"},
    {"Red", "27"},       {"Magenta", "0F"},       {"Yellow", "0F"},       {"White", "0F"},
    {"Gray", "0F"},      {"Light Blue", "0F"},    {"Light Green", "0F"},  {"Light Cyan", "0F"},
    {"Light Red", "0F"}, {"Light Magenta", "0F"}, {"Light Yellow", "0F"},
};

QString paletteFileName(OutputMode mode) {
    return mode == OutputMode::C ? cPaletteName() : x86PaletteName();
}

QString editorPaletteFolder(const QString &programFolder, const QString &configFolder) {
    return configFolder.isEmpty() ? programFolder : configFolder;
}

QString editorPalettePath(OutputMode mode, const QString &programFolder,
                          const QString &paletteFolder) {
    const QString name = paletteFileName(mode);
    const QString own = joinPath(paletteFolder, name);
    // The palette folder's own file wins whenever anything is there, even a dangling symbolic link
    // (exists() is false but isSymLink() is true), so a broken link is reported rather than passed
    // over. It also wins when there is no program folder, or when both paths name the same folder.
    if (programFolder.isEmpty() || QFileInfo(own).exists() || QFileInfo(own).isSymLink() ||
        QDir(programFolder) == QDir(paletteFolder))
        return own;
    const QString beside = joinPath(programFolder, name);
    const QFileInfo info(beside);
    // When neither file is there, the palette folder's path is returned, so a later write creates
    // the file there and not beside the program.
    return info.exists() || info.isSymLink() ? beside : own;
}

QByteArray defaultPaletteText() {
    QByteArray out;
    for (const DefaultPaletteEntry &e : kDefaultPalette) {
        appendLine(out, QByteArray(e.name));
        appendLine(out, QByteArray("0x") + e.digits);
    }
    return out;
}

namespace {

bool isHexDigit(char c) {
    // ASCII digits only, in both cases, because isPaletteValue accepts "0x0f" as well as "0x0F".
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

QString lineError(int line, const QString &what) {
    return QStringLiteral("line %1: %2").arg(line).arg(what);
}

bool isValidUtf8(const QByteArray &data) {
    // The whole buffer is decoded in one call, so hasError reports any invalid sequence in it; the
    // decoded text itself is discarded.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(data);
    return !utf8.hasError();
}

// A field of a palette file with where it lies.
struct Field {
    QByteArray text;
    int line = 0;
    qsizetype begin = 0;
};

// The pairs of a palette, or the error and the line it names (0: the file holds nothing).
struct Parsed {
    QList<PalettePair> pairs;
    QString error;
    int errorLine = 0;
};

Parsed parse(const QByteArray &data) {
    Parsed out;
    auto fail = [&out](int line, const QString &what) {
        out.errorLine = line;
        out.error = line > 0 ? lineError(line, what) : what;
        return out;
    };
    // Fields up to the last non-empty one: empty lines after the last pair are no part of
    // the palette. One field more than the largest palette holds already refuses the
    // file, so nothing after it is kept.
    QList<Field> fields;
    // used is the number of fields up to and including the last non-empty one; the resize after
    // the loop drops the empty fields beyond it.
    qsizetype used = 0;
    FieldReader reader(data);
    for (;;) {
        Field f;
        f.line = reader.line();
        f.begin = reader.position();
        if (!reader.readField(f.text))
            break;
        // Once 2 × 16 = 32 fields are held, further empty fields are not stored, so a long tail of
        // blank lines costs nothing. A non-empty field there is still appended and trips the
        // limit.
        if (f.text.trimmed().isEmpty() && fields.size() >= 2 * kMaxPalettePairs)
            continue; // only empty fields may follow a full palette
        fields.append(f);
        if (!f.text.trimmed().isEmpty())
            used = fields.size();
        // Example: 32 fields, then a 33rd that is not empty, makes used 33, which is more than 32,
        // so the file is refused and the 33rd field's line is named.
        if (used > 2 * kMaxPalettePairs)
            return fail(f.line, QStringLiteral("more than %1 pairs").arg(kMaxPalettePairs));
    }
    fields.resize(used);
    if (fields.isEmpty())
        return fail(0, QStringLiteral("the file holds no colours"));

    // Names are UTF-8; a file that is not valid UTF-8 is read as Latin-1.
    const bool isUtf8 = isValidUtf8(data);

    // Even indices are names and odd indices their values. An odd field count leaves the last name
    // without a value, which the check below refuses.
    for (qsizetype i = 0; i < fields.size(); i += 2) {
        const Field &name = fields[i];
        const QByteArray nameText = name.text.trimmed();
        if (nameText.isEmpty())
            return fail(name.line, QStringLiteral("the name line is empty"));
        if (i + 1 >= fields.size())
            return fail(name.line, QStringLiteral("the name \"%1\" has no value line after it")
                                       .arg(isUtf8 ? QString::fromUtf8(nameText)
                                                   : QString::fromLatin1(nameText)));
        const Field &value = fields[i + 1];
        // The check trims blanks itself, so "  0x27 " passes. The stored value is trimmed, but
        // valueBegin and valueEnd span the whole field as the reader returned it.
        if (!isPaletteValue(value.text))
            return fail(value.line,
                        QStringLiteral("the value \"%1\" must look like 0x27 (\"0x\" and 1 to 8 "
                                       "hex digits)")
                            .arg(QString::fromLatin1(value.text.trimmed())));
        PalettePair pair;
        pair.name = isUtf8 ? QString::fromUtf8(nameText) : QString::fromLatin1(nameText);
        pair.value = value.text.trimmed();
        pair.valueLine = value.line;
        pair.valueBegin = value.begin;
        pair.valueEnd = value.begin + value.text.size();
        out.pairs.append(pair);
    }
    return out;
}

} // namespace

bool isPaletteValue(const QByteArray &field) {
    const QByteArray v = field.trimmed();
    // At least "0x" and one digit; "0x" alone has size 2 and is refused.
    if (v.size() < 3 || v.at(0) != '0' || (v.at(1) != 'x' && v.at(1) != 'X'))
        return false;
    qsizetype significant = 0;
    for (qsizetype i = 2; i < v.size(); ++i) {
        if (!isHexDigit(v.at(i)))
            return false;
        // Counting starts at the first non-zero digit: "0x0000000027" has 2 significant digits and
        // passes, and "0x0" has none and passes too.
        if (significant > 0 || v.at(i) != '0')
            ++significant;
    }
    return significant <= 8;
}

Result<QList<PalettePair>> parsePalette(const QByteArray &data) {
    Parsed parsed = parse(data);
    if (!parsed.error.isEmpty())
        return Result<QList<PalettePair>>::failure(parsed.error);
    return parsed.pairs;
}

Result<QList<PalettePair>> readPaletteFile(const QString &path, PaletteState *state) {
    using R = Result<QList<PalettePair>>;
    auto fail = [state](PaletteState s, const QString &error) {
        if (state)
            *state = s;
        return R::failure(error);
    };
    const QFileInfo info(path);
    // Missing covers an empty path and a path with nothing at it. A dangling symbolic link is not
    // Missing: it falls through to readTextFile and is reported as Unreadable if that fails.
    if (path.isEmpty() || (!info.exists() && !info.isSymLink()))
        return fail(PaletteState::Missing, QStringLiteral("%1: no such file").arg(path));
    // Whatever cannot be opened as a regular file is reported as it is and never set
    // aside: the user's values are in it, or it is not the user's to move.
    if (info.isDir())
        return fail(PaletteState::Unreadable, QStringLiteral("%1: is a folder").arg(path));
    if (info.exists() && !info.isFile())
        return fail(PaletteState::Unreadable, QStringLiteral("%1: not a regular file").arg(path));
    // The size is checked before reading. Only an oversized regular file is Unparsable, the one
    // state planDefaultPalettes may set aside with a backup.
    if (info.isFile() && info.size() > kMaxTextFileBytes)
        return fail(PaletteState::Unparsable,
                    QStringLiteral("%1: larger than %2 bytes").arg(path).arg(kMaxTextFileBytes));
    const Result<QByteArray> data = readTextFile(path);
    if (!data)
        return fail(PaletteState::Unreadable, data.error());
    const Parsed parsed = parse(*data);
    if (!parsed.error.isEmpty() && parsed.errorLine == 0)
        return fail(PaletteState::Empty, QStringLiteral("%1: empty, %2").arg(path, parsed.error));
    if (!parsed.error.isEmpty())
        return fail(PaletteState::Faulty, path + QStringLiteral(", ") + parsed.error);
    if (state)
        *state = PaletteState::Good;
    return parsed.pairs;
}

QStringList paletteValueTable(const QList<PalettePair> &pairs) {
    QStringList table;
    table.reserve(pairs.size());
    for (const PalettePair &pair : pairs)
        table.append(QString::fromLatin1(pair.value));
    return table;
}

Result<QStringList> paletteValueTable(const QByteArray &paletteFile) {
    const Result<QList<PalettePair>> pairs = parsePalette(paletteFile);
    if (!pairs)
        return Result<QStringList>::failure(pairs.error());
    return paletteValueTable(*pairs);
}

Result<QByteArray> readPaletteValue(const QString &path, int colourIndex, int lineCount) {
    using R = Result<QByteArray>;
    const Result<QByteArray> data = readTextFile(path);
    if (!data)
        return R::failure(data.error());
    const Result<QList<PalettePair>> pairs = parsePalette(*data);
    if (!pairs)
        return R::failure(path + QStringLiteral(", ") + pairs.error());
    // countFields counts the fields the way the caller's line count did, trailing empty lines
    // included. A mismatch means the file changed since that count was taken.
    const qsizetype fields = countFields(*data);
    if (lineCount >= 0 && fields != lineCount)
        return R::failure(
            QStringLiteral("%1: %2 lines, not %3").arg(path).arg(fields).arg(lineCount));
    if (colourIndex < 0 || colourIndex >= pairs->size())
        return R::failure(
            QStringLiteral("%1: no pair for colour index %2").arg(path).arg(colourIndex));
    return pairs->at(colourIndex).value;
}

RedefineResult redefinedPaletteText(const QByteArray &data, const QString &name,
                                    const QByteArray &digits, int lineCount) {
    RedefineResult out;
    const Result<QList<PalettePair>> pairs = parsePalette(data);
    if (!pairs) {
        out.error = pairs.error();
        return out;
    }
    const qsizetype fields = countFields(data);
    if (fields != lineCount) {
        out.error = QStringLiteral("%1 lines, not %2").arg(fields).arg(lineCount);
        return out;
    }
    // The last pair of that name wins.
    qsizetype found = -1;
    // The whole list is scanned and found is overwritten on each match, so the last one stays.
    // With "Red" at pairs 4 and 9, pair 9 is changed.
    for (qsizetype k = 0; k < pairs->size(); ++k) {
        if (pairs->at(k).name == name)
            found = k;
    }
    if (found < 0) {
        out.status = RedefineStatus::NameNotFound;
        return out;
    }
    // Only the value's own bytes change: every other line, its blanks and its line end
    // stay as they were.
    const PalettePair &pair = pairs->at(found);
    // The bytes before valueBegin, then the new value, then the bytes from valueEnd on. The old
    // value's whole field, blanks included, is replaced.
    out.text = data.left(pair.valueBegin) + QByteArray("0x") + digits + data.mid(pair.valueEnd);
    out.status = RedefineStatus::Done;
    return out;
}

RedefineResult redefinePaletteValue(const QString &path, const QString &name, const QString &digits,
                                    int lineCount) {
    RedefineResult result;
    const Result<QByteArray> data = readTextFile(path);
    if (!data) {
        result.error = data.error();
        return result;
    }
    // normaliseHexEntry yields only 0-9 and A-F, so the Latin-1 conversion loses nothing for its
    // output.
    const RedefineResult text = redefinedPaletteText(*data, name, digits.toLatin1(), lineCount);
    if (text.status != RedefineStatus::Done) {
        result.status = text.status;
        // NameNotFound carries no error, so no path is put in front of an empty message.
        result.error = text.error.isEmpty() ? QString() : path + QStringLiteral(", ") + text.error;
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
    // Examples: " 00ff " becomes text "00FF" and digits "0FF", because after the zeros it starts
    // with a letter. "000" gives "0", and nine significant digits give TooLarge.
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

DefaultPalettePlan planDefaultPalettes(const QString &folder, const QString &fallbackFolder) {
    DefaultPalettePlan plan;
    for (const QString &name : {x86PaletteName(), cPaletteName()}) {
        PaletteFileAction a;
        a.path = joinPath(folder, name);
        PaletteState state = PaletteState::Good;
        // Only the state is wanted; the parsed pairs are discarded.
        readPaletteFile(a.path, &state);
        if (state == PaletteState::Missing) {
            PaletteState twin = PaletteState::Missing;
            if (!fallbackFolder.isEmpty())
                readPaletteFile(joinPath(fallbackFolder, name), &twin);
            // A twin that is Good, Empty, Unreadable or Faulty leaves this file as Keep, so the
            // twin goes on serving or being reported. With no fallback folder, the twin stays
            // Missing and the defaults are written.
            if (twin == PaletteState::Missing || twin == PaletteState::Unparsable)
                a.kind = PaletteFileAction::Write;
            if (twin == PaletteState::Unparsable)
                a.passedOver = joinPath(fallbackFolder, name);
        } else if (state == PaletteState::Unparsable) {
            a.kind = PaletteFileAction::BackupAndWrite;
            a.backupPath = a.path + QStringLiteral(".bak");
            // Dangling links count as taken. When colors.ini.bak and colors.ini.bak2 exist, the
            // backup is colors.ini.bak3.
            for (int n = 2; QFileInfo::exists(a.backupPath) || QFileInfo(a.backupPath).isSymLink();
                 ++n)
                a.backupPath = a.path + QStringLiteral(".bak") + QString::number(n);
        }
        // Any other file is kept as it is: an empty one, one that cannot be opened and one
        // with a faulty line. The reader's message says which.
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
            kept.append(QStringLiteral("%1 could not be read at all and is kept as %2.")
                            .arg(QFileInfo(a.path).fileName(), a.backupPath));
        else if (!a.passedOver.isEmpty())
            kept.append(QStringLiteral("%1 could not be read at all; it is left as it is and "
                                       "the defaults are written to %2.")
                            .arg(a.passedOver, a.path));
    }
    // The sentences about kept files are joined with spaces after one blank line.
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
        // A failed rename skips the write, so an unparsable file is never written over without its
        // backup.
        if (a.kind == PaletteFileAction::BackupAndWrite && !QFile::rename(a.path, a.backupPath)) {
            errors.append(
                QStringLiteral("%1 could not be renamed to %2").arg(a.path, a.backupPath));
            continue;
        }
        QString error;
        // Each file's error is collected and the loop goes on, so one failure does not stop the
        // other file.
        if (!writeTextFile(a.path, text, &error))
            errors.append(error);
    }
    return errors;
}

} // namespace tilemint
