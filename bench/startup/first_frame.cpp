// Times a program from its start to the first frame drawn into its first
// top-level window, on the X display of DISPLAY: DAMAGE reports the first
// drawing. Then ends the program and prints the microseconds and the
// program's peak resident memory in KiB.
// Usage: first_frame PROGRAM [ARGUMENT...]

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

// The longest that one wait for an event may last; the time starts afresh with each call of
// nextEvent.
constexpr int kTimeoutMs = 20000;

// Takes the next event, waiting if there is none yet, or gives null when the wait ends without
// one. The caller frees the event.
xcb_generic_event_t* nextEvent(xcb_connection_t* connection) {
    // Looked at first because xcb may already have read the event off the socket into its own
    // queue, where poll() would not see it.
    if (xcb_generic_event_t* event = xcb_poll_for_event(connection))
        return event;
    pollfd descriptor{xcb_get_file_descriptor(connection), POLLIN, 0};
    if (poll(&descriptor, 1, kTimeoutMs) <= 0)
        return nullptr;
    return xcb_poll_for_event(connection);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: first_frame PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "first_frame: cannot connect to the display\n");
        return 1;
    }
    // This reply belongs to the connection's cache and must not be freed, unlike the other replies
    // here.
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection, &xcb_damage_id);
    if (!damage || !damage->present) {
        std::fprintf(stderr, "first_frame: the display has no DAMAGE extension\n");
        return 1;
    }
    // DAMAGE wants the version agreed before any other request of the extension. The reply's
    // content is not needed.
    std::free(xcb_damage_query_version_reply(connection, xcb_damage_query_version(connection, 1, 1),
                                             nullptr));

    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    // Set on the root window, this mask reports each new child of the root, and so the program's
    // top-level window.
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    // A round trip, so that the mask is in force before the program starts.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));

    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[1], argv + 1);
        // Reached only if execvp failed. _exit leaves alone the exit handlers and output buffers
        // copied from the parent.
        _exit(127);
    }

    bool drawn = false;
    while (!drawn) {
        xcb_generic_event_t* event = nextEvent(connection);
        if (!event)
            break;
        // The top bit only marks events sent by another client, so it is masked off before the
        // type is compared.
        const int type = event->response_type & 0x7F;
        if (type == XCB_CREATE_NOTIFY) {
            const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event);
            // Override-redirect windows, such as menus and tooltips, are passed over, as are
            // windows that are not direct children of the root.
            if (created->parent == root && !created->override_redirect) {
                // At this level a report comes when the damage goes from empty to non-empty. The
                // damage is never subtracted here, so a window reports its first drawing and then
                // stays silent.
                xcb_damage_create(connection, xcb_generate_id(connection), created->window,
                                  XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                // xcb buffers requests. Without the flush this one could sit here while poll()
                // waits for the very report it asks for.
                xcb_flush(connection);
            }
        } else if (type == damage->first_event + XCB_DAMAGE_NOTIFY) {
            drawn = true;
        }
        std::free(event);
    }
    // Taken before the program is ended, so that its shutdown is not part of the time.
    const auto end = std::chrono::steady_clock::now();

    kill(child, SIGTERM);
    rusage usage{};
    // wait4 both reaps the child and gives its own resource usage, from which the peak memory is
    // printed.
    wait4(child, nullptr, 0, &usage);
    xcb_disconnect(connection);
    if (!drawn) {
        std::fprintf(stderr, "first_frame: no frame within %d ms\n", kTimeoutMs);
        return 1;
    }
    std::printf("%lld %ld\n",
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::microseconds>(end - start).count()),
                usage.ru_maxrss);
    return 0;
}
