/*
 * Loads a property list into memory, converts values as they are read, and writes the whole set
 * back on request. open() fills values_ and settles whether the file may be replaced later: a
 * reason against it goes into keep_, which flush() checks before it writes. The setters change
 * memory only, so a change that is not flushed is lost when the program ends or open() runs again.
 * open() has to come before flush(), which refuses to work with an empty path_.
 */
#include "platform/preferences.h"

#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/files.h"
#include "platform/log.h"
#include "platform/plist.h"

namespace platform {

namespace {

// True only when the whole text is one number that fits T. from_chars skips no leading space and
// stops at the first foreign character, so "12px" leaves ptr short of the end and fails. Even then
// *out may have been changed to 12, so callers must go by the result.
template <typename T>
bool parseNumber(const std::string& text, T* out) {
    const char* end = text.data() + text.size();
    auto result = std::from_chars(text.data(), end, *out);
    return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

// A double beyond the float range reads as infinity rather than overflowing the cast.
float toFloat(double d) {
    // Held as a double so that both comparisons are made before narrowing. NaN fails both and
    // passes through the cast as NaN.
    constexpr double kMax = std::numeric_limits<float>::max();
    if (d > kMax) return std::numeric_limits<float>::infinity();
    if (d < -kMax) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(d);
}

// lstat rather than stat, so a symbolic link whose target is gone still counts as a taken name.
bool exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

Preferences& Preferences::shared() {
    static Preferences instance;
    return instance;
}

void Preferences::open(const std::string& path) {
    path_ = path;
    values_.clear();
    keep_.clear();
    std::string error;
    int err = 0;
    std::optional<std::string> text = readRegularFile(path, kMaxFileBytes, &error, &err);
    if (!text) {
        // keep_ is still empty here, so the first flush() may create the file.
        if (err == ENOENT) return;
        // The content may be perfectly good, so the file is neither renamed nor replaced. A filled
        // keep_ is what stops flush().
        if (err == EACCES || err == EPERM) {
            keep_ = path_ + " could not be read";
            log("preferences %s unreadable (%s); starting empty, it will not be overwritten",
                path_.c_str(), error.c_str());
            return;
        }
        return setAside(error);
    }
    std::optional<Value> root = parsePlist(*text, &error);
    if (!root) return setAside(error);
    if (!root->isDict()) return setAside("the root is not a dictionary");
    values_ = root->asDict();
    // Must follow the assignment, because the check reads values_ through getInteger().
    logOutOfRange();
}

void Preferences::logOutOfRange() const {
    for (const auto& [key, v] : values_) {
        if (!v.isInt()) continue;
        const int64_t stored = v.asInt();
        // The default of 0 is not used, since the key exists and holds an integer. A stored
        // 3000000000 comes back as 2147483647, and the difference triggers the log line.
        const int read = getInteger(key, 0);
        if (stored != read) {
            log("preferences: \"%s\" holds %lld, beyond the range of a setting; it reads as %d",
                key.c_str(), static_cast<long long>(stored), read);
        }
    }
}

void Preferences::setAside(const std::string& why) {
    // One thread owns the data folder, so the first free name stays free until the rename.
    std::string aside;
    // rename() replaces an existing target without asking, so a free number is looked for first.
    // With ".corrupt-1" present, the file becomes ".corrupt-2".
    for (int n = 1;; ++n) {
        aside = path_ + ".corrupt-" + std::to_string(n);
        if (!exists(aside)) break;
    }
    if (std::rename(path_.c_str(), aside.c_str()) != 0) {
        keep_ = path_ + " could not be set aside";
        log("preferences %s unusable (%s) and not set aside; it will not be overwritten",
            path_.c_str(), why.c_str());
        return;
    }
    log("preferences %s unusable (%s); set aside as %s, starting empty", path_.c_str(), why.c_str(),
        aside.c_str());
}

int Preferences::getInteger(const std::string& key, int def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const Value& v = it->second;
    int64_t wide = 0;
    switch (v.type()) {
        case Value::Type::Bool:
        case Value::Type::Int:
            wide = v.asInt();
            break;
        case Value::Type::Real:
            // NaN has no integer value, so it is answered before asInt() is asked to convert it.
            if (std::isnan(v.asReal())) return def;
            wide = v.asInt();
            break;
        case Value::Type::String:
            // Parsed at 64 bits: "3000000000" succeeds and is clamped below, while "1.5" stops at
            // the dot and gives the default.
            if (!parseNumber(v.asString(), &wide)) return def;
            break;
        default:
            return def;
    }
    // Clamped while still 64 bits wide, so the cast cannot change the value.
    constexpr int64_t lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    return static_cast<int>(wide < lo ? lo : wide > hi ? hi : wide);
}

bool Preferences::getBool(const std::string& key, bool def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const Value& v = it->second;
    switch (v.type()) {
        case Value::Type::Bool:
        case Value::Type::Int:
        case Value::Type::Real:
            return v.asBool();
        case Value::Type::String: {
            const std::string& s = v.asString();
            // The match is exact and case-sensitive: "True" or "2" gives the default.
            if (s == "true" || s == "yes" || s == "1") return true;
            if (s == "false" || s == "no" || s == "0") return false;
            return def;
        }
        default:
            return def;
    }
}

float Preferences::getFloat(const std::string& key, float def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const Value& v = it->second;
    switch (v.type()) {
        case Value::Type::Bool:
        case Value::Type::Int:
        case Value::Type::Real:
            return toFloat(v.asReal());
        case Value::Type::String: {
            float f = 0;
            // Text out of float range, such as "1e40", fails to parse and gives the default,
            // whereas a stored real of that size reads as infinity.
            return parseNumber(v.asString(), &f) ? f : def;
        }
        default:
            return def;
    }
}

std::string Preferences::getString(const std::string& key, const std::string& def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const Value& v = it->second;
    switch (v.type()) {
        case Value::Type::String:
            return v.asString();
        case Value::Type::Bool:
            return v.asBool() ? "true" : "false";
        case Value::Type::Int:
            return std::to_string(v.asInt());
        case Value::Type::Real: {
            char buffer[64];
            // to_chars writes no terminating zero, so the string is built from the start of the
            // buffer and the returned end.
            return std::string(buffer,
                               std::to_chars(buffer, buffer + sizeof buffer, v.asReal()).ptr);
        }
        default:
            return def;
    }
}

void Preferences::setInteger(const std::string& key, int value) { values_[key] = Value(value); }

void Preferences::setBool(const std::string& key, bool value) { values_[key] = Value(value); }

void Preferences::setFloat(const std::string& key, float value) {
    // Kept as the double nearest the float's shortest decimal form, so the file shows
    // 0.1 rather than 0.100000001490116 and still reads back as the same float.
    char buffer[64];
    char* end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    double d = value;
    std::from_chars(buffer, end, d);
    values_[key] = Value(d);
}

void Preferences::setString(const std::string& key, const std::string& value) {
    values_[key] = Value(value);
}

bool Preferences::flush() {
    if (path_.empty()) {
        log("preferences not saved: no file opened");
        return false;
    }
    if (!keep_.empty()) {
        log("preferences not saved: %s", keep_.c_str());
        return false;
    }
    std::string error;
    // The whole map is written, so keys that were loaded and never touched stay in the file.
    if (!writeFileAtomically(path_, writePlist(Value(values_)), &error)) {
        log("preferences not saved: %s", error.c_str());
        return false;
    }
    return true;
}

}  // namespace platform
