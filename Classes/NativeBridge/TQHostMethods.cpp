/*
 * Lists the Java methods shared with the host as one table of class, name and JNI signature. The
 * constants hold the strings that several rows use, and tqHostMethods() returns the whole table.
 * Callers such as TQGameCenter pass their own class and method names, so a method renamed there
 * has to be renamed here too.
 */
#include "Classes/NativeBridge/TQHostMethods.h"

namespace {
const char* const kNative = "com/brisvelutil/nativebridge/NativeBridge";
const char* const kAdmob = "com/brisvelutil/ads/AdmobBridge";
const char* const kChartboost = "com/brisvelutil/ads/ChartboostBridge";
const char* const kBilling = "com/brisvelutil/iabgoogle/IABPlugin";
const char* const kGameCenter = "com/brisvelutil/gamecentergoogle/GameCenter";
const char* const kGameHelper = "com/brisvelutil/gamehelper/GoogleGameHelper";

const char* const kVoid = "()V";
const char* const kBool = "()Z";
const char* const kString = "()Ljava/lang/String;";
const char* const kTwoStrings = "(Ljava/lang/String;Ljava/lang/String;)V";
const char* const kStringToBool = "(Ljava/lang/String;)Z";
const char* const kStringInt = "(Ljava/lang/String;I)V";
} // namespace

const std::vector<TQHostMethod>& tqHostMethods() {
    // Built on the first call and then kept, so the returned reference stays valid for later
    // calls. Rows with false are calls into Java, rows with true are call-backs from it.
    static const std::vector<TQHostMethod> methods = {
        {kNative, "copyShareImgToSDcard", kString, false},
        {kNative, "getChannel", kString, false},
        {kNative, "RateGame", kVoid, false},
        {kNative, "Vibrate", kVoid, false},
        {kAdmob, "init", kTwoStrings, false},
        {kAdmob, "showBanner", kTwoStrings, false},
        {kAdmob, "showFullscreenAd", kBool, false},
        {kChartboost, "init", kTwoStrings, false},
        {kChartboost, "showFullscreenAd", kBool, false},
        {kChartboost, "showRewardVedioAd", kVoid, false},
        {kBilling, "initialize", kTwoStrings, false},
        {kBilling, "isInitialized", kBool, false},
        {kBilling, "purchase", "(Ljava/lang/String;Z)V", false},
        {kBilling, "shutdown", kVoid, false},
        {kGameCenter, "signIn", kVoid, false},
        {kGameCenter, "signOut", kVoid, false},
        {kGameCenter, "clearAllAchievements", kVoid, false},
        {kGameCenter, "clearAllScores", kVoid, false},
        {kGameCenter, "isSignedIn", kBool, false},
        {kGameCenter, "showAchievements", kStringToBool, false},
        {kGameCenter, "showScores", kStringToBool, false},
        {kGameCenter, "postAchievement", kStringInt, false},
        {kGameCenter, "postScore", kStringInt, false},
        {kBilling, "onServiceStarted", kVoid, true},
        {kBilling, "onPurchaseSucceed", "(Ljava/lang/String;)V", true},
        {kBilling, "onPurchaseFail", kVoid, true},
        {kBilling, "onTransactionStart", kVoid, true},
        {kBilling, "onTransactionEnd", kVoid, true},
        {kBilling, "onItemData",
         "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V", true},
        {kGameHelper, "onSignInCallBack", "(I)V", true},
    };
    return methods;
}
