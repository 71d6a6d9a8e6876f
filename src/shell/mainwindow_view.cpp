// The View menu and the status bar: the code view shown or hidden, its text copied, and
// the editor's state in sight.
#include "shell/mainwindow.h"

#include "shell/codeview.h"
#include "shell/statusbar.h"

#include <QAction>
#include <QLayout>
#include <QScreen>
#include <QStatusBar>

namespace tilemint {

namespace {
constexpr int kClientWidth = 380;
constexpr int kClientHeight = 453;
constexpr int kPaneMinWidth = 240;
} // namespace

void MainWindow::toggleCodeView() {
    // The item is checkable: Qt has just toggled its check mark.
    setCodeShown(showCodeAction->isChecked());
    SettingsStore store = editorSettings();
    store.setBool(QStringLiteral("view/code"), showCodeAction->isChecked());
    keepSettings(store);
}

void MainWindow::setCodeShown(bool shown) {
    showCodeAction->setChecked(shown);
    codeView->setVisible(shown);
    QWidget *central = centralWidget();
    if (shown) {
        central->setMinimumSize(kClientWidth + kPaneMinWidth, kClientHeight);
        central->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        codeView->scheduleUpdate();
    } else {
        central->setFixedSize(kClientWidth, kClientHeight);
    }
    // Before the first show Qt sizes the window itself. A shown window's layouts take
    // the new limits now, so it may shrink at once; it takes the whole pane when the
    // screen has room for it (adjustSize would stop at two thirds of the screen).
    if (!isVisible())
        return;
    central->layout()->activate();
    layout()->activate();
    QSize size = sizeHint();
    if (const QScreen *s = screen())
        size = size.boundedTo(s->availableSize());
    resize(size);
}

void MainWindow::copyCode() {
    if (codeView->copyToClipboard()) {
        statusBar()->showMessage(QStringLiteral("The code is on the clipboard."), 3000);
        return;
    }
    const QString why = codeView->currentCode().error;
    statusBar()->showMessage(QStringLiteral("Nothing was copied: %1").arg(why), 8000);
}

void MainWindow::showStatus() {
    statusLine->showState(document_.sprite(), drawingTool());
}

} // namespace tilemint
