#include "HostScriptRunner.h"

#include "HostAudio.h"
#include "HostScreen.h"

#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstdio>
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
                                   {"down", VK_DOWN},   {"f1", VK_F1}};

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

void* WaitForWindow(const std::string& caption, bool shown) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWindowWaitMs);
    do {
        void* window = FindProcessWindow(caption);
        if ((window != nullptr) == shown)
            return window;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < end);
    throw std::runtime_error(shown ? "no window \"" + caption + "\"; the process shows:\n" +
                                         ListProcessWindows()
                                   : "the window \"" + caption + "\" stays open");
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
    } else if (verb == "click") {
        input::MoveTo(client.x + n[0], client.y + n[1]);
        input::Press();
        input::Release();
    } else if (verb == "drag") {
        input::Drag(client.x + n[0], client.y + n[1], client.x + n[2], client.y + n[3],
                    n.size() > 4 ? n[4] : 20);
    } else if (verb == "wheel") {
        input::Wheel(n[0]);
    } else if (verb == "key") {
        const bool shift = step.text.size() > 6 && step.text.ends_with(" shift");
        input::Key(VirtualKeyOf(shift ? step.text.substr(0, step.text.size() - 6) : step.text), shift);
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
        SavePicture(CaptureScreen(WindowRectOnScreen(window)), folder, step.text.substr(0, space));
    } else if (verb == "close") {
        PostMessageW(static_cast<HWND>(WaitForWindow(step.text, true)), WM_CLOSE, 0, 0);
    } else if (verb == "gone") {
        WaitForWindow(step.text, false);
    }
}

} // namespace

void RunScript(HostWindow& window, const std::vector<ScriptStep>& steps, const std::string& folder) {
    std::atomic<bool> done{false};
    std::string failure;
    // The host window in front, so that the input reaches it.
    SetForegroundWindow(static_cast<HWND>(window.Handle()));
    std::thread player([&] {
        for (const ScriptStep& step : steps) {
            std::printf("  %d: %s %s\n", step.line, step.verb.c_str(), step.text.c_str());
            std::fflush(stdout);
            try {
                RunStep(step, window.Handle(), folder);
            } catch (const std::exception& error) {
                failure =
                    "script line " + std::to_string(step.line) + " (" + step.verb + "): " + error.what();
                break;
            }
        }
        done = true;
    });
    while (!done.load())
        window.Pump(20);
    player.join();
    if (!failure.empty())
        throw std::runtime_error(failure);
}

} // namespace nthost
