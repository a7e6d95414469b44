/*
 * Turns a script's text into a list of events, or into a message about the first line refused.
 * ParseReplayScript cuts comments, skips blank lines and checks the order of ticks; ParseLine
 * splits what is left into tokens, picks the verb and fills in the fields that verb uses. A reason
 * travels back as a string, empty meaning success, and gets its file and line in
 * ParseReplayScript. After a refusal outScript still holds the events of the lines before it.
 */
#include "app/replay/replay_script.h"

#include <algorithm>
#include <charconv>
#include <sstream>
#include <utility>

#include "core/platform_helpers.h"
#include "core/string_utils.h"
#include "platform/win32/window_hooks.h"

namespace Velto {

namespace {

// SDL's text events hold at most 31 bytes and a NUL.
constexpr std::size_t kMaxTextBytes = 31;
// What separates tokens, and all a blank line holds: the C locale's white space but the
// line feed, which ends the line.
constexpr char kBlank[] = " \t\r\v\f";

bool ParseInt(const std::string& token, int& out) {
    if (token.empty())
        return false;
    const char* first = token.data();
    const char* last = first + token.size();
    // std::from_chars accepts a minus but no plus, so a leading plus is skipped here. The whole
    // token must be used up: "+5" gives 5, while "+", "5x" and a number too large for an int are
    // refused.
    if (*first == '+')
        ++first;
    auto [end, error] = std::from_chars(first, last, out);
    return error == std::errc() && end == last && first != last;
}

bool IsValidUtf8(const std::string& text) {
    std::size_t at = 0;
    while (at < text.size()) {
        const auto lead = static_cast<unsigned char>(text[at]);
        int follow = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
        // A negative follow means a byte that cannot start a character. 0xC0 and 0xC1 could only
        // spell ASCII in two bytes, and leads above 0xF4 lie past U+10FFFF. The last test catches
        // a character cut off by the end: a lone C3 wants one more byte, and 0 + 1 >= 1 refuses it
        // before the loop would read beyond the text.
        if (follow < 0 || lead == 0xC0 || lead == 0xC1 || lead > 0xF4 || at + static_cast<std::size_t>(follow) >= text.size())
            return false;
        for (int i = 1; i <= follow; ++i)
            if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80)
                return false;
        at += static_cast<std::size_t>(follow) + 1;
    }
    return true;
}

std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> tokens;
    // When a token runs to the end of the text, at becomes npos; searching from there finds
    // nothing and ends the loop.
    for (std::size_t at = text.find_first_not_of(kBlank); at != std::string::npos;
         at = text.find_first_not_of(kBlank, at)) {
        const std::size_t end = text.find_first_of(kBlank, at);
        tokens.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
        at = end;
    }
    return tokens;
}

