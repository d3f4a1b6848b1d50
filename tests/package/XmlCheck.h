// A strict reader of the XML the SVG writer produces, for tests that check its pictures.
#pragma once

#include <cctype>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace mibo::test {

// One element as it stood in the text; child elements are separate entries in the list, not held
// here.
struct Element {
  std::string name;
  std::map<std::string, std::string> attributes;  // values with their references resolved
  std::string text;                               // the character data directly inside
};

// A strict reader of the XML that the writer may produce: one root element, attributes
// quoted and not repeated, tags balanced, references only to the five named entities and
// character numbers, UTF-8 throughout, no control characters. Throws std::runtime_error
// naming the first fault; gives the elements in document order.
class XmlCheck {
 public:
  // Keeps a view and no copy, so the caller's text must outlive the checker.
  explicit XmlCheck(std::string_view text) : text_(text) {}

  // Runs the whole check: encoding, optional declaration, then the root, which pulls in its
  // descendants by recursion. The result is moved out of found_ and at_ stays at the end, so a
  // checker serves for one call.
  std::vector<Element> elements() {
    // Comes first because the later steps look at single bytes; in UTF-8 the bytes of a longer
    // character are never ASCII, so none can pass for a < or a quote.
    checkUtf8();
    if (text_.substr(0, 5) == "<?xml") {
      std::size_t end = text_.find("?>");
      if (end == std::string_view::npos) fail("an unclosed declaration");
      at_ = end + 2;
    }
    skipSpace();
    if (at_ == text_.size() || text_[at_] != '<') fail("no root element");
    element();
    skipSpace();
    if (at_ != text_.size()) fail("text after the root element");
    return std::move(found_);
  }

 private:
  [[noreturn]] void fail(const std::string& what) const {
    throw std::runtime_error(what + " at byte " + std::to_string(at_));
  }

  void checkUtf8() const {
    for (std::size_t i = 0; i < text_.size();) {
      unsigned char c = static_cast<unsigned char>(text_[i]);
      // The leading bits give the length: 110 means 2 bytes, 1110 means 3, 11110 means 4. 0xC3
      // shifted right by 5 is 6, so it starts a pair; a continuation byte such as 0x80 matches
      // nothing and gets 0.
      std::size_t length = c < 0x80         ? 1
                           : (c >> 5) == 6  ? 2
                           : (c >> 4) == 14 ? 3
                           : (c >> 3) == 30 ? 4
                                            : 0;
      // The length is held against the end of the text before the loop reads the following bytes.
      if (length == 0 || i + length > text_.size()) throw std::runtime_error("not UTF-8");
      for (std::size_t k = 1; k < length; ++k) {
        if ((static_cast<unsigned char>(text_[i + k]) & 0xC0) != 0x80) {
          throw std::runtime_error("not UTF-8");
        }
      }
      if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') {
        throw std::runtime_error("a control character");
      }
      i += length;
    }
  }

  void skipSpace() {
    while (at_ < text_.size() &&
           std::string_view(" \t\r\n").find(text_[at_]) != std::string_view::npos) {
      ++at_;
    }
  }

  // Starts with a letter or underscore; digits, hyphen, dot and colon may follow. Leaves at_ on
  // the first byte after the name.
  std::string name() {
    std::size_t start = at_;
    auto isStart = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; };
    if (at_ == text_.size() || !isStart(text_[at_])) fail("a name expected");
    while (at_ < text_.size() &&
           (std::isalnum(static_cast<unsigned char>(text_[at_])) ||
            std::string_view("_-.:").find(text_[at_]) != std::string_view::npos)) {
      ++at_;
    }
    return std::string(text_.substr(start, at_ - start));
  }

  // Character data up to `stop`, references resolved.
  std::string characters(char stop) {
    // Stops on `stop` without consuming it, or at the end of the text, so callers must test which
    // of the two happened.
    std::string out;
    while (at_ < text_.size() && text_[at_] != stop) {
      char c = text_[at_];
      // In element content < is the stop character and never gets here; this catches one inside an
      // attribute value.
      if (c == '<') fail("a raw <");
      if (c == '>' && stop == '"') fail("a raw > in an attribute");
      if (c != '&') {
        out += c;
        ++at_;
        continue;
      }
      std::size_t end = text_.find(';', at_);
      if (end == std::string_view::npos) fail("an unended reference");
      // The part between & and the semicolon: "&lt;" gives "lt", which adds a single < to the
      // result.
      std::string_view reference = text_.substr(at_ + 1, end - at_ - 1);
      static const std::map<std::string_view, char> named = {
          {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
      auto known = named.find(reference);
      if (known == named.end()) fail("an unknown reference");
      out += known->second;
      at_ = end + 1;
    }
    return out;
  }

  // Expects at_ on the opening < and leaves it just behind the element's end. Calls itself for
  // children, so nesting in the text becomes call depth.
  void element() {
    ++at_;  // '<'
    Element current;
    current.name = name();
    for (;;) {
      std::size_t before = at_;
      skipSpace();
      if (at_ == text_.size()) fail("an unended tag");
      if (text_[at_] == '/' || text_[at_] == '>') break;
      // Tested after the check for the tag's end, so <a/> passes without a blank while a="1"b="2"
      // fails.
      if (at_ == before) fail("no blank before an attribute");
      std::string attribute = name();
      if (at_ + 1 >= text_.size() || text_[at_] != '=' || text_[at_ + 1] != '"') {
        fail("an attribute without a quoted value");
      }
      at_ += 2;
      std::string value = characters('"');
      // characters also returns when the text runs out, so the closing quote has to be confirmed
      // before it is stepped over.
      if (at_ == text_.size()) fail("an unended attribute value");
      ++at_;
      if (!current.attributes.emplace(attribute, value).second) fail("a repeated attribute");
    }
    // An index, not a reference: children append to found_ and may move its storage. Adding the
    // parent before its children gives document order.
    std::size_t index = found_.size();
    found_.push_back(current);
    if (text_[at_] == '/') {
      if (at_ + 1 >= text_.size() || text_[at_ + 1] != '>') fail("a bad empty tag");
      at_ += 2;
      return;
    }
    ++at_;  // '>'
    for (;;) {
      // Text comes in pieces around the children: <t>a<b/>c</t> leaves "ac" in t.
      found_[index].text += characters('<');
      if (at_ == text_.size()) fail("an unclosed element " + current.name);
      if (text_.substr(at_, 2) == "</") {
        at_ += 2;
        // The innermost open element must close first, so <a><b></a> fails here.
        if (name() != current.name) fail("a closing tag of another element");
        skipSpace();
        if (at_ == text_.size() || text_[at_] != '>') fail("a bad closing tag");
        ++at_;
        return;
      }
      element();
    }
  }

  std::string_view text_;
  // Offset of the next unread byte, shared by the parsing steps and reported by fail.
  std::size_t at_ = 0;
  std::vector<Element> found_;
};

// Copies the elements of that name at whatever depth they stood, keeping their order; empty when
// there are none.
inline std::vector<Element> named(const std::vector<Element>& elements, std::string_view name) {
  std::vector<Element> found;
  for (const Element& element : elements) {
    if (element.name == name) found.push_back(element);
  }
  return found;
}

}  // namespace mibo::test
