#include <QtGui/QImage>
