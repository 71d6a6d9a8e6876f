// The floor: the least a Qt Widgets program with the editor's shape costs. A bare
// QMainWindow with a menu bar and one widget that paints a 20 x 20 grid of 17-pixel
// cells and toggles the cell under the pointer (on a press, and on a drag each time
// the pointer enters another cell). The start-up and drag benchmarks compare the
// editor against it, built by the same compiler in the same run.
//
//   tilemint_floor [--repaint=cells|all|none] [--size=WxH]
//     cells (default)  repaint only the changed cell's rectangle
//     all              repaint the whole grid after every change
//     none             handle the events, change the cells, repaint nothing
//     --size=WxH       the window's outer size (menu bar included), when the editor's
//                      window is larger than the 380 x 453 block under a menu bar: the
//                      block stays at the top left of a larger client area, so both
//                      windows map as many pixels
//
// The grid widget is named "spriteGrid" and has a "cellArea" property (the rectangle the
// cells cover, in its own coordinates), as the editor's grid has, so the bench scripts
// find the cells in either window without fixed offsets.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <array>
#include <cstdio>
#include <cstring>

namespace {

enum class Repaint { Cells, All, None };

class GridWidget : public QWidget {
public:
    static constexpr int kSide = 20;
    static constexpr int kCell = 17;
    // The grid's top-left corner in the window's client area, where the editor has it.
    static constexpr int kLeft = 8;
    static constexpr int kTop = 33;

    GridWidget(Repaint repaint, QWidget *parent) : QWidget(parent), repaint_(repaint) {
        QPalette pal = palette();
        pal.setColor(QPalette::Window, Qt::white);
        setPalette(pal);
        setAutoFillBackground(true);
        setObjectName(QStringLiteral("spriteGrid"));
        setProperty("cellArea", QRect(kLeft, kTop, kSide * kCell + 1, kSide * kCell + 1));
        on_.fill(false);
    }

protected:
    void paintEvent(QPaintEvent *event) override {
        const QRect clip = event->rect();
        QPainter p(this);
        p.setPen(QColor(0, 0, 0));
        // Only the cells whose rectangle (border included) meets the clip.
        const int c0 = qMax(0, (clip.left() - kLeft - 1) / kCell);
        const int c1 = qMin(kSide - 1, (clip.right() - kLeft) / kCell);
        const int r0 = qMax(0, (clip.top() - kTop - 1) / kCell);
        const int r1 = qMin(kSide - 1, (clip.bottom() - kTop) / kCell);
        for (int r = r0; r <= r1; ++r) {
            for (int c = c0; c <= c1; ++c) {
                const QRect cell(kLeft + c * kCell, kTop + r * kCell, kCell, kCell);
                p.fillRect(cell.adjusted(1, 1, 0, 0), on_[static_cast<size_t>(r * kSide + c)]
                                                          ? QColor(0, 128, 255)
                                                          : Qt::white);
                p.drawRect(cell);
            }
        }
    }

    void mousePressEvent(QMouseEvent *event) override {
        last_ = -1;
        toggleAt(event->position().toPoint());
    }

    void mouseMoveEvent(QMouseEvent *event) override {
        if (event->buttons() == Qt::LeftButton)
            toggleAt(event->position().toPoint());
    }

private:
    void toggleAt(QPoint p) {
        const int x = p.x() - kLeft;
        const int y = p.y() - kTop;
        if (x < 0 || y < 0 || x >= kSide * kCell || y >= kSide * kCell)
            return;
        const int i = (y / kCell) * kSide + x / kCell;
        if (i == last_)
            return;
        last_ = i;
        on_[static_cast<size_t>(i)] = !on_[static_cast<size_t>(i)];
        if (repaint_ == Repaint::Cells)
            update(kLeft + (i % kSide) * kCell, kTop + (i / kSide) * kCell, kCell + 1, kCell + 1);
        else if (repaint_ == Repaint::All)
            update(kLeft, kTop, kSide * kCell + 1, kSide * kCell + 1);
    }

    Repaint repaint_;
    std::array<bool, kSide * kSide> on_{};
    int last_ = -1;
};

} // namespace

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    Repaint repaint = Repaint::Cells;
    int width = 0;
    int height = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--repaint=all") == 0)
            repaint = Repaint::All;
        else if (std::strcmp(argv[i], "--repaint=none") == 0)
            repaint = Repaint::None;
        else if (std::strncmp(argv[i], "--size=", 7) == 0 &&
                 std::sscanf(argv[i] + 7, "%dx%d", &width, &height) != 2)
            width = height = 0;
    }
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("floor"));
    QMenu *file = window.menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("E&xit"), &app, &QApplication::quit);
    // The same client size as the editor's, so both windows have as many pixels.
    if (width > 0 && height > 0) {
        auto *client = new QWidget(&window);
        auto *grid = new GridWidget(repaint, client);
        grid->setFixedSize(380, 453);
        window.setCentralWidget(client);
        window.resize(width, height);
    } else {
        auto *grid = new GridWidget(repaint, &window);
        grid->setFixedSize(380, 453);
        window.setCentralWidget(grid);
    }
    window.show();
    return app.exec();
}
