/*
 * Turns a recorded run into a replay file and back, and hashes a game's folder. The file is a
 * magic line with the format version, a JSON line with the start, one JSON line per recorded
 * frame, an end line, the raw snapshot and a checksum line. ReplayWriter produces these piece by
 * piece in the order Start, Frame, End, hashing as it goes, while ReadReplay checks version and
 * checksum before it parses the body. What CallJson and its helpers write, ReadCall must accept,
 * so a change to one side needs the other.
 */
#include "apps/islet/replay_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

namespace islet::app {

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

// Both texts are part of the file format: the writer puts them in and ReadReplay looks for them
// byte for byte.
constexpr const char* kMagic = "islet-replay";
constexpr const char* kChecksum = "checksum ";
// A frame's input that would take longer than this is no recording of ours.
constexpr std::size_t kMaxLine = 16 << 20;

// Passing an earlier result as hash continues it, so hashing "ab" and then "c" equals hashing
// "abc" at once. With size 0 the data is not touched and the start value comes back, which is how
// a fresh hash is begun. Other constants would make the checksums of existing recordings fail.
std::uint64_t Fnv1a(const char* data, std::size_t size, std::uint64_t hash = 1469598103934665603ull) {
    for (std::size_t i = 0; i < size; ++i) {
        hash ^= static_cast<unsigned char>(data[i]);
        hash *= 1099511628211ull;
    }
    return hash;
}

// Always 16 lower-case digits, padded with zeros. ReadReplay compares checksums as text, so the
// form matters as much as the value.
std::string Hex64(std::uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// Store keys are any bytes: hex keeps them whole in a JSON line.
std::string ToHex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    // Unsigned, because a negative char would index outside the digits after the shift.
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Undoes ToHex and takes only what that writes: an even number of digits, lower case. On failure
// bytes may hold the part decoded so far, so callers must not use it.
bool FromHex(const std::string& hex, std::string& bytes) {
    if (hex.size() % 2) return false;
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    bytes.clear();
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        int high = nibble(hex[i]), low = nibble(hex[i + 1]);
        if (high < 0 || low < 0) return false;
        // "4a" gives 4 * 16 + 10 = 74, the letter J.
        bytes += static_cast<char>(high * 16 + low);
    }
    return true;
}

// Floats as the shortest decimal that reads back the same; the few that JSON cannot hold as text.
Json FloatJson(float value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    // Widening to double is exact, so the cast back to float in ReadFloat returns the value that
    // was recorded.
    return static_cast<double>(value);
}

// Store values keep their exact bits, NaNs included.
std::string FloatBits(float value) {
    // The bits are printed as a number, highest digit first, whatever the machine's byte order:
    // 1.0f becomes "3f800000".
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    char text[9];
    std::snprintf(text, sizeof text, "%08x", bits);
    return text;
}

// These names are file format: ReadCall compares against the same four. The return after the
// switch covers only a value outside the enumeration.
const char* PhaseName(Touch::Phase phase) {
    switch (phase) {
        case Touch::Phase::Began:
            return "began";
        case Touch::Phase::Moved:
            return "moved";
        case Touch::Phase::Stationary:
            return "stationary";
        case Touch::Phase::Ended:
            return "ended";
    }
    return "began";
}

// The names that ReadCall turns back into an ArgKind; a new kind needs an entry here, in ArgValue
// and there.
const char* ArgKindName(ArgKind kind) {
    switch (kind) {
        case ArgKind::None:
            return "none";
        case ArgKind::Int:
            return "int";
        case ArgKind::Float:
            return "float";
        case ArgKind::Bool:
            return "bool";
        case ArgKind::String:
            return "string";
    }
    return "none";
}

// Only the member that belongs to the kind is written. None becomes null, so the call's list keeps
// its length.
Json ArgValue(const OpArg& arg) {
    switch (arg.kind) {
        case ArgKind::None:
            return nullptr;
        case ArgKind::Int:
            return arg.i;
        case ArgKind::Float:
            return FloatJson(arg.f);
        case ArgKind::Bool:
            return arg.b;
        case ArgKind::String:
            return arg.s;
    }
    return nullptr;
}

// One input as a list that starts with its kind, for instance ["press", key]. The other items are
// known by position only, and ReadCall insists on the exact count, so adding or moving one changes
// the format.
Json CallJson(const InputCall& call) {
    switch (call.kind) {
        case InputCall::Kind::Press:
            return Json::array({"press", call.text});
        case InputCall::Kind::Release:
            return Json::array({"release", call.text});
        case InputCall::Kind::Pointer:
            return Json::array({"pointer", FloatJson(call.value.x), FloatJson(call.value.y), call.flag});
        case InputCall::Kind::Touches: {
            Json touches = Json::array();
            for (const Touch& t : call.touches)
                touches.push_back(
                    Json::array({t.id, FloatJson(t.position.x), FloatJson(t.position.y), PhaseName(t.phase)}));
            return Json::array({"touches", touches});
        }
        case InputCall::Kind::Joystick:
            return Json::array({"joystick", FloatJson(call.value.x), FloatJson(call.value.y), call.flag});
        case InputCall::Kind::ScreenSize:
            // The size travels in the float pair that other inputs use for positions, and is
            // stored as whole numbers, the only kind the reader takes for it.
            return Json::array({"screen", static_cast<int>(call.value.x), static_cast<int>(call.value.y)});
        case InputCall::Kind::Tap:
            return Json::array({"tap", call.text, call.source});
        case InputCall::Kind::Warning:
            return Json::array({"warning", call.text});
        case InputCall::Kind::Call:
            return Json::array({"call", call.text, call.component, call.op, ArgKindName(call.arg.kind),
                                ArgValue(call.arg), call.source});
    }
    return nullptr;
}

// --- Reading ---------------------------------------------------------------------

// Thrown inside the reader only, caught by ReadReplay: the message says what does not fit.
struct Misfit {
    std::string what;
};

// Marked noreturn so that the readers below can end with it instead of a return value.
[[noreturn]] void Refuse(const std::string& what) {
    throw Misfit{what};
}

// Takes a JSON number or one of the three texts FloatJson uses. NaN and infinity therefore get
// through here, and callers that need a bounded value must test for it themselves.
float ReadFloat(const Json& value, const char* what) {
    if (value.is_number()) return static_cast<float>(value.get<double>());
    if (value == "nan") return std::numeric_limits<float>::quiet_NaN();
    if (value == "inf") return std::numeric_limits<float>::infinity();
    if (value == "-inf") return -std::numeric_limits<float>::infinity();
    Refuse(std::string(what) + " is not a number");
}

std::string ReadString(const Json& value, const char* what) {
    if (!value.is_string()) Refuse(std::string(what) + " is not a text");
    return value.get<std::string>();
}

bool ReadBool(const Json& value, const char* what) {
    if (!value.is_boolean()) Refuse(std::string(what) + " is not true or false");
    return value.get<bool>();
}

std::int64_t ReadInt(const Json& value, const char* what, std::int64_t low, std::int64_t high) {
    if (!value.is_number_integer()) Refuse(std::string(what) + " is not a whole number");
    std::int64_t n = value.get<std::int64_t>();
    // A number above the signed range would turn negative when read as int64: 18446744073709551615
    // would become -1, a legal touch id. It is replaced by high + 1, which the next test refuses,
    // so high must be below INT64_MAX.
    if (value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(high)) n = high + 1;
    if (n < low || n > high) Refuse(std::string(what) + " is out of range");
    return n;
}

// Returns one item after checking that the whole list has the expected size, counting the kind.
// The kind is put in the message, so call[0] must already be known to be a text, as ReadCall makes
// sure.
const Json& Item(const Json& call, std::size_t index, std::size_t size) {
    if (call.size() != size)
        Refuse("a " + call[0].get<std::string>() + " input has " + std::to_string(call.size()) + " items, not " +
               std::to_string(size));
    return call[index];
}

// The inverse of CallJson: picks the kind from the first item, checks the rest and rebuilds the
// input. Anything unexpected leaves through Refuse, so a returned input is always complete.
InputCall ReadCall(const Json& call) {
    if (!call.is_array() || call.empty() || !call[0].is_string())
        Refuse("an input is not a list that starts with its kind");
    const std::string kind = call[0].get<std::string>();
    if (kind == "press" || kind == "release") {
        std::string key = ReadString(Item(call, 1, 2), "a key");
        // Key names are checked here, so that a wrong one is reported with its line and not met
        // during the replay.
        if (!IsKeyName(key)) Refuse("'" + key + "' is no key name");
        return kind == "press" ? InputCall::Press(key) : InputCall::Release(key);
    }
    if (kind == "pointer" || kind == "joystick") {
        Vec2 value(ReadFloat(Item(call, 1, 4), "x"), ReadFloat(call[2], "y"));
        bool flag = ReadBool(call[3], kind == "pointer" ? "pressed" : "held");
        return kind == "pointer" ? InputCall::Pointer(value, flag) : InputCall::Joystick(value, flag);
    }
    if (kind == "screen")
        return InputCall::ScreenSize(static_cast<int>(ReadInt(Item(call, 1, 3), "a width", 1, 1 << 16)),
                                     static_cast<int>(ReadInt(call[2], "a height", 1, 1 << 16)));
    if (kind == "touches") {
        const Json& list = Item(call, 1, 2);
        if (!list.is_array()) Refuse("touches are not a list");
        std::vector<Touch> touches;
        for (const Json& t : list) {
            if (!t.is_array() || t.size() != 4) Refuse("a touch is not [id, x, y, phase]");
            Touch touch;
            touch.id = static_cast<int>(ReadInt(t[0], "a touch id", INT32_MIN, INT32_MAX));
            touch.position = Vec2(ReadFloat(t[1], "x"), ReadFloat(t[2], "y"));
            std::string phase = ReadString(t[3], "a touch phase");
            if (phase == "began")
                touch.phase = Touch::Phase::Began;
            else if (phase == "moved")
                touch.phase = Touch::Phase::Moved;
            else if (phase == "stationary")
                touch.phase = Touch::Phase::Stationary;
            else if (phase == "ended")
                touch.phase = Touch::Phase::Ended;
            else
                Refuse("'" + phase + "' is no touch phase");
            touches.push_back(touch);
        }
        return InputCall::Touches(touches);
    }
    if (kind == "warning") return InputCall::Warning(ReadString(Item(call, 1, 2), "a warning"));
    if (kind == "tap") return InputCall::Tap(ReadString(Item(call, 1, 3), "a path"), ReadString(call[2], "a source"));
    if (kind == "call") {
        // A statement of its own, so that the size is checked before items 2 to 6 are used below.
        std::string path = ReadString(Item(call, 1, 7), "a path");
        OpArg arg;
        std::string argKind = ReadString(call[4], "an argument's kind");
        // Read according to argKind alone; for "none" the value is ignored.
        const Json& value = call[5];
        if (argKind == "none") {
            arg.kind = ArgKind::None;
        } else if (argKind == "int") {
            arg.kind = ArgKind::Int;
            arg.i = static_cast<int>(ReadInt(value, "an int argument", INT32_MIN, INT32_MAX));
        } else if (argKind == "float") {
            arg.kind = ArgKind::Float;
            arg.f = ReadFloat(value, "a float argument");
        } else if (argKind == "bool") {
            arg.kind = ArgKind::Bool;
            arg.b = ReadBool(value, "a bool argument");
        } else if (argKind == "string") {
            arg.kind = ArgKind::String;
            arg.s = ReadString(value, "a text argument");
        } else {
            Refuse("'" + argKind + "' is no argument kind");
        }
        return InputCall::Call(path, ReadString(call[2], "a component"), ReadString(call[3], "an operation"), arg,
                               ReadString(call[6], "a source"));
    }
    Refuse("'" + kind + "' is no kind of input");
}

Json ParseLine(const std::string& text) {
    // With exceptions switched off, bad JSON comes back as a discarded value, and all such lines
    // get the same plain message.
    Json line = Json::parse(text, nullptr, false);
    if (line.is_discarded() || !line.is_object()) Refuse("the line is no JSON object");
    return line;
}

// The reference points into the object, which the caller must keep in a variable for as long as it
// uses the result.
const Json& Key(const Json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end()) Refuse(std::string("\"") + key + "\" is missing");
    return *it;
}

