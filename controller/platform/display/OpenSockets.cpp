/*
 * Looks at this process's sockets from outside their owners: one function lists their descriptors
 * from /proc/self/fd, the other turns a descriptor's peer address into text. Neither reads from a
 * socket or changes it, and failures come back as an empty set or a general phrase.
 */
#include "plinth/platform/display/OpenSockets.h"

#include <dirent.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <string_view>

namespace plinth::platform {

std::set<int> openSockets() {
    std::set<int> sockets;
    DIR* folder = ::opendir("/proc/self/fd");
    if (!folder) return sockets;
    while (const dirent* entry = ::readdir(folder)) {
        char* end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        // Skips "." and "..", which are no numbers.
        if (end == entry->d_name || *end != '\0') continue;
        const std::string link = std::string("/proc/self/fd/") + entry->d_name;
        char target[64];
        // readlink adds no terminating null, so the length bounds the view below; a cut target
        // would still show its first 8 characters.
        const ssize_t length = ::readlink(link.c_str(), target, sizeof target - 1);
        if (length > 0 && std::string_view(target, static_cast<std::size_t>(length)).substr(0, 8) == "socket:[")
            sockets.insert(static_cast<int>(fd));
    }
    ::closedir(folder);
    return sockets;
}

std::string peerName(int fd) {
    sockaddr_storage peer{};
    socklen_t length = sizeof peer;
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0) return "a socket with no peer";
    if (peer.ss_family == AF_UNIX) {
        const auto* local = reinterpret_cast<const sockaddr_un*>(&peer);
        // An unnamed peer gives a length that ends before sun_path, hence size 0 and an empty
        // result.
        const std::size_t size =
            length > offsetof(sockaddr_un, sun_path) ? length - offsetof(sockaddr_un, sun_path) : 0;
        std::string path(local->sun_path, size);
        // The leading null of an abstract name is replaced before trailing nulls are stripped, so
        // the strip cannot take it.
        if (!path.empty() && path.front() == '\0') path.front() = '@';
        while (!path.empty() && path.back() == '\0') path.pop_back();
        return path;
    }
    if (peer.ss_family == AF_INET || peer.ss_family == AF_INET6) {
        char host[NI_MAXHOST] = "";
        char port[NI_MAXSERV] = "";
        if (::getnameinfo(reinterpret_cast<const sockaddr*>(&peer), length, host, sizeof host, port, sizeof port,
                          NI_NUMERICHOST | NI_NUMERICSERV) != 0)
            return "a socket";
        return peer.ss_family == AF_INET6 ? "[" + std::string(host) + "]:" + port : std::string(host) + ":" + port;
    }
    return "a socket";
}

}  // namespace plinth::platform
