/*
 * Keeps a yes, a no or no answer per origin for each kind of access, and settles a new request
 * from those entries alone. record() writes only the kinds a request names and decided() reads
 * back the same ones, so answers given to separate requests combine. The origin "null" is neither
 * stored nor looked up, because unrelated opaque pages all serialize to that text.
 */
#include "platform/gtk/media_consent.h"

#include <vector>

namespace quarnel::platform {
namespace {

// The answers that apply to `request`, device by device.
std::vector<std::optional<bool>> relevant(const MediaRequest& request, const auto& answers) {
  std::vector<std::optional<bool>> out;
  if (request.camera) {
    out.push_back(answers.camera);
  }
  if (request.microphone) {
    out.push_back(answers.microphone);
  }
  if (request.screen) {
    out.push_back(answers.screen);
  }
  if (request.notifications) {
    out.push_back(answers.notifications);
  }
  return out;
}

}  // namespace

std::optional<bool> MediaConsent::decided(const MediaRequest& request) const {
  if (request.origin == "null") {
    return std::nullopt;
  }
  auto found = by_origin_.find(request.origin);
  if (found == by_origin_.end()) {
    return std::nullopt;
  }
  const auto answers = relevant(request, found->second);
  // A request that names nothing would otherwise skip the loop with all_allowed still true and
  // count as allowed.
  if (answers.empty()) {
    return std::nullopt;
  }
  bool all_allowed = true;
  for (const auto& answer : answers) {
    // An unset answer equals neither false nor true: it refuses nothing but clears all_allowed.
    // With the camera allowed and the microphone never asked, the result is nullopt, while a
    // refusal later in the list still wins.
    if (answer == false) {
      return false;
    }
    all_allowed = all_allowed && answer == true;
  }
  return all_allowed ? std::optional<bool>(true) : std::nullopt;
}

void MediaConsent::record(const MediaRequest& request, bool allowed) {
  if (request.origin == "null") {
    return;
  }
  Answers& answers = by_origin_[request.origin];
  if (request.camera) {
    answers.camera = allowed;
  }
  if (request.microphone) {
    answers.microphone = allowed;
  }
  if (request.screen) {
    answers.screen = allowed;
  }
  if (request.notifications) {
    answers.notifications = allowed;
  }
}

std::string MediaConsent::question(const MediaRequest& request) {
  std::vector<std::string> devices;
  if (request.screen) {
    devices.emplace_back("your screen");
  }
  if (request.camera) {
    devices.emplace_back("your camera");
  }
  if (request.microphone) {
    devices.emplace_back("your microphone");
  }
  std::string list;
  for (std::size_t i = 0; i < devices.size(); ++i) {
    if (i > 0) {
      // With three devices, i = 1 adds ", " and i = 2, the last, adds " and ".
      list += i + 1 == devices.size() ? " and " : ", ";
    }
    // "your camera and your microphone" reads as "your camera and microphone".
    list += i > 0 ? devices[i].substr(5) : devices[i];
  }
  const std::string who = request.origin == "null" ? "this page" : request.origin;
  if (list.empty() && request.notifications) {
    return "Allow " + who + " to show notifications?";
  }
  if (list.empty()) {
    list = "your media devices";
  }
  return "Allow " + who + " to use " + list + "?";
}

}  // namespace quarnel::platform
