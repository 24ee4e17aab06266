#pragma once
// The controller's two TCP ports: the normal port of the exam program and
// the transfer port of the data-transfer client. Every socket is
// non-blocking and driven by the command loop's polling; each port serves
// one client at a time.
#include <cstddef>
#include <cstdint>
#include <string>

#include <sys/socket.h>

#include "plinth/links/PacketReceiver.h"
#include "plinth/message/LinkMessage.h"

namespace plinth {

constexpr int kNoSocket = -1;  // never 0: that would be standard input

// A connected client and the packet it is part-way through sending.
struct NetConnection {
    int socket = kNoSocket;
    PacketReceiver receiver;
    // Counts the port's accepts: a later client may be given the number of
    // one closed before it, and a wait on descriptors tells the two apart by
    // this.
    std::uint64_t acceptNumber = 0;

    bool connected() const { return socket >= 0; }
};

// Listening socket bound to PLINTH_LISTEN (default 127.0.0.1) and port.
// -1 socket creation failed, -5 non-blocking mode failed, -2 address reuse
// failed, -3 bind failed (also: the address is not an IP address), -4 listen failed.
int createListenSocket(std::uint16_t port);
int createListenSocket(const std::string& address, std::uint16_t port);
// The same; error: on failure the errno of the call that failed (EINVAL for
// an address that is not an IP address), else 0.
int createListenSocket(std::uint16_t port, int& error);
int createListenSocket(const std::string& address, std::uint16_t port, int& error);

// 0 with client >= 0: accepted; 0 with client == kNoSocket: nobody waiting
// (would block, interrupted, or the peer gave up before the accept);
// -1 any other accept error.
int acceptClient(int listenSocket, int& client);
// True for the accept errors that mean nobody is waiting any more.
bool acceptFoundNobody(int error);
// A peer on this machine: a loopback address, or the connection's own local
// address (a client of this host reaching a non-loopback PLINTH_LISTEN).
// Anyone else is refused at the accept, so that motor moves and shut-down
// never come from the network.
bool isLocalPeer(const sockaddr_storage& peer, const sockaddr_storage& local);

// Receives at most one packet: 32 + length for a valid packet (the record
// filled); 0 the client closed the connection; -1 nothing complete yet or a
// socket error; -2 a refused packet (dump file, RE_SYNTAX_ERROR sent).
int netReceive(NetConnection& client, LinkMessage& message);

// 0 all sent; -2 send error; -3 fewer bytes sent than asked (the buffer is
// written to "tcp-send_request.bin" first).
int netSend(int socket, const std::uint8_t* bytes, std::size_t count);
int netSendAnswer(int socket, const LinkMessage& request, const char* answerWord, const char* parameter);
// -2 as well when socket is kNoSocket (no client connected).
int netForward(int socket, const LinkMessage& message);

void closeSocket(int& socket);  // socket := kNoSocket
void closeConnection(NetConnection& client);

// Port a bound socket listens on (0 when it cannot be asked).
std::uint16_t boundPort(int socket);

}  // namespace plinth
