/*
 * Turns sprite sheets into named frames and serves them by name. Loading a sheet reads its plist,
 * finds and loads the texture, parses the frames and then registers them. m_frames holds the
 * frames of all sheets under one set of names, while m_sheets remembers which names a sheet added,
 * which both marks the sheet as loaded and drives its removal. Neither map is touched until the
 * whole sheet has parsed, so a failed load leaves both as they were and can be tried again.
 */
#include "engine/textures/SpriteFrameCache.h"

#include "engine/base/Log.h"
#include "engine/base/Singletons.h"
#include "engine/platform/FileUtils.h"
#include "engine/textures/Plist.h"
#include "engine/textures/TextureCache.h"

namespace engine {

namespace {

// Keeps the trailing slash so that a file name can be appended directly: "ui/icons.plist" gives
// "ui/", and a path without a slash gives an empty string.
std::string folderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// A dot counts as the start of an extension only after the last slash: "ui/icons.plist" becomes
// "ui/icons.png", while "v1.2/icons" has its dot in the folder and becomes "v1.2/icons.png".
std::string withPngExtension(const std::string& name) {
    std::size_t slash = name.rfind('/');
    std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return name + ".png";
    }
    return name.substr(0, dot) + ".png";
}

// Reads one frame description; false with `reason` set when a geometry string is malformed.
// Two key sets exist in the wild: "frame"/"offset"/"rotated"/"sourceSize" and
// "textureRect"/"spriteOffset"/"textureRotated"/"spriteSourceSize".
bool readFrame(const PlistValue& dict, Rect& rect, bool& rotated, Vec2& offset, Size& original,
               std::string& reason) {
    const PlistValue* rectValue = dict.find("frame");
    if (!rectValue) {
        rectValue = dict.find("textureRect");
    }
    // A rectangle string wins over plain numbers; those are used when neither rectangle key exists
    // and both "width" and "height" do.
    if (rectValue) {
        if (!parsePlistRect(rectValue->asString(), rect)) {
            reason = "bad frame rectangle \"" + rectValue->asString() + "\"";
            return false;
        }
    } else if (dict.find("width") && dict.find("height")) {
        // The oldest layout: plain numbers.
        rect = Rect(static_cast<float>(dict.realFor("x")), static_cast<float>(dict.realFor("y")),
                    static_cast<float>(dict.realFor("width")),
                    static_cast<float>(dict.realFor("height")));
    } else {
        reason = "no frame rectangle";
        return false;
    }

    // The inner lookup is the default of the outer one, so "rotated" wins when a frame carries
    // both keys.
    rotated = dict.boolFor("rotated", dict.boolFor("textureRotated", false));

    offset = Vec2::ZERO;
    const PlistValue* offsetValue = dict.find("offset");
    if (!offsetValue) {
        offsetValue = dict.find("spriteOffset");
    }
    if (offsetValue && !parsePlistPoint(offsetValue->asString(), offset)) {
        reason = "bad offset \"" + offsetValue->asString() + "\"";
        return false;
    }
    if (!offsetValue && dict.find("offsetX")) {
        offset = Vec2(static_cast<float>(dict.realFor("offsetX")),
                      static_cast<float>(dict.realFor("offsetY")));
    }

    // A frame without any source size counts as untrimmed, so its original size is that of its
    // rectangle.
    original = rect.size;
    const PlistValue* sizeValue = dict.find("sourceSize");
    if (!sizeValue) {
        sizeValue = dict.find("spriteSourceSize");
    }
    if (sizeValue && !parsePlistSize(sizeValue->asString(), original)) {
        reason = "bad source size \"" + sizeValue->asString() + "\"";
        return false;
    }
    if (!sizeValue && dict.find("originalWidth")) {
        original = Size(static_cast<float>(dict.realFor("originalWidth")),
                        static_cast<float>(dict.realFor("originalHeight")));
    }
    return true;
}

} // namespace

namespace {
Singleton<SpriteFrameCache> s_instance;
} // namespace

// The creating and deleting lambdas are written inside this member function because the
// constructor is private.
SpriteFrameCache* SpriteFrameCache::getInstance() {
    return s_instance.get([] { return new SpriteFrameCache(); },
                          [](SpriteFrameCache* instance) { delete instance; });
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    return addSpriteFramesWithFile(plist, "");
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist,
                                               const std::string& textureFileName) {
    // The sheet is known by the name as given, not by its resolved path. A loaded sheet returns
    // here even when a different texture is named this time.
    if (isSpriteFramesWithFileLoaded(plist)) {
        return true;
    }
    // The resolved path is needed to look for the texture beside the plist; the name as given
    // stays the key in m_sheets and the name in log lines.
    std::string path = FileUtils::getInstance()->fullPathForFilename(plist);
    PlistResult result = readPlistFile(plist);
    if (!result.ok()) {
        log("sprite sheet %s: %s", plist.c_str(), result.error.c_str());
        return false;
    }
    // addFrames uses the "frames" entry without testing it again, so this check has to come first.
    if (!result.value.isDict() || !result.value.find("frames") ||
        !result.value.find("frames")->isDict()) {
        log("sprite sheet %s: no \"frames\" dictionary", plist.c_str());
        return false;
    }
    return addFrames(plist, path, result.value, textureFileName);
}

