/* A weston module for the smoke test: a seat with a pointer that clicks the
 * left button where a user would, since a headless compositor has no input
 * of its own. Once a toplevel titled $CLICK_TITLE is mapped, it moves the
 * pointer to $CLICK_AT ("X,Y" in the window's own coordinates) and clicks,
 * once a second, until the window is gone.
 * Load with: weston --backend=headless-backend.so --modules=PATH */

#include <libweston-desktop/libweston-desktop.h>
#include <libweston/libweston.h>

#include <linux/input-event-codes.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

/* Exported by libweston 10 but declared only in its private headers. */
void weston_seat_init(struct weston_seat* seat, struct weston_compositor* compositor,
                      const char* seat_name);
int weston_seat_init_pointer(struct weston_seat* seat);
void notify_motion_absolute(struct weston_seat* seat, const struct timespec* time, double x,
                            double y);
void notify_button(struct weston_seat* seat, const struct timespec* time, int32_t button,
                   enum wl_pointer_button_state state);
void notify_pointer_frame(struct weston_seat* seat);

struct clicker {
    struct weston_compositor* compositor;
    struct weston_seat seat;
    struct wl_event_source* timer;
    const char* title;
    int x, y;
    int clicks;
};

static struct weston_view* find_toplevel(struct weston_compositor* compositor, const char* title,
                                         struct weston_geometry* geometry) {
    struct weston_view* view;
    wl_list_for_each(view, &compositor->view_list, link) {
        struct weston_desktop_surface* desktop;
        const char* name;
        if (!weston_view_is_mapped(view) || !weston_surface_is_desktop_surface(view->surface))
            continue;
        desktop = weston_surface_get_desktop_surface(view->surface);
        name = weston_desktop_surface_get_title(desktop);
        if (name && strcmp(name, title) == 0) {
            *geometry = weston_desktop_surface_get_geometry(desktop);
            return view;
        }
    }
    return NULL;
}

static void button(struct clicker* clicker, enum wl_pointer_button_state state) {
    struct timespec now;
    weston_compositor_get_time(&now);
    notify_button(&clicker->seat, &now, BTN_LEFT, state);
    notify_pointer_frame(&clicker->seat);
}

static int tick(void* data) {
    struct clicker* clicker = data;
    struct weston_geometry geometry;
    struct weston_view* view = find_toplevel(clicker->compositor, clicker->title, &geometry);
    if (view) {
        struct timespec now;
        float x, y;
        weston_view_to_global_float(view, (float)(geometry.x + clicker->x),
                                    (float)(geometry.y + clicker->y), &x, &y);
        weston_compositor_get_time(&now);
        notify_motion_absolute(&clicker->seat, &now, x, y);
        notify_pointer_frame(&clicker->seat);
        button(clicker, WL_POINTER_BUTTON_STATE_PRESSED);
        button(clicker, WL_POINTER_BUTTON_STATE_RELEASED);
        clicker->clicks++;
        weston_log("weston_click: click %d at %.0f,%.0f (window %dx%d)\n", clicker->clicks, x, y,
                   geometry.width, geometry.height);
    }
    wl_event_source_timer_update(clicker->timer, view ? 1000 : 100);
    return 0;
}

WL_EXPORT int wet_module_init(struct weston_compositor* compositor, int* argc, char* argv[]) {
    const char* title = getenv("CLICK_TITLE");
    const char* at = getenv("CLICK_AT");
    struct clicker* clicker;
    (void)argc;
    (void)argv;
    clicker = calloc(1, sizeof *clicker);
    if (!clicker || !title || !at || sscanf(at, "%d,%d", &clicker->x, &clicker->y) != 2) {
        weston_log("weston_click: needs CLICK_TITLE and CLICK_AT=X,Y\n");
        free(clicker);
        return -1;
    }
    clicker->compositor = compositor;
    clicker->title = title;
    weston_seat_init(&clicker->seat, compositor, "weston-click");
    weston_seat_init_pointer(&clicker->seat);
    clicker->timer =
        wl_event_loop_add_timer(wl_display_get_event_loop(compositor->wl_display), tick, clicker);
    wl_event_source_timer_update(clicker->timer, 100);
    return 0;
}
