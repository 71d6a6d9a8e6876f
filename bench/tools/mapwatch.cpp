// mapwatch: waits for the first top-level window to be mapped on $DISPLAY and prints the
// moment, in microseconds since the epoch (CLOCK_REALTIME, as bash's EPOCHREALTIME).
// It prints "ready" once it listens, so a script starts the program after that line.
// It sleeps in the X connection and stamps the event as it wakes, so the figure does not
// depend on how busy the machine is just after the map (a watcher that parses text in
// a shell, such as xev piped into bash, is late by as much as the program keeps the
// processors busy with its first paint). Override-redirect windows (menus, tooltips)
// do not count. Exits 1 if the X connection fails or closes.
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

int main() {
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "mapwatch: cannot connect to the X server\n");
        return 1;
    }
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, screen->root, XCB_CW_EVENT_MASK, &mask);
    // A round trip: the server has the event mask before "ready" goes out.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    std::printf("ready\n");
    std::fflush(stdout);
    while (xcb_generic_event_t *e = xcb_wait_for_event(c)) {
        if ((e->response_type & 0x7f) == XCB_MAP_NOTIFY &&
            !reinterpret_cast<xcb_map_notify_event_t *>(e)->override_redirect) {
            timespec now;
            clock_gettime(CLOCK_REALTIME, &now);
            std::printf("%lld\n",
                        static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000);
            std::fflush(stdout);
            std::free(e);
            xcb_disconnect(c);
            return 0;
        }
        std::free(e);
    }
    xcb_disconnect(c);
    return 1;
}
