// The Help menu and File > Exit.
#include "shell/form1.h"

namespace tilemint {

void Form1::helpme_Click() {}
void Form1::about_Click() {}
void Form1::xit_Click() {}

} // namespace tilemint
