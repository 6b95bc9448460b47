package com.brisvelutil.ads;

import com.brisvelutil.nativebridge.HostFault;
import com.brisvelutil.nativebridge.HostLog;

/**
 * The first ad network, as a desktop stand-in: the banner is logged and remembered, so the
 * desktop host draws a placeholder where the phone shows the banner; full-screen ads are
 * refused.
 */
public final class AdmobBridge {
    private static boolean initialized;
    private static volatile String bannerPosition = "";

    private AdmobBridge() {}

    /** Unit ids are service settings: they are checked for presence, never logged. */
    public static void init(String bannerUnitId, String fullscreenUnitId) {
        HostFault.check("AdmobBridge.init", bannerUnitId, fullscreenUnitId);
        initialized = true;
        HostLog.info("AdmobBridge: init (banner unit " + (bannerUnitId.isEmpty() ? "missing" : "set")
                + ", full-screen unit " + (fullscreenUnitId.isEmpty() ? "missing" : "set") + ")");
    }

    public static void showBanner(String position, String unused) {
        HostFault.check("AdmobBridge.showBanner", position, unused);
        HostLog.info("AdmobBridge: banner at " + position + (initialized ? "" : " (not initialised)"));
        if (initialized) {
            bannerPosition = position.equals("TOP") ? "TOP" : "BOTTOM";
        }
    }

    /** Where the banner shows: "BOTTOM", "TOP", or "" while none was asked for (desktop host). */
    public static String shownBanner() {
        return bannerPosition;
    }

    public static boolean showFullscreenAd() {
        HostFault.check("AdmobBridge.showFullscreenAd");
        HostLog.info("AdmobBridge: no full-screen ads on the desktop");
        return false;
    }
}
