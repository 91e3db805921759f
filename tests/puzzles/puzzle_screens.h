#pragma once

#include <string>
#include <vector>

#include "app/keys.h"
#include "platform/label.h"
#include "platform/resources.h"
#include "puzzles/puzzle_file.h"
#include "tests/fixtures/app_fixture.h"

// The app on a 480 x 800 window (r = 2, s = 0.75) with the puzzle screens' images, a
// sheet holding the home button and the two done marks, a text table in which every key
// reads "T:" and the key, and puzzle files written by the scrambler.
class PuzzleScreensTest : public AppTest {
  protected:
    static constexpr float W = 480, H = 800, sr = 1.5f;

    void SetUp() override {
        AppTest::SetUp();
        const char* sheet = R"(<plist version="1.0"><dict><key>frames</key><dict>
            <key>ic_home.png</key><dict><key>frame</key><string>{{0,0},{60,60}}</string></dict>
            <key>circle2.png</key><dict><key>frame</key><string>{{0,60},{30,30}}</string></dict>
            <key>circle1.png</key><dict><key>frame</key><string>{{30,60},{30,30}}</string></dict>
            </dict><key>metadata</key><dict><key>textureFileName</key><string>s.png</string>
            </dict></dict></plist>)";
        dir.write("hd/chess1-hd.plist", sheet);
        dir.write("hd/topbar.png", png(640, 120));
        dir.write("hd/midbg.png", png(1060, 124));
        dir.write("hd/midup.png", png(1060, 124));
        dir.write("hd/cellbg.png", png(640, 20));
        dir.write("hd/quest_done.png", png(12, 60));
        platform::Resources::shared().setSearchPaths({dir.file("hd"), dir.file("common")});
        platform::SpriteFrameCache::shared().addSpriteFramesWithFile("chess1-hd.plist");
        writeTexts({});
    }

    // The text table of language 1 with every key as "T:" and the key, but for `changed`.
    void writeTexts(const std::vector<std::pair<std::string, std::string>>& changed) {
        std::string table = "<plist><dict>";
        for (const std::string& key : texts::allKeys()) {
            std::string value = "T:" + key;
            for (auto& [k, v] : changed)
                if (k == key) value = v;
            table += "<key>" + key + "</key><string>" + value + "</string>";
        }
        dir.write("common/string_01.xml", table + "</dict></plist>");
    }

    // "mate%d.txt" of `lines` puzzles; puzzle n's FEN is fenOf(n).
    void writePuzzles(int set, int lines) {
        std::string file;
        for (int n = 1; n <= lines; ++n)
            file += *puzzle::scrambleLine(puzzle::plainLine(fenOf(n))) + "\n";
        dir.write("common/mate" + std::to_string(set) + ".txt", file);
    }
    static std::string fenOf(int n) { return "8/8/8/8/8/8/8/K6k w - - 0 " + std::to_string(n); }

    template <class T>
    static T* screen() {
        platform::Scene* scene = platform::Director::shared().runningScene();
        if (!scene) return nullptr;
        for (auto& c : scene->children())
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    // Shows a new scene (after a frame when another one runs).
    static void run(platform::ScenePtr scene) {
        platform::Director::shared().runWithScene(std::move(scene));
        frame();
    }
    static void frame() { platform::Director::shared().tick(1.f / 60); }
    static void backKey() {
        platform::Director::shared().handleBackKey();
        frame();
    }
    // A finger drawn from `from` to `to` in ten moves.
    static void drag(platform::Vec2 from, platform::Vec2 to) {
        auto& td = platform::Director::shared().touchDispatcher();
        td.touchBegan(1, from);
        for (int i = 1; i <= 10; ++i) td.touchMoved(1, from + (to - from) * (i / 10.f));
        td.touchEnded(1, to);
    }

    // The labels of a node, by their text.
    static std::vector<platform::Label*> labels(const platform::Node& node) {
        std::vector<platform::Label*> out;
        for (auto& c : node.children())
            if (auto* l = dynamic_cast<platform::Label*>(c.get())) out.push_back(l);
        return out;
    }
    static platform::Label* labelWith(const platform::Node& node, const std::string& text) {
        for (platform::Label* l : labels(node))
            if (l->string() == text) return l;
        return nullptr;
    }
    static std::string labelText(const platform::Node& node, int tag) {
        auto* l = dynamic_cast<platform::Label*>(node.getChildByTag(tag));
        return l ? l->string() : "<no label " + std::to_string(tag) + ">";
    }
};
