// The Options menu's colour items: they open the colour picker.
#include "shell/form1.h"

#include <QDir>
#include <QFileInfo>

namespace tilemint {

void Form1::picker_Click() {}
void Form1::convert_Click() {}

// The palette files live beside the program when its folder can be written, so a copy
// unpacked anywhere keeps its palettes with it; an installed program keeps them in the
// user's configuration folder. The choice is made once, at the first need.
QString Form1::paletteFolder() {
    if (paletteFolder_.isEmpty()) {
        const QString program = platform_.programFolder();
        const QFileInfo info(program);
        if (!program.isEmpty() && info.isDir() && info.isWritable()) {
            paletteFolder_ = program;
        } else {
            paletteFolder_ = platform_.configFolder();
            QDir().mkpath(paletteFolder_);
        }
    }
    return paletteFolder_;
}

} // namespace tilemint
