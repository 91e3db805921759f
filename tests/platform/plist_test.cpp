/*
 * Checks the plist reader and writer against each other and against fixed text. Reading turns a
 * document into a Value or fails with a message that begins with the line number; writing gives
 * one standard layout, which has to read back as an equal value. Broken, deeply nested and
 * randomly damaged documents must be refused or give a value that survives another round trip. The
 * last test covers the file-level reader, which returns an empty dict and logs once when it fails.
 */
#include "platform/plist.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

#include "tests/fixtures/test_files.h"

using platform::parsePlist;
using platform::Value;
using platform::writePlist;

namespace {

// Drops the message, for tests that care just whether a document was accepted and what it holds.
std::optional<Value> parse(const std::string& text) {
    std::string error;
    return parsePlist(text, &error);
}

std::string wrap(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" + body +
           "\n</plist>\n";
}

}  // namespace

TEST(Plist, ParsesEveryElementWithEntitiesCommentsAndCdata) {
    // The raw string starts with the XML declaration directly after the parenthesis, since XML
    // allows a declaration nowhere but at the very beginning.
    const std::string text = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<!-- made by hand -->
<plist version="1.0">
<dict>
    <key>frames</key>
    <dict>
        <key>a&amp;b.png</key>
        <dict><key>frame</key><string>{{2,2},{64,64}}</string></dict>
    </dict>
    <!-- a comment between entries -->
    <key>list</key>
    <array>
        <integer> -42 </integer>
        <integer>+7</integer>
        <real>0.5</real>
        <real>-1e3</real>
        <true/>
        <false></false>
        <string/>
        <array/>
        <dict/>
    </array>
    <key>text</key><string>&lt;&gt;&quot;&apos; &#65;&#x4E2D;&#x1F600; <![CDATA[<raw & kept>]]><!-- gone -->end</string>
    <key>when</key><date>2024-01-01T00:00:00Z</date>
    <key>blob</key><data>AAEC</data>
    <key>中文</key><string>棋</string>
</dict>
</plist>
)";
    std::string error;
    std::optional<Value> root = parsePlist(text, &error);
    ASSERT_TRUE(root) << error;
    // Spaces around an integer are ignored, while dates and data stay plain text, so "AAEC" is not
    // decoded. In the text entry, the CDATA content is taken literally and the comment vanishes,
    // which joins both sides into one string.
    Value expected(Value::Dict{
        {"frames", Value::Dict{{"a&b.png", Value::Dict{{"frame", Value("{{2,2},{64,64}}")}}}}},
        {"list",
         Value::Array{Value(-42), Value(7), Value(0.5), Value(-1000.0), Value(true), Value(false),
                      Value(""), Value(Value::Array{}), Value(Value::Dict{})}},
        {"text", Value("<>\"' A\u4E2D\U0001F600 <raw & kept>end")},
        {"when", Value("2024-01-01T00:00:00Z")},
        {"blob", Value("AAEC")},
        {"中文", Value("棋")},
    });
    EXPECT_EQ(*root, expected);
}

TEST(Plist, WritesTheStandardPrettyDocument) {
    // The keys are given out of order and are written sorted. An entry holding an empty Value is
    // left out altogether, key included.
    Value root(Value::Dict{{"b", Value(true)},
                           {"a", Value::Array{Value(1), Value(0.25), Value("x<&>y")}},
                           {"c", Value(Value::Dict{})},
                           {"gone", Value()}});
    // Indentation is one tab per level, counted from the root dict, which has none. An empty dict
    // shrinks to a single tag.
    EXPECT_EQ(writePlist(root),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
              "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
              "<plist version=\"1.0\">\n"
              "<dict>\n"
              "\t<key>a</key>\n"
              "\t<array>\n"
              "\t\t<integer>1</integer>\n"
              "\t\t<real>0.25</real>\n"
              "\t\t<string>x&lt;&amp;&gt;y</string>\n"
              "\t</array>\n"
              "\t<key>b</key>\n"
              "\t<true/>\n"
              "\t<key>c</key>\n"
              "\t<dict/>\n"
              "</dict>\n"
              "</plist>\n");
}

