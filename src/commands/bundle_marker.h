#pragma once
// The bundle-type marker: 27 bytes stored in the executable that a packaging step overwrites in
// place. As built it reads "__HALYX_BUNDLE_TYPE_VAR_UNK"; a package replaces the last three
// bytes with the code of its format.
#include <cstddef>
#include <string_view>

namespace quarnel::commands {

inline constexpr std::string_view kBundleMarkerPrefix = "__HALYX_BUNDLE_TYPE_VAR_";
inline constexpr std::string_view kUnsetBundleMarker = "__HALYX_BUNDLE_TYPE_VAR_UNK";
inline constexpr std::size_t kBundleMarkerSize = 27;
inline constexpr std::size_t kBundleCodeSize = kBundleMarkerSize - kBundleMarkerPrefix.size();

static_assert(kUnsetBundleMarker.size() == kBundleMarkerSize);
static_assert(kUnsetBundleMarker.starts_with(kBundleMarkerPrefix));

// The format codes a package may write, and the names `bundle_type` reports for them.
struct BundleFormat {
  std::string_view code;
  std::string_view type;
};
inline constexpr BundleFormat kBundleFormats[] = {
    {"DEB", "deb"}, {"RPM", "rpm"}, {"APP", "appimage"}, {"MSI", "msi"}, {"NSS", "nsis"}};

}  // namespace quarnel::commands
