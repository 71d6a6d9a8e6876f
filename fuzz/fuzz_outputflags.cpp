// The output flags, as the converter and the Output Settings dialog's flag line give them.
// The input cut at NUL bytes is a list of arguments: what parseOutputFlags accepts keeps
// its rules (a valid name, no flag that would change nothing), and the flag line of the
// result, in either flag form and with the choices in upper case, parses to the same
// settings. The same bytes also choose settings freely (the name made from the input as
// from a file name): their flag line parses to them, less the settings that change nothing.
#include "fuzzsupport.h"
#include "spritefiles/outputsettings.h"

using namespace tilemint;

namespace {

// The flag line as arguments ("--name Csprite --label").
QStringList flagArguments(const OutputSettings &s) {
    return outputFlagLine(s).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The same flags as "--flag=value", choices in upper case.
QStringList joinedUpperCase(const QStringList &flags) {
    QStringList out;
    for (qsizetype i = 0; i < flags.size(); ++i) {
        const QString &flag = flags[i];
        if (flag == QLatin1String("--name"))
            out << flag + QLatin1Char('=') + flags[++i];
        else if (flag == QLatin1String("--c-style") || flag == QLatin1String("--x86-hex") ||
                 flag == QLatin1String("--z80-directive"))
            out << flag + QLatin1Char('=') + flags[++i].toUpper();
        else
            out << flag;
    }
    return out;
}

void checkLine(const OutputSettings &s) {
    const QStringList flags = flagArguments(s);
    FUZZ_CHECK(flags.isEmpty() == (s == OutputSettings{}));
    const Result<OutputSettings> back = parseOutputFlags(flags);
    FUZZ_CHECK(back && *back == s);
    const Result<OutputSettings> joined = parseOutputFlags(joinedUpperCase(flags));
    FUZZ_CHECK(joined && *joined == s);
}

void checkArguments(const QStringList &arguments) {
    const Result<OutputSettings> parsed = parseOutputFlags(arguments);
    if (!parsed) {
        FUZZ_CHECK(!parsed.error().isEmpty());
        return;
    }
    const OutputSettings &s = *parsed;
    FUZZ_CHECK(s.name.isEmpty() || isCIdentifier(s.name));
    FUZZ_CHECK(!s.cStdint || s.cStyle == CStyle::Modern);
    FUZZ_CHECK(!s.z80Bytes || s.z80Directive == Z80Directive::DotDb);
    FUZZ_CHECK(!s.effectiveName().isEmpty());
    // Every argument is a flag or a value: a name, or a choice ("0x" and the directives
    // with a dot are the choices that are no identifiers).
    for (const QString &a : arguments)
        FUZZ_CHECK(a.startsWith(QLatin1String("--")) || isCIdentifier(a) ||
                   a.compare(QLatin1String("0x"), Qt::CaseInsensitive) == 0 ||
                   a.compare(QLatin1String(".db"), Qt::CaseInsensitive) == 0 ||
                   a.compare(QLatin1String(".byte"), Qt::CaseInsensitive) == 0);
    checkLine(s);
}

// Settings chosen by the bytes, and what of them a flag line can carry.
void checkChosen(const QByteArray &bytes) {
    const auto bit = [&bytes](int i) {
        return i / 8 < bytes.size() && (quint8(bytes[i / 8]) >> (i % 8)) & 1;
    };
    const QByteArray rest = bytes.mid(2);
    const QString fileName = QString::fromUtf8(rest);
    const QString identifier = identifierFromFileName(fileName);
    FUZZ_CHECK(isCIdentifier(identifier));
    // A file name that is an identifier already keeps it.
    if (isCIdentifier(fileName))
        FUZZ_CHECK(identifier == fileName);
    // --name takes exactly the identifiers.
    const Result<OutputSettings> named = parseOutputFlags({QStringLiteral("--name"), fileName});
    FUZZ_CHECK(bool(named) == isCIdentifier(fileName));
    if (named)
        FUZZ_CHECK(named->name == fileName && named->effectiveName() == fileName);

    OutputSettings s;
    s.name = bit(0) ? identifier : QString();
    s.cStyle = bit(1) ? CStyle::Modern : CStyle::Classic;
    s.cStdint = bit(2);
    s.x86Hex = HexStyle((int(bit(3)) + 2 * int(bit(4))) % 3);
    s.label = bit(5);
    s.z80Directive = Z80Directive(int(bit(6)) + 2 * int(bit(7)));
    s.z80Bytes = bit(8);
    OutputSettings carried = s;
    carried.cStdint = s.cStdint && s.cStyle == CStyle::Modern;
    carried.z80Bytes = s.z80Bytes && s.z80Directive == Z80Directive::DotDb;
    const Result<OutputSettings> back = parseOutputFlags(flagArguments(s));
    FUZZ_CHECK(back && *back == carried);
    FUZZ_CHECK(s.z80WholeBytes() == carried.z80WholeBytes());
    checkLine(carried);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes = fuzz::bytesOf(data, size);
    checkArguments(fuzz::argumentsOf(bytes));
    checkChosen(bytes);
    return 0;
}
