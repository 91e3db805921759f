// Every resource the screens load must exist in each resource class, and the sprite sheets,
// text tables, fonts and sounds must be well formed.
#include <gtest/gtest.h>

#include <cctype>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/keys.h"
#include "app/resource_class.h"
#include "platform/files.h"
#include "platform/image_info.h"
#include "platform/plist.h"

namespace {

namespace fs = std::filesystem;
using platform::Value;

// CHESS_RESOURCE_DIR must reach this file as a string from the build. Paths are joined to it with
// a slash, so it needs none at its end.
const std::string kRoot = CHESS_RESOURCE_DIR;

struct SheetClass {
    std::string folder, suffix;
    int designWidth, designHeight;  // the tablet class's narrowest design area is 681 x 1021.5
};
// The tablet height drops the half unit of 1021.5, which makes the editor layout check below
// slightly stricter, never looser.
const SheetClass kClasses[] = {
    {"base", "", 320, 480}, {"hd", "-hd", 640, 960}, {"ipad", "-ipad", 681, 1021}};

// These are compared as exact keys of the sheet's frames dictionary, so their spelling has to
// follow the sheet, "choosed.png" included.
const char* const kControlFrames[] = {
    "choosed.png", "tips.png",       "tsk.png",       "editboard_tsk.png",
    "button1.png", "button2.png",    "btn_down.png",  "btn_up.png",
    "circle1.png", "circle2.png",    "switch_on.png", "switch_off.png",
    "main_bg.png", "title.png",      "ng_btn.png",    "tt_btn.png",
    "eb_btn.png",  "set_btn.png",    "e.png",         "ic_home.png",
    "ic_back.png", "ic_forward.png", "ic_flip.png",   "ic_hint.png",
    "ic_nm.png",   "new_game.png",   "setting.png",   "setting_press.png"};

const char* const kImageFiles[] = {"background.jpeg",    "Mainlogo.png",   "topbar.png",
                                   "bkgrnd1.png",        "midbg.png",      "midup.png",
                                   "cellbg.png",         "quest_done.png", "sliderTrack.png",
                                   "sliderProgress.png", "sliderThumb.png"};

// The extension picks the check in the Sounds test: ".wav" is read as RIFF, the rest as MP3. That
// test opens the files straight from common, so a sound kept only in a class folder would fail
// there although resolve() finds it.
const char* const kSounds[] = {"button.wav", "win.wav",  "fail.wav",       "waterout.wav",
                               "magic.wav",  "move.mp3", "game_start.mp3", "musicbg.mp3"};

// Builds the full list of required frames: 28 controls, 72 pieces (six sets of six kinds in two
// colours) and 24 board frames, 124 in all.
std::vector<std::string> sheetFrames() {
    std::vector<std::string> names(std::begin(kControlFrames), std::end(kControlFrames));
    for (int d = 1; d <= 6; ++d)
        for (char p : std::string("kqrbnp")) {
            std::string black = std::string(1, p) + "_" + std::to_string(d) + ".png";
            std::string white = "w";
            names.push_back(black);
            // The append happens inside the call, so "w" becomes "wk_1.png" before it is stored;
            // black was already copied into the list and stays "k_1.png".
            names.push_back(white += black);
        }
    for (int d = 1; d <= 8; ++d)
        for (const char* stem : {"boardw_", "boardb_", "board_"})
            names.push_back(std::string(stem) + std::to_string(d) + ".png");
    return names;
}

// Class folder first, then common, as the app looks files up.
std::string resolve(const SheetClass& rc, const std::string& name) {
    for (const std::string& dir : {kRoot + "/" + rc.folder, kRoot + "/common"})
        if (fs::is_regular_file(dir + "/" + name)) return dir + "/" + name;
    // An empty string means found in neither folder; callers test for that.
    return {};
}

Value::Dict loadPlist(const std::string& path) {
    Value::Dict d = platform::readPlistDict(path);
    // ADD_FAILURE records the failure without leaving the function, which an ASSERT could not do
    // here because the function returns a value. The caller therefore goes on with an empty
    // dictionary and may report further failures.
    if (d.empty()) ADD_FAILURE() << "cannot read " << path;
    return d;
}

// A missing key and an empty text both give "", so the tests treat a blank entry as missing.
std::string textOf(const Value::Dict& d, const std::string& key) {
    auto it = d.find(key);
    return it == d.end() ? std::string() : it->second.asString();
}

std::string readAll(const std::string& path) {
    return platform::readWholeFile(path, nullptr).value_or("");
}

struct Rect {
    int x, y, w, h;
};

// "{{x,y},{w,h}}" with four unsigned numbers and nothing else.
bool parseRect(const std::string& s, Rect* r) {
    // Each entry is the punctuation expected before one number. For "{{2,4},{60,80}}" the loop
    // takes "{{" and 2, "," and 4, "},{" and 60, "," and 80, leaving "}}" for the final
    // comparison.
    const std::string_view before[] = {"{{", ",", "},{", ","};
    int v[4];
    size_t at = 0;
    for (int i = 0; i < 4; ++i) {
        if (s.compare(at, before[i].size(), before[i]) != 0) return false;
        at += before[i].size();
        // from_chars would accept a minus sign, so the digit test is what keeps the numbers
        // unsigned. It also catches text that ends right after the punctuation.
        if (at >= s.size() || !std::isdigit(static_cast<unsigned char>(s[at]))) return false;
        auto [end, ec] = std::from_chars(s.data() + at, s.data() + s.size(), v[i]);
        // A number too large for int ends here as an error.
        if (ec != std::errc()) return false;
        at = size_t(end - s.data());
    }
    // Comparing to the end of the string makes any trailing character a failure. *r is written
    // only after this, so on failure the caller's rectangle keeps its old values.
    if (s.compare(at, std::string::npos, "}}") != 0) return false;
    *r = {v[0], v[1], v[2], v[3]};
    return true;
}

// A frame drawn one square large: a piece ("wk_1.png", "p_3.png") or a square
// ("boardw_2.png") of a set.
bool isSquareFrame(std::string_view name) {
    if (!name.ends_with(".png")) return false;
    name.remove_suffix(4);
    // Three characters are the least that leave a kind before the underscore and digit, and they
    // keep the index of the underscore in range.
    if (name.size() < 3 || name[name.size() - 2] != '_' ||
        !std::isdigit(static_cast<unsigned char>(name.back())))
        return false;
    std::string_view kind = name.substr(0, name.size() - 2);
    if (kind == "boardw" || kind == "boardb") return true;
    // Only a two-letter kind loses its "w": "wk" becomes "k" and passes the lookup below. "board"
    // from "board_3.png" is neither a listed name nor one letter, so those frames are left out.
    if (kind.size() == 2 && kind[0] == 'w') kind.remove_prefix(1);
    return kind.size() == 1 && std::string_view("kqrbnp").find(kind[0]) != std::string_view::npos;
}

// Reads four bytes, most significant first; the string must hold them from `at` on. The uint8_t
// casts stop bytes of 0x80 and above from being sign-extended where char is signed.
uint32_t be32(const std::string& s, size_t at) {
    return (uint32_t(uint8_t(s[at])) << 24) | (uint32_t(uint8_t(s[at + 1])) << 16) |
           (uint32_t(uint8_t(s[at + 2])) << 8) | uint32_t(uint8_t(s[at + 3]));
}

TEST(ResourceFiles, EveryNameResolvesInEveryClass) {
    for (const SheetClass& rc : kClasses) {
        std::vector<std::string> names(std::begin(kImageFiles), std::end(kImageFiles));
        names.insert(names.end(), std::begin(kSounds), std::end(kSounds));
        names.push_back("string_00.xml");
        names.push_back("string_01.xml");
        names.push_back("chess1" + rc.suffix + ".plist");
        for (const std::string& n : names)
            EXPECT_FALSE(resolve(rc, n).empty()) << n << " missing for class " << rc.folder;
    }
}

TEST(SpriteSheets, HoldEveryFrameInsideTheirTextureWithPadding) {
    for (const SheetClass& rc : kClasses) {
        SCOPED_TRACE(rc.folder);
        // The path is built without resolve(), so the sheet has to be in the class folder itself
        // and a copy in common does not count.
        Value::Dict sheet = loadPlist(kRoot + "/" + rc.folder + "/chess1" + rc.suffix + ".plist");
        const Value& meta = sheet["metadata"];
        std::string texture = meta.stringFor("textureFileName");
        EXPECT_EQ(texture, "chess1" + rc.suffix + ".png");
        int texW = 0, texH = 0;
        ASSERT_TRUE(platform::readImageSize(kRoot + "/" + rc.folder + "/" + texture, &texW, &texH))
            << texture;
        EXPECT_EQ(meta.stringFor("size"),
                  "{" + std::to_string(texW) + "," + std::to_string(texH) + "}");

        const Value::Dict& frames = sheet["frames"].asDict();
        for (const std::string& name : sheetFrames())
            EXPECT_TRUE(frames.count(name))
                << name << " missing from the " << rc.folder << " sheet";
        std::vector<std::pair<std::string, Rect>> rects;
        // This walks what the sheet really holds, so frames that sheetFrames() does not name must
        // also parse, fit and keep their distance.
        for (const auto& [name, f] : frames) {
            Rect r{};
            ASSERT_TRUE(parseRect(f.stringFor("frame"), &r)) << name;
            EXPECT_TRUE(r.w > 0 && r.h > 0 && r.x + r.w <= texW && r.y + r.h <= texH) << name;
            rects.emplace_back(name, r);
        }
        // Two pixels of transparent gap between frames so that filtering never bleeds.
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j) {
                const Rect &a = rects[i].second, &b = rects[j].second;
                // A gap on one side is enough. A frame at x 0 with width 60 is clear of another
                // that starts at x 62, but not of one at 61 unless they are apart vertically.
                bool apart = a.x + a.w + 2 <= b.x || b.x + b.w + 2 <= a.x || a.y + a.h + 2 <= b.y ||
                             b.y + b.h + 2 <= a.y;
                EXPECT_TRUE(apart) << rects[i].first << " touches " << rects[j].first;
            }
    }
}

