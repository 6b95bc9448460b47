#pragma once

#include <jni.h>

#include <functional>
#include <string>

namespace engine {

// A static Java method found by JniHelper: the calling thread's environment, a local
// reference to the class (the caller deletes it) and the method.
struct JniMethodInfo {
    JNIEnv* env = nullptr;
    jclass classID = nullptr;
    jmethodID methodID = nullptr;
};

// Calls into the host's Java classes. Every function is a no-op with a false, null or empty
// result while no Java VM is attached, so the game runs without a Java runtime.
class JniHelper {
public:
    // The VM the host runs in; set once at start-up (JvmHost or the phone's library load).
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();

    // The calling thread's environment, attaching the thread to the VM on first use (it is
    // detached again when the thread ends). Null without a VM.
    static JNIEnv* getEnv();

    // Looks up a static method by class path ("com/example/Foo"), name and JNI signature.
    // False when the class or the method is missing; no Java exception is left pending.
    static bool getStaticMethodInfo(JniMethodInfo& info, const char* className,
                                    const char* methodName, const char* signature);

    // UTF-8 text to a new local Java string (invalid bytes become U+FFFD); null without a VM.
    static jstring newStringUTF8(JNIEnv* env, const std::string& text);
    // A Java string to UTF-8; "" for null or on a conversion error.
    static std::string jstring2string(JNIEnv* env, jstring text);

    // Tests watch every static method lookup (class, name, signature, found); empty to stop.
    using LookupObserver = std::function<void(const char* className, const char* methodName,
                                              const char* signature, bool found)>;
    static void setLookupObserver(LookupObserver observer);

    // Clears a pending Java exception and logs its class and `where` (the method called),
    // never its message; true when there was one.
    static bool clearException(JNIEnv* env, const char* where);

private:
    static bool findStaticMethod(JniMethodInfo& info, const char* className, const char* methodName,
                                 const char* signature);
};

} // namespace engine
