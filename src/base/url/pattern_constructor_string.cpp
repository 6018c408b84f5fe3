/*
 * Splits a constructor string into pattern texts for the URL components by walking its tokens with
 * a state machine. run() advances over the tokens, step() looks for the delimiter that ends the
 * current state, and change_state() cuts the finished component out of the input by token offsets,
 * leaving its syntax unparsed. Whether there is a protocol or user information shows only further
 * on, so init and authority scan ahead and then rewind. The protocol alone is compiled on the way,
 * because a special scheme changes how the rest is split.
 */
#include "base/url/pattern_constructor_string.h"

#include <vector>

#include "base/url/pattern_component.h"
#include "base/url/pattern_tokenizer.h"

namespace quarnel::url::detail {
namespace {

enum class State {
  init,
  protocol,
  authority,
  username,
  password,
  hostname,
  port,
  pathname,
  search,
  hash,
  done,
};

class ConstructorStringParser {
 public:
  ConstructorStringParser(std::string_view input, std::vector<Token> tokens)
      : input_(input), tokens_(std::move(tokens)) {}

  std::optional<PatternInit> run() {
    while (index_ < tokens_.size()) {
      increment_ = 1;
      if (tokens_[index_].type == TokenType::kEnd) {
        if (state_ == State::init) {
          // No protocol: the string is relative and starts with a path, query or fragment.
          rewind();
          if (is_hash_prefix()) {
            change_state(State::hash, 1);
          } else if (is_search_prefix()) {
            change_state(State::search, 1);
          } else {
            change_state(State::pathname, 0);
          }
          index_ += increment_;
          continue;
        }
        if (state_ == State::authority) {
          // No '@': what was read as authority is the host.
          rewind_and_set_state(State::hostname);
          index_ += increment_;
          continue;
        }
        change_state(State::done, 0);
        break;
      }
      // Delimiters inside "{...}" belong to the pattern text, so the tokens in a group are passed
      // over without a change of state.
      if (tokens_[index_].type == TokenType::open) {
        ++group_depth_;
        index_ += increment_;
        continue;
      }
      if (group_depth_ > 0) {
        if (tokens_[index_].type == TokenType::close) {
          --group_depth_;
        } else {
          index_ += increment_;
          continue;
        }
      }
      if (!step())
        return std::nullopt;
      index_ += increment_;
    }
    if (result_.hostname && !result_.port)
      result_.port = std::string();
    return std::move(result_);
  }

 private:
  bool step() {
    switch (state_) {
      case State::init:
        if (is_pattern_char(index_, ":"))
          rewind_and_set_state(State::protocol);
        break;
      case State::protocol:
        if (is_pattern_char(index_, ":")) {
          // Has to run before change_state(), since it reads the component up to index_, which
          // still points at the ':'.
          if (!compute_protocol_special())
            return false;
          // Without "//", a special scheme still leads to authority, while others go straight to
          // the path: "data\:x" gives protocol "data", an empty hostname and pathname "x".
          State next = State::pathname;
          std::size_t skip = 1;
          if (is_pattern_char(index_ + 1, "/") && is_pattern_char(index_ + 2, "/")) {
            next = State::authority;
            skip = 3;
          } else if (protocol_special_) {
            next = State::authority;
          }
          change_state(next, skip);
        }
        break;
      case State::authority:
        if (is_pattern_char(index_, "@")) {
          rewind_and_set_state(State::username);
        } else if (is_pattern_char(index_, "/") || is_search_prefix() || is_hash_prefix()) {
          rewind_and_set_state(State::hostname);
        }
        break;
      case State::username:
        if (is_pattern_char(index_, ":")) {
          change_state(State::password, 1);
        } else if (is_pattern_char(index_, "@")) {
          change_state(State::hostname, 1);
        }
        break;
      case State::password:
        if (is_pattern_char(index_, "@"))
          change_state(State::hostname, 1);
        break;
      case State::hostname:
        // Colons within brackets belong to an IPv6 address; a ':' at depth 0 begins the port.
        if (is_pattern_char(index_, "[")) {
          ++ipv6_bracket_depth_;
        } else if (is_pattern_char(index_, "]")) {
          --ipv6_bracket_depth_;
        } else if (is_pattern_char(index_, ":") && ipv6_bracket_depth_ == 0) {
          change_state(State::port, 1);
        } else if (is_pattern_char(index_, "/")) {
          // A skip of 0 leaves the slash in the pathname, whereas '?' and '#' are dropped with a
          // skip of 1.
          change_state(State::pathname, 0);
        } else if (is_search_prefix()) {
          change_state(State::search, 1);
        } else if (is_hash_prefix()) {
          change_state(State::hash, 1);
        }
        break;
      case State::port:
        if (is_pattern_char(index_, "/")) {
          change_state(State::pathname, 0);
        } else if (is_search_prefix()) {
          change_state(State::search, 1);
        } else if (is_hash_prefix()) {
          change_state(State::hash, 1);
        }
        break;
      case State::pathname:
        if (is_search_prefix()) {
          change_state(State::search, 1);
        } else if (is_hash_prefix()) {
          change_state(State::hash, 1);
        }
        break;
      case State::search:
        if (is_hash_prefix())
          change_state(State::hash, 1);
        break;
      case State::hash:
      case State::done:
        break;
    }
    return true;
  }

