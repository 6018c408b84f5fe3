/*
 * Turns a URL string, optionally relative to a base URL, into a normalized href_ and the offsets
 * that divide it. run() drives a state machine whose state methods consume input from p_, append
 * normalized text to href() and return the next state. Output is written in URL order, so offsets
 * are taken from size() as text is appended and base parts are copied at the point where they
 * belong. The path is edited in place while it is the last thing in the buffer, so finish_path()
 * has to run before a query or fragment follows it.
 */
#include "base/url/url_parser.h"

#include <cstring>

#include "base/url/host.h"
#include "base/url/percent_encode.h"
#include "base/url/scheme.h"

namespace quarnel::url {
namespace {

using detail::EncodeSet;
using detail::SchemeType;

// Caps the input at 268,435,456 bytes. Percent-encoding turns one byte into at most three, so that
// alone gives about 805 million characters, well within 32-bit offsets.
constexpr std::size_t kMaxInput = std::size_t{1} << 28;

bool is_c0_control_or_space(char c) {
  // Without the cast, bytes from 0x80 up would be negative where char is signed and would be
  // trimmed as controls.
  return static_cast<unsigned char>(c) <= 0x20;
}
bool is_tab_or_newline(char c) {
  return c == '\t' || c == '\n' || c == '\r';
}

bool has_tab_or_newline(std::string_view text) {
  // An empty view may hold a null pointer, which memchr must not get even with length zero.
  if (text.empty())
    return false;
  return std::memchr(text.data(), '\t', text.size()) != nullptr ||
         std::memchr(text.data(), '\n', text.size()) != nullptr ||
         std::memchr(text.data(), '\r', text.size()) != nullptr;
}

bool is_scheme_char(char c) {
  return detail::is_ascii_alpha(c) || detail::is_ascii_digit(c) || c == '+' || c == '-' || c == '.';
}

// Accepts both spellings, "C:" and "C|"; close_segment() later rewrites the second to the first.
bool is_windows_drive_letter(std::string_view s) {
  return s.size() == 2 && detail::is_ascii_alpha(s[0]) && (s[1] == ':' || s[1] == '|');
}

// The letter must fill a whole segment: "C:", "C|/x" and "C:?q" match, while "C:x" does not.
bool starts_with_windows_drive_letter(std::string_view s) {
  if (s.size() < 2 || !is_windows_drive_letter(s.substr(0, 2)))
    return false;
  if (s.size() == 2)
    return true;
  const char third = s[2];
  return third == '/' || third == '\\' || third == '?' || third == '#';
}

// "/X:" followed by the end or another segment: a path whose first segment is a normalized drive
// letter.
bool starts_with_normalized_drive_segment(std::string_view path) {
  return path.size() >= 3 && path[0] == '/' && detail::is_ascii_alpha(path[1]) && path[2] == ':' &&
         (path.size() == 3 || path[3] == '/');
}

// Escaped dots have to be matched as text, because the path encode set leaves '%' alone and "%2e"
// reaches href() undecoded.
bool is_single_dot(std::string_view segment) {
  return segment == "." || text::equals_ignoring_ascii_case(segment, "%2e");
}

bool is_double_dot(std::string_view segment) {
  return segment == ".." || text::equals_ignoring_ascii_case(segment, ".%2e") ||
         text::equals_ignoring_ascii_case(segment, "%2e.") ||
         text::equals_ignoring_ascii_case(segment, "%2e%2e");
}

}  // namespace

// Trims controls and spaces at both ends, then drops tabs and newlines from the middle, so the
// state methods never meet them. The copy into stripped_ is made only when there is something to
// drop.
UrlBuilder::UrlBuilder(std::string_view input, const Url* base) : base_(base) {
  while (!input.empty() && is_c0_control_or_space(input.front()))
    input.remove_prefix(1);
  while (!input.empty() && is_c0_control_or_space(input.back()))
    input.remove_suffix(1);
  if (has_tab_or_newline(input)) {
    stripped_.reserve(input.size());
    for (char c : input) {
      if (!is_tab_or_newline(c))
        stripped_.push_back(c);
    }
    // From here the input refers to stripped_, which must not change while parsing goes on.
    input = stripped_;
  }
  in_ = input;
}

bool UrlBuilder::special() const {
  return detail::is_special(url_.scheme_type_);
}
bool UrlBuilder::is_file() const {
  return url_.scheme_type_ == SchemeType::file;
}

// Runs states until one returns done or failure. A builder serves one run, since the result is
// moved out of url_ at the end.
std::optional<Url> UrlBuilder::run() {
  if (in_.size() > kMaxInput)
    return std::nullopt;
  href().reserve(in_.size() + (base_ != nullptr ? base_->href_.size() : 0) + 8);
  State state = State::scheme_start;
  while (state != State::done) {
    switch (state) {
      case State::scheme_start:
        state = scheme_start();
        break;
      case State::scheme:
        state = scheme();
        break;
      case State::no_scheme:
        state = no_scheme();
        break;
      case State::special_relative_or_authority:
        state = special_relative_or_authority();
        break;
      case State::path_or_authority:
        state = path_or_authority();
        break;
      case State::relative:
        state = relative();
        break;
      case State::relative_slash:
        state = relative_slash();
        break;
      case State::special_authority_slashes:
        state = special_authority_slashes();
        break;
      case State::special_authority_ignore_slashes:
        state = special_authority_ignore_slashes();
        break;
      case State::authority:
        state = authority();
        break;
      case State::file:
        state = file();
        break;
      case State::file_slash:
        state = file_slash();
        break;
      case State::file_host:
        state = file_host();
        break;
      case State::path_start:
        state = path_start();
        break;
      case State::path:
        state = path();
        break;
      case State::opaque_path:
        state = opaque_path();
        break;
      case State::query:
        state = query();
        break;
      case State::fragment:
        state = fragment();
        break;
      case State::failure:
        return std::nullopt;
      case State::done:
        break;
    }
  }
  // Covers URLs that end with their path; if a query or fragment was written, the path is already
  // finished and this does nothing.
  finish_path();
  // The offsets are 32-bit and npos is reserved as "absent", so a longer result, for instance one
  // with a huge base, is rejected.
  if (href().size() >= Url::npos)
    return std::nullopt;
  return std::move(url_);
}

UrlBuilder::State UrlBuilder::scheme_start() {
  return (p_ < in_.size() && detail::is_ascii_alpha(in_[p_])) ? State::scheme : State::no_scheme;
}

// Looks ahead for the ':' before writing anything, so a failed attempt leaves href() empty for
// no_scheme().
UrlBuilder::State UrlBuilder::scheme() {
  std::size_t end = p_;
  while (end < in_.size() && is_scheme_char(in_[end]))
    ++end;
  if (end == in_.size() || in_[end] != ':') {
    p_ = 0;  // not a scheme after all: start over as a relative reference
    return State::no_scheme;
  }
  std::string& out = href();
  for (std::size_t i = p_; i < end; ++i)
    out.push_back(detail::ascii_lower(in_[i]));
  url_.scheme_end_ = size();
  out.push_back(':');
  // Classifies the lower-cased copy in href(), not the input, because scheme_type_of() expects
  // lower case.
  url_.scheme_type_ = detail::scheme_type_of(std::string_view(out).substr(0, url_.scheme_end_));
  p_ = end + 1;
  if (is_file())
    return State::file;
  if (special() && base_ != nullptr && base_->scheme() == url_.scheme()) {
    return State::special_relative_or_authority;
  }
  if (special())
    return State::special_authority_slashes;
  if (c() == '/') {
    ++p_;
    return State::path_or_authority;
  }
  // A non-special scheme without a following '/', as in "mailto:x", has an opaque path that is not
  // split into segments.
  url_.opaque_path_ = true;
  begin_path();
  return State::opaque_path;
}

// Handles input without a scheme, which needs a base. The scheme is taken from the base, and its
// type must be set before special() or is_file() is asked.
UrlBuilder::State UrlBuilder::no_scheme() {
  const bool hash = c() == '#';
  if (base_ == nullptr || (base_->opaque_path_ && !hash))
    return State::failure;
  if (base_->opaque_path_) {
    // Only a fragment can be resolved against a URL with an opaque path.
    const std::uint32_t end = base_->fragment_start_ != Url::npos
                                  ? base_->fragment_start_
                                  : static_cast<std::uint32_t>(base_->href_.size());
    // Keeps the base's path and query and drops just its fragment. The text is identical up to
    // that point, so the base's offsets stay valid.
    href().assign(base_->href_, 0, end);
    url_.scheme_end_ = base_->scheme_end_;
    url_.scheme_type_ = base_->scheme_type_;
    url_.path_start_ = base_->path_start_;
    url_.query_start_ = base_->query_start_;
    url_.opaque_path_ = true;
    path_finished_ = true;
    ++p_;
    return State::fragment;
  }
  href().assign(base_->href_, 0, base_->scheme_end_ + 1);
  url_.scheme_end_ = base_->scheme_end_;
  url_.scheme_type_ = base_->scheme_type_;
  return is_file() ? State::file : State::relative;
}

UrlBuilder::State UrlBuilder::special_relative_or_authority() {
  if (c() == '/' && p_ + 1 < in_.size() && in_[p_ + 1] == '/') {
    p_ += 2;
    return State::special_authority_ignore_slashes;
  }
  return State::relative;
}

UrlBuilder::State UrlBuilder::path_or_authority() {
  if (c() == '/') {
    ++p_;
    return State::authority;
  }
  begin_path();
  return State::path;
}

// Starts from the base's authority and path, then replaces as much as the reference supplies. An
// empty reference keeps path and query, "?x" keeps the path, and "#x" keeps both; the base's
// fragment is never copied.
UrlBuilder::State UrlBuilder::relative() {
  const int ch = c();
  if (ch == '/' || (special() && ch == '\\')) {
    ++p_;
    return State::relative_slash;
  }
  copy_base_authority();
  begin_path();
  copy_base_path();
  if (ch == '?') {
    ++p_;
    return State::query;
  }
  if (ch == '#') {
    // finish_path() may insert "/." before the path, which would shift a query offset recorded
    // earlier.
    finish_path();
    copy_base_query();
    ++p_;
    return State::fragment;
  }
  if (ch != -1) {
    // Drops the last base segment so that path() can append in its place: "c" against "/a/b"
    // leaves "/a" and ends as "/a/c".
    shorten_path();
    return State::path;
  }
  finish_path();
  copy_base_query();
  return State::done;
}

// One slash has been consumed. A second one begins a new authority; without it the base's
// authority is kept and the path starts afresh.
UrlBuilder::State UrlBuilder::relative_slash() {
  const int ch = c();
  if (special() && (ch == '/' || ch == '\\')) {
    ++p_;
    return State::special_authority_ignore_slashes;
  }
  if (ch == '/') {
    ++p_;
    return State::authority;
  }
  copy_base_authority();
  begin_path();
  return State::path;
}

UrlBuilder::State UrlBuilder::special_authority_slashes() {
  if (c() == '/' && p_ + 1 < in_.size() && in_[p_ + 1] == '/')
    p_ += 2;
  return State::special_authority_ignore_slashes;
}

UrlBuilder::State UrlBuilder::special_authority_ignore_slashes() {
  while (c() == '/' || c() == '\\')
    ++p_;
  return State::authority;
}

// Writes "//", the credentials, the host and the port, and leaves p_ on the delimiter that ended
// the authority.
UrlBuilder::State UrlBuilder::authority() {
  std::string& out = href();
  out += "//";
  // Both ranges start out empty at this position, which is how absent credentials are represented.
  url_.username_start_ = url_.username_end_ = size();
  url_.password_start_ = url_.password_end_ = size();

  std::size_t end = p_;
  for (; end < in_.size(); ++end) {
    const char ch = in_[end];
    if (ch == '/' || ch == '?' || ch == '#' || (ch == '\\' && special()))
      break;
  }
  const std::string_view authority_text = in_.substr(p_, end - p_);
  std::size_t host_begin = p_;
  // Splitting at the last '@' lets earlier ones belong to the credentials: "a@b:c@h" has username
  // "a%40b", password "c" and host "h".
  const std::size_t at = authority_text.rfind('@');
  if (at != std::string_view::npos) {
    // Everything before the last '@' is userinfo; its first ':' starts the password.
    const std::string_view userinfo = authority_text.substr(0, at);
    const std::size_t colon = userinfo.find(':');
    detail::append_percent_encoded(out, userinfo.substr(0, colon), EncodeSet::userinfo);
    url_.username_end_ = size();
    url_.password_start_ = url_.password_end_ = size();
    // An empty password loses its colon, so "u:@h" is written as "u@h".
    if (colon != std::string_view::npos && colon + 1 < userinfo.size()) {
      out.push_back(':');
      url_.password_start_ = size();
      detail::append_percent_encoded(out, userinfo.substr(colon + 1), EncodeSet::userinfo);
      url_.password_end_ = size();
    }
    // Credentials that are both empty leave no trace: "@h" is written as "h".
    if (url_.username_end_ > url_.username_start_ || url_.password_end_ > url_.password_start_) {
      out.push_back('@');
    }
    host_begin = p_ + at + 1;
    if (host_begin == end)
      return State::failure;  // credentials without a host
  }
  if (!host_and_port(host_begin, end))
    return State::failure;
  p_ = end;
  begin_path();
  return State::path_start;
}

// Splits the range at the first ':' outside brackets and appends the host and any non-default
// port. In "[::1]:81" the colons of the address are skipped and the port is 81. Returns false for
// an invalid host or port.
bool UrlBuilder::host_and_port(std::size_t begin, std::size_t end) {
  std::size_t colon = end;
  bool inside_brackets = false;
  for (std::size_t i = begin; i < end; ++i) {
    const char ch = in_[i];
    if (ch == '[') {
      inside_brackets = true;
    } else if (ch == ']') {
      inside_brackets = false;
    } else if (ch == ':' && !inside_brackets) {
      colon = i;
      break;
    }
  }
  const std::string_view host_text = in_.substr(begin, colon - begin);
  if (host_text.empty() && (colon != end || special()))
    return false;
  // Taken before parse_host() appends the serialized host, so the range covers exactly what it
  // writes.
  url_.host_start_ = size();
  if (!detail::parse_host(host_text, special(), href()))
    return false;
  url_.host_end_ = size();
  if (colon == end)
    return true;

  std::uint32_t port = 0;
  for (std::size_t i = colon + 1; i < end; ++i) {
    if (!detail::is_ascii_digit(in_[i]))
      return false;
    port = port * 10 + static_cast<std::uint32_t>(in_[i] - '0');
    // Checking after each digit keeps the sum from overflowing: it never exceeds 65535 * 10 + 9 =
    // 655359. Leading zeros are harmless.
    if (port > 65535)
      return false;
  }
  if (colon + 1 == end || port == detail::default_port(url_.scheme_type_))
    return true;
  href().push_back(':');
  href() += std::to_string(port);
  url_.port_ = static_cast<std::uint16_t>(port);
  return true;
}

// Resolves what follows "file:" or a reference against a file base. Backslashes count as slashes
// throughout the file states.
UrlBuilder::State UrlBuilder::file() {
  url_.scheme_type_ = SchemeType::file;
  const int ch = c();
  if (ch == '/' || ch == '\\') {
    ++p_;
    return State::file_slash;
  }
  if (base_ == nullptr || base_->scheme_type_ != SchemeType::file) {
    href() += "//";
    url_.host_start_ = url_.host_end_ = size();
    begin_path();
    return State::path;
  }
  copy_base_authority();
  begin_path();
  if (ch == '?') {
    copy_base_path();
    ++p_;
    return State::query;
  }
  if (ch == '#') {
    copy_base_path();
    // As in relative(), the path is finished before the query offset is taken.
    finish_path();
    copy_base_query();
    ++p_;
    return State::fragment;
  }
  if (ch != -1) {
    // A drive letter replaces the base path instead of being resolved against it.
    if (!starts_with_windows_drive_letter(in_.substr(p_))) {
      copy_base_path();
      shorten_path();
    }
    return State::path;
  }
  copy_base_path();
  finish_path();
  copy_base_query();
  return State::done;
}

UrlBuilder::State UrlBuilder::file_slash() {
  const int ch = c();
  if (ch == '/' || ch == '\\') {
    ++p_;
    return State::file_host;
  }
  if (base_ != nullptr && base_->scheme_type_ == SchemeType::file) {
    copy_base_authority();
    begin_path();
    const std::string_view base_segments = base_path();
    if (!starts_with_windows_drive_letter(in_.substr(p_)) &&
        starts_with_normalized_drive_segment(base_segments)) {
      // Copies "/C:" without a trailing slash, since path() begins the next segment with one.
      href().append(base_segments.substr(0, 3));
    }
  } else {
    href() += "//";
    url_.host_start_ = url_.host_end_ = size();
    begin_path();
  }
  return State::path;
}

UrlBuilder::State UrlBuilder::file_host() {
  std::size_t end = p_;
  while (end < in_.size() && in_[end] != '/' && in_[end] != '\\' && in_[end] != '?' &&
         in_[end] != '#') {
    ++end;
  }
  const std::string_view buffer = in_.substr(p_, end - p_);
  href() += "//";
  url_.host_start_ = size();
  p_ = end;
  if (is_windows_drive_letter(buffer)) {
    // "file://c:/" names a drive, not a host: the letter becomes the first path segment.
    url_.host_end_ = size();
    begin_path();
    segment_start_ = size();
    href().push_back('/');
    href().append(buffer);
    // Hands path() a segment already begun, so it adds no further '/' and close_segment() still
    // sees the whole drive letter.
    segment_open_ = true;
    return State::path;
  }
  if (!buffer.empty()) {
    if (!detail::parse_host(buffer, true, href()))
      return State::failure;
    if (std::string_view(href()).substr(url_.host_start_) == "localhost") {
      href().resize(url_.host_start_);
    }
  }
  url_.host_end_ = size();
  begin_path();
  return State::path_start;
}

UrlBuilder::State UrlBuilder::path_start() {
  const int ch = c();
  if (special()) {
    if (ch == '/' || ch == '\\')
      ++p_;
    return State::path;
  }
  if (ch == '?') {
    ++p_;
    return State::query;
  }
  if (ch == '#') {
    ++p_;
    return State::fragment;
  }
  if (ch == -1)
    return State::done;
  if (ch == '/')
    ++p_;
  return State::path;
}

// Appends one encoded segment per round, each preceded by its own '/', and lets close_segment()
// resolve dots before the next begins. A trailing slash in the input causes one more round with an
// empty segment, which keeps that slash.
UrlBuilder::State UrlBuilder::path() {
  const bool backslash_separates = special();
  while (true) {
    // segment_open_ is set on entry only when file_host() has already written a drive letter.
    if (!segment_open_) {
      segment_start_ = size();
      href().push_back('/');
      segment_open_ = true;
    }
    std::size_t end = p_;
    for (; end < in_.size(); ++end) {
      const char ch = in_[end];
      if (ch == '/' || ch == '?' || ch == '#' || (ch == '\\' && backslash_separates))
        break;
    }
    detail::append_percent_encoded(href(), in_.substr(p_, end - p_), EncodeSet::path);
    p_ = end;
    const int ch = c();
    const bool slash = ch == '/' || (ch == '\\' && backslash_separates);
    close_segment(slash);
    if (slash) {
      ++p_;
      continue;
    }
    if (ch == '?') {
      ++p_;
      return State::query;
    }
    if (ch == '#') {
      ++p_;
      return State::fragment;
    }
    return State::done;
  }
}

// Resolves the segment just written against the path before it. For "/a/b/../c" the buffer
// "/a/b/.." is cut to "/a/b", then to "/a", and the next round makes it "/a/c".
void UrlBuilder::close_segment(bool followed_by_slash) {
  segment_open_ = false;
  const std::string_view segment =
      std::string_view(href()).substr(segment_start_ + 1, size() - segment_start_ - 1);
  if (is_double_dot(segment)) {
    href().resize(segment_start_);
    shorten_path();
    // With no next round to write a '/', one is added so the result still names a directory:
    // "/a/b/.." becomes "/a/".
    if (!followed_by_slash)
      href().push_back('/');
  } else if (is_single_dot(segment)) {
    href().resize(segment_start_);
    if (!followed_by_slash)
      href().push_back('/');
  } else if (is_file() && segment_start_ == url_.path_start_ && is_windows_drive_letter(segment)) {
    // segment_start_ is at the '/', so the second character after it is the ':' or '|': "/C|/x"
    // becomes "/C:/x". Only the first path segment is treated this way.
    href()[segment_start_ + 2] = ':';
  }
}

// Removes the last segment with its slash. An empty path stays empty, so surplus ".." segments
// cannot reach into the authority, and a file path that is just a drive such as "/C:" is kept.
void UrlBuilder::shorten_path() {
  const std::string_view path = std::string_view(href()).substr(url_.path_start_);
  if (is_file() && path.size() == 3 && starts_with_normalized_drive_segment(path))
    return;
  const std::size_t last_slash = path.rfind('/');
  if (last_slash != std::string_view::npos)
    href().resize(url_.path_start_ + last_slash);
}

// Completes the path once; the flag makes repeated calls from query(), fragment() and run()
// harmless.
void UrlBuilder::finish_path() {
  if (path_finished_)
    return;
  path_finished_ = true;
  // Without a host, a path starting with an empty segment would read back as a host: "/." keeps
  // "web+demo:/.//not-a-host/" from turning into "web+demo://not-a-host/".
  if (url_.host_start_ == Url::npos && !url_.opaque_path_ && size() - url_.path_start_ >= 2 &&
      href()[url_.path_start_] == '/' && href()[url_.path_start_ + 1] == '/') {
    href().insert(url_.path_start_, "/.");
    // The marker is not part of the path, so the offset moves past it and pathname() returns the
    // text without "/.".
    url_.path_start_ += 2;
  }
}

// Copies the path as it stands up to '?' or '#', encoding just the control set: spaces, slashes
// and dot segments stay as written.
UrlBuilder::State UrlBuilder::opaque_path() {
  std::size_t end = p_;
  while (end < in_.size() && in_[end] != '?' && in_[end] != '#')
    ++end;
  detail::append_percent_encoded(href(), in_.substr(p_, end - p_), EncodeSet::c0_control);
  p_ = end;
  const int ch = c();
  if (ch == -1)
    return State::done;
  // An opaque path never ends in a space, so that it reads back the same once the query or
  // fragment after it is gone.
  while (size() > url_.path_start_ && href().back() == ' ')
    href().pop_back();
  ++p_;
  return ch == '?' ? State::query : State::fragment;
}

// Encodes up to the first '#'; later '?' characters are ordinary query text. Special schemes also
// encode the single quote.
UrlBuilder::State UrlBuilder::query() {
  finish_path();
  url_.query_start_ = size();
  href().push_back('?');
  const std::size_t hash = in_.find('#', p_);
  const std::size_t end = hash == std::string_view::npos ? in_.size() : hash;
  detail::append_percent_encoded(href(), in_.substr(p_, end - p_),
                                 special() ? EncodeSet::special_query : EncodeSet::query);
  if (hash == std::string_view::npos)
    return State::done;
  p_ = hash + 1;
  return State::fragment;
}

// Takes all the remaining input, so a second '#' is kept as fragment text.
UrlBuilder::State UrlBuilder::fragment() {
  finish_path();
  url_.fragment_start_ = size();
  href().push_back('#');
  detail::append_percent_encoded(href(), in_.substr(p_), EncodeSet::fragment);
  p_ = in_.size();
  return State::done;
}

// Copies "//", credentials, host and port, with their offsets. href() must hold just the scheme
// and its ':' at this point, or the offsets would not match. A base without a host adds nothing,
// and host_start_ stays npos.
void UrlBuilder::copy_base_authority() {
  if (!base_->has_host())
    return;
  // The schemes are equal, so the base's offsets carry over unchanged.
  const std::uint32_t from = base_->scheme_end_ + 1;
  // With a host there is no "/." marker, so the text before path_start_ is exactly the authority.
  href().append(base_->href_, from, base_->path_start_ - from);
  url_.username_start_ = base_->username_start_;
  url_.username_end_ = base_->username_end_;
  url_.password_start_ = base_->password_start_;
  url_.password_end_ = base_->password_end_;
  url_.host_start_ = base_->host_start_;
  url_.host_end_ = base_->host_end_;
  url_.port_ = base_->port_;
}

std::string_view UrlBuilder::base_path() const {
  return base_->pathname();
}

// pathname() leaves out a "/." marker in the base; finish_path() adds a new one if the resulting
// path needs it.
void UrlBuilder::copy_base_path() {
  href().append(base_path());
}

// Copies the '?' and the text up to the base's fragment, already encoded. Call it after
// finish_path(), because query_start_ is fixed here.
void UrlBuilder::copy_base_query() {
  if (base_->query_start_ == Url::npos)
    return;
  const std::uint32_t end = base_->fragment_start_ != Url::npos
                                ? base_->fragment_start_
                                : static_cast<std::uint32_t>(base_->href_.size());
  url_.query_start_ = size();
  href().append(base_->href_, base_->query_start_, end - base_->query_start_);
}

}  // namespace quarnel::url
