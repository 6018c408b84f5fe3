// The installed Debian package, unpacked into a scratch root by tests/package/check.sh, which
// names that root in QUARNEL_PACKAGE_ROOT: the program it installs reports "deb" as its bundle
// type, its window is matched to the launcher's entry and carries the application icon. The
// development build of the same program reports null.
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include "page_session.h"

namespace quarnel::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

ServeOptions with_page_driver() {
  return ServeOptions{fs::path(QUARNEL_E2E_PAGES) / "shared", {}};
}

std::optional<fs::path> package_root() {
  const char* root = std::getenv("QUARNEL_PACKAGE_ROOT");
  if (root == nullptr || *root == '\0')
    return std::nullopt;
  return fs::path(root);
}

// The [Desktop Entry] group of a desktop file, key by key.
std::map<std::string, std::string> desktop_entry(const fs::path& file) {
  std::map<std::string, std::string> entry;
  std::ifstream in(file);
  std::string line;
  bool in_group = false;
  while (std::getline(in, line)) {
    if (line.starts_with("[")) {
      in_group = line == "[Desktop Entry]";
    } else if (in_group && line.find('=') != std::string::npos) {
      const auto equals = line.find('=');
      entry[line.substr(0, equals)] = line.substr(equals + 1);
    }
  }
  return entry;
}

// The only desktop file the package installs.
std::optional<fs::path> installed_desktop_file(const fs::path& root) {
  std::optional<fs::path> found;
  for (const auto& item : fs::directory_iterator(root / "usr/share/applications")) {
    if (item.path().extension() == ".desktop") {
      EXPECT_FALSE(found) << "more than one desktop file: " << *found << ", " << item.path();
      found = item.path();
    }
  }
  return found;
}

// The icon file as ARGB values, the way _NET_WM_ICON holds pixels.
std::vector<std::uint32_t> png_as_argb(const fs::path& file, int& width, int& height) {
  std::vector<std::uint32_t> argb;
  GError* error = nullptr;
  GdkPixbuf* pixbuf = gdk_pixbuf_new_from_file(file.c_str(), &error);
  if (pixbuf == nullptr) {
    ADD_FAILURE() << "cannot read " << file << ": " << error->message;
    g_error_free(error);
    return argb;
  }
  width = gdk_pixbuf_get_width(pixbuf);
  height = gdk_pixbuf_get_height(pixbuf);
  const int channels = gdk_pixbuf_get_n_channels(pixbuf);
  const int stride = gdk_pixbuf_get_rowstride(pixbuf);
  const guchar* pixels = gdk_pixbuf_read_pixels(pixbuf);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const guchar* p = pixels + y * stride + x * channels;
      const std::uint32_t alpha = channels == 4 ? p[3] : 255;
      argb.push_back(alpha << 24 | std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2]);
    }
  }
  g_object_unref(pixbuf);
  return argb;
}

// The viewable window titled "Quarnel", once it is mapped.
unsigned long wait_for_window(X11Probe& probe) {
  for (int i = 0; i < 600; ++i) {
    for (const XWindowInfo& window : probe.windows_titled("Quarnel")) {
      if (window.viewable)
        return window.id;
    }
    std::this_thread::sleep_for(50ms);
  }
  return 0;
}

constexpr const char* kBundleType =
    "return await window.__HALYX_INTERNALS__.invoke('plugin:app|bundle_type');";

TEST(InstalledPackage, ReportsDebAndMatchesItsLauncher) {
  const auto root = package_root();
  ASSERT_TRUE(root) << "QUARNEL_PACKAGE_ROOT must name the folder the package was unpacked "
                       "into; tests/package/check.sh builds, unpacks and tests the package";
  const auto desktop_file = installed_desktop_file(*root);
  ASSERT_TRUE(desktop_file) << "no desktop file under " << *root / "usr/share/applications";
  auto entry = desktop_entry(*desktop_file);
  const std::string application_id = desktop_file->stem().string();
  ASSERT_FALSE(entry["Exec"].empty());
  const fs::path program = *root / "usr/bin" / entry["Exec"];
  ASSERT_TRUE(fs::exists(program)) << program;

  PageSession session(QUARNEL_PACKAGE_PAGE, with_page_driver(), program.string());
  ASSERT_TRUE(session.started());
  EXPECT_EQ(session.eval(kBundleType), boost::json::value("deb"));
  // The launcher, icons and metadata are named by the identifier the program reports.
  EXPECT_EQ(
      session.eval("return await window.__HALYX_INTERNALS__.invoke('plugin:app|identifier');"),
      boost::json::value(application_id));
  EXPECT_TRUE(fs::exists(*root / "usr/share/metainfo" / (application_id + ".metainfo.xml")));

  // The desktop groups the window with its launcher by the window's class.
  const unsigned long window = wait_for_window(session.x11());
  ASSERT_NE(window, 0u) << "no window titled Quarnel; stderr: " << session.app().standard_error();
  const auto wm_class = session.x11().wm_class(window);
  ASSERT_TRUE(wm_class);
  EXPECT_EQ(entry["StartupWMClass"], application_id);
  EXPECT_EQ(wm_class->first, entry["StartupWMClass"]);
  EXPECT_EQ(wm_class->second, entry["StartupWMClass"]);
  // The desktop lists it among the applications that send notifications.
  EXPECT_EQ(entry["X-GNOME-UsesNotifications"], "true");

  // The window's icon is the application icon the package installs at its size.
  EXPECT_EQ(entry["Icon"], application_id);
  const XIcon icon = session.x11().icon(window);
  ASSERT_FALSE(icon.argb.empty()) << "the window has no icon";
  const std::string size = std::to_string(icon.width) + "x" + std::to_string(icon.height);
  const fs::path png = *root / "usr/share/icons/hicolor" / size / "apps" / (entry["Icon"] + ".png");
  ASSERT_TRUE(fs::exists(png)) << png;
  int width = 0, height = 0;
  const auto installed = png_as_argb(png, width, height);
  EXPECT_EQ(static_cast<unsigned long>(width), icon.width);
  EXPECT_EQ(static_cast<unsigned long>(height), icon.height);
  EXPECT_TRUE(installed == icon.argb) << "the window's " << size << " icon differs from " << png;
}

TEST(InstalledPackage, DevelopmentBuildReportsNoBundleType) {
  PageSession session(QUARNEL_PACKAGE_PAGE, with_page_driver());
  ASSERT_TRUE(session.started());
  EXPECT_EQ(session.eval(kBundleType), boost::json::value(nullptr));
}

}  // namespace
}  // namespace quarnel::testing
