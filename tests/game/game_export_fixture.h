#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tests/fixtures/game_fixture.h"

// The game screen with the app's data folder in the test's own, where games are saved.
class GameExportTest : public GameScreenTest {
  protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        Paths p = paths();
        p.dataDir = dir.path();
        setPaths(p);
    }
    std::vector<std::string> savedGames() {
        std::vector<std::string> names;
        if (!std::filesystem::exists(dir.file("games"))) return names;
        for (auto& e : std::filesystem::directory_iterator(dir.file("games")))
            names.push_back(e.path().filename().string());
        return names;
    }
};
