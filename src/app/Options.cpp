/*
 * Turns the command line into an Options value, or into a one-line error. A single pass over the
 * arguments fills the fields and checks each value by itself; the rules between options run after
 * it, so the order in which the user types them does not matter. The first fault ends parsing with
 * nullopt. The usage text is kept here too and has to be changed by hand along with the parser.
 */
#include "app/Options.h"

#include <charconv>

#include "platform/store/StorePath.h"

namespace rb {

namespace {
// Accepts the text only when from_chars consumes all of it: "60" passes, while "60x" stops at the
// x and fails. Empty text, leading spaces, a leading plus sign and values too large for T fail as
// well. The type of `out` therefore sets the range, and an unsigned T refuses a minus sign.
template <class T>
bool parseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}
}  // namespace

std::string usageText() {
    // The default store path is worked out on each call, so the text names the path for the user
    // running the program.
    return "usage: railblade [options]\n"
           "  (no option)            open the game window\n"
           "  --headless             run frames without a window\n"
           "  --driver               take automation commands as JSON lines on stdin (see docs/driver.md)\n"
           "  --autoplay             let the bot play\n"
           "  --store FILE           saved value store file (the window's default: " +
           defaultStorePath().string() +
           ";\n"
           "                         headless runs and replays keep their values in memory without it)\n"
           "  --assets DIR           asset folder (default: the built-in one)\n"
           "  --seed N               random seed (default: from the clock)\n"
           "  --clock \"YYYY-MM-DD HH:MM:SS\"  local time at start; it then advances with real frame time\n"
           "  --frames N             stop after N frames (headless default 3600; the window: until quit)\n"
           "  --fps N                headless: frames per second of simulated real time (default 60)\n"
           "  --frame-times N        with --autoplay: time N frames of the bot's run, log their percentiles\n"
           "                         (\"frame times: ...\") and stop (the window; the page plays on)\n"
           "  --screenshot FILE      write the frame after --frames frames as PNG (in the window, what the\n"
           "                         window shows after its last frame: --frames N or a --replay's end)\n"
           "  --record FILE          write the play (seed, clock, saved values, frame times, pointer, and\n"
           "                         with --driver the commands that change the game) to FILE\n"
           "  --replay FILE          play a recording back: the same game events and saved values\n"
           "                         (on an in-memory store unless --store names a new file)\n"
           "  --trace FILE           write every game event raised, and at the end the saved values, to "
           "FILE\n"
           "  --host sim|jni         the host activity: simulated (default), or a Java activity of ours in\n"
           "                         a Java VM started in this process, reached through JNI\n"
           "  --help                 this text\n"
           "\n"
           "controls (window):\n"
           "  tap or click           start the run, press the buttons\n"
           "  drag (mouse or finger) swing the sword\n"
           "  Esc                    quit\n"
           "  F12                    save a screenshot (railblade-<time>.png in the current folder)\n";
}

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    // A repeated option simply overwrites its field, so the last one wins.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Steps `i` onto the option's value, so the loop's own ++i then moves past it. With "--fps
        // 30" at indexes 0 and 1, `i` becomes 1 here and the loop goes on at 2. The next argument
        // is taken as it stands, even when it begins with dashes. The pointer refers into `args`,
        // and null means `error` is already set.
        auto value = [&](const char* what) -> const std::string* {
            if (i + 1 >= args.size()) {
                error = a + " needs " + what;
                return nullptr;
            }
            return &args[++i];
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--driver") {
            o.driver = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a later bad option still gives an error rather than
            // the help.
            o.help = true;
        } else if (a == "--store") {
            const auto* v = value("a file path");
            if (!v) return std::nullopt;
            o.store = *v;
        } else if (a == "--assets") {
            const auto* v = value("a folder");
            if (!v) return std::nullopt;
            o.assets = *v;
        } else if (a == "--host") {
            const auto* v = value("sim or jni");
            if (!v) return std::nullopt;
            // Both words are checked here because the choice below treats whatever is not "jni" as
            // the simulated host.
            if (*v != "sim" && *v != "jni") {
                error = "--host needs sim or jni, got \"" + *v + "\"";
                return std::nullopt;
            }
            o.host = *v == "jni" ? Options::Host::Jni : Options::Host::Sim;
        } else if (a == "--screenshot") {
            const auto* v = value("a PNG file path");
            if (!v) return std::nullopt;
            o.screenshot = *v;
        } else if (a == "--record" || a == "--replay" || a == "--trace") {
            // These three share one branch as they differ only in the field they fill, which is
            // picked by comparing the option again.
            const auto* v = value("a file path");
            if (!v) return std::nullopt;
            (a == "--record" ? o.record : a == "--replay" ? o.replay : o.trace) = *v;
        } else if (a == "--seed") {
            const auto* v = value("a number");
            std::uint64_t s = 0;
            if (!v) return std::nullopt;
            if (!parseNumber(*v, s)) {
                error = "--seed needs a non-negative integer, got \"" + *v + "\"";
                return std::nullopt;
            }
            o.seed = s;
        } else if (a == "--frames") {
            const auto* v = value("a number");
            long n = 0;
            if (!v) return std::nullopt;
            // Zero is allowed and differs from leaving the option out: the optional then holds 0,
            // and the screenshot rule below counts it as given.
            if (!parseNumber(*v, n) || n < 0) {
                error = "--frames needs a non-negative integer, got \"" + *v + "\"";
                return std::nullopt;
            }
            o.frames = n;
        } else if (a == "--frame-times") {
            const auto* v = value("a number");
            long n = 0;
            if (!v) return std::nullopt;
            // At least one frame is required, since percentiles need a sample.
            if (!parseNumber(*v, n) || n < 1) {
                error = "--frame-times needs a positive integer, got \"" + *v + "\"";
                return std::nullopt;
            }
            o.frameTimes = n;
        } else if (a == "--fps") {
            const auto* v = value("a number");
            int n = 0;
            if (!v) return std::nullopt;
            // The lower bound also keeps zero away from code that turns the rate into a frame
            // duration.
            if (!parseNumber(*v, n) || n < 1 || n > 1000) {
                error = "--fps needs an integer from 1 to 1000, got \"" + *v + "\"";
                return std::nullopt;
            }
            o.fps = n;
        } else if (a == "--clock") {
            const auto* v = value("a date and time \"YYYY-MM-DD HH:MM:SS\"");
            if (!v) return std::nullopt;
            // An empty result from the parser is the failure signal, so the field is tested right
            // after it is assigned.
            o.clock = DateTime::parse(*v);
            if (!o.clock) {
                error = "--clock needs \"YYYY-MM-DD HH:MM:SS\", got \"" + *v + "\"";
                return std::nullopt;
            }
        } else {
            error = "unknown option \"" + a + "\" (see --help)";
            return std::nullopt;
        }
    }
    // Has to come before the rules below: the screenshot rule reads `headless`, and a --driver run
    // must count as headless there.
    if (o.driver) o.headless = true;
    if (!o.replay.empty() && o.driver) {
        error = "--replay plays the recorded driver commands itself: run it without --driver";
        return std::nullopt;
    }
    if (!o.record.empty() && !o.replay.empty()) {
        error = "--record and --replay: one at a time";
        return std::nullopt;
    }
    // Both are optionals, so the test is whether they were given at all: --seed 0 is refused here
    // just like --seed 7.
    if (!o.replay.empty() && (o.seed || o.clock)) {
        error = "--replay takes the seed and the clock from the recording";
        return std::nullopt;
    }
    if (o.host == Options::Host::Jni && (!o.replay.empty() || !o.record.empty())) {
        error = "--host jni answers on Java threads, at times no recording keeps: no --record or --replay";
        return std::nullopt;
    }
    if (o.frameTimes && !o.autoplay) {
        error = "--frame-times times the bot's run: it needs --autoplay";
        return std::nullopt;
    }
    // Only a window run with neither a frame count nor a replay is refused, because it goes on
    // until the user quits. "--screenshot a.png --frames 100" passes, and so does "--headless
    // --screenshot a.png".
    if (!o.screenshot.empty() && !o.headless && !o.frames && o.replay.empty()) {
        error =
            "--screenshot in the window needs --frames N or --replay to know its last frame (or press F12)";
        return std::nullopt;
    }
    return o;
}

}  // namespace rb
