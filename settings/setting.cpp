#include "settings/setting.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/prefs.h"
#include "app/screens.h"
#include "app/strength.h"
#include "platform/action.h"
#include "platform/director.h"
#include "platform/log.h"

using namespace platform;

namespace {

constexpr Color3B kBlack{0, 0, 0};
constexpr Color3B kLightGrey{200, 200, 200};
constexpr int kRows = 7;
constexpr float kTopBar = 60;       // in s r: the height of the top bar
constexpr float kFirstRowGap = 25;  // in row units: from the top bar to the first row's middle
constexpr float kRowHeight = 62;    // in row units
constexpr float kRowPitch = 63;     // in row units
constexpr float kBottomGap = 6;     // in row units: below the last row
constexpr float kInset = 8;         // in row units: contents from a card's edges
constexpr float kTextLift = 3;      // in row units: the strength row's text above its middle
constexpr float kSliderDrop = 14;   // in row units: the slider's middle below it
constexpr float kLevelSize = 0.4f;  // of r: the strength level's label, as the row's title
constexpr char kSeparator[] = " \u00b7 ";  // between a level's rating, word and depth
constexpr float kCarouselX = 0.7f;         // of a card's width: where the chosen set is shown
constexpr float kPreviewPitch = 0.2f;      // of a card's width: between two sets
constexpr float kSwipeFraction = 0.1f;     // of W: the least drag that is a swipe
constexpr float kNeighbourScale = 0.6f;
constexpr uint8_t kNeighbourOpacity = 100;

template <class T>
std::string formatted(const char* fmt, T v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, fmt, v);
    return buf;
}

// How a preview looks `distance` sets away from the chosen one: the chosen set at the
// row's scale, its two neighbours smaller and faint, the others hidden.
struct Look {
    float scale;
    uint8_t opacity;
};
Look lookAt(int distance, float scale) {
    if (distance == 0) return {scale, 255};
    return {scale * kNeighbourScale, distance == 1 ? kNeighbourOpacity : uint8_t(0)};
}

}  // namespace

ScenePtr Setting::scene(const ChessBoard& setup) { return sceneWith(create(setup)); }

std::shared_ptr<Setting> Setting::create(const ChessBoard& setup) {
    return createScreen<Setting>(setup);
}

bool Setting::initWith(const ChessBoard& record) {
    boardStyle = prefs::boardStyle();
    searchDepth = prefs::strength();
    pieceStyle = prefs::pieceStyle();
    setup = record;
    if (!CSLayer::init()) return false;
    const float sr = imageScale * resScale;
    // Seven rows fit between the top bar and the bottom edge: where the window is short
    // for its width they are drawn smaller.
    const float rowsSpan = kFirstRowGap + (kRows - 1) * kRowPitch + kRowHeight / 2 + kBottomGap;
    unit = std::min(sr, (winSize.height - kTopBar * sr) / rowsSpan);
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
    // The panel behind the rows, from the top bar to just below the last row.
    const float top = H - kTopBar * sr,
                bottom = rowY(kRows) - (kRowHeight / 2 + kBottomGap / 2) * unit;
    addChild(drawImage("midup.png", {{W / 2, (top + bottom) / 2}, {1.1f * W, top - bottom}}, false),
             0);
    addChild(drawImage("topbar.png", {{W / 2, H - kTopBar / 2 * sr}, {W, kTopBar * sr}}, false), 1);
    auto title =
        drawLabels(text("maintitle4"), "Verdana", {W / 2, H - kTopBar / 2 * sr}, resScale * 0.5f);
    title->setColor(kBlack);
    addChild(title, 2);
}

float Setting::rowY(int row) const {
    return winSize.height - kTopBar * imageScale * resScale - kFirstRowGap * unit -
           (row - 1) * kRowPitch * unit;
}

float Setting::fit() const { return unit / (imageScale * resScale); }

void Setting::setbox(int row, int tag) {
    auto box =
        drawImage("midbg.png", {{winSize.width / 2, rowY(row)}, {0, kRowHeight * unit}}, false);
    box->setScaleX(resScale * imageScale * 0.6f);
    const Rect r = box->boundingBox();
    cardLeft = std::max(r.minX(), 0.f);
    cardRight = std::min(r.maxX(), winSize.width);
    addChild(box, 0, tag);
}

Label* Setting::addTitle(int row, const char* key) {
    bool first = row == 1;
    auto title = drawLabels(text(key), "Verdana", {cardLeft + kInset * unit, rowY(row)},
                            resScale * fit() * (first ? 0.4f : 0.45f));
    title->setAnchorPoint({0, first ? 0.f : 0.5f});
    if (first) title->setPosition({cardLeft + kInset * unit, rowY(row) + kTextLift * unit});
    title->setColor(kBlack);
    addChild(title, 1);
    return title.get();
}

