#include "images/spriteimage.h"
#include <QWidget>
