/*
 * Runs static Java methods of the host and turns their results into C++ values. A call builds a
 * StaticCall from class, method and JNI signature, tests found(), makes its Java strings with
 * string(), invokes the method and then asks failed(), which also clears a thrown exception. The
 * StaticCall's destructor drops the local references at the end. String results pass through
 * takeString and jstringTostr. The named helpers below, such as getChannel, and most of CallHelper
 * go through these general wrappers, while showFullScreenAd and exitApp go to engine or game
 * singletons instead.
 */
#include "Classes/NativeBridge/TQNativeBridge.h"

#include "Classes/NativeBridge/TQAdsManager.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/jni/JniHelper.h"
#include "engine/jni/JvmHost.h"

#include <string>
#include <vector>

using engine::JniHelper;
using engine::JniMethodInfo;

namespace {

// A found static method plus the local references made for one call; all are deleted when the
// call ends.
class StaticCall {
public:
    StaticCall(const char* cls, const char* method, const char* signature) {
        // On success m_info holds the environment, a local reference to the class and the method
        // id. The other members may be used only once found() has returned true, since they all
        // rely on that environment.
        m_found = JniHelper::getStaticMethodInfo(m_info, cls, method, signature);
        if (m_found) {
            m_where = std::string(cls) + "." + method;
        }
    }
    ~StaticCall() {
        // A failed lookup leaves no references to delete here, so string() must not be called on
        // such an object.
        if (!m_found) {
            return;
        }
        // Long native calls may never return to Java between two bridge calls, and local
        // references are otherwise freed only on that return, so they are deleted one by one.
        for (jobject ref : m_refs) {
            m_info.env->DeleteLocalRef(ref);
        }
        m_info.env->DeleteLocalRef(m_info.classID);
    }
    // A copy would hold the same references, and the second destructor would delete them again.
    StaticCall(const StaticCall&) = delete;
    StaticCall& operator=(const StaticCall&) = delete;

    bool found() const { return m_found; }
    JNIEnv* env() const { return m_info.env; }
    jclass cls() const { return m_info.classID; }
    jmethodID method() const { return m_info.methodID; }

    // Null becomes an empty Java string, so the Java side does not get null for a missing
    // argument. The reference stays owned by this object and must not be deleted by the caller.
    jstring string(const char* text) {
        jstring value = JniHelper::newStringUTF8(m_info.env, text ? text : "");
        m_refs.push_back(value);
        return value;
    }
    // Java exceptions from the host end the call with the failure result; only the method and
    // the exception's class are logged.
    bool failed() const { return JniHelper::clearException(m_info.env, m_where.c_str()); }

private:
    JniMethodInfo m_info;
    std::string m_where;
    bool m_found = false;
    std::vector<jobject> m_refs;
};

// Turns an object result into text, giving "" for an exception or a Java null. The exception is
// tested first, because the returned object means nothing after a throw and no further Java call
// may be made while one is pending.
std::string takeString(StaticCall& call, jobject result) {
    if (call.failed() || !result) {
        return "";
    }
    std::string text = TQNativeBridge::jstringTostr(call.env(), static_cast<jstring>(result));
    // The result was not made by string(), so the destructor does not know it and it is released
    // here.
    call.env()->DeleteLocalRef(result);
    return text;
}

} // namespace

void TQNativeBridge::callStaticVoidMethod(const char* cls, const char* method) {
    engine::log("call method  %s , %s", cls, method);
    StaticCall call(cls, method, "()V");
    if (call.found()) {
        call.env()->CallStaticVoidMethod(call.cls(), call.method());
        // The answer is not needed, but the call is: an exception left pending would upset the
        // next JNI call on this thread.
        call.failed();
    }
}

bool TQNativeBridge::callStaticBoolMethod(const char* cls, const char* method) {
    StaticCall call(cls, method, "()Z");
    if (!call.found()) {
        return false;
    }
    jboolean result = call.env()->CallStaticBooleanMethod(call.cls(), call.method());
    // failed() stands first on purpose. With the operands swapped, a false result would skip it
    // and leave the exception pending.
    return !call.failed() && result == JNI_TRUE;
}

std::string TQNativeBridge::callStaticStringMethod(const char* cls, const char* method) {
    StaticCall call(cls, method, "()Ljava/lang/String;");
    if (!call.found()) {
        return "";
    }
    // The Java call is an argument, so it has finished before takeString starts and checks for an
    // exception.
    return takeString(call, call.env()->CallStaticObjectMethod(call.cls(), call.method()));
}

std::string TQNativeBridge::callStaticStringMethod(const char* cls, const char* method,
                                                   const char* a, const char* b) {
    engine::log("CallStatic String Method : %s , %s , %s , %s ", cls, method,
                engine::logText(a ? a : "").c_str(), engine::logText(b ? b : "").c_str());
    StaticCall call(cls, method, "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;");
    if (!call.found()) {
        return "";
    }
    // The strings are named locals so that they are made in order, a before b, and match the two
    // String parameters of the signature.
    jstring first = call.string(a);
    jstring second = call.string(b);
    return takeString(call,
                      call.env()->CallStaticObjectMethod(call.cls(), call.method(), first, second));
}

bool TQNativeBridge::callStaticBoolMethodWithString(const char* cls, const char* method,
                                                    const char* s) {
    StaticCall call(cls, method, "(Ljava/lang/String;)Z");
    if (!call.found()) {
        return false;
    }
    jstring text = call.string(s);
    jboolean result = call.env()->CallStaticBooleanMethod(call.cls(), call.method(), text);
    // As in callStaticBoolMethod, the exception check must run whatever the result is.
    return !call.failed() && result == JNI_TRUE;
}