void Setting::opinionShow() {
    const char* titles[kRows] = {"differ", "board", "piece", "voice", "music", "tips", "language"};
    Label* strengthTitle = nullptr;
    for (int row = 1; row <= kRows; ++row) {
        setbox(row, row == 2 ? kBoardRowTag : row == 3 ? kPieceRowTag : Node::kNoTag);
        Label* title = addTitle(row, titles[row - 1]);
        if (row == 1) strengthTitle = title;
    }
    settingsMenu = Menu::create();
    settingsMenu->setPosition({0, 0});
    addChild(settingsMenu, 1);
    boardCarousel = Layer::create();
    pieceCarousel = Layer::create();
    addChild(boardCarousel, 1);
    addChild(pieceCarousel, 1);

    addSlider(*strengthTitle);
    addCarousel(boardRow(), "board_%d.png", 2);
    addCarousel(pieceRow(), "k_%d.png", 3);
    addSwitch(4, prefs::sound(), [this](MenuItem* m) { voiceCallBack(m); });
    addSwitch(5, prefs::music(), [this](MenuItem* m) { musicCallBack(m); });
    addSwitch(6, prefs::tips(), [this](MenuItem* m) { tipsChanged(m); });
    addLanguages();
    addHome();
}

std::string Setting::levelText(const strength::Level& level) const {
    std::string shown =
        std::to_string(level.rating) + kSeparator + text(strength::wordKey(level.rating));
    if (!level.isRated()) shown += kSeparator + text("depth") + " " + std::to_string(level.stored);
    return shown;
}

void Setting::showLevel(const strength::Level& level) {
    percentLabel->setString(levelText(level));
    // A long level in a narrow card is drawn smaller rather than over the title.
    percentLabel->setScale(imageScale * resScale * fit() * kLevelSize);
    fitWidth(*percentLabel, levelRoom);
}

void Setting::addSlider(const Label& title) {
    const float y = rowY(1);
    const float right = cardRight - kInset * unit;
    // The level stands on the title's line, right of it, clear of the thumb below.
    percentLabel =
        drawLabels("", "Verdana", {right, y + kTextLift * unit}, resScale * fit() * kLevelSize);
    percentLabel->setAnchorPoint({1, 0});
    percentLabel->setColor(kBlack);
    levelRoom = right - title.boundingBox().maxX() - kInset * unit;
    addChild(percentLabel, 1);
    const strength::Level level = strength::levelOf(searchDepth);
    showLevel(level);

    auto slider = Slider::create("sliderTrack.png", "sliderProgress.png", "sliderThumb.png");
    slider->setRange(0, float(strength::offered().size() - 1));
    slider->setValue(float(strength::offeredIndex(level)));
    slider->setScale(imageScale * 0.7f * resScale * fit());
    slider->setAnchorPoint({0.5f, 0.5f});
    slider->setPosition({winSize.width / 2, y - kSliderDrop * unit});
    slider->setCallback([this](Slider* s) { valueChanged(s); });
    addChild(slider, 1);
}

float Setting::carouselX() const { return cardLeft + kCarouselX * (cardRight - cardLeft); }

float Setting::previewPitch() const { return kPreviewPitch * (cardRight - cardLeft); }

void Setting::addCarousel(const Carousel& row, const char* frameFormat, int rowNumber) {
    const float y = rowY(rowNumber);
    for (int set = 1; set <= row.sets; ++set) {
        float x = carouselX() + previewPitch() * (set - *row.current);
        auto preview = drawImage(formatted(frameFormat, set), {{x, y}, {0, 0}}, true);
        Look look = lookAt(std::abs(set - *row.current), imageScale * fit());
        preview->setScale(look.scale);
        preview->setOpacity(look.opacity);
        row.layer->addChild(preview, 1, set);
    }
}

void Setting::addSwitch(int row, bool on, MenuCallback handler) {
    auto toggle = drawMenuItemToggle("switch_off.png", "switch_on.png", std::move(handler),
                                     {{0, rowY(row)}, {0, 0}}, true);
    toggle->setScale(imageScale * 1.2f * fit());
    const float halfWidth = toggle->contentSize().width * toggle->scaleX() / 2;
    toggle->setPosition({cardRight - kInset * unit - halfWidth, rowY(row)});
    toggle->setSelectedIndex(on ? 1 : 0);
    settingsMenu->addChild(toggle);
}

void Setting::addLanguages() {
    int language = prefs::language();
    // From the card's right edge leftwards: "CH", then "EN".
    float right = cardRight - kInset * unit;
    for (const auto& [name, tag] : {std::pair{"CH", kChineseTag}, std::pair{"EN", kEnglishTag}}) {
        auto label = drawLabels(name, "Verdana", {0, 0}, resScale * fit() * 0.45f);
        auto item = MenuItemLabel::create(label, [this](MenuItem* m) { languageChanged(m); });
        item->setColor(kLightGrey);
        item->setDisabledColor(kBlack);
        item->setAnchorPoint({0, 0.25f});
        const float width = item->contentSize().width * item->scaleX();
        item->setPosition({right - width, rowY(kRows)});
        right -= width + 2 * kInset * unit;
        item->setTag(tag);
        item->setEnabled(tag != language);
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
    const auto row = strength::offered();
    const long index = std::clamp(std::lround(sender->value()), 0L, long(row.size() - 1));
    const strength::Level& level = row[size_t(index)];
    showLevel(level);
    // A drag reports every move; only a new level is worth a write.
    if (level.stored == prefs::strength()) return;
    searchDepth = level.stored;
    prefs::setStrength(level.stored);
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
    float x = carouselX() - target->position().x;
    row.layer->stopAllActions();
    row.layer->runAction(moveTo(kStepSeconds, {x, row.layer->position().y}));
    for (int set = 1; set <= row.sets; ++set) {
        Node* preview = row.layer->getChildByTag(set);
        if (!preview) continue;
        Look look = lookAt(std::abs(set - to), imageScale * fit());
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
        Director::shared().replaceScene(screens::mainMenu());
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
