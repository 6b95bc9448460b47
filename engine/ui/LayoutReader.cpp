/*
 * Builds a tree of scene nodes from a JSON layout. load reads the file within a size limit and
 * hands the text to loadFromString, which parses it and gives the "root" object to a Builder. For
 * each object the Builder creates the node with its type's own members, applies the common ones,
 * then builds and attaches the children in the same way. The first error ends the whole load: it
 * is logged with the node's name and the caller gets null, never a partial tree. Unknown members
 * are only logged.
 */
#include "engine/ui/LayoutReader.h"

#include "engine/ui/LayoutFieldReader.h"

#include "engine/base/JsonParse.h"
#include "engine/base/Log.h"
#include "engine/platform/FileLimits.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

#include <rapidjson/document.h>

#include <cstring>
#include <initializer_list>

namespace engine::ui {

namespace {

using Json = rapidjson::Value;

// Serves a single load, because the inherited error is never cleared. Only build changes the
// current node name; the other methods are const and report through fail.
class Builder : public LayoutFieldReader {
public:
    explicit Builder(std::string source) : m_source(std::move(source)) {}

    Node* build(const Json& value, int depth);

private:
    void checkMembers(const Json& node, std::initializer_list<const char*> allowed) const;
    void applyCommon(Node* node, const Json& value) const;
    void applyText(Text* text, const Json& value) const;
    void applyTextStyle(Text* text, const Json& value) const;
    void applyButton(Button* button, const Json& value) const;
    void applyLayout(Layout* layout, const Json& value) const;
    Node* create(const std::string& type, const Json& value) const;

