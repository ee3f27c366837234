#pragma once
// Posts one SOAP request to a government filing web service over HTTPS (libcurl) and
// answers the body of the reply. The request runs on a worker thread of its own, so the
// caller's thread (the user interface) stays free; the caller waits with wait()/waitFor()
// or calls makeCall(), which starts and waits.
//
// Certificates and host names are always verified; only https URLs are used; redirects are
// not followed (the request carries the preparer's password). Nothing of the request body
// and no password is ever logged.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace ld {

// Endpoints of the service kinds.
extern const char* const T1013_URL;
extern const char* const EOL_URL;
extern const char* const EOLPLUS_URL;
extern const char* const T2CIF_URL;
extern const char* const TP1_URL;
extern const char* const TP1_SOAP_ACTION;
extern const char* const AT1_NETFILE_URL;

// Option keys of the T2 filing connection (read from the options store).
inline constexpr char kOptT2FilingURL[] = "T2FilingURL";                 // endpoint, https only
inline constexpr char kOptT2FilingCAFile[] = "T2FilingCAFile";           // CA bundle (PEM)
inline constexpr char kOptT2FilingConnectTimeout[] = "T2FilingConnectTimeout";  // seconds
inline constexpr char kOptT2FilingTimeout[] = "T2FilingTimeout";         // seconds

struct TransportSettings {
  // Endpoint used instead of the kind's own one (empty: the kind's).
  std::string endpoint;
  // CA certificates in PEM (empty: the system's store).
  std::string caFile;
  std::chrono::milliseconds connectTimeout{30000};
  std::chrono::milliseconds totalTimeout{300000};

  // The T2 filing settings of the options store, defaults where absent or invalid.
  static TransportSettings fromOptions();
  // What the settings put in place of the built-in filing address and certificates (the
  // address, then the certificate file): shown to the user before anything is sent.
  std::vector<std::string> customTargets() const;
};

// The largest reply read; a larger one fails the call.
inline constexpr std::size_t kMaxReplyBytes = std::size_t(4) * 1024 * 1024;

// The progress sheet's labels. The calls come from the caller's thread and, for the last
// "Done", from the worker thread; a receiver on a UI must hand them to its own thread.
class TransportProgress {
public:
  virtual ~TransportProgress() = default;
  virtual void updateTopLabel(const std::string& text) = 0;
  virtual void updateBottomLabel(const std::string& text) = 0;
};

class CRAWebService {
public:
  // The request as UTF-8 text; the progress receiver is not owned and must outlive the
  // call. Without settings, the T2 filing kind reads those of
  // the options store and the other kinds use the defaults.
  CRAWebService(int wsType, std::string soapMsg, TransportProgress* aic,
                std::optional<TransportSettings> settings = std::nullopt);
  ~CRAWebService();  // cancels a running call and waits for its thread
  CRAWebService(const CRAWebService&) = delete;
  CRAWebService& operator=(const CRAWebService&) = delete;

  // Starts the call on the worker thread; false (logged) when no request could be prepared
  // or a call is already running.
  bool start();
  // Waits for the running call to end (at once when none runs).
  void wait();
  // Waits at most `timeout`; true when the call has ended.
  bool waitFor(std::chrono::milliseconds timeout);
  bool isExecuting() const { return executing_.load(); }
  // Asks a running call to stop; it then ends as a failure.
  void cancel() { cancelled_.store(true); }
  // The reply bytes (one char per byte, as received) once a call has ended; none after a
  // failure or when no call ended yet.
  std::optional<std::string> reply() const;
  // The failure's description of the last call ("" when it succeeded).
  std::string lastError() const;

  // start() then wait(); the reply.
  std::optional<std::string> makeCall();

  std::string topLabelText() const;
  std::string bottomLabelText() const;

  // The prepared request.
  const std::string& wsUrlString() const { return wsUrlString_; }
  const std::vector<std::pair<std::string, std::string>>& headers() const { return headers_; }
  const std::string& body() const { return body_; }
  bool prepared() const { return prepared_; }
  int wsType() const { return wsType_; }

  // Text encodings of the bodies.
  // UTF-8 to ISO 8859-1; characters outside it become '?' (malformed bytes too).
  static std::string latin1Lossy(const std::string& utf8);
  // UTF-8 to ISO 8859-1; none when a character is outside it or the text is malformed.
  static std::optional<std::string> latin1Strict(const std::string& utf8);
  // ISO 8859-1 bytes to UTF-8.
  static std::string latin1ToUtf8(const std::string& latin1);

private:
  void initWSParamsForTpye(int type);
  void run();
  void finish(std::optional<std::string> reply, std::string error);

  std::string wsUrlString_;
  std::string soapMsg_;
  std::string body_;
  std::vector<std::pair<std::string, std::string>> headers_;
  int wsType_;
  bool prepared_ = false;
  TransportProgress* aic_;
  TransportSettings settings_;

  std::thread worker_;
  std::atomic<bool> executing_{false};
  std::atomic<bool> cancelled_{false};
  mutable std::mutex mu_;
  std::condition_variable cv_;
  bool gotResponse_ = false;
  std::optional<std::string> respXmlString_;
  std::string error_;
};

}  // namespace ld
