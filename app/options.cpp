#include "app/options.h"

#include "engine/platform/datetime.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/prefs/preference_store.h"

namespace carryall {
namespace {

namespace fs = std::filesystem;

// Thrown for the first bad value; Parse turns it into the one line.
struct BadValue {
    // The message without the program's name, which `Parse` puts in front when printing.
    std::string message;
};

// Negative numbers are values, not options: "-5" and "-.5" give false, "--seed" and "-x" give
// true, and a lone "-" is too short to count. The cast is needed because `std::isdigit` is
// undefined for negative `char` values.
bool LooksLikeOption(std::string_view text) {
    return text.size() > 1 && text[0] == '-' && !std::isdigit(static_cast<unsigned char>(text[1])) &&
           text[1] != '.';
}

// Quotes at most 60 bytes of the text, so that a huge argument cannot swamp the one-line message.
std::string Quoted(std::string_view text) {
    if (text.empty()) return "nothing";
    return "\"" + std::string(text.substr(0, 60)) + (text.size() > 60 ? "...\"" : "\"");
}

// A value that is another option is the usual slip (`--data-dir --headless`): say so.
std::string Shown(std::string_view text) {
    return Quoted(text) + (LooksLikeOption(text) ? ", which is an option" : "");
}

// Decimal digits only: no sign, no spaces, no hexadecimal, nothing after.
uint64_t Whole(const char* option, std::string_view text, uint64_t min, uint64_t max) {
    uint64_t v = 0;
    // `from_chars` stops at the first character it cannot use, so the end has to be compared as
    // well: "1e3" reads as 1, stops at the "e" and is refused. A number too large for 64 bits is
    // reported through `ec`.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || v < min || v > max)
        throw BadValue{
            fmt::format("{} expects a whole number from {} to {}, got {}", option, min, max, Shown(text))};
    return v;
}

// Unlike `Whole`, this takes fractions and exponents: "1e3" is 1000. The decimal point is a dot in
// every locale. "inf" parses too, but fails against the finite maximum.
double Real(const char* option, std::string_view text, double min, double max) {
    double v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The negated test also refuses NaN.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !(v >= min && v <= max))
        throw BadValue{
            fmt::format("{} expects a number from {} to {}, got {}", option, min, max, Shown(text))};
    return v;
}

// Stricter than `LooksLikeOption`: any leading dash is refused, even before a digit. `--script -5`
// is therefore answered with the advice to write ./-5, but without calling it an option.
void Path(const char* option, const char* kind, const std::string& text) {
    if (text.empty() || text[0] == '-')
        throw BadValue{fmt::format("{} expects {}, got {}{}", option, kind, Shown(text),
                                   text.empty() ? "" : " (for one of that name write ./" + text + ")")};
}

// A file written at the end: refused now if it could never be written there.
void Output(const char* option, const std::string& text) {
    Path(option, "a file to write", text);
    // With an error code these queries return false instead of throwing, so a path that cannot be
    // examined counts as not being a folder.
    std::error_code ec;
    if (fs::is_directory(text, ec))
        throw BadValue{fmt::format("{} expects a file to write, got the folder {}", option, text)};
    // A bare name such as "shot.png" has an empty parent, meaning the current directory, and needs
    // no check.
    fs::path folder = fs::path(text).parent_path();
    if (!folder.empty() && !fs::is_directory(folder, ec))
        throw BadValue{fmt::format("{} {}: the folder {} does not exist", option, text, folder.string())};
}

// Two options naming one file would overwrite each other (or the script).
bool SameFile(const std::string& a, const std::string& b) {
    // Two existing files are compared by identity, which sees through symbolic and hard links. If
    // either is missing there is no identity to compare, so the paths are compared once the part
    // that exists is resolved and the dots are removed: /tmp/x and /tmp/a/../x match.
    std::error_code ec;
    if (fs::exists(a, ec) && fs::exists(b, ec)) {
        // Devices such as /dev/null take any number of writers.
        if (!fs::is_regular_file(a, ec)) return false;
        return fs::equivalent(a, b, ec);
    }
    return fs::weakly_canonical(a, ec) == fs::weakly_canonical(b, ec);
}

// A variable that is set but empty counts as unset. With no XDG_DATA_HOME and HOME=/home/u the
// result is /home/u/.local/share/carryall; the current directory is used only when neither is set.
std::string DefaultDataDir() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return (fs::path(x) / "carryall").string();
    if (const char* h = std::getenv("HOME"); h && *h) return (fs::path(h) / ".local/share/carryall").string();
    return (fs::current_path() / "carryall-data").string();
}

}  // namespace

