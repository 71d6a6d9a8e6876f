#include "images/spriteimage.h"