TEST(SpriteSheets, BoardFitsTheGameAndEditorLayouts) {
    for (const SheetClass& rc : kClasses) {
        SCOPED_TRACE(rc.folder);
        Value::Dict sheet = loadPlist(kRoot + "/" + rc.folder + "/chess1" + rc.suffix + ".plist");
        // A missing or malformed frame gives 0 x 0, because the rectangle starts zeroed and
        // parseRect leaves it alone on failure. An edge of 0 then fails the 85 percent check
        // below.
        auto size = [&](const std::string& name) {
            Rect r{};
            if (const Value* f = sheet["frames"].find(name)) parseRect(f->stringFor("frame"), &r);
            return std::pair(r.w, r.h);
        };
        auto [edge, edgeH] = size("boardw_1.png");
        EXPECT_EQ(edge, edgeH);
        // Together with the next check this bounds the edge: for the base class eight squares must
        // exceed 272 and stay under 320, so the edge is 35 to 39.
        EXPECT_LT(8 * edge, rc.designWidth);
        EXPECT_GT(8 * edge, rc.designWidth * 85 / 100) << "the board should fill most of the width";
        // The editor's button row sits 3.4 squares below rank 1, whose centre is 8 squares
        // below 0.9 of the height; the buttons must stay on screen.
        double buttonBottom =
            0.9 * rc.designHeight - 11.4 * edge - size("btn_down.png").second / 2.0;
        // The 11.4 is 8 plus 3.4 squares. In the base class 0.9 of 480 is 432; an edge of 36 takes
        // 410.4 and leaves 21.6, so the button may be at most 43 high. An edge of 38 takes 433.2
        // and fails with any button.
        EXPECT_GE(buttonBottom, 0.0) << "squares of " << edge << " push the editor buttons off";
        // Squares and pieces share the square edge; the carousel preview has its own size.
        for (const std::string& name : sheetFrames())
            if (isSquareFrame(name)) {
                EXPECT_EQ(size(name), std::pair(edge, edge)) << name;
            }
    }
}