std::optional<Options> Options::Parse(int argc, char** argv, int& exitCode) {
    CLI::App cli{"Carryall: carry stacks, serve customers, grow the place."};
    Options o;
    std::string frames, seconds, seed, speed;
    cli.add_flag("--headless", o.headless, "No window and no audio device");
    cli.add_option("--frames", frames, fmt::format("Stop after N frames (1 to {})", kMaxFrames))
        ->type_name("N");
    cli.add_option("--seconds", seconds,
                   fmt::format("Stop after T seconds of game time (0 to {})", kMaxSeconds))
        ->type_name("T");
    cli.add_option("--seed", seed, "Random seed (0 to 18446744073709551615)")->type_name("S");
    cli.add_option("--data-dir", o.dataDir, "Where saves, logs and events live")->type_name("DIR");
    cli.add_option("--content", o.contentDir, "Load content from this folder")->type_name("DIR");
    auto* script =
        cli.add_option("--script", o.script, "Replay input events from a JSON-lines file")->type_name("FILE");
    auto* autoplay =
        cli.add_flag("--autoplay", o.autoplay, "A bot plays through the same finger a person uses")->excludes(script);
    cli.add_option("--stand-still-after", o.standStillAfterHires,
                   "With --autoplay: the bot stops acting once N workers are hired (1 to 100)")
        ->type_name("N")
        ->check(CLI::Range(1, 100))
        ->needs(autoplay);
    cli.add_option("--record", o.record, "Record input events to a JSON-lines file")->type_name("FILE");
    cli.add_option("--dump-state", o.dumpState, "At exit, write the game state as JSON")->type_name("FILE");
    cli.add_option("--screenshot", o.screenshot, "At exit, write what the screen shows as PNG")
        ->type_name("FILE");
    cli.add_option("--profile", o.profile,
                   "At exit, write what the run cost as JSON: frame times, allocations per steady "
                   "frame, draw calls, memory, game seconds per wall second")
        ->type_name("FILE");
    cli.add_option("--gallery", o.gallery,
                   "Write screenshots of the moments that show the game (start, first unlock, customers "
                   "eating, hunting, workers, last unlock) into DIR; the run ends once all are taken")
        ->type_name("DIR");
    cli.add_option("--speed", speed, "A window plays X times faster (0.01 to 100; headless runs ignore it)")
        ->type_name("X");
    std::string now;
    cli.add_option("--now", now,
                   "Fix the local date and time the game reads, e.g. 2027-01-02T18:30:00 (reminders, daily "
                   "rotations)")
        ->type_name("TIME");
    auto* check = cli.add_option("--check-content", o.checkContent,
                                 "Load every scene, template and data asset (of DIR, default the built-in "
                                 "content), report every error and exit")
                      ->expected(0, 1)
                      ->type_name("[DIR]");
    cli.add_option("--format-content", o.formatContent,
                   "Rewrite the content of DIR (default the built-in content) in its canonical form and exit")
        ->expected(0, 1)
        ->type_name("[DIR]")
        ->excludes(check);
    // Left-over words are reported after the values, so that in `--seed
    // --frames 5` the message is about --seed.
    cli.allow_extras();
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        exitCode = cli.exit(e);
        return std::nullopt;
    } catch (const CLI::ParseError& e) {
        std::string message = e.what();
        // Plainer than the parser's count of values.
        for (const CLI::Option* option : cli.get_options())
            if (option->count() > 1) message = option->get_name() + " is given more than once";
        std::fprintf(stderr, "carryall: %s (see --help)\n", message.c_str());
        exitCode = kBadCommandLine;
        return std::nullopt;
    }

    // Given without a folder, they work on the built-in content.
    if (cli.count("--check-content") && !o.checkContent) o.checkContent = "";
    if (cli.count("--format-content") && !o.formatContent) o.formatContent = "";
    try {
        if (cli.count("--frames"))
            o.frames = static_cast<long long>(Whole("--frames", frames, 1, kMaxFrames));
        if (cli.count("--seconds")) o.seconds = Real("--seconds", seconds, 0, kMaxSeconds);
        if (cli.count("--seed")) o.seed = Whole("--seed", seed, 0, UINT64_MAX);
        if (cli.count("--speed")) o.speed = Real("--speed", speed, 0.01, 100);
        if (cli.count("--now")) {
            if (!engine::DateTime::Parse(now))
                throw BadValue{fmt::format("--now {} is not a local date and time like 2027-01-02T18:30:00",
                                           Quoted(now))};
            o.now = now;
        }
        if (cli.count("--data-dir"))
            Path("--data-dir", "a folder", o.dataDir);
        else
            o.dataDir = DefaultDataDir();
        if (cli.count("--content")) Path("--content", "a content folder", o.contentDir);
        if (cli.count("--script")) Path("--script", "an input script", o.script);
        if (cli.count("--gallery")) {
            Path("--gallery", "a folder for the screenshots", o.gallery);
            std::error_code ec;
            if (fs::exists(o.gallery, ec) && !fs::is_directory(o.gallery, ec))
                throw BadValue{fmt::format("--gallery expects a folder, got the file {}", o.gallery)};
            const fs::path parent = fs::path(o.gallery).parent_path();
            if (!parent.empty() && !fs::is_directory(parent, ec))
                throw BadValue{
                    fmt::format("--gallery {}: the folder {} does not exist", o.gallery, parent.string())};
        }
        std::vector<std::pair<const char*, const std::string*>> outputs;
        for (auto [option, value] :
             {std::pair{"--record", &o.record}, std::pair{"--dump-state", &o.dumpState},
              std::pair{"--screenshot", &o.screenshot}, std::pair{"--profile", &o.profile}}) {
            if (!cli.count(option)) continue;
            Output(option, *value);
            if (cli.count("--script") && SameFile(*value, o.script))
                throw BadValue{fmt::format("{} names the input script {}", option, o.script)};
            const fs::path store = fs::path(o.dataDir) / engine::PreferenceStore::kFileName;
            std::vector<std::string> storeFiles{store.string()};
            for (const char* suffix : engine::PreferenceStore::kSideFileSuffixes)
                storeFiles.push_back(store.string() + suffix);
            for (const std::string& name : storeFiles)
                if (SameFile(*value, name))
                    throw BadValue{fmt::format("{} {} would overwrite the saved game", option, *value)};
            if (SameFile(*value, (fs::path(o.dataDir) / kLogFile).string()))
                throw BadValue{fmt::format("{} {} would overwrite the log", option, *value)};
            for (auto& [other, otherValue] : outputs)
                if (SameFile(*value, *otherValue))
                    throw BadValue{fmt::format("{} and {} name the same file {}", other, option, *value)};
            outputs.emplace_back(option, value);
        }
        if (const std::vector<std::string> extra = cli.remaining(); !extra.empty()) {
            if (LooksLikeOption(extra[0]))
                throw BadValue{fmt::format("{} is not an option (see --help)", Quoted(extra[0]))};
            throw BadValue{fmt::format("{} is not expected: every value follows its option (see --help)",
                                       Quoted(extra[0]))};
        }
    } catch (const BadValue& e) {
        std::fprintf(stderr, "carryall: %s\n", e.message.c_str());
        exitCode = kBadCommandLine;
        return std::nullopt;
    }
    exitCode = 0;
    return o;
}

}  // namespace carryall
