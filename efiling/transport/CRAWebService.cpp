/*
 * Sends a prepared SOAP request over HTTPS on a worker thread and keeps the reply or the failure
 * text. The constructor fixes the URL, headers and encoded body for the service kind; start()
 * launches run(), which drives libcurl, and finish() publishes the result and wakes the waiters.
 * Reply, error and the end of a call are guarded by mu_, while cancellation is an atomic flag
 * polled from curl's progress callback. An object can be started again once its previous call has
 * ended.
 */
#include "efiling/transport/CRAWebService.h"

#include <curl/curl.h>
#include <pthread.h>
#include <signal.h>

#include <charconv>
#include <iostream>

#include "efiling/transport/CIFSOAP.h"
#include "options/OptionsMgr.h"
#include "foundation/Log.h"

namespace ld {

const char* const T1013_URL = "https://apps.cra-arc.gc.ca/ebci/tdws/esub/services/TRISWebService";
const char* const EOL_URL = "https://apps.cra-arc.gc.ca/ebci/pfeo/ws/services/EolService";
const char* const EOLPLUS_URL = "https://apps.cra-arc.gc.ca/ebci/efes/efws/services/EOLPlusWebService";
const char* const T2CIF_URL = "https://apps.cra-arc.gc.ca/ebci/tgif/t2ws/services/T2FileReturnService";
const char* const TP1_URL =
    "https://www.impotnet.revenuquebec.ca/SVCNAB2BImpotNet/T3/T302/T302B1_37C_WCFH_ServicesPrep_PC/ServicesPrep.svc";
const char* const TP1_SOAP_ACTION =
    "http://www.impotnet.revenuquebec.ca/T3.T302B1.37A/010.005.021/T302B1_37A_WCFC_ServicesPrep/"
    "TransmettreDeclarationPrepTedi";
const char* const AT1_NETFILE_URL =
    "https://www.finance.alberta.ca/CITNetFile-PublicWebServices-context-root/CITReturnFilingSoap12HttpPort";

namespace {

void wipe(std::string& s) {
  volatile char* p = s.data();
  for (size_t i = 0; i < s.size(); ++i) p[i] = 0;
  s.clear();
}

// Decodes one UTF-8 character at i; -1 for a malformed sequence (i then moves one byte).
long nextCodePoint(const std::string& s, size_t& i) {
  // Rebuilds the code point from the lead byte's payload bits and six bits per continuation byte.
  // For C3 A9 the length is 2, the lead gives 3, and (3 << 6) | 0x29 is 0xE9.
  auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = b(i);
  if (c < 0x80) { ++i; return c; }
  int len = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
  // A stray continuation byte, or a sequence cut off by the end of the text, counts as malformed
  // and nothing is read past the end.
  if (len == 0 || i + len > s.size()) { ++i; return -1; }
  long cp = c & (0x7F >> len);
  for (int k = 1; k < len; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) { ++i; return -1; }
    cp = (cp << 6) | (b(i + k) & 0x3F);
  }
  // Smallest code point allowed for each length, which rejects overlong forms: C0 80 would decode
  // to 0, below 0x80. Surrogates and values above U+10FFFF are refused as well.
  static const long minOf[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < minOf[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) { ++i; return -1; }
  i += len;
  return cp;
}

// Turns an option in seconds into milliseconds, so "2.5" gives 2500. An absent option quietly
// yields the default; an invalid one yields it with a warning.
std::chrono::milliseconds secondsOption(const char* key, std::chrono::milliseconds def) {
  const std::string text = OptionsMgr::appConstantValue(key);
  if (text.empty()) return def;
  // Read with a point whatever the process locale (Qt sets it from the user's).
  double v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The end check refuses trailing text such as "30s". Zero, negative and NaN values fail v > 0,
  // and more than an hour is refused.
  if (ec == std::errc() && end == text.data() + text.size() && v > 0 && v <= 3600)
    return std::chrono::milliseconds(static_cast<long>(v * 1000));
  logger("transport").warn("Option {} is not a number of seconds; the default is used.", key);
  return def;
}

bool isHttpsUrl(const std::string& url) {
  return url.size() > 8 && (url.compare(0, 8, "https://") == 0 || url.compare(0, 8, "HTTPS://") == 0);
}

void curlGlobalInit() {
  // Several objects may have workers running at once, and the global set-up of libcurl must not
  // run concurrently with itself.
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// State of one transfer, shared by the three curl callbacks. It lives on the stack of run(), which
// outlasts the transfer.
struct CallState {
  std::string buffer;
  const std::atomic<bool>* cancelled;
  bool tooLarge = false;
};

size_t onData(char* ptr, size_t size, size_t nmemb, void* user) {
  auto* state = static_cast<CallState*>(user);
  const size_t n = size * nmemb;
  // A reply larger than any filing reply is refused rather than held.
  if (state->buffer.size() + n > kMaxReplyBytes) {
    // Returning fewer bytes than were offered makes curl abort with a write error; the flag lets
    // run() report the size limit instead of that general message.
    state->tooLarge = true;
    return 0;
  }
  state->buffer.append(ptr, n);
  return n;
}

// A new response (status line) starts: only the body of the last response counts.
size_t onHeader(char* ptr, size_t size, size_t nmemb, void* user) {
  const size_t n = size * nmemb;
  // Curl passes header lines one at a time, so a status line is recognised by its start. Clearing
  // here drops the body of an earlier response in the same transfer.
  if (n >= 5 && std::string_view(ptr, 5) == "HTTP/") static_cast<CallState*>(user)->buffer.clear();
  return n;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  // A non-zero result makes curl abort the transfer. Cancelling therefore takes effect at the next
  // progress callback, not at once.
  return static_cast<CallState*>(user)->cancelled->load() ? 1 : 0;
}

}  // namespace

std::vector<std::string> TransportSettings::customTargets() const {
  std::vector<std::string> out;
  // An endpoint equal to the built-in address changes nothing and is not listed.
  if (!endpoint.empty() && endpoint != T2CIF_URL) out.push_back(endpoint);
  if (!caFile.empty()) out.push_back(caFile);
  return out;
}

TransportSettings TransportSettings::fromOptions() {
  TransportSettings s;
  s.endpoint = OptionsMgr::appConstantValue(kOptT2FilingURL);
  s.caFile = OptionsMgr::appConstantValue(kOptT2FilingCAFile);
  // The struct's initial values serve as the defaults here, 30 seconds to connect and 300 seconds
  // in total.
  s.connectTimeout = secondsOption(kOptT2FilingConnectTimeout, s.connectTimeout);
  s.totalTimeout = secondsOption(kOptT2FilingTimeout, s.totalTimeout);
  return s;
}

std::string CRAWebService::latin1Lossy(const std::string& utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    long cp = nextCodePoint(utf8, i);
    // A malformed byte moves the index by one, so a cut-off "E2 82" gives two question marks,
    // while the complete euro sign E2 82 AC gives one.
    out += (cp >= 0 && cp <= 0xFF) ? static_cast<char>(cp) : '?';
  }
  return out;
}

std::optional<std::string> CRAWebService::latin1Strict(const std::string& utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    long cp = nextCodePoint(utf8, i);
    if (cp < 0 || cp > 0xFF) return std::nullopt;
    out += static_cast<char>(cp);
  }
  return out;
}

