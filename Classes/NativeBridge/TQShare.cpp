#include "Classes/NativeBridge/TQShare.h"

#include "engine/base/Log.h"

namespace TQShareSdk {

namespace {

constexpr std::size_t kKeptShares = 16;

struct SdkState {
    bool open = false;
    std::vector<ShareRecord> shares;
};

SdkState& state() {
    static SdkState instance;
    return instance;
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
    record.allPlatforms = platforms == nullptr;
    if (platforms) {
        record.platforms = *platforms;
    }
    record.content = content;
    record.hasCallback = static_cast<bool>(callback);
    record.lastArgument = lastArgument;

    std::vector<ShareRecord>& shares = state().shares;
    if (shares.size() == kKeptShares) {
        shares.erase(shares.begin());
    }
    shares.push_back(record);

    auto title = content.find("title");
    engine::log("[Share] share menu: %s", title != content.end() ? title->second.c_str() : "");
    if (callback) {
        callback(SHARE_SUCCESS, "Desktop");
    }
}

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
