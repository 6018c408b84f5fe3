/*
 * Patches an executable in place through one stream: the whole file is read into memory, the
 * marker is located there, and the code is written over the end of the single match. The format
 * check, the read and the match count all come before the write, so a refusal at any of them
 * leaves the file untouched.
 */
#include "bundle_marker_file.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "commands/bundle_marker.h"

namespace quarnel::packaging {
namespace {

bool known_code(std::string_view code) {
  return std::ranges::any_of(commands::kBundleFormats,
                             [code](const commands::BundleFormat& f) { return f.code == code; });
}

std::vector<std::size_t> marker_offsets(const std::string& bytes) {
  std::vector<std::size_t> offsets;
  // Resumes one byte past each match, so overlapping copies would count too.
  for (std::size_t at = bytes.find(commands::kUnsetBundleMarker); at != std::string::npos;
       at = bytes.find(commands::kUnsetBundleMarker, at + 1)) {
    offsets.push_back(at);
  }
  return offsets;
}

}  // namespace

Expected<void> write_bundle_code(const std::filesystem::path& executable, std::string_view code) {
  if (!known_code(code)) {
    return fail("unknown package format code \"" + std::string(code) + "\"");
  }
  // Opening with in and out together keeps the existing contents; out alone would truncate the
  // file.
  std::fstream file(executable, std::ios::in | std::ios::out | std::ios::binary);
  if (!file) {
    return fail("cannot open " + executable.string() + " for reading and writing");
  }
  const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  if (file.bad()) {
    return fail("cannot read " + executable.string());
  }
  const std::vector<std::size_t> offsets = marker_offsets(bytes);
  if (offsets.size() != 1) {
    return fail(executable.string() + " holds the unset bundle-type marker " +
                std::to_string(offsets.size()) + " times; exactly once was expected");
  }
  file.clear();
  file.seekp(static_cast<std::streamoff>(offsets.front() + commands::kBundleMarkerPrefix.size()));
  file.write(code.data(), static_cast<std::streamsize>(code.size()));
  // Flushed here so that a failed write shows in the check below instead of being lost in the
  // destructor.
  file.flush();
  if (!file) {
    return fail("cannot write " + executable.string());
  }
  return {};
}

}  // namespace quarnel::packaging
