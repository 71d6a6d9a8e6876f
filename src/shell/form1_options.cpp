// The Options menu's colour items: they open the colour picker.
#include "shell/form1.h"

namespace tilemint {

void Form1::picker_Click() {}
void Form1::convert_Click() {}
QString Form1::paletteFolder() { return paletteFolder_; }

} // namespace tilemint
