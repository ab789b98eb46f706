#include "HostScriptRunner.h"

#include "HostAudio.h"
#include "HostResponse.h"
#include "HostScreen.h"
#include "HostSettings.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <thread>

namespace nthost {

namespace {

constexpr int kWindowWaitMs = 3000;

/// The named keys a script may press besides letters, digits and numbers.
struct NamedKey {
    const char* name;
    int key;
};
constexpr NamedKey kNamedKeys[] = {{"space", VK_SPACE}, {"escape", VK_ESCAPE}, {"return", VK_RETURN},
                                   {"left", VK_LEFT},   {"right", VK_RIGHT},   {"up", VK_UP},
                                   {"down", VK_DOWN},   {"f1", VK_F1},         {"control", VK_CONTROL}};

int VirtualKeyOf(const std::string& name) {
    if (name.size() == 1 && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9')))
        return name[0];
    for (const NamedKey& named : kNamedKeys)
        if (name == named.name)
            return named.key;
    char* end = nullptr;
    const long value = std::strtol(name.c_str(), &end, 10);
    if (name.empty() || *end != 0 || value <= 0 || value > 254)
        throw std::runtime_error("unknown key " + name);
    return int(value);
}

void SavePicture(const Picture& picture, const std::string& folder, const std::string& name) {
    std::set<uint32_t> colours;
    for (uint32_t pixel : picture.pixels) {
        colours.insert(pixel);
        if (colours.size() >= 8)
            break;
    }
    const std::string path = folder + "\\" + name + ".png";
    const std::vector<uint8_t> file = FormatPng(picture);
    WriteFile(path, file);
    if (colours.size() < 8)
        throw std::runtime_error(path + " shows fewer than 8 colours: nothing painted");
    std::printf("    wrote %s (%d x %d)\n", path.c_str(), picture.width, picture.height);
}

/// Polls `find` for up to the window wait until it answers a window (`shown`) or none; else throws what
/// `failure` says.
void* WaitUntil(const std::function<void*()>& find, bool shown, const std::function<std::string()>& failure) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWindowWaitMs);
    do {
        void* window = find();
        if ((window != nullptr) == shown)
            return window;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < end);
    throw std::runtime_error(failure());
}

void* WaitForWindow(const std::string& caption, bool shown) {
    return WaitUntil([&] { return FindProcessWindow(caption); }, shown,
                     [&] {
                         return shown ? "no window \"" + caption + "\"; the process shows:\n" +
                                            ListProcessWindows()
                                      : "the window \"" + caption + "\" stays open";
                     });
}

/// The part of `rect` on the screen: a window larger than the screen is read as far as it shows.
ScreenRect OnScreen(ScreenRect rect) {
    const int left = std::max(rect.x, 0);
    const int top = std::max(rect.y, 0);
    const int right = std::min(rect.x + rect.width, GetSystemMetrics(SM_CXSCREEN));
    const int bottom = std::min(rect.y + rect.height, GetSystemMetrics(SM_CYSCREEN));
    return {left, top, std::max(right - left, 1), std::max(bottom - top, 1)};
}

/// Waits for a window of the process besides `hostWindow` (`shown`), or for none to be left.
void* WaitForOtherWindow(void* hostWindow, bool shown) {
    return WaitUntil([&] { return FindTopProcessWindowBesides(hostWindow); }, shown,
                     [&] {
                         return shown ? std::string("no window besides the host's")
                                      : "a window stays open besides the host's; the process shows:\n" +
                                            ListProcessWindows();
                     });
}

/// What a bounded wait found open: the caption of the top window of the process besides `hostWindow`, or
/// that there is none.
std::string WindowLeftOpen(void* hostWindow) {
    void* window = FindTopProcessWindowBesides(hostWindow);
    if (window == nullptr)
        return "no window of the editor's is open";
    const std::string caption = CaptionOfWindow(window);
    return caption.empty() ? "a window without caption (a menu) is left open"
                           : "the window \"" + caption + "\" is left open";
}

/// A hand moves on a moment after a window went, not within the toolkit's click block after a hide (which
/// keeps the press that closed a pop-up from reaching what lay under it).
void AfterWindowWent() {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
}

/// Asks the windows of the editor's left open by a failed step to go: Escape first, then the system's
/// close request; each wait bounded. Prints what stays.
void DismissLeftWindows(void* hostWindow) {
    const auto waitGone = [hostWindow] {
        try {
            WaitForOtherWindow(hostWindow, false);
            return true;
        } catch (const std::runtime_error&) {
            return false;
        }
    };
    if (FindTopProcessWindowBesides(hostWindow) == nullptr)
        return;
    input::Key(VK_ESCAPE);
    if (waitGone())
        return;
    if (void* window = FindTopProcessWindowBesides(hostWindow))
        PostMessageW(static_cast<HWND>(window), WM_CLOSE, 0, 0);
    if (!waitGone())
        std::printf("    %s after Escape and a close request\n", WindowLeftOpen(hostWindow).c_str());
    AfterWindowWent();
}

/// Calls that must run on the thread that owns the host window and the editor, asked for by the player
/// thread, which waits for each. The owner runs them between its pumps; while a modal loop of the editor's
/// holds that thread, none runs.
class OwnerCalls {
public:
    /// How long a call may wait for the owner to take it, and then run.
    static constexpr int kTakeWaitMs = 8000;
    static constexpr int kRunWaitMs = 30000;

