#include "shell/programicon.h"

#include <QDir>
#include <QFileInfo>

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
    for (const QFileInfo &file : files)
        icon.addFile(file.filePath());
    return icon;
}

} // namespace tilemint
