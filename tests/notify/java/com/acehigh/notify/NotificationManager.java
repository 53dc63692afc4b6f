package com.acehigh.notify;

import java.util.ArrayList;
import java.util.List;

// Stand-in for the notification plugin's manager class: the same static
// methods, each recording its call with the Java type of every argument.
public final class NotificationManager {
    private static final List<String> calls = new ArrayList<>();

    private NotificationManager() {}

    private static String v(int i) { return "int " + i; }
    private static String v(long l) { return "long " + l; }
    private static String v(String s) { return s == null ? "String null" : "String \"" + s + "\""; }

    private static String v(long[] a) {
        if (a == null) return "long[] null";
        StringBuilder b = new StringBuilder("long[] {");
        for (int k = 0; k < a.length; ++k) b.append(k == 0 ? "" : ",").append(a[k]);
        return b.append("}").toString();
    }

    private static String v(ArrayList<NotificationAction> list) {
        if (list == null) return "ArrayList null";
        StringBuilder b = new StringBuilder("ArrayList [");
        for (int k = 0; k < list.size(); ++k) b.append(k == 0 ? "" : "; ").append(list.get(k));
        return b.append("]").toString();
    }

    private static void record(String method, String... args) {
        calls.add(method + "(" + String.join(", ", args) + ")");
    }

    public static void SetNotification(int id, long delayMs, String title, String message, String ticker, int sound,
            String soundName, int vibrate, int lights, String bigIcon, String smallIcon, int bgColor, String bundle,
            String channel, ArrayList<NotificationAction> actions) {
        record("SetNotification", v(id), v(delayMs), v(title), v(message), v(ticker), v(sound), v(soundName),
                v(vibrate), v(lights), v(bigIcon), v(smallIcon), v(bgColor), v(bundle), v(channel), v(actions));
    }

    public static void SetRepeatingNotification(int id, long delayMs, String title, String message, String ticker,
            long repeatMs, int sound, String soundName, int vibrate, int lights, String bigIcon, String smallIcon,
            int bgColor, String bundle, String channel, ArrayList<NotificationAction> actions) {
        record("SetRepeatingNotification", v(id), v(delayMs), v(title), v(message), v(ticker), v(repeatMs), v(sound),
                v(soundName), v(vibrate), v(lights), v(bigIcon), v(smallIcon), v(bgColor), v(bundle), v(channel),
                v(actions));
    }

    public static void CancelPendingNotification(int id) {
        record("CancelPendingNotification", v(id));
    }

    public static void ClearShowingNotifications() {
        record("ClearShowingNotifications");
    }

    public static void CreateChannel(String identifier, String name, String description, int importance,
            String soundName, int enableLights, int lightColor, int vibrate, long[] vibrationPattern, String bundle) {
        record("CreateChannel", v(identifier), v(name), v(description), v(importance), v(soundName), v(enableLights),
                v(lightColor), v(vibrate), v(vibrationPattern), v(bundle));
    }

    // For the tests: the calls since the last take, one per line.
    public static String TakeCalls() {
        String all = String.join("\n", calls);
        calls.clear();
        return all;
    }
}
