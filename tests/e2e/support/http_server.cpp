/*
 * Serves a folder of test pages over loopback HTTP and carries messages between the test and those
 * pages. One thread accepts connections and passes each to handle, which reads one request, builds
 * one answer and records the request. Scripts go from run_in_page through a queue to the page's
 * poll in next_script, and their results are posted back under the same id. Answers under /held/
 * wait with their open connection until release_held. The mutex guards these queues, and one
 * condition variable serves every kind of waiter, hence notify_all and a predicate on each wait.
 */
#include "http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace quarnel::testing {
namespace {

// Changes ASCII letters only and keeps the length, so an offset found in the result also fits the
// original text; insert_into_html depends on that.
std::string lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

std::string content_type(const std::filesystem::path& path) {
  const std::string ext = path.extension().string();
  if (ext == ".html")
    return "text/html; charset=utf-8";
  if (ext == ".js" || ext == ".mjs")
    return "text/javascript";
  if (ext == ".css")
    return "text/css";
  if (ext == ".json")
    return "application/json";
  if (ext == ".svg")
    return "image/svg+xml";
  return "application/octet-stream";
}

void send_all(int fd, const std::string& data) {
  std::size_t sent = 0;
  while (sent < data.size()) {
    // One call may take only part of the data, hence the loop. MSG_NOSIGNAL turns a closed peer
    // into an error return instead of a SIGPIPE that would end the test process.
    ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n <= 0)
      return;
    sent += static_cast<std::size_t>(n);
  }
}

// Puts `insert` before the last "</body>" (any letter case), or at the end when there is none.
void insert_into_html(std::string& html, const std::string& insert) {
  const auto end_tag = lower(html).rfind("</body>");
  html.insert(end_tag == std::string::npos ? html.size() : end_tag, insert);
}

}  // namespace

HttpServer::HttpServer(std::filesystem::path root, std::uint16_t port)
    : HttpServer(std::move(root), port, ServeOptions{}) {}

HttpServer::HttpServer(std::filesystem::path root, std::uint16_t port, ServeOptions options)
    : root_(std::move(root)), options_(std::move(options)) {
  if (options_.shared_folder.empty()) {
    // Pages in pages/startup get pages/shared by default.
    options_.shared_folder = root_.parent_path() / "shared";
  }
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int yes = 1;
  ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener_, 64) != 0) {
    ::close(listener_);
    throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(port));
  }
  // Port 0 asks the system for a free port; reading the address back gives port_ the real number.
  socklen_t length = sizeof address;
  ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { serve(); });
}

HttpServer::~HttpServer() {
  // Set before the wake-ups, so that serve and next_script find it when they look again. Joining
  // before release_held means that no request can add a held answer after the last ones are sent.
  stopping_ = true;
  ::shutdown(listener_, SHUT_RDWR);
  reported_.notify_all();
  thread_.join();
  for (auto& connection : connections_)
    connection.join();
  release_held();
  ::close(listener_);
}

std::optional<ScriptResult> HttpServer::run_in_page(const std::string& body,
                                                    std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  const int id = next_script_id_++;
  scripts_.push_back({id, body});
  reported_.notify_all();
  if (!reported_.wait_for(lock, timeout, [&] { return results_.count(id) != 0; })) {
    return std::nullopt;
  }
  ScriptResult result = std::move(results_.at(id));
  results_.erase(id);
  return result;
}

// Polls are counted from the server's start, and on arrival rather than when they get a script: a
// count of 2 is met by the second poll ever made, even while it still waits.
bool HttpServer::wait_for_driver(int count, std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  return reported_.wait_for(lock, timeout, [&] { return driver_polls_ >= count; });
}

std::string HttpServer::next_script(int client, const std::string& page) {
  std::unique_lock lock(mutex_);
  ++driver_polls_;
  latest_page_ = page;
  reported_.notify_all();
  // Waits in short slices so that a page that went away (its process died, it navigated) does
  // not take a script with it.
  const auto page_gone = [client] {
    // Peeking leaves any bytes in place. Zero means that the peer has closed; an open connection
    // with nothing to read gives -1.
    char probe;
    return ::recv(client, &probe, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
  };
  // 40 slices of 500 ms: an idle poll gets an empty answer after about 20 seconds.
  for (int slice = 0; slice < 40; ++slice) {
    const bool ready = reported_.wait_for(lock, std::chrono::milliseconds(500),
                                          [&] { return !scripts_.empty() || stopping_; });
    if (page_gone() || page != latest_page_) {
      return {};  // that document is gone: leave the script for the current one
    }
    if (ready) {
      break;
    }
  }
  if (scripts_.empty()) {
    return {};
  }
  PendingScript script = std::move(scripts_.front());
  scripts_.erase(scripts_.begin());
  // The id goes on the first line: script 3 is sent as "3", a line break and the body, and its
  // result comes back to /driver/result/3/ok or /driver/result/3/error.
  return std::to_string(script.id) + "\n" + script.body;
}

bool HttpServer::wait_for_held(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  return reported_.wait_for(lock, timeout, [this] { return !held_.empty(); });
}

void HttpServer::release_held() {
  std::vector<HeldAnswer> held;
  {
    std::lock_guard lock(mutex_);
    // Taken out under the lock but sent without it, so a slow client does not block other users of
    // the mutex. The swap also keeps a second call from closing the same connections again.
    held.swap(held_);
  }
  for (auto& [client, answer] : held) {
    send_all(client, answer);
    ::close(client);
  }
}

std::vector<RecordedRequest> HttpServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

std::optional<std::string> HttpServer::wait_for_report(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  if (!reported_.wait_for(lock, timeout, [this] { return !reports_.empty(); })) {
    return std::nullopt;
  }
  // Oldest first, and each report is handed out once: two reports need two calls.
  std::string report = std::move(reports_.front());
  reports_.erase(reports_.begin());
  return report;
}

void HttpServer::serve() {
  while (!stopping_) {
    pollfd waiting{listener_, POLLIN, 0};
    // The 100 ms limit lets the loop look at stopping_ even when nobody connects.
    if (::poll(&waiting, 1, 100) <= 0)
      continue;
    int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0)
      continue;
    // False means that held_ now has the descriptor, and release_held will close it.
    if (handle(client)) {
      ::close(client);
    }
  }
}

