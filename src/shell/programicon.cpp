#include "shell/programicon.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPixmap>

// The resource lives in a static library: it is registered by hand, once, from outside
// any namespace.
static void registerIconResource() {
    static const bool registered = [] {
        Q_INIT_RESOURCE(programicon);
        return true;
    }();
    Q_UNUSED(registered);
}

namespace tilemint {

QIcon programIcon() {
    registerIconResource();
    QIcon icon;
    const QFileInfoList files = QDir(QStringLiteral(":/icon")).entryInfoList(QDir::Files);
    for (const QFileInfo &file : files) {
        // Read as the PNGs they are: left to guess, the reader would load every image
        // plugin to ask it first.
        QImageReader reader(file.filePath(), "png");
        reader.setAutoDetectImageFormat(false);
        const QImage image = reader.read();
        if (!image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

} // namespace tilemint
