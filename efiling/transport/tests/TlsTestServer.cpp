/*
 * Provides a small TLS server for one connection, and the certificates to run it with. The
 * certificates are made once per process with the openssl command. The constructor opens a
 * loopback port and starts a thread in which serve() accepts a client, does the handshake, reads
 * one request and sends the answer, if there is one. request() and handshakeDone() first wait for
 * that thread to end, so they belong after the client's call. A time limit and a stop flag bound
 * the loops in the thread.
 */
#include "TlsTestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>

namespace ld::transporttest {

namespace {

// Output is discarded and success means exit status zero, so a missing command counts as a failure
// too.
bool run(const std::string& cmd) { return std::system((cmd + " >/dev/null 2>&1").c_str()) == 0; }

}  // namespace

const TestCertificates& TestCertificates::get() {
  // A static local is initialised once, even with several threads, so all callers share one set of
  // files. On failure, why holds the reason.
  static const TestCertificates certs = [] {
    TestCertificates c;
    std::string tmpl = (std::filesystem::temp_directory_path() / "ld-tls-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) {
      c.why = "no temporary folder";
      return c;
    }
    c.dir = tmpl;
    const std::string d = c.dir.string() + "/";
    if (!run("openssl version")) {
      c.why = "the openssl command is not installed";
      return c;
    }
    const std::string key = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
    c.caFile = d + "ca.pem";
    c.serverCert = d + "srv.pem";
    c.serverKey = d + "srv.key";
    c.wrongHostCert = d + "wrong.pem";
    c.wrongHostKey = d + "wrong.key";
    c.selfSignedCert = d + "self.pem";
    c.selfSignedKey = d + "self.key";
    c.expiredCert = d + "expired.pem";
    c.expiredKey = d + "expired.key";
    // Makes a key and a signing request, writes the extensions to a file, then signs the request
    // with the test authority. The host is given in subjectAltName, so the wrong host certificate
    // differs from the good one in that entry.
    auto leaf = [&](const std::string& name, const std::string& cn, const std::string& san, const char* days = "2") {
      return run("openssl req" + key + " -keyout " + d + name + ".key -out " + d + name + ".csr -subj /CN=" + cn) &&
             run("printf 'subjectAltName=" + san + "\\nbasicConstraints=CA:FALSE\\n' > " + d + name + ".ext") &&
             run("openssl x509 -req -in " + d + name + ".csr -CA " + c.caFile + " -CAkey " + d + "ca.key" +
                 " -CAcreateserial -days " + days + " -out " + d + name + ".pem -extfile " + d + name + ".ext");
    };
    // The authority must come first because each leaf is signed with its key and certificate. The
    // chain stops at the first command that fails.
    c.ok = run("openssl req -x509" + key + " -keyout " + d + "ca.key -out " + c.caFile +
               " -days 2 -subj /CN=Corvane-Test-CA") &&
           leaf("srv", "127.0.0.1", "IP:127.0.0.1") && leaf("wrong", "wrong.example", "DNS:wrong.example") &&
           leaf("expired", "127.0.0.1", "IP:127.0.0.1", "-1") &&  // its end lies a day before its start
           run("openssl req -x509" + key + " -keyout " + c.selfSignedKey + " -out " + c.selfSignedCert +
               " -days 2 -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1");
    if (!c.ok) c.why = "the test certificates could not be made with openssl";
    return c;
  }();
  return certs;
}

// Content-Length counts the bytes of the body, and Connection: close tells the client not to reuse
// a connection that serves one request.
std::string TlsTestServer::httpResponse(const std::string& body, int status) {
  return "HTTP/1.1 " + std::to_string(status) + (status == 200 ? " OK" : " Error") +
         "\r\nContent-Type: text/xml; charset=utf-8\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\nConnection: close\r\n\r\n" + body;
}

TlsTestServer::TlsTestServer(const std::string& certFile, const std::string& keyFile,
                             std::optional<std::string> answer, std::chrono::milliseconds limit)
    : cert_(certFile), key_(keyFile), answer_(std::move(answer)), limit_(limit) {
  listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
  if (listenFd_ < 0) return;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port; getsockname then writes the chosen one back into the
  // address.
  a.sin_port = 0;
  socklen_t len = sizeof a;
  if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listenFd_, 4) != 0 ||
      ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
    ::close(listenFd_);
    listenFd_ = -1;
    return;
  }
  port_ = ntohs(a.sin_port);
  // The thread starts last, when the socket already listens and the port is known. A client can
  // therefore connect as soon as the constructor returns.
  thread_ = std::thread([this] { serve(); });
}

TlsTestServer::~TlsTestServer() {
  // The flag is set before the join so that serve() gives up early, and the socket is closed after
  // it because the thread may still be polling it.
  stop_.store(true);
  if (thread_.joinable()) thread_.join();
  if (listenFd_ >= 0) ::close(listenFd_);
}