// Reads the lines between the first and the checksum; line numbers count from 1.
void ReadBody(const std::string& bytes, std::size_t bodyEnd, Replay& replay, int& lineNumber) {
    // Starts after the magic line, which ReadReplay has already checked. bodyEnd is the offset at
    // which the checksum line begins.
    std::size_t at = bytes.find('\n') + 1;
    auto nextLine = [&]() -> std::string {
        ++lineNumber;
        std::size_t end = bytes.find('\n', at);
        // The checksum line's own newline lies beyond bodyEnd, so a body without an end line is
        // refused here instead of having the checksum read as a frame.
        if (end == std::string::npos || end > bodyEnd) Refuse("the file ends inside a line");
        if (end - at > kMaxLine) Refuse("the line is too long");
        std::string text = bytes.substr(at, end - at);
        at = end + 1;
        return text;
    };

    lineNumber = 1;
    Json start = ParseLine(nextLine());
    replay.game = ReadString(Key(start, "game"), "the game");
    replay.startScene = static_cast<int>(ReadInt(Key(start, "scene"), "the start scene", 0, 999));
    replay.seed = static_cast<std::uint32_t>(ReadInt(Key(start, "seed"), "the seed", 0, UINT32_MAX));
    replay.frameTime = ReadFloat(Key(start, "frameTime"), "the frame time");
    // Written as a negated range so that NaN, which ReadFloat accepts, fails as well.
    if (!(replay.frameTime > 0 && replay.frameTime <= 1)) Refuse("the frame time is not in (0, 1] seconds");
    replay.picksObjects = ReadBool(Key(start, "picksObjects"), "picksObjects");
    replay.contentHash = ReadString(Key(start, "content"), "the content's hash");
    replay.recordedBy = ReadString(Key(start, "recordedBy"), "recordedBy");
    const Json& store = Key(start, "store");
    if (!store.is_array()) Refuse("the store is not a list");
    for (const Json& entry : store) {
        if (!entry.is_array() || entry.size() != 3) Refuse("a stored key is not [type, key, value]");
        PrefEntry pref;
        if (!FromHex(ReadString(entry[1], "a stored key"), pref.key)) Refuse("a stored key is not hex");
        std::string type = ReadString(entry[0], "a stored key's type");
        if (type == "int") {
            pref.type = PrefType::Int;
            pref.intValue = static_cast<std::int32_t>(ReadInt(entry[2], "a stored int", INT32_MIN, INT32_MAX));
        } else if (type == "float") {
            pref.type = PrefType::Float;
            std::string bits;
            if (!FromHex(ReadString(entry[2], "a stored float"), bits) || bits.size() != 4)
                Refuse("a stored float is not 8 hex digits");
            std::uint32_t value = 0;
            // Puts the four bytes together highest first, undoing FloatBits: "3f800000" becomes
            // 0x3f800000, which is 1.0. Copying the bits keeps NaN payloads too.
            for (unsigned char c : bits) value = value << 8 | c;
            std::memcpy(&pref.floatValue, &value, sizeof value);
        } else {
            Refuse("'" + type + "' is no stored type");
        }
        replay.store.push_back(std::move(pref));
    }

    // Frames count from 1 and must rise strictly, though gaps are allowed. Starting at 0 makes 1
    // the lowest number the first one can have.
    std::int64_t lastFrame = 0;
    for (;;) {
        Json line = ParseLine(nextLine());
        if (line.contains("end")) {
            // The run may go on past the last recorded frame but cannot end before it.
            replay.frames = ReadInt(line["end"], "the frame count", lastFrame, std::int64_t{1} << 40);
            // The size is limited to what is left of the body, so the copy below cannot reach into
            // the checksum line.
            std::int64_t size =
                ReadInt(Key(line, "snapshotBytes"), "the snapshot's size", 0, static_cast<std::int64_t>(bodyEnd - at));
            // The snapshot is taken by length, not by line, because it may contain newlines
            // itself.
            replay.snapshot = bytes.substr(at, static_cast<std::size_t>(size));
            at += static_cast<std::size_t>(size);
            ++lineNumber;
            // Exactly one newline must stand between the snapshot and the checksum line. A size
            // that takes up that newline too makes at equal to bodyEnd and fails the first test.
            if (at + 1 != bodyEnd || bytes[at] != '\n') Refuse("the snapshot's size does not fit the file");
            return;
        }
        RecordedFrame frame;
        frame.frame = ReadInt(Key(line, "f"), "the frame", lastFrame + 1, std::int64_t{1} << 40);
        lastFrame = frame.frame;
        // A missing "dt" means the usual frame time from the start line, which is when the writer
        // leaves it out.
        frame.dt = line.contains("dt") ? ReadFloat(line["dt"], "the frame's time") : replay.frameTime;
        // Zero is allowed for a single frame, unlike for the start's frame time.
        if (!(frame.dt >= 0 && frame.dt <= 10)) Refuse("the frame's time is not in [0, 10] seconds");
        if (line.contains("in")) {
            const Json& calls = line["in"];
            if (!calls.is_array()) Refuse("\"in\" is not a list");
            for (const Json& call : calls) frame.calls.push_back(ReadCall(call));
        }
        replay.inputs.push_back(std::move(frame));
    }
}

