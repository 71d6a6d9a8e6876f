#pragma once

namespace tilemint {

// The output mode: the target a sprite is saved for.
enum class OutputMode { C, X86, Z80 };

} // namespace tilemint
