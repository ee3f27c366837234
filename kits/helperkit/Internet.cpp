/*
 * Tests whether a TCP connection to a host and port can be opened within a time limit.
 * internetConnected fixes one deadline, resolve turns the host into addresses, and tryConnect
 * takes them in turn until one accepts. Both steps measure against that same steady-clock
 * deadline, so time spent on the look-up shortens what is left for connecting. No data is sent; a
 * connection is closed as soon as its outcome is known.
 */
#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "helperkit/Validations.h"

namespace ld {

namespace {

using Clock = std::chrono::steady_clock;

// A copy of one look-up result, so that it outlives the addrinfo list it came from.
struct Address {
  sockaddr_storage addr{};
  socklen_t len = 0;
  int family = 0;
};

std::vector<Address> collect(addrinfo* list) {
  std::vector<Address> out;
  for (addrinfo* a = list; a; a = a->ai_next) {
    // Keeps the memcpy below inside the fixed-size storage.
    if (a->ai_addrlen > sizeof(sockaddr_storage)) continue;
    Address ad;
    std::memcpy(&ad.addr, a->ai_addr, a->ai_addrlen);
    ad.len = static_cast<socklen_t>(a->ai_addrlen);
    ad.family = a->ai_family;
    out.push_back(ad);
  }
  return out;
}

// Name look-up that gives up after the deadline: the resolver runs on its own thread, which is
// left to finish by itself when it is late.
std::vector<Address> resolve(const std::string& host, int port, Clock::time_point deadline) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  const std::string service = std::to_string(port);

  addrinfo numericHints = hints;
  numericHints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
  addrinfo* list = nullptr;
  if (getaddrinfo(host.c_str(), service.c_str(), &numericHints, &list) == 0) {
    auto out = collect(list);
    freeaddrinfo(list);
    return out;
  }

  struct Shared {
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    std::vector<Address> result;
  };
  // Owned jointly by caller and thread: a late look-up still locks the mutex and stores its result
  // after the caller has returned. The lambda copies its other captures for the same reason.
  auto shared = std::make_shared<Shared>();
  try {
    std::thread([shared, host, service, hints] {
      addrinfo* res = nullptr;
      std::vector<Address> found;
      if (getaddrinfo(host.c_str(), service.c_str(), &hints, &res) == 0) {
        found = collect(res);
        freeaddrinfo(res);
      }
      // Taken only after the slow look-up, because the caller must get this mutex back before its
      // timed wait can return.
      std::lock_guard<std::mutex> lock(shared->m);
      shared->result = std::move(found);
      shared->done = true;
      shared->cv.notify_all();
    }).detach();
  } catch (const std::system_error&) {
    return {};
  }
  std::unique_lock<std::mutex> lock(shared->m);
  // The predicate covers spurious wake-ups and a look-up that finished before the wait began.
  if (!shared->cv.wait_until(lock, deadline, [&] { return shared->done; })) return {};
  return shared->result;
}

bool tryConnect(const Address& a, Clock::time_point deadline) {
  // Non-blocking, so connect returns at once with EINPROGRESS and poll can enforce the deadline.
  const int fd = socket(a.family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  bool ok = false;
  if (connect(fd, reinterpret_cast<const sockaddr*>(&a.addr), a.len) == 0) {
    ok = true;
  } else if (errno == EINPROGRESS) {
    while (true) {
      // Worked out anew on each round, so a poll interrupted by a signal does not extend the total
      // wait.
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) break;
      pollfd p{fd, POLLOUT, 0};
      const int r = poll(&p, 1, static_cast<int>(left));
      if (r < 0 && errno == EINTR) continue;
      if (r > 0) {
        int err = 0;
        socklen_t len = sizeof err;
        // A writable socket only means the attempt has ended; a refused connection wakes poll too,
        // and SO_ERROR tells the two apart.
        ok = getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0;
      }
      break;
    }
  }
  close(fd);
  return ok;
}

}  // namespace

bool EOLValidations::internetConnected(const std::string& host, int port, int timeoutMs) {
  if (host.empty() || port <= 0 || port > 65535 || timeoutMs <= 0) return false;
  // The resolver reads a C string and would stop at an embedded NUL, looking up a shorter name
  // than the one given.
  if (host.find('\0') != std::string::npos) return false;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (const Address& a : resolve(host, port, deadline)) {
    if (Clock::now() >= deadline) break;
    if (tryConnect(a, deadline)) return true;
  }
  return false;
}

}  // namespace ld
