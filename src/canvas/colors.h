#pragma once

#include <QtGlobal>

namespace tilemint {

// A colour as its 24-bit value 0xRRGGBB. Colours are only compared for equality.
using Rgb = quint32;

constexpr int kStandardColorCount = 16;

// The 16 standard colours, addressed by colour index 0..15.
constexpr Rgb kStandardColors[kStandardColorCount] = {
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0,
    0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
};

constexpr int kBlack = 0;
constexpr int kWhite = 7; // the light grey of the table, not pure white
constexpr int kLightBlue = 9;
constexpr int kBrightWhite = 15;

// Standard colour of a colour index; 0 <= index < 16.
constexpr Rgb standardColor(int index) {
    return kStandardColors[index];
}

// Display name of a colour index ("Black" ... "Bright White").
const char *standardColorName(int index);

// The first colour index 0..last whose standard colour equals c, or -1.
int colorIndexOf(Rgb c, int last = 14);

// Invert partner of colour index 0..14; -1 for 15 (it has none).
int invertPartner(int index);

} // namespace tilemint
