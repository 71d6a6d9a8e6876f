#include "spritefiles/detectformat.h"

#include "spritefiles/textchannel.h"
#include "spritefiles/z80sprite.h"

namespace tilemint {

OutputMode detectFormat(const QByteArray &secondField) {
    if (secondField.contains("[]"))
        return OutputMode::C;
    if (secondField.contains(".d"))
        return OutputMode::Z80;
    return OutputMode::X86;
}

std::optional<OutputMode> detectFileFormat(const QByteArray &text) {
    FieldReader reader(text);
    QByteArray first;
    QByteArray second;
    if (!reader.ReadField(first) || !reader.ReadField(second))
        return std::nullopt;
    // The marker line decides first: settings may put a #define, a comment or a label
    // on line 2. A file without a marker is taken by its second field, as always.
    const QByteArray marker = first.trimmed();
    if (marker == "/*C Sprite (Do Not Erase Line)*/")
        return OutputMode::C;
    if (marker == ";x86 Sprite (Do Not Erase Line)")
        return OutputMode::X86;
    if (marker == kZ80Header)
        return OutputMode::Z80;
    return detectFormat(second);
}

} // namespace tilemint
