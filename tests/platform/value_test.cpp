/*
 * Pins down how a Value answers reads that do not match its type: zero, false or something empty
 * across unlike types, a conversion between numbers, and for dictionary lookups a null or the
 * caller's fallback on a miss.
 */
#include "platform/value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using platform::Value;

TEST(Value, EachTypeReadsAsItselfAndOthersAsZeroOrEmpty) {
    Value none, b(true), i(int64_t{-7}), r(2.75), s("text"), a(Value::Array{Value(1)}),
        d(Value::Dict{{"k", Value("v")}});
    EXPECT_TRUE(none.isNone());
    EXPECT_TRUE(b.isBool() && b.asBool());
    EXPECT_TRUE(i.isInt() && i.asInt() == -7);
    EXPECT_TRUE(r.isReal() && r.asReal() == 2.75);
    EXPECT_TRUE(s.isString() && s.asString() == "text");
    EXPECT_TRUE(a.isArray() && a.asArray().size() == 1);
    EXPECT_TRUE(d.isDict() && d.asDict().size() == 1);
    for (const Value* v : {&none, &s, &a, &d}) {
        EXPECT_FALSE(v->asBool());
        EXPECT_EQ(v->asInt(), 0);
        EXPECT_EQ(v->asReal(), 0.0);
    }
    // Numbers are not formatted as text, just as text is not parsed as a number above.
    for (const Value* v : {&none, &b, &i, &r, &a, &d}) EXPECT_EQ(v->asString(), "");
    EXPECT_TRUE(s.asArray().empty());
    EXPECT_TRUE(s.asDict().empty());
}

TEST(Value, NumbersConvertAmongThemselves) {
    EXPECT_EQ(Value(true).asInt(), 1);
    EXPECT_EQ(Value(3).asReal(), 3.0);
    EXPECT_EQ(Value(-2.9).asInt(), -2);  // truncated toward zero
    // Beyond int64_t, where a plain cast is undefined, the result stops at the nearest limit.
    EXPECT_EQ(Value(1e300).asInt(), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(Value(-1e300).asInt(), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(Value(std::nan("")).asInt(), 0);
    // Tested against zero as a real: going through asInt would truncate 0.5 to 0.
    EXPECT_TRUE(Value(0.5).asBool());
    EXPECT_FALSE(Value(0).asBool());
}

TEST(Value, FindAndStringForLookInDictionariesOnly) {
    Value d(Value::Dict{{"name", Value("knight")}, {"count", Value(2)}});
    // Asserted because the next line dereferences it.
    ASSERT_NE(d.find("count"), nullptr);
    EXPECT_EQ(d.find("count")->asInt(), 2);
    EXPECT_EQ(d.find("missing"), nullptr);
    EXPECT_EQ(d.stringFor("name", "x"), "knight");
    EXPECT_EQ(d.stringFor("count", "x"), "x");  // not text
    EXPECT_EQ(d.stringFor("missing", "x"), "x");
    // The text equals the key, yet a string has no entries.
    EXPECT_EQ(Value("name").find("name"), nullptr);
}