// The main menu stretches its background to the window height and scales it by s across;
// up to 3:4 it must leave no bare strip at the sides.
TEST(SpriteSheets, MenuBackgroundCoversWindowsUpTo3By4) {
    const platform::Size windows[] = {{320, 480}, {360, 480},  {600, 800},
                                      {720, 960}, {768, 1024}, {1536, 2048}};
    for (platform::Size win : windows) {
        SCOPED_TRACE(std::to_string(int(win.width)) + "x" + std::to_string(int(win.height)));
        // The app's own choice supplies folder, suffix and scale, so a change to its selection
        // rules is tested here too.
        auto chosen = chooseResourceClass(win);
        Value::Dict sheet =
            loadPlist(kRoot + "/" + chosen.folder + "/chess1" + chosen.suffix + ".plist");
        const Value* f = sheet["frames"].find("main_bg.png");
        Rect r{};
        ASSERT_TRUE(f && parseRect(f->stringFor("frame"), &r));
        // imageScale turns the frame's width into window units; half a unit is allowed for
        // rounding.
        EXPECT_GE(r.w * chosen.imageScale, win.width - 0.5f);
    }
}

TEST(TextTables, HoldEveryKeyInBothLanguages) {
    Value::Dict en = loadPlist(kRoot + "/common/" + texts::tableName(0));
    Value::Dict ch = loadPlist(kRoot + "/common/" + texts::tableName(1));
    for (const std::string& key : texts::allKeys()) {
        EXPECT_FALSE(textOf(en, key).empty()) << key << " missing in language 0";
        EXPECT_FALSE(textOf(ch, key).empty()) << key << " missing in language 1";
        // Only keys containing "title" must differ between the languages; other texts may be the
        // same in both.
        if (key.find("title") != std::string::npos) {
            EXPECT_NE(textOf(en, key), textOf(ch, key)) << key << " is not translated";
        }
    }
    // Once every known key is found in both tables, unequal sizes mean that one of them has extra
    // entries.
    EXPECT_EQ(en.size(), ch.size()) << "the two tables hold different key sets";
}

