/*
 * Brings billing and sign-in events from the host's Java classes into the game. The billing
 * functions convert their arguments on the calling thread and pass a closure to toManager, which
 * ties it to the store session open at that moment and checks the session again on the main
 * thread. The sign-in result takes a shorter way, through onMainThread straight to TQGameCenter.
 * registerNatives binds these same functions by name and signature, so a change to a function's
 * parameters has to be made in its table entry as well.
 */
#include "Classes/NativeBridge/TQNativeCallbacks.h"

#include "Classes/NativeBridge/Payment/Manager.h"
#include "Classes/NativeBridge/TQGameCenter.h"
#include "Classes/NativeBridge/TQNativeBridge.h"
#include "Classes/NativeBridge/TQServiceAssert.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/jni/JniHelper.h"
#include "engine/scheduler/Scheduler.h"

#include <functional>
#include <string>

namespace {

// The work runs after the Java call may have returned, so a closure must own what it uses: no
// JNIEnv, no jstring and no reference to a local variable.
void onMainThread(std::function<void()> work) {
    engine::Director::getInstance()->getScheduler()->performFunctionInMainThread(std::move(work));
}

// Takes a store event as it arrives on the host's thread. The work is bound there and then to
// the registered manager and its open service session, and runs on the main thread only if
// that session is still open; an event that finds no manager, or a service not started, is
// dropped. Every drop is one line in the log, written on the main thread.
void toManager(const char* eventName, std::function<void(TQPayment::Manager&)> event) {
    // The session is read once, on the host's thread, and copied into the closure. Reading it on
    // the main thread instead could tie an old event to a service that was started later.
    const TQPayment::StoreSession session = TQPayment::Backend::currentSession();
    if (!session.manager) {
        // Only the pointer eventName is captured, so callers have to pass text that outlives the
        // call, as the string literals below do.
        onMainThread([eventName] {
            TQ_SERVICE_ASSERT(
                false,
                (std::string("store event without a payment manager: ") + eventName).c_str());
        });
        return;
    }
    // A manager exists, but id 0 marks a service that is not started, so there is no session the
    // event could belong to.
    if (session.id == 0) {
        onMainThread([eventName] {
            engine::log("[Payment] store event dropped, the service is not started: %s", eventName);
        });
        return;
    }
    onMainThread([session, eventName, event = std::move(event)] {
        // The manager is looked up afresh instead of keeping a pointer from arrival. If an event
        // arrived in session 3 and that session has closed since, managerOf gives null and the
        // event is logged and dropped.
        if (TQPayment::Manager* manager = TQPayment::Backend::managerOf(session)) {
            event(*manager);
        } else {
            engine::log("[Payment] store event dropped, the service stopped before it was "
                        "delivered: %s",
                        eventName);
        }
    });
}

// Binds count methods to one Java class and tells whether all went in. The class reference is
// needed only during the binding and is released afterwards.
bool registerClass(JNIEnv* env, const char* className, const JNINativeMethod* methods, int count) {
    jclass cls = env->FindClass(className);
    if (!cls) {
        // FindClass throws when the class is missing. Clearing that lets registerNatives go on to
        // the next class.
        env->ExceptionClear();
        return false;
    }
    const bool ok = env->RegisterNatives(cls, methods, count) == JNI_OK;
    // A name or signature the class does not declare makes RegisterNatives throw as well. The
    // result is already kept in ok, so clearing the exception does not lose the failure.
    engine::JniHelper::clearException(env, "RegisterNatives");
    env->DeleteLocalRef(cls);
    return ok;
}

} // namespace

