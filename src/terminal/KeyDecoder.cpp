#include "terminal/KeyDecoder.h"

namespace mibo {

namespace {

constexpr char escape = '\x1b';
// No key's sequence is longer; a runaway one is cut there, so nothing piles up unread.
constexpr std::size_t longestSequence = 32;

// How far the bytes at the front of `s` make a key.
struct Scan {
  enum Kind { whole, unfinished } kind = unfinished;
  std::size_t length = 0;  // whole: the key's bytes
  bool producesText = true;
};

Scan whole(std::size_t length, bool producesText = true) {
  return {Scan::whole, length, producesText};
}
constexpr Scan unfinished{};

unsigned char byteAt(std::string_view s, std::size_t i) {
  return static_cast<unsigned char>(s[i]);
}

// A UTF-8 character at the front of `s`: its length; 0 when the first byte cannot begin
// one (or what follows makes it invalid); -1 when valid so far but cut short.
int utf8Prefix(std::string_view s) {
  unsigned char lead = byteAt(s, 0);
  if (lead < 0x80) return 1;
  int length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
  } else {
    return 0;
  }
  for (int i = 1; i < length; ++i) {
    if (static_cast<std::size_t>(i) >= s.size()) return -1;
    unsigned char c = byteAt(s, i);
    if (i == 1 ? (c < low || c > high) : (c < 0x80 || c > 0xBF)) return 0;
  }
  return length;
}

// CSI: parameter and intermediate bytes, then one final byte. A byte that has no place in
// a sequence ends it early, and is left for a key of its own.
Scan controlSequence(std::string_view s) {
  std::size_t i = 2;
  if (i < s.size() && s[i] == '[') {  // the Linux console's function keys: ESC [ [ A
    return i + 1 < s.size() ? whole(i + 2, false) : unfinished;
  }
  for (; i < s.size(); ++i) {
    if (i == longestSequence) return whole(i, false);
    unsigned char c = byteAt(s, i);
    if (c >= 0x20 && c <= 0x3F) continue;
    if (c >= 0x40 && c <= 0x7E) return whole(i + 1, false);
    return whole(i, false);
  }
  return unfinished;
}

Scan escapeSequence(std::string_view s) {
  if (s.size() < 2) return unfinished;
  if (s[1] == '[') return controlSequence(s);
  if (s[1] == 'O') {
    if (s.size() < 3) return unfinished;
    unsigned char c = byteAt(s, 2);
    return whole(c >= 0x20 && c <= 0x7E ? 3 : 2, false);
  }
  if (s[1] == escape) return whole(1);  // Escape, then whatever the second one begins
  int length = utf8Prefix(s.substr(1));
  if (length < 0) return unfinished;
  if (length == 0) return whole(1);  // Escape, then the stray byte on its own
  return whole(1 + static_cast<std::size_t>(length), false);  // Alt and a character
}

Scan scan(std::string_view s) {
  if (s[0] == escape) return escapeSequence(s);
  int length = utf8Prefix(s);
  if (length < 0) return unfinished;
  return whole(length == 0 ? 1 : static_cast<std::size_t>(length));
}

}  // namespace

void KeyDecoder::feed(std::string_view bytes, Time now) {
  if (bytes.empty()) return;
  // Bytes held back through a pause of the timeout belong to no later byte.
  if (!pending_.empty() && now - lastByte_ >= escapeTimeout) cut_ = pending_.size();
  pending_.append(bytes);
  lastByte_ = now;
}

std::optional<Key> KeyDecoder::next(Time now) {
  if (pending_.empty()) return std::nullopt;
  if (cut_ == 0 && now - lastByte_ >= escapeTimeout) cut_ = pending_.size();
  std::string_view view = pending_;
  if (cut_ > 0) view = view.substr(0, cut_);

  Scan found = scan(view);
  if (found.kind == Scan::unfinished) {
    if (cut_ == 0) return std::nullopt;
    // Timed out: an unfinished escape sequence is a key as it stands (Escape alone is the
    // Escape key); a cut-short UTF-8 character gives its first byte as a key of its own.
    found = view[0] == escape ? whole(view.size(), view.size() == 1) : whole(1);
  }
  Key key;
  key.sequence = pending_.substr(0, found.length);
  if (found.producesText) key.text = key.sequence;
  pending_.erase(0, found.length);
  cut_ = cut_ > found.length ? cut_ - found.length : 0;
  return key;
}

std::optional<KeyDecoder::Time> KeyDecoder::deadline() const {
  if (pending_.empty()) return std::nullopt;
  if (cut_ > 0) return lastByte_;
  return lastByte_ + escapeTimeout;
}

}  // namespace mibo
