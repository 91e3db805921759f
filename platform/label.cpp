/*
 * Keeps a text and its style, and sizes the node to fit them. The constructor and the setters
 * store their change and then call relayout(), which has the text engine measure the text, so the
 * director needs its engine before labels are made. draw() later hands the same style and text to
 * the renderer.
 */
#include "platform/label.h"

#include "platform/director.h"
#include "platform/log.h"
#include "platform/render.h"

namespace platform {

Label::Label(const std::string& text, const std::string& font, float size, Size dimensions,
             TextAlign align)
    : text_(text) {
    style_.font = font;
    style_.size = size;
    style_.boxWidth = dimensions.width;
    style_.boxHeight = dimensions.height;
    style_.align = align;
    relayout();
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    relayout();
}

void Label::setDimensions(Size d) {
    style_.boxWidth = d.width;
    style_.boxHeight = d.height;
    relayout();
}

void Label::setAlignment(TextAlign a) {
    style_.align = a;
    relayout();
}

void Label::setFontSize(float size) {
    style_.size = size;
    relayout();
}

void Label::relayout() {
    TextEngine* engine = Director::shared().textEngine();
    if (!engine) {
        static bool told = false;
        if (!told) log("no text engine: labels have no size");
        told = true;
        // Without an engine the box stands in for the measured size, so a label with default
        // dimensions is 0 by 0.
        setContentSize({style_.boxWidth, style_.boxHeight});
        return;
    }
    setContentSize(engine->measure(style_, text_));
}

void Label::draw(Renderer& r, const Transform& t, uint8_t opacity) {
    if (text_.empty() || opacity == 0) return;
    // Two opposite corners give the scaled rectangle: width 100 with sx 2 and tx 10 maps to 10 and
    // 210, so 200 wide.
    Vec2 a = t.apply({0, 0});
    Vec2 b = t.apply({contentSize().width, contentSize().height});
    r.drawText(style_, text_, {a, {b.x - a.x, b.y - a.y}}, tint(opacity));
}

}  // namespace platform
