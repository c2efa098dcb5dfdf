package org.railblade.test;

import java.util.ArrayList;
import java.util.List;
import org.railblade.host.GameHost;

/**
 * A stand-in host activity: every placement, availability and page method the game calls, one that
 * throws ({@code Explode}) and none named {@code Vanish}. It records each call; availability requests are
 * answered from a plain Java thread, as an activity's ad or web callbacks would be.
 */
public class TestActivity {
    private static final List<String> calls = new ArrayList<>();
    private static final List<Thread> answering = new ArrayList<>();

    private static synchronized void record(String call) {
        calls.add(call);
    }

    /** The calls so far, one per line, and forgets them. */
    public static synchronized String takeCalls() {
        String all = String.join("\n", calls);
        calls.clear();
        return all;
    }

    /** Sends a message from a new plain thread. */
    public static void answer(String object, String method, String value) {
        Thread t = new Thread(() -> GameHost.sendMessage(object, method, value));
        synchronized (answering) {
            answering.add(t);
        }
        t.start();
    }

    /** Waits until every answer so far has been sent. */
    public static void joinAnswers() throws InterruptedException {
        List<Thread> all;
        synchronized (answering) {
            all = new ArrayList<>(answering);
            answering.clear();
        }
        for (Thread t : all) {
            t.join();
        }
    }

    private void availability(String name, String object, String method, String value, String answer) {
        record(name + "(" + object + "," + method + "," + value + ")");
        answer(object, method, answer);
    }

    public void ShowStart() {
        record("ShowStart()");
    }

    public boolean ShowSkinShop() {
        record("ShowSkinShop()");
        return true;
    }

    public void Show30sYS() {
        record("Show30sYS()");
    }

    public void ShowSign() {
        record("ShowSign()");
    }

    public void ShowWinAndlose() {
        record("ShowWinAndlose()");
    }

    public boolean ShowVideo_ChangeSkin() {
        record("ShowVideo_ChangeSkin()");
        return true;
    }

    public void ShowVideo_OpenSingleBox() {
        record("ShowVideo_OpenSingleBox()");
    }

    public void ShowVideo_SkipLevel() {
        record("ShowVideo_SkipLevel()");
    }

    public void ShowVideo_AddKeys() {
        record("ShowVideo_AddKeys()");
    }

    public boolean ShowVideo_TrySkin() {
        record("ShowVideo_TrySkin()");
        return true;
    }

    public void ShowVideo_ClaimSkin() {
        record("ShowVideo_ClaimSkin()");
    }

    public void ShowVideo_GoToNextLevel() {
        record("ShowVideo_GoToNextLevel()");
    }

    public void ShowVideo_KeepSkin() {
        record("ShowVideo_KeepSkin()");
    }

    public boolean ShowVideo_OpenThreeBoxs() {
        record("ShowVideo_OpenThreeBoxs()");
        return true;
    }

    public void ShowVideo_Sign() {
        record("ShowVideo_Sign()");
    }

    public void ShowVideo_AddReward() {
        record("ShowVideo_AddReward()");
    }

    public void SetEmail(String object, String method, String value) {
        availability("SetEmail", object, method, value, "kefu");
    }

    public void SetMoreGame(String object, String method, String value) {
        availability("SetMoreGame", object, method, value, "1");
    }

    public void SetPolicy(String object, String method, String value) {
        availability("SetPolicy", object, method, value, "1");
    }

    public void SetZhuxiao(String object, String method, String value) {
        availability("SetZhuxiao", object, method, value, "-1");
    }

    public void MoreGame() {
        record("MoreGame()");
    }

    public void Policy() {
        record("Policy()");
    }

    public void Zhuxiao() {
        record("Zhuxiao()");
    }

    public void Explode() {
        record("Explode()");
        throw new IllegalStateException("the host method failed");
    }
}
