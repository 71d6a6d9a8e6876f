#include "document/spritedocument.h"
#include <QImage>
