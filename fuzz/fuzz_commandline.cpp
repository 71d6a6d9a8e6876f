// The converter's command line: the input cut at NUL bytes is the argument list. Help and
// version come only from their options, an error always says what is wrong, and a run has
// its inputs (none of them "-"), an output and settings that keep the rules of the output
// flags. The request written back as a plain command line (every option in its long form,
// the inputs after "--") parses to the same request.
#include "cli/convert.h"
#include "fuzzsupport.h"

#include <QFileInfo>

using namespace tilemint;
using namespace tilemint::cli;

namespace {

QString modeText(OutputMode mode) {
    switch (mode) {
    case OutputMode::C:
        return QStringLiteral("c");
    case OutputMode::X86:
        return QStringLiteral("x86");
    case OutputMode::Z80:
        return QStringLiteral("z80");
    }
    return {};
}

// The request as a command line of its own.
QStringList commandOf(const ConvertRequest &r) {
    QStringList args{QStringLiteral("--output"), r.output};
    if (r.mode)
        args << QStringLiteral("--mode") << modeText(*r.mode).toUpper();
    if (!r.palette.isEmpty())
        args << QStringLiteral("--palette") << r.palette;
    if (r.scale != 1)
        args << QStringLiteral("--scale=") + QString::number(r.scale);
    if (!r.suffix.isEmpty())
        args << QStringLiteral("--suffix") << r.suffix;
    args << outputFlagLine(r.settings).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return args << QStringLiteral("--") << r.inputs;
}

bool sameRequest(const ConvertRequest &a, const ConvertRequest &b) {
    return a.inputs == b.inputs && a.output == b.output && a.mode == b.mode &&
           a.palette == b.palette && a.settings == b.settings && a.scale == b.scale &&
           a.suffix == b.suffix;
}

bool isDir(const QString &path) {
    return QFileInfo(path).isDir();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QStringList args = fuzz::argumentsOf(fuzz::bytesOf(data, size));
    const ParsedCommand parsed = parseCommandLine(args);
    const ParsedCommand again = parseCommandLine(args);
    FUZZ_CHECK(again.kind == parsed.kind && again.error == parsed.error &&
               sameRequest(again.request, parsed.request));

    switch (parsed.kind) {
    case ParsedCommand::Help:
        FUZZ_CHECK(args.contains(QStringLiteral("-h")) || args.contains(QStringLiteral("--help")));
        return 0;
    case ParsedCommand::Version:
        FUZZ_CHECK(args.contains(QStringLiteral("--version")));
        return 0;
    case ParsedCommand::Error:
        FUZZ_CHECK(!parsed.error.isEmpty());
        return 0;
    case ParsedCommand::Run:
        break;
    }

    const ConvertRequest &r = parsed.request;
    FUZZ_CHECK(!r.inputs.isEmpty());
    FUZZ_CHECK(!r.inputs.contains(QStringLiteral("-")));
    for (const QString &input : r.inputs)
        FUZZ_CHECK(args.contains(input));
    FUZZ_CHECK(!r.output.isEmpty());
    // Several inputs go into a folder, or all to standard output.
    if (r.inputs.size() > 1)
        FUZZ_CHECK(r.output == QLatin1String("-") || isDir(r.output));
    // A suffix only for outputs into a folder, and a file suffix at that.
    if (!r.suffix.isEmpty()) {
        FUZZ_CHECK(r.output != QLatin1String("-") && (r.inputs.size() > 1 || isDir(r.output)));
        FUZZ_CHECK(!r.suffix.contains(QLatin1Char('/')) && !r.suffix.startsWith(QLatin1Char('.')));
    }
    // A scale only for PNG output.
    FUZZ_CHECK(r.scale >= 1 && r.scale <= 16);
    if (r.scale != 1) {
        const QString target = r.suffix.isEmpty() ? r.output : QStringLiteral("x.") + r.suffix;
        FUZZ_CHECK(QFileInfo(target).suffix().compare(QLatin1String("png"), Qt::CaseInsensitive) ==
                   0);
    }
    // The output flags keep their own rules.
    const Result<OutputSettings> flags =
        parseOutputFlags(outputFlagLine(r.settings).split(QLatin1Char(' '), Qt::SkipEmptyParts));
    FUZZ_CHECK(flags && *flags == r.settings);

    // The same request, asked for plainly.
    const ParsedCommand plain = parseCommandLine(commandOf(r));
    FUZZ_CHECK(plain.kind == ParsedCommand::Run && sameRequest(plain.request, r));
    return 0;
}
