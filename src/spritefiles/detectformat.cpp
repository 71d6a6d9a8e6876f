#include "spritefiles/detectformat.h"

#include "spritefiles/textchannel.h"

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
    return detectFormat(second);
}

} // namespace tilemint
