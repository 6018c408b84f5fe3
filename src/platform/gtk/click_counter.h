#pragma once
// Counts the clicks of the mouse buttons as a page's MouseEvent.detail does, from plain presses
// and releases: a press of the same button soon after the previous one, and near it, goes on
// counting; any other press starts again at 1.
#include <cstdint>

namespace quarnel::platform {

class ClickCounter {
 public:
  struct Limits {
    std::uint32_t interval_ms = 400;  // longest time between two presses of one series
    int distance = 5;                 // largest move, in pixels along each axis
  };

  // The count of a press of `button` at `time_ms` (the window system's event clock) at (x, y).
  int press(int button, std::uint32_t time_ms, int x, int y, Limits limits);
  // The count of the press that a release of `button` ends: 1 when that button's press was not
  // seen.
  int release(int button) const;

 private:
  int button_ = -1;
  std::uint32_t time_ms_ = 0;
  int x_ = 0;
  int y_ = 0;
  int count_ = 0;
};

}  // namespace quarnel::platform