bool SpriteFrameCache::addFrames(const std::string& plist, const std::string& plistPath,
                                 const PlistValue& root, const std::string& textureName) {
    // The texture: an explicit name is a resource name; a metadata name is relative to the
    // plist's folder; with neither, the plist's own name with ".png".
    std::string texturePath;
    if (!textureName.empty()) {
        texturePath = FileUtils::getInstance()->fullPathForFilename(textureName);
        if (texturePath.empty()) {
            log("sprite sheet %s: texture not found: %s", plist.c_str(), textureName.c_str());
            return false;
        }
    } else {
        std::string metaName;
        if (const PlistValue* metadata = root.find("metadata")) {
            metaName =
                metadata->stringFor("textureFileName", metadata->stringFor("realTextureFileName"));
        }
        // This name comes from the sheet's content rather than from the caller, so it is checked
        // before being joined to a folder or searched for.
        if (!metaName.empty() && !FileUtils::isResourceName(metaName)) {
            log("sprite sheet %s: texture name outside the resources refused: %s", plist.c_str(),
                metaName.c_str());
            return false;
        }
        // For a plist at "res/ui/icons.plist", the metadata name "a.png" gives "res/ui/a.png" and
        // no metadata name gives "res/ui/icons.png".
        std::string candidate =
            metaName.empty() ? withPngExtension(plistPath) : folderOf(plistPath) + metaName;
        texturePath = FileUtils::getInstance()->fullPathForFilename(candidate);
        // When the file is not beside the plist, the metadata name is tried once more as a
        // resource name of its own.
        if (texturePath.empty() && !metaName.empty()) {
            texturePath = FileUtils::getInstance()->fullPathForFilename(metaName);
        }
        if (texturePath.empty()) {
            log("sprite sheet %s: texture not found: %s", plist.c_str(),
                metaName.empty() ? withPngExtension(plist).c_str() : metaName.c_str());
            return false;
        }
    }
    Texture2D* texture = TextureCache::getInstance()->addImage(texturePath);
    if (!texture) {
        log("sprite sheet %s: texture cannot be read: %s", plist.c_str(), texturePath.c_str());
        return false;
    }

    // Read every frame first, so that a malformed sheet adds nothing.
    struct Parsed {
        std::string name;
        Rect rect;
        bool rotated;
        Vec2 offset;
        Size original;
    };
    std::vector<Parsed> parsed;
    for (const PlistEntry& entry : root.find("frames")->entries()) {
        Parsed frame{entry.key, {}, false, {}, {}};
        std::string reason;
        if (!entry.value.isDict()) {
            reason = "not a dictionary";
        } else {
            // The return value is not used; a failure is recognised by a non-empty reason, so each
            // failing path in readFrame must set one.
            readFrame(entry.value, frame.rect, frame.rotated, frame.offset, frame.original, reason);
        }
        if (!reason.empty()) {
            log("sprite sheet %s: frame %s: %s", plist.c_str(), entry.key.c_str(), reason.c_str());
            return false;
        }
        parsed.push_back(std::move(frame));
    }

    // Creating the entry is what marks the sheet as loaded, so a sheet with an empty "frames"
    // dictionary counts as loaded too. The reference stays valid in the loop because
    // addSpriteFrame changes only m_frames.
    std::vector<std::string>& names = m_sheets[plist];
    for (const Parsed& frame : parsed) {
        addSpriteFrame(SpriteFrame::createWithTexture(texture, frame.rect, frame.rotated,
                                                      frame.offset, frame.original),
                       frame.name);
        names.push_back(frame.name);
    }
    return true;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    return m_sheets.count(plist) != 0;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (frame) {
        // A frame already stored under this name is replaced. The map's RefPtr keeps the
        // auto-released frame alive after the caller is done with it.
        m_frames[name] = frame;
    }
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    SpriteFrame* frame = findSpriteFrame(name);
    if (!frame) {
        log("sprite frame not found: %s", name.c_str());
    }
    return frame;
}

SpriteFrame* SpriteFrameCache::findSpriteFrame(const std::string& name) const {
    auto it = m_frames.find(name);
    return it == m_frames.end() ? nullptr : it->second.get();
}

void SpriteFrameCache::removeSpriteFrames() {
    // Both maps are cleared together: a sheet left in m_sheets would count as loaded, and adding
    // it again would bring no frames back.
    m_frames.clear();
    m_sheets.clear();
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto it = m_sheets.find(plist);
    if (it == m_sheets.end()) {
        return;
    }
    // Names already removed one by one are simply not found here. Dropping the sheet's entry
    // afterwards lets a later add read the file again.
    for (const std::string& name : it->second) {
        m_frames.erase(name);
    }
    m_sheets.erase(it);
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    // The sheet still counts as loaded, so adding it again does not restore this frame unless the
    // sheet is removed first.
    m_frames.erase(name);
}

} // namespace engine