    std::string m_source;
};

// Members accepted on every node type. One that applyCommon or build reads must be listed here, or
// checkMembers logs it as unknown although it works.
const char* const COMMON_MEMBERS[] = {"type",     "name",         "tag",     "position",
                                      "anchor",   "size",         "scale",   "rotation",
                                      "visible",  "opacity",      "color",   "zOrder",
                                      "children", "touchEnabled", "enabled", "cascadeOpacity"};

// Compares each member with the common list and the type's own `allowed` list. A new member read
// in create or its helpers has to be added to the list passed in there.
void Builder::checkMembers(const Json& node, std::initializer_list<const char*> allowed) const {
    for (auto it = node.MemberBegin(); it != node.MemberEnd(); ++it) {
        const char* key = it->name.GetString();
        bool known = false;
        for (const char* common : COMMON_MEMBERS) {
            known = known || std::strcmp(common, key) == 0;
        }
        for (const char* extra : allowed) {
            known = known || std::strcmp(extra, key) == 0;
        }
        if (!known) {
            // Not fatal: a layout from a newer tool still loads.
            log("[LayoutReader] %s: node \"%s\": unknown member \"%s\" ignored", m_source.c_str(),
                m_nodeName.c_str(), key);
        }
    }
}

// Applies the members shared by all types, after create has set the type's own. Name, rotation,
// visibility and opacity are always written, with defaults when absent; the others are touched
// only when present, so the type's own defaults stand.
void Builder::applyCommon(Node* node, const Json& value) const {
    node->setName(string(value, "name", ""));
    if (value.HasMember("tag")) {
        // A whole number is required in the text as well: 3 passes, 3.0 is parsed as a
        // floating-point value and fails.
        if (!value["tag"].IsInt()) {
            fail("\"tag\" must be an integer");
            return;
        }
        node->setTag(value["tag"].GetInt());
    }
    Vec2 v;
    if (vec2(value, "anchor", v)) {
        node->setAnchorPoint(v);
    }
    if (value.HasMember("size")) {
        auto n = numbers(value["size"], "size", 2);
        if (auto* widget = dynamic_cast<Widget*>(node)) {
            // Turned off before the size is set, otherwise a widget such as ImageView would go
            // back to its picture's size the next time it adapts.
            widget->ignoreContentAdaptWithSize(false);
        }
        node->setContentSize(Size(n[0], n[1]));
    }
    if (vec2(value, "position", v)) {
        node->setPosition(v);
    }
    if (value.HasMember("scale")) {
        const Json& s = value["scale"];
        // One number scales evenly; anything else must be an [x, y] pair.
        if (s.IsNumber()) {
            node->setScale(s.GetFloat());
        } else {
            auto n = numbers(s, "scale", 2);
            node->setScale(n[0], n[1]);
        }
    }
    node->setRotation(number(value, "rotation", 0));
    node->setVisible(boolean(value, "visible", true));
    if (value.HasMember("cascadeOpacity")) {
        node->setCascadeOpacityEnabled(boolean(value, "cascadeOpacity", true));
    }
    node->setOpacity(byte(number(value, "opacity", 255), "opacity"));
    Color4B c;
    if (color(value, "color", c)) {
        // A fourth colour component is accepted but dropped here; transparency comes from
        // "opacity".
        node->setColor(Color3B{c.r, c.g, c.b});
    }
    // Plain nodes have no touch state, so these two members do nothing on them.
    if (auto* widget = dynamic_cast<Widget*>(node)) {
        if (value.HasMember("touchEnabled")) {
            widget->setTouchEnabled(boolean(value, "touchEnabled", false));
        }
        if (value.HasMember("enabled")) {
            widget->setEnabled(boolean(value, "enabled", true));
        }
    }
}

// Maps the layout word to the enum. `ok` is set on every call, so one flag can serve several
// lookups; an unknown word gives LEFT with `ok` false.
TextHAlign hAlignOf(const std::string& name, bool& ok) {
    ok = true;
    if (name == "left") {
        return TextHAlign::LEFT;
    }
    if (name == "center") {
        return TextHAlign::CENTER;
    }
    if (name == "right") {
        return TextHAlign::RIGHT;
    }
    ok = false;
    return TextHAlign::LEFT;
}

// Same contract as hAlignOf, with TOP as the value for an unknown word.
TextVAlign vAlignOf(const std::string& name, bool& ok) {
    ok = true;
    if (name == "top") {
        return TextVAlign::TOP;
    }
    if (name == "center") {
        return TextVAlign::CENTER;
    }
    if (name == "bottom") {
        return TextVAlign::BOTTOM;
    }
    ok = false;
    return TextVAlign::TOP;
}

// Outline, shadow, glow, spacing and colour: shared by texts and button titles.
void Builder::applyTextStyle(Text* text, const Json& value) const {
    Color4B c;
    if (color(value, "textColor", c)) {
        text->setTextColor(c);
    }
    if (value.HasMember("outline")) {
        const Json& o = value["outline"];
        if (!o.IsObject()) {
            fail("\"outline\" must be an object");
            return;
        }
        // The default is set first because color leaves its output alone when the member is
        // absent. Shadow and glow below rely on the same rule.
        Color4B oc = Color4B::BLACK;
        color(o, "color", oc);
        // An empty "outline" object thus means a black outline of size 1.
        text->enableOutline(oc,
                            whole(number(o, "size", 1), "size", 0, LayoutReader::MAX_OUTLINE_SIZE));
    }
    if (value.HasMember("shadow")) {
        const Json& s = value["shadow"];
        if (!s.IsObject()) {
            fail("\"shadow\" must be an object");
            return;
        }
        Color4B sc(0, 0, 0, 128);
        color(s, "color", sc);
        // Offset used when the layout gives none; as for colours, vec2 writes only if the member
        // exists.
        Vec2 offset(2, -2);
        vec2(s, "offset", offset);
        text->enableShadow(sc, Size(offset.x, offset.y), 0);
    }
    if (value.HasMember("glow")) {
        const Json& g = value["glow"];
        if (!g.IsObject()) {
            fail("\"glow\" must be an object");
            return;
        }
        Color4B gc = Color4B::WHITE;
        color(g, "color", gc);
        text->enableGlow(gc);
    }
    if (value.HasMember("letterSpacing")) {
        text->setLetterSpacing(number(value, "letterSpacing", 0));
    }
}

void Builder::applyText(Text* text, const Json& value) const {
    text->setFontSize(number(value, "fontSize", 24));
    text->setFontName(string(value, "font", ""));
    text->setString(string(value, "text", ""));
    applyTextStyle(text, value);
    bool ok = true;
    if (value.HasMember("hAlign")) {
        // A value that is not a string comes back as "" and also fails the lookup, but the earlier
        // "must be a string" message is the one kept.
        text->setTextHorizontalAlignment(hAlignOf(string(value, "hAlign", ""), ok));
        if (!ok) {
            fail("\"hAlign\" must be left, center or right");
        }
    }
    if (value.HasMember("vAlign")) {
        text->setTextVerticalAlignment(vAlignOf(string(value, "vAlign", ""), ok));
        if (!ok) {
            fail("\"vAlign\" must be top, center or bottom");
        }
    }
    if (value.HasMember("areaSize")) {
        auto n = numbers(value["areaSize"], "areaSize", 2);
        text->setTextAreaSize(Size(n[0], n[1]));
    }
}

void Builder::applyButton(Button* button, const Json& value) const {
    // Shared by the three pictures below. image fills both variables whenever it returns true, so
    // nothing carries over from one picture to the next.
    std::string name;
    TextureResType type = TextureResType::LOCAL;
    if (image(value, "normal", name, type)) {
        button->loadTextureNormal(name, type);
    }
    if (image(value, "pressed", name, type)) {
        button->loadTexturePressed(name, type);
    }
    if (image(value, "disabled", name, type)) {
        button->loadTextureDisabled(name, type);
    }
    button->setScale9Enabled(boolean(value, "scale9", false));
    if (value.HasMember("capInsets")) {
        auto n = numbers(value["capInsets"], "capInsets", 4);
        button->setCapInsets(Rect(n[0], n[1], n[2], n[3]));
    }
    button->setPressedActionEnabled(boolean(value, "pressedAction", false));
    button->setZoomScale(number(value, "zoomScale", 0.1f));
    if (value.HasMember("title")) {
        const Json& t = value["title"];
        if (!t.IsObject()) {
            fail("\"title\" must be an object");
            return;
        }
        // The title widget is created on first use, so a button without "title" never gets one
        // from here.
        Text* title = button->getTitleRenderer();
        title->setFontSize(number(t, "fontSize", 24));
        title->setFontName(string(t, "font", ""));
        title->setString(string(t, "text", ""));
        applyTextStyle(title, t);
    }
}

// Used for plain layouts and scroll views alike.
void Builder::applyLayout(Layout* layout, const Json& value) const {
    Color4B c;
    if (color(value, "backgroundColor", c)) {
        // Giving a colour is what switches the background on; "backgroundOpacity" alone draws
        // nothing. The colour's own alpha is not used.
        layout->setBackGroundColorType(Layout::BackGroundColorType::SOLID);
        layout->setBackGroundColor(Color3B{c.r, c.g, c.b});
    }
    layout->setBackGroundColorOpacity(
        byte(number(value, "backgroundOpacity", 255), "backgroundOpacity"));
    // Scroll views clip unless told otherwise, other layouts only when asked.
    layout->setClippingEnabled(
        boolean(value, "clipping", dynamic_cast<ScrollView*>(layout) != nullptr));
}

// Makes the node for a type name and applies the members special to that type. After a bad member
// it may still return a node, so the caller has to test failed() as well as null.
Node* Builder::create(const std::string& type, const Json& value) const {
    std::string name;
    TextureResType resType = TextureResType::LOCAL;
    if (type == "Node") {
        checkMembers(value, {});
        return Node::create();
    }
    if (type == "Layer") {
        checkMembers(value, {});
        return Layer::create();
    }
    if (type == "Sprite") {
        checkMembers(value, {"image", "flipX", "flipY"});
        Sprite* sprite = nullptr;
        if (image(value, "image", name, resType)) {
            sprite = resType == TextureResType::PLIST ? Sprite::createWithSpriteFrameName(name)
                                                      : Sprite::create(name);
        }
        // Reached when "image" is absent or its picture was not found. An empty sprite takes its
        // place, so a missing picture does not stop the layout from loading.
        if (!sprite) {
            sprite = Sprite::create(); // the cache logged the missing picture
        }
        sprite->setFlippedX(boolean(value, "flipX", false));
        sprite->setFlippedY(boolean(value, "flipY", false));
        return sprite;
    }
    if (type == "Text") {
        checkMembers(value, {"text", "font", "fontSize", "textColor", "outline", "shadow", "glow",
                             "letterSpacing", "hAlign", "vAlign", "areaSize"});
        Text* text = Text::create();
        applyText(text, value);
        return text;
    }
    if (type == "Button") {
        checkMembers(value, {"normal", "pressed", "disabled", "title", "pressedAction", "zoomScale",
                             "scale9", "capInsets"});
        Button* button = Button::create();
        applyButton(button, value);
        return button;
    }
    if (type == "ImageView") {
        checkMembers(value, {"image", "scale9", "capInsets"});
        ImageView* view = ImageView::create();
        if (image(value, "image", name, resType)) {
            view->loadTexture(name, resType);
        }
        // Comes after loadTexture on purpose: scale-9 stops the view from following its picture,
        // so the picture's size is taken first and holds until "size" replaces it.
        view->setScale9Enabled(boolean(value, "scale9", false));
        if (value.HasMember("capInsets")) {
            auto n = numbers(value["capInsets"], "capInsets", 4);
            view->setCapInsets(Rect(n[0], n[1], n[2], n[3]));
        }
        return view;
    }
    if (type == "LoadingBar") {
        checkMembers(value, {"image", "percent", "direction"});
        LoadingBar* bar = LoadingBar::create();
        if (image(value, "image", name, resType)) {
            bar->loadTexture(name, resType);
        }
        bar->setPercent(number(value, "percent", 0));
        std::string direction = string(value, "direction", "left");
        if (direction != "left" && direction != "right") {
            fail("\"direction\" must be left or right");
        }
        // A wrong word would fall through to RIGHT here, but the error is already set and build
        // drops the bar.
        bar->setDirection(direction == "left" ? LoadingBar::Direction::LEFT
                                              : LoadingBar::Direction::RIGHT);
        return bar;
    }
    // Two names for the same container.
    if (type == "Layout" || type == "Panel") {
        checkMembers(value, {"backgroundColor", "backgroundOpacity", "clipping"});
        Layout* layout = Layout::create();
        applyLayout(layout, value);
        return layout;
    }
    if (type == "ScrollView") {
        checkMembers(value, {"backgroundColor", "backgroundOpacity", "clipping", "direction",
                             "innerSize", "bounce"});
        ScrollView* view = ScrollView::create();
        applyLayout(view, value);
        std::string direction = string(value, "direction", "vertical");
        if (direction == "vertical") {
            view->setDirection(ScrollView::Direction::VERTICAL);
        } else if (direction == "horizontal") {
            view->setDirection(ScrollView::Direction::HORIZONTAL);
        } else if (direction == "both") {
            view->setDirection(ScrollView::Direction::BOTH);
        } else if (direction == "none") {
            view->setDirection(ScrollView::Direction::NONE);
        } else {
            fail("\"direction\" must be vertical, horizontal, both or none");
        }
        view->setBounceEnabled(boolean(value, "bounce", false));
        return view;
    }
    fail("unknown type \"" + type + "\"");
    return nullptr;
}

// Builds one node and, by recursion, everything below it. Returns null on the first mistake, and
// each caller passes that null straight up. The root has depth 0.
Node* Builder::build(const Json& value, int depth) {
    // Bounds the recursion, and with it the stack used for a deeply nested layout.
    if (depth > LayoutReader::MAX_DEPTH) {
        fail("nested deeper than " + std::to_string(LayoutReader::MAX_DEPTH) + " levels");
        return nullptr;
    }
    if (!value.IsObject()) {
        fail("a node must be an object");
        return nullptr;
    }
    // Saved because building a child overwrites m_nodeName. Error paths need not restore it: the
    // message has already been composed.
    std::string parentName = m_nodeName;
    // Set before anything is read, so even a missing type is reported under the right name. A name
    // that is not a string shows as "(unnamed)" until applyCommon refuses it.
    m_nodeName = value.HasMember("name") && value["name"].IsString() ? value["name"].GetString()
                                                                     : "(unnamed)";
    if (!value.HasMember("type") || !value["type"].IsString()) {
        fail("\"type\" is missing");
        return nullptr;
    }
    // Holds a reference while the children are built and attached.
    RefPtr<Node> node(create(value["type"].GetString(), value));
    if (!node || failed()) {
        return nullptr;
    }
    // Runs after create so that an explicit "size" wins over the one a picture gave.
    applyCommon(node.get(), value);
    if (failed()) {
        return nullptr;
    }
    if (value.HasMember("children")) {
        const Json& children = value["children"];
        if (!children.IsArray()) {
            fail("\"children\" must be an array");
            return nullptr;
        }
        for (const Json& child : children.GetArray()) {
            int z = 0;
            // Read by the parent, since it is an argument of addChild; on the root it therefore
            // has no effect. Children without one get 0. A child that is not an object passes
            // through here and is refused by build.
            if (child.IsObject() && child.HasMember("zOrder")) {
                if (!child["zOrder"].IsInt()) {
                    fail("\"zOrder\" of a child must be an integer");
                    return nullptr;
                }
                z = child["zOrder"].GetInt();
            }
            Node* built = build(child, depth + 1);
            if (!built) {
                return nullptr;
            }
            if (auto* scroll = dynamic_cast<ScrollView*>(node.get())) {
                scroll->addChild(built, z);
            } else {
                node->addChild(built, z);
            }
        }
        // A scroll view's inner size is known once its children are in.
        if (auto* scroll = dynamic_cast<ScrollView*>(node.get())) {
            if (value.HasMember("innerSize")) {
                auto n = numbers(value["innerSize"], "innerSize", 2);
                scroll->setInnerContainerSize(Size(n[0], n[1]));
            }
        }
    } else if (auto* scroll = dynamic_cast<ScrollView*>(node.get());
               scroll && value.HasMember("innerSize")) {
        // Same step for a scroll view that has no "children" member.
        auto n = numbers(value["innerSize"], "innerSize", 2);
        scroll->setInnerContainerSize(Size(n[0], n[1]));
    }
    // Catches a malformed "innerSize", the only member read since the last check.
    if (failed()) {
        return nullptr;
    }
    // Back to the parent's name, so that its remaining checks, such as the next child's "zOrder",
    // do not blame this node.
    m_nodeName = parentName;
    // The RefPtr lets go here and the autorelease pool keeps the node alive, so the caller must
    // attach or retain it before the pool is drained.
    return node.get();
}

} // namespace

// Finds the file through the search paths. Every failure is logged under the name the caller gave
// and returns null.
Node* LayoutReader::load(const std::string& fileName) {
    FileUtils* files = FileUtils::getInstance();
    std::string path = files->fullPathForFilename(fileName);
    if (path.empty()) {
        log("[LayoutReader] cannot load %s: file not found", fileName.c_str());
        return nullptr;
    }
    std::string json;
    const fs_util::ReadError error = fs_util::readFileAtMost(path, file_limits::kLayoutBytes, json);
    // Handled apart from other read errors so that the message can state the limit.
    if (error == fs_util::ReadError::TooLarge) {
        log("[LayoutReader] cannot load %s: larger than %zu bytes", fileName.c_str(),
            file_limits::kLayoutBytes);
        return nullptr;
    }
    if (error != fs_util::ReadError::None) {
        log("[LayoutReader] cannot load %s: %s", fileName.c_str(), fs_util::describe(error));
        return nullptr;
    }
    return loadFromString(json, fileName);
}

// Entry for text already in memory; `sourceName` is used only in log messages.
Node* LayoutReader::loadFromString(const std::string& json, const std::string& sourceName) {
    rapidjson::Document document;
    std::string parseError;
    // A node nests two levels deeper than its parent (an object in a "children" array).
    if (!parseJson(json, document, parseError, 2 * MAX_DEPTH + 4)) {
        log("[LayoutReader] cannot load %s: not valid JSON: %s", sourceName.c_str(),
            parseError.c_str());
        return nullptr;
    }
    if (!document.IsObject() || !document.HasMember("root")) {
        log("[LayoutReader] cannot load %s: no \"root\" node", sourceName.c_str());
        return nullptr;
    }
    // A fresh Builder for each call, so an error in one layout cannot affect the next.
    Builder builder(sourceName);
    Node* root = builder.build(document["root"], 0); // auto-released
    // Each path on which build returns null has recorded an error, so the message is never empty.
    if (!root) {
        log("[LayoutReader] cannot load %s: %s", sourceName.c_str(), builder.error().c_str());
        return nullptr;
    }
    return root;
}

} // namespace engine::ui
