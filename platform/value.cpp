/*
 * Reads a variant value as whichever type the caller asks for, with a neutral result when the
 * types do not fit. The scalar readers switch on the stored type, while the text and container
 * readers return references to the stored data or to a shared empty object. Dictionary lookups go
 * through find, which stringFor builds on.
 */
#include "platform/value.h"

#include <cmath>
#include <limits>

namespace platform {

bool Value::asBool() const {
    switch (type()) {
        case Type::Bool:
            return std::get<bool>(data_);
        case Type::Int:
            return std::get<int64_t>(data_) != 0;
        case Type::Real:
            // NaN differs from zero and so reads as true.
            return std::get<double>(data_) != 0.0;
        default:
            return false;
    }
}

int64_t Value::asInt() const {
    switch (type()) {
        case Type::Bool:
            return std::get<bool>(data_) ? 1 : 0;
        case Type::Int:
            return std::get<int64_t>(data_);
        case Type::Real: {
            double d = std::get<double>(data_);
            if (std::isnan(d)) return 0;
            // 2^63 is exactly representable; anything at or above it saturates.
            constexpr double kLimit = 9223372036854775808.0;
            // Casting an out-of-range double to an integer is undefined, so the limits are tested
            // first. Exactly -2^63 fits and passes on to the cast.
            if (d >= kLimit) return std::numeric_limits<int64_t>::max();
            if (d < -kLimit) return std::numeric_limits<int64_t>::min();
            return static_cast<int64_t>(d);
        }
        default:
            return 0;
    }
}

double Value::asReal() const {
    switch (type()) {
        case Type::Bool:
            return std::get<bool>(data_) ? 1.0 : 0.0;
        case Type::Int:
            // Integers beyond 2^53 in magnitude may be rounded.
            return static_cast<double>(std::get<int64_t>(data_));
        case Type::Real:
            return std::get<double>(data_);
        default:
            return 0.0;
    }
}

const std::string& Value::asString() const {
    // A static object keeps the returned reference valid after the call.
    static const std::string empty;
    const auto* s = std::get_if<std::string>(&data_);
    return s ? *s : empty;
}

const Value::Array& Value::asArray() const {
    static const Array empty;
    const auto* a = std::get_if<Array>(&data_);
    return a ? *a : empty;
}

const Value::Dict& Value::asDict() const {
    static const Dict empty;
    const auto* d = std::get_if<Dict>(&data_);
    return d ? *d : empty;
}

const Value* Value::find(const std::string& key) const {
    const auto* d = std::get_if<Dict>(&data_);
    if (!d) return nullptr;
    auto it = d->find(key);
    // The pointer refers into this value and must not outlive it or the entry.
    return it == d->end() ? nullptr : &it->second;
}

std::string Value::stringFor(const std::string& key, const std::string& def) const {
    const Value* v = find(key);
    // A number under the key is not converted but yields def; empty text that is present is
    // returned as it is.
    return v && v->isString() ? v->asString() : def;
}

}  // namespace platform
