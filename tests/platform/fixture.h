#pragma once

#include <gtest/gtest.h>

#include "platform/director.h"
#include "platform/scene.h"
#include "recording_renderer.h"
#include "virtual_time.h"

// A director with a 480 x 800 window, a recording renderer and fixed text metrics,
// running an empty scene.
class DirectorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto& d = platform::Director::shared();
        d.reset();
        d.setWinSize({480, 800});
        d.setRenderer(&renderer);
        d.setTextEngine(&text);
        scene = platform::Scene::create();
        d.runWithScene(scene);
    }
    void TearDown() override {
        auto& d = platform::Director::shared();
        scene.reset();
        d.reset();
        d.setRenderer(nullptr);
        d.setTextEngine(nullptr);
    }
    RecordingRenderer renderer;
    FixedTextEngine text;
    std::shared_ptr<platform::Scene> scene;
};
