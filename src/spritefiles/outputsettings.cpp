/*
 * Turns command-line output flags into OutputSettings and back, and decides what counts as a valid
 * C name. parseOutputFlags walks the arguments once, takes each flag's value after '=' or from the
 * next argument, and maps text to enum values through choose with the same text functions that
 * outputFlagLine uses to write them. Checks that involve two flags run only after the whole list
 * has been read. identifierFromFileName builds a name from a file name under the same character
 * rules and the same 63-character limit that isCIdentifier applies.
 */
#include "spritefiles/outputsettings.h"

#include <QFileInfo>

#include <array>
#include <initializer_list>

namespace tilemint {

QString OutputSettings::effectiveName() const {
    // An empty name falls back to kDefaultSpriteName.
    return name.isEmpty() ? QString::fromLatin1(kDefaultSpriteName) : name;
}

QString cStyleText(CStyle s) {
    // Any value other than Classic gives "modern".
    return s == CStyle::Classic ? QStringLiteral("classic") : QStringLiteral("modern");
}

QString hexStyleText(HexStyle s) {
    switch (s) {
    case HexStyle::ZeroX:
        return QStringLiteral("0x");
    case HexStyle::H:
        return QStringLiteral("h");
    case HexStyle::Dollar:
        return QStringLiteral("dollar");
    }
    return {};
}

QString z80DirectiveText(Z80Directive d) {
    switch (d) {
    case Z80Directive::DotDb:
        return QStringLiteral(".db");
    case Z80Directive::Db:
        return QStringLiteral("db");
    case Z80Directive::Defb:
        return QStringLiteral("defb");
    case Z80Directive::DotByte:
        return QStringLiteral(".byte");
    }
    return {};
}

QString z80DirectiveAssemblers(Z80Directive d) {
    switch (d) {
    case Z80Directive::DotDb:
        return QStringLiteral("GNU as (z80-unknown-coff-as); in classic rows only up to 16 "
                              "wide, as it has no .dd");
    case Z80Directive::Db:
    case Z80Directive::Defb:
        return QStringLiteral("GNU as, pasmo, z80asm");
    case Z80Directive::DotByte:
        return QStringLiteral("GNU as");
    }
    return {};
}

namespace {

// All 44 entries are compared exactly and case-sensitively, so "Int" and "bool" are not treated as
// keywords.
const std::array<const char *, 44> kKeywords = {
    "auto",           "break",        "case",     "char",     "const",      "continue",
    "default",        "do",           "double",   "else",     "enum",       "extern",
    "float",          "for",          "goto",     "if",       "inline",     "int",
    "long",           "register",     "restrict", "return",   "short",      "signed",
    "sizeof",         "static",       "struct",   "switch",   "typedef",    "union",
    "unsigned",       "void",         "volatile", "while",    "_Alignas",   "_Alignof",
    "_Atomic",        "_Bool",        "_Complex", "_Generic", "_Imaginary", "_Noreturn",
    "_Static_assert", "_Thread_local"};

bool isKeyword(const QString &text) {
    for (const char *k : kKeywords) {
        if (text == QLatin1String(k))
            return true;
    }
    return false;
}

// Only ASCII letters, '_' and, after the first character, ASCII digits are allowed; any other
// letter such as 'é' is refused.
bool isIdentifierChar(QChar c, bool first) {
    const char16_t u = c.unicode();
    if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_')
        return true;
    return !first && u >= '0' && u <= '9';
}

// Sets choice to the one of choices whose text is value, in any case; false if none is.
template <typename Choice>
bool choose(const QString &value, std::initializer_list<Choice> choices, QString (*text)(Choice),
            Choice &choice) {
    // The first choice whose text matches, ignoring case, wins, so "CLASSIC" or "Dollar" are
    // accepted. With no match, choice keeps the value it had before.
    for (const Choice c : choices) {
        if (value.compare(text(c), Qt::CaseInsensitive) == 0) {
            choice = c;
            return true;
        }
    }
    return false;
}

} // namespace

bool isCIdentifier(const QString &text) {
    // The cheap tests come first: empty text, more than 63 characters, or an exact keyword. Then
    // every character is checked, and only the first may not be a digit, so "9lives" fails and
    // "_9" passes.
    if (text.isEmpty() || text.size() > 63 || isKeyword(text))
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isIdentifierChar(text[i], i == 0))
            return false;
    }
    return true;
}

// For example, "/x/my-sprite.v2.c" becomes "my-sprite.v2.c", is cut at its first dot to
// "my-sprite", and ends as "my_sprite". "3d.png" becomes "_3d", "int.c" becomes "_int", and
// ".hidden" is empty after the cut, so it gives the default name.
QString identifierFromFileName(const QString &path) {
    QString base = QFileInfo(path).fileName();
    const qsizetype dot = base.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        base.truncate(dot);
    // Each UTF-16 unit is tested on its own, so a character outside the Basic Multilingual Plane
    // turns into two underscores.
    for (QChar &c : base) {
        if (!isIdentifierChar(c, false))
            c = QLatin1Char('_');
    }
    base.truncate(63);
    if (base.isEmpty())
        return QString::fromLatin1(kDefaultSpriteName);
    if (!isIdentifierChar(base[0], true) || isKeyword(base))
        base.prepend(QLatin1Char('_'));
    // The '_' added in front can push a 63-character base to 64, so the name is cut again and
    // loses its last character.
    base.truncate(63);
    return base;
}