bool HttpServer::handle(int client) {
  std::string data;
  char buffer[8192];
  std::size_t header_end = std::string::npos;
  while (header_end == std::string::npos) {
    ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
    if (n <= 0)
      return true;
    data.append(buffer, static_cast<std::size_t>(n));
    header_end = data.find("\r\n\r\n");
  }
  RecordedRequest request;
  std::istringstream head(data.substr(0, header_end));
  std::string line;
  std::getline(head, line);
  std::istringstream request_line(line);
  request_line >> request.method >> request.path;
  while (std::getline(head, line)) {
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    const auto colon = line.find(':');
    if (colon == std::string::npos)
      continue;
    std::string value = line.substr(colon + 1);
    value.erase(0, value.find_first_not_of(' '));
    // HTTP header names ignore case, so "Content-Length: 12" is kept as content-length with the
    // value 12, which the lookup below relies on.
    request.headers[lower(line.substr(0, colon))] = value;
  }
  std::size_t content_length = 0;
  if (auto found = request.headers.find("content-length"); found != request.headers.end()) {
    content_length = std::stoul(found->second);
  }
  // The last read may already have brought part of the body: with 100 bytes due and 30 here, the
  // loop reads on for the other 70, or stops early when the client closes.
  request.body = data.substr(header_end + 4);
  while (request.body.size() < content_length) {
    ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
    if (n <= 0)
      break;
    request.body.append(buffer, static_cast<std::size_t>(n));
  }

  std::string status = "200 OK";
  std::string type = "text/plain";
  std::string body;
  std::string extra_headers;
  if (request.method == "POST" && request.path == "/report") {
    body = "ok";
  } else if (request.path.rfind("/driver/next", 0) == 0) {
    const auto marker = request.path.find("page=");
    body = next_script(
        client, marker == std::string::npos ? std::string() : request.path.substr(marker + 5));
    type = "text/plain";
    extra_headers = "Cache-Control: no-store\r\n";
  } else if (request.method == "POST" && request.path.rfind("/driver/result/", 0) == 0) {
    // "/driver/result/<id>/<ok|error>" with the value as the body.
    const std::string rest = request.path.substr(std::string("/driver/result/").size());
    const auto slash = rest.find('/');
    const int id = std::stoi(rest.substr(0, slash));
    std::lock_guard lock(mutex_);
    results_[id] = ScriptResult{rest.substr(slash + 1) == "ok", request.body};
    reported_.notify_all();
    body = "ok";
  } else {
    std::string path = request.path.substr(0, request.path.find('?'));
    if (path.rfind("/held/", 0) == 0) {
      // Cuts five characters and keeps the slash, so /held/app.js is looked up as /app.js.
      // request.path keeps its prefix, which decides further down whether to hold the answer.
      path = path.substr(std::string("/held").size());
    }
    if (path == "/")
      path = "/index.html";
    // Pages of a folder come first; files every page uses (the driver) sit in "shared".
    auto file = root_ / path.substr(1);
    if (!std::filesystem::exists(file)) {
      // The leading slash is dropped because joining an absolute path would replace the folder
      // instead of extending it.
      file = options_.shared_folder / path.substr(1);
    }
    std::ifstream in(file, std::ios::binary);
    if (path.find("..") != std::string::npos || !in) {
      status = "404 Not Found";
      body = "not found";
    } else {
      body.assign(std::istreambuf_iterator<char>(in), {});
      type = content_type(file);
      if (file.extension() == ".html" && !options_.html_insert.empty()) {
        insert_into_html(body, options_.html_insert);
      }
      // "page.html.headers" beside a page holds extra response headers, one per line.
      std::ifstream header_file(file.string() + ".headers");
      for (std::string header; std::getline(header_file, header);) {
        if (!header.empty())
          extra_headers += header + "\r\n";
      }
    }
  }
  std::string answer = "HTTP/1.1 " + status + "\r\nContent-Type: " + type +
                       "\r\nContent-Length: " + std::to_string(body.size()) +
                       "\r\nAccess-Control-Allow-Origin: *\r\nConnection: close\r\n" +
                       extra_headers + "\r\n" + body;
  const bool held = request.path.rfind("/held/", 0) == 0;
  if (!held) {
    // Sent before the mutex is taken, so a slow client does not hold up the waiters. A client may
    // thus have its answer a moment before requests() shows the request.
    send_all(client, answer);
  }
  std::lock_guard lock(mutex_);
  if (held) {
    held_.push_back({client, std::move(answer)});
    reported_.notify_all();
  }
  if (request.method == "POST" && request.path == "/report") {
    reports_.push_back(request.body);
    reported_.notify_all();
  }
  // Added under the same lock as the report, so a test woken by a report also finds its request in
  // requests().
  requests_.push_back(std::move(request));
  return !held;
}

}  // namespace quarnel::testing