extern "C" {

JNIEXPORT void JNICALL Java_com_brisvelutil_iabgoogle_IABPlugin_onServiceStarted(JNIEnv*, jclass) {
    toManager("service started", [](TQPayment::Manager& manager) { manager.onServiceStarted(); });
}

JNIEXPORT void JNICALL
Java_com_brisvelutil_iabgoogle_IABPlugin_onPurchaseSucceed(JNIEnv* env, jclass, jstring productId) {
    // The jstring is a local reference, valid only on this thread and during this call, so its
    // text is copied before the work is posted.
    std::string id = TQNativeBridge::jstringTostr(env, productId);
    toManager("purchase succeeded",
              [id](TQPayment::Manager& manager) { manager.onPurchaseSucceed(id); });
}

JNIEXPORT void JNICALL Java_com_brisvelutil_iabgoogle_IABPlugin_onPurchaseFail(JNIEnv*, jclass) {
    toManager("purchase failed", [](TQPayment::Manager& manager) { manager.onPurchaseFail(); });
}

JNIEXPORT void JNICALL Java_com_brisvelutil_iabgoogle_IABPlugin_onTransactionStart(JNIEnv*,
                                                                                   jclass) {
    toManager("transaction start",
              [](TQPayment::Manager& manager) { manager.onTransactionStart(); });
}

JNIEXPORT void JNICALL Java_com_brisvelutil_iabgoogle_IABPlugin_onTransactionEnd(JNIEnv*, jclass) {
    toManager("transaction end", [](TQPayment::Manager& manager) { manager.onTransactionEnd(); });
}

JNIEXPORT void JNICALL Java_com_brisvelutil_iabgoogle_IABPlugin_onItemData(
    JNIEnv* env, jclass, jstring productId, jstring text1, jstring text2, jstring text3,
    jint number) {
    // All four strings are converted here for the same reason, and reach the manager in the order
    // Java passed them. A null one arrives as "".
    std::string id = TQNativeBridge::jstringTostr(env, productId);
    std::string first = TQNativeBridge::jstringTostr(env, text1);
    std::string second = TQNativeBridge::jstringTostr(env, text2);
    std::string third = TQNativeBridge::jstringTostr(env, text3);
    const int value = static_cast<int>(number);
    toManager("item data", [id, first, second, third, value](TQPayment::Manager& manager) {
        manager.onItemData(id, first, second, third, value);
    });
}

JNIEXPORT void JNICALL Java_com_brisvelutil_gamehelper_GoogleGameHelper_onSignInCallBack(
    JNIEnv*, jclass, jint resultCode) {
    const int code = static_cast<int>(resultCode);
    // No store session is involved, so the code is delivered without a session check.
    onMainThread([code] { TQGameCenter::getInstance()->onSignInResult(code); });
}

} // extern "C"

bool TQNativeBridge::registerNatives() {
    JNIEnv* env = engine::JniHelper::getEnv();
    if (!env) {
        return false;
    }
    // JNINativeMethod's fields are not const in older headers.
    auto text = [](const char* value) { return const_cast<char*>(value); };
    const JNINativeMethod billing[] = {
        {text("onServiceStarted"), text("()V"),
         reinterpret_cast<void*>(&Java_com_brisvelutil_iabgoogle_IABPlugin_onServiceStarted)},
        {text("onPurchaseSucceed"), text("(Ljava/lang/String;)V"),
         reinterpret_cast<void*>(&Java_com_brisvelutil_iabgoogle_IABPlugin_onPurchaseSucceed)},
        {text("onPurchaseFail"), text("()V"),
         reinterpret_cast<void*>(&Java_com_brisvelutil_iabgoogle_IABPlugin_onPurchaseFail)},
        {text("onTransactionStart"), text("()V"),
         reinterpret_cast<void*>(&Java_com_brisvelutil_iabgoogle_IABPlugin_onTransactionStart)},
        {text("onTransactionEnd"), text("()V"),
         reinterpret_cast<void*>(&Java_com_brisvelutil_iabgoogle_IABPlugin_onTransactionEnd)},
        {text("onItemData"),
         text("(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V"),
         reinterpret_cast<void*>(&Java_com_brisvelutil_iabgoogle_IABPlugin_onItemData)},
    };
    const JNINativeMethod signIn[] = {
        {text("onSignInCallBack"), text("(I)V"),
         reinterpret_cast<void*>(
             &Java_com_brisvelutil_gamehelper_GoogleGameHelper_onSignInCallBack)},
    };
    // The two results are kept apart so that the second class is tried even when the first fails.
    // A false return can thus leave one of the classes bound.
    const bool billingOk = registerClass(env, "com/brisvelutil/iabgoogle/IABPlugin", billing,
                                         sizeof(billing) / sizeof(billing[0]));
    const bool signInOk = registerClass(env, "com/brisvelutil/gamehelper/GoogleGameHelper", signIn,
                                        sizeof(signIn) / sizeof(signIn[0]));
    if (!billingOk || !signInOk) {
        engine::log("[NativeBridge] cannot bind the host's native call-backs");
    }
    return billingOk && signInOk;
}
