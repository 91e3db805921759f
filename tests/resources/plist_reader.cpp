/*
 * Parses an XML property list by recursive descent over a string view. The parser skips the
 * prolog, requires the plist element and reads one value in it, and value() calls itself for the
 * items of dictionaries and arrays. All steps share one position that moves forward past what they
 * read, and the first failure leaves its reason in a member that document() hands to the caller.
 * Loading a file is separate, so the text can come from anywhere.
 */
#include "tests/resources/plist_reader.h"

#include <cctype>
#include <fstream>
#include <sstream>

namespace restest {

namespace {

class Parser {
  public:
    // Only a view is kept, so the text must outlive the parser. The values copy what they hold and
    // may outlive both.
    explicit Parser(std::string_view s) : s_(s) {}

    std::optional<PlistValue> document(std::string* error) {
        skipProlog();
        if (!expectTag("plist")) return fail(error, "no <plist> element");
        std::optional<PlistValue> v = value();
        if (!v) return fail(error, error_);
        if (!expectTag("/plist")) return fail(error, "no </plist>");
        return v;
    }

  private:
    static std::optional<PlistValue> fail(std::string* error, const std::string& why) {
        // The caller may pass null when it does not want the reason.
        if (error) *error = why;
        return std::nullopt;
    }

    void skipSpace() {
        while (pos_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[pos_]))) ++pos_;
    }

    void skipProlog() {
        while (true) {
            skipSpace();
            if (s_.substr(pos_, 2) == "<?" || s_.substr(pos_, 2) == "<!") {
                size_t end = s_.find('>', pos_);
                // Without a closing '>' the position goes to the end of the text; the next round
                // finds nothing to skip, so the loop ends.
                pos_ = end == std::string_view::npos ? s_.size() : end + 1;
            } else {
                return;
            }
        }
    }

    // Reads "<name ...>" or "<name/>"; returns the name with a trailing '/' when empty.
    std::optional<std::string> tag() {
        skipSpace();
        if (pos_ >= s_.size() || s_[pos_] != '<') return std::nullopt;
        size_t end = s_.find('>', pos_);
        if (end == std::string_view::npos) return std::nullopt;
        std::string inner(s_.substr(pos_ + 1, end - pos_ - 1));
        pos_ = end + 1;
        bool empty = !inner.empty() && inner.back() == '/';
        // The slash goes before the name is cut at the first blank, so "<dict/>" and "<dict />"
        // both give "dict/", while "<plist version="1.0">" gives "plist" with its attribute
        // dropped.
        if (empty) inner.pop_back();
        std::string name = inner.substr(0, inner.find_first_of(" \t\r\n"));
        return empty ? name + "/" : name;
    }

    bool expectTag(const std::string& name) {
        // The tag is consumed even when it is the wrong one, which does no harm because document()
        // gives up then.
        std::optional<std::string> t = tag();
        return t && *t == name;
    }

    std::optional<std::string> textUntil(const std::string& closing) {
        size_t end = s_.find("</" + closing + ">", pos_);
        if (end == std::string_view::npos) return std::nullopt;
        std::string raw(s_.substr(pos_, end - pos_));
        // The 3 covers "</" and ">" around the name: for "key" it skips the 6 characters of
        // "</key>".
        pos_ = end + closing.size() + 3;
        std::string out;
        for (size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] != '&') {
                out += raw[i];
                continue;
            }
            size_t semi = raw.find(';', i);
            std::string ent = raw.substr(i + 1, semi - i - 1);
            out += ent == "lt"     ? "<"
                   : ent == "gt"   ? ">"
                   : ent == "amp"  ? "&"
                   : ent == "quot" ? "\""
                                   : "'";
            i = semi;
        }
        return out;
    }

    std::optional<PlistValue> value() {
        std::optional<std::string> t = tag();
        if (!t) return error("expected a value");
        // A fresh value is an empty string, which is just what "<string/>" means, so that branch
        // has nothing to do. Integers and reals also stay of kind kString, with their digits as
        // text.
        PlistValue v;
        if (*t == "string" || *t == "integer" || *t == "real") {
            std::optional<std::string> text = textUntil(*t);
            if (!text) return error("unclosed <" + *t + ">");
            v.text = *text;
        } else if (*t == "string/") {
        } else if (*t == "true/" || *t == "false/") {
            v.kind = PlistValue::Kind::kBool;
            v.flag = *t == "true/";
        } else if (*t == "dict" || *t == "dict/") {
            v.kind = PlistValue::Kind::kDict;
            // t does not change inside, so for "<dict>" only the break or a return ends the loop,
            // and "<dict/>" never enters it.
            while (*t == "dict") {
                size_t save = pos_;
                std::optional<std::string> k = tag();
                if (k && *k == "/dict") break;
                if (!k || *k != "key") return error("expected <key> at " + std::to_string(save));
                std::optional<std::string> key = textUntil("key");
                if (!key) return error("unclosed <key>");
                std::optional<PlistValue> item = value();
                // The nested call has already recorded its reason, so nothing is added here.
                if (!item) return std::nullopt;
                // A repeated key is an error; storing it would silently replace the earlier item.
                if (v.dict.count(*key)) return error("duplicate key " + *key);
                v.dict[*key] = std::move(*item);
            }
        } else if (*t == "array" || *t == "array/") {
            v.kind = PlistValue::Kind::kArray;
            while (*t == "array") {
                skipSpace();
                // The end is looked for without consuming a tag, because otherwise that tag could
                // be the start of the next item, which value() must read itself.
                if (s_.substr(pos_, 8) == "</array>") {
                    pos_ += 8;
                    break;
                }
                std::optional<PlistValue> item = value();
                if (!item) return std::nullopt;
                v.array.push_back(std::move(*item));
            }
        } else {
            return error("unknown element <" + *t + ">");
        }
        return v;
    }

    std::optional<PlistValue> error(const std::string& why) {
        // The first reason is kept, so a later one cannot hide the place where parsing went wrong.
        if (error_.empty()) error_ = why;
        return std::nullopt;
    }

    std::string_view s_;
    size_t pos_ = 0;
    std::string error_;
};

}  // namespace

std::optional<PlistValue> readPlist(std::string_view xml, std::string* error) {
    return Parser(xml).document(error);
}

std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream buf;
    // An empty file gives an empty string; having no result is kept for a file that cannot be
    // opened.
    buf << in.rdbuf();
    return buf.str();
}

}  // namespace restest