std::string CRAWebService::latin1ToUtf8(const std::string& latin1) {
  std::string out;
  out.reserve(latin1.size());
  for (char ch : latin1) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c < 0x80) {
      out += ch;
    } else {
      // Splits the byte into its top two and low six bits: E9 becomes C3 A9.
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

CRAWebService::CRAWebService(int wsType, std::string soapMsg, TransportProgress* aic,
                             std::optional<TransportSettings> settings)
    : soapMsg_(std::move(soapMsg)),
      wsType_(wsType),
      aic_(nullptr),
      settings_(settings ? std::move(*settings) : wsType == 5 ? TransportSettings::fromOptions() : TransportSettings()) {
  // Reads soapMsg_ and settings_, so it must run after both have been initialised.
  initWSParamsForTpye(wsType);
  aic_ = aic;
}

CRAWebService::~CRAWebService() {
  // The worker uses this object's members, so it must have ended before they are wiped and
  // destroyed. Destroying a joinable std::thread would also terminate the program.
  cancel();
  if (worker_.joinable()) worker_.join();
  wipe(soapMsg_);
  wipe(body_);
}

void CRAWebService::initWSParamsForTpye(int type) {
  const char* url = nullptr;
  std::string body;
  switch (type) {
    case 0: url = T1013_URL; break;
    case 1: url = EOL_URL; break;
    case 2: url = EOLPLUS_URL; break;
    case 5: url = T2CIF_URL; break;
    case 6: url = TP1_URL; break;
    // Leaves prepared_ false for an unknown kind, which makes start() refuse the call.
    default: return;
  }
  // A configured endpoint replaces the built-in address for whichever kind the settings were given
  // to.
  wsUrlString_ = settings_.endpoint.empty() ? std::string(url) : settings_.endpoint;
  if (type <= 2) {
    body = latin1Strict(soapMsg_).value_or(std::string());
    headers_ = {{"Content-Type", "text/xml; charset=iso-8859-1"}, {"SOAPAction", "handleRequest"}};
  } else if (type == 5) {
    body = latin1Lossy(soapMsg_);
    // The boundary must equal the one CIFSOAP writes between the parts, and "start" names the
    // Content-ID of its envelope part.
    headers_ = {{"SOAPAction", "fileReturn"},
                {"Content-Type", std::string("multipart/related; boundary=\"") + kCifSoapBoundary +
                                     "\"; type=\"text/xml\"; start=\"<soapPart>\""},
                {"Cache-Control", "no-cache"},
                {"Pragma", "no-cache"},
                {"Accept", "text/xml, image/gif, image/jpeg, *; q=.2, */*; q=.2 "},
                {"MIME-Version", "1.0"},
                {"User-Agent", "Jakarta Commons-HttpClient/3.1"}};
  } else {
    body = soapMsg_;
    headers_ = {{"Content-Type", "text/xml; charset=utf-8"}, {"SOAPAction", TP1_SOAP_ACTION}};
  }
  // Counts the bytes of the converted body, so it has to follow the conversion: "é" is two bytes
  // in UTF-8 but one in Latin-1.
  headers_.emplace_back("Content-Length", std::to_string(body.size()));
  if (type == 6) headers_.emplace_back("Accept", "text/xml");
  body_ = std::move(body);
  prepared_ = true;
}

std::string CRAWebService::topLabelText() const {
  const bool en = OptionsMgr::isEnglish();
  // The literal is split after \xA9 because "b", "e" and "c" are hex digits and would be read as
  // part of the escape.
  if (wsType_ == 6) return en ? "Communicating with Revenue Quebec Server" : "Communiquer avec Revenu Qu\xC3\xA9" "bec Serveur";
  return en ? "Communicating With CRA Server" : "Communiquer avec l'ARC serveur";
}

std::string CRAWebService::bottomLabelText() const {
  if (wsType_ == 6 && !OptionsMgr::isEnglish()) return "Transmission / r\xC3\xA9" "ception de donn\xC3\xA9" "es";
  return "Transmitting/Receiving Data";
}

bool CRAWebService::start() {
  if (executing_.load()) {
    logger("transport").warn("A call to the web service is already running.");
    return false;
  }
  // A finished worker stays joinable until joined, and assigning a new thread over a joinable one
  // terminates the program.
  if (worker_.joinable()) worker_.join();
  {
    // Forgets the previous outcome, so that a refused or failed start cannot show an old reply.
    std::lock_guard<std::mutex> lock(mu_);
    gotResponse_ = false;
    respXmlString_.reset();
    error_.clear();
  }
  if (aic_) {
    aic_->updateTopLabel(topLabelText());
    aic_->updateBottomLabel(bottomLabelText());
  }
  if (!prepared_ || !isHttpsUrl(wsUrlString_)) {
    logger("transport").warn("Failed to initialize connection to web service.");
    std::lock_guard<std::mutex> lock(mu_);
    error_ = prepared_ ? "the endpoint is not an https URL" : "no request for this service kind";
    return false;
  }
  // Drops an earlier cancellation; a cancel() made before start() does not stop the new call.
  cancelled_.store(false);
  // Set before the thread exists, so a wait() right after start() blocks until the call has ended.
  executing_.store(true);
  worker_ = std::thread([this] { run(); });
  return true;
}

void CRAWebService::run() {
  // A peer that closes the connection must not stop the program with SIGPIPE.
  sigset_t pipe;
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  // Blocks the signal for this worker thread alone; the rest of the process keeps its own mask.
  pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
  curlGlobalInit();
  CURL* curl = curl_easy_init();
  if (!curl) {
    logger("transport").warn("Failed to initialize connection to web service.");
    finish(std::nullopt, "no connection could be created");
    return;
  }
  CallState state{std::string(), &cancelled_};
  char errbuf[CURL_ERROR_SIZE] = {0};
  curl_slist* list = nullptr;
  // curl_slist_append copies the string, so the temporary may go at once.
  for (const auto& [name, value] : headers_) list = curl_slist_append(list, (name + ": " + value).c_str());
  list = curl_slist_append(list, "Expect:");  // no 100-continue round trip

  curl_easy_setopt(curl, CURLOPT_URL, wsUrlString_.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(curl, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
  if (!settings_.caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, settings_.caFile.c_str());
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(settings_.connectTimeout.count()));
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(settings_.totalTimeout.count()));
  // Keeps curl from using signals, which are unsuited to a multi-threaded program. Curl then
  // leaves SIGPIPE to the application, hence the mask set above.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_POST, 1L);
  // Curl keeps this pointer without copying, so body_ must stay unchanged until the transfer ends.
  // The explicit size lets the body contain zero bytes.
  curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body_.data());
  curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body_.size()));
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, list);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onData);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &state);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, onHeader);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &state);
  // Progress reporting is off by default; without this line onProgress would not be called and
  // cancel() would have no effect.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &state);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);

  const CURLcode rc = curl_easy_perform(curl);
  curl_slist_free_all(list);
  curl_easy_cleanup(curl);
  // An HTTP error status is still CURLE_OK here, since no fail-on-error option is set. The body of
  // a 500 response, where SOAP faults usually travel, thus reaches the caller as a reply.
  if (rc != CURLE_OK) {
    std::string why = errbuf[0] ? std::string(errbuf) : std::string(curl_easy_strerror(rc));
    if (state.tooLarge)
      why = "the reply is larger than " + std::to_string(kMaxReplyBytes / (1024 * 1024)) + " MB; it was not read";
    logger("transport").warn("{}", why);
    finish(std::nullopt, why);
    return;
  }
  logger("transport").info("Reply received: {} bytes", state.buffer.size());
  finish(std::move(state.buffer), std::string());
}

