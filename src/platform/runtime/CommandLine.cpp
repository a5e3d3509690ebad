/*
 * Turns the argument strings into a RunOptions or one error message, and builds the help text.
 * Both jobs read the same process-wide list of registered extra options, so what is added there
 * shows up in the help and is accepted by the parser alike. Parsing walks the arguments once from
 * left to right, stopping at the first bad one, and checks combinations of options only after that
 * walk. When the error is not empty the options may be half filled, so a caller has to look at the
 * error first.
 */
#include "platform/runtime/CommandLine.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <utility>

namespace engine {
namespace {

// The list is a function-local static, built on first use, so an option can be registered even
// from another file's static initializer without depending on initialization order.
std::vector<CommandLine::Extra>& Extras() {
    static std::vector<CommandLine::Extra> e;
    return e;
}

// Succeeds only if the whole string is the number: from_chars skips no leading spaces and takes no
// plus sign, and the end check turns down trailing text, so "12x" fails although 12 was read. A
// value too large for T fails as well.
template <class T>
bool ParseNumber(const std::string& s, T& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end;
}

}  // namespace

// Must not be called from an option's handler: Parse is looping over this vector then, and
// push_back may move its elements.
void CommandLine::AddOption(Extra option) { Extras().push_back(std::move(option)); }
void CommandLine::ClearOptions() { Extras().clear(); }

std::string CommandLine::Help() {
    struct Line {
        const char* group;
        const char* left;
        const char* help;
    };
    // This table only feeds the help. A new built-in option needs a row here and a branch in
    // Parse, as nothing ties the two together.
    static constexpr Line kBuiltIn[] = {
        {"playing", "--help", "show this text"},
        {"playing", "--version", "show the version"},
        {"playing", "--save-dir DIR", "keep the save (save.db), the cloud copy and the log here instead of the user folder"},
        {"playing", "--list-saves", "list the earlier copies of the save kept in its history/ folder: number, time, kind, level, coins"},
        {"playing", "--restore-save N", "bring back copy N of --list-saves (the save it replaces is kept as a copy first)"},
        {"playing", "--export-save FILE", "write the whole pet to FILE, to keep or to carry to another device"},
        {"playing", "--import-save FILE", "replace the save with the pet in FILE (made by --export-save or the settings' Export)"},
        {"playing", "--verbose", "write the debug log to the terminal too (it always goes to log.txt)"},
        {"testing", "--headless", "no window, no sound device: for tests and automation"},
        {"testing", "--seconds S", "run S seconds (headless: of simulated time at 60 frames per second)"},
        {"testing", "--frames N", "run N frames"},
        {"testing", "--input FILE", "play the actions of FILE (see docs/controls.md)"},
        {"testing", "--now ISO-TIME", "start the clock at this local time, e.g. 2024-01-01T10:00:00"},
        {"testing", "--seed N", "seed the random numbers"},
        {"testing", "--scene INDEX", "start in the scene of this build index (default 0)"},
        {"testing", "--screenshot FILE", "write a PNG of a frame (with --at SECONDS; default: the last frame)"},
        {"testing", "--at SECONDS", "when to take the screenshot"},
        {"testing", "--dump-save", "print every stored key as key TAB type TAB value (after the run, if any)"},
    };
    // Pads the left part to 23 columns so the help texts line up: "  --help" is 8 characters and
    // gets 15 spaces. A left part of 23 or more gets a single space instead, so the two never run
    // together.
    auto row = [](std::string left, const std::string& help) {
        left = "  " + left;
        if (left.size() < 23) left.resize(23, ' ');
        else left += ' ';
        return left + help + "\n";
    };
    std::string h = "Usage: turtle-pet [options]\n";
    const std::pair<const char*, const char*> groups[] = {
        {"playing", "Playing"}, {"testing", "Testing and automation"}, {"cloud", "Cloud"}};
    for (const auto& [group, title] : groups) {
        std::string body;
        for (const Line& l : kBuiltIn)
            if (std::string_view(l.group) == group) body += row(l.left, l.help);
        // An extra whose group is neither "testing" nor "cloud" is listed under "playing", so a
        // misspelt group cannot drop it from the help.
        for (const Extra& e : Extras())
            if ((e.group == "testing" || e.group == "cloud" ? e.group : std::string("playing")) == group) body += row(e.name + (e.value.empty() ? "" : " " + e.value), e.help);
        // A heading without rows is left out. No built-in row belongs to "cloud", so that heading
        // appears only once such an extra is registered.
        if (!body.empty()) h += std::string("\n") + title + ":\n" + body;
    }
    return h;
}

CommandLine::Result CommandLine::Parse(const std::vector<std::string>& args) {
    Result r;
    RunOptions& o = r.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the value and moves i onto it, so the loop's own step then
        // passes over it. An empty value is refused, which lets an empty string in RunOptions mean
        // that the option was not given.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                r.error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--dump-save") {
            o.dumpSave = true;
        } else if (a == "--save-dir") {
            if (!value(o.saveDir)) return r;
        } else if (a == "--list-saves") {
            o.listSaves = true;
        } else if (a == "--export-save") {
            if (!value(o.exportSave)) return r;
        } else if (a == "--import-save") {
            if (!value(o.importSave)) return r;
        } else if (a == "--restore-save") {
            long n = 0;
            if (!value(v)) return r;
            if (!ParseNumber(v, n) || n < 1) {
                r.error = "--restore-save needs the number of a copy that --list-saves shows, not \"" + v + "\"";
                return r;
            }
            o.restoreSave = n;
        } else if (a == "--input") {
            if (!value(o.inputFile)) return r;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return r;
        } else if (a == "--seconds" || a == "--at") {
            double d = 0;
            if (!value(v)) return r;
            // from_chars also reads "inf" and "nan" as doubles, and nan would slip past both d < 0
            // and the upper limit, hence the isfinite test.
            if (!ParseNumber(v, d) || !std::isfinite(d) || d < 0) {
                r.error = a + " needs a number of seconds, not \"" + v + "\"";
                return r;
            }
            if (d > kMaxSeconds) {
                r.error = a + " takes at most 1000000000 seconds, not \"" + v + "\"";
                return r;
            }
            (a == "--seconds" ? o.seconds : o.screenshotAt) = d;
        } else if (a == "--frames") {
            long n = 0;
            if (!value(v)) return r;
            // Tells a number that is too large from text that is no number, since ParseNumber
            // fails for both. "99999999999999999999" is all digits and gets the message about the
            // limit; "12x" gets the one about a whole number, and so does "0", which reads well
            // but is below 1.
            const bool digits = v.find_first_not_of("0123456789") == std::string::npos;
            const bool read = ParseNumber(v, n);
            if (digits && (!read || n > kMaxFrames)) {  // more than a long holds, or than the cap
                r.error = "--frames takes at most 60000000000 frames, not \"" + v + "\"";
                return r;
            }
            if (!read || n < 1) {
                r.error = "--frames needs a whole number of at least 1, not \"" + v + "\"";
                return r;
            }
            o.frames = n;
        } else if (a == "--seed") {
            std::uint64_t n = 0;
            if (!value(v)) return r;
            // For an unsigned type from_chars accepts no minus sign, so "-1" is an error and does
            // not wrap round to a huge seed.
            if (!ParseNumber(v, n)) {
                r.error = "--seed needs a whole number, not \"" + v + "\"";
                return r;
            }
            o.seed = n;
        } else if (a == "--scene") {
            int n = 0;
            if (!value(v)) return r;
            if (!ParseNumber(v, n) || n < 0) {
                r.error = "--scene needs a build index, not \"" + v + "\"";
                return r;
            }
            o.scene = n;
        } else if (a == "--now") {
            if (!value(v)) return r;
            o.now = DateTime::ParseIso(v);
            if (!o.now) {
                r.error = "--now needs a time like 2024-01-01T10:00:00, not \"" + v + "\"";
                return r;
            }
        } else {
            // Reached only when no built-in name matched, so an extra that shares a built-in's
            // name never has its handler run.
            bool known = false;
            for (const Extra& e : Extras()) {
                if (e.name != a) continue;
                known = true;
                std::string ev;
                if (!e.value.empty() && !value(ev)) return r;
                if (!e.handler) continue;
                // The handler runs in the middle of the walk, with an empty string for a switch.
                // An error in a later argument does not undo what it did.
                if (std::string problem = e.handler(ev); !problem.empty()) {
                    r.error = std::move(problem);
                    return r;
                }
            }
            if (!known) {
                r.error = "unknown option " + a;
                return r;
            }
        }
    }
    // These checks wait until the walk is over so that the order of the options does not matter.
    // Being optionals, --seconds 0 still counts as given. If several checks fail, the last message
    // replaces the earlier ones.
    if (o.seconds && o.frames) r.error = "give --seconds or --frames, not both";
    if (int(o.listSaves) + int(o.restoreSave.has_value()) + int(!o.exportSave.empty()) + int(!o.importSave.empty()) > 1)
        r.error = "give one of --list-saves, --restore-save, --export-save and --import-save at a time";
    if (o.screenshotAt && o.screenshot.empty()) r.error = "--at needs --screenshot";
    return r;
}

}  // namespace engine
