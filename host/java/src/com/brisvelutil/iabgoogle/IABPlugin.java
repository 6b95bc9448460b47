package com.brisvelutil.iabgoogle;

import com.brisvelutil.nativebridge.HostFault;
import com.brisvelutil.nativebridge.HostLog;
import java.awt.AWTError;
import java.awt.GraphicsEnvironment;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;
import java.util.concurrent.TimeUnit;
import javax.swing.JOptionPane;
import javax.swing.SwingUtilities;

/**
 * The store's billing plug-in, as a desktop stand-in: a simulated store that reports its events
 * through the native call-backs from its own thread, as the real billing service does. The
 * native side hands each event to the game's main thread.
 *
 * <p>The outcome of a purchase is "succeed" unless the system property "m3.iab.result" (or,
 * without it, the environment variable M3_IAB_RESULT) says "fail" or "cancel". With "ask" the
 * store's own dialog asks for each purchase (Buy, Fail, Cancel), as a phone's store sheet does;
 * without a display, or when the dialog is closed, the purchase is cancelled.
 *
 * <p>The game credits every success it hears of, also for a product it did not ask for in this
 * run (the store reports pending and restored purchases that way). So a host reports each
 * purchase exactly once: a real host consumes the purchase with the billing library (its
 * consume call for the purchase token) and calls onPurchaseSucceed only once the consumption
 * is confirmed; an unconsumed purchase is reported again at the next start. This stand-in has
 * nothing to consume and reports each purchase once, right after it.
 */
public final class IABPlugin {
    private static final ExecutorService events = Executors.newSingleThreadExecutor(runnable -> {
        Thread thread = new Thread(runnable, "iab-events");
        thread.setDaemon(true);
        return thread;
    });

    private static volatile boolean initialized;
    private static volatile String productIds = "";
    private static volatile String publicKey = "";

    private IABPlugin() {}

    /** Starts billing with the products as a JSON array of ids and the store's public key. */
    public static void initialize(String productIdsJson, String storePublicKey) {
        HostFault.check("IABPlugin.initialize", productIdsJson, storePublicKey);
        productIds = productIdsJson;
        publicKey = storePublicKey;
        initialized = true;
        HostLog.info("IABPlugin: initialize " + productIdsJson
                + (storePublicKey.isEmpty() ? " (no public key)" : ""));
        events.execute(IABPlugin::onServiceStarted);
    }

    public static boolean isInitialized() {
        HostFault.check("IABPlugin.isInitialized");
        return initialized;
    }

    public static void purchase(String productId, boolean consumable) {
        HostFault.check("IABPlugin.purchase", productId, consumable);
        final String outcome = outcome();
        final boolean known = initialized && productIds.contains("\"" + productId + "\"");
        HostLog.info("IABPlugin: purchase " + productId + (consumable ? " (consumable)" : "")
                + " -> " + (known ? outcome : "unknown product"));
        events.execute(() -> {
            onTransactionStart();
            final String answer = known && outcome.equals("ask") ? ask(productId) : outcome;
            if (known && answer.equals("succeed")) {
                onPurchaseSucceed(productId);
            } else {
                onPurchaseFail();
            }
            onTransactionEnd();
        });
    }

    public static void shutdown() {
        HostFault.check("IABPlugin.shutdown");
        initialized = false;
        HostLog.info("IABPlugin: shutdown");
    }

    /**
     * Reports a success for a purchase the game did not start in this run, from the store's
     * thread, as a store reports a pending or restored purchase (for tests and the developer;
     * the id is passed on as it is, whatever it holds).
     */
    public static void reportRestoredPurchase(String productId) {
        events.execute(() -> onPurchaseSucceed(productId));
    }

    /** The product list last handed to initialize (for tests and the developer). */
    public static String lastProductIds() {
        return productIds;
    }

    /** The public key last handed to initialize (for tests; never logged). */
    public static String lastPublicKey() {
        return publicKey;
    }

    /** Waits until every event reported so far has been delivered; false on time-out. */
    public static boolean drainEvents(long timeoutMs) {
        try {
            Future<?> marker = events.submit(() -> {});
            marker.get(timeoutMs, TimeUnit.MILLISECONDS);
            return true;
        } catch (Exception e) {
            return false;
        }
    }

    /** The player's answer from the store's dialog: "succeed", "fail" or "cancel". */
    private static String ask(String productId) {
        if (GraphicsEnvironment.isHeadless()) {
            HostLog.info("IABPlugin: no display for the purchase dialog; cancelled");
            return "cancel";
        }
        final String[] choices = {"Buy", "Fail", "Cancel"};
        final int[] chosen = {JOptionPane.CLOSED_OPTION};
        try {
            SwingUtilities.invokeAndWait(() -> chosen[0] = JOptionPane.showOptionDialog(null,
                    "Buy " + productId + "?", "Store", JOptionPane.DEFAULT_OPTION,
                    JOptionPane.QUESTION_MESSAGE, null, choices, choices[0]));
        } catch (Exception | LinkageError | AWTError e) {
            // No usable window system (a headless Java runtime under a display, say).
            HostLog.info("IABPlugin: the purchase dialog failed (" + e.getClass().getName()
                    + "); cancelled");
            return "cancel";
        }
        final String answer = chosen[0] == 0 ? "succeed" : chosen[0] == 1 ? "fail" : "cancel";
        HostLog.info("IABPlugin: the player answered " + answer);
        return answer;
    }

    private static String outcome() {
        String value = System.getProperty("m3.iab.result");
        if (value == null) {
            value = System.getenv("M3_IAB_RESULT");
        }
        if (value == null || value.isEmpty()) {
            return "succeed";
        }
        return value;
    }

    private static native void onServiceStarted();

    private static native void onPurchaseSucceed(String productId);

    private static native void onPurchaseFail();

    private static native void onTransactionStart();

    private static native void onTransactionEnd();

    private static native void onItemData(
            String productId, String text1, String text2, String text3, int number);
}