void CRAWebService::finish(std::optional<std::string> reply, std::string error) {
  // Sent after failures too, and before the call counts as ended, so the receiver is no longer
  // used once wait() returns.
  if (aic_) aic_->updateBottomLabel("Done");
  {
    std::lock_guard<std::mutex> lock(mu_);
    respXmlString_ = std::move(reply);
    error_ = std::move(error);
    gotResponse_ = respXmlString_.has_value();
    // Cleared under the mutex so that a waiter cannot miss the notification between testing the
    // flag and going to sleep. The result is already in place by then.
    executing_.store(false);
  }
  cv_.notify_all();
}

void CRAWebService::wait() {
  std::unique_lock<std::mutex> lock(mu_);
  cv_.wait(lock, [this] { return !executing_.load(); });
}

bool CRAWebService::waitFor(std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> lock(mu_);
  // A timeout leaves the call running; it does not cancel it.
  return cv_.wait_for(lock, timeout, [this] { return !executing_.load(); });
}

std::optional<std::string> CRAWebService::reply() const {
  std::lock_guard<std::mutex> lock(mu_);
  return respXmlString_;
}

std::string CRAWebService::lastError() const {
  std::lock_guard<std::mutex> lock(mu_);
  return error_;
}

std::optional<std::string> CRAWebService::makeCall() {
  // An empty result covers both a refused start and a failed transfer; lastError() gives the
  // reason.
  if (!start()) return std::nullopt;
  wait();
  return reply();
}

}  // namespace ld
