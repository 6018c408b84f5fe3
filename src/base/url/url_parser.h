#pragma once
// The URL parser's state machine. It writes the serialized URL in one pass, in component order,
// straight into the result's href and records where each component starts.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "base/url/url.h"

namespace quarnel::url {

class UrlBuilder {
 public:
  UrlBuilder(std::string_view input, const Url* base);
  std::optional<Url> run();

 private:
  enum class State {
    scheme_start,
    scheme,
    no_scheme,
    special_relative_or_authority,
    path_or_authority,
    relative,
    relative_slash,
    special_authority_slashes,
    special_authority_ignore_slashes,
    authority,
    file,
    file_slash,
    file_host,
    path_start,
    path,
    opaque_path,
    query,
    fragment,
    done,
    failure,
  };

  State scheme_start();
  State scheme();
  State no_scheme();
  State special_relative_or_authority();
  State path_or_authority();
  State relative();
  State relative_slash();
  State special_authority_slashes();
  State special_authority_ignore_slashes();
  State authority();
  State file();
  State file_slash();
  State file_host();
  State path_start();
  State path();
  State opaque_path();
  State query();
  State fragment();

  // The byte at the cursor, or -1 at the end of the input.
  int c() const { return p_ < in_.size() ? static_cast<unsigned char>(in_[p_]) : -1; }
  bool special() const;
  bool is_file() const;
  std::uint32_t size() const { return static_cast<std::uint32_t>(href().size()); }
  std::string& href() { return url_.href_; }
  const std::string& href() const { return url_.href_; }

  // Copying from the base URL, which has the same scheme.
  void copy_base_authority();
  void copy_base_path();
  void copy_base_query();
  std::string_view base_path() const;

  void begin_path() { url_.path_start_ = size(); }
  void close_segment(bool followed_by_slash);
  void shorten_path();
  void finish_path();
  bool host_and_port(std::size_t begin, std::size_t end);

  std::string stripped_;  // the input without tabs and newlines, when it had any
  std::string_view in_;
  std::size_t p_ = 0;
  const Url* base_;
  Url url_;
  std::uint32_t segment_start_ = 0;
  bool segment_open_ = false;
  bool path_finished_ = false;
};

}  // namespace quarnel::url
