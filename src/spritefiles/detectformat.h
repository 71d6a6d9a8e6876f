#pragma once

#include "canvas/modes.h"

#include <QByteArray>

namespace tilemint {

// The output mode a sprite file was written in, from its second field: "[]" marks a C
// array, ".d" a Z80 row; anything else is taken for an x86 data row.
OutputMode detectFormat(const QByteArray &secondField);

} // namespace tilemint
