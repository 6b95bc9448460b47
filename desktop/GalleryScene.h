#pragma once

#include "desktop/GalleryCatalog.h"
#include "engine/scene/Scene.h"

#include <map>
#include <string>
#include <vector>

namespace engine {
class Node;
} // namespace engine

namespace desktop {

// Every sprite frame of every sheet and every stand-alone picture of the assets, each labelled
// with its name, in a grid grouped by sheet and folder. Drag with the mouse or turn the wheel
// to scroll; the back key quits. It lays itself out again whenever the design size changes
// (the window was resized). Only the rows in view are built: rows scrolled into view are made
// (their pictures loaded in one batch), rows scrolled out are dropped with the pictures no one
// else holds, so memory follows the screen, not the asset folder.
class GalleryScene : public engine::Scene {
public:
    static constexpr int COLUMNS = 5;
    static constexpr float CELL_WIDTH = 144;
    static constexpr float CELL_HEIGHT = 156;
    static constexpr float HEADER_HEIGHT = 76;
    static constexpr float SECTION_HEIGHT = 44;
    static constexpr float WHEEL_STEP = 96;

    // `assetRoot` must be FileUtils' resource root.
    static GalleryScene* create(const std::string& assetRoot);
    using engine::Scene::init;
    bool init(const std::string& assetRoot);

    void onDesignSizeChanged(const engine::Size& design) override;

    // Moves the content up by `dy` design units (down when negative), kept within its ends.
    void scrollBy(float dy);
    float getScroll() const { return m_scroll; }
    float getMaxScroll() const;

    const std::vector<GallerySection>& getSections() const { return m_sections; }
    std::size_t getItemCount() const;
    // The picture nodes of the rows built now (those in view), one per item, in grid order
    // (tests read their positions).
    const std::vector<engine::Node*>& getPictureNodes() const { return m_pictures; }
    // The items of the rows built now, in the same order.
    const std::vector<const GalleryItem*>& getShownItems() const { return m_shownItems; }
    // The band at the top with the title and the counts.
    engine::Node* getHeader() const { return m_header; }

private:
    // A band of the grid: a section's title, or up to COLUMNS of its items.
    struct Row {
        float bottom = 0; // in the content, whose top edge is y = 0
        float height = 0;
        std::size_t section = 0;
        std::size_t first = 0; // the first item (item rows)
        std::size_t count = 0; // items; 0 for a title
    };

    // Drops the previous layout, if any, and lays one out for the current design size.
    void build();
    void placeContent();
    // Builds the rows that came into view and drops those that left it.
    void showRowsInView();
    engine::Node* buildRow(const Row& row);

    std::vector<GallerySection> m_sections;
    engine::Node* m_content = nullptr;                // child; y = 0 at its top edge
    engine::Node* m_header = nullptr;                 // child
    std::vector<Row> m_rows;                          // top to bottom
    std::map<std::size_t, engine::Node*> m_builtRows; // row index -> its node in m_content
    std::vector<engine::Node*> m_pictures;
    std::vector<const GalleryItem*> m_shownItems;
    float m_margin = 0;
    float m_contentHeight = 0;
    float m_viewHeight = 0;
    float m_scroll = 0;
    bool m_loggedCounts = false;
};

} // namespace desktop