TEST(Fonts, MapEveryScreenFontToABundledFile) {
    Value::Dict map = loadPlist(kRoot + "/fonts/fontmap.plist");
    for (const char* name : {"Verdana", "Verdana-Bold", "Georgia-BoldItalic", "Helvetica",
                             "TimesNewRomanPS-BoldMT", "Zapfino", "default", "cjk"}) {
        std::string file = textOf(map, name);
        EXPECT_FALSE(file.empty()) << name;
        // With no entry the path is the fonts folder itself, which is not a regular file, so this
        // check fails as well.
        EXPECT_TRUE(fs::is_regular_file(kRoot + "/fonts/" + file)) << name << " -> " << file;
    }
}

TEST(Sounds, AreWellFormedAndTheMusicLoopIsLongEnough) {
    for (const char* name : kSounds) {
        std::optional<std::string> data =
            platform::readWholeFile(kRoot + "/common/" + name, nullptr);
        // The size check comes first because the header reads below index into the data.
        ASSERT_TRUE(data && data->size() > 64) << name;
        if (std::string(name).ends_with(".wav")) {
            EXPECT_EQ(data->substr(0, 4), "RIFF") << name;
            // Bytes 4 to 7 hold the RIFF size and are skipped. The format chunk has to follow
            // "WAVE" directly.
            EXPECT_EQ(data->substr(8, 8), "WAVEfmt ") << name;
        } else {
            bool id3 = data->compare(0, 3, "ID3") == 0;
            // An MPEG frame starts with eleven set bits: 0xFF, then the top three bits of the next
            // byte, so 0xFB passes.
            bool sync = uint8_t((*data)[0]) == 0xFF && (uint8_t((*data)[1]) & 0xE0) == 0xE0;
            EXPECT_TRUE(id3 || sync) << name << " is not an MP3 stream";
        }
    }
    // LAME's "Info" frame holds the frame count: 1152 samples per frame at 44.1 kHz.
    std::string music = readAll(kRoot + "/common/musicbg.mp3");
    size_t info = music.find("Info");
    ASSERT_NE(info, std::string::npos);
    // A flags word follows the four-letter marker; its lowest bit says that the frame count comes
    // next, at offset 8.
    ASSERT_TRUE(be32(music, info + 4) & 1) << "no frame count in the Info frame";
    double seconds = be32(music, info + 8) * 1152.0 / 44100.0;
    // 1149 frames last about 30.02 seconds and pass; 1148 last about 29.99 and fail.
    EXPECT_GE(seconds, 30.0);
}

}  // namespace
