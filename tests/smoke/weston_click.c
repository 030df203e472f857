/* A weston module for the smoke test: a seat with a pointer and a keyboard
 * that act where a user would, since a headless compositor has no input of
 * its own. Once a toplevel titled $CLICK_TITLE is mapped, either
 *  - it clicks the left button at $CLICK_AT ("X,Y" in the window's own
 *    coordinates), once a second, until the window is gone; or
 *  - it runs the steps of $CLICK_STEPS, one a second, each logged:
 *      type:TEXT    select the focused entry's text (Ctrl+A) and type TEXT
 *                   (digits, '.' and '-');
 *      frame:NAME   click the button NAME (minimize, maximize, close) of the
 *                   title bar Qt draws itself;
 *      copy         Ctrl+A, Ctrl+C in the focused entry;
 *      read         log the selection the window holds, as
 *                   weston_click: selection "TEXT";
 *      close        ask the window to close, as a taskbar's Close does; it
 *                   need not be on screen (minimised, say).
 * Steps begin once the window is activated, and a step that the window
 * answers visibly waits for that answer before the next one: a click on maximize for the window's
 * new state, copy for the selection it offers. It logs "weston_click: desktop ready" once the
 * shell's panel is up: the shell places a window mapped before that as if
 * there were no panel, which then covers its title bar.
 * Load with: weston --backend=headless-backend.so --modules=PATH */

#include <libweston-desktop/libweston-desktop.h>
#include <libweston/libweston.h>

#include <linux/input-event-codes.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

/* Exported by libweston 10 but declared only in its private headers. */
void weston_seat_init(struct weston_seat* seat, struct weston_compositor* compositor,
                      const char* seat_name);
int weston_seat_init_pointer(struct weston_seat* seat);
int weston_seat_init_keyboard(struct weston_seat* seat, struct xkb_keymap* keymap);
void notify_motion_absolute(struct weston_seat* seat, const struct timespec* time, double x,
                            double y);
void notify_button(struct weston_seat* seat, const struct timespec* time, int32_t button,
                   enum wl_pointer_button_state state);
void notify_pointer_frame(struct weston_seat* seat);
/* The last argument is STATE_UPDATE_AUTOMATIC (0): modifiers follow the keys. */
void notify_key(struct weston_seat* seat, const struct timespec* time, uint32_t key,
                enum wl_keyboard_key_state state, int update_state);

