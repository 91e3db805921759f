#include "settings/setting.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/main_menu.h"
#include "app/prefs.h"
#include "platform/action.h"
#include "platform/director.h"
#include "platform/log.h"

using namespace platform;

namespace {

constexpr Color3B kBlack{0, 0, 0};
constexpr Color3B kLightGrey{200, 200, 200};
constexpr int kRows = 7;
constexpr float kCarouselX = 0.7f;      // of W: where the chosen set is shown
constexpr float kPreviewPitch = 0.2f;   // of W: between two sets
constexpr float kSwipeFraction = 0.1f;  // of W: the least drag that is a swipe
constexpr float kNeighbourScale = 0.6f;
constexpr uint8_t kNeighbourOpacity = 100;

template <class T>
std::string formatted(const char* fmt, T v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, fmt, v);
    return buf;
}

// How a preview looks `distance` sets away from the chosen one: the chosen set at the
// default scale, its two neighbours smaller and faint, the others hidden.
struct Look {
    float scale;
    uint8_t opacity;
};
Look lookAt(int distance, float s) {
    if (distance == 0) return {s, 255};
    return {s * kNeighbourScale, distance == 1 ? kNeighbourOpacity : uint8_t(0)};
}

}  // namespace

ScenePtr Setting::scene(const ChessBoard& setup) { return sceneWith(create(setup)); }

std::shared_ptr<Setting> Setting::create(const ChessBoard& setup) {
    return createScreen<Setting>(setup);
}

bool Setting::init(const ChessBoard& record) {
    boardStyle = prefs::boardStyle();
    searchDepth = prefs::difficulty();
    pieceStyle = prefs::pieceStyle();
    setup = record;
    if (!CSLayer::init()) return false;
    registerTouch(0, true);
    addBg();
    opinionShow();
    if (setup.mode != 0) park();
    return true;
}

Setting::Carousel Setting::boardRow() {
    return {boardCarousel.get(), &boardStyle, prefs::kBoardStyles};
}
Setting::Carousel Setting::pieceRow() {
    return {pieceCarousel.get(), &pieceStyle, prefs::kPieceStyles};
}

void Setting::addBg() {
    float W = winSize.width, H = winSize.height, sr = imageScale * resScale;
    addChild(LayerColor::create({236, 232, 232, 255}), 0);
    addChild(drawImage("midup.png", {{W / 2, 0.6f * H}, {1.1f * W, 0.9f * H}}, false), 0);
    addChild(drawImage("topbar.png", {{W / 2, H - 30 * sr}, {W, 60 * sr}}, false), 1);
}

float Setting::rowY(int row) const {
    float sr = imageScale * resScale;
    return winSize.height - 85 * sr - (row - 1) * 63 * sr;
}

float Setting::setbox(int row, int tag) {
    auto box = drawImage("midbg.png",
                         {{winSize.width / 2, rowY(row)}, {0, 62 * imageScale * resScale}}, false);
    box->setScaleX(resScale * imageScale * 0.6f);
    addChild(box, 0, tag);
    return box->boundingBox().minX();
}

void Setting::addTitle(int row, const char* key, float boxLeft) {
    // Inside the box also where the window is wider than the box.
    float x0 = std::max(boxLeft, 0.f) + 8 * imageScale * resScale;
    bool first = row == 1;
    auto title =
        drawLabels(text(key), "Verdana", {x0, rowY(row)}, resScale * (first ? 0.4f : 0.45f));
    title->setAnchorPoint({0, first ? 0.f : 0.5f});
    title->setColor(kBlack);
    addChild(title, 1);
}

