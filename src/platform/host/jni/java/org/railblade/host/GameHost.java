package org.railblade.host;

/**
 * The game's side of the host activity. The activity registers itself with {@link #setActivity} when it
 * is created; the game finds it through {@link #currentActivity} and calls its public methods by name with
 * string arguments. The activity answers with {@link #sendMessage}, from any thread: the message reaches
 * the named scene object's method at the start of the game's next frame.
 */
public final class GameHost {
    private static volatile Object activity;

    private GameHost() {}

    public static void setActivity(Object current) {
        activity = current;
    }

    public static Object currentActivity() {
        return activity;
    }

    /** Registered by the game's native code when its host bridge starts. */
    public static native void sendMessage(String object, String method, String value);
}
