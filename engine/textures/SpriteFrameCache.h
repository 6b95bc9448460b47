#pragma once

#include "engine/base/RefPtr.h"
#include "engine/textures/SpriteFrame.h"

#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class PlistValue;

// Named sprite frames read from sprite sheets (XML ".plist" files with a texture beside them;
// the format is described in docs/formats.md, "Sprite sheets").
class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();

    // Adds every frame of a sheet. The texture is the sheet's "textureFileName" metadata, taken
    // next to the plist, else the plist's name with ".png". False with a log line naming the
    // file and the reason when the sheet or its texture is missing or malformed. Loading an
    // already loaded sheet again does nothing.
    bool addSpriteFramesWithFile(const std::string& plist);
    // As above with an explicit texture (a resource name).
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFileName);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;

    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Null and the log line "sprite frame not found: <name>" when unknown.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    // Like getSpriteFrameByName without the log line, for callers that probe.
    SpriteFrame* findSpriteFrame(const std::string& name) const;

    void removeSpriteFrames();
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFrameByName(const std::string& name);
    std::size_t getSpriteFrameCount() const { return m_frames.size(); }

private:
    SpriteFrameCache() = default;
    bool addFrames(const std::string& plist, const std::string& plistPath, const PlistValue& root,
                   const std::string& textureName);

    std::unordered_map<std::string, RefPtr<SpriteFrame>> m_frames;
    // Sheet name -> names of the frames it added.
    std::map<std::string, std::vector<std::string>> m_sheets;
};

} // namespace engine
