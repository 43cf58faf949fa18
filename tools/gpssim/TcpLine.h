#pragma once
// The receiver's network side (--tcp PORT): a listening socket on the loopback
// address and at most one connected program. What gpssim puts on the line also
// goes to that program; what it writes reaches the receiver as if it came over
// the serial line. A newer connection replaces the older one, as a network
// receiver that serves one client at a time does.
#include <string>
#include <string_view>
#include <sys/types.h>

namespace gpssim {

class TcpLine {
  public:
    TcpLine() = default;
    ~TcpLine() { close(); }
    TcpLine(const TcpLine&) = delete;
    TcpLine& operator=(const TcpLine&) = delete;

    // Listens on 127.0.0.1:`port`. False with a message on failure.
    bool listen(int port, std::string& error);
    void close();
    int listenFd() const { return listen_; }
    int clientFd() const { return client_; }
    bool hasClient() const { return client_ >= 0; }

    // Takes a waiting connection, dropping the one before.
    void accept();
    // Writes what the socket takes now, dropping the rest (a stalled client
    // loses sentences, as on a line nobody reads); a failed client is dropped.
    void write(std::string_view bytes);
    // Everything waiting from the client, without blocking; the client is
    // dropped when it closed its end.
    std::string readAvailable();

  private:
    void dropClient();

    int listen_ = -1;
    int client_ = -1;
};

} // namespace gpssim
