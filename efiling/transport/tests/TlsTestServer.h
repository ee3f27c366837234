#pragma once
// A small HTTPS server for the transport tests: it listens on 127.0.0.1 only, serves at
// most one connection with a fixed answer (or holds the connection without answering),
// records the request bytes and stops by itself after its time limit.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace ld::transporttest {

// Test certificates made with the openssl command in a private folder: a CA, a server
// certificate for 127.0.0.1 signed by it, one for another host name signed by it, and a
// self-signed one for 127.0.0.1.
struct TestCertificates {
  std::filesystem::path dir;
  std::string caFile, serverCert, serverKey, wrongHostCert, wrongHostKey, selfSignedCert, selfSignedKey, expiredCert,
      expiredKey;
  bool ok = false;
  std::string why;
  static const TestCertificates& get();
};

class TlsTestServer {
public:
  // `answer`: the whole HTTP response to send; none: hold the connection unanswered.
  TlsTestServer(const std::string& certFile, const std::string& keyFile, std::optional<std::string> answer,
                std::chrono::milliseconds limit = std::chrono::milliseconds(15000));
  ~TlsTestServer();
  int port() const { return port_; }
  bool ok() const { return port_ > 0; }
  std::string url(const std::string& path = "/ebci/tgif/t2ws/services/T2FileReturnService") const {
    return "https://127.0.0.1:" + std::to_string(port_) + path;
  }
  // Waits for the server to end, then the request bytes it read (empty when none came).
  std::string request();
  bool handshakeDone();

  static std::string httpResponse(const std::string& body, int status = 200);

private:
  void serve();

  std::string cert_, key_;
  std::optional<std::string> answer_;
  std::chrono::milliseconds limit_;
  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::mutex mu_;
  std::string request_;
  bool handshake_ = false;
};

}  // namespace ld::transporttest
