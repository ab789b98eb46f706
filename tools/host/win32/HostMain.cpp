// The test host's command line: makes a demonstration signal, filters WAV files through the plug-in
// library by any of its three entries, and compares a measured response with the drawn one.

#include "HostEntries.h"
#include "HostRealtime.h"
#include "HostResponse.h"
#include "HostScript.h"
#include "HostScriptRunner.h"
#include "HostSettings.h"
#include "HostWindow.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace nthost;

constexpr const char* kUsage =
    "usage:\n"
    "  ntessella-host noise OUTPUT.wav [--seconds S] [--rate R]\n"
    "      white noise at -12 dBFS, stereo, 32-bit float\n"
    "  ntessella-host filter LIBRARY --entry vst2|vst3|interface [--state SETTINGS.xml] [--block N]\n"
    "                 [--compare] INPUT.wav OUTPUT.wav\n"
    "      filters INPUT through the library (with the state, if given) into OUTPUT, which is longer by the\n"
    "      latency; --compare prints the measured response against the drawn one. LIBRARY is the .dll or a\n"
    "      VST 3 bundle folder NAME.vst3, whose library for this host's architecture is loaded\n"
    "  ntessella-host compare [--state SETTINGS.xml] --latency N INPUT.wav OUTPUT.wav\n"
    "      the same comparison for files filtered before\n"
    "  ntessella-host editor LIBRARY --entry vst2|vst3 [--seconds S] [--cycles N] [--audio]\n"
    "                 [--layout DUMP.txt] [--script STEPS.txt --out FOLDER]\n"
    "      opens the plug-in's editor in a window of the host's for S seconds (idle every 20 ms, keys\n"
    "      forwarded, the editor's resize requests honoured), then closes and opens it N times and prints\n"
    "      the process's resources before and after. --audio plays pink noise and three tones through it\n"
    "      in real time (48 kHz, 256-frame blocks); --layout checks the editor opened at the size of the\n"
    "      layout tool's dump; --script plays the steps (real input, screenshots into FOLDER) in place of\n"
    "      the S seconds\n";

// One set of options serves every command, and each command checks for what it needs. The -1 in
// `latency` means "not given": ToInt accepts no negative number, so the command line cannot
// produce it.
struct Arguments {
    std::vector<std::string> files;
    std::optional<std::string> entry, state;
    double seconds = 10.0;
    int rate = 44100;
    int block = 512;
    int latency = -1;
    int cycles = 0;
    bool compare = false;
    bool audio = false;
    std::optional<std::string> layout, script, out;
};

// Accepts decimal text from 0 to 100000000 and throws `std::invalid_argument` otherwise, which
// main answers with the usage text. "12x" fails because `end` stops at the x; a number too large
// for `long` is clamped by strtol to its limit, which is above the upper bound, so the cast to int
// cannot lose digits.
int ToInt(const std::string& text, const char* what) {
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != 0 || value < 0 || value > 100000000)
        throw std::invalid_argument(std::string("bad ") + what + ": " + text);
    return int(value);
}

Arguments Parse(int argc, char** argv) {
    Arguments arguments;
    // argv[0] is the program and argv[1] the command, so options start at index 2.
    for (int i = 2; i < argc; ++i) {
        const std::string option = argv[i];
        // Moves the loop's own index past the value, so that it is not read again as an option or
        // a file. The value is taken whatever it looks like, even when it starts with two dashes.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                throw std::invalid_argument(option + " needs a value");
            return argv[++i];
        };
        if (option == "--entry")
            arguments.entry = value();
        else if (option == "--state")
            arguments.state = value();
        else if (option == "--block")
            arguments.block = ToInt(value(), "block size");
        else if (option == "--rate")
            arguments.rate = ToInt(value(), "sample rate");
        else if (option == "--latency")
            arguments.latency = ToInt(value(), "latency");
        else if (option == "--seconds")
            arguments.seconds = ToInt(value(), "duration");
        else if (option == "--cycles")
            arguments.cycles = ToInt(value(), "cycle count");
        else if (option == "--compare")
            arguments.compare = true;
        else if (option == "--audio")
            arguments.audio = true;
        else if (option == "--layout")
            arguments.layout = value();
        else if (option == "--script")
            arguments.script = value();
        else if (option == "--out")
            arguments.out = value();
        else if (option.starts_with("--"))
            throw std::invalid_argument("unknown option " + option);
        else
            arguments.files.push_back(option);
    }
    // Files keep their command line order, which is how the commands tell library, input and
    // output apart; options may stand between them.
    return arguments;
}

