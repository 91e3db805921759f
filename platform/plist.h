#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/value.h"

namespace platform {

// XML property lists: dict, array, key, string, integer, real, true and false; date and
// data are kept as their text. Entities, comments and CDATA are understood. The markup is
// read and written by pugixml, and what it finds malformed is refused. Nesting deeper
// than a few hundred levels is refused rather than followed.

// The root value, or nullopt with "line N: reason" in `error`.
std::optional<Value> parsePlist(std::string_view text, std::string* error);

// The root dictionary of the file. A missing, unreadable or malformed file, or a root that
// is not a dictionary, gives an empty dictionary and one log line naming file and reason.
Value::Dict readPlistDict(const std::string& path);

// The document for `root`: standard header, tab-indented, XML-escaped, keys in order.
// Nothing-values are left out; a root of nothing is written as an empty dictionary.
std::string writePlist(const Value& root);

}  // namespace platform
