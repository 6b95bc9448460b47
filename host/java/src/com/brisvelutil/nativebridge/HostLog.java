package com.brisvelutil.nativebridge;

/** One place for the stand-ins' log lines; they go to standard error beside the game's. */
public final class HostLog {
    private HostLog() {}

    public static void info(String message) {
        System.err.println("[host] " + message);
    }
}
