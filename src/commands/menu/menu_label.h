#pragma once
// Menu label text: the ampersand rule by which stored labels are shown, and the labels formed
// from the application's display name.
#include <string>
#include <string_view>

namespace quarnel::commands::menu {

// The label as shown: "&&" shows one "&", every other "&" is dropped ("Cu&t" → "Cut",
// "Tom && Jerry" → "Tom & Jerry", "a&&&b" → "a&b").
std::string shown_label(std::string_view stored);

// `text` without leading and trailing Unicode white space (UTF-8; bytes that are not valid
// UTF-8 count as other characters and are kept).
std::string trim_unicode_space(std::string_view text);

// "About " / "Hide " / "Quit " followed by the display name, trimmed as above: with an empty
// display name the labels are "About", "Hide" and "Quit".
std::string about_label(std::string_view display_name);
std::string hide_label(std::string_view display_name);
std::string quit_label(std::string_view display_name);

}  // namespace quarnel::commands::menu