TEST(Plist, WrittenValuesReadBackUnchanged) {
    // The reals are hard to write as text: 0.1 has no exact binary form, -5e-324 is the smallest
    // magnitude a double can hold, 3.0 has no fraction and infinity has no digits. The text ends
    // in a NUL added as a char, because a NUL inside the literal would end the string early.
    Value root(Value::Dict{
        {"ints", Value::Array{Value(std::numeric_limits<int64_t>::min()),
                              Value(std::numeric_limits<int64_t>::max()), Value(0)}},
        {"reals", Value::Array{Value(0.1), Value(1e300), Value(-5e-324), Value(3.0),
                               Value(std::numeric_limits<double>::infinity())}},
        {"text",
         Value(std::string("中文棋谱 ]]> &amp; \"q\" 'a'\ttab\nline\r\x01\x1f") + '\0' + "end")},
        {"key with <markup> & 空格", Value(false)},
        {"nested", Value::Array{Value::Array{Value::Dict{{"deep", Value("yes")}}}}},
        {"empty", Value("")},
    });
    std::string error;
    // A raw carriage return would be turned into a newline by XML's line-end rule, and XML 1.0
    // does not allow most control characters at all, so equality here also depends on how the
    // writer encodes them.
    std::optional<Value> back = parsePlist(writePlist(root), &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, root);
    // Comparing the text as well shows that writing is stable: a second pass changes nothing.
    EXPECT_EQ(writePlist(*back), writePlist(root));
}

TEST(Plist, MalformedDocumentsAreRefusedWithALineNumber) {
    // The character references include a surrogate, 0xD800, and 0x110000, one past the last
    // Unicode code point. &nbsp; comes from HTML and is not among the five entities XML
    // predefines.
    const char* cases[] = {
        "",
        "not xml at all",
        "<plist version=\"1.0\"/>",
        "<plist><dict><key>a</key></dict></plist>",
        "<plist><dict><string>a</string></dict></plist>",
        "<plist><dict><key>a</key><string>x</string></plist>",
        "<plist><dict></array></plist>",
        "<plist><string>x</plist>",
        "<plist><string>a <b> c</string></plist>",
        "<plist><string>a < b</string></plist>",
        "<plist><integer>12a</integer></plist>",
        "<plist><integer></integer></plist>",
        "<plist><real>1.5.2</real></plist>",
        "<plist><widget/></plist>",
        "<plist><string>&nbsp;</string></plist>",
        "<plist><string>&amp</string></plist>",
        "<plist><string>&#xD800;</string></plist>",
        "<plist><string>&#x110000;</string></plist>",
        "<plist><string>&#12ab;</string></plist>",
        "<plist><true>yes</true></plist>",
        "<plist><string>x</string></plist> trailing",
        "<plist><string>x</string><string>y</string></plist>",
        "<!-- never closed <plist><dict/></plist>",
        "<plist><string><![CDATA[open</string></plist>",
        "<plist><dict",
        "</plist>",
    };
    for (const char* text : cases) {
        std::string error;
        EXPECT_FALSE(parsePlist(text, &error)) << text;
        // Even the empty document has to report a line.
        EXPECT_TRUE(error.starts_with("line ")) << text << " -> " << error;
    }
}

TEST(Plist, IntegersBeyondSixtyFourBitsSaturate) {
    // 9223372036854775808 is 2^63, one more than the largest int64_t, so the positive form is
    // clamped. With a minus sign it is exactly the smallest value and needs no clamping.
    const struct {
        const char* text;
        int64_t value;
    } cases[] = {
        {"99999999999999999999", std::numeric_limits<int64_t>::max()},
        {"-99999999999999999999", std::numeric_limits<int64_t>::min()},
        {"+9223372036854775808", std::numeric_limits<int64_t>::max()},
        {"-9223372036854775808", std::numeric_limits<int64_t>::min()},
    };
    for (const auto& c : cases) {
        std::string error;
        auto root =
            parsePlist(std::string("<plist><integer>") + c.text + "</integer></plist>", &error);
        ASSERT_TRUE(root) << c.text << ": " << error;
        EXPECT_EQ(root->asInt(), c.value) << c.text;
    }
    // Saturation must not hide bad text: the trailing x is still an error after the digits have
    // overflowed. The caller may pass no error string.
    EXPECT_FALSE(parsePlist("<plist><integer>99999999999999999999x</integer></plist>", nullptr));
}

TEST(Plist, ErrorNamesTheLine) {
    std::string error;
    EXPECT_FALSE(parsePlist(
        "<plist>\n<dict>\n<key>a</key>\n<integer>x</integer>\n</dict>\n</plist>", &error));
    EXPECT_EQ(error, "line 4: bad integer \"x\"");
}

