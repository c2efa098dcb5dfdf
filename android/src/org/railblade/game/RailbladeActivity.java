package org.railblade.game;

import android.content.Intent;
import android.net.Uri;
import android.os.Bundle;
import org.libsdl.app.SDLActivity;
import org.railblade.host.GameHost;

/**
 * The host activity: SDL's activity running the game (libmain.so's SDL_main), and the methods the game
 * calls by name through {@link GameHost}. The game calls them on its own thread (SDL's); each posts its
 * work to the UI thread, where ad SDKs and pages must be driven, and answers with
 * {@link GameHost#sendMessage} from there.
 *
 * <p>No ad SDK is wired in: interstitials show nothing and a reward video counts as watched at once. An ad
 * SDK's integration replaces {@link #showInterstitial} and {@link #showRewardVideo}, and sends
 * {@code Video_CallBack} from its "reward earned" callback only.
 */
public class RailbladeActivity extends SDLActivity {
    @Override
    protected String[] getLibraries() {
        return new String[] {"SDL2", "SDL2_mixer", "main"};
    }

    /** The game's command line: its store in the app's private files folder. */
    @Override
    protected String[] getArguments() {
        return new String[] {"--store", getFilesDir().getAbsolutePath() + "/railblade.db"};
    }

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        GameHost.setActivity(this);
        super.onCreate(savedInstanceState);
    }

    @Override
    protected void onDestroy() {
        GameHost.setActivity(null);
        super.onDestroy();
    }

    private void showInterstitial(String placement) {
        runOnUiThread(() -> {});
    }

    private void showRewardVideo(String placement) {
        runOnUiThread(() -> GameHost.sendMessage("ADManager", "Video_CallBack", ""));
    }

    private void answer(String object, String method, String value) {
        runOnUiThread(() -> GameHost.sendMessage(object, method, value.isEmpty() ? "-1" : value));
    }

    private void open(int url) {
        final String page = getString(url);
        if (page.isEmpty()) return;
        runOnUiThread(() -> startActivity(new Intent(Intent.ACTION_VIEW, Uri.parse(page))));
    }

    public void ShowStart() { showInterstitial("ShowStart"); }
    public void ShowSkinShop() { showInterstitial("ShowSkinShop"); }
    public void Show30sYS() { showInterstitial("Show30sYS"); }
    public void ShowSign() { showInterstitial("ShowSign"); }
    public void ShowWinAndlose() { showInterstitial("ShowWinAndlose"); }

    public void ShowVideo_ChangeSkin() { showRewardVideo("ShowVideo_ChangeSkin"); }
    public void ShowVideo_OpenSingleBox() { showRewardVideo("ShowVideo_OpenSingleBox"); }
    public void ShowVideo_SkipLevel() { showRewardVideo("ShowVideo_SkipLevel"); }
    public void ShowVideo_AddKeys() { showRewardVideo("ShowVideo_AddKeys"); }
    public void ShowVideo_TrySkin() { showRewardVideo("ShowVideo_TrySkin"); }
    public void ShowVideo_ClaimSkin() { showRewardVideo("ShowVideo_ClaimSkin"); }
    public void ShowVideo_GoToNextLevel() { showRewardVideo("ShowVideo_GoToNextLevel"); }
    public void ShowVideo_KeepSkin() { showRewardVideo("ShowVideo_KeepSkin"); }
    public void ShowVideo_OpenThreeBoxs() { showRewardVideo("ShowVideo_OpenThreeBoxs"); }
    public void ShowVideo_Sign() { showRewardVideo("ShowVideo_Sign"); }
    public void ShowVideo_AddReward() { showRewardVideo("ShowVideo_AddReward"); }

    public void SetEmail(String object, String method, String value) {
        answer(object, method, getString(R.string.support_user));
    }

    public void SetMoreGame(String object, String method, String value) {
        answer(object, method, getString(R.string.more_games_url).isEmpty() ? "" : "1");
    }

    public void SetPolicy(String object, String method, String value) {
        answer(object, method, getString(R.string.policy_url).isEmpty() ? "" : "1");
    }

    public void SetZhuxiao(String object, String method, String value) {
        answer(object, method, getString(R.string.account_deletion_url).isEmpty() ? "" : "1");
    }

    public void MoreGame() { open(R.string.more_games_url); }
    public void Policy() { open(R.string.policy_url); }
    public void Zhuxiao() { open(R.string.account_deletion_url); }
}
