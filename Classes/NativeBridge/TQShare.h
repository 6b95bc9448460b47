#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

// The sharing SDK's native glue, as a stand-in: it opens with the service's application key
// and records each share menu the game asks for, and writes the picture the share would send
// into the data folder, so a developer (or a test) sees what a player would share. The menu
// reports success at once.
namespace TQShareSdk {

using Content = std::map<std::string, std::string>;
// The result of a share: state (SHARE_SUCCESS, ...) and the platform shared to.
using ResultCallback = std::function<void(int state, const std::string& platform)>;

constexpr int SHARE_SUCCESS = 1;
constexpr int SHARE_FAIL = 2;
constexpr int SHARE_CANCEL = 3;

struct ShareRecord {
    bool allPlatforms = true;
    std::vector<std::string> platforms; // when not all
    Content content;
    bool hasCallback = false;
    int lastArgument = 0;
};

// The key goes to the service only; it is never logged.
void open(const std::string& appKey, bool useAppTrusteeship);
bool isOpen();
void showShareMenu(const std::vector<std::string>* platforms, const Content& content,
                   ResultCallback callback, int lastArgument);

// The file in the data folder that holds the picture of the last share ("image" of its
// content), written as the share menu opens; its path is logged.
constexpr const char* kSentPictureName = "shared_picture.png";

// The most recent share menus, oldest first (the last 16 are kept).
const std::vector<ShareRecord>& sharedContent();
void clearSharedContent();

} // namespace TQShareSdk

// Opens the sharing SDK's share menu. No state; the game calls it without an instance.
class TQShare {
public:
    using Content = TQShareSdk::Content;
    using Callback = TQShareSdk::ResultCallback;

    static void initPlugin(std::map<std::string, std::string>& params) {}
    // `platforms` null: every platform; `callback` empty: no result wanted.
    static void showShareMenu(const std::vector<std::string>* platforms, const Content& content,
                              Callback callback);
};
