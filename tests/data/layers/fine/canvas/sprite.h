#include "canvas/colors.h"
#include <QString>
