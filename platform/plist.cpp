/*
 * Reads XML property lists into Value trees and writes them back. Reader lets pugixml build the
 * element tree, checks the nesting depth before any recursion, then walks down from the one root
 * value; the first fault ends the walk and is reported with its line. Entities are decoded and
 * escaped here rather than by pugixml, so control characters survive a round trip. readPlistDict
 * turns a failure into a log message and an empty dictionary, whereas parsePlist hands the error
 * to its caller. The writer lays out its output with whitespace text nodes, which the reader skips
 * between elements.
 */
#include "platform/plist.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <pugixml.hpp>
#include <sstream>

#include "platform/files.h"
#include "platform/log.h"
#include "platform/utf8.h"

namespace platform {

namespace {

// Counted in nodes from the document's top, the <plist> element and text included.
constexpr int kMaxDepth = 256;

// pugixml reads the markup and keeps every text as it stands, whitespace included; entities
// are decoded here, since pugixml passes unknown and malformed ones on as text. A fragment
// keeps text outside the elements, so that it can be refused.
constexpr unsigned kParseOptions = pugi::parse_cdata | pugi::parse_ws_pcdata | pugi::parse_fragment;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Whitespace between elements.
bool isBlank(const pugi::xml_node& n) {
    // CDATA does not count as blank, even when it holds only spaces.
    if (n.type() != pugi::node_pcdata) return false;
    return trim(n.value()).empty();
}

// Stops at the first node nested deeper than kMaxDepth.
struct DepthLimit : pugi::xml_tree_walker {
    pugi::xml_node tooDeep;
    bool for_each(pugi::xml_node& node) override {
        // pugixml gives the document's own children depth 0, so depths 0 to 255 pass and 256 stops
        // the traversal. This bounds the recursion of parseValue, parseDict and parseArray.
        if (depth() < kMaxDepth) return true;
        tooDeep = node;
        return false;
    }
};

// Parses one text, which must outlive the reader because s_ is only a view. Methods report a fault
// through fail or failed and return at once, so their callers just pass the empty result on.
class Reader {
  public:
    explicit Reader(std::string_view text) : s_(text) {}

    std::optional<Value> document(std::string* error) {
        std::optional<Value> root = parseDocument();
        if (!root && error) *error = error_;
        return root;
    }

  private:
    std::string_view s_;
    std::string error_;

    std::optional<Value> parseDocument() {
        // pugixml would take a NUL for the end of the document.
        if (size_t nul = s_.find('\0'); nul != std::string_view::npos) {
            return fail(nul, "NUL character");
        }
        pugi::xml_document doc;
        pugi::xml_parse_result result =
            doc.load_buffer(s_.data(), s_.size(), kParseOptions, pugi::encoding_utf8);
        // What was read before a syntax error may already nest too deeply; that comes first.
        DepthLimit limit;
        doc.traverse(limit);
        if (limit.tooDeep) return fail(limit.tooDeep, "nested too deeply");
        if (!result) return fail(result.offset, result.description());

        pugi::xml_node root;
        if (!onlyElement(doc, "the document", &root)) return std::nullopt;
        // The plist wrapper is optional: a bare dict element is a document too.
        if (std::string_view(root.name()) != "plist") return parseValue(root);
        pugi::xml_node value;
        if (!onlyElement(root, "<plist>", &value)) return std::nullopt;
        return parseValue(value);
    }

    std::nullopt_t fail(ptrdiff_t offset, const std::string& why) {
        if (error_.empty()) {
            int line = 1;
            for (ptrdiff_t i = 0; i < offset && i < ptrdiff_t(s_.size()); ++i)
                line += s_[i] == '\n';
            error_ = "line " + std::to_string(line) + ": " + why;
        }
        return std::nullopt;
    }
    std::nullopt_t fail(const pugi::xml_node& at, const std::string& why) {
        return fail(at.offset_debug(), why);
    }
    bool failed(ptrdiff_t offset, const std::string& why) {
        fail(offset, why);
        return false;
    }
    bool failed(const pugi::xml_node& at, const std::string& why) {
        return failed(at.offset_debug(), why);
    }

