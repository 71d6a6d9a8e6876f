// The View menu and the status bar: the code view shown or hidden, its text copied, and
// the editor's state in sight.
#include "shell/form1.h"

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

void Form1::code_Click() {
    setCodeShown(!code->isChecked());
    SettingsStore store = editorSettings();
    store.setBool(QStringLiteral("view/code"), code->isChecked());
    keepSettings(store);
}

void Form1::setCodeShown(bool shown) {
    code->setChecked(shown);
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

void Form1::copyCode_Click() {
    if (codeView->copyToClipboard()) {
        statusBar()->showMessage(QStringLiteral("The code is on the clipboard."), 3000);
        return;
    }
    const QString why = codeView->currentCode().error;
    statusBar()->showMessage(QStringLiteral("Nothing was copied: %1").arg(why), 8000);
}

void Form1::showStatus() {
    statusLine->showState(document_.sprite(), drawingTool());
}

} // namespace tilemint
