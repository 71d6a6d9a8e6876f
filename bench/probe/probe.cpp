// A measuring probe loaded into a Qt Widgets program with LD_PRELOAD (bench scripts
// only; neither program links it). With TILEMINT_PROBE=<file> in the environment it
// waits for the first moment the program's event loop is idle with a top-level window
// shown (exposed, painted, and nothing posted, queued or due), then writes to <file>:
//
//   window W H           the top-level window's size (the X window, menu bar included)
//   grid X Y W H         the area the grid's cells cover, in that window's coordinates:
//                        the widget named "spriteGrid", its "cellArea" property (or its own
//                        rectangle); "grid NA" when there is no such widget
//   widgets N            how many widgets exist at that moment
//
// With TILEMINT_PROBE_EXIT=1 it then ends the program at once (_exit), so an instruction
// counter run up to that point measures start-up to the first idle loop. The function
// tilemint_probe_idle() is called at that moment, for valgrind's --dump-before. With
// TILEMINT_PROBE_EXIT=map it ends the program as it asks the X server to map its first
// window instead (it stands in for xcb_map_window), writing nothing.
//
// TILEMINT_PROBE_LOG=<file> appends a time line to <file>, "<event> <microseconds since
// the epoch>", for the events load (the probe is loaded, after the program's libraries
// are linked), app (the application object is made), map (the map request) and idle.
// These need no TILEMINT_PROBE.
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QFile>
#include <QWidget>
#include <QWindow>

#include <dlfcn.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
// Appends "<event> <microseconds>" to $TILEMINT_PROBE_LOG, if set.
void logEvent(const char *event) {
    const char *path = std::getenv("TILEMINT_PROBE_LOG");
    if (!path || !*path)
        return;
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    char line[64];
    const int n = std::snprintf(line, sizeof line, "%s %lld\n", event,
                                static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000);
    const int fd = open(path, O_WRONLY | O_APPEND | O_CREAT, 0644);
    if (fd >= 0) {
        if (write(fd, line, static_cast<size_t>(n)) != n)
            std::perror("tilemint_probe");
        close(fd);
    }
}

__attribute__((constructor)) void probeLoaded() {
    logEvent("load");
}
} // namespace

extern "C" {
// Called once, at the first idle loop with the window shown.
__attribute__((noinline, visibility("default"))) void tilemint_probe_idle() {
    asm volatile("" ::: "memory");
}

// Stands in for libxcb's function of the same name (the probe is preloaded).
struct xcb_connection_t;
struct xcb_void_cookie_t {
    unsigned int sequence;
};
__attribute__((visibility("default"))) xcb_void_cookie_t xcb_map_window(xcb_connection_t *c,
                                                                        unsigned int window) {
    logEvent("map");
    if (qEnvironmentVariable("TILEMINT_PROBE_EXIT") == QLatin1String("map"))
        _exit(0);
    using MapFn = xcb_void_cookie_t (*)(xcb_connection_t *, unsigned int);
    static const auto real = reinterpret_cast<MapFn>(dlsym(RTLD_NEXT, "xcb_map_window"));
    return real(c, window);
}
}

namespace {

using PendingFn = int (*)(void *);
PendingFn pending = nullptr; // glib's g_main_context_pending, when Qt runs on glib
bool done = false;

QWidget *shownWindow() {
    const QWidgetList tops = QApplication::topLevelWidgets();
    for (QWidget *w : tops) {
        if (w->isVisible() && w->windowHandle() && w->windowHandle()->isExposed())
            return w;
    }
    return nullptr;
}

void report(QWidget *top) {
    QByteArray text = "window " + QByteArray::number(top->width()) + ' ' +
                      QByteArray::number(top->height()) + '\n';
    auto *grid = top->findChild<QWidget *>(QStringLiteral("spriteGrid"));
    if (grid) {
        QRect area = grid->rect();
        const QVariant v = grid->property("cellArea");
        if (v.canConvert<QRect>())
            area = v.toRect();
        const QPoint p = grid->mapTo(top, area.topLeft());
        text += "grid " + QByteArray::number(p.x()) + ' ' + QByteArray::number(p.y()) + ' ' +
                QByteArray::number(area.width()) + ' ' + QByteArray::number(area.height()) + '\n';
    } else {
        text += "grid NA\n";
    }
    text += "widgets " + QByteArray::number(QApplication::allWidgets().size()) + '\n';
    QFile out(qEnvironmentVariable("TILEMINT_PROBE"));
    if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        out.write(text);
}

void aboutToBlock() {
    if (done)
        return;
    QWidget *top = shownWindow();
    if (!top)
        return;
    // Under glib, aboutToBlock comes before every wait, even one that returns at once;
    // the loop is idle only when no source (posted events, X events, timers) is ready.
    if (pending && pending(nullptr))
        return;
    done = true;
    tilemint_probe_idle();
    logEvent("idle");
    if (qEnvironmentVariableIsEmpty("TILEMINT_PROBE"))
        return;
    report(top);
    if (qEnvironmentVariableIntValue("TILEMINT_PROBE_EXIT") == 1)
        _exit(0);
}

void install() {
    logEvent("app");
    if (qEnvironmentVariableIsEmpty("TILEMINT_PROBE") &&
        qEnvironmentVariableIsEmpty("TILEMINT_PROBE_LOG"))
        return;
    QAbstractEventDispatcher *d = QAbstractEventDispatcher::instance();
    if (!d)
        qFatal("tilemint_probe: no event dispatcher");
    if (d->inherits("QEventDispatcherGlib"))
        pending = reinterpret_cast<PendingFn>(dlsym(RTLD_DEFAULT, "g_main_context_pending"));
    QObject::connect(d, &QAbstractEventDispatcher::aboutToBlock, d, aboutToBlock);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(install)
