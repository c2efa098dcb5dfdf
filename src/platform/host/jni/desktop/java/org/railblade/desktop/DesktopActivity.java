package org.railblade.desktop;

import java.util.Arrays;
import java.util.List;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.TimeUnit;
import org.railblade.host.GameHost;

/**
 * The host activity of the desktop's Java VM: every placement, availability and page method the game
 * calls, as the phone's activity offers them. Each call is printed on one line of stderr ("activity: ").
 * Like the phone's, it does its work on a thread of its own (the phone's UI thread): reward videos
 * complete there after {@code railblade.videoMillis} milliseconds and availability requests are answered
 * from there, with {@code railblade.supportUser} for the e-mail and "-1" for the requests named in
 * {@code railblade.unavailable} (comma-separated).
 */
public final class DesktopActivity {
    private final ExecutorService ui =
            Executors.newSingleThreadExecutor(
                    r -> {
                        Thread t = new Thread(r, "desktop-activity-ui");
                        t.setDaemon(true);
                        return t;
                    });
    private final long videoMillis = Long.getLong("railblade.videoMillis", 200L);
    private final String supportUser = System.getProperty("railblade.supportUser", "support");
    private final List<String> unavailable =
            Arrays.asList(System.getProperty("railblade.unavailable", "").split(","));

    private DesktopActivity() {}

    /** Makes the activity and gives it to the game's bridge. */
    public static void install() {
        GameHost.setActivity(new DesktopActivity());
    }

    private static void print(String call) {
        System.err.println("activity: " + call);
    }

    private void interstitial(String name) {
        print(name + "()");
    }

    private void rewardVideo(String name) {
        print(name + "()");
        ui.execute(
                () -> {
                    try {
                        TimeUnit.MILLISECONDS.sleep(videoMillis);
                    } catch (InterruptedException e) {
                        Thread.currentThread().interrupt();
                        return;
                    }
                    print(name + " watched: Video_CallBack");
                    GameHost.sendMessage("ADManager", "Video_CallBack", "");
                });
    }

    private void availability(String name, String object, String method, String value, String yes) {
        print(name + "(" + object + "," + method + "," + value + ")");
        final String answer = unavailable.contains(name) ? "-1" : yes;
        ui.execute(() -> GameHost.sendMessage(object, method, answer));
    }

    public void ShowStart() { interstitial("ShowStart"); }
    public void ShowSkinShop() { interstitial("ShowSkinShop"); }
    public void Show30sYS() { interstitial("Show30sYS"); }
    public void ShowSign() { interstitial("ShowSign"); }
    public void ShowWinAndlose() { interstitial("ShowWinAndlose"); }

    public void ShowVideo_ChangeSkin() { rewardVideo("ShowVideo_ChangeSkin"); }
    public void ShowVideo_OpenSingleBox() { rewardVideo("ShowVideo_OpenSingleBox"); }
    public void ShowVideo_SkipLevel() { rewardVideo("ShowVideo_SkipLevel"); }
    public void ShowVideo_AddKeys() { rewardVideo("ShowVideo_AddKeys"); }
    public void ShowVideo_TrySkin() { rewardVideo("ShowVideo_TrySkin"); }
    public void ShowVideo_ClaimSkin() { rewardVideo("ShowVideo_ClaimSkin"); }
    public void ShowVideo_GoToNextLevel() { rewardVideo("ShowVideo_GoToNextLevel"); }
    public void ShowVideo_KeepSkin() { rewardVideo("ShowVideo_KeepSkin"); }
    public void ShowVideo_OpenThreeBoxs() { rewardVideo("ShowVideo_OpenThreeBoxs"); }
    public void ShowVideo_Sign() { rewardVideo("ShowVideo_Sign"); }
    public void ShowVideo_AddReward() { rewardVideo("ShowVideo_AddReward"); }

    public void SetEmail(String object, String method, String value) {
        availability("SetEmail", object, method, value, supportUser);
    }

    public void SetMoreGame(String object, String method, String value) {
        availability("SetMoreGame", object, method, value, "1");
    }

    public void SetPolicy(String object, String method, String value) {
        availability("SetPolicy", object, method, value, "1");
    }

    public void SetZhuxiao(String object, String method, String value) {
        availability("SetZhuxiao", object, method, value, "1");
    }

    public void MoreGame() { print("MoreGame()"); }
    public void Policy() { print("Policy()"); }
    public void Zhuxiao() { print("Zhuxiao()"); }
}
