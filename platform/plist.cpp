#include "platform/plist.h"

#include <cctype>
#include <charconv>
#include <cstdint>
#include <limits>

#include "platform/files.h"
#include "platform/log.h"
#include "platform/utf8.h"

namespace platform {

namespace {

constexpr int kMaxDepth = 256;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

struct Tag {
    std::string name;
    bool closing = false;
    bool empty = false;  // <name/>
};

class Parser {
  public:
    explicit Parser(std::string_view text) : s_(text) {}

    std::optional<Value> document(std::string* error) {
        std::optional<Value> root = parseDocument();
        if (!root && error) *error = error_;
        return root;
    }

  private:
    std::string_view s_;
    size_t pos_ = 0;  // never beyond s_.size()
    std::string error_;

    std::optional<Value> parseDocument() {
        if (rest().starts_with("\xEF\xBB\xBF")) pos_ += 3;
        if (!skipProlog()) return std::nullopt;
        Tag tag;
        if (!readTag(&tag)) return std::nullopt;
        std::optional<Value> root;
        if (tag.name == "plist" && !tag.closing) {
            if (tag.empty) return fail("empty plist");
            if (!skipBetween() || !readTag(&tag)) return std::nullopt;
            root = parseValue(tag, 0);
            if (!root || !skipBetween() || !readTag(&tag)) return std::nullopt;
            if (!tag.closing || tag.name != "plist") return fail("expected </plist>");
        } else {
            root = parseValue(tag, 0);
            if (!root) return std::nullopt;
        }
        if (!skipProlog()) return std::nullopt;
        if (pos_ < s_.size()) return fail("text after the end of the document");
        return root;
    }

    std::nullopt_t fail(const std::string& why) {
        if (error_.empty()) {
            int line = 1;
            for (size_t i = 0; i < pos_; ++i) line += s_[i] == '\n';
            error_ = "line " + std::to_string(line) + ": " + why;
        }
        return std::nullopt;
    }

    bool failed(const std::string& why) {
        fail(why);
        return false;
    }

    std::string_view rest() const { return s_.substr(pos_); }

    void skipSpace() {
        while (pos_ < s_.size() && isSpace(s_[pos_])) ++pos_;
    }

    // Moves past `end`, which must follow; fails with `what` otherwise.
    bool skipPast(std::string_view end, const char* what) {
        size_t at = s_.find(end, pos_);
        if (at == std::string_view::npos) {
            return failed(std::string("unterminated ") + what);
        }
        pos_ = at + end.size();
        return true;
    }

    // Whitespace and comments, as allowed between elements.
    bool skipBetween() {
        for (;;) {
            skipSpace();
            if (!rest().starts_with("<!--")) return true;
            if (!skipPast("-->", "comment")) return false;
        }
    }

    // Whitespace, comments, processing instructions and the DOCTYPE.
    bool skipProlog() {
        for (;;) {
            if (!skipBetween()) return false;
            if (rest().starts_with("<?")) {
                if (!skipPast("?>", "processing instruction")) return false;
            } else if (rest().starts_with("<!DOCTYPE")) {
                if (!skipDoctype()) return false;
            } else {
                return true;
            }
        }
    }

    bool skipDoctype() {
        int brackets = 0;
        char quote = 0;
        for (; pos_ < s_.size(); ++pos_) {
            char c = s_[pos_];
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '[') {
                ++brackets;
            } else if (c == ']') {
                --brackets;
            } else if (c == '>' && brackets <= 0) {
                ++pos_;
                return true;
            }
        }
        return failed("unterminated DOCTYPE");
    }