struct clicker {
    struct weston_compositor* compositor;
    struct weston_seat seat;
    struct wl_event_source* timer;
    const char* title;
    int x, y;
    int clicks;
    char* steps; /* what is left of $CLICK_STEPS, or NULL */
    struct wl_event_source* reading;
    struct weston_desktop_surface* last; /* the window last seen, while it lives */
    struct wl_listener last_destroyed;
    char text[256];
    size_t length;
    int ready;                                       /* the shell's panel is up */
    enum { ANSWERED, MAXIMIZED, SELECTION } awaited; /* the last step's answer */
    int want_maximized;
    uint32_t selection_serial;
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

static int label_of(struct weston_surface* surface, char* buffer, size_t size) {
    buffer[0] = '\0';
    return surface->get_label ? surface->get_label(surface, buffer, size) : 0;
}

static int panel_up(struct weston_compositor* compositor) {
    struct weston_view* view;
    char label[64];
    wl_list_for_each(view, &compositor->view_list, link) {
        if (weston_view_is_mapped(view) && label_of(view->surface, label, sizeof label) > 0 &&
            strncmp(label, "panel", 5) == 0)
            return 1;
    }
    return 0;
}

static void button(struct clicker* clicker, enum wl_pointer_button_state state) {
    struct timespec now;
    weston_compositor_get_time(&now);
    notify_button(&clicker->seat, &now, BTN_LEFT, state);
    notify_pointer_frame(&clicker->seat);
}

static void click(struct clicker* clicker, struct weston_view* view,
                  const struct weston_geometry* geometry, int x, int y) {
    struct timespec now;
    float gx, gy;
    struct weston_view* hit;
    wl_fixed_t sx, sy;
    char label[64];
    weston_view_to_global_float(view, (float)(geometry->x + x), (float)(geometry->y + y), &gx, &gy);
    /* Said, so that a click lost to another surface is not a mystery. */
    hit = weston_compositor_pick_view(clicker->compositor, wl_fixed_from_double(gx),
                                      wl_fixed_from_double(gy), &sx, &sy);
    if (!hit || weston_surface_get_main_surface(hit->surface) != view->surface) {
        if (hit)
            label_of(hit->surface, label, sizeof label);
        weston_log("weston_click: %.0f,%.0f is not on the window but on %s\n", gx, gy,
                   hit ? (label[0] ? label : "an unnamed surface") : "nothing");
    }
    weston_compositor_get_time(&now);
    notify_motion_absolute(&clicker->seat, &now, gx, gy);
    notify_pointer_frame(&clicker->seat);
    button(clicker, WL_POINTER_BUTTON_STATE_PRESSED);
    button(clicker, WL_POINTER_BUTTON_STATE_RELEASED);
    clicker->clicks++;
    weston_log("weston_click: click %d at %.0f,%.0f (window %dx%d)\n", clicker->clicks, gx, gy,
               geometry->width, geometry->height);
}

static void key(struct clicker* clicker, uint32_t code, enum wl_keyboard_key_state state) {
    struct timespec now;
    weston_compositor_get_time(&now);
    notify_key(&clicker->seat, &now, code, state, 0);
}

static void tap(struct clicker* clicker, uint32_t code) {
    key(clicker, code, WL_KEYBOARD_KEY_STATE_PRESSED);
    key(clicker, code, WL_KEYBOARD_KEY_STATE_RELEASED);
}

static void control(struct clicker* clicker, uint32_t code) {
    key(clicker, KEY_LEFTCTRL, WL_KEYBOARD_KEY_STATE_PRESSED);
    tap(clicker, code);
    key(clicker, KEY_LEFTCTRL, WL_KEYBOARD_KEY_STATE_RELEASED);
}

static uint32_t key_of(char c) {
    static const uint32_t digits[] = {KEY_0, KEY_1, KEY_2, KEY_3, KEY_4,
                                      KEY_5, KEY_6, KEY_7, KEY_8, KEY_9};
    if (c >= '0' && c <= '9')
        return digits[c - '0'];
    return c == '.' ? KEY_DOT : c == '-' ? KEY_MINUS : 0;
}

static int selection_read(int fd, uint32_t mask, void* data) {
    struct clicker* clicker = data;
    ssize_t got = 0;
    if (mask & WL_EVENT_READABLE)
        got = read(fd, clicker->text + clicker->length, sizeof clicker->text - 1 - clicker->length);
    if (got > 0) {
        clicker->length += (size_t)got;
        return 0;
    }
    clicker->text[clicker->length] = '\0';
    weston_log("weston_click: selection \"%s\"\n", clicker->text);
    wl_event_source_remove(clicker->reading);
    clicker->reading = NULL;
    close(fd);
    return 0;
}

/* Asks the window for its selection as text; the answer comes through a pipe. */
static void read_selection(struct clicker* clicker) {
    struct weston_data_source* source = clicker->seat.selection_data_source;
    const char** type;
    const char* text_type = NULL;
    int fds[2];
    if (source) {
        wl_array_for_each(type, &source->mime_types) {
            if (!text_type && strncmp(*type, "text/plain", 10) == 0)
                text_type = *type;
        }
    }
    if (!text_type || pipe(fds) != 0) {
        weston_log("weston_click: no selection\n");
        return;
    }
    clicker->length = 0;
    source->send(source, text_type, fds[1]); /* closes fds[1] */
    clicker->reading =
        wl_event_loop_add_fd(wl_display_get_event_loop(clicker->compositor->wl_display), fds[0],
                             WL_EVENT_READABLE, selection_read, clicker);
}

/* The centre of a button of Qt's own title bar, from the window's right edge. */
static int frame_button_x(const char* name, int width) {
    if (strcmp(name, "close") == 0)
        return width - 17;
    if (strcmp(name, "maximize") == 0)
        return width - 40;
    if (strcmp(name, "minimize") == 0)
        return width - 63;
    return -1;
}

static void step(struct clicker* clicker, struct weston_view* view,
                 const struct weston_geometry* geometry) {
    char* next = strchr(clicker->steps, ' ');
    char* current = clicker->steps;
    if (next)
        *next++ = '\0';
    clicker->steps = next && *next ? next : NULL;
    weston_log("weston_click: step %s\n", current);
    weston_seat_set_keyboard_focus(&clicker->seat, view->surface);
    if (strncmp(current, "type:", 5) == 0) {
        const char* c;
        control(clicker, KEY_A);
        for (c = current + 5; *c; c++) {
            if (key_of(*c))
                tap(clicker, key_of(*c));
        }
    } else if (strncmp(current, "frame:", 6) == 0) {
        const int x = frame_button_x(current + 6, geometry->width);
        if (x < 0) {
            weston_log("weston_click: no frame button %s\n", current + 6);
            return;
        }
        if (strcmp(current + 6, "maximize") == 0) {
            clicker->awaited = MAXIMIZED;
            clicker->want_maximized = !weston_desktop_surface_get_maximized(
                weston_surface_get_desktop_surface(view->surface));
        }
        click(clicker, view, geometry, x, 15);
    } else if (strcmp(current, "copy") == 0) {
        clicker->awaited = SELECTION;
        clicker->selection_serial = clicker->seat.selection_serial;
        control(clicker, KEY_A);
        control(clicker, KEY_C);
    } else if (strcmp(current, "read") == 0) {
        read_selection(clicker);
    } else {
        weston_log("weston_click: unknown step %s\n", current);
    }
}

static void forget_last(struct wl_listener* listener, void* data) {
    struct clicker* clicker = wl_container_of(listener, clicker, last_destroyed);
    (void)data;
    clicker->last = NULL;
    wl_list_remove(&clicker->last_destroyed.link);
}

static void remember(struct clicker* clicker, struct weston_view* view) {
    if (clicker->last)
        return;
    clicker->last = weston_surface_get_desktop_surface(view->surface);
    clicker->last_destroyed.notify = forget_last;
    wl_signal_add(&view->surface->destroy_signal, &clicker->last_destroyed);
}

/* Whether the window has answered the last step; logs the answer once. */
static int answered(struct clicker* clicker, struct weston_view* view) {
    if (clicker->awaited == MAXIMIZED) {
        if (!view || weston_desktop_surface_get_maximized(weston_surface_get_desktop_surface(
                         view->surface)) != clicker->want_maximized)
            return 0;
        weston_log("weston_click: window %s\n", clicker->want_maximized ? "maximized" : "restored");
    } else if (clicker->awaited == SELECTION) {
        if (!clicker->seat.selection_data_source ||
            clicker->seat.selection_serial == clicker->selection_serial)
            return 0;
        weston_log("weston_click: selection offered\n");
    }
    clicker->awaited = ANSWERED;
    return 1;
}

static int tick(void* data) {
    struct clicker* clicker = data;
    struct weston_geometry geometry;
    struct weston_view* view = find_toplevel(clicker->compositor, clicker->title, &geometry);
    if (!clicker->ready && panel_up(clicker->compositor)) {
        clicker->ready = 1;
        weston_log("weston_click: desktop ready\n");
    }
    if (view)
        remember(clicker, view);
    if (!answered(clicker, view)) {
        wl_event_source_timer_update(clicker->timer, 100);
        return 0;
    }
    if (clicker->steps && strncmp(clicker->steps, "close", 5) == 0 && clicker->last) {
        weston_log("weston_click: step close\n");
        clicker->steps = NULL;
        weston_desktop_surface_close(clicker->last);
    } else if (view && clicker->steps) {
        /* Qt hands keys to a window once it has taken the activation: a step
         * made while the first configure is still on its way would be lost. */
        if (!weston_desktop_surface_get_activated(
                weston_surface_get_desktop_surface(view->surface))) {
            wl_event_source_timer_update(clicker->timer, 100);
            return 0;
        }
        step(clicker, view, &geometry);
    } else if (view && clicker->x >= 0)
        click(clicker, view, &geometry, clicker->x, clicker->y);
    wl_event_source_timer_update(clicker->timer, view || clicker->last ? 1000 : 100);
    return 0;
}

WL_EXPORT int wet_module_init(struct weston_compositor* compositor, int* argc, char* argv[]) {
    const char* title = getenv("CLICK_TITLE");
    const char* at = getenv("CLICK_AT");
    const char* steps = getenv("CLICK_STEPS");
    struct clicker* clicker;
    (void)argc;
    (void)argv;
    clicker = calloc(1, sizeof *clicker);
    if (clicker)
        clicker->x = clicker->y = -1;
    if (!clicker || !title || (!steps && !at) ||
        (at && sscanf(at, "%d,%d", &clicker->x, &clicker->y) != 2)) {
        weston_log("weston_click: needs CLICK_TITLE and CLICK_AT=X,Y or CLICK_STEPS\n");
        free(clicker);
        return -1;
    }
    clicker->compositor = compositor;
    clicker->title = title;
    clicker->steps = steps && *steps ? strdup(steps) : NULL;
    weston_seat_init(&clicker->seat, compositor, "weston-click");
    weston_seat_init_pointer(&clicker->seat);
    weston_seat_init_keyboard(&clicker->seat, NULL);
    clicker->timer =
        wl_event_loop_add_timer(wl_display_get_event_loop(compositor->wl_display), tick, clicker);
    wl_event_source_timer_update(clicker->timer, 100);
    return 0;
}