// Without a state the default curve has no points and 0 dB output gain, so it reads 0 dB at every
// frequency. The file goes straight to the XML parser, so it must be the plain document and not
// the zlib form that StateDocument also takes.
DrawnCurve CurveOf(const std::optional<std::string>& state) {
    if (!state)
        return {};
    const std::vector<uint8_t> bytes = ReadFile(*state);
    return ReadDrawnCurve(
        *ParseXml(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())));
}

/// Prints the response of the left channel against the curve; answers the largest difference from 40 Hz up.
double Compare(const Audio& input, const Audio& output, int latency, const DrawnCurve& curve) {
    // The output is compared shifted by `latency` samples, so a wrong value misaligns the two
    // signals. The cast to an unsigned size needs a latency of zero or more.
    const MeasuredResponse response(input.channels.front(), output.channels.front(), std::size_t(latency),
                                    input.rate);
    // With no window measured there is no figure to print or return, so short input ends in an
    // error instead of a seemingly perfect match.
    if (response.WindowCount() == 0)
        throw std::runtime_error("the signal is too short to measure a response");
    std::printf("Response of the left channel, output %d samples after the input (%d windows):\n", latency,
                response.WindowCount());
    return PrintResponseAgainst(response, curve);
}

int Noise(const Arguments& arguments) {
    if (arguments.files.size() != 1)
        throw std::invalid_argument("noise takes one output file");
    // The defaults give 10 s * 44100 Hz = 441000 frames.
    const auto frames = std::size_t(arguments.seconds * arguments.rate);
    // Two channels at level 0.25, which is 20 log10(0.25) = -12.04 dB, the -12 dBFS of the usage
    // text.
    const Audio noise = MakeNoise(arguments.rate, frames, 2, 0.25f);
    WriteFile(arguments.files[0], FormatWave(noise));
    std::printf("Wrote %s: %zu frames of white noise at %d Hz\n", arguments.files[0].c_str(), frames,
                arguments.rate);
    return 0;
}

// Runs one file offline: load, set the state, start, filter, stop, write. The exit code stays 0
// however far the response lies from the curve, since the comparison here is for reading.
int FilterFile(const Arguments& arguments) {
    if (arguments.files.size() != 3)
        throw std::invalid_argument("filter takes the library, the input and the output file");
    Entry entry;
    if (!arguments.entry || !ParseEntry(*arguments.entry, entry))
        throw std::invalid_argument("filter needs --entry vst2, vst3 or interface");
    // Read before the library is loaded, so an unreadable input file ends the run before any
    // plug-in code starts.
    const Audio input = ParseWave(ReadFile(arguments.files[1]));

    // Declared before the effect and so destroyed after it: the effect's destructor still calls
    // into the module.
    const Library library(arguments.files[0]);
    // The paths differ when a bundle folder was named; then the file chosen inside it is shown.
    if (library.Path() != arguments.files[0])
        std::printf("Library %s\n", library.Path().c_str());
    const std::unique_ptr<Effect> effect = OpenEffect(library, entry);
    std::printf("Entry %s: %s\n", EntryName(entry), effect->Describe().c_str());
    if (arguments.state) {
        // The file's bytes go to the plug-in unchanged. The interface entry has no state and
        // throws here.
        if (!effect->SetState(ReadFile(*arguments.state)))
            throw std::runtime_error("the plug-in refused the state " + *arguments.state);
        std::printf("State loaded from %s\n", arguments.state->c_str());
    }
    // The state is loaded before processing starts, and the latency is asked for after both, so it
    // belongs to this rate, block size and state.
    effect->Start(input.rate, arguments.block);
    const int latency = effect->Latency();
    const Audio output = Filter(*effect, input, arguments.block, std::size_t(latency));
    effect->Stop();
    WriteFile(arguments.files[2], FormatWave(output));
    std::printf("Wrote %s: %zu frames in blocks of %d, latency %d samples\n", arguments.files[2].c_str(),
                output.Frames(), arguments.block, latency);
    if (arguments.compare) {
        if (!arguments.state)
            std::printf("No state given: the drawn curve is the effect's flat default\n");
        // Without a state CurveOf gives the flat 0 dB curve, so the figures show how far the
        // effect is from passing the signal unchanged.
        Compare(input, output, latency, CurveOf(arguments.state));
    }
    return 0;
}