    // The one element in `parent`, with nothing but whitespace around it.
    bool onlyElement(const pugi::xml_node& parent, const char* what, pugi::xml_node* out) {
        for (pugi::xml_node n : parent.children()) {
            if (isBlank(n)) continue;
            if (n.type() != pugi::node_element) return failed(n, "text in " + std::string(what));
            // out must come in empty, as it doubles as the mark that an element was already found.
            if (*out) return failed(n, std::string("more than one value in ") + what);
            *out = n;
        }
        if (!*out) return failed(parent, std::string("no value in ") + what);
        return true;
    }

    // The next element among `n` and its following siblings, past whitespace.
    bool nextElement(pugi::xml_node n, const char* where, pugi::xml_node* out) {
        while (n && isBlank(n)) n = n.next_sibling();
        if (n && n.type() != pugi::node_element) {
            return failed(n, std::string("text where an element was expected in ") + where);
        }
        *out = n;
        // Running out of siblings is success with an empty node, on which the loops in parseDict
        // and parseArray end.
        return true;
    }

    std::optional<Value> parseValue(const pugi::xml_node& e) {
        const std::string_view n = e.name();
        if (n == "dict") return parseDict(e);
        if (n == "array") return parseArray(e);
        if (n == "true" || n == "false") {
            for (pugi::xml_node c : e.children()) {
                if (!isBlank(c)) return fail(c, std::string(n) + " holds something");
            }
            return Value(n == "true");
        }
        std::string text;
        // Dates and base64 data are not interpreted: they become plain strings, and writePlist
        // gives them back as string elements. Whitespace in these texts is kept, while numbers are
        // trimmed.
        if (n == "string" || n == "date" || n == "data") {
            if (!readText(e, &text)) return std::nullopt;
            return Value(std::move(text));
        }
        if (n == "integer" || n == "real") {
            if (!readText(e, &text)) return std::nullopt;
            return n == "integer" ? parseInteger(e, text) : parseReal(e, text);
        }
        return fail(e, "unknown element <" + std::string(n) + ">");
    }

    std::optional<Value> parseDict(const pugi::xml_node& dict) {
        Value::Dict out;
        pugi::xml_node key;
        if (!nextElement(dict.first_child(), "<dict>", &key)) return std::nullopt;
        while (key) {
            if (std::string_view(key.name()) != "key") return fail(key, "expected <key> in dict");
            std::string name;
            pugi::xml_node value;
            if (!readText(key, &name) || !nextElement(key.next_sibling(), "<dict>", &value)) {
                return std::nullopt;
            }
            if (!value) return fail(key, "key \"" + name + "\" has no value");
            // Two keys in a row are caught here: the second is taken as the value, and parseValue
            // refuses it as an unknown element.
            std::optional<Value> v = parseValue(value);
            if (!v) return std::nullopt;
            // A repeated key replaces the earlier value, so the last one wins.
            out.insert_or_assign(std::move(name), std::move(*v));
            if (!nextElement(value.next_sibling(), "<dict>", &key)) return std::nullopt;
        }
        return std::optional<Value>(std::in_place, std::move(out));
    }

    std::optional<Value> parseArray(const pugi::xml_node& array) {
        Value::Array out;
        pugi::xml_node item;
        if (!nextElement(array.first_child(), "<array>", &item)) return std::nullopt;
        while (item) {
            std::optional<Value> v = parseValue(item);
            if (!v) return std::nullopt;
            out.push_back(std::move(*v));
            if (!nextElement(item.next_sibling(), "<array>", &item)) return std::nullopt;
        }
        return std::optional<Value>(std::in_place, std::move(out));
    }

    // The character data of `e`: its text with entities decoded, and its CDATA as it is.
    bool readText(const pugi::xml_node& e, std::string* out) {
        // Pieces are appended, so text and CDATA in turn join into one string; an element without
        // children gives an empty one.
        for (pugi::xml_node c : e.children()) {
            if (c.type() == pugi::node_cdata) {
                // An entity inside CDATA stays as written. The C string is not cut short, since
                // parseDocument has refused NUL characters.
                out->append(c.value());
            } else if (c.type() == pugi::node_pcdata) {
                if (!decodeEntities(c, out)) return false;
            } else {
                return failed(c,
                              std::string("element <") + c.name() + "> inside <" + e.name() + ">");
            }
        }
        return true;
    }

