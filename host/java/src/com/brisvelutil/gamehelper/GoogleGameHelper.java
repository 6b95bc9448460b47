package com.brisvelutil.gamehelper;

/** Carries the game-services sign-in result to the native side. */
public final class GoogleGameHelper {
    /** The result code of a successful sign-in (the platform's "OK" activity result). */
    public static final int RESULT_OK = -1;
    /** The result code of a cancelled sign-in. */
    public static final int RESULT_CANCELED = 0;

    private GoogleGameHelper() {}

    public static native void onSignInCallBack(int resultCode);
}
