#pragma once

#include <jni.h>

#include <string>

// Static calls into the host application's Java classes through the engine's JNI helper. A
// class or method that cannot be found makes a call a no-op with a false or empty result.
class TQNativeBridge {
public:
    static constexpr const char* kNativeBridgeClass = "com/brisvelutil/nativebridge/NativeBridge";

    static void callStaticVoidMethod(const char* cls, const char* method);
    static bool callStaticBoolMethod(const char* cls, const char* method);
    static std::string callStaticStringMethod(const char* cls, const char* method);
    static std::string callStaticStringMethod(const char* cls, const char* method, const char* a,
                                              const char* b);
    static bool callStaticBoolMethodWithString(const char* cls, const char* method, const char* s);
    static void callStaticVoidMethodWithString(const char* cls, const char* method, const char* s);
    static void callStaticVoidMethodWithString(const char* cls, const char* method, const char* a,
                                               const char* b);
    static void callStaticVoidMethodWithStringAndInt(const char* cls, const char* method,
                                                     const char* s, int n);
    static void callStaticVoidMethodWithStringAndBool(const char* cls, const char* method,
                                                      const char* s, bool b);

    // The Java string's UTF-8 bytes (through String.getBytes("utf-8")); "" for null or when
    // the conversion throws.
    static std::string jstringTostr(JNIEnv* env, jstring text);

    static std::string getChannel();
    static void rateTheGame();
    static void vibrate();
    static void showFullScreenAd();
    static void exitApp();
    static bool isDeviceTablet() { return false; }
    static std::string getDeviceUniqueID() { return ""; }
    static void showGameOnMarket(const char*) {}
    static void openURL(const char*) {}
    static void shareByEmail(std::string&, std::string&, std::string) {}

    // Binds the host classes' native call-backs to this library's exported functions. On the
    // phone the VM finds them by symbol name; an in-process VM (desktop, tests) needs this once
    // after start-up. False when no VM runs or a host class is missing.
    static bool registerNatives();

    // Starts an in-process VM with the host classes' jar and binds the call-backs; the desktop
    // host calls this once. False (and all host calls stay no-ops) without a Java runtime.
    static bool startDesktopHost(const std::string& jarPath);
};

// The second ad network's Java class, "com/brisvelutil/ads/ChartboostBridge".
class CallHelper {
public:
    static constexpr const char* kClass = "com/brisvelutil/ads/ChartboostBridge";

    static void helperCallStaticVoidMethod(const char* method);
    static bool helperCallStaticBooleanMethod(const char* method);
    static void helperCallStaticVoidMethodWithString(const char* method, const char* a,
                                                     const char* b);
};