void HashFile(const fs::path& file, std::uint64_t& hash) {
    std::ifstream in(file, std::ios::binary);
    char buffer[1 << 14];
    // The last, partly filled read fails yet still delivers bytes; gcount lets them in, and the
    // break ends the loop after they are hashed. Where the chunks are cut has no effect on the
    // result.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        hash = Fnv1a(buffer, static_cast<std::size_t>(in.gcount()), hash);
        if (!in) break;
    }
}

}  // namespace

ReplayWriter::ReplayWriter() : hash_(Fnv1a(nullptr, 0)) {}

// Everything the checksum covers must go through here, in file order, since the hash is carried
// from call to call. Without a sink the text is still hashed.
void ReplayWriter::Add(const std::string& text) {
    hash_ = Fnv1a(text.data(), text.size(), hash_);
    if (sink_) sink_(text);
}

// Keeps the first failure, which names the cause, and returns false so that the catch blocks can
// hand it straight on.
bool ReplayWriter::Fails(const std::exception& e) {
    if (error_.empty()) error_ = std::string("a recorded text cannot be written: ") + e.what();
    return false;
}

// Must come before the first Frame: it writes the magic and start lines and remembers the frame
// time that Frame compares with. Returns false when a text is not valid UTF-8, on which dump
// throws; the store's keys cannot cause that, being hex.
bool ReplayWriter::Start(const Replay& start) {
    try {
        Json store = Json::array();
        for (const PrefEntry& pref : start.store) {
            if (pref.type == PrefType::Int)
                store.push_back(Json::array({"int", ToHex(pref.key), pref.intValue}));
            else
                store.push_back(Json::array({"float", ToHex(pref.key), FloatBits(pref.floatValue)}));
        }
        Json line = {{"game", start.game},
                     {"scene", start.startScene},
                     {"seed", start.seed},
                     {"frameTime", FloatJson(start.frameTime)},
                     {"picksObjects", start.picksObjects},
                     {"content", start.contentHash},
                     {"recordedBy", start.recordedBy},
                     {"store", store}};
        frameTime_ = start.frameTime;
        // dump without an indent gives one line, with newlines in texts escaped, and the reader
        // depends on that.
        Add(std::string(kMagic) + " " + std::to_string(replayFormatVersion) + "\n" + line.dump() + "\n");
        return true;
    } catch (const Json::exception& e) {
        return Fails(e);
    }
}