    // A start, end or empty-element tag at the current position; attributes are skipped.
    bool readTag(Tag* tag) {
        if (pos_ >= s_.size()) return failed("unexpected end of document");
        if (s_[pos_] != '<') return failed("text where an element was expected");
        ++pos_;
        tag->closing = pos_ < s_.size() && s_[pos_] == '/';
        if (tag->closing) ++pos_;
        size_t start = pos_;
        while (pos_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[pos_])) ||
                                    s_[pos_] == '_' || s_[pos_] == '-' || s_[pos_] == ':')) {
            ++pos_;
        }
        tag->name = std::string(s_.substr(start, pos_ - start));
        if (tag->name.empty()) return failed("malformed tag");
        char quote = 0;
        for (; pos_ < s_.size(); ++pos_) {
            char c = s_[pos_];
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '<') {
                break;
            } else if (c == '>') {
                tag->empty = s_[pos_ - 1] == '/';
                ++pos_;
                if (tag->closing && tag->empty) return failed("malformed tag");
                return true;
            }
        }
        return failed("unterminated tag <" + tag->name);
    }

    std::optional<Value> parseValue(const Tag& tag, int depth) {
        if (tag.closing) return fail("unexpected </" + tag.name + ">");
        if (depth > kMaxDepth) return fail("nested too deeply");
        const std::string& n = tag.name;
        if (n == "dict") return parseDict(tag, depth);
        if (n == "array") return parseArray(tag, depth);
        if (n == "true" || n == "false") {
            if (!tag.empty && !closeEmpty(n)) return std::nullopt;
            return Value(n == "true");
        }
        if (n == "string" || n == "date" || n == "data") {
            std::string text;
            if (!tag.empty && !readText(n, &text)) return std::nullopt;
            return Value(std::move(text));
        }
        if (n == "integer" || n == "real") {
            std::string text;
            if (!tag.empty && !readText(n, &text)) return std::nullopt;
            return n == "integer" ? parseInteger(text) : parseReal(text);
        }
        return fail("unknown element <" + n + ">");
    }

    std::optional<Value> parseDict(const Tag& tag, int depth) {
        Value::Dict dict;
        if (tag.empty) return Value(std::move(dict));
        for (;;) {
            Tag t;
            if (!skipBetween() || !readTag(&t)) return std::nullopt;
            if (t.closing && t.name == "dict") return Value(std::move(dict));
            if (t.closing || t.name != "key") return fail("expected <key> in dict");
            std::string key;
            if (!t.empty && !readText("key", &key)) return std::nullopt;
            if (!skipBetween() || !readTag(&t)) return std::nullopt;
            if (t.closing) return fail("key \"" + key + "\" has no value");
            std::optional<Value> v = parseValue(t, depth + 1);
            if (!v) return std::nullopt;
            dict.insert_or_assign(std::move(key), std::move(*v));
        }
    }

    std::optional<Value> parseArray(const Tag& tag, int depth) {
        Value::Array array;
        if (tag.empty) return Value(std::move(array));
        for (;;) {
            Tag t;
            if (!skipBetween() || !readTag(&t)) return std::nullopt;
            if (t.closing && t.name == "array") return Value(std::move(array));
            std::optional<Value> v = parseValue(t, depth + 1);
            if (!v) return std::nullopt;
            array.push_back(std::move(*v));
        }
    }

    // <true></true>: only whitespace and comments before the end tag.
    bool closeEmpty(const std::string& name) {
        Tag t;
        if (!skipBetween() || !readTag(&t)) return false;
        if (!t.closing || t.name != name) return failed("expected </" + name + ">");
        return true;
    }

    // Character data up to </name>, with entities decoded.
    bool readText(const std::string& name, std::string* out) {
        for (;;) {
            size_t next = s_.find_first_of("<&", pos_);
            if (next == std::string_view::npos) {
                pos_ = s_.size();
                return failed("unterminated <" + name + ">");
            }
            out->append(s_.substr(pos_, next - pos_));
            pos_ = next;
            if (s_[pos_] == '&') {
                if (!readEntity(out)) return false;
            } else if (rest().starts_with("<!--")) {
                if (!skipPast("-->", "comment")) return false;
            } else if (rest().starts_with("<![CDATA[")) {
                size_t start = pos_ + 9;
                if (!skipPast("]]>", "CDATA")) return false;
                out->append(s_.substr(start, pos_ - 3 - start));
            } else {
                Tag t;
                if (!readTag(&t)) return false;
                if (!t.closing) return failed("element <" + t.name + "> inside <" + name + ">");
                if (t.name != name) return failed("expected </" + name + ">");
                return true;
            }
        }
    }

    bool readEntity(std::string* out) {
        size_t semi = s_.find(';', pos_);
        if (semi == std::string_view::npos || semi - pos_ > 12) {
            return failed("malformed entity");
        }
        std::string_view name = s_.substr(pos_ + 1, semi - pos_ - 1);
        static constexpr std::pair<std::string_view, char> kNamed[] = {
            {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
        for (const auto& [entity, c] : kNamed) {
            if (name == entity) {
                *out += c;
                pos_ = semi + 1;
                return true;
            }
        }
        if (name.size() < 2 || name[0] != '#') {
            return failed("unknown entity &" + std::string(name) + ";");
        }
        bool hex = name[1] == 'x' || name[1] == 'X';
        std::string_view digits = name.substr(hex ? 2 : 1);
        uint32_t cp = 0;
        auto [end, ec] =
            std::from_chars(digits.data(), digits.data() + digits.size(), cp, hex ? 16 : 10);
        // &#0; is no XML, but it is how a NUL in a text is written, so it reads back.
        bool valid = ec == std::errc() && end == digits.data() + digits.size() && !digits.empty() &&
                     cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
        if (!valid) return failed("bad character reference &" + std::string(name) + ";");
        appendUtf8(cp, *out);
        pos_ = semi + 1;
        return true;
    }

    std::optional<Value> parseInteger(std::string_view text) {
        text = trim(text);
        if (text.starts_with('+')) text.remove_prefix(1);
        int64_t v = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        // Digits beyond the 64-bit range saturate, as reals do: one such value is no reason
        // to refuse the whole document.
        const bool outOfRange = ec == std::errc::result_out_of_range;
        if (outOfRange) {
            v = text.starts_with('-') ? std::numeric_limits<int64_t>::min()
                                      : std::numeric_limits<int64_t>::max();
        }
        bool ok = ec == std::errc() || outOfRange;
        if (text.empty() || !ok || end != text.data() + text.size()) {
            return fail("bad integer \"" + std::string(text) + "\"");
        }
        return Value(v);
    }

    std::optional<Value> parseReal(std::string_view text) {
        text = trim(text);
        if (text.starts_with('+')) text.remove_prefix(1);
        double v = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        // Out of range saturates to infinity or zero, as strtod would.
        bool ok = ec == std::errc() || ec == std::errc::result_out_of_range;
        if (text.empty() || !ok || end != text.data() + text.size()) {
            return fail("bad real \"" + std::string(text) + "\"");
        }
        return Value(v);
    }
};

void appendEscaped(std::string_view text, std::string& out) {
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n') {
                    out += "&#" + std::to_string(static_cast<int>(c)) + ";";
                } else {
                    out += c;
                }
        }
    }
}

