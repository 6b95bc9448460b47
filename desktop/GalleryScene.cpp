/*
 * Shows a catalogue of art as a scrolling grid that holds nodes only for the rows in view. init()
 * gathers the sections, build() turns them into a plain table of rows, and placeContent() moves
 * the content node and has showRowsInView() match the existing nodes to that table. Dragging and a
 * new design size both end in placeContent(), which relies on m_viewHeight being set and m_scroll
 * being clamped by then. Row positions count down from 0 at the content's top edge, so they are
 * negative. The picture and item lists borrow their pointers from the node tree and from
 * m_sections.
 */
#include "desktop/GalleryScene.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Sprite.h"
#include "engine/textures/TextureCache.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace desktop {

using engine::Color4B;
using engine::Color4F;
using engine::Size;
using engine::Vec2;

namespace {

constexpr float PICTURE_BOX_WIDTH = 128;
constexpr float PICTURE_BOX_HEIGHT = 104;
// As wide as a cell's tile: 144 less 3 on either side.
constexpr float LABEL_WIDTH = 138;
constexpr float LABEL_FONT_SIZE = 13;
constexpr float CHECKER_SQUARE = 32;
constexpr int CHECKER_COLUMNS = 4; // 128 / 32
constexpr int CHECKER_ROWS = 4;    // the top row is cut at the box's 104
const Color4F CHECKER_LIGHT{0.62f, 0.64f, 0.70f, 1};
const Color4F CHECKER_DARK{0.48f, 0.50f, 0.57f, 1};
// Marks a row's picture among its children.
constexpr int PICTURE_TAG = 1;

engine::ui::Text* makeLabel(const std::string& text, float size, const Color4B& color) {
    engine::ui::Text* label = engine::ui::Text::create(text, "", size);
    label->setTextColor(color);
    return label;
}

} // namespace

