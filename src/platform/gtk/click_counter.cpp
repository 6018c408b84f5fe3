/*
 * Remembers just the latest press, which press() measures the next one against and release() looks
 * up by button.
 */
#include "platform/gtk/click_counter.h"

#include <cstdlib>

namespace quarnel::platform {

int ClickCounter::press(int button, std::uint32_t time_ms, int x, int y, Limits limits) {
  // Unsigned difference: right across a wrap of the event clock.
  const bool continues = count_ > 0 && button == button_ &&
                         time_ms - time_ms_ <= limits.interval_ms &&
                         std::abs(x - x_) <= limits.distance && std::abs(y - y_) <= limits.distance;
  // Each gap runs from the previous press, not the first: at 400 ms, presses on one spot at 0, 300
  // and 600 count 1, 2, 3.
  count_ = continues ? count_ + 1 : 1;
  button_ = button;
  time_ms_ = time_ms;
  x_ = x;
  y_ = y;
  return count_;
}

int ClickCounter::release(int button) const {
  return button == button_ && count_ > 0 ? count_ : 1;
}

}  // namespace quarnel::platform
