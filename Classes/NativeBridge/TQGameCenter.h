#pragma once

#include <functional>
#include <map>
#include <string>

// The host's game services (sign-in, achievements, leaderboards). Everything works only when
// the host reports the distribution channel "GooglePlay"; the channel is asked on every call.
class TQGameCenter {
public:
    static constexpr const char* kGameCenterClass = "com/brisvelutil/gamecentergoogle/GameCenter";
    // The sign-in result code of a successful sign-in.
    static constexpr int SIGN_IN_OK = -1;

    using SignInCallback = std::function<void(int resultCode)>;

    static TQGameCenter* getInstance();

    bool checkChannel();
    // Replaces the map from the game's keys to the service's ids.
    void initPlugin(std::map<std::string, std::string>& params);
    // Signs in when automatic sign-in is on ("is_auto_signin", default true).
    void login();
    void signIn();
    void signOut();
    bool isSignedIn();
    void clearAllAchievements();
    void clearAllScores();
    std::string getStringByKey(const std::string& key) const;
    bool showAchievements(const std::string& key);
    void postAchievement(const std::string& key, int value);
    bool showScores(const std::string& key);
    void postScore(const std::string& key, int value);

    void setSignInCallback(SignInCallback callback) { m_signInCallback = std::move(callback); }

    // The host's sign-in result (on the main thread): automatic sign-in stays on only after a
    // successful sign-in, then the sign-in callback runs.
    void onSignInResult(int resultCode);

private:
    TQGameCenter() = default;
    // The service id of a key: the mapped id, else the key itself.
    std::string idFor(const std::string& key) const;

    SignInCallback m_signInCallback;
    std::map<std::string, std::string> m_ids;
};
