#pragma once
// The person's answers to pages that ask for the camera, the microphone or the screen, or to
// show notifications: asked per origin (scheme, host and port) and kept for the run, never
// carried to another origin.
#include <map>
#include <optional>
#include <string>

namespace quarnel::platform {

// One request: the asking origin and the devices it asks for, or notifications.
struct MediaRequest {
  std::string origin;  // serialized, e.g. "https://app.example:8443"; "null" for opaque ones
  bool camera = false;
  bool microphone = false;
  bool screen = false;
  bool notifications = false;
};

class MediaConsent {
 public:
  // The answer already given for this origin: true when every device asked for was allowed
  // there, false when one of them was refused there, nullopt when the person must be asked.
  // An opaque origin is always asked.
  std::optional<bool> decided(const MediaRequest& request) const;
  // Keeps the person's answer for the devices of `request`. A dialog closed without an answer
  // is a refusal for that request only and is not recorded.
  void record(const MediaRequest& request, bool allowed);

  // "Allow <origin> to use your camera and microphone?" with the devices asked for;
  // "Allow <origin> to show notifications?" for notifications.
  static std::string question(const MediaRequest& request);

 private:
  struct Answers {
    std::optional<bool> camera, microphone, screen, notifications;
  };
  std::map<std::string, Answers, std::less<>> by_origin_;
};

}  // namespace quarnel::platform
