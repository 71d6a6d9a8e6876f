#pragma once

// Where the editor's palette files are. The main window decides it (the folder beside the
// program or the user's configuration folder); a child that reads or writes palettes gets
// this instead of the window.

#include "canvas/modes.h"

#include <QString>

#include <functional>

namespace tilemint {

struct PaletteLocations {
    // The palette file of a mode to read. Unset: no file (a palette mode then has none).
    std::function<QString(OutputMode)> path;
    // The folder where palettes are written. Unset: none.
    std::function<QString()> folder;

    QString pathOf(OutputMode mode) const { return path ? path(mode) : QString(); }
    QString folderPath() const { return folder ? folder() : QString(); }
};

} // namespace tilemint
