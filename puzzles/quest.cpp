/*
 * Builds the puzzle menu as six tappable bars and replaces the running scene with the one behind
 * the tapped bar. The order in init() matters: the set counts go to prefs, addBg() makes menu_,
 * and opinionShow() then fills it and reads the counts back. The tag an entry gets there is what
 * mateCallBack() later turns into a scene, so for the first four entries it must equal the set
 * number.
 */
#include "puzzles/quest.h"

#include "app/screens.h"
#include "platform/director.h"
#include "puzzles/choose_scene.h"
#include "puzzles/mess_quest.h"
#include "puzzles/screen_parts.h"
#include "puzzles/tactics_quest.h"

using namespace platform;

ScenePtr Quest::scene(int list) {
    auto scene = Scene::create();
    NodePtr layer;
    if (list == 0) layer = create();
    if (list == 1) layer = MessQuest::create();
    if (list == 2) layer = TacticsQuest::create();
    if (layer) scene->addChild(layer, 0, list);
    return scene;
}

std::shared_ptr<Quest> Quest::create() { return createScreen<Quest>(); }

bool Quest::init() {
    puzzle::storeSetCounts(puzzle::menuSets());
    if (!CSLayer::init()) return false;
    addBg();
    opinionShow();
    return true;
}

void Quest::addBg() {
    menu_ = puzzle::addCategoryTop(*this, "maintitle5", [this](MenuItem* m) { backCallBack(m); });
}

void Quest::opinionShow() {
    float W = winSize.width, H = winSize.height, sr = imageScale * resScale;
    // The first centre is at 0.85 H and the sixth at 0.325 H. Steps of 0.105 H between bars 0.103
    // H high leave a gap of 0.002 H.
    float y = 0.85f * H;
    for (int k = 1; k <= kEntries; ++k, y -= 0.105f * H) {
        auto entry = drawMenuItemSprite(
            "midbg.png", "midup.png", [this](MenuItem* m) { mateCallBack(m); },
            {{0.5f * W, y}, {1.1f * W, 0.103f * H}}, false);
        menu_->addChild(entry, 0, k);

        // Entries 1 to 4 are sets 1 to 4; the last two open the lists.
        std::string key = "gametitle" + std::to_string(k + 1);
        auto title = drawLabels(text(key), "Verdana-Bold", {0, 0}, 0.45f * resScale);
        title->setAnchorPoint({0, 0});
        title->setColor({0, 0, 0});
        auto intro = drawLabels(text(key + "_intro"), "Verdana", {0, 0}, 0.27f * resScale);
        intro->setAnchorPoint({0, 1});
        intro->setColor({40, 40, 40});
        // Title over introduction, the two centred in the entry, so that tall glyphs keep
        // clear of its top edge.
        const float gap = 2 * sr, titleHeight = title->boundingBox().size.height;
        // With a title 20 high, a gap of 2 and an introduction 10 high, the block is 32 and
        // introTop is y - 6, so the text runs from y + 16 down to y - 16.
        const float block = titleHeight + gap + intro->boundingBox().size.height;
        const float introTop = y + block / 2 - titleHeight - gap;
        title->setPosition({12 * sr, introTop + gap});
        intro->setPosition({12 * sr, introTop});
        addChild(title, 1);
        addChild(intro, 1);
        if (k < kTacticsEntry) {
            int total = k == 1 ? puzzle::setCount(1) : 0;
            auto progress = drawLabels(puzzle::progressText(k, total), "Verdana",
                                       {W - 12 * sr, introTop}, 0.27f * resScale);
            progress->setAnchorPoint({1, 1});
            progress->setColor({40, 40, 40});
            addChild(progress, 1);
        }
    }
    // Behind the entries, from the last one's centre up.
    float last = y + 0.105f * H;
    auto back = drawImage("midup.png", {{0.5f * W, last}, {1.1f * W, 0.8f * H}}, false);
    back->setAnchorPoint({0.5f, 0});
    addChild(back, 0);
}

void Quest::mateCallBack(MenuItem* sender) {
    int tag = sender ? sender->tag() : 0;
    // The tags and list numbers cross: entry 5 opens list 2 and entry 6 opens list 1. Lower tags
    // go to the chooser as set numbers.
    ScenePtr next = tag == kMatesEntry     ? Quest::scene(1)
                    : tag == kTacticsEntry ? Quest::scene(2)
                                           : ChooseScene::scene(tag);
    Director::shared().replaceScene(std::move(next));
}

void Quest::backCallBack(MenuItem*) {
    playEffect("button.wav");
    Director::shared().replaceScene(screens::mainMenu());
}

// Null will do here because backCallBack() ignores its argument.
void Quest::keyBackClicked() { backCallBack(nullptr); }
