/*
 * Marks a dialog's Wayland surface as modal through GTK's shell protocol. The constructor takes
 * the display and surface from Qt, looks for gtk_shell1 among the compositor's globals on a
 * private event queue, and sends the request; the destructor releases what was made. An early
 * return leaves the remaining members null, which the destructor checks for.
 */
#include "ui/WaylandDialog.h"

#include "gtk-shell-client-protocol.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <wayland-client.h>

#include <cstring>

namespace vantrel {
namespace {

struct Found {
    wl_registry* registry;
    gtk_shell1* shell = nullptr;
};

void global(void* data, wl_registry* registry, uint32_t name, const char* interface,
            uint32_t /*version*/) {
    auto* found = static_cast<Found*>(data);
    // The first match is kept, so a second announcement cannot overwrite a bound proxy. Binding at
    // version 1 limits later calls to requests of that version.
    if (!found->shell && std::strcmp(interface, gtk_shell1_interface.name) == 0)
        found->shell =
            static_cast<gtk_shell1*>(wl_registry_bind(registry, name, &gtk_shell1_interface, 1));
}

void globalRemoved(void*, wl_registry*, uint32_t) {}

constexpr wl_registry_listener kRegistryListener{global, globalRemoved};

} // namespace

WaylandModalDialog::WaylandModalDialog(QWidget& dialog) {
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return;
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    QWindow* window = dialog.windowHandle();
    if (!native || !window)
        return;
    auto* display = static_cast<wl_display*>(
        native->nativeResourceForIntegration(QByteArrayLiteral("wl_display")));
    auto* surface = static_cast<wl_surface*>(
        native->nativeResourceForWindow(QByteArrayLiteral("surface"), window));
    if (!display || !surface)
        return;

    // A queue of our own, so that nothing here is dispatched by Qt's thread
    // and Qt's events are not dispatched here.
    queue_ = wl_display_create_queue(display);
    // The registry is made through a wrapper already on our queue and inherits it, so none of its
    // events can reach Qt's queue in between.
    auto* wrapped = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapped), queue_);
    Found found{wl_display_get_registry(wrapped)};
    wl_proxy_wrapper_destroy(wrapped);
    wl_registry_add_listener(found.registry, &kRegistryListener, &found);
    // Blocks until the compositor has announced its globals. The listener writes to `found` on
    // this stack, so the registry is destroyed before the constructor returns.
    wl_display_roundtrip_queue(display, queue_);
    wl_registry_destroy(found.registry);
    shell_ = found.shell;
    if (!shell_)
        return;
    surface_ = gtk_shell1_get_gtk_surface(shell_, surface);
    gtk_surface1_set_modal(surface_);
    wl_display_flush(display);
}

WaylandModalDialog::~WaylandModalDialog() {
    // The surface came from the shell, and both are attached to the queue, so the queue goes last.
    if (surface_)
        gtk_surface1_destroy(surface_);
    if (shell_)
        gtk_shell1_destroy(shell_);
    if (queue_)
        wl_event_queue_destroy(queue_);
}

} // namespace vantrel