    bool decodeEntities(const pugi::xml_node& text, std::string* out) {
        const std::string_view raw = text.value();
        // Copies the run up to each ampersand, then the decoded character. For a&lt;b the
        // ampersand is at 1 and the semicolon at 4, so the a is copied, lt is decoded, and pos
        // becomes 5 for the final b.
        for (size_t pos = 0;;) {
            size_t amp = raw.find('&', pos);
            out->append(raw.substr(pos, amp - pos));
            if (amp == std::string_view::npos) return true;
            size_t semi = raw.find(';', amp);
            // pugixml leaves the text unchanged under these options, so an index into it is also a
            // distance in the document.
            const ptrdiff_t at = text.offset_debug() + ptrdiff_t(amp);
            // A name may have at most 11 characters, so a lone ampersand with a semicolon far
            // behind it is reported as malformed rather than quoted at length.
            if (semi == std::string_view::npos || semi - amp > 12) {
                return failed(at, "malformed entity");
            }
            std::string why = appendEntity(raw.substr(amp + 1, semi - amp - 1), out);
            if (!why.empty()) return failed(at, why);
            pos = semi + 1;
        }
    }

    // Appends the character of entity `name` (between '&' and ';'); the fault otherwise.
    static std::string appendEntity(std::string_view name, std::string* out) {
        static constexpr std::pair<std::string_view, char> kNamed[] = {
            {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
        for (const auto& [entity, c] : kNamed) {
            if (name == entity) {
                *out += c;
                return "";
            }
        }
        if (name.size() < 2 || name[0] != '#') return "unknown entity &" + std::string(name) + ";";
        bool hex = name[1] == 'x' || name[1] == 'X';
        // #x41 and #65 both give 65, the letter A. from_chars takes neither a sign nor a 0x prefix
        // here, so those are refused.
        std::string_view digits = name.substr(hex ? 2 : 1);
        uint32_t cp = 0;
        auto [end, ec] =
            std::from_chars(digits.data(), digits.data() + digits.size(), cp, hex ? 16 : 10);
        // &#0; is no XML, but it is how a NUL in a text is written, so it reads back.
        bool valid = ec == std::errc() && end == digits.data() + digits.size() && !digits.empty() &&
                     cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
        // Refuses missing digits, leftover characters, numbers beyond 32 bits or beyond 10FFFF,
        // and the surrogates D800 to DFFF, which UTF-8 cannot carry.
        if (!valid) return "bad character reference &" + std::string(name) + ";";
        appendUtf8(cp, *out);
        return "";
    }

    std::optional<Value> parseInteger(const pugi::xml_node& e, std::string_view text) {
        text = trim(text);
        // from_chars does not accept a leading plus sign, so it is dropped first.
        if (text.starts_with('+')) text.remove_prefix(1);
        int64_t v = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        // Digits beyond the 64-bit range saturate, as reals do: one such value is no reason
        // to refuse the whole document.
        const bool outOfRange = ec == std::errc::result_out_of_range;
        // from_chars leaves v alone on overflow but still moves end past the digits, so the check
        // below catches trailing characters here too. 99999999999999999999 becomes
        // 9223372036854775807.
        if (outOfRange) {
            v = text.starts_with('-') ? std::numeric_limits<int64_t>::min()
                                      : std::numeric_limits<int64_t>::max();
        }
        bool ok = ec == std::errc() || outOfRange;
        // The whole text must be used up: 12a stops at the a and 1.5 at the point, so both are
        // refused.
        if (text.empty() || !ok || end != text.data() + text.size()) {
            return fail(e, "bad integer \"" + std::string(text) + "\"");
        }
        return Value(v);
    }

    std::optional<Value> parseReal(const pugi::xml_node& e, std::string_view text) {
        text = trim(text);
        if (text.starts_with('+')) text.remove_prefix(1);
        double v = 0;
        // from_chars ignores the locale, so the decimal separator is a point on every device. It
        // reads inf and nan as well, the forms to_chars writes.
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        // Out of range saturates to infinity or zero, as strtod would.
        bool ok = ec == std::errc() || ec == std::errc::result_out_of_range;
        if (text.empty() || !ok || end != text.data() + text.size()) {
            return fail(e, "bad real \"" + std::string(text) + "\"");
        }
        return Value(v);
    }
};

// The writer escapes texts itself and saves them unescaped: pugixml can neither write a NUL
// nor keep a carriage return from being read back as a line end.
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
                // The cast matters where char is signed: the bytes of multi-byte UTF-8 characters
                // would be negative and pass for control characters. A carriage return becomes
                // &#13; and a NUL &#0;.
                if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n') {
                    out += "&#" + std::to_string(static_cast<int>(c)) + ";";
                } else {
                    out += c;
                }
        }
    }
}

