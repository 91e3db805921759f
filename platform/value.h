#pragma once

#include <concepts>
#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace platform {

// One property-list value: nothing, bool, integer, real, text, array or dictionary.
// The as...() readers never throw: a value of another type reads as zero or empty,
// except that the numeric types (bool, integer, real) convert among themselves.
class Value {
  public:
    using Array = std::vector<Value>;
    using Dict = std::map<std::string, Value>;
    enum class Type { None, Bool, Int, Real, String, Array, Dict };

    Value() = default;
    Value(bool b) : data_(b) {}
    template <std::integral T>
    requires(!std::same_as<T, bool>) Value(T i) : data_(static_cast<int64_t>(i)) {}
    Value(double d) : data_(d) {}
    Value(const char* s) : data_(std::string(s)) {}
    Value(std::string s) : data_(std::move(s)) {}
    Value(Array a) : data_(std::move(a)) {}
    Value(Dict d) : data_(std::move(d)) {}

    Type type() const { return static_cast<Type>(data_.index()); }
    bool isNone() const { return type() == Type::None; }
    bool isBool() const { return type() == Type::Bool; }
    bool isInt() const { return type() == Type::Int; }
    bool isReal() const { return type() == Type::Real; }
    bool isString() const { return type() == Type::String; }
    bool isArray() const { return type() == Type::Array; }
    bool isDict() const { return type() == Type::Dict; }

    // Bool: true, or a nonzero number. Int: truncates a real (saturating; NaN is 0).
    bool asBool() const;
    int64_t asInt() const;
    double asReal() const;
    const std::string& asString() const;
    const Array& asArray() const;
    const Dict& asDict() const;

    // The value under `key` of a dictionary; null when absent or not a dictionary.
    const Value* find(const std::string& key) const;
    // The text under `key`, or `def` when absent or not text.
    std::string stringFor(const std::string& key, const std::string& def = {}) const;

    bool operator==(const Value& other) const { return data_ == other.data_; }

  private:
    // Alternatives in the order of Type.
    std::variant<std::monostate, bool, int64_t, double, std::string, Array, Dict> data_;
};

}  // namespace platform
