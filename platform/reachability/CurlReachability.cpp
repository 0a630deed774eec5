#include "platform/reachability/CurlReachability.hpp"

// The typed forms of curl_easy_setopt and curl_easy_getinfo are macros that call the linked
// functions; these are called through the opened library.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include <algorithm>
#include <map>

#include "engine/core/Log.hpp"
#include "engine/core/WorldService.hpp"

namespace tw {

namespace {

std::size_t countBody(char* /*data*/, std::size_t size, std::size_t n, void* user) {
  *static_cast<std::size_t*>(user) += size * n;
  return size * n;
}

int abortCheck(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto* abort = static_cast<const std::atomic<bool>*>(user);
  return abort && abort->load() ? 1 : 0;
}

}  // namespace

// (Laid out by hand: clang-format makes a list of macro calls one ever deeper expression.)
// clang-format off
#define TW_CURL_FUNCTIONS(X) \
  X(curl_global_init) X(curl_easy_init) X(curl_easy_setopt) \
  X(curl_easy_perform) X(curl_easy_getinfo) X(curl_easy_cleanup)
// clang-format on

// libcurl's entry points. libcurl brings TLS, Kerberos, LDAP, SSH and more with it, so it is
// opened on the first check that asks a server, never at start-up.
struct CurlReachability::Curl {
  TW_API_TABLE(TW_CURL_FUNCTIONS)

  // One blocking 204 probe over HTTP; the status it gives. `abort` ends it early.
  [[nodiscard]] int probe204(const std::string& url, double timeoutSeconds, const std::atomic<bool>* abort) const;
};

int CurlReachability::Curl::probe204(const std::string& url, double timeoutSeconds,
                                     const std::atomic<bool>* abort) const {
  CURL* curl = curl_easy_init();
  if (!curl) return Reachability::kNoConnection;
  std::size_t body = 0;
  const long ms = static_cast<long>(std::clamp(timeoutSeconds, 0.05, 600.0) * 1000.0);
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, ms);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, ms);
  // A walled garden answers with a redirect to its login page: that answer is what we judge.
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, countBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, abortCheck);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, abort);
  const CURLcode rc = curl_easy_perform(curl);
  long code = 0;
  if (rc == CURLE_OK) curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
  curl_easy_cleanup(curl);
  if (rc != CURLE_OK) return Reachability::kNoConnection;
  if (code == 204 && body == 0) return Reachability::kConnected;
  if (code >= 200 && code <= 399) return Reachability::kWalledGarden;
  return Reachability::kNoConnection;
}

// Each set of names is opened once for the process, and a library that cannot be used is said once.
const CurlReachability::Curl* CurlReachability::curl() {
  static std::map<std::vector<std::string>, std::unique_ptr<const OpenedApi<Curl>>> opened;
  auto& c = opened[libraryNames_];
  if (!c) {
    // Its global set-up once, on the main thread, before any worker exists.
    c = std::make_unique<const OpenedApi<Curl>>(
        libraryNames_, [](Curl& api) { return api.curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
    if (!c->api())
      Debug::LogWarning("reachability: libcurl cannot be used (" + c->error() +
                        "); every connectivity check reports no connection");
  }
  return c->api();
}

CurlReachability::CurlReachability(World& world, ReachabilitySettings settings, std::vector<std::string> libraryNames)
    : world_(&world), settings_(std::move(settings)), libraryNames_(std::move(libraryNames)) {
  if (!settings_.headless && settings_.url.empty()) settings_.url = ReachabilitySettings::kPublicProbeUrl;
}

CurlReachability::~CurlReachability() {
  for (auto& j : jobs_) j->abort = true;
  for (auto& j : jobs_)
    if (j->thread.joinable()) j->thread.join();
}

void CurlReachability::startCheck() {
  beginCheck();
  std::weak_ptr<bool> alive = alive_;
  if (settings_.url.empty()) {
    // Headless without a probe server: nothing is sent.
    world_->post(
        [this, alive] {
          if (alive.lock()) finishCheck(kNoConnection);
        },
        settings_.headlessAnswerDelay);
    return;
  }
  auto job = std::make_shared<Job>();
  const std::string url = settings_.url;
  const double timeout = settings_.timeoutSeconds;
  const Curl* curl = this->curl();
  job->thread = std::thread([job, url, timeout, curl] {
    if (curl) job->result = curl->probe204(url, timeout, &job->abort);
    job->done = true;
  });
  jobs_.push_back(job);
  if (settings_.headless) {
    world_->post(
        [this, alive, job] {
          if (!alive.lock()) return;
          finish(job);  // waits in real time for a late worker
        },
        settings_.headlessAnswerDelay);
  } else if (!polling_) {
    polling_ = true;
    world_->post([this, alive] {
      if (alive.lock()) poll();
    });
  }
}

// One look per frame at every worker still out; finished ones are answered in the order asked.
void CurlReachability::poll() {
  polling_ = false;
  std::vector<std::shared_ptr<Job>> done;
  for (auto& j : jobs_)
    if (j->done) done.push_back(j);
  for (auto& j : done) finish(j);
  if (!jobs_.empty() && !polling_) {
    polling_ = true;
    std::weak_ptr<bool> alive = alive_;
    world_->post([this, alive] {
      if (alive.lock()) poll();
    });
  }
}

void CurlReachability::finish(const std::shared_ptr<Job>& job) {
  if (job->thread.joinable()) job->thread.join();
  std::erase(jobs_, job);
  finishCheck(job->result);
}

}  // namespace tw
