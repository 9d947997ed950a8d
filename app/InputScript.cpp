// InputScript: parsing and checking the input file.
#include "app/InputScript.h"

#include "Runtime/Input/KeyNames.h"
#include "Runtime/Input/TouchInput.h"
#include "Runtime/Utilities/StringUtility.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

namespace
{
// The number is parsed as a double and then narrowed, so one that is fine as a double can still
// overflow to infinity as a float; the final check refuses that. In that case `value` has already
// been overwritten, so callers must not use it after false.
bool ParseFloat(const std::string& text, float& value)
{
    double parsed;
    if (!ParseDecimalNumber(text, parsed))
        return false;
    value = static_cast<float>(parsed);
    return std::isfinite(value);
}

// Empty parts are kept, so the result holds at least one string, and an empty text gives one empty
// string. "10," splits at the comma into "10" and "", which lets the caller count fields first and
// leave the empty one to the number parser.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;)
    {
        const size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos)
            return parts;
        start = at + 1;
    }
}

// The white-space separated words of a line; a word in double quotes may hold spaces (a key
// named "mouse 0"). False when a quote is left open.
bool SplitWords(const std::string& text, std::vector<std::string>& words)
{
    size_t at = 0;
    for (;;)
    {
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
            ++at;
        if (at == text.size())
            return true;
        if (text[at] == '"')
        {
            // There is no escape for a quote inside quotes. On an open quote the words found so
            // far stay in `words`, and Parse relies on that to recognise a text event.
            const size_t close = text.find('"', at + 1);
            if (close == std::string::npos)
                return false;
            words.push_back(text.substr(at + 1, close - at - 1));
            // A closing quote ends the word even without a space after it, so "a"b gives the two
            // words a and b. A quote in the middle of an unquoted word is an ordinary character.
            at = close + 1;
            continue;
        }
        const size_t start = at;
        while (at < text.size() && !std::isspace(static_cast<unsigned char>(text[at])))
            ++at;
        words.push_back(text.substr(start, at - start));
    }
}

// The position in the table is the phase number that goes into TouchChange, and Parse compares it
// with kTouchBegan, kTouchEnded and kTouchCanceled. The order of the names must therefore stay in
// step with those constants. An unknown name gives -1.
int PhaseFromName(const std::string& name)
{
    static const char* const kNames[] = {"began", "moved", "stationary", "ended", "cancelled"};
    for (int i = 0; i < 5; ++i)
    {
        if (name == kNames[i])
            return i;
    }
    return -1;
}

// Parses the "t=SECONDS" token at the end of the words, if any.
bool TakeTime(std::vector<std::string>& words, double& time, std::string& reason)
{
    // Without a time token `time` is left alone, so the caller sets its default first. Only the
    // last word is looked at; a "t=" word further forward stays in the list and fails as an
    // ordinary argument.
    if (words.empty() || words.back().compare(0, 2, "t=") != 0)
        return true;
    float seconds = 0;
    if (!ParseFloat(words.back().substr(2), seconds) || seconds < 0)
    {
        reason = "bad time '" + words.back() + "'";
        return false;
    }
    time = seconds;
    // Removing the token lets callers check the number of remaining words as if no time had been
    // given.
    words.pop_back();
    return true;
}
} // namespace

// If the file cannot be opened, Parse is not reached and events loaded earlier stay in place; a
// bad line, by contrast, leaves the script empty.
bool InputScript::Load(const std::string& path, std::string& error)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        error = EscapeForOneLine(path + ": cannot read the input file");
        return false;
    }
    std::stringstream text;
    text << file.rdbuf();
    return Parse(path, text.str(), error);
}

