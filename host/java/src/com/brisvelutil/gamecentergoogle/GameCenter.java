package com.brisvelutil.gamecentergoogle;

import com.brisvelutil.gamehelper.GoogleGameHelper;
import com.brisvelutil.nativebridge.HostFault;
import com.brisvelutil.nativebridge.HostLog;
import java.util.ArrayList;
import java.util.List;

/**
 * Game services (sign-in, achievements, leaderboards), as a desktop stand-in. Sign-in succeeds
 * at once unless the system property "m3.signin.result" gives another result code; the result
 * goes to the native sign-in call-back. Every call is recorded for the developer and tests.
 */
public final class GameCenter {
    private static final List<String> calls = new ArrayList<>();
    private static boolean signedIn;

    private GameCenter() {}

    public static synchronized void signIn() {
        record("signIn");
        int code = Integer.getInteger("m3.signin.result", GoogleGameHelper.RESULT_OK);
        signedIn = code == GoogleGameHelper.RESULT_OK;
        GoogleGameHelper.onSignInCallBack(code);
    }

    public static synchronized void signOut() {
        record("signOut");
        signedIn = false;
    }

    public static synchronized boolean isSignedIn() {
        record("isSignedIn");
        return signedIn;
    }

    public static synchronized void clearAllAchievements() {
        record("clearAllAchievements");
    }

    public static synchronized void clearAllScores() {
        record("clearAllScores");
    }

    public static synchronized boolean showAchievements(String id) {
        record("showAchievements " + id);
        return signedIn;
    }

    public static synchronized boolean showScores(String id) {
        record("showScores " + id);
        return signedIn;
    }

    public static synchronized void postAchievement(String id, int value) {
        record("postAchievement " + id + " " + value);
    }

    public static synchronized void postScore(String id, int value) {
        record("postScore " + id + " " + value);
    }

    /** The calls made since the last time this was asked, separated by ";". */
    public static synchronized String takeCalls() {
        String joined = String.join(";", calls);
        calls.clear();
        return joined;
    }

    private static void record(String call) {
        HostFault.check("GameCenter." + call);
        calls.add(call);
        HostLog.info("GameCenter: " + call);
    }
}
