// Images and everyday edits: Import Image and Export Image in the File menu; Copy Image,
// Paste Image, the flips, quarter turns and shifts in the Edit menu. Images become sprites
// and sprites images in images/spriteimage.h, the edits are canvas/transforms.h's; these
// procedures ask for paths, tell what was refused and make the undo steps.
#include "shell/mainwindow.h"

#include "images/spriteimage.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <algorithm>

namespace tilemint {

namespace {

// The export scale is kept under this key in the editor's settings file, so Export Image proposes
// the scale used last time.
const QString kScaleKey = QStringLiteral("images/exportScale");

// Every format this Qt reads, then every file.
QString importFilter() {
    // Builds one "*.ext" pattern for each format QImageReader reports; for example, formats png
    // and bmp give "Images (*.png *.bmp);;All Files (*)". The ";;" separates the two filters of a
    // Qt file dialog.
    QStringList patterns;
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    return QStringLiteral("Images (%1);;All Files (*)").arg(patterns.join(QLatin1Char(' ')));
}

// A widget where Shift with a letter types and Shift with an arrow selects.
bool isTextWidget(const QWidget *w) {
    // Walks up from the focused widget through its parents, so a child of a text edit, line edit
    // or spin box still counts. The walk stops at the enclosing window, so a text widget in an
    // owning window does not count. A null focus widget gives false.
    for (; w; w = w->parentWidget()) {
        if (qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QTextEdit *>(w) ||
            qobject_cast<const QLineEdit *>(w) || qobject_cast<const QAbstractSpinBox *>(w))
            return true;
        if (w->isWindow())
            break;
    }
    return false;
}

} // namespace

void MainWindow::createImageFileItems() {
    fileMenu->addSeparator();
    importImageAction =
        fileMenu->addAction(QStringLiteral("&Import Image\u2026"), this, &MainWindow::importImage);
    importImageAction->setObjectName(QStringLiteral("importImageAction"));
    importImageAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    exportImageAction =
        fileMenu->addAction(QStringLiteral("&Export Image\u2026"), this, &MainWindow::exportImage);
    exportImageAction->setObjectName(QStringLiteral("exportImageAction"));
    exportImageAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
}

void MainWindow::createImageEditItems() {
    // Adds an Edit menu item, names it and gives it a shortcut. The handler may be a member
    // pointer or a lambda, since it goes straight to addAction.
    auto item = [this](const QString &text, const char *name, QKeyCombination keys, auto handler) {
        QAction *a = editMenu->addAction(text, this, handler);
        a->setObjectName(QLatin1String(name));
        a->setShortcut(QKeySequence(keys));
        return a;
    };
    editMenu->addSeparator();
    // Ctrl+Shift+C copies the code view's text, so Copy Image has no shortcut.
    copyImageAction =
        editMenu->addAction(QStringLiteral("&Copy Image"), this, &MainWindow::copyImage);
    copyImageAction->setObjectName(QStringLiteral("copyImageAction"));
    pasteImageAction = item(QStringLiteral("&Paste Image"), "pasteImageAction",
                            Qt::CTRL | Qt::SHIFT | Qt::Key_V, &MainWindow::pasteImage);
    editMenu->addSeparator();
    // Each transform item captures its Transform value in a lambda, so all eight items share one
    // handler, transform(). Only the flips and shifts use Shift alone, and event() hands exactly
    // those six back to text widgets.
    auto transformItem = [this, item](const QString &text, const char *name, QKeyCombination keys,
                                      Transform t) {
        return item(text, name, keys, [this, t] { transform(t); });
    };
    flipHorizontalAction = transformItem(QStringLiteral("&Flip Horizontal"), "flipHorizontalAction",
                                         Qt::SHIFT | Qt::Key_H, Transform::FlipHorizontal);
    flipVerticalAction = transformItem(QStringLiteral("Flip &Vertical"), "flipVerticalAction",
                                       Qt::SHIFT | Qt::Key_V, Transform::FlipVertical);
    rotateClockwiseAction =
        transformItem(QStringLiteral("Rotate Cloc&kwise"), "rotateClockwiseAction",
                      Qt::CTRL | Qt::Key_R, Transform::RotateClockwise);
    rotateCounterClockwiseAction =
        transformItem(QStringLiteral("Rotate C&ounter-clockwise"), "rotateCounterClockwiseAction",
                      Qt::CTRL | Qt::SHIFT | Qt::Key_R, Transform::RotateCounterClockwise);
    editMenu->addSeparator();
    shiftLeftAction = transformItem(QStringLiteral("Shift &Left"), "shiftLeftAction",
                                    Qt::SHIFT | Qt::Key_Left, Transform::ShiftLeft);
    shiftRightAction = transformItem(QStringLiteral("Shift Righ&t"), "shiftRightAction",
                                     Qt::SHIFT | Qt::Key_Right, Transform::ShiftRight);
    shiftUpAction = transformItem(QStringLiteral("&Shift Up"), "shiftUpAction",
                                  Qt::SHIFT | Qt::Key_Up, Transform::ShiftUp);
    shiftDownAction = transformItem(QStringLiteral("Shift &Down"), "shiftDownAction",
                                    Qt::SHIFT | Qt::Key_Down, Transform::ShiftDown);
}

// --- the handlers ----------------------------------------------------------------------

void MainWindow::importImage() {
    // The dialog starts in the last-used folder. The chosen path's folder is remembered before the
    // file is read, so it is kept even when the image is refused.
    const QString path = platform_.openImageName(importFilter(), lastFolder());
    if (path.isEmpty())
        return; // cancelled
    rememberFolder(path);
    // readSpriteImage is given the current sprite. takeImage then either reports the error or
    // hands the new sprite to the session under the text "Import Image".
    takeImage(readSpriteImage(path, document_.sprite()), QStringLiteral("Import Image"));
}

void MainWindow::pasteImage() {
    // QClipboard::image() returns a null image when the clipboard holds none. This is shown as
    // information, not as an error.
    const QImage image = QGuiApplication::clipboard()->image();
    if (image.isNull()) {
        platform_.message(QStringLiteral("The clipboard holds no image."), kWindowTitle,
                          Platform::Icon::Information, false);
        return;
    }
    takeImage(
        spriteFromImage(image, document_.sprite(), QStringLiteral("The image on the clipboard")),
        QStringLiteral("Paste Image"));
}

void MainWindow::exportImage() {
    SettingsStore store = editorSettings();
    // A missing or out-of-range stored scale is brought into 1 to kMaxImageScale before it is
    // proposed; for example, a stored 0 becomes 1.
    const int proposed = std::clamp(store.intValue(kScaleKey, 1), 1, kMaxImageScale);
    const int scale = platform_.imageScale(spriteWidth(), spriteHeight(), proposed);
    // A cancelled scale dialog leaves the stored scale as it was. A chosen scale is saved at once,
    // even if the file dialog that follows is cancelled.
    if (scale == 0)
        return; // cancelled
    store.setInt(kScaleKey, scale);
    keepSettings(store);
    // Beside the sprite's file, by its name; an untitled sprite's in the folder last used.
    const QFileInfo current(document_.filePath());
    // For a sprite saved as /art/ball.spr the proposal is /art/ball.png. completeBaseName drops
    // only the last suffix, so ball.v2.spr proposes ball.v2.png. An untitled sprite passes only
    // the last-used folder.
    const QString path = platform_.saveImageName(
        document_.filePath().isEmpty()
            ? lastFolder()
            : current.dir().filePath(current.completeBaseName() + QStringLiteral(".png")));
    if (path.isEmpty())
        return; // cancelled
    rememberFolder(path);
    // An empty result means the image was written. Otherwise every slash in the message is turned
    // into the platform's separator before it is shown.
    const QString error = writeSpriteImage(path, document_.sprite(), scale);
    if (!error.isEmpty())
        platform_.message(QDir::toNativeSeparators(error), kWindowTitle, Platform::Icon::Critical,
                          false);
}

void MainWindow::copyImage() {
    // The sprite is only read here, so no undo step is made.
    QGuiApplication::clipboard()->setImage(imageFromSprite(document_.sprite()));
}

void MainWindow::transform(Transform t) {
    session_.transform(t);
}

void MainWindow::takeImage(const Result<Sprite> &image, const QString &text) {
    // A Result that holds an error leaves the sprite untouched; only a good result reaches the
    // session.
    if (!image) {
        platform_.message(image.error(), kWindowTitle, Platform::Icon::Critical, false);
        return;
    }
    session_.takeSprite(*image, text);
}

// A focused text view keeps the keys it types or selects with: the shortcuts with Shift
// alone are taken as plain keys there, and reach the view.
bool MainWindow::event(QEvent *event) {
    // ShortcutOverride arrives before a shortcut fires. Accepting it makes Qt deliver the key as
    // an ordinary key press to the focused widget instead of triggering the action.
    if (event->type() == QEvent::ShortcutOverride && isTextWidget(focusWidget())) {
        auto *key = static_cast<QKeyEvent *>(event);
        // The keypad modifier is masked off so that keypad arrows match too. Shift+Left on the
        // keypad carries Shift|Keypad, which would not equal the Shift+Left shortcut.
        const QKeySequence pressed(
            QKeyCombination(key->modifiers() & ~Qt::KeypadModifier, Qt::Key(key->key())));
        // Only the six shortcuts that use Shift alone are checked; Ctrl shortcuts such as the
        // rotations still fire inside a text widget.
        for (const QAction *a : {flipHorizontalAction, flipVerticalAction, shiftLeftAction,
                                 shiftRightAction, shiftUpAction, shiftDownAction}) {
            if (a->shortcut() == pressed) {
                event->accept();
                return true;
            }
        }
    }
    // Every other event, and these keys outside a text widget, are handled by QMainWindow as
    // usual.
    return QMainWindow::event(event);
}

} // namespace tilemint
