#pragma once

#include <jni.h>

// The native functions the host's Java classes call. Each copies its arguments and hands the
// work to the engine's main thread, where the game's objects live.
extern "C" {
JNIEXPORT void JNICALL Java_com_brisvelutil_iabgoogle_IABPlugin_onServiceStarted(JNIEnv* env,
                                                                                 jclass cls);
JNIEXPORT void JNICALL Java_com_brisvelutil_iabgoogle_IABPlugin_onPurchaseSucceed(
    JNIEnv* env, jclass cls, jstring productId);
JNIEXPORT void JNICALL Java_com_brisvelutil_iabgoogle_IABPlugin_onPurchaseFail(JNIEnv* env,
                                                                               jclass cls);
JNIEXPORT void JNICALL Java_com_brisvelutil_iabgoogle_IABPlugin_onTransactionStart(JNIEnv* env,
                                                                                   jclass cls);
JNIEXPORT void JNICALL Java_com_brisvelutil_iabgoogle_IABPlugin_onTransactionEnd(JNIEnv* env,
                                                                                 jclass cls);
JNIEXPORT void JNICALL Java_com_brisvelutil_iabgoogle_IABPlugin_onItemData(
    JNIEnv* env, jclass cls, jstring productId, jstring text1, jstring text2, jstring text3,
    jint number);
JNIEXPORT void JNICALL Java_com_brisvelutil_gamehelper_GoogleGameHelper_onSignInCallBack(
    JNIEnv* env, jclass cls, jint resultCode);
}
