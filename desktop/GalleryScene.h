#pragma once

#include "desktop/GalleryCatalog.h"
#include "engine/scene/Scene.h"

#include <string>
#include <vector>

namespace engine {
class Node;
} // namespace engine

namespace desktop {

// A stand-in first screen until the title scene exists: every sprite frame of every sheet and
// every stand-alone picture of the assets, each labelled with its name, in a grid grouped by
// sheet and folder. Drag with the mouse or turn the wheel to scroll; the back key quits. It lays
// itself out again whenever the design size changes (the window was resized).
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
    bool init(const std::string& assetRoot);

    void onDesignSizeChanged(const engine::Size& design) override;

    // Moves the content up by `dy` design units (down when negative), kept within its ends.
    void scrollBy(float dy);
    float getScroll() const { return m_scroll; }
    float getMaxScroll() const;

    const std::vector<GallerySection>& getSections() const { return m_sections; }
    std::size_t getItemCount() const;
    // The picture nodes, one per item, in grid order (tests read their positions).
    const std::vector<engine::Node*>& getPictureNodes() const { return m_pictures; }
    // The band at the top with the title and the counts.
    engine::Node* getHeader() const { return m_header; }

private:
    // Drops the previous layout, if any, and builds one for the current design size.
    void build();
    void placeContent();

    std::vector<GallerySection> m_sections;
    engine::Node* m_content = nullptr; // child; y = 0 at its top edge
    engine::Node* m_header = nullptr;  // child
    std::vector<engine::Node*> m_pictures;
    float m_contentHeight = 0;
    float m_viewHeight = 0;
    float m_scroll = 0;
    bool m_loggedCounts = false;
};

} // namespace desktop
