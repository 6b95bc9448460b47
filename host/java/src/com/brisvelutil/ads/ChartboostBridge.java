package com.brisvelutil.ads;

import com.brisvelutil.nativebridge.HostFault;
import com.brisvelutil.nativebridge.HostLog;

/** The second ad network, as a desktop stand-in: full-screen ads are refused, videos only logged. */
public final class ChartboostBridge {
    private ChartboostBridge() {}

    /** The app id and signature are service settings: never logged. */
    public static void init(String appId, String appSignature) {
        HostFault.check("ChartboostBridge.init", appId, appSignature);
        HostLog.info("ChartboostBridge: init");
    }

    public static boolean showFullscreenAd() {
        HostFault.check("ChartboostBridge.showFullscreenAd");
        HostLog.info("ChartboostBridge: no full-screen ads on the desktop");
        return false;
    }

    public static void showRewardVedioAd() {
        HostFault.check("ChartboostBridge.showRewardVedioAd");
        HostLog.info("ChartboostBridge: no rewarded videos on the desktop");
    }
}
