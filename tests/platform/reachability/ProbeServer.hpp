#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace tw::test {

// A probe server of the test's own on 127.0.0.1 at an ephemeral port. It answers every request
// with an empty 204, with 200 and a body, or keeps the connection open without a word; or it
// stops listening, so that connections are refused. The answer can change while it runs. A
// stopped server keeps its port until it is destroyed, so that a server started after it cannot
// be given the same port and answer what should be refused.
class ProbeServer {
 public:
  enum class Mode { NoContent, OkWithBody, Silent };

  explicit ProbeServer(Mode mode = Mode::NoContent) : mode_(mode) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEPORT, &one, sizeof one);
    sockaddr_in a = loopback(0);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    ::listen(fd_, 16);
    thread_ = std::thread([this] { serve(); });
  }
  ~ProbeServer() {
    stop();
    if (holder_ >= 0) ::close(holder_);
  }
  ProbeServer(const ProbeServer&) = delete;
  ProbeServer& operator=(const ProbeServer&) = delete;

  void setMode(Mode m) { mode_ = m; }
  // Answers request i with modes[i], the last one repeating (set before the first request).
  void setSequence(std::vector<Mode> modes) { sequence_ = std::move(modes); }
  // Closes the listening socket: later connections are refused. The port stays taken by a
  // socket bound to it that never listens, bound while the listening one still holds it.
  void stop() {
    if (stopping_.exchange(true)) return;
    holder_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    ::setsockopt(holder_, SOL_SOCKET, SO_REUSEPORT, &one, sizeof one);
    const sockaddr_in at = loopback(port_);
    ::bind(holder_, reinterpret_cast<const sockaddr*>(&at), sizeof at);
    ::shutdown(fd_, SHUT_RDWR);
    ::close(fd_);
    if (thread_.joinable()) thread_.join();
    for (int c : held_) ::close(c);
    held_.clear();
  }
  [[nodiscard]] int port() const { return port_; }
  [[nodiscard]] std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/generate_204"; }
  [[nodiscard]] int requests() const { return requests_; }

 private:
  static sockaddr_in loopback(int port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    return a;
  }
  void serve() {
    while (!stopping_) {
      const int c = ::accept(fd_, nullptr, nullptr);
      if (c < 0) return;
      char buf[2048];
      std::string req;
      while (req.find("\r\n\r\n") == std::string::npos) {
        const auto n = ::recv(c, buf, sizeof buf, 0);
        if (n <= 0) break;
        req.append(buf, static_cast<std::size_t>(n));
      }
      const int i = requests_++;
      const Mode m = sequence_.empty()
                         ? mode_.load()
                         : sequence_[std::min<std::size_t>(static_cast<std::size_t>(i), sequence_.size() - 1)];
      if (m == Mode::Silent) {
        held_.push_back(c);  // never answered; closed when the server stops
        continue;
      }
      const std::string answer = m == Mode::NoContent
                                     ? "HTTP/1.1 204 No Content\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"
                                     : "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 21\r\n"
                                       "Connection: close\r\n\r\n<html>sign in</html>\n";
      ::send(c, answer.data(), answer.size(), MSG_NOSIGNAL);
      ::close(c);
    }
  }

  std::atomic<Mode> mode_;
  int fd_ = -1;
  int holder_ = -1;  // keeps the port once stopped
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<int> requests_{0};
  std::vector<int> held_;
  std::vector<Mode> sequence_;
  std::thread thread_;
};

}  // namespace tw::test
