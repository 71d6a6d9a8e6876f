#include "../shell/mainwindow.h"
