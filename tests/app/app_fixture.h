#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "../platform/recording_renderer.h"
#include "../platform/test_files.h"
#include "../platform/virtual_time.h"
#include "app/cs_layer.h"
#include "app/resource_class.h"
#include "engine/engine_helper.h"
#include "platform/director.h"
#include "platform/paths.h"
#include "platform/preferences.h"
#include "platform/resources.h"
#include "platform/sound.h"
#include "platform/sprite.h"
#include "recording_sound.h"

// The first child of a scene that is a T.
template <class T>
T* screenOf(platform::Scene* scene) {
    if (!scene) return nullptr;
    for (auto& c : scene->children())
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

// The app on a window of a given size with its own resource folders (a small sheet
// and both text tables), fresh preferences, a recording sound engine, and the fake
// engine as engine.exe, echoing what it reads into a file.
class AppTest : public ::testing::Test {
  protected:
    void SetUp() override { start({480, 800}); }

    void start(platform::Size win) {
        auto& d = platform::Director::shared();
        d.reset();
        d.setWinSize(win);
        d.setRenderer(&renderer);
        d.setTextEngine(&text);
        platform::setSoundEngine(&sound);
        const char* sheet = R"(<plist version="1.0"><dict><key>frames</key><dict>
            <key>boardw_1.png</key><dict><key>frame</key><string>{{0,0},{38,38}}</string></dict>
            <key>wide.png</key><dict><key>frame</key><string>{{0,40},{100,50}}</string></dict>
            <key>ic_home.png</key><dict><key>frame</key><string>{{0,90},{40,40}}</string></dict>
            <key>e.png</key><dict><key>frame</key><string>{{40,90},{30,30}}</string></dict>
            </dict><key>metadata</key><dict><key>textureFileName</key><string>s.png</string>
            </dict></dict></plist>)";
        struct Class {
            const char *folder, *sheet;
        };
        for (const Class& c : {Class{"base", "chess1.plist"}, Class{"hd", "chess1-hd.plist"},
                               Class{"ipad", "chess1-ipad.plist"}}) {
            const std::string folder = c.folder;
            dir.write(folder + "/" + c.sheet, sheet);
            dir.write(folder + "/Mainlogo.png", png(400, 200));
            dir.write(folder + "/background.jpeg", "");
        }
        dir.write("common/string_00.xml",
                  "<plist><dict><key>maintitle1</key><string>Play</string>"
                  "<key>maintitle2</key><string>Puzzles</string></dict></plist>");
        dir.write("common/string_01.xml",
                  "<plist><dict><key>maintitle1</key><string>\xE5\xAF\xB9\xE5\xBC\x88</string>"
                  "</dict></plist>");
        for (const char* snd : {"button.wav", "win.wav", "fail.wav", "move.mp3", "game_start.mp3",
                                "waterout.wav", "magic.wav", "musicbg.mp3"})
            dir.write(std::string(snd).insert(0, "common/"), "");
        platform::Paths paths;
        paths.resourceDir = dir.path();
        platform::setPaths(paths);
        platform::Preferences::shared().open(dir.file("preferences.xml"));
        platform::SpriteFrameCache::shared().clear();

        std::filesystem::create_directories(dir.file("files"));
        std::filesystem::remove(dir.file("files/engine.exe"));
        std::filesystem::create_symlink(FAKE_ENGINE, dir.file("files/engine.exe"));
        setenv("FAKE_ENGINE_ECHO", dir.file("echo.txt").c_str(), 1);
        unsetenv("FAKE_ENGINE_SCRIPT");
        EngineHelper::GetInstance()->setFilesDir(dir.file("files"));
    }

    void TearDown() override {
        auto& d = platform::Director::shared();
        d.reset();
        d.setRenderer(nullptr);
        d.setTextEngine(nullptr);
        platform::setSoundEngine(nullptr);
        platform::SpriteFrameCache::shared().clear();
        // Ends the fake engine so no child outlives the test.
        EngineHelper::GetInstance()->setFilesDir(dir.file("nowhere"));
        EngineHelper::GetInstance()->init();
        unsetenv("FAKE_ENGINE_ECHO");
    }

    // Loads the sheet of the window's class, as the loading screen does.
    void loadSheet() {
        const std::string& root = platform::paths().resourceDir;
        ResourceClass rc = chooseResourceClass(platform::Director::shared().winSize());
        platform::Resources::shared().setSearchPaths({root + "/" + rc.folder, root + "/common"});
        platform::SpriteFrameCache::shared().addSpriteFramesWithFile("chess1" + rc.suffix +
                                                                     ".plist");
    }
    // The app's own images, sheets and text tables in place of the small ones, for
    // screens whose layout hangs on image sizes.
    void useShippedResources() {
        platform::Paths paths;
        paths.resourceDir = CHESS_RESOURCE_DIR;
        platform::setPaths(paths);
        loadSheet();
    }

    // A tap, then one frame so that a scene change it makes takes effect.
    void tapAndFrame(platform::Vec2 p) {
        tap(p);
        platform::Director::shared().tick(1.f / 60);
    }
    // What the engine has read so far, once it has had a moment to read it.
    std::string engineInput() {
        for (int i = 0; i < 200; ++i) {
            std::string s = slurp(dir.file("echo.txt"));
            if (!s.empty()) return s;
            usleep(10000);
        }
        return {};
    }

    TempDir dir;
    RecordingRenderer renderer;
    FixedTextEngine text;
    RecordingSound sound;
};