TEST(Plist, DeepNestingIsRefusedNotFollowed) {
    std::string shallow, deep;
    // 200 levels are a valid document and must pass, so the depth limit has to lie above that.
    for (int i = 0; i < 200; ++i) shallow += "<array>";
    for (int i = 0; i < 200; ++i) shallow += "</array>";
    EXPECT_TRUE(parse(wrap(shallow)));
    for (int i = 0; i < 1000000; ++i) deep += "<array>";
    std::string error;
    EXPECT_FALSE(parsePlist(wrap(deep), &error));
    // None of the million arrays is closed. Getting the depth message, not one about a missing end
    // tag, shows that the parser stops on its way in.
    EXPECT_NE(error.find("nested too deeply"), std::string::npos) << error;
}

// Every cut and many random corruptions of a valid document: never a crash or an
// out-of-range read (the sanitizer build checks), and anything accepted writes back
// to a document that reads as the same value.
TEST(Plist, CutAndCorruptedDocumentsNeverCrash) {
    const std::string good = writePlist(Value(Value::Dict{
        {"a", Value::Array{Value(1), Value(2.5), Value(true), Value("x&y")}},
        {"b", Value::Dict{{"c", Value("中文")}, {"d", Value(Value::Array{})}}},
    }));
    // The 8 is the length of "</plist>", so each tested cut loses at least the final ">".
    const size_t end = good.rfind("</plist>") + 8;  // only the final newline may go
    for (size_t n = 0; n < end; ++n) {
        EXPECT_FALSE(parse(good.substr(0, n))) << "accepted a document cut at " << n;
    }
    // The fixed seed gives the same sequence of edits on each run, so a failing round can be
    // repeated.
    std::mt19937 random(12345);
    // Mostly markup characters, digits and letters found in element names, so that many
    // replacements still resemble a document.
    const std::string alphabet = "<>/&;#x!-[]?\"' \nadkeystrinrealtu0123456789";
    for (int round = 0; round < 3000; ++round) {
        std::string text = good;
        int edits = 1 + static_cast<int>(random() % 4);
        for (int e = 0; e < edits; ++e) {
            size_t at = random() % text.size();
            switch (random() % 3) {
                case 0:
                    text[at] = alphabet[random() % alphabet.size()];
                    break;
                case 1:
                    // Removes 1 to 8 bytes; erase stops at the end of the text if fewer are left.
                    text.erase(at, 1 + random() % 8);
                    break;
                case 2:
                    // An inserted byte can have any value, so it may also split a multi-byte
                    // character.
                    text.insert(at, 1, static_cast<char>(random() % 256));
                    break;
            }
            // Keeps at least one byte, because the next edit takes a remainder by text.size().
            if (text.empty()) text.push_back('<');
        }
        std::optional<Value> v = parse(text);
        if (v) {
            // Both sides are optionals, so a rewritten document that fails to parse counts as a
            // difference too.
            EXPECT_EQ(parse(writePlist(*v)), v) << text;
        }
    }
}

TEST(Plist, ReadDictGivesTheRootDictOrEmptyWithOneLogLine) {
    TempDir dir;
    std::string good =
        dir.write("good.plist", wrap("<dict><key>n</key><integer>3</integer></dict>"));
    // The text ends after a key with no value and with the dict still open.
    std::string broken = dir.write("broken.plist", wrap("<dict><key>n</key>"));
    std::string array = dir.write("array.plist", wrap("<array/>"));
    std::string missing = dir.file("missing.plist");
    {
        LogCapture log;
        platform::Value::Dict d = platform::readPlistDict(good);
        EXPECT_EQ(d.size(), 1u);
        EXPECT_EQ(d["n"].asInt(), 3);
        EXPECT_TRUE(log.lines.empty());
    }
    // These fail at different stages: bad syntax, a root that is no dict, no file, and a path that
    // is a folder. The caller sees the same result for each, an empty dict and one line naming the
    // path.
    for (const std::string& path : {broken, array, missing, dir.path()}) {
        LogCapture log;
        EXPECT_TRUE(platform::readPlistDict(path).empty()) << path;
        ASSERT_EQ(log.lines.size(), 1u) << path;
        EXPECT_NE(log.lines[0].find(path), std::string::npos) << log.lines[0];
    }
}
