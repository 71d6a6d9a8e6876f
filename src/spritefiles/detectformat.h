#pragma once

#include "canvas/modes.h"

#include <QByteArray>

#include <optional>

namespace tilemint {

// The output mode a sprite file was written in, from its second field: "[]" marks a C
// array, ".d" a Z80 row; anything else is taken for an x86 data row.
OutputMode detectFormat(const QByteArray &secondField);

// The format of a whole file as Open finds it: only its first two fields are read. A
// first field that is one of the three marker lines decides; otherwise the second
// field does. Nothing when the text holds fewer than two fields.
std::optional<OutputMode> detectFileFormat(const QByteArray &text);

} // namespace tilemint
