// Minimal reader of XML property lists for the resource tests: dictionaries, arrays,
// strings, integers, reals and booleans.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace restest {

struct PlistValue {
    enum class Kind { kString, kDict, kArray, kBool } kind = Kind::kString;
    std::string text;  // strings, integers and reals keep their text
    bool flag = false;
    std::map<std::string, PlistValue> dict;
    std::vector<PlistValue> array;
};

// The root value, or nothing with a reason in *error.
std::optional<PlistValue> readPlist(std::string_view xml, std::string* error);
std::optional<std::string> readFile(const std::string& path);

}  // namespace restest