void TQNativeBridge::callStaticVoidMethodWithString(const char* cls, const char* method,
                                                    const char* s) {
    StaticCall call(cls, method, "(Ljava/lang/String;)V");
    if (call.found()) {
        jstring text = call.string(s);
        call.env()->CallStaticVoidMethod(call.cls(), call.method(), text);
        call.failed();
    }
}

void TQNativeBridge::callStaticVoidMethodWithString(const char* cls, const char* method,
                                                    const char* a, const char* b) {
    StaticCall call(cls, method, "(Ljava/lang/String;Ljava/lang/String;)V");
    if (call.found()) {
        jstring first = call.string(a);
        jstring second = call.string(b);
        call.env()->CallStaticVoidMethod(call.cls(), call.method(), first, second);
        call.failed();
    }
}

void TQNativeBridge::callStaticVoidMethodWithStringAndInt(const char* cls, const char* method,
                                                          const char* s, int n) {
    StaticCall call(cls, method, "(Ljava/lang/String;I)V");
    if (call.found()) {
        jstring text = call.string(s);
        // The arguments are variadic, so the compiler does not compare them with the signature;
        // the casts and the order have to agree with "(Ljava/lang/String;I)V" by hand.
        call.env()->CallStaticVoidMethod(call.cls(), call.method(), text, static_cast<jint>(n));
        call.failed();
    }
}

void TQNativeBridge::callStaticVoidMethodWithStringAndBool(const char* cls, const char* method,
                                                           const char* s, bool b) {
    StaticCall call(cls, method, "(Ljava/lang/String;Z)V");
    if (call.found()) {
        jstring text = call.string(s);
        call.env()->CallStaticVoidMethod(call.cls(), call.method(), text,
                                         static_cast<jboolean>(b ? JNI_TRUE : JNI_FALSE));
        call.failed();
    }
}

// Asks Java to encode the text instead of using GetStringUTFChars, which yields modified UTF-8: an
// emoji outside the basic plane would come out as six bytes, not the four of standard UTF-8. Each
// local reference made here is deleted before returning, as the function also runs outside any
// StaticCall.
std::string TQNativeBridge::jstringTostr(JNIEnv* env, jstring text) {
    if (!env || !text) {
        return "";
    }
    jclass stringClass = env->FindClass("java/lang/String");
    if (!stringClass) {
        // A failed FindClass or GetMethodID leaves an exception pending, which must go before the
        // caller makes another JNI call.
        env->ExceptionClear();
        return "";
    }
    jmethodID getBytes = env->GetMethodID(stringClass, "getBytes", "(Ljava/lang/String;)[B");
    if (!getBytes) {
        env->ExceptionClear();
        env->DeleteLocalRef(stringClass);
        return "";
    }
    jstring charset = env->NewStringUTF("utf-8");
    auto bytes = static_cast<jbyteArray>(env->CallObjectMethod(text, getBytes, charset));
    std::string result;
    if (JniHelper::clearException(env, "java/lang/String.getBytes")) {
        // After a throw the returned reference is not valid, so it is dropped and the result stays
        // empty.
        bytes = nullptr;
    }
    if (bytes) {
        jsize length = env->GetArrayLength(bytes);
        // The array carries its own length and no terminating NUL. For "é" it is two bytes long,
        // so the string is sized to 2 and filled in place.
        result.resize(static_cast<std::size_t>(length));
        env->GetByteArrayRegion(bytes, 0, length, reinterpret_cast<jbyte*>(result.data()));
        env->DeleteLocalRef(bytes);
    }
    env->DeleteLocalRef(charset);
    env->DeleteLocalRef(stringClass);
    return result;
}

std::string TQNativeBridge::getChannel() {
    return callStaticStringMethod(kNativeBridgeClass, "getChannel");
}

void TQNativeBridge::rateTheGame() {
    callStaticVoidMethod(kNativeBridgeClass, "RateGame");
}

void TQNativeBridge::vibrate() {
    callStaticVoidMethod(kNativeBridgeClass, "Vibrate");
}

void TQNativeBridge::showFullScreenAd() {
    TQAdsManager::getInstance()->showInterstitialAds();
}

void TQNativeBridge::exitApp() {
    engine::Director::getInstance()->end();
}

bool TQNativeBridge::startDesktopHost(const std::string& jarPath) {
    // The call-backs can be bound only in a running VM, so a failed start skips registerNatives.
    // False can also mean that the VM runs but the binding failed.
    return engine::startJvm(jarPath) && registerNatives();
}

// Makes the call itself instead of using callStaticVoidMethod, so the log line holds just the
// method name, without the class.
void CallHelper::helperCallStaticVoidMethod(const char* method) {
    engine::log("%s", method);
    StaticCall call(kClass, method, "()V");
    if (call.found()) {
        call.env()->CallStaticVoidMethod(call.cls(), call.method());
        call.failed();
    }
}

bool CallHelper::helperCallStaticBooleanMethod(const char* method) {
    return TQNativeBridge::callStaticBoolMethod(kClass, method);
}

void CallHelper::helperCallStaticVoidMethodWithString(const char* method, const char* a,
                                                      const char* b) {
    TQNativeBridge::callStaticVoidMethodWithString(kClass, method, a, b);
}
