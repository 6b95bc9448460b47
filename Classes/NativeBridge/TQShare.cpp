/*
 * Stands in for a sharing service on the desktop: a share is recorded in memory, its picture is
 * copied into the data folder, and the call-back is told of success at once. TQShare passes its
 * requests to TQShareSdk::showShareMenu, which does this work on one shared SdkState. The open
 * flag is only kept for isOpen(); sharing does not consult it.
 */
#include "Classes/NativeBridge/TQShare.h"

#include "engine/base/Log.h"
#include "engine/base/Singletons.h"
#include "engine/platform/FileUtils.h"

#include <cstdio>
#include <fstream>

namespace TQShareSdk {

namespace {

constexpr std::size_t kKeptShares = 16;
// 8u << 20 is 8,388,608 bytes, or 8 MiB.
constexpr std::size_t kMaxPictureBytes = 8u << 20;

struct SdkState {
    bool open = false;
    std::vector<ShareRecord> shares;
};

engine::Singleton<SdkState> s_state;

SdkState& state() {
    return *s_state.get([] { return new SdkState(); }, [](SdkState* state) { delete state; });
}

// Writes the picture a share sends into the data folder, so a developer sees it. One file,
// replaced by each share; a picture larger than kMaxPictureBytes is not copied.
void writeSentPicture(const std::string& path) {
    if (path.empty()) {
        engine::log("[Share] the share sends no picture");
        return;
    }
    std::string bytes;
    if (engine::fs_util::readFileAtMost(path, kMaxPictureBytes, bytes) !=
        engine::fs_util::ReadError::None) {
        engine::log("[Share] the picture to send cannot be read: %s",
                    engine::logText(path).c_str());
        return;
    }
    const std::string folder = engine::FileUtils::getInstance()->getWritablePath();
    const std::string target = engine::fs_util::joinPath(folder, kSentPictureName);
    // The bytes go to a second file in the same folder and are then renamed, so a write that fails
    // halfway leaves the previous picture untouched.
    const std::string partial = target + ".tmp";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // One check covers a failed open, write or flush, since the stream keeps its error state.
        // The enclosing block closes the file before the rename.
        if (!out.flush()) {
            engine::log("[Share] the sent picture cannot be written to %s",
                        engine::logText(folder).c_str());
            std::remove(partial.c_str());
            return;
        }
    }
    if (std::rename(partial.c_str(), target.c_str()) != 0) {
        engine::log("[Share] the sent picture cannot be written to %s",
                    engine::logText(folder).c_str());
        std::remove(partial.c_str());
        return;
    }
    engine::log("[Share] sent picture written: %s (%zu bytes)", engine::logText(target).c_str(),
                bytes.size());
}

} // namespace

void open(const std::string& appKey, bool useAppTrusteeship) {
    state().open = true;
    engine::log("[Share] sharing opened (%s application key)", appKey.empty() ? "no" : "with");
}

bool isOpen() {
    return state().open;
}

void showShareMenu(const std::vector<std::string>* platforms, const Content& content,
                   ResultCallback callback, int lastArgument) {
    ShareRecord record;
    // A null list means all platforms, and is recorded apart from an empty list, which names none.
    record.allPlatforms = platforms == nullptr;
    if (platforms) {
        record.platforms = *platforms;
    }
    record.content = content;
    record.hasCallback = static_cast<bool>(callback);
    record.lastArgument = lastArgument;

    std::vector<ShareRecord>& shares = state().shares;
    // Shares are added only here, one at a time, so the size cannot pass the limit. The 17th share
    // drops the first and leaves numbers 2 to 17.
    if (shares.size() == kKeptShares) {
        shares.erase(shares.begin());
    }
    shares.push_back(record);

    auto title = content.find("title");
    engine::log("[Share] share menu: %s", title != content.end() ? title->second.c_str() : "");
    auto image = content.find("image");
    writeSentPicture(image != content.end() ? image->second : std::string());
    if (callback) {
        // Runs before showShareMenu returns and after the record is stored, so the call-back
        // already finds this share in sharedContent().
        callback(SHARE_SUCCESS, "Desktop");
    }
}

// Returns the live list, not a copy; a later share or clearSharedContent() changes it and
// invalidates references to its elements.
const std::vector<ShareRecord>& sharedContent() {
    return state().shares;
}

void clearSharedContent() {
    state().shares.clear();
}

} // namespace TQShareSdk

void TQShare::showShareMenu(const std::vector<std::string>* platforms, const Content& content,
                            Callback callback) {
    TQShareSdk::showShareMenu(platforms, content, std::move(callback), 1);
}
