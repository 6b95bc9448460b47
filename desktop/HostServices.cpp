#include "desktop/HostServices.h"

#include "Classes/NativeBridge/TQNativeBridge.h"
#include "engine/base/Log.h"
#include "engine/jni/JniHelper.h"
#include "engine/jni/JvmHost.h"
#include "game/progress/CoinBuyScene.h"

#ifndef M3_HOST_JAR
#define M3_HOST_JAR ""
#endif

namespace desktop {

void JavaHostStart::begin(const std::string& assetDir) {
    if (m_thread.joinable()) {
        return;
    }
    m_thread = std::thread([this, assetDir] {
        const auto started = std::chrono::steady_clock::now();
        // The VM is made here with the asset folder as a property, where the host's sharing
        // stand-in finds the picture a shared win sends; the bridge then uses that VM.
        m_running = engine::startJvm(M3_HOST_JAR, {"-Dm3.assetDir=" + assetDir}) &&
                    TQNativeBridge::startDesktopHost(M3_HOST_JAR);
        // The VM outlives this thread, which must not stay attached to it.
        if (JavaVM* vm = engine::JniHelper::getJavaVM()) {
            vm->DetachCurrentThread();
        }
        m_spent = std::chrono::steady_clock::now() - started;
    });
}

JavaHostStart::~JavaHostStart() {
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

bool JavaHostStart::finish() {
    if (!m_thread.joinable()) {
        return m_running;
    }
    m_thread.join();
    const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(m_spent).count();
    engine::log("[Desktop] Java host %s (%lld ms, beside the window's opening)",
                m_running ? "started" : "not started", ms);
    return m_running;
}

bool openShop() {
    return CoinBuyScene::open(CoinBuyScene::GEM_PAGE);
}

} // namespace desktop
