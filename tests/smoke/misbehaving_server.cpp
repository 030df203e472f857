// A server that takes connections and never finishes answering them, as a
// stopped, broken or wedged one does. Every connection is kept open until
// the server is ended; whatever a client sends is read and dropped.
//
//   misbehaving_server x-half-setup    half an X11 connection set-up reply,
//                                      on a free display's abstract socket
//                                      (its name, ":N", printed first)
//   misbehaving_server wayland-garbage PATH   a few bytes that are no message
//   misbehaving_server silent PATH            nothing at all (a frozen bus)
//
// Prints "ready" once it listens.

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

bool bindTo(int fd, const std::string& path, bool abstract) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() + 2 > sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path + (abstract ? 1 : 0), path.data(), path.size());
    const auto length =
        static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + (abstract ? 1 : 0));
    return bind(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0;
}

// The first 8 bytes of an accepted set-up (status 1, protocol 11.0) and the
// first of the 100 four-byte units it announces: a client has the length
// and waits for the rest.
std::string halfX11Setup() {
    const std::uint16_t header[] = {11, 0, 100};
    std::string reply(1, '\1');
    reply += '\0';
    reply.append(reinterpret_cast<const char*>(header), sizeof header);
    return reply.append(16, '\0');
}

} // namespace

int main(int argc, char** argv) {
    const std::string_view mode = argc > 1 ? argv[1] : "";
    const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    std::string answer;
    if (mode == "x-half-setup" && argc == 2) {
        answer = halfX11Setup();
        // Display numbers no server here uses, the first one free.
        int number = 5100;
        while (number < 5400 &&
               !bindTo(listener, "/tmp/.X11-unix/X" + std::to_string(number), true))
            ++number;
        if (number == 5400) {
            std::fprintf(stderr, "misbehaving_server: no display number free\n");
            return 1;
        }
        std::printf(":%d\n", number);
    } else if ((mode == "wayland-garbage" || mode == "silent") && argc == 3) {
        // Half of a message header: a client waits for the rest.
        if (mode == "wayland-garbage")
            answer = "\x7f\x13\x00\x00\x05";
        if (!bindTo(listener, argv[2], false)) {
            std::perror("misbehaving_server: bind");
            return 1;
        }
    } else {
        std::fprintf(
            stderr,
            "usage: misbehaving_server x-half-setup | wayland-garbage PATH | silent PATH\n");
        return 2;
    }
    if (listen(listener, 64) != 0) {
        std::perror("misbehaving_server: listen");
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);

    // The listener first, then each client with whether it was answered.
    std::vector<pollfd> watched{{listener, POLLIN, 0}};
    std::vector<bool> answered{true};
    for (;;) {
        if (poll(watched.data(), watched.size(), -1) < 0)
            continue;
        for (std::size_t i = watched.size(); i-- > 1;) {
            if (!(watched[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            char dropped[4096];
            if (recv(watched[i].fd, dropped, sizeof dropped, MSG_DONTWAIT) <= 0) {
                close(watched[i].fd);
                watched.erase(watched.begin() + static_cast<std::ptrdiff_t>(i));
                answered.erase(answered.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            if (!answered[i] && !answer.empty())
                send(watched[i].fd, answer.data(), answer.size(), MSG_NOSIGNAL);
            answered[i] = true;
        }
        if (watched[0].revents & POLLIN) {
            const int client = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0) {
                watched.push_back({client, POLLIN, 0});
                answered.push_back(false);
            }
        }
    }
}
