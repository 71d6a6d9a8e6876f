#pragma once

namespace tilemint {

// The drawing tool a stroke's moves use.
enum class Tool { Pen, Eraser };

// Mouse button bits as the grid frame reports them.
enum MouseButtonBits : int { kLeftButton = 1, kRightButton = 2, kMiddleButton = 4 };

} // namespace tilemint
