// quarnel_write_icons FOLDER NAME: draws the product mark as application icons for the hicolor
// theme under FOLDER: FOLDER/hicolor/<size>x<size>/apps/NAME.png at the usual sizes and
// FOLDER/hicolor/scalable/apps/NAME.svg, from the same shapes as the default window icon.
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "definition/mark.h"

namespace {

namespace fs = std::filesystem;
namespace mark = quarnel::definition::mark;

constexpr std::uint32_t kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};

std::string hex(mark::Rgb c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
  return text;
}

// The ring as a circle stroked between its inner and outer radius; the gap as a wider black
// stroke over it; the accent stroke on top. Both strokes have round ends, as the segment
// distance that draws the pixel icons does.
std::string mark_svg() {
  std::ostringstream svg;
  const double ring_radius = (mark::kRingOuter + mark::kRingInner) / 2;
  const double ring_width = mark::kRingOuter - mark::kRingInner;
  auto stroke = [&](mark::Rgb colour, double width) {
    svg << "  <line x1=\"" << mark::kStrokeFrom.x << "\" y1=\"" << mark::kStrokeFrom.y << "\" x2=\""
        << mark::kStrokeTo.x << "\" y2=\"" << mark::kStrokeTo.y << "\" stroke=\"" << hex(colour)
        << "\" stroke-width=\"" << width << "\" stroke-linecap=\"round\"/>\n";
  };
  svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << mark::kSide << "\" height=\""
      << mark::kSide << "\" viewBox=\"0 0 " << mark::kSide << " " << mark::kSide << "\">\n"
      << "  <rect width=\"" << mark::kSide << "\" height=\"" << mark::kSide << "\" fill=\""
      << hex(mark::kField) << "\"/>\n"
      << "  <circle cx=\"" << mark::kRingCentre.x << "\" cy=\"" << mark::kRingCentre.y << "\" r=\""
      << ring_radius << "\" fill=\"none\" stroke=\"" << hex(mark::kGlyph) << "\" stroke-width=\""
      << ring_width << "\"/>\n";
  stroke(mark::kField, 2 * (mark::kStrokeHalfWidth + mark::kGap));
  stroke(mark::kAccent, 2 * mark::kStrokeHalfWidth);
  svg << "</svg>\n";
  return svg.str();
}

bool write_png(const fs::path& file, std::uint32_t side) {
  std::vector<std::uint8_t> pixels(std::size_t{side} * side * 4);
  mark::draw(side, pixels);
  GdkPixbuf* pixbuf = gdk_pixbuf_new_from_data(pixels.data(), GDK_COLORSPACE_RGB, TRUE, 8,
                                               static_cast<int>(side), static_cast<int>(side),
                                               static_cast<int>(side * 4), nullptr, nullptr);
  GError* error = nullptr;
  const bool saved =
      gdk_pixbuf_save(pixbuf, file.c_str(), "png", &error, "compression", "9", nullptr);
  g_object_unref(pixbuf);
  if (!saved) {
    std::cerr << "cannot write " << file << ": " << error->message << "\n";
    g_error_free(error);
  }
  return saved;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: " << argv[0] << " FOLDER NAME\n";
    return 2;
  }
  const fs::path theme = fs::path(argv[1]) / "hicolor";
  const std::string name = argv[2];
  for (std::uint32_t side : kSizes) {
    const std::string size = std::to_string(side) + "x" + std::to_string(side);
    const fs::path folder = theme / size / "apps";
    fs::create_directories(folder);
    if (!write_png(folder / (name + ".png"), side)) {
      return 1;
    }
  }
  const fs::path scalable = theme / "scalable" / "apps";
  fs::create_directories(scalable);
  std::ofstream svg(scalable / (name + ".svg"), std::ios::binary);
  svg << mark_svg();
  svg.close();
  if (!svg) {
    std::cerr << "cannot write " << (scalable / (name + ".svg")) << "\n";
    return 1;
  }
  return 0;
}