// A line break before the next node, indented to `depth` tabs.
void breakLine(pugi::xml_node parent, int depth) {
    // Depth 2 gives three tabs, the first of which turns into the newline.
    std::string text(static_cast<size_t>(depth) + 1, '\t');
    text[0] = '\n';
    parent.append_child(pugi::node_pcdata).set_value(text.c_str());
}

void appendText(pugi::xml_node parent, const char* name, std::string_view text) {
    std::string escaped;
    appendEscaped(text, escaped);
    parent.append_child(name).append_child(pugi::node_pcdata).set_value(escaped.c_str());
}

// Adds one element for v under parent, on a line already indented to depth; its children go one
// tab deeper and the closing tag returns to depth.
void appendValue(pugi::xml_node parent, const Value& v, int depth) {
    switch (v.type()) {
        case Value::Type::None:
        // None gets here only as the root, because both container loops skip such items.
        case Value::Type::Dict: {
            pugi::xml_node dict = parent.append_child("dict");
            if (v.asDict().empty()) break;  // <dict/>
            for (const auto& [key, item] : v.asDict()) {
                // The key is left out too, as parseDict refuses a key without a value.
                if (item.isNone()) continue;
                breakLine(dict, depth + 1);
                appendText(dict, "key", key);
                breakLine(dict, depth + 1);
                appendValue(dict, item, depth + 1);
            }
            breakLine(dict, depth);
            break;
        }
        case Value::Type::Array: {
            pugi::xml_node array = parent.append_child("array");
            if (v.asArray().empty()) break;  // <array/>
            for (const Value& item : v.asArray()) {
                if (item.isNone()) continue;
                breakLine(array, depth + 1);
                appendValue(array, item, depth + 1);
            }
            breakLine(array, depth);
            break;
        }
        case Value::Type::Bool:
            parent.append_child(v.asBool() ? "true" : "false");
            break;
        case Value::Type::Int:
            appendText(parent, "integer", std::to_string(v.asInt()));
            break;
        case Value::Type::Real: {
            char buffer[64];  // ample for the shortest form of any double
            // Without a precision, to_chars writes the shortest digits that read back as the same
            // double: 2.0 becomes 2, which the element name still marks as real. It adds no
            // terminator, hence the end pointer.
            char* end = std::to_chars(buffer, buffer + sizeof buffer, v.asReal()).ptr;
            appendText(parent, "real", std::string_view(buffer, end));
            break;
        }
        case Value::Type::String:
            appendText(parent, "string", v.asString());
            break;
    }
}

}  // namespace

std::optional<Value> parsePlist(std::string_view text, std::string* error) {
    return Reader(text).document(error);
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
    pugi::xml_document doc;
    pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    breakLine(doc, 0);
    doc.append_child(pugi::node_doctype)
        .set_value(
            "plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
            "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\"");
    breakLine(doc, 0);
    pugi::xml_node plist = doc.append_child("plist");
    plist.append_attribute("version") = "1.0";
    breakLine(plist, 0);
    appendValue(plist, root, 0);
    breakLine(plist, 0);
    breakLine(doc, 0);
    // Raw: the line breaks and tabs above are the layout, and pugixml adds none of its own.
    std::ostringstream out;
    // The texts are already escaped, and escaping them again would turn &lt; into &amp;lt;. The
    // declaration node built above is still written; the flag only keeps pugixml from adding its
    // own.
    doc.save(out, "", pugi::format_raw | pugi::format_no_escapes | pugi::format_no_declaration,
             pugi::encoding_utf8);
    return out.str();
}

}  // namespace platform
