#pragma once
// Connections to a local message channel that never speak, as a stuck or hostile sender
// would hold them, and whether the channel still holds them.

#include <cerrno>
#include <string>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace zor::test {

// A connection to the channel's socket at the path that sends nothing; -1 when it could
// not connect.
inline int connectSilently(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, path.size());
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Whether the channel still holds the connection: nothing to read, and not closed.
inline bool stillHeld(int fd) {
    char byte = 0;
    return ::recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
}

} // namespace zor::test