    explicit OwnerCalls(void* hostWindow) : hostWindow_(hostWindow) {}

    /// Player thread: runs `call` on the owner's thread; rethrows its failure as `std::runtime_error`. A
    /// call the owner does not take in time is withdrawn and fails, naming the window that holds the
    /// owner. A call that the owner took but does not finish cannot be withdrawn (it uses the caller's
    /// data): the process then ends.
    void Call(std::function<void()> call) {
        std::unique_lock lock(mutex_);
        pending_ = std::move(call);
        taken_ = false;
        ran_ = false;
        failure_.clear();
        if (!changed_.wait_for(lock, std::chrono::milliseconds(kTakeWaitMs), [&] { return taken_; })) {
            pending_ = nullptr;
            throw std::runtime_error(
                "the host's thread did not take the call within " + std::to_string(kTakeWaitMs / 1000) +
                " s: " + WindowLeftOpen(hostWindow_) + " and its modal loop holds the thread");
        }
        if (!changed_.wait_for(lock, std::chrono::milliseconds(kRunWaitMs), [&] { return ran_; })) {
            std::printf("    FAILED: the host's call has run for %d s and does not end (%s); the run stops\n",
                        kRunWaitMs / 1000, WindowLeftOpen(hostWindow_).c_str());
            std::fflush(stdout);
            TerminateProcess(GetCurrentProcess(), 3);
        }
        if (!failure_.empty())
            throw std::runtime_error(failure_);
    }
    /// Owner thread: the call asked for, if any.
    void RunPending() {
        std::function<void()> call;
        {
            const std::lock_guard lock(mutex_);
            call = std::move(pending_);
            pending_ = nullptr;
            if (call) {
                taken_ = true;
                changed_.notify_all();
            }
        }
        if (!call)
            return;
        std::string failure;
        try {
            call();
        } catch (const std::exception& error) {
            failure = error.what();
        }
        const std::lock_guard lock(mutex_);
        failure_ = failure;
        ran_ = true;
        changed_.notify_all();
    }

private:
    void* hostWindow_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::function<void()> pending_;
    bool taken_ = false;
    bool ran_ = false;
    std::string failure_;
};

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

/// The host's calls a step asks for, made on the owner's thread.
void RunHostStep(const ScriptStep& step, HostWindow& window, Effect& effect, OwnerCalls& owner) {
    if (step.verb == "resize") {
        owner.Call([&] {
            const EditorSize taken = effect.ResizeEditor({step.numbers[0], step.numbers[1]});
            window.SetClientSize(taken);
            window.Pump(50);
            std::printf("    the editor took %d x %d\n", taken.width, taken.height);
        });
    } else if (step.verb == "reopen") {
        owner.Call([&] {
            window.CloseEditor();
            window.Pump(200);
            const auto opening = std::chrono::steady_clock::now();
            if (!window.OpenEditor())
                throw std::runtime_error("the editor did not open again");
            std::printf("    second opening: %.1f ms\n", MillisecondsSince(opening));
            window.Pump(200);
            SetForegroundWindow(static_cast<HWND>(window.Handle()));
        });
    }
}

/// The `measure` step: the instance's live response to white noise against the curve of its state taken
/// first (its document written as `folder`/state-measured.xml), and that curve against the pointer's path.
/// Throws when either is missed.
void MeasureLive(const ScriptStep& step, Effect& effect, RealtimeFeed* feed, OwnerCalls& owner,
                 const std::string& folder) {
    const std::vector<int>& n = step.numbers;
    if (feed == nullptr)
        throw std::runtime_error("measuring needs the host's audio (--audio)");
    if (n[0] <= 0 || n.size() % 2 == 0)
        throw std::runtime_error("measure takes seconds, then pairs of frequency and gain");
    std::vector<uint8_t> state;
    int latency = 0;
    owner.Call([&] {
        state = effect.GetState();
        latency = effect.Latency();
    });
    const std::string document = StateDocument(state);
    WriteFile(folder + "\\state-measured.xml",
              std::span(reinterpret_cast<const uint8_t*>(document.data()), document.size()));
    const DrawnCurve curve = ReadStateCurve(state);
    std::vector<PathVertex> path;
    for (std::size_t i = 1; i + 1 < n.size(); i += 2)
        path.push_back({double(n[i]), double(n[i + 1])});

    const int rate = int(RealtimeFeed::kRate);
    LiveRecording recording(std::size_t(n[0]) * std::size_t(rate), std::size_t(rate / 4));
    feed->Record(recording);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3 * n[0] + 10);
    while (!recording.Full() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    feed->StopRecording();
    if (!recording.Full())
        throw std::runtime_error("the audio thread played " + std::to_string(recording.Input().size()) +
                                 " frames of the noise in " + std::to_string(3 * n[0] + 10) + " s");

    std::printf(
        "    the stored curve (%zu points, range %.1f dB, gain %+.2f dB) against the pointer's path:\n",
        curve.points.size(), curve.rangeDb, curve.outputGainDb);
    const double pathWorst = PrintCurveAgainstPath(curve, path);
    const MeasuredResponse response(recording.Input(), recording.Output(), std::size_t(latency), rate);
    std::printf(
        "    the live response to %d s of white noise, output %d samples after the input (%d windows),\n"
        "    against the stored curve:\n",
        n[0], latency, response.WindowCount());
    const double worst = PrintResponseAgainst(response, curve);
    std::string missed;
    if (pathWorst > kPathToleranceDb)
        missed += "the stored curve misses the pointer's path by " + std::to_string(pathWorst) + " dB; ";
    if (response.WindowCount() == 0 || worst > kResponseToleranceDb)
        missed += "the live response misses the stored curve by " + std::to_string(worst) + " dB; ";
    if (!missed.empty())
        throw std::runtime_error(missed.substr(0, missed.size() - 2));
}

/// The `prefilter` step: the prefilter of the instance's state, printed; throws unless at least
/// `step.numbers[0]` of its points lie between its ends and one of them is off 0 dB.
void CheckPrefilter(const ScriptStep& step, Effect& effect, OwnerCalls& owner) {
    std::vector<uint8_t> state;
    owner.Call([&] { state = effect.GetState(); });
    const std::vector<PrefilterPoint> points = ReadStatePrefilter(state);
    std::string listed;
    bool weighted = false;
    for (const PrefilterPoint& point : points) {
        char text[48];
        std::snprintf(text, sizeof text, " %.0f Hz %+.1f dB", std::pow(10.0, point.x), point.db);
        listed += text;
        weighted = weighted || std::abs(point.db) > 0.05;
    }
    std::printf("    the prefilter's points:%s\n", listed.c_str());
    const int inner = std::max(int(points.size()) - 2, 0);
    if (inner < step.numbers[0] || !weighted)
        throw std::runtime_error("the prefilter has " + std::to_string(inner) + " points between its ends" +
                                 (weighted ? "" : ", all at 0 dB") + "; a drawn one has at least " +
                                 std::to_string(step.numbers[0]));
}

/// A click as a hand makes it: the pointer settles before the button goes down, and the button stays down
/// for a moment (a menu or a button sees a press it can follow).
void ClickHere() {
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    input::Press();
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    input::Release();
}

/// One step; `origin` is the editor's client area on the screen.
void RunStep(const ScriptStep& step, void* hostWindow, const std::string& folder) {
    const ScreenRect client = ClientRectOnScreen(hostWindow);
    const std::vector<int>& n = step.numbers;
    const std::string& verb = step.verb;
    if (verb == "wait") {
        std::this_thread::sleep_for(std::chrono::milliseconds(n[0]));
    } else if (verb == "move") {
        input::MoveTo(client.x + n[0], client.y + n[1]);
    } else if (verb == "press" || verb == "rpress") {
        input::Press(verb == "rpress");
    } else if (verb == "release" || verb == "rrelease") {
        input::Release(verb == "rrelease");
    } else if (verb == "click" || verb == "click-right") {
        input::MoveTo(verb == "click" ? client.x + n[0] : client.x + client.width - n[0], client.y + n[1]);
        ClickHere();
    } else if (verb == "drag") {
        input::Drag(client.x + n[0], client.y + n[1], client.x + n[2], client.y + n[3],
                    n.size() > 4 ? n[4] : 20);
    } else if (verb == "wheel") {
        input::Wheel(n[0]);
    } else if (verb == "key") {
        const bool shift = step.text.size() > 6 && step.text.ends_with(" shift");
        input::Key(VirtualKeyOf(shift ? step.text.substr(0, step.text.size() - 6) : step.text), shift);
    } else if (verb == "key-down" || verb == "key-up") {
        input::KeyChange(VirtualKeyOf(step.text), verb == "key-up");
    } else if (verb == "size") {
        if (client.width != n[0] || client.height != n[1])
            throw std::runtime_error("the editor is " + std::to_string(client.width) + " x " +
                                     std::to_string(client.height) + ", not " + std::to_string(n[0]) + " x " +
                                     std::to_string(n[1]));
    } else if (verb == "shot") {
        SavePicture(CaptureScreen(client), folder, step.text);
    } else if (verb == "window") {
        WaitForWindow(step.text, true);
    } else if (verb == "shot-window") {
        const auto space = step.text.find(' ');
        if (space == std::string::npos)
            throw std::runtime_error("shot-window needs a name and a caption");
        void* window = WaitForWindow(step.text.substr(space + 1), true);
        SavePicture(CaptureScreen(OnScreen(WindowRectOnScreen(window))), folder, step.text.substr(0, space));
    } else if (verb == "close") {
        PostMessageW(static_cast<HWND>(WaitForWindow(step.text, true)), WM_CLOSE, 0, 0);
    } else if (verb == "gone") {
        WaitForWindow(step.text, false);
        AfterWindowWent();
    } else if (verb == "click-in" || verb == "move-in") {
        const ScreenRect inside = ClientRectOnScreen(WaitForWindow(step.text, true));
        input::MoveTo(inside.x + n[0], inside.y + n[1]);
        if (verb == "click-in")
            ClickHere();
    } else if (verb == "shot-area") {
        SavePicture(CaptureScreen(OnScreen({client.x + n[0], client.y + n[1], n[2], n[3]})), folder,
                    step.text);
    } else if (verb == "shot-top") {
        void* window = WaitForOtherWindow(hostWindow, true);
        std::printf("    the window \"%s\"\n", CaptionOfWindow(window).c_str());
        SavePicture(CaptureScreen(OnScreen(WindowRectOnScreen(window))), folder, step.text);
    } else if (verb == "gone-top") {
        WaitForOtherWindow(hostWindow, false);
        AfterWindowWent();
    } else if (verb == "top") {
        WaitForOtherWindow(hostWindow, true);
    } else if (verb == "say") {
        std::printf("    %s\n", step.text.c_str());
    }
}

} // namespace

