/*
 * Starts the Java VM once for the whole test program and wraps the JNI calls that the tests share.
 * A global GoogleTest environment, registered during static initialization, starts the desktop
 * host before the first test and records the outcome in g_running, which vmRunning() hands to
 * REQUIRE_JVM. The other functions fetch the calling thread's JNIEnv and look up their class anew
 * on each call, so they need a running VM.
 */
#include "tests/jni/JvmEnvironment.h"

#include "Classes/NativeBridge/TQNativeBridge.h"
#include "engine/jni/JniHelper.h"

#include <gtest/gtest.h>

#include <unistd.h>

// The JVM relies on SIGSEGV for its own checks; AddressSanitizer must leave that signal to it.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __asan_default_options() {
    return "handle_segv=0:allow_user_segv_handler=1:detect_leaks=0";
}
#endif

namespace jni_test {

namespace {

// Written once, before the first test; it stays false when the jar can't be read or the host
// doesn't start.
bool g_running = false;

class JvmEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        const std::string jar = M3_HOST_JAR;
        if (jar.empty() || access(jar.c_str(), R_OK) != 0) {
            return;
        }
        g_running = TQNativeBridge::startDesktopHost(jar);
    }
};

// GoogleTest takes ownership of the environment and deletes it; the pointer exists only so that
// the registration runs as an initializer, ahead of RUN_ALL_TESTS.
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new JvmEnvironment());

} // namespace

bool vmRunning() {
    return g_running;
}

void setSystemProperty(const std::string& name, const char* value) {
    JNIEnv* env = engine::JniHelper::getEnv();
    jclass system = env->FindClass("java/lang/System");
    jstring key = env->NewStringUTF(name.c_str());
    // System.setProperty throws on a null value, so removing a property needs clearProperty.
    if (value) {
        jmethodID set = env->GetStaticMethodID(
            system, "setProperty", "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;");
        jstring text = env->NewStringUTF(value);
        jobject old = env->CallStaticObjectMethod(system, set, key, text);
        env->DeleteLocalRef(old);
        env->DeleteLocalRef(text);
    } else {
        jmethodID clear = env->GetStaticMethodID(system, "clearProperty",
                                                 "(Ljava/lang/String;)Ljava/lang/String;");
        jobject old = env->CallStaticObjectMethod(system, clear, key);
        env->DeleteLocalRef(old);
    }
    env->DeleteLocalRef(key);
    env->DeleteLocalRef(system);
}

std::string callString(const char* cls, const char* method) {
    return TQNativeBridge::callStaticStringMethod(cls, method);
}

bool drainStoreEvents() {
    JNIEnv* env = engine::JniHelper::getEnv();
    jclass plugin = env->FindClass("com/brisvelutil/iabgoogle/IABPlugin");
    jmethodID drain = env->GetStaticMethodID(plugin, "drainEvents", "(J)Z");
    // The variadic call reads a 64-bit argument for the J in the signature, so the literal must
    // not be passed as a plain int.
    jboolean done = env->CallStaticBooleanMethod(plugin, drain, static_cast<jlong>(5000));
    env->DeleteLocalRef(plugin);
    return done == JNI_TRUE;
}

void reportRestoredPurchase(jstring productId) {
    JNIEnv* env = engine::JniHelper::getEnv();
    jclass plugin = env->FindClass("com/brisvelutil/iabgoogle/IABPlugin");
    jmethodID report =
        env->GetStaticMethodID(plugin, "reportRestoredPurchase", "(Ljava/lang/String;)V");
    env->CallStaticVoidMethod(plugin, report, productId);
    env->DeleteLocalRef(plugin);
}

jstring javaString(const std::u16string& units) {
    JNIEnv* env = engine::JniHelper::getEnv();
    // The length is passed explicitly and NewString does no decoding, so NULs and unpaired
    // surrogates arrive unchanged.
    return env->NewString(reinterpret_cast<const jchar*>(units.data()),
                          static_cast<jsize>(units.size()));
}

} // namespace jni_test