// A latency of 0 is valid; a negative one means that the option was missing. It has to be the
// latency of the run that made the output file, as nothing here measures it.
int CompareFiles(const Arguments& arguments) {
    if (arguments.files.size() != 2 || arguments.latency < 0)
        throw std::invalid_argument("compare takes --latency and the input and the output file");
    Compare(ParseWave(ReadFile(arguments.files[0])), ParseWave(ReadFile(arguments.files[1])),
            arguments.latency, CurveOf(arguments.state));
    return 0;
}

// Bytes are divided by 1024 * 1024, so 52428800 bytes print as 50.0 MB.
void PrintResources(const char* when, const ResourceCounts& counts) {
    std::printf("%s: %u GDI objects, %u user objects, %u kernel handles, %u threads, %.1f MB private\n", when,
                counts.gdiObjects, counts.userObjects, counts.kernelHandles, counts.threads,
                double(counts.privateBytes) / (1024.0 * 1024.0));
}

/// The editor's size in a dump of the layout tool (its "editor W H ..." line).
EditorSize DumpedEditorSize(const std::string& path) {
    const std::vector<uint8_t> bytes = ReadFile(path);
    // Copied into a string because sscanf needs a terminated text, which the raw bytes do not
    // guarantee.
    const std::string text(bytes.begin(), bytes.end());
    EditorSize size;
    // Both numbers must be read and be positive, so a size left unset or half read does not get
    // through.
    if (std::sscanf(text.c_str(), "editor %d %d", &size.width, &size.height) != 2 || size.width <= 0 ||
        size.height <= 0)
        throw std::runtime_error(path + " is no layout dump (its first line is not \"editor W H ...\")");
    return size;
}

std::string TextOf(const std::string& path) {
    const std::vector<uint8_t> bytes = ReadFile(path);
    return std::string(bytes.begin(), bytes.end());
}

