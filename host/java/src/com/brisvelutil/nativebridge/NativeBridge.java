package com.brisvelutil.nativebridge;

import java.io.File;

/** Device services of the host application, as a desktop stand-in. */
public final class NativeBridge {
    private NativeBridge() {}

    /**
     * Path of the picture a shared win shows. On the desktop nothing needs copying: the path of
     * the shipped picture is returned, taken from the system property "m3.shareImage", else
     * "share.png" below "m3.assetDir"; "" when there is none.
     */
    public static String copyShareImgToSDcard() {
        HostFault.check("copyShareImgToSDcard");
        String image = System.getProperty("m3.shareImage", "");
        if (image.isEmpty()) {
            String assets = System.getProperty("m3.assetDir", "");
            if (!assets.isEmpty()) {
                image = new File(assets, "share.png").getPath();
            }
        }
        if (image.isEmpty() || !new File(image).isFile()) {
            HostLog.info("NativeBridge: no share picture");
            return "";
        }
        return image;
    }

    /** Distribution channel; "Desktop" unless the property "m3.channel" names another. */
    public static String getChannel() {
        HostFault.check("getChannel");
        return System.getProperty("m3.channel", "Desktop");
    }

    public static void RateGame() {
        HostFault.check("RateGame");
        HostLog.info("NativeBridge: rating opens the store page on a phone");
    }

    public static void Vibrate() {
        HostFault.check("Vibrate");
        HostLog.info("NativeBridge: vibrate");
    }
}