void Setting::opinionShow() {
    const char* titles[kRows] = {"differ", "board", "piece", "voice", "music", "tips", "language"};
    for (int row = 1; row <= kRows; ++row) {
        float boxLeft = setbox(row, row == 2   ? kBoardRowTag
                                    : row == 3 ? kPieceRowTag
                                               : Node::kNoTag);
        addTitle(row, titles[row - 1], boxLeft);
    }
    settingsMenu = Menu::create();
    settingsMenu->setPosition({0, 0});
    addChild(settingsMenu, 1);
    boardCarousel = Layer::create();
    pieceCarousel = Layer::create();
    addChild(boardCarousel, 1);
    addChild(pieceCarousel, 1);

    addSlider();
    addCarousel(boardRow(), "board_%d.png", 2);
    addCarousel(pieceRow(), "k_%d.png", 3);
    addSwitch(4, prefs::sound(), [this](MenuItem* m) { voiceCallBack(m); });
    addSwitch(5, prefs::music(), [this](MenuItem* m) { musicCallBack(m); });
    addSwitch(6, prefs::tips(), [this](MenuItem* m) { tipsChanged(m); });
    addLanguages();
    addHome();
}

void Setting::addSlider() {
    float W = winSize.width, y = rowY(1);
    percentLabel = drawLabels(formatted("%0.2f%%", searchDepth * 6.6), "Verdana", {0.8f * W, y},
                              resScale * 0.3f);
    percentLabel->setAnchorPoint({0.5f, 0});
    percentLabel->setColor(kBlack);
    addChild(percentLabel, 1);

    auto slider = Slider::create("sliderTrack.png", "sliderProgress.png", "sliderThumb.png");
    slider->setRange(prefs::kMinDifficulty, prefs::kMaxDifficulty);
    slider->setValue(searchDepth);
    slider->setScale(imageScale * 0.7f * resScale);
    slider->setAnchorPoint({0.5f, 1});
    slider->setPosition({W / 2, y});
    slider->setCallback([this](Slider* s) { valueChanged(s); });
    addChild(slider, 1);
}

void Setting::addCarousel(const Carousel& row, const char* frameFormat, int rowNumber) {
    float W = winSize.width, y = rowY(rowNumber);
    for (int set = 1; set <= row.sets; ++set) {
        float x = kCarouselX * W + kPreviewPitch * W * (set - *row.current);
        auto preview = drawImage(formatted(frameFormat, set), {{x, y}, {0, 0}}, true);
        Look look = lookAt(std::abs(set - *row.current), imageScale);
        preview->setScale(look.scale);
        preview->setOpacity(look.opacity);
        row.layer->addChild(preview, 1, set);
    }
}

void Setting::addSwitch(int row, bool on, MenuCallback handler) {
    auto toggle = drawMenuItemToggle("switch_off.png", "switch_on.png", std::move(handler),
                                     {{0.85f * winSize.width, rowY(row)}, {0, 0}}, true);
    toggle->setScale(imageScale * 1.2f);
    toggle->setSelectedIndex(on ? 1 : 0);
    settingsMenu->addChild(toggle);
}

void Setting::addLanguages() {
    struct Item {
        const char* name;
        float x;
        int tag;
    };
    int language = prefs::language();
    for (const Item& i : {Item{"CH", 0.85f, kChineseTag}, Item{"EN", 0.75f, kEnglishTag}}) {
        auto label = drawLabels(i.name, "Verdana", {0, 0}, resScale * 0.45f);
        auto item = MenuItemLabel::create(label, [this](MenuItem* m) { languageChanged(m); });
        item->setColor(kLightGrey);
        item->setDisabledColor(kBlack);
        item->setAnchorPoint({0, 0.25f});
        item->setPosition({i.x * winSize.width, rowY(7)});
        item->setTag(i.tag);
        item->setEnabled(i.tag != language);
        settingsMenu->addChild(item);
    }
}

void Setting::addHome() {
    float W = winSize.width, H = winSize.height, side = 35 * imageScale * resScale;
    settingsMenu->addChild(drawMenuItemSprite(
        "ic_home.png", "ic_home.png", [this](MenuItem* m) { chooseCallBack(m); },
        {{0.15f * W, 0.95f * H}, {side, side}}, true));
}