void writeElement(const char* name, std::string_view text, std::string& out) {
    out += '<';
    out += name;
    out += '>';
    appendEscaped(text, out);
    out += "</";
    out += name;
    out += ">\n";
}

void writeValue(const Value& v, int depth, std::string& out) {
    const std::string indent(static_cast<size_t>(depth), '\t');
    out += indent;
    switch (v.type()) {
        case Value::Type::None:
        case Value::Type::Dict: {
            if (v.asDict().empty()) {
                out += "<dict/>\n";
                break;
            }
            out += "<dict>\n";
            for (const auto& [key, item] : v.asDict()) {
                if (item.isNone()) continue;
                out += indent + '\t';
                writeElement("key", key, out);
                writeValue(item, depth + 1, out);
            }
            out += indent + "</dict>\n";
            break;
        }
        case Value::Type::Array:
            if (v.asArray().empty()) {
                out += "<array/>\n";
                break;
            }
            out += "<array>\n";
            for (const Value& item : v.asArray()) {
                if (!item.isNone()) writeValue(item, depth + 1, out);
            }
            out += indent + "</array>\n";
            break;
        case Value::Type::Bool:
            out += v.asBool() ? "<true/>\n" : "<false/>\n";
            break;
        case Value::Type::Int:
            writeElement("integer", std::to_string(v.asInt()), out);
            break;
        case Value::Type::Real: {
            char buffer[64];  // ample for the shortest form of any double
            char* end = std::to_chars(buffer, buffer + sizeof buffer, v.asReal()).ptr;
            writeElement("real", std::string_view(buffer, end), out);
            break;
        }
        case Value::Type::String:
            writeElement("string", v.asString(), out);
            break;
    }
}

}  // namespace

std::optional<Value> parsePlist(std::string_view text, std::string* error) {
    return Parser(text).document(error);
}

Value::Dict readPlistDict(const std::string& path) {
    std::string error;
    std::optional<std::string> text = readWholeFile(path, &error);
    if (!text) {
        log("property list not loaded: %s", error.c_str());
        return {};
    }
    std::optional<Value> root = parsePlist(*text, &error);
    if (!root) {
        log("property list %s not loaded: %s", path.c_str(), error.c_str());
        return {};
    }
    if (!root->isDict()) {
        log("property list %s not loaded: the root is not a dictionary", path.c_str());
        return {};
    }
    return root->asDict();
}

std::string writePlist(const Value& root) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n";
    writeValue(root, 0, out);
    out += "</plist>\n";
    return out;
}

}  // namespace platform
