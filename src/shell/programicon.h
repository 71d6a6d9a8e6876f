#pragma once

#include <QIcon>

namespace tilemint {

// The program's icon, every window's: each size of the icon theme's PNGs, kept in the
// program as a resource, so the desktop takes the size it wants.
QIcon programIcon();

} // namespace tilemint
