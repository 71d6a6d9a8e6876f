// The File menu: Open In Editor, Open With Notebook, Save, and the sprite readers and
// writers they hand over to.
#include "shell/form1.h"

namespace tilemint {

void Form1::open_Click() {}
void Form1::opennote_Click() {}
void Form1::save_Click() {}
void Form1::SaveZ80Sprite(const QString &) {}
void Form1::LoadZ80Sprite(const QString &) {}
void Form1::ResetZ80RowPrefix() {}
void Form1::SaveCSprite(const QString &path) {
    SaveColorSprite(path);
}
void Form1::SaveX86Sprite(const QString &path) {
    SaveColorSprite(path);
}
void Form1::SaveColorSprite(const QString &) {}
void Form1::ResetX86RowPrefix() {}
void Form1::LoadCSprite(const QString &path) {
    LoadColorSprite(path);
}
void Form1::LoadX86Sprite(const QString &path) {
    LoadColorSprite(path);
}
void Form1::LoadColorSprite(const QString &) {}

} // namespace tilemint
