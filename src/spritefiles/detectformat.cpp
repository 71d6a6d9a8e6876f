#include "spritefiles/detectformat.h"

namespace tilemint {

OutputMode detectFormat(const QByteArray &secondField) {
    if (secondField.contains("[]"))
        return OutputMode::C;
    if (secondField.contains(".d"))
        return OutputMode::Z80;
    return OutputMode::X86;
}

} // namespace tilemint