void RunScript(HostWindow& window, Effect& effect, RealtimeFeed* feed, const std::vector<ScriptStep>& steps,
               const std::string& folder) {
    std::atomic<bool> done{false};
    std::string failure;
    int failures = 0;
    std::string silentSteps;
    const long blocksBefore = feed != nullptr ? feed->Blocks() : 0;
    OwnerCalls owner(window.Handle());
    // The host window in front, so that the input reaches it.
    SetForegroundWindow(static_cast<HWND>(window.Handle()));
    std::thread player([&] {
        for (const ScriptStep& step : steps) {
            std::string numbers;
            for (int number : step.numbers)
                numbers += " " + std::to_string(number);
            std::printf("  %d: %s%s %s\n", step.line, step.verb.c_str(), numbers.c_str(), step.text.c_str());
            std::fflush(stdout);
            const long silentBefore = feed != nullptr ? feed->SilentBlocks() : 0;
            try {
                if (step.verb == "resize" || step.verb == "reopen")
                    RunHostStep(step, window, effect, owner);
                else if (step.verb == "measure")
                    MeasureLive(step, effect, feed, owner, folder);
                else if (step.verb == "prefilter")
                    CheckPrefilter(step, effect, owner);
                else
                    RunStep(step, window.Handle(), folder);
                if (feed != nullptr && feed->SilentBlocks() != silentBefore) {
                    const long silent = feed->SilentBlocks() - silentBefore;
                    std::printf("    silent blocks: %ld\n", silent);
                    silentSteps += "  line " + std::to_string(step.line) + " (" + step.verb +
                                   "): " + std::to_string(silent) + "\n";
                }
            } catch (const std::exception& error) {
                // The run goes on, so that the later steps still show what they show; a window left open
                // by the failed step is asked to go.
                const std::string what =
                    "script line " + std::to_string(step.line) + " (" + step.verb + "): " + error.what();
                std::printf("    FAILED: %s\n", what.c_str());
                if (failures++ == 0)
                    failure = what;
                DismissLeftWindows(window.Handle());
            }
        }
        // A window left open at the end would keep its modal loop, and with it the owner's thread, forever.
        if (FindTopProcessWindowBesides(window.Handle()) != nullptr) {
            const std::string what = "the end of the script: " + WindowLeftOpen(window.Handle());
            std::printf("  FAILED: %s\n", what.c_str());
            if (failures++ == 0)
                failure = what;
            DismissLeftWindows(window.Handle());
        }
        done = true;
    });
    // Should a modal loop still hold this thread once the player is done, the host closes the editor from
    // its timer, which ends the loop.
    std::optional<std::chrono::steady_clock::time_point> doneAt;
    window.OnIdleTick([&done, &window, &doneAt] {
        if (!done.load())
            return false;
        if (!doneAt)
            doneAt = std::chrono::steady_clock::now();
        if (std::chrono::steady_clock::now() - *doneAt < std::chrono::milliseconds(kWindowWaitMs))
            return false;
        std::printf("  a modal loop still ran after the script: the host closes the editor\n");
        window.CloseEditor();
        return true;
    });
    while (!done.load()) {
        window.Pump(20);
        owner.RunPending();
    }
    window.OnIdleTick(nullptr);
    player.join();
    if (feed != nullptr)
        std::printf("The script's steps: %ld blocks processed; silent blocks by step:\n%s",
                    feed->Blocks() - blocksBefore, silentSteps.empty() ? "  none\n" : silentSteps.c_str());
    if (failures > 0)
        throw std::runtime_error(std::to_string(failures) + " steps failed, the first: " + failure);
}

} // namespace nthost
