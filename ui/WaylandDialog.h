#pragma once

// What a Wayland compositor needs to stand a dialog over its window. Every
// compositor hears of the owner from Qt, as the dialog's parent; GNOME's
// compositor (mutter 43) places a window with a parent over it only when it
// is also told that the window is a modal dialog, which is a request of
// GTK's own protocol.

class QWidget;
struct gtk_shell1;
struct gtk_surface1;
struct wl_event_queue;

namespace vantrel {

// While it lives, `dialog` (shown, not yet drawn) counts as a modal dialog
// where the compositor offers GTK's protocol; elsewhere, and off Wayland,
// it does nothing.
class WaylandModalDialog {
public:
    explicit WaylandModalDialog(QWidget& dialog);
    ~WaylandModalDialog();
    WaylandModalDialog(const WaylandModalDialog&) = delete;
    WaylandModalDialog& operator=(const WaylandModalDialog&) = delete;

private:
    wl_event_queue* queue_ = nullptr;
    gtk_shell1* shell_ = nullptr;
    gtk_surface1* surface_ = nullptr;
};

} // namespace vantrel
