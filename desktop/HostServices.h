#pragma once

#include <chrono>
#include <string>
#include <thread>

namespace desktop {

// Starts the Java host (the stand-ins of the phone's ads, store, game services and sharing) in
// this process, on a thread of its own while the window opens, so the Java VM's start-up does
// not delay the first frame. `finish()` waits for it; start-up then hands the services their
// keys, so the store's product list reaches the stand-in store. Without a Java runtime or jar
// the services stay off (one log line). The host reads the shipped pictures (the one a shared
// win sends) from `assetDir`.
class JavaHostStart {
public:
    JavaHostStart() = default;
    JavaHostStart(const JavaHostStart&) = delete;
    JavaHostStart& operator=(const JavaHostStart&) = delete;
    // Waits without a word (a start-up that failed earlier has said all there is).
    ~JavaHostStart();

    void begin(const std::string& assetDir);
    // True when the host runs.
    bool finish();

private:
    std::thread m_thread;
    bool m_running = false;
    std::chrono::steady_clock::duration m_spent{};
};

// --shop: the shop pushed over the first screen. False when the shop cannot be built.
bool openShop();

} // namespace desktop
