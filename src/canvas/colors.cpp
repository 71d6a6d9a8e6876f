/*
 * Looks up the sixteen-colour table by index for a name or an invert partner, and by value for the
 * first matching index; an index outside the table it reads gives an empty name or -1.
 */
#include "canvas/colors.h"

namespace tilemint {

namespace {
const char *const kNames[kStandardColorCount] = {
    "Black",     "Blue",          "Green",        "Cyan",         "Red",         "Magenta",
    "Yellow",    "White",         "Gray",         "Light Blue",   "Light Green", "Light Cyan",
    "Light Red", "Light Magenta", "Light Yellow", "Bright White",
};

// Inverting twice restores a colour: every index is the partner of its partner.
const int kPartners[15] = {7, 12, 14, 13, 9, 11, 10, 0, 8, 4, 6, 5, 1, 3, 2};
} // namespace

const char *standardColorName(int index) {
    return index >= 0 && index < kStandardColorCount ? kNames[index] : "";
}

int colorIndexOf(Rgb c, int last) {
    // With the default last of 14, 0xFFFFFF finds no index and gives -1.
    for (int i = 0; i <= last && i < kStandardColorCount; ++i) {
        if (kStandardColors[i] == c)
            return i;
    }
    return -1;
}

int invertPartner(int index) {
    return index >= 0 && index < 15 ? kPartners[index] : -1;
}

} // namespace tilemint