std::string TlsTestServer::request() {
  // Joining waits for serve() to finish, so the text is complete. A second call finds nothing to
  // join and returns the same text.
  if (thread_.joinable()) thread_.join();
  std::lock_guard<std::mutex> lock(mu_);
  return request_;
}

bool TlsTestServer::handshakeDone() {
  if (thread_.joinable()) thread_.join();
  std::lock_guard<std::mutex> lock(mu_);
  return handshake_;
}

void TlsTestServer::serve() {
  sigset_t pipe;
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  // Writing to a connection that the client has closed raises SIGPIPE, which would end the whole
  // test process. Blocked in this thread, it leaves just a failed write.
  pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
  const auto deadline = std::chrono::steady_clock::now() + limit_;
  auto left = [&] {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // Waits are cut to 100 ms at most, so the stop flag is noticed soon even with a long limit,
    // and to no less than 0, since a negative timeout makes poll wait without end.
    return static_cast<int>(std::max<long>(0, std::min<long>(ms.count(), 100)));
  };
  auto timeUp = [&] { return stop_.load() || std::chrono::steady_clock::now() >= deadline; };

  SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
  if (!ctx) return;
  if (SSL_CTX_use_certificate_chain_file(ctx, cert_.c_str()) != 1 ||
      SSL_CTX_use_PrivateKey_file(ctx, key_.c_str(), SSL_FILETYPE_PEM) != 1) {
    SSL_CTX_free(ctx);
    return;
  }
  int fd = -1;
  while (!timeUp()) {
    pollfd p{listenFd_, POLLIN, 0};
    if (::poll(&p, 1, left()) > 0) {
      fd = ::accept(listenFd_, nullptr, nullptr);
      break;
    }
  }
  if (fd < 0) {
    SSL_CTX_free(ctx);
    return;
  }
  timeval tv{0, 100000};  // reads wake up every 100 ms to look at the time limit
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  SSL* ssl = SSL_new(ctx);
  SSL_set_fd(ssl, fd);
  int rc = 0;
  while (!timeUp()) {
    rc = SSL_accept(ssl);
    if (rc == 1) break;
    const int e = SSL_get_error(ssl, rc);
    // A read timeout is not a failure: the handshake is tried again until the time is up. Other
    // errors, such as a client that refuses the certificate, end the loop with handshake_ not set.
    if (e != SSL_ERROR_WANT_READ && e != SSL_ERROR_WANT_WRITE && !(e == SSL_ERROR_SYSCALL && errno == EAGAIN)) break;
  }
  if (rc == 1) {
    {
      std::lock_guard<std::mutex> lock(mu_);
      handshake_ = true;
    }
    std::string got;
    // The total size of the request in bytes, unknown until the blank line after the headers has
    // arrived.
    size_t need = std::string::npos;
    char buf[4096];
    bool closed = false;
    while (!timeUp() && !closed) {
      if (need != std::string::npos && got.size() >= need) {
        // With no answer to give, the server keeps reading until the client closes or the time is
        // up, so the client sees a server that stays silent.
        if (answer_) break;
      }
      const int n = SSL_read(ssl, buf, sizeof buf);
      if (n > 0) {
        got.append(buf, n);
        const auto end = got.find("\r\n\r\n");
        if (need == std::string::npos && end != std::string::npos) {
          size_t length = 0;
          for (const char* h : {"Content-Length: ", "content-length: "}) {
            const auto at = got.find(h);
            // The 16 skips the header name, colon and blank. A match beyond the end of the headers
            // belongs to the body and is ignored.
            if (at != std::string::npos && at < end) length = std::strtoul(got.c_str() + at + 16, nullptr, 10);
          }
          // With the blank line at offset 120 and a length of 30, the request is complete at 154
          // bytes. Without a length header it ends with the headers.
          need = end + 4 + length;
        }
        continue;
      }
      const int e = SSL_get_error(ssl, n);
      if (e == SSL_ERROR_WANT_READ || (e == SSL_ERROR_SYSCALL && errno == EAGAIN)) continue;
      closed = true;
    }
    {
      std::lock_guard<std::mutex> lock(mu_);
      // Stored even when the request was cut short, so a test can see how much arrived.
      request_ = got;
    }
    if (answer_ && !closed) {
      size_t sent = 0;
      while (sent < answer_->size() && !timeUp()) {
        const int n = SSL_write(ssl, answer_->data() + sent, static_cast<int>(answer_->size() - sent));
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
      }
      // Tells the client that the answer ended in order and was not cut off.
      SSL_shutdown(ssl);
    }
  }
  SSL_free(ssl);
  ::close(fd);
  SSL_CTX_free(ctx);
}

}  // namespace ld::transporttest