// Each line goes through the same steps: cut the comment, split into words, check the frame
// number, then let the branch for the event's kind check its arguments and fill the event. The
// first bad line ends the parse and drops the events already collected, so a script is taken whole
// or not at all.
bool InputScript::Parse(const std::string& name, const std::string& text, std::string& error)
{
    m_Events.clear();
    m_Next = 0;
    // The fingers that are down at this point of the script, carried from line to line. "began"
    // adds one; "ended", "cancelled" and "lose" remove it. A finger still down at the end of the
    // file is accepted.
    std::set<int> down;
    int lastFrame = 1;
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    while (std::getline(lines, line))
    {
        ++lineNumber;
        auto fail = [&](const std::string& reason)
        {
            // The line may hold any bytes; the message stays one readable line.
            error = EscapeForOneLine(name + ":" + std::to_string(lineNumber) + ": " + reason);
            m_Events.clear();
            return false;
        };
        // The cut comes before quotes are looked at, so a "#" inside a quoted name or a text event
        // also starts a comment. Without a "#" the position is npos and the whole line is kept.
        const size_t comment = line.find('#');
        std::string content = line.substr(0, comment);
        // The file is read in binary, so lines ending in CR LF still carry the CR here; left in,
        // it would become part of the typed text of a text event.
        if (!content.empty() && content.back() == '\r')
            content.pop_back();
        std::vector<std::string> words;
        // A text event takes the rest of the line as it stands, quotes and all.
        const bool quotesClosed = SplitWords(content, words);
        if (words.empty() && quotesClosed)
            continue;
        // A line such as 3 text "hi has its first two words split off before the open quote stops
        // SplitWords, so it can be recognised and let through.
        if (!quotesClosed && (words.size() < 2 || words[1] != "text"))
            return fail("a quote is not closed");
        if (words.size() < 2)
            return fail("expected 'FRAME EVENT ...'");

        ScriptedInputEvent event;
        if (!ParseWholeNumber(words[0], 1, 1000000000, event.m_Frame))
            return fail("bad frame number '" + words[0] + "'");
        // Equal frame numbers are fine and keep file order. TakeEventsBefore stops at the first
        // event that is too late, so it depends on this order.
        if (event.m_Frame < lastFrame)
            return fail("frame " + words[0] + " comes before frame " + std::to_string(lastFrame));
        lastFrame = event.m_Frame;
        const std::string kind = words[1];
        // Repaint 1 is at 0 s and repaint 31 at 1 s.
        const double defaultTime = (event.m_Frame - 1) / 30.0;
        // From here on `words` holds only the event's arguments, so words[0] is the first one
        // after the event name.
        words.erase(words.begin(), words.begin() + 2);

        if (kind == "touch")
        {
            double time = defaultTime;
            std::string reason;
            if (!TakeTime(words, time, reason))
                return fail(reason);
            if (words.empty())
                return fail("touch needs at least one ID:PHASE:X,Y");
            std::set<int> seen;
            for (const std::string& word : words)
            {
                // "0:began:100,200:2" gives the fields 0, began, "100,200" and 2, and the third
                // splits again into 100 and 200.
                const std::vector<std::string> fields = Split(word, ':');
                const std::vector<std::string> position = fields.size() >= 3 ? Split(fields[2], ',') : std::vector<std::string>();
                TouchChange change;
                change.m_Time = time;
                change.m_Taps = 1;
                // The order of the tests matters: the field counts are checked first, so the later
                // tests do not index past the end of either list. Without a fourth field the tap
                // count stays 1.
                if (fields.size() < 3 || fields.size() > 4 || position.size() != 2 ||
                    !ParseWholeNumber(fields[0], 0, 1000000, change.m_Id) || !ParseFloat(position[0], change.m_Location.x) ||
                    !ParseFloat(position[1], change.m_Location.y) ||
                    (fields.size() == 4 && !ParseWholeNumber(fields[3], 0, 1000000, change.m_Taps)))
                    return fail("bad touch '" + word + "', expected ID:PHASE:X,Y[:TAPS]");
                change.m_Phase = PhaseFromName(fields[1]);
                if (change.m_Phase < 0)
                    return fail("unknown touch phase '" + fields[1] + "'");
                // A finger has one state per event, so a second entry for the same ID on one line
                // is refused even if the two phases would follow each other.
                if (!seen.insert(change.m_Id).second)
                    return fail("touch " + fields[0] + " appears twice in one event");
                const bool isDown = down.count(change.m_Id) != 0;
                if (change.m_Phase == kTouchBegan && isDown)
                    return fail("touch " + fields[0] + " began while it is down");
                if (change.m_Phase != kTouchBegan && !isDown)
                    return fail("touch " + fields[0] + " " + fields[1] + " before began");
                if (change.m_Phase == kTouchBegan)
                    down.insert(change.m_Id);
                else if (change.m_Phase == kTouchEnded || change.m_Phase == kTouchCanceled)
                    down.erase(change.m_Id);
                event.m_Touches.push_back(change);
            }
            event.m_Kind = ScriptedInputEvent::kTouch;
        }
        else if (kind == "lose")
        {
            if (words.size() != 1 || !ParseWholeNumber(words[0], 0, 1000000, event.m_Id))
                return fail("expected 'lose ID'");
            // erase returns the number of entries removed, so this one call both checks that the
            // finger was down and lifts it. The same ID then needs a new "began" before it can
            // move.
            if (!down.erase(event.m_Id))
                return fail("touch " + words[0] + " is not down");
            event.m_Kind = ScriptedInputEvent::kLose;
        }
        else if (kind == "accel")
        {
            event.m_Time = defaultTime;
            std::string reason;
            if (!TakeTime(words, event.m_Time, reason))
                return fail(reason);
            if (words.size() != 3 || !ParseFloat(words[0], event.m_Values[0]) ||
                !ParseFloat(words[1], event.m_Values[1]) || !ParseFloat(words[2], event.m_Values[2]))
                return fail("expected 'accel X Y Z [t=SECONDS]'");
            event.m_Kind = ScriptedInputEvent::kAccel;
        }
        else if (kind == "key")
        {
            if (words.size() != 2 || (words[1] != "down" && words[1] != "up"))
                return fail("expected 'key NAME down|up'");
            event.m_KeyCode = KeyNameToKeyCode(words[0]);
            // Key code 0 is taken to mean that the name is not known.
            if (event.m_KeyCode == 0)
                return fail("unknown key '" + words[0] + "'");
            event.m_Flag = words[1] == "down";
            event.m_Kind = ScriptedInputEvent::kKey;
        }
        else if (kind == "text")
        {
            // The rest of the line after "text ", spaces kept.
            const size_t at = content.find("text");
            event.m_Text = content.substr(at + 4);
            if (!event.m_Text.empty() && event.m_Text[0] == ' ')
                event.m_Text.erase(0, 1);
            event.m_Kind = ScriptedInputEvent::kText;
        }
        else if (kind == "focus")
        {
            if (words.size() != 1 || (words[0] != "lost" && words[0] != "gained"))
                return fail("expected 'focus lost|gained'");
            event.m_Flag = words[0] == "gained";
            event.m_Kind = ScriptedInputEvent::kFocus;
        }
        else if (kind == "keyboard")
        {
            if (words.size() != 1 || words[0] != "done")
                return fail("expected 'keyboard done'");
            event.m_Kind = ScriptedInputEvent::kKeyboardDone;
        }
        else if (kind == "location")
        {
            // The kind starts as a failure and becomes a fix only when there are five words. With
            // any other count `ok` is true just for the single word "failed", so a wrong kind set
            // here is discarded along with the event.
            bool ok = words.size() == 1 && words[0] == "failed";
            event.m_Kind = ScriptedInputEvent::kLocationFailed;
            if (words.size() == 5)
            {
                ok = true;
                for (size_t i = 0; i < words.size(); ++i)
                    ok = ok && ParseFloat(words[i], event.m_Values[i]);
                event.m_Kind = ScriptedInputEvent::kLocation;
            }
            if (!ok)
                return fail("expected 'location LAT LON ALT HACC VACC' or 'location failed'");
        }
        else
            return fail("unknown event '" + kind + "'");
        m_Events.push_back(event);
    }
    return true;
}

// m_Next is a cursor that only moves forward until the next Parse. With events at frames 1, 3, 3
// and 7, a call for 3 after a call for 1 returns both events of frame 3. Because the test is "at
// or before", events of a frame that was skipped come out with the next call instead of being
// lost.
std::vector<ScriptedInputEvent> InputScript::TakeEventsBefore(int frame)
{
    std::vector<ScriptedInputEvent> events;
    while (m_Next < m_Events.size() && m_Events[m_Next].m_Frame <= frame)
        events.push_back(m_Events[m_Next++]);
    return events;
}
