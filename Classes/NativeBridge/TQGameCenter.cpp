/*
 * Forwards sign-in, achievement and leaderboard calls to the host's Java class, provided the host
 * reports the expected channel. initPlugin stores the table that turns game keys into service ids,
 * and calls that name an achievement or score look their key up there. Sign-in answers come back
 * through onSignInResult, which saves the automatic sign-in choice read by login() and then runs
 * the stored callback. showScores uses that callback to finish a request made while signed out.
 */
#include "Classes/NativeBridge/TQGameCenter.h"

#include "Classes/NativeBridge/TQNativeBridge.h"
#include "engine/base/Log.h"
#include "engine/base/Singletons.h"
#include "engine/storage/KeyValueStore.h"

namespace {
const char* const kChannel = "GooglePlay";
const char* const kAutoSignInKey = "is_auto_signin";
} // namespace

namespace {
engine::Singleton<TQGameCenter> s_instance;
} // namespace

TQGameCenter* TQGameCenter::getInstance() {
    return s_instance.get([] { return new TQGameCenter(); },
                          [](TQGameCenter* instance) { delete instance; });
}

bool TQGameCenter::checkChannel() {
    engine::log("***Channel Name : %s ***", kChannel);
    const std::string channel = TQNativeBridge::getChannel();
    engine::log("***check Name : %s ***", engine::logText(channel).c_str());
    const bool passed = channel == kChannel;
    engine::log(passed ? "******* checkChannel true ******" : "******* checkChannel false ******");
    return passed;
}

void TQGameCenter::initPlugin(std::map<std::string, std::string>& params) {
    // On another channel the table stays as it was, empty at first.
    if (checkChannel()) {
        m_ids = params;
    }
}

void TQGameCenter::login() {
    if (!checkChannel()) {
        return;
    }
    // The default of true lets the first start sign in; after a failed sign-in the stored false
    // keeps login() quiet until a later sign-in succeeds.
    if (engine::KeyValueStore::getInstance()->getBoolForKey(kAutoSignInKey, true)) {
        engine::log("******* Call signIn ******");
        TQNativeBridge::callStaticVoidMethod(kGameCenterClass, "signIn");
    }
}

void TQGameCenter::signIn() {
    if (checkChannel()) {
        TQNativeBridge::callStaticVoidMethod(kGameCenterClass, "signIn");
    }
}

void TQGameCenter::signOut() {
    if (checkChannel()) {
        TQNativeBridge::callStaticVoidMethod(kGameCenterClass, "signOut");
    }
}

bool TQGameCenter::isSignedIn() {
    // The channel test comes first, so on another channel the game services class is not called.
    return checkChannel() && TQNativeBridge::callStaticBoolMethod(kGameCenterClass, "isSignedIn");
}

void TQGameCenter::clearAllAchievements() {
    if (checkChannel()) {
        TQNativeBridge::callStaticVoidMethod(kGameCenterClass, "clearAllAchievements");
    }
}

void TQGameCenter::clearAllScores() {
    if (checkChannel()) {
        TQNativeBridge::callStaticVoidMethod(kGameCenterClass, "clearAllScores");
    }
}

std::string TQGameCenter::getStringByKey(const std::string& key) const {
    auto found = m_ids.find(key);
    return found != m_ids.end() ? found->second : std::string();
}

std::string TQGameCenter::idFor(const std::string& key) const {
    auto found = m_ids.find(key);
    // Unlike getStringByKey, an unmapped key comes back unchanged, so a caller may pass a service
    // id directly.
    return found != m_ids.end() ? found->second : key;
}

bool TQGameCenter::showAchievements(const std::string& key) {
    if (!checkChannel()) {
        // True here does not mean that anything was shown.
        return true;
    }
    return TQNativeBridge::callStaticBoolMethodWithString(kGameCenterClass, "showAchievements",
                                                          idFor(key).c_str());
}

void TQGameCenter::postAchievement(const std::string& key, int value) {
    if (checkChannel()) {
        TQNativeBridge::callStaticVoidMethodWithStringAndInt(kGameCenterClass, "postAchievement",
                                                             idFor(key).c_str(), value);
    }
}

bool TQGameCenter::showScores(const std::string& key) {
    if (!checkChannel()) {
        return true;
    }
    if (isSignedIn()) {
        return TQNativeBridge::callStaticBoolMethodWithString(kGameCenterClass, "showScores",
                                                              idFor(key).c_str());
    }
    signIn();
    // The key is captured by value, since the caller's string may be gone when the answer arrives.
    // On success showScores runs again from the top, so channel and sign-in are asked anew; any
    // other code drops the request.
    setSignInCallback([this, key](int resultCode) {
        if (resultCode == SIGN_IN_OK) {
            showScores(key);
        }
    });
    return true;
}

void TQGameCenter::postScore(const std::string& key, int value) {
    if (!checkChannel()) {
        return;
    }
    const std::string id = idFor(key);
    engine::log("******* score name value : %s ******", id.c_str());
    TQNativeBridge::callStaticVoidMethodWithStringAndInt(kGameCenterClass, "postScore", id.c_str(),
                                                         value);
}

void TQGameCenter::onSignInResult(int resultCode) {
    engine::log("********Call jni onsignin callback********");
    engine::KeyValueStore* store = engine::KeyValueStore::getInstance();
    // Only -1 counts as success; a code of 0, for instance, turns automatic sign-in off. The
    // choice is flushed before the callback runs.
    store->setBoolForKey(kAutoSignInKey, resultCode == SIGN_IN_OK);
    store->flush();
    if (m_signInCallback) {
        // A copy: the callback may replace itself (showScores signs in again).
        SignInCallback callback = m_signInCallback;
        callback(resultCode);
    }
}