bool ReplayWriter::Frame(const RecordedFrame& frame) {
    try {
        Json line = {{"f", frame.frame}};
        // Only a frame with a different length carries "dt", so frame 12 of ordinary length and
        // without input is just {"f":12}.
        if (frame.dt != frameTime_) line["dt"] = FloatJson(frame.dt);
        if (!frame.calls.empty()) {
            Json calls = Json::array();
            for (const InputCall& call : frame.calls) calls.push_back(CallJson(call));
            line["in"] = calls;
        }
        // dump runs before Add is entered, so a frame that cannot be written leaves neither half a
        // line in the sink nor a trace in the hash.
        Add(line.dump() + "\n");
        return true;
    } catch (const Json::exception& e) {
        return Fails(e);
    }
}

// Completes the file and must be the last call. The snapshot goes in raw after a line that gives
// its size, followed by a newline so that the checksum begins a line of its own.
void ReplayWriter::End(std::int64_t frames, const std::string& snapshot) {
    Add(Json{{"end", frames}, {"snapshotBytes", snapshot.size()}}.dump() + "\n");
    Add(snapshot);
    Add("\n");
    const std::string sum = kChecksum + Hex64(hash_) + "\n";
    // Goes to the sink directly, because the checksum covers only what stands before it.
    if (sink_) sink_(sum);
}