Result<OutputSettings> parseOutputFlags(const QStringList &arguments) {
    using R = Result<OutputSettings>;
    OutputSettings s;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        QString flag = arguments[i];
        QString value;
        bool hasValue = false;
        const qsizetype eq = flag.indexOf(QLatin1Char('='));
        // Only "--flag=value" is split, with '=' after the start. A flag that takes no value fails
        // when given one, so "--label=1" is refused.
        if (flag.startsWith(QLatin1String("--")) && eq > 0) {
            value = flag.mid(eq + 1);
            flag.truncate(eq);
            hasValue = true;
        }
        const bool takesValue =
            flag == QLatin1String("--name") || flag == QLatin1String("--c-style") ||
            flag == QLatin1String("--x86-hex") || flag == QLatin1String("--z80-directive");
        if (takesValue && !hasValue) {
            if (i + 1 >= arguments.size())
                return R::failure(QStringLiteral("%1 needs a value").arg(flag));
            // The next argument is taken whatever it is: "--name --label" makes the name
            // "--label", which then fails the identifier check.
            value = arguments[++i];
        } else if (!takesValue && hasValue) {
            return R::failure(QStringLiteral("%1 takes no value").arg(flag));
        }

        // A repeated flag overwrites the earlier one, so "--c-style classic --c-style modern" ends
        // as Modern.
        if (flag == QLatin1String("--name")) {
            if (!isCIdentifier(value))
                return R::failure(QStringLiteral("--name: \"%1\" is not a valid name: use a "
                                                 "letter or _, then letters, digits and _ "
                                                 "(at most 63, no C keyword)")
                                      .arg(value));
            s.name = value;
        } else if (flag == QLatin1String("--c-style")) {
            if (!choose(value, {CStyle::Classic, CStyle::Modern}, cStyleText, s.cStyle))
                return R::failure(
                    QStringLiteral("--c-style: \"%1\" is none of classic, modern").arg(value));
        } else if (flag == QLatin1String("--c-stdint")) {
            s.cStdint = true;
        } else if (flag == QLatin1String("--x86-hex")) {
            if (!choose(value, {HexStyle::ZeroX, HexStyle::H, HexStyle::Dollar}, hexStyleText,
                        s.x86Hex))
                return R::failure(
                    QStringLiteral("--x86-hex: \"%1\" is none of 0x, h, dollar").arg(value));
        } else if (flag == QLatin1String("--label")) {
            s.label = true;
        } else if (flag == QLatin1String("--z80-directive")) {
            if (!choose(value,
                        {Z80Directive::DotDb, Z80Directive::Db, Z80Directive::Defb,
                         Z80Directive::DotByte},
                        z80DirectiveText, s.z80Directive))
                return R::failure(
                    QStringLiteral("--z80-directive: \"%1\" is none of .db, db, defb, .byte")
                        .arg(value));
        } else if (flag == QLatin1String("--z80-bytes")) {
            s.z80Bytes = true;
        } else {
            return R::failure(QStringLiteral("unknown output flag \"%1\"").arg(flag));
        }
    }
    // A flag that would change nothing is a mistake in the command, not a wish to ignore.
    if (s.cStdint && s.cStyle != CStyle::Modern)
        return R::failure(QStringLiteral("--c-stdint needs --c-style modern"));
    // Like the check above, this runs after the loop, so the order of flags does not matter:
    // "--z80-bytes --z80-directive .db" passes, while any other directive fails.
    if (s.z80Bytes && s.z80Directive != Z80Directive::DotDb)
        return R::failure(QStringLiteral("--z80-bytes goes with --z80-directive .db only (%1 "
                                         "writes whole bytes anyway)")
                              .arg(z80DirectiveText(s.z80Directive)));
    return s;
}

// A flag is left out when its value is Classic, ZeroX, DotDb or false. --c-stdint and --z80-bytes
// are written only in the pairing that parseOutputFlags accepts, so a pairing it would refuse is
// dropped rather than written. For example, name "ship" with Modern and cStdint gives "--name ship
// --c-style modern --c-stdint".
QString outputFlagLine(const OutputSettings &s) {
    QStringList flags;
    if (!s.name.isEmpty())
        flags << QStringLiteral("--name") << s.name;
    if (s.cStyle != CStyle::Classic)
        flags << QStringLiteral("--c-style") << cStyleText(s.cStyle);
    if (s.cStdint && s.cStyle == CStyle::Modern)
        flags << QStringLiteral("--c-stdint");
    if (s.x86Hex != HexStyle::ZeroX)
        flags << QStringLiteral("--x86-hex") << hexStyleText(s.x86Hex);
    if (s.label)
        flags << QStringLiteral("--label");
    if (s.z80Directive != Z80Directive::DotDb)
        flags << QStringLiteral("--z80-directive") << z80DirectiveText(s.z80Directive);
    if (s.z80Bytes && s.z80Directive == Z80Directive::DotDb)
        flags << QStringLiteral("--z80-bytes");
    return flags.join(QLatin1Char(' '));
}

} // namespace tilemint