GalleryScene* GalleryScene::create(const std::string& assetRoot) {
    auto* scene = new GalleryScene();
    if (!scene->init(assetRoot)) {
        // A scene that failed init() has not reached the autorelease pool yet, so it is deleted by
        // hand; after autorelease() that would free it twice.
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool GalleryScene::init(const std::string& assetRoot) {
    if (!Scene::init()) {
        return false;
    }
    // Must come before build(), which reads the sections. m_shownItems points at items inside this
    // vector, so it may not change while rows are shown.
    m_sections = collectGallery(assetRoot);
    build();

    auto* touch = engine::EventListenerTouchOneByOne::create();
    // Claiming the touch is what makes its moves arrive at onTouchMoved.
    touch->onTouchBegan = [](engine::Touch*) { return true; };
    touch->onTouchMoved = [this](engine::Touch* t) { scrollBy(t->getDelta().y); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        touch, this);
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [](engine::KeyCode key) {
        if (key == engine::KeyCode::KEY_BACK) {
            engine::Director::getInstance()->end();
        }
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        keys, this);
    return true;
}

// Counts the items of all sections, whether or not their rows are built.
std::size_t GalleryScene::getItemCount() const {
    std::size_t count = 0;
    for (const GallerySection& section : m_sections) {
        count += section.items.size();
    }
    return count;
}

void GalleryScene::onDesignSizeChanged(const Size& design) {
    Scene::onDesignSizeChanged(design);
    // build() takes the size from the Director, not from `design`, so the Director must already
    // hold the new size here.
    build();
}

void GalleryScene::build() {
    const Size design = engine::Director::getInstance()->getDesignResolutionSize();
    setContentSize(design);
    // This releases the old content, header and row nodes, so the maps and lists of raw pointers
    // are cleared along with it. With m_builtRows empty, showRowsInView() sees no dropped row
    // either, and unused textures stay cached until a later scroll drops one.
    removeAllChildren();
    m_builtRows.clear();
    m_pictures.clear();
    m_shownItems.clear();
    m_rows.clear();
    // A window shorter than the header gives an empty view, not a negative height.
    m_viewHeight = std::max(0.0f, design.height - HEADER_HEIGHT);

    addChild(engine::LayerColor::create(Color4B(28, 32, 44, 255), design.width, design.height));

    // The grid scrolls inside a clipping node below the header.
    auto* stencil = engine::DrawNode::create();
    stencil->drawSolidRect(Vec2(0, 0), Vec2(design.width, m_viewHeight), Color4F{1, 1, 1, 1});
    auto* clip = engine::ClippingNode::create(stencil);
    addChild(clip, 1);
    m_content = engine::Node::create();
    clip->addChild(m_content);

    // Centres the five columns, 720 units in all: a design 900 wide gets a margin of 90. Below 720
    // the margin turns negative and the grid overhangs both sides equally.
    m_margin = (design.width - COLUMNS * CELL_WIDTH) * 0.5f;
    float y = 0; // top of the next row, growing downwards (negative)
    std::size_t frames = 0, pictures = 0;
    for (std::size_t s = 0; s < m_sections.size(); ++s) {
        const GallerySection& section = m_sections[s];
        y -= SECTION_HEIGHT;
        // A count of 0 marks a title; item rows hold at least one item, since a section without
        // items adds none. For a first section of 7 items the bottoms are -44 (title), -200 (items
        // 0 to 4) and -356 (items 5 and 6), and the gap of 8 leaves y at -364.
        m_rows.push_back(Row{y, SECTION_HEIGHT, s, 0, 0});
        for (std::size_t first = 0; first < section.items.size(); first += COLUMNS) {
            y -= CELL_HEIGHT;
            std::size_t count = std::min<std::size_t>(COLUMNS, section.items.size() - first);
            m_rows.push_back(Row{y, CELL_HEIGHT, s, first, count});
        }
        for (const GalleryItem& item : section.items) {
            (item.frameName.empty() ? pictures : frames)++;
        }
        y -= 8;
    }
    m_contentHeight = -y;

    auto* header =
        engine::LayerColor::create(Color4B(14, 16, 24, 255), design.width, HEADER_HEIGHT);
    header->setPosition(Vec2(0, design.height - HEADER_HEIGHT));
    addChild(header, 2);
    m_header = header;
    engine::ui::Text* heading = makeLabel("Art gallery", 30, Color4B(255, 255, 255, 255));
    heading->enableOutline(Color4B(80, 40, 120, 255), 2);
    heading->setAnchorPoint(Vec2(0, 1));
    heading->setPosition(Vec2(m_margin + 6, HEADER_HEIGHT - 6));
    header->addChild(heading);
    engine::ui::Text* counts =
        makeLabel(std::to_string(frames) + " frames, " + std::to_string(pictures) +
                      " pictures - drag or scroll, Esc quits",
                  15, Color4B(170, 180, 200, 255));
    counts->setAnchorPoint(Vec2(0, 0));
    counts->setPosition(Vec2(m_margin + 6, 8));
    header->addChild(counts);

    // build() runs again at each change of size; the counts are logged just once.
    if (!m_loggedCounts) {
        engine::log("art gallery: %zu frames, %zu pictures in %zu sections", frames, pictures,
                    m_sections.size());
        m_loggedCounts = true;
    }
    // The same rows stay in view when the window changes height, as far as the ends allow.
    m_scroll = std::clamp(m_scroll, 0.0f, getMaxScroll());
    placeContent();
}

// Works in a fixed order: drop rows, purge textures, load the new pictures, build the new rows.
// Purging after the load would throw out pictures that no sprite uses yet.
void GalleryScene::showRowsInView() {
    // The content's top edge sits m_scroll above the view's top.
    const float viewTop = -m_scroll;
    const float viewBottom = -m_scroll - m_viewHeight;
    // With m_scroll 100 and a view 1000 high, the view spans -100 to -1100. A title from 0 to -44
    // is out; a row from -44 to -200 is in. A row that only touches an edge counts as out.
    auto inView = [&](const Row& row) {
        return row.bottom < viewTop && row.bottom + row.height > viewBottom;
    };
    bool dropped = false;
    for (auto it = m_builtRows.begin(); it != m_builtRows.end();) {
        // The keys index m_rows, which holds because build() empties this map whenever it remakes
        // the rows.
        if (inView(m_rows[it->first])) {
            ++it;
            continue;
        }
        it->second->removeFromParent();
        it = m_builtRows.erase(it);
        dropped = true;
    }
    if (dropped) {
        // The pictures of the rows dropped, unless something else shows them.
        engine::TextureCache::getInstance()->removeUnusedTextures();
    }
    std::vector<std::size_t> coming;
    std::vector<std::string> pictures;
    for (std::size_t r = 0; r < m_rows.size(); ++r) {
        const Row& row = m_rows[r];
        if (!inView(row) || m_builtRows.count(r)) {
            continue;
        }
        coming.push_back(r);
        for (std::size_t i = row.first; i < row.first + row.count; ++i) {
            const GalleryItem& item = m_sections[row.section].items[i];
            if (!item.picture.empty()) {
                pictures.push_back(item.picture);
            }
        }
    }
    // Nothing came or went, so the lists below still hold. After a drop alone they must be remade,
    // as m_pictures would still point into the removed rows.
    if (coming.empty() && !dropped) {
        return;
    }
    // One batch, so that the renderer may decode the pictures side by side.
    engine::TextureCache::getInstance()->preloadImages(pictures);
    for (std::size_t r : coming) {
        engine::Node* node = buildRow(m_rows[r]);
        m_content->addChild(node);
        m_builtRows.emplace(r, node);
    }
    // Remade in full, not appended to, because scrolling up brings in earlier rows. The map runs
    // in row order, which gives grid order.
    m_pictures.clear();
    m_shownItems.clear();
    for (const auto& [r, node] : m_builtRows) {
        const Row& row = m_rows[r];
        if (row.count == 0) {
            continue;
        }
        for (std::size_t i = 0; i < row.count; ++i) {
            m_shownItems.push_back(&m_sections[row.section].items[row.first + i]);
        }
        for (engine::Node* child : node->getChildren()) {
            if (child->getTag() == PICTURE_TAG) {
                m_pictures.push_back(child);
            }
        }
    }
}

// The row's node stays at the origin, so its children are placed in content coordinates. The
// caller adds it to m_content.
engine::Node* GalleryScene::buildRow(const Row& row) {
    engine::Node* node = engine::Node::create();
    const GallerySection& section = m_sections[row.section];
    const float y = row.bottom;
    if (row.count == 0) {
        engine::ui::Text* title = makeLabel(section.title, 20, Color4B(255, 214, 110, 255));
        title->setAnchorPoint(Vec2(0, 0));
        title->setPosition(Vec2(m_margin + 6, y + 10));
        node->addChild(title);
        return node;
    }
    // One node draws the tiles and checkers of the whole row; added first, it lies behind the
    // pictures and labels.
    auto* tiles = engine::DrawNode::create();
    node->addChild(tiles);
    for (std::size_t column = 0; column < row.count; ++column) {
        const GalleryItem& item = section.items[row.first + column];
        float left = m_margin + static_cast<float>(column) * CELL_WIDTH;
        tiles->drawSolidRect(Vec2(left + 3, y + 3),
                             Vec2(left + CELL_WIDTH - 3, y + CELL_HEIGHT - 3),
                             Color4F{0.24f, 0.27f, 0.36f, 1});
        // A light checker behind the picture, so dark and light art both stand out.
        float boxLeft = left + (CELL_WIDTH - PICTURE_BOX_WIDTH) * 0.5f;
        // With a cell of 156 this is y + 44, which leaves 6 units above the label's top at y + 38.
        float boxBottom = y + CELL_HEIGHT - 8 - PICTURE_BOX_HEIGHT;
        tiles->drawSolidRect(Vec2(boxLeft, boxBottom),
                             Vec2(boxLeft + PICTURE_BOX_WIDTH, boxBottom + PICTURE_BOX_HEIGHT),
                             CHECKER_LIGHT);
        for (int square = 0; square < CHECKER_ROWS; ++square) {
            // Even rows darken columns 0 and 2, odd rows 1 and 3; the light box drawn before shows
            // through in the rest.
            for (int col = square % 2; col < CHECKER_COLUMNS; col += 2) {
                Vec2 from(boxLeft + col * CHECKER_SQUARE, boxBottom + square * CHECKER_SQUARE);
                // The fourth row starts at 96 and would reach 128; it is cut to 8 units.
                float top = std::min(from.y + CHECKER_SQUARE, boxBottom + PICTURE_BOX_HEIGHT);
                tiles->drawSolidRect(from, Vec2(from.x + CHECKER_SQUARE, top), CHECKER_DARK);
            }
        }
        engine::Sprite* sprite = item.frameName.empty()
                                     ? engine::Sprite::create(item.picture)
                                     : engine::Sprite::createWithSpriteFrameName(item.frameName);
        float boxCentreY = y + CELL_HEIGHT - 8 - PICTURE_BOX_HEIGHT * 0.5f;
        engine::Node* picture = sprite;
        if (sprite) {
            const Size& size = sprite->getContentSize();
            // Small art grows by half at most, and large art shrinks to fit: 40x40 is shown at
            // 60x60, 512x256 at scale 0.25 as 128x64. An empty size skips the divisions.
            float scale = 1.5f;
            if (size.width > 0 && size.height > 0) {
                scale = std::min(
                    {scale, PICTURE_BOX_WIDTH / size.width, PICTURE_BOX_HEIGHT / size.height});
            }
            sprite->setScale(scale);
            sprite->setAnchorPoint(Vec2(0.5f, 0.5f));
        } else {
            // Kept in the grid so a missing picture shows as a gap with its name.
            picture = engine::Node::create();
        }
        picture->setPosition(Vec2(left + CELL_WIDTH * 0.5f, boxCentreY));
        picture->setTag(PICTURE_TAG);
        node->addChild(picture);
        engine::ui::Text* label =
            makeLabel(item.label, LABEL_FONT_SIZE, Color4B(226, 232, 245, 255));
        // The label exists before its final text because measuring a line needs its font path.
        label->setString(breakName(item.label, [label](const std::string& line) {
            return engine::ui::FontLibrary::getInstance()->lineWidth(
                       label->getFontPath(), LABEL_FONT_SIZE, line) <= LABEL_WIDTH;
        }));
        label->setTextHorizontalAlignment(engine::TextHAlign::CENTER);
        // A single piece wider than the cell shrinks rather than breaking inside a word.
        if (float width = label->getContentSize().width; width > LABEL_WIDTH) {
            label->setScale(LABEL_WIDTH / width);
        }
        // Anchored at its top, so further lines grow down, away from the picture.
        label->setAnchorPoint(Vec2(0.5f, 1));
        label->setPosition(Vec2(left + CELL_WIDTH * 0.5f, y + 38));
        node->addChild(label);
    }
    return node;
}

// Never negative, so content shorter than the view does not scroll and std::clamp gets a valid
// range.
float GalleryScene::getMaxScroll() const {
    return std::max(0.0f, m_contentHeight - m_viewHeight);
}

void GalleryScene::scrollBy(float dy) {
    m_scroll = std::clamp(m_scroll + dy, 0.0f, getMaxScroll());
    placeContent();
}

void GalleryScene::placeContent() {
    if (m_content) {
        // At scroll 0 the content's top edge meets the view's top; scrolling by 96 lifts it 96
        // above, where the clipping node hides it.
        m_content->setPosition(Vec2(0, m_viewHeight + m_scroll));
        showRowsInView();
    }
}

} // namespace desktop