  std::optional<std::string>* slot(State state) {
    switch (state) {
      case State::protocol:
        return &result_.protocol;
      case State::username:
        return &result_.username;
      case State::password:
        return &result_.password;
      case State::hostname:
        return &result_.hostname;
      case State::port:
        return &result_.port;
      case State::pathname:
        return &result_.pathname;
      case State::search:
        return &result_.search;
      case State::hash:
        return &result_.hash;
      default:
        return nullptr;
    }
  }

  void change_state(State new_state, std::size_t skip) {
    // Must come before index_ moves, because the component ends where the current token starts.
    // init, authority and done have no slot, so leaving them stores nothing.
    if (std::optional<std::string>* component = slot(state_))
      *component = component_string();
    if (state_ != State::init && new_state != State::done) {
      const bool from_before_host = state_ == State::protocol || state_ == State::authority ||
                                    state_ == State::username || state_ == State::password;
      const bool from_before_path =
          from_before_host || state_ == State::hostname || state_ == State::port;
      const bool from_before_search = from_before_path || state_ == State::pathname;
      // Components skipped over between the ones written become empty, not wildcards.
      if (from_before_host &&
          (new_state == State::port || new_state == State::pathname || new_state == State::search ||
           new_state == State::hash) &&
          !result_.hostname) {
        result_.hostname = std::string();
      }
      if (from_before_path && (new_state == State::search || new_state == State::hash) &&
          !result_.pathname) {
        result_.pathname = protocol_special_ ? "/" : "";
      }
      if (from_before_search && new_state == State::hash && !result_.search) {
        result_.search = std::string();
      }
    }
    state_ = new_state;
    index_ += skip;
    component_start_ = index_;
    // The token now at index_ has yet to be handled in the new state; a step of 1 would skip it.
    increment_ = 0;
  }

  void rewind() {
    index_ = component_start_;
    increment_ = 0;
  }

  void rewind_and_set_state(State state) {
    rewind();
    state_ = state;
  }

  const Token& safe_token(std::size_t index) const {
    // Looking past the end yields the kEnd token, which the tokenizer puts last, so back() has an
    // element to return.
    return index < tokens_.size() ? tokens_[index] : tokens_.back();
  }

  // A literal character token (plain, escaped or invalid) with the given value.
  bool is_pattern_char(std::size_t index, std::string_view value) const {
    const Token& token = safe_token(index);
    if (token.value != value)
      return false;
    return token.type == TokenType::kChar || token.type == TokenType::kEscapedChar ||
           token.type == TokenType::kInvalidChar;
  }

  bool is_search_prefix() const {
    if (is_pattern_char(index_, "?"))
      return true;
    // An unescaped '?' is a modifier token, so the token before it decides: in "/a?q" it starts
    // the query, in "/:id?q" it stays in the pathname.
    if (tokens_[index_].value != "?")
      return false;
    if (index_ == 0)
      return true;
    // A '?' right after a group is its modifier, not the start of the query.
    const TokenType previous = safe_token(index_ - 1).type;
    return previous != TokenType::kName && previous != TokenType::kRegexp &&
           previous != TokenType::close && previous != TokenType::kAsterisk;
  }

  bool is_hash_prefix() const { return is_pattern_char(index_, "#"); }

  std::string component_string() const {
    // Offsets mark where a token's syntax begins, so a group keeps the ':' that its token value
    // leaves out.
    const std::size_t end = tokens_[index_].index;
    const std::size_t start = safe_token(component_start_).index;
    if (start >= end)
      return std::string();
    return std::string(input_.substr(start, end - start));
  }

  bool compute_protocol_special() {
    // Syntax that PatternComponent does not support, such as "http{s}?", makes the whole parse
    // fail here.
    const std::optional<PatternComponent> protocol =
        PatternComponent::compile(component_string(), canonicalize_protocol, kDefaultOptions);
    if (!protocol)
      return false;
    protocol_special_ = matches_special_scheme(*protocol);
    return true;
  }

  std::string_view input_;
  std::vector<Token> tokens_;
  PatternInit result_;
  // First token of the component being read; rewind() returns to it.
  std::size_t component_start_ = 0;
  std::size_t index_ = 0;
  std::size_t increment_ = 1;
  std::size_t group_depth_ = 0;
  int ipv6_bracket_depth_ = 0;
  bool protocol_special_ = false;
  State state_ = State::init;
};

}  // namespace

std::optional<PatternInit> parse_constructor_string(std::string_view input) {
  std::optional<std::vector<Token>> tokens = tokenize(input, TokenizePolicy::lenient);
  if (!tokens)
    return std::nullopt;
  return ConstructorStringParser(input, std::move(*tokens)).run();
}

bool matches_special_scheme(const PatternComponent& protocol) {
  // One accepted scheme is enough, so a protocol of "*" counts as special.
  for (std::string_view scheme : {"ftp", "file", "http", "https", "ws", "wss"}) {
    if (protocol.matches(scheme))
      return true;
  }
  return false;
}

}  // namespace quarnel::url::detail
