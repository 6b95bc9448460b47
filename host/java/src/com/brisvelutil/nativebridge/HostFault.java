package com.brisvelutil.nativebridge;

import java.util.Arrays;

/**
 * A careless host, for trying the native side against one: while the system property
 * "m3.host.throw" is "true", every stand-in method the game calls throws an unchecked
 * exception whose message holds the call's arguments (service keys among them), as a real
 * host's failing SDK call may.
 */
public final class HostFault {
    private HostFault() {}

    public static void check(String method, Object... arguments) {
        if ("true".equals(System.getProperty("m3.host.throw"))) {
            throw new IllegalStateException(method + " failed for " + Arrays.toString(arguments));
        }
    }
}