/// The state of `effect` loaded into a fresh instance of each VST entry, each filtering white noise: both
/// responses must follow the curve stored in the state. Prints the figures and writes the state's document
/// as `folder`/state-end.xml; answers whether both did.
bool FreshInstancesFollowTheState(const Library& library, Effect& effect, const std::string& folder) {
    // Taken once and given to both instances, so they are tested with identical bytes whichever
    // entry `effect` came through.
    const std::vector<uint8_t> state = effect.GetState();
    // Written before the instances are tried, so the document is there to inspect when one of them
    // fails.
    const std::string document = StateDocument(state);
    WriteFile(folder + "\\state-end.xml",
              std::span(reinterpret_cast<const uint8_t*>(document.data()), document.size()));
    const DrawnCurve curve = ReadStateCurve(state);
    const int rate = int(RealtimeFeed::kRate);
    // Five seconds of stereo noise, shared by both instances so that their figures can be
    // compared.
    const Audio noise = MakeNoise(rate, std::size_t(rate) * 5, 2, 0.25f);
    bool followed = true;
    // Both VST entries are tried even if the first fails: a failure clears `followed` and the loop
    // goes on.
    for (const Entry entry : {Entry::Vst2, Entry::Vst3}) {
        std::printf(
            "The state at the end (%zu bytes, %zu curve points, gain %+.2f dB) in a fresh %s instance\n",
            state.size(), curve.points.size(), curve.outputGainDb, EntryName(entry));
        const std::unique_ptr<Effect> fresh = OpenEffect(library, entry);
        if (!fresh->SetState(state)) {
            std::printf("FAILED: the fresh %s instance refused the state\n", EntryName(entry));
            followed = false;
            continue;
        }
        fresh->Start(rate, RealtimeFeed::kBlock);
        const int latency = fresh->Latency();
        const Audio output = Filter(*fresh, noise, RealtimeFeed::kBlock, std::size_t(latency));
        fresh->Stop();
        // The curve comes from the state's own document, not from the running effect, so this
        // checks that the saved state reproduces what it describes.
        const double worst = Compare(noise, output, latency, curve);
        if (worst > kResponseToleranceDb) {
            std::printf("FAILED: the fresh %s instance misses the stored curve by %.2f dB\n",
                        EntryName(entry), worst);
            followed = false;
        }
    }
    return followed;
}