void Setting::valueChanged(Slider* sender) {
    float v = sender->value();
    percentLabel->setString(formatted("%.02f%%", (v - 3) * 100 / 12));
    // A drag reports every move; only a new depth is worth a write.
    int depth = int(v);
    if (depth == prefs::difficulty()) return;
    prefs::setDifficulty(depth);
    prefs::flush();
}

void Setting::tipsChanged(MenuItem*) {
    playEffect("button.wav");
    prefs::setTips(!prefs::tips());
    prefs::flush();
}

void Setting::languageChanged(MenuItem* sender) {
    for (int tag : {kChineseTag, kEnglishTag})
        if (auto* item = dynamic_cast<MenuItem*>(settingsMenu->getChildByTag(tag)))
            item->setEnabled(item != sender);
    prefs::setLanguage(sender->tag() == kChineseTag ? 1 : 0);
    prefs::flush();
}

bool Setting::touchBegan(Touch& t) {
    if (isParked()) return false;
    Vec2 p = convertToNodeSpace(t.location);
    Node* boardBox = getChildByTag(kBoardRowTag);
    Node* pieceBox = getChildByTag(kPieceRowTag);
    bool onPieces = pieceBox && pieceBox->boundingBox().contains(p);
    bool onBoards = boardBox && boardBox->boundingBox().contains(p);
    if (!onPieces && !onBoards) return false;
    swipeOnBoardRow = !onPieces;
    swipeStart = t.location;
    return true;
}

void Setting::touchEnded(Touch& t) {
    float dx = t.location.x - swipeStart.x, least = kSwipeFraction * winSize.width;
    if (dx != 0 && std::fabs(dx) < least) return;
    Carousel row = swipeOnBoardRow ? boardRow() : pieceRow();
    // A swipe to the right shows the previous set; one to the left, or a tap, the next.
    int to = *row.current + (dx >= least ? -1 : 1);
    if (to >= 1 && to <= row.sets) stepTo(row, to);
    prefs::setBoardStyle(boardStyle);
    prefs::setPieceStyle(pieceStyle);
    prefs::flush();
}

void Setting::stepTo(const Carousel& row, int to) {
    Node* target = row.layer->getChildByTag(to);
    if (!target) return;
    // Measured from the previews rather than from where a running step has got to, so
    // quick swipes never leave the row between two sets.
    float x = kCarouselX * winSize.width - target->position().x;
    row.layer->stopAllActions();
    row.layer->runAction(moveTo(kStepSeconds, {x, row.layer->position().y}));
    for (int set = 1; set <= row.sets; ++set) {
        Node* preview = row.layer->getChildByTag(set);
        if (!preview) continue;
        Look look = lookAt(std::abs(set - to), imageScale);
        preview->stopAllActions();
        preview->runAction(
            spawn(scaleTo(kStepSeconds, look.scale), fadeTo(kStepSeconds, look.opacity)));
    }
    *row.current = to;
}

void Setting::chooseCallBack(MenuItem*) { leave(); }

void Setting::keyBackClicked() { leave(); }

void Setting::leave() {
    if (setup.mode == 0) {
        unregisterTouch();
        Director::shared().replaceScene(Main::scene());
        return;
    }
    Node* game = gameLayer();
    if (auto* host = dynamic_cast<SettingHost*>(game)) {
        game->setVisible(true);
        host->reload();
    } else {
        log("settings overlay closed with no game layer to return to");
    }
    park();
}

Node* Setting::gameLayer() const {
    return parent() ? parent()->getChildByTag(kGameLayerTag) : nullptr;
}

void Setting::present() {
    setPosition({0, 0});
    setKeypadEnabled(true);
    registerTouch(0, true);
    // Covered by this screen, the game's own buttons must not take touches through it;
    // hidden, its menus claim none.
    if (Node* game = gameLayer()) game->setVisible(false);
}

void Setting::park() {
    setKeypadEnabled(false);
    setPosition(kParked);
    unregisterTouch();
}
