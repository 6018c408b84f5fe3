// The camera, microphone, screen and notification answers: per origin and device for the run,
// never carried to another origin, and the question naming both.
//
// A real-window test cannot raise the request: the web engine asks only when it finds capture
// devices, the machines that run these tests have none, and the engine's mock devices are a
// setting of the program (not something a page can turn on). So the decision is tested here,
// on the seam the GTK backend calls with the showing document's origin.
#include "platform/gtk/media_consent.h"

#include <gtest/gtest.h>

namespace quarnel::platform {
namespace {

MediaRequest asking(std::string origin, bool camera, bool microphone, bool screen = false) {
  return {std::move(origin), camera, microphone, screen};
}

TEST(MediaConsent, AnAnswerHoldsForItsOriginOnly) {
  MediaConsent consent;
  const auto first = asking("https://app.example", true, true);
  EXPECT_EQ(consent.decided(first), std::nullopt);
  consent.record(first, true);
  EXPECT_EQ(consent.decided(first), true);
  EXPECT_EQ(consent.decided(asking("https://app.example", true, false)), true);
  // Another origin is asked: another host, another port, another scheme.
  for (const char* other :
       {"https://evil.example", "https://app.example:8443", "http://app.example"}) {
    SCOPED_TRACE(other);
    EXPECT_EQ(consent.decided(asking(other, true, true)), std::nullopt);
  }
}

TEST(MediaConsent, EachDeviceIsAnsweredOnItsOwn) {
  MediaConsent consent;
  consent.record(asking("https://a.example", true, false), true);
  // The microphone was never asked for; the screen is not the camera.
  EXPECT_EQ(consent.decided(asking("https://a.example", true, true)), std::nullopt);
  EXPECT_EQ(consent.decided(asking("https://a.example", false, false, true)), std::nullopt);
  consent.record(asking("https://a.example", false, true), false);
  EXPECT_EQ(consent.decided(asking("https://a.example", true, true)), false);
  EXPECT_EQ(consent.decided(asking("https://a.example", true, false)), true);
}

TEST(MediaConsent, NotificationsAreAnsweredApartFromTheDevices) {
  MediaConsent consent;
  MediaRequest notifications{"https://a.example"};
  notifications.notifications = true;
  EXPECT_EQ(consent.decided(notifications), std::nullopt);
  consent.record(asking("https://a.example", true, true, true), true);
  EXPECT_EQ(consent.decided(notifications), std::nullopt);
  consent.record(notifications, false);
  EXPECT_EQ(consent.decided(notifications), false);
  EXPECT_EQ(consent.decided(asking("https://a.example", true, true)), true);
  notifications.origin = "https://b.example";
  EXPECT_EQ(consent.decided(notifications), std::nullopt);
  EXPECT_EQ(MediaConsent::question(notifications),
            "Allow https://b.example to show notifications?");
}

TEST(MediaConsent, AnOpaqueOriginIsAlwaysAsked) {
  MediaConsent consent;
  consent.record(asking("null", true, true), true);
  EXPECT_EQ(consent.decided(asking("null", true, true)), std::nullopt);
}

TEST(MediaConsent, TheQuestionNamesTheOriginAndTheDevices) {
  struct Case {
    MediaRequest request;
    const char* question;
  };
  const Case cases[] = {
      {asking("https://a.example", true, false), "Allow https://a.example to use your camera?"},
      {asking("https://a.example", false, true), "Allow https://a.example to use your microphone?"},
      {asking("http://127.0.0.1:8080", true, true),
       "Allow http://127.0.0.1:8080 to use your camera and microphone?"},
      {asking("https://a.example", false, false, true),
       "Allow https://a.example to use your screen?"},
      {asking("https://a.example", false, true, true),
       "Allow https://a.example to use your screen and microphone?"},
      {asking("null", true, false), "Allow this page to use your camera?"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MediaConsent::question(c.request), c.question);
  }
}

}  // namespace
}  // namespace quarnel::platform
