#pragma once
// A small HTTP/1.1 server on the loopback interface that serves the test pages and records
// every request, so a test can see what the web view asked for and what the page reported.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace quarnel::testing {

// A script for the page driver (pages/driver.js) to run, and what it gave back.
struct ScriptResult {
  bool ok = false;
  std::string value;  // JSON text of the value, or the error's text
};

struct RecordedRequest {
  std::string method;
  std::string path;
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;
};

// Where files beyond the served folder come from, and what the server adds to its HTML pages.
struct ServeOptions {
  // Searched for a path that the served folder does not hold (the page driver, for instance);
  // empty means the folder "shared" beside the served one.
  std::filesystem::path shared_folder;
  // Inserted before "</body>" of every HTML file served (at its end when it has none), so that
  // pages that were not written for the tests can still load the page driver.
  std::string html_insert;
};

class HttpServer {
 public:
  // Serves files under `root`; "/" is "index.html". POST /report stores the body as a report.
  HttpServer(std::filesystem::path root, std::uint16_t port);
  HttpServer(std::filesystem::path root, std::uint16_t port, ServeOptions options);
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;
  ~HttpServer();

  std::uint16_t port() const { return port_; }
  std::string origin() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::vector<RecordedRequest> requests() const;
  // Waits for the next report posted by a page.
  std::optional<std::string> wait_for_report(std::chrono::milliseconds timeout);

  // Hands a script body to the page driver, which runs it as the body of an async function and
  // posts back the awaited result. nullopt when no driver answered in time.
  std::optional<ScriptResult> run_in_page(const std::string& body,
                                          std::chrono::milliseconds timeout);
  // Waits until a page driver has asked for work at least `count` times in all.
  bool wait_for_driver(int count, std::chrono::milliseconds timeout);
  // The name that the driver of the document that asked for work last gave itself: it changes
  // when a new document's driver starts.
  std::string latest_page() const {
    std::lock_guard lock(mutex_);
    return latest_page_;
  }

  // A request for "/held/<path>" is answered with "<path>" only when the test releases it, so a
  // test can keep a navigation from committing for as long as it needs; the server goes on
  // serving other requests meanwhile. Waits until such a request is waiting.
  bool wait_for_held(std::chrono::milliseconds timeout);
  // Sends the answers of the waiting "/held/" requests.
  void release_held();

 private:
  void serve();
  // Returns false when the answer is held and the connection must stay open.
  bool handle(int client);
  // Long poll of the page driver: blocks up to 20 s. Only the document that polled last takes
  // work.
  std::string next_script(int client, const std::string& page);

  struct PendingScript {
    int id;
    std::string body;
  };

  std::filesystem::path root_;
  ServeOptions options_;
  std::uint16_t port_ = 0;
  int listener_ = -1;
  std::atomic<bool> stopping_ = false;
  mutable std::mutex mutex_;
  std::condition_variable reported_;
  std::vector<RecordedRequest> requests_;
  std::vector<std::string> reports_;
  std::vector<PendingScript> scripts_;
  std::map<int, ScriptResult> results_;
  int next_script_id_ = 1;
  int driver_polls_ = 0;
  std::string latest_page_;
  std::thread thread_;
  std::vector<std::thread> connections_;
  struct HeldAnswer {
    int client;
    std::string answer;
  };
  std::vector<HeldAnswer> held_;
};

}  // namespace quarnel::testing