// Builds the file in memory by way of ReplayWriter. After the first failure no further frame is
// written and End is not reached; the result is then empty and error says why.
std::string WriteReplay(const Replay& replay, std::string& error) {
    std::string out;
    ReplayWriter writer;
    writer.SetSink([&out](const std::string& text) { out += text; });
    bool ok = writer.Start(replay);
    for (const RecordedFrame& frame : replay.inputs) ok = ok && writer.Frame(frame);
    if (!ok) {
        error = writer.error();
        return {};
    }
    writer.End(replay.frames, replay.snapshot);
    return out;
}

// Checks in order of how much they tell the user: the magic, then the version, then the checksum,
// and only then the contents. A file of another format is thus named as such and not called
// damaged.
std::optional<Replay> ReadReplay(const std::string& bytes, std::string& error) {
    const std::string magic = std::string(kMagic) + " ";
    if (bytes.compare(0, magic.size(), magic) != 0) {
        error = "not an islet replay (it does not begin \"islet-replay\")";
        return std::nullopt;
    }
    std::size_t firstEnd = bytes.find('\n');
    // Without any newline at most 20 characters are looked at, so a large file of something else
    // is not copied.
    std::string version = bytes.substr(magic.size(), firstEnd == std::string::npos ? 20 : firstEnd - magic.size());
    if (version != std::to_string(replayFormatVersion)) {
        bool number = !version.empty() && version.size() < 10 &&
                      std::all_of(version.begin(), version.end(), [](char c) { return c >= '0' && c <= '9'; });
        error = number ? "a replay of format " + version + ": this islet reads format " +
                             std::to_string(replayFormatVersion) + " only"
                       : "not an islet replay (its version is no number)";
        return std::nullopt;
    }
    // The last line holds the checksum of everything before it; a file cut short has none.
    std::size_t sumAt = bytes.size() >= 2 ? bytes.rfind('\n', bytes.size() - 2) : std::string::npos;
    if (bytes.empty() || bytes.back() != '\n' || sumAt == std::string::npos ||
        bytes.compare(sumAt + 1, std::strlen(kChecksum), kChecksum) != 0) {
        error = "a damaged replay: it ends without its checksum (cut short?)";
        return std::nullopt;
    }
    std::string recorded = bytes.substr(sumAt + 1 + std::strlen(kChecksum));
    recorded.pop_back();
    // The hash takes in the newline at sumAt, just as the writer hashed the newline after the
    // snapshot before it took the sum.
    if (recorded != Hex64(Fnv1a(bytes.data(), sumAt + 1))) {
        error = "a damaged replay: its checksum does not match its contents";
        return std::nullopt;
    }
    Replay replay;
    int line = 0;
    // A matching checksum shows that the bytes are unchanged, not that they have the right shape,
    // so the body is still checked and both kinds of exception become a message with the line
    // number.
    try {
        ReadBody(bytes, sumAt + 1, replay, line);
    } catch (const Misfit& misfit) {
        error = "a damaged replay: line " + std::to_string(line) + ": " + misfit.what;
        return std::nullopt;
    } catch (const Json::exception& e) {
        error = "a damaged replay: line " + std::to_string(line) + ": " + e.what();
        return std::nullopt;
    }
    return replay;
}

std::string HashGameFolder(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(fs::relative(it->path(), folder, ec));
    // Directory order is unspecified; sorting makes equal folders give equal hashes.
    std::sort(files.begin(), files.end());
    std::uint64_t hash = Fnv1a(nullptr, 0);
    for (const fs::path& file : files) {
        // Names are relative to the folder and use forward slashes, so neither the folder's place
        // nor the platform's separator enters the hash.
        std::string name = file.generic_string();
        // The extra byte is the string's terminator, which keeps name and contents apart: file "a"
        // holding "bc" would otherwise hash like file "ab" holding "c".
        hash = Fnv1a(name.data(), name.size() + 1, hash);
        HashFile(folder / file, hash);
    }
    return Hex64(hash);
}

}  // namespace islet::app