// The reason a line is refused; empty when it gives the event.
std::string ParseLine(const std::string& line, SReplayEvent& event) {
    // The line must hold at least one token, or tokens[0] does not exist. ParseReplayScript sees
    // to that by skipping lines made only of the same kBlank characters.
    const std::vector<std::string> tokens = Split(line);
    if (!ParseInt(tokens[0], event.tick) || event.tick < 0)
        return "malformed tick " + Quoted(tokens[0]);
    if (tokens.size() < 2)
        return "no verb after the tick";
    const std::string& verb = tokens[1];
    const std::size_t arguments = tokens.size() - 2;
    const auto count = [&](std::size_t wanted) -> std::string {
        if (arguments == wanted)
            return {};
        return Quoted(verb) + " takes " + std::to_string(wanted) + " argument" + (wanted == 1 ? "" : "s");
    };
    const auto number = [&](std::size_t index, int& out) -> std::string {
        return ParseInt(tokens[index], out) ? std::string() : "malformed number " + Quoted(tokens[index]);
    };
    std::string error;
    if (verb == "move") {
        event.verb = EReplayVerb::Move;
        // count has to come first: the || chain stops at the first error, so tokens[2] and
        // tokens[3] are read only when both exist. "5 move 10" has one argument and is refused
        // before any number is parsed. The other verbs keep the same order.
        if (!(error = count(2)).empty() || !(error = number(2, event.x)).empty() || !(error = number(3, event.y)).empty())
            return error;
    } else if (verb == "press" || verb == "release") {
        event.verb = verb == "press" ? EReplayVerb::Press : EReplayVerb::Release;
        if (!(error = count(3)).empty())
            return error;
        if (tokens[2] == "left")
            event.button = 1;
        else if (tokens[2] == "right")
            event.button = 3;
        else
            return "unknown button " + Quoted(tokens[2]) + " (left or right)";
        if (!(error = number(3, event.x)).empty() || !(error = number(4, event.y)).empty())
            return error;
    } else if (verb == "wheel") {
        event.verb = EReplayVerb::Wheel;
        if (!(error = count(1)).empty() || !(error = number(2, event.wheel)).empty())
            return error;
    } else if (verb == "key" || verb == "keyup") {
        event.verb = verb == "key" ? EReplayVerb::Key : EReplayVerb::KeyUp;
        if (!(error = count(1)).empty())
            return error;
        // Checked while parsing, so a wrong name is refused with its line number and not met later
        // when the events are played.
        if (!IsKnownKeyName(tokens[2].c_str()))
            return "unknown key name " + Quoted(tokens[2]);
        event.text = tokens[2];
    } else if (verb == "text") {
        event.verb = EReplayVerb::Text;
        // The rest of the line after one separator, spaces inside included.
        std::size_t at = line.find_first_not_of(kBlank);
        // The searches step over the tick and the verb in the raw line, since Split would lose the
        // spacing. In "5 text  a b " they stop at the first blank after the verb; cutting behind
        // it and trimming the end leaves " a b", with its leading space.
        at = line.find_first_of(kBlank, at);
        at = line.find_first_not_of(kBlank, at);
        at = line.find_first_of(kBlank, at);
        std::string text = at != std::string::npos ? line.substr(at + 1) : std::string();
        // For text of blanks alone the search returns npos, and adding 1 wraps to 0, so everything
        // is erased and the line is refused as empty. The trim also removes the carriage return of
        // a CRLF line end.
        text.erase(std::min(text.size(), text.find_last_not_of(kBlank) + 1));
        if (text.empty())
            return "\"text\" takes the text to type";
        if (!IsValidUtf8(text) || text.size() > kMaxTextBytes)
            return "malformed text (UTF-8 of at most 31 bytes)";
        event.text = text;
    } else if (verb == "capture") {
        event.verb = EReplayVerb::Capture;
        if (!(error = count(1)).empty())
            return error;
        // The replay program makes a file name of this by adding ".png" inside its output folder,
        // so it has to be a single path component.
        if (!IsSafePathComponent(tokens[2]))
            return "bad capture name " + Quoted(tokens[2]);
        event.text = tokens[2];
    } else if (verb == "end") {
        event.verb = EReplayVerb::End;
        if (!(error = count(0)).empty())
            return error;
    } else {
        return "unknown verb " + Quoted(verb);
    }
    return {};
}

} // namespace

bool ParseReplayScript(const std::string& text, const std::string& fileName, SReplayScript& outScript,
                       std::string& outError) {
    outScript = SReplayScript();
    std::istringstream in(text);
    std::string line;
    int lineNumber = 0;
    int lastTick = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        // This runs before the verb is known, so '#' cannot be typed by a text event: "5 text a#b"
        // types only "a".
        if (const std::size_t comment = line.find('#'); comment != std::string::npos)
            line.erase(comment);
        if (line.find_first_not_of(kBlank) == std::string::npos)
            continue;
        SReplayEvent event;
        event.line = lineNumber;
        std::string reason = ParseLine(line, event);
        // Equal ticks are allowed and keep the order of the file; after tick 5 another 5 passes
        // and 4 is refused. The replay depends on this order, as it hands out events from the
        // front and stops at the first one that lies ahead.
        if (reason.empty() && event.tick < lastTick)
            reason = "tick " + std::to_string(event.tick) + " goes back before tick " + std::to_string(lastTick);
        if (!reason.empty()) {
            outError = fileName + ":" + std::to_string(lineNumber) + ": " + reason;
            return false;
        }
        lastTick = event.tick;
        outScript.events.push_back(std::move(event));
    }
    return true;
}

} // namespace Velto