// Opens the editor, plays the script or waits, then repeats opening and closing if asked. A failed
// layout, script or state check is printed and remembered in `result`, so the later steps still
// run; a plug-in that refuses to open its editor ends the run with an exception.
int OpenEditorWindow(const Arguments& arguments) {
    if (arguments.files.size() != 1)
        throw std::invalid_argument("editor takes the library");
    Entry entry;
    // The interface entry parses correctly but offers no editor, so it is rejected here with the
    // usage text.
    if (!arguments.entry || !ParseEntry(*arguments.entry, entry) || entry == Entry::Interface)
        throw std::invalid_argument("editor needs --entry vst2 or vst3");
    const Library library(arguments.files[0]);
    if (arguments.script && !arguments.out)
        throw std::invalid_argument("--script needs --out FOLDER for its screenshots");
    // Parsed before the effect is made, so whatever ParseScript throws ends the run before an
    // instance or a window exists.
    const std::vector<ScriptStep> steps =
        arguments.script ? ParseScript(TextOf(*arguments.script)) : std::vector<ScriptStep>{};
    const std::unique_ptr<Effect> effect = OpenEffect(library, entry);
    std::printf("Entry %s: %s\n", EntryName(entry), effect->Describe().c_str());
    if (!effect->HasEditor())
        throw std::runtime_error("the plug-in offers no editor through this entry");
    // Stays null without --audio. The order of declaration matters: the window is destroyed first,
    // then the feed, then the effect both refer to, and the library last.
    std::unique_ptr<RealtimeFeed> feed;
    if (arguments.audio) {
        feed = std::make_unique<RealtimeFeed>(*effect);
        std::printf("Playing pink noise and tones at %.0f Hz in blocks of %d\n", RealtimeFeed::kRate,
                    RealtimeFeed::kBlock);
    }
    HostWindow window(*effect);
    const auto opening = std::chrono::steady_clock::now();
    if (!window.OpenEditor())
        throw std::runtime_error("the plug-in refused to open its editor");
    std::printf(
        "First opening: %.1f ms\n",
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - opening).count());
    // The client area is what the layout's size is compared with, without the window's frame.
    const EditorSize size = window.GetClientSize();
    std::printf("Editor open at %d x %d\n", size.width, size.height);
    int result = 0;
    if (arguments.layout) {
        const EditorSize dumped = DumpedEditorSize(*arguments.layout);
        // Reported, and the run goes on so that its screenshots show how the two differ.
        if (!(dumped == size)) {
            std::printf("FAILED: the editor opened at %d x %d, the layout has %d x %d\n", size.width,
                        size.height, dumped.width, dumped.height);
            result = 1;
        } else {
            std::printf("The editor has the layout's size\n");
        }
    }
    if (arguments.script) {
        // Gives the editor half a second of message handling to settle before the first step sends
        // input.
        window.Pump(500);
        try {
            // The feed pointer is null when no audio plays.
            RunScript(window, *effect, feed.get(), steps, *arguments.out);
            std::printf("Script done: %zu steps\n", steps.size());
        } catch (const std::runtime_error& error) {
            // A `std::runtime_error` from a step ends the script but not the run, so the state
            // check and the cycles below still happen. Other exceptions go on to main.
            std::printf("FAILED: the script: %s\n", error.what());
            result = 1;
        }
        // Runs after a failed script too, on whatever state the effect has reached by then.
        if (!FreshInstancesFollowTheState(library, *effect, *arguments.out))
            result = 1;
    } else {
        // Seconds become milliseconds: the default 10 gives 10000.
        window.Pump(int(arguments.seconds * 1000));
    }
    window.CloseEditor();
    if (arguments.cycles > 0) {
        // Measured with the editor closed after its first opening, so what that opening allocated
        // once and kept is already in the baseline. Growth from here on belongs to the cycles.
        const ResourceCounts before = MeasureResources();
        double openTotal = 0.0;
        double closeTotal = 0.0;
        for (int cycle = 0; cycle < arguments.cycles; ++cycle) {
            const auto opening = std::chrono::steady_clock::now();
            if (!window.OpenEditor())
                throw std::runtime_error("the editor did not open again in cycle " + std::to_string(cycle));
            const auto opened = std::chrono::steady_clock::now();
            // Lets the editor handle messages for 20 ms between the two timed spans; this wait
            // counts towards neither average.
            window.Pump(20);
            const auto closing = std::chrono::steady_clock::now();
            window.CloseEditor();
            const auto closed = std::chrono::steady_clock::now();
            openTotal += std::chrono::duration<double, std::milli>(opened - opening).count();
            closeTotal += std::chrono::duration<double, std::milli>(closed - closing).count();
        }
        // The division needs at least one cycle, which the condition around this block ensures.
        std::printf("Opening again: %.1f ms, closing: %.1f ms on average over %d cycles\n",
                    openTotal / arguments.cycles, closeTotal / arguments.cycles, arguments.cycles);
        // Leaves 100 ms for work still pending after the last closing, so that it does not show up
        // as growth in the second measurement.
        window.Pump(100);
        PrintResources("Before the cycles", before);
        PrintResources("After the cycles", MeasureResources());
    }
    // These totals cover the whole run, including the script and the reopening cycles.
    std::printf("Keys forwarded: %d; resize requests: %zu\n", window.ForwardedKeys(),
                effect->Record().editorResizes.size());
    if (feed)
        std::printf("Audio: %ld blocks, %ld late, %ld silent\n", feed->Blocks(), feed->LateBlocks(),
                    feed->SilentBlocks());
    return result;
}

} // namespace

// Exit codes: 0 for success, 1 for a failed run or check, 2 for a command line that cannot be
// used, which also prints the usage text.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const std::string command = argv[1];
    try {
        // Options are parsed before the command is looked at, so a bad option is reported ahead of
        // an unknown command.
        const Arguments arguments = Parse(argc, argv);
        if (command == "noise")
            return Noise(arguments);
        if (command == "filter")
            return FilterFile(arguments);
        if (command == "compare")
            return CompareFiles(arguments);
        if (command == "editor")
            return OpenEditorWindow(arguments);
        throw std::invalid_argument("unknown command " + command);
    } catch (const std::invalid_argument& error) {
        // This handler has to come before the one for `std::exception`, its base class, which
        // would otherwise catch usage errors too and answer 1 without the usage text.
        std::fprintf(stderr, "ntessella-host: %s\n%s", error.what(), kUsage);
        return 2;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "ntessella-host: %s\n", error.what());
        return 1;
    }
}
