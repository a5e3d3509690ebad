/*
 * Reads and writes a line-based text of timed input actions and plays such actions into an
 * InputSystem. ReadInputText loads the text up to a size cap, ParseInputScript turns it into
 * actions sorted by time plus a list of errors, and WriteInputScript turns actions back into text.
 * InputPlayer::Advance queues what has come due and carries drags on over several calls. Action
 * coordinates are reference pixels from the top-left corner, y downwards, and become screen pixels
 * only when played.
 */
#include "platform/input/InputScript.h"

#include "platform/input/InputSystem.h"
#include "platform/render/Screen.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <istream>
#include <optional>
#include <sstream>

namespace engine {
namespace {

// Accepts a word only when all of it is one finite number: "1.5" passes, "1.5s" leaves p short of
// the end, and "inf" parses but fails isfinite. from_chars ignores the locale, so the decimal sign
// is a point everywhere.
std::optional<double> Number(const std::string& word) {
    double v = 0;
    const char* end = word.data() + word.size();
    auto [p, ec] = std::from_chars(word.data(), end, v);
    if (ec != std::errc() || p != end || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::string Trim(std::string_view s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    return std::string(s);
}

// Parses one non-empty line; returns the problem, or empty when it is good.
std::string ParseLine(const std::string& raw, InputAction& a) {
    // On a problem, `a` may already be partly filled, so the caller must drop it. Missing words
    // stay empty: "at 2" alone gets as far as the "no action" answer below.
    std::istringstream in(raw);
    std::string at, time, verb;
    in >> at >> time >> verb;
    if (at != "at") return "expected \"at SECONDS ACTION ...\", got \"" + raw + "\"";
    const auto t = Number(time);
    if (!t) return "\"" + time + "\" is not a time in seconds";
    if (*t < 0) return "time " + time + " is negative";
    if (*t > kMaxInputSeconds) return "time " + time + " is past 1000000000 seconds";
    a.at = *t;
    std::vector<std::string> args;
    for (std::string w; in >> w;) args.push_back(w);
    // The first `points` numbers are coordinates.
    auto numbers = [&](std::size_t n, std::vector<double>& out, std::size_t points = 2) -> std::string {
        if (args.size() != n) return verb + " takes " + std::to_string(n) + " numbers, got " + std::to_string(args.size());
        for (const auto& w : args) {
            const auto v = Number(w);
            if (!v) return "\"" + w + "\" is not a number";
            // out.size() is the index of the number being read. A drag passes points = 4, so its
            // fifth number, the seconds, skips the pixel limit and is checked on its own.
            if (out.size() < points && std::abs(*v) > kMaxInputPixels) return "\"" + w + "\" is more than 1000000 pixels from the screen";
            out.push_back(*v);
        }
        return {};
    };
    std::vector<double> v;
    if (verb == "tap") {
        if (auto e = numbers(2, v); !e.empty()) return e;
        a.kind = InputAction::Kind::Tap;
        a.from = a.to = {static_cast<float>(v[0]), static_cast<float>(v[1])};
    } else if (verb == "drag") {
        if (auto e = numbers(5, v, 4); !e.empty()) return e + " (from x y, to x y, seconds)";
        if (v[4] < 0) return "drag seconds must not be negative";
        if (v[4] > kMaxInputSeconds) return "drag seconds must not pass 1000000000";
        a.kind = InputAction::Kind::Drag;
        a.from = {static_cast<float>(v[0]), static_cast<float>(v[1])};
        a.to = {static_cast<float>(v[2]), static_cast<float>(v[3])};
        a.seconds = v[4];
    } else if (verb == "down" || verb == "move" || verb == "up") {
        if (auto e = numbers(2, v); !e.empty()) return e;
        a.kind = verb == "down" ? InputAction::Kind::Down : verb == "move" ? InputAction::Kind::Move : InputAction::Kind::Up;
        a.from = a.to = {static_cast<float>(v[0]), static_cast<float>(v[1])};
    } else if (verb == "click") {
        // Object names may hold blanks ("Item (Clone)"): the name is the rest of the line.
        if (args.empty()) return "click takes an object name";
        a.kind = InputAction::Kind::Click;
        // Only "at" and a valid number come before the verb, so the first "click" in the line is
        // the verb even when the object's name contains that word. Taking the raw text instead of
        // args keeps runs of blanks inside the name.
        a.text = Trim(std::string_view(raw).substr(raw.find("click") + 5));
    } else if (verb == "type") {
        // The text is the rest of the line after one blank, exactly.
        const auto pos = raw.find("type");
        std::string rest = raw.substr(pos + 4);
        // With two blanks after "type", the second belongs to the text. Text made only of blanks
        // is therefore allowed.
        if (!rest.empty() && rest.front() == ' ') rest.erase(rest.begin());
        while (!rest.empty() && (rest.back() == '\r' || rest.back() == '\n')) rest.pop_back();
        if (rest.empty()) return "type needs the text to type";
        a.kind = InputAction::Kind::Type;
        a.text = rest;
    } else if (verb == "key") {
        if (args.size() != 1) return "key takes one key name";
        a.kind = InputAction::Kind::Key;
        a.key = KeyFromName(args[0]);
        if (a.key == Key::None) return "unknown key \"" + args[0] + "\" (Escape, Backspace, Delete, Left, Right, Home, End, Return, Tab, Space)";
        // Keeps the word as the script spelled it; playing and writing go by a.key.
        a.text = args[0];
    } else if (verb.empty()) {
        return "no action after the time";
    } else {
        return "unknown action \"" + verb + "\" (tap, drag, click, type, key, down, move, up)";
    }
    return {};
}

}  // namespace

// Returns false when the input is larger than the cap; text then holds the first
// kMaxInputFileBytes bytes, possibly cut in the middle of a line.
bool ReadInputText(std::istream& in, std::string& text) {
    text.clear();
    char buffer[1 << 16];
    // One byte past the cap tells a file of exactly the cap from a larger one.
    while (text.size() <= kMaxInputFileBytes) {
        const std::size_t want = std::min(sizeof buffer, kMaxInputFileBytes + 1 - text.size());
        in.read(buffer, static_cast<std::streamsize>(want));
        const auto got = in.gcount();
        // The last read may fail for want of bytes and still deliver some, so the count ends the
        // loop, not the stream's state.
        if (got <= 0) break;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    if (text.size() <= kMaxInputFileBytes) return true;
    text.resize(kMaxInputFileBytes);
    return false;
}

// A bad line costs only itself: it adds an error with its number, and the lines after it are still
// parsed. The caller must look at errors as well as actions.
InputScriptParse ParseInputScript(std::string_view text) {
    InputScriptParse out;
    int number = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        // Counted before any line is skipped, so blank, comment and overlong lines keep the
        // numbers in step with the text.
        ++number;
        start = end + 1;
        if (line.size() > kMaxInputLineBytes) {
            out.errors.push_back("line " + std::to_string(number) + ": longer than 65536 bytes, the most an input line may hold");
            if (end == text.size()) break;
            continue;
        }
        const std::string trimmed = Trim(line);
        // A '#' opens a comment only as the first character after leading blanks; "at 1 type #a"
        // types "#a".
        if (trimmed.empty() || trimmed.front() == '#') {
            if (end == text.size()) break;
            continue;
        }
        InputAction a;
        a.line = number;
        // Starts again from the line instead of `trimmed`, because trailing blanks are part of
        // what "type" enters. Only carriage returns are cut from the end.
        std::string l(line);
        while (!l.empty() && l.back() == '\r') l.pop_back();
        // Leading blanks do not matter; the typed text keeps its own.
        l.erase(0, l.find_first_not_of(" \t"));
        if (const std::string problem = ParseLine(l, a); !problem.empty())
            out.errors.push_back("line " + std::to_string(number) + ": " + problem);
        else
            out.actions.push_back(std::move(a));
        if (end == text.size()) break;
    }
    // Lines may come in any time order. The sort is stable, so actions with equal times play in
    // the order of their lines.
    std::stable_sort(out.actions.begin(), out.actions.end(), [](const InputAction& x, const InputAction& y) { return x.at < y.at; });
    return out;
}

namespace {

// The same scale a 1080 x 1920 canvas gets, so reference pixels land on the same UI.
float ReferenceScale() {
    const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    const float lw = std::log2(w / 1080.0f), lh = std::log2(h / 1920.0f);
    // The mean of the two logarithms gives the geometric mean of the two ratios. At 2160 x 1920
    // the ratios are 2 and 1, the logarithms 1 and 0, and the scale is 2 to the power 0.5, about
    // 1.41.
    return std::exp2((lw + lh) * 0.5f);
}

// to_chars writes the shortest text that reads back as the same value of type T. Passing floats as
// floats matters: 0.1f gives "0.1", but widened to double first it would give a long tail of
// digits.
template <class T>
std::string Shortest(T v) {
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

std::string Point(Vector2 p) { return Shortest(p.x) + " " + Shortest(p.y); }

}  // namespace

// Flips y as well as scaling, since screen y runs up from the bottom. At 1080 x 1920 the scale is
// 1, and (100, 200) becomes (100, 1720). ScreenToReference is the exact reverse, apart from
// rounding.
Vector2 InputPlayer::ReferenceToScreen(Vector2 r) {
    const float s = ReferenceScale();
    return {r.x * s, static_cast<float>(Screen::Height()) - r.y * s};
}

Vector2 InputPlayer::ScreenToReference(Vector2 p) {
    const float s = ReferenceScale();
    return {p.x / s, (static_cast<float>(Screen::Height()) - p.y) / s};
}

// KeyFromName must accept each name given here, or a written script would not parse again; a new
// Key needs an entry in both.
std::string KeyName(Key key) {
    switch (key) {
        case Key::None: return {};
        case Key::Escape: return "Escape";
        case Key::Backspace: return "Backspace";
        case Key::Delete: return "Delete";
        case Key::Left: return "Left";
        case Key::Right: return "Right";
        case Key::Home: return "Home";
        case Key::End: return "End";
        case Key::Return: return "Return";
        case Key::Tab: return "Tab";
        case Key::Space: return "Space";
        case Key::Up: return "Up";
        case Key::Down: return "Down";
        case Key::Paste: return "Paste";
    }
    return {};
}

// Keeps the order given and does not sort. An action that cannot be put on one line is left out
// without notice.
std::string WriteInputScript(const std::vector<InputAction>& actions) {
    std::string out;
    for (const InputAction& a : actions) {
        std::string line = "at " + Shortest(a.at) + " ";
        switch (a.kind) {
            case InputAction::Kind::Tap: line += "tap " + Point(a.from); break;
            case InputAction::Kind::Drag: line += "drag " + Point(a.from) + " " + Point(a.to) + " " + Shortest(a.seconds); break;
            case InputAction::Kind::Click:
                // `continue` goes to the next action of the outer loop, so the line begun above is
                // dropped. A newline in the name would split it into two script lines.
                if (a.text.empty() || a.text.find('\n') != std::string::npos) continue;
                line += "click " + a.text;
                break;
            case InputAction::Kind::Type:
                // A carriage return is refused as well, since parsing strips it from the end of a
                // line and the text would not come back the same.
                if (a.text.empty() || a.text.find('\n') != std::string::npos || a.text.find('\r') != std::string::npos) continue;
                line += "type " + a.text;
                break;
            case InputAction::Kind::Key:
                if (a.key == Key::None) continue;
                line += "key " + KeyName(a.key);
                break;
            case InputAction::Kind::Down: line += "down " + Point(a.from); break;
            case InputAction::Kind::Move: line += "move " + Point(a.from); break;
            case InputAction::Kind::Up: line += "up " + Point(a.from); break;
        }
        out += line;
        out += '\n';
    }
    return out;
}

// The search starts at next_, so an action whose time has passed lands among those still to play
// and goes out with the next Advance. upper_bound puts it behind actions of equal time, so ties
// play in the order they were added.
void InputPlayer::Add(InputAction action) {
    // Never before what has already played: the past cannot be changed, only caught up with.
    const auto at = std::upper_bound(actions_.begin() + static_cast<std::ptrdiff_t>(next_), actions_.end(), action.at,
                                     [](double t, const InputAction& a) { return t < a.at; });
    actions_.insert(at, std::move(action));
}

double InputPlayer::EndTime() const {
    double end = 0.0;
    // Every action is examined because an early drag can outlast later ones: a drag at 1 lasting 5
    // seconds ends at 6, after a tap at 4.
    for (const auto& a : actions_) end = std::max(end, a.at + a.seconds);
    return end;
}

// Only queues events; they take effect when the InputSystem next runs ProcessInput. Call it with
// the current time once per frame, since each call moves a drag by one step.
void InputPlayer::Advance(double time, InputSystem& input) {
    // Drags already under way move on (or end) before new actions start.
    for (auto it = drags_.begin(); it != drags_.end();) {
        const InputAction& a = it->action;
        // The pointer reaches the end while still held, and lets go in the frame after.
        if (it->atEnd) {
            input.QueuePointerUp(ReferenceToScreen(a.to));
            // erase returns the following drag, so this branch must not advance the iterator
            // again.
            it = drags_.erase(it);
            continue;
        }
        // For a drag at 2 lasting 4 seconds, time 3 gives 0.25, so x from 100 to 300 stands at
        // 150. The clamp stops a late frame from overshooting, and a drag of 0 seconds goes
        // straight to its end without dividing by zero.
        const double f = a.seconds > 0 ? std::clamp((time - a.at) / a.seconds, 0.0, 1.0) : 1.0;
        input.QueuePointerMove(ReferenceToScreen(a.from + (a.to - a.from) * static_cast<float>(f)));
        it->atEnd = f >= 1.0;
        ++it;
    }
    // Half a frame of slack, so "at 1.5" lands on the frame ending at 1.5 despite rounding.
    const double due = time + 1e-9;
    // Relies on actions_ being in time order, as it stops at the first one not yet due. After a
    // long frame all overdue actions are queued in this one call.
    while (next_ < actions_.size() && actions_[next_].at <= due) {
        const InputAction& a = actions_[next_++];
        switch (a.kind) {
            case InputAction::Kind::Tap:
                input.QueuePointerDown(ReferenceToScreen(a.from));
                // Queued together with the press, but ProcessInput applies one button change per
                // frame, so the release shows a frame later.
                input.QueuePointerUp(ReferenceToScreen(a.from));
                break;
            case InputAction::Kind::Drag:
                input.QueuePointerDown(ReferenceToScreen(a.from));
                // The loop over drags has already run, so the first move comes with the next call.
                // Even a drag of 0 seconds takes three calls: press, move to the end, release.
                drags_.push_back({a, false});
                break;
            case InputAction::Kind::Click: input.QueueClick(a.text, a.line); break;
            case InputAction::Kind::Type: input.QueueText(a.text); break;
            case InputAction::Kind::Key: input.QueueKey(a.key); break;
            case InputAction::Kind::Down: input.QueuePointerDown(ReferenceToScreen(a.from)); break;
            case InputAction::Kind::Move: input.QueuePointerMove(ReferenceToScreen(a.from)); break;
            case InputAction::Kind::Up: input.QueuePointerUp(ReferenceToScreen(a.from)); break;
        }
    }
}

}  // namespace engine
