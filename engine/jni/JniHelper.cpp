/*
 * Connects C++ code to a Java VM held in one process-wide pointer. Threads get their JNIEnv from
 * getEnv, which attaches a thread the VM does not know yet and leaves a thread-local object behind
 * to detach it. Static method lookups go through findStaticMethod, while the public wrapper resets
 * the result and reports to the observer. Strings cross the border as UTF-16 units, converted here
 * in both directions. Until setJavaVM has stored a VM, getEnv returns null and lookups fail.
 */
#include "engine/jni/JniHelper.h"

#include "engine/base/Log.h"
#include "engine/base/Utf8.h"

#include <atomic>
#include <vector>

namespace engine {

namespace {

// Atomic because one thread may store the VM while others read it in getEnv.
std::atomic<JavaVM*> g_javaVM{nullptr};
JniHelper::LookupObserver g_lookupObserver;

// Detaches a thread that JniHelper attached when that thread ends.
struct ThreadAttachment {
    // Set only after getEnv itself attached the thread. On a thread that was attached elsewhere it
    // stays null, so the destructor does not detach it under its owner.
    JavaVM* vm = nullptr;
    ~ThreadAttachment() {
        if (vm) {
            vm->DetachCurrentThread();
        }
    }
};
thread_local ThreadAttachment t_attachment;

// The name of a Java object's class ("java.lang.IllegalStateException"), or "" when it cannot
// be read. Only the name: an exception's message may hold the arguments of the call.
std::string className(JNIEnv* env, jobject object) {
    // No exception may be pending on entry, since JNI forbids calls such as FindClass while one
    // is; clearException clears first for this reason.
    jclass cls = env->GetObjectClass(object);
    jclass classClass = env->FindClass("java/lang/Class");
    jmethodID getName =
        classClass ? env->GetMethodID(classClass, "getName", "()Ljava/lang/String;") : nullptr;
    std::string name;
    if (cls && getName) {
        auto text = static_cast<jstring>(env->CallObjectMethod(cls, getName));
        if (env->ExceptionCheck()) {
            env->ExceptionClear();
        } else if (text) {
            name = JniHelper::jstring2string(env, text);
            env->DeleteLocalRef(text);
        }
    }
    // A failed FindClass or GetMethodID leaves an exception of its own, which must not reach the
    // caller.
    env->ExceptionClear();
    for (jobject ref : {static_cast<jobject>(cls), static_cast<jobject>(classClass)}) {
        if (ref) {
            env->DeleteLocalRef(ref);
        }
    }
    return name;
}

} // namespace

void JniHelper::setJavaVM(JavaVM* vm) {
    g_javaVM.store(vm);
}

JavaVM* JniHelper::getJavaVM() {
    return g_javaVM.load();
}

JNIEnv* JniHelper::getEnv() {
    JavaVM* vm = g_javaVM.load();
    if (!vm) {
        return nullptr;
    }
    JNIEnv* env = nullptr;
    jint status = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (status == JNI_OK) {
        return env;
    }
    // Only a detached thread is worth attaching; another status, such as an unsupported version,
    // goes straight to the failure branch.
    if (status != JNI_EDETACHED ||
        vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
        log("[JniHelper] cannot attach the thread to the Java VM");
        return nullptr;
    }
    t_attachment.vm = vm;
    return env;
}

bool JniHelper::clearException(JNIEnv* env, const char* where) {
    if (!env || !env->ExceptionCheck()) {
        return false;
    }
    // The exception is never described: its message and stack may show the call's arguments,
    // and those can be service keys.
    jthrowable thrown = env->ExceptionOccurred();
    // Cleared before className makes its own JNI calls. The local reference in `thrown` keeps the
    // exception object alive until its class has been read.
    env->ExceptionClear();
    std::string name = thrown ? className(env, thrown) : std::string();
    if (thrown) {
        env->DeleteLocalRef(thrown);
    }
    log("[JniHelper] %s threw %s", where ? where : "a Java call",
        name.empty() ? "an exception" : logText(name).c_str());
    return true;
}

void JniHelper::setLookupObserver(LookupObserver observer) {
    g_lookupObserver = std::move(observer);
}

bool JniHelper::getStaticMethodInfo(JniMethodInfo& info, const char* className,
                                    const char* methodName, const char* signature) {
    // Reset first, so a failed lookup cannot leave the pointers of an earlier one in `info`.
    info = JniMethodInfo{};
    if (!findStaticMethod(info, className, methodName, signature)) {
        // The names are checked here because null names are one way to fail; on success
        // findStaticMethod has already ruled them out.
        if (g_lookupObserver && className && methodName && signature) {
            g_lookupObserver(className, methodName, signature, false);
        }
        return false;
    }
    if (g_lookupObserver) {
        g_lookupObserver(className, methodName, signature, true);
    }
    return true;
}

bool JniHelper::findStaticMethod(JniMethodInfo& info, const char* className, const char* methodName,
                                 const char* signature) {
    if (!className || !methodName || !signature) {
        return false;
    }
    JNIEnv* env = getEnv();
    if (!env) {
        return false;
    }
    jclass cls = env->FindClass(className);
    if (!cls) {
        env->ExceptionClear();
        log("[JniHelper] class not found: %s", className);
        return false;
    }
    jmethodID method = env->GetStaticMethodID(cls, methodName, signature);
    if (!method) {
        env->ExceptionClear();
        // `info` is filled only on success, so on this path nobody else would release the class
        // reference.
        env->DeleteLocalRef(cls);
        log("[JniHelper] static method not found: %s.%s %s", className, methodName, signature);
        return false;
    }
    info.env = env;
    info.classID = cls;
    info.methodID = method;
    return true;
}

jstring JniHelper::newStringUTF8(JNIEnv* env, const std::string& text) {
    if (!env) {
        return nullptr;
    }
    std::vector<jchar> units;
    // UTF-8 never takes fewer bytes than UTF-16 takes units, so valid text fits without regrowing.
    units.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        // decodeUtf8 moves `i` past the bytes it reads; the loop has no step of its own.
        char32_t code = decodeUtf8(text, i);
        if (code >= 0x10000) {
            // Code points above U+FFFF become a surrogate pair. U+1F600 leaves 0xF600, whose upper
            // bits 0x3D give 0xD83D and whose lower ten bits 0x200 give 0xDE00.
            code -= 0x10000;
            units.push_back(static_cast<jchar>(0xD800 + (code >> 10)));
            units.push_back(static_cast<jchar>(0xDC00 + (code & 0x3FF)));
        } else {
            units.push_back(static_cast<jchar>(code));
        }
    }
    jstring result = env->NewString(units.data(), static_cast<jsize>(units.size()));
    if (!result) {
        clearException(env, "NewString");
    }
    return result;
}

std::string JniHelper::jstring2string(JNIEnv* env, jstring text) {
    if (!env || !text) {
        return "";
    }
    const jsize length = env->GetStringLength(text);
    const jchar* chars = env->GetStringChars(text, nullptr);
    if (!chars) {
        clearException(env, "GetStringChars");
        return "";
    }
    std::string out;
    out.reserve(static_cast<std::size_t>(length));
    for (jsize i = 0; i < length; ++i) {
        char32_t code = chars[i];
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < length && chars[i + 1] >= 0xDC00 &&
            chars[i + 1] <= 0xDFFF) {
            // Joins a pair and steps over its second half: 0xD83D and 0xDE00 give 0x10000 + 0xF400
            // + 0x200 = 0x1F600. The length test above keeps a high surrogate at the end of the
            // text from reading past it.
            code = 0x10000 + ((code - 0xD800) << 10) + (chars[++i] - 0xDC00);
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            // A surrogate without its partner has no valid UTF-8 form.
            code = kReplacementCharacter;
        }
        appendUtf8(out, code);
    }
    env->ReleaseStringChars(text, chars);
    return out;
}

} // namespace engine
