#include "base/url/url.h"

#include "base/url/scheme.h"
#include "base/url/url_parser.h"

// Layout of href_, with the offsets that mark it:
//
//   scheme ":" [ "//" [ username [ ":" password ] "@" ] host [ ":" port ] ] ["/."] path
//          ["?" query] ["#" fragment]
//
// scheme_end_ is the index of the first ':'. With a host, username_start_ follows the "//" and the
// credential offsets delimit their text (empty ranges when absent); host_start_/host_end_ delimit
// the serialized host and an explicit port runs from host_end_ + 1 to path_start_. Without a host,
// host_start_ is npos and the "/." marker (written only then) lies before path_start_.
// query_start_ and fragment_start_ point at the '?' and '#' or are npos.

namespace quarnel::url {

std::optional<Url> Url::parse(std::string_view input, const Url* base) {
  return UrlBuilder(input, base).run();
}

std::string_view Url::scheme() const {
  return std::string_view(href_).substr(0, scheme_end_);
}

std::string_view Url::protocol() const {
  return std::string_view(href_).substr(0, scheme_end_ + 1);
}

std::string_view Url::username() const {
  return std::string_view(href_).substr(username_start_, username_end_ - username_start_);
}

std::string_view Url::password() const {
  return std::string_view(href_).substr(password_start_, password_end_ - password_start_);
}

std::string_view Url::host() const {
  if (!has_host())
    return {};
  const std::uint32_t end = port_ ? path_start_ : host_end_;
  return std::string_view(href_).substr(host_start_, end - host_start_);
}

std::string_view Url::hostname() const {
  if (!has_host())
    return {};
  return std::string_view(href_).substr(host_start_, host_end_ - host_start_);
}

std::string_view Url::port() const {
  if (!port_)
    return {};
  return std::string_view(href_).substr(host_end_ + 1, path_start_ - host_end_ - 1);
}

std::string_view Url::pathname() const {
  std::uint32_t end = static_cast<std::uint32_t>(href_.size());
  if (query_start_ != npos) {
    end = query_start_;
  } else if (fragment_start_ != npos) {
    end = fragment_start_;
  }
  return std::string_view(href_).substr(path_start_, end - path_start_);
}

std::string_view Url::search() const {
  if (query_start_ == npos)
    return {};
  const std::uint32_t end =
      fragment_start_ != npos ? fragment_start_ : static_cast<std::uint32_t>(href_.size());
  if (end - query_start_ <= 1)
    return {};
  return std::string_view(href_).substr(query_start_, end - query_start_);
}

std::string_view Url::hash() const {
  if (fragment_start_ == npos || href_.size() - fragment_start_ <= 1)
    return {};
  return std::string_view(href_).substr(fragment_start_);
}

bool Url::is_special() const {
  return detail::is_special(scheme_type_);
}

std::optional<std::uint16_t> Url::port_or_default() const {
  return port_ ? port_ : detail::default_port(scheme_type_);
}

std::string Url::origin() const {
  switch (scheme_type_) {
    case detail::SchemeType::http:
    case detail::SchemeType::https:
    case detail::SchemeType::ws:
    case detail::SchemeType::wss:
    case detail::SchemeType::ftp: {
      std::string serialized(scheme());
      serialized += "://";
      serialized += host();
      return serialized;
    }
    case detail::SchemeType::file:
      return "null";
    case detail::SchemeType::not_special:
      break;
  }
  if (scheme() == "blob") {
    // A blob URL carries the origin of the http(s) URL in its path.
    const std::optional<Url> inner = parse(pathname());
    if (inner && (inner->scheme_type_ == detail::SchemeType::http ||
                  inner->scheme_type_ == detail::SchemeType::https)) {
      return inner->origin();
    }
  }
  return "null";
}

bool same_origin(std::string_view a, std::string_view b) {
  const std::optional<Url> first = Url::parse(a);
  const std::optional<Url> second = Url::parse(b);
  if (!first || !second) {
    return false;
  }
  const std::string origin = first->origin();
  return origin != "null" && origin == second->origin();
}

}  // namespace quarnel::url
