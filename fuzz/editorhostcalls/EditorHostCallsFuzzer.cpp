// Reads arbitrary bytes as the calls two hosts make on the editors of two complete plug-in instances, one
// through the VST 2.4 adapter and one through the VST 3 adapter, on the windowless desktop with host windows
// that the host may destroy at any moment: VST 2.4 rectangle, open (into a live, destroyed or no window),
// close, idle and keys with any values; VST 3 views made with any name, attached to any window and type,
// removed, sized, constrained and given keys with any rectangles and codes, frames that grant or refuse,
// released in any order and state; mixed with states saved and loaded, parameter values, blocks of audio and
// the desktop's pending work. Whatever the calls carry, nothing may crash or leak, and sizes stay within
// the editor's limits.
//
// Input: each operation is one byte and what it reads. Reads past the end give zeros.

#include "../GuiFuzz.h"
#include "../HostCallsFuzz.h"
#include "data/module/NLibraryEntry.h"
#include "hosts/entries/NPluginEntries.h"
#include "hosts/entries/NPluginInstance.h"
#include "hosts/vst2/NAudioPluginVSTAdapter.h"
#include "hosts/vst3/NAudioPluginVST3Adapter.h"
#include "plugin/audio/NAudioPlugin.h"
#include "support/NTestHostWindow.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace {

using hostfuzz::Check;
using hostfuzz::Input;
using hostfuzz::Stream;
using nt::vst2::EffectOpcode;

constexpr size_t kMaxInput = 1 << 12;
constexpr int32_t kMaxFrames = 2048;
constexpr size_t kHostWindows = 3;
constexpr size_t kViews = 3;

/// A side or corner: plausible, at the edges of the editor's limits, or any bits.
int32_t ReadCoordinate(Input& in) {
    static constexpr int32_t kOdd[] = {0,     1,     -1,    4,     5,      549,       550,       16383,
                                       16384, 16385, 32767, 32768, 100000, INT32_MAX, INT32_MIN, -16384};
    switch (in.Byte() % 3) {
    case 0:
        return in.Read<uint16_t>() % 2000;
    case 1:
        return in.Choose(kOdd);
    default:
        return in.Read<int32_t>();
    }
}

vst3::ViewRect ReadRect(Input& in) {
    return {ReadCoordinate(in), ReadCoordinate(in), ReadCoordinate(in), ReadCoordinate(in)};
}

/// The VST 2.4 host: it grants `sizeWindow` as the input says.
bool gGrantsSize = true;

intptr_t HostCallback(nt::vst2::Effect*, int32_t opcode, int32_t, intptr_t, void*, float) {
    switch (static_cast<nt::vst2::HostOpcode>(opcode)) {
    case nt::vst2::HostOpcode::Version:
        return nt::vst2::kInterfaceVersion;
    case nt::vst2::HostOpcode::SizeWindow:
        return gGrantsSize ? 1 : 0;
    default:
        return 0;
    }
}

/// A VST 3 host's frame: resizes its window and tells the view, or refuses.
class Frame final : public vst3::IPlugFrame {
public:
    vst3::tresult NT_VST3_CALL queryInterface(const vst3::TUID, void** object) override {
        *object = nullptr;
        return vst3::kNoInterface;
    }
    uint32_t NT_VST3_CALL addRef() override { return 2; }
    uint32_t NT_VST3_CALL release() override { return 1; }
    vst3::tresult NT_VST3_CALL resizeView(vst3::IPlugView* view, vst3::ViewRect* rect) override {
        Check(view != nullptr && rect != nullptr);
        if (!grants)
            return vst3::kResultFalse;
        vst3::ViewRect size = *rect;
        return view->onSize(&size);
    }
    bool grants = true;
};

/// The hosts' windows, of which any may be destroyed (without closing the editor first) and made anew.
class HostWindows {
public:
    explicit HostWindows(NWindowSystemWindowless& desktop) : desktop_(desktop) {
        desktop_.SetOffersHostWindows(true);
        for (auto& window : windows_)
            window = std::make_unique<NTestHostWindow>(desktop_);
    }
    /// A live window's handle, that of one destroyed (kept, so that its address stays unique), or null.
    void* Pick(Input& in) {
        const uint8_t choice = in.Byte();
        if (choice % 8 == 7)
            return nullptr;
        return windows_[choice % kHostWindows]->Handle();
    }
    void DestroyOne(Input& in) {
        std::unique_ptr<NTestHostWindow>& window = windows_[in.Byte() % kHostWindows];
        window->Destroy();
        dead_.push_back(std::move(window));
        window = std::make_unique<NTestHostWindow>(desktop_);
    }

private:
    NWindowSystemWindowless& desktop_;
    std::array<std::unique_ptr<NTestHostWindow>, kHostWindows> windows_;
    std::vector<std::unique_ptr<NTestHostWindow>> dead_;
};

class Vst2Side {
public:
    explicit Vst2Side(NAudioPluginVSTAdapter& adapter) : adapter_(adapter), effect_(*adapter.GetEffect()) {}

    intptr_t Dispatch(EffectOpcode opcode, int32_t index = 0, intptr_t value = 0, void* pointer = nullptr) {
        return effect_.dispatcher(&effect_, static_cast<int32_t>(opcode), index, value, pointer, 0.0f);
    }

    void Run(Input& in, HostWindows& windows) {
        switch (in.Byte() % 10) {
        case 0: {
            nt::vst2::EditorRect* rect = nullptr;
            const bool withPointer = in.Byte() % 4 != 0;
            const intptr_t answer =
                Dispatch(EffectOpcode::EditorGetRect, 0, 0, withPointer ? &rect : nullptr);
            Check(answer == 0 || (rect != nullptr && rect->right >= rect->left && rect->bottom >= rect->top));
            break;
        }
        case 1:
            Dispatch(EffectOpcode::EditorOpen, 0, 0, windows.Pick(in));
            break;
        case 2:
            Dispatch(EffectOpcode::EditorClose);
            break;
        case 3:
            Dispatch(EffectOpcode::EditorIdle);
            break;
        case 4: {
            const int32_t character = in.Byte() % 2 == 0 ? in.Byte() : in.Read<int32_t>();
            const intptr_t key = in.Byte() % 2 == 0 ? in.Byte() % 32 : in.Read<int32_t>();
            Dispatch(in.Byte() % 2 == 0 ? EffectOpcode::EditorKeyDown : EffectOpcode::EditorKeyUp, character,
                     key);
            break;
        }
        case 5:
            gGrantsSize = in.Byte() % 2 == 0;
            adapter_.ChangeEditorSize({ReadCoordinate(in), ReadCoordinate(in)});
            break;
        case 6: {
            void* chunk = nullptr;
            const intptr_t size = Dispatch(EffectOpcode::GetChunk, 0, 0, &chunk);
            if (size > 0 && chunk != nullptr) {
                std::vector<uint8_t> copy(static_cast<const uint8_t*>(chunk),
                                          static_cast<const uint8_t*>(chunk) + size);
                Dispatch(EffectOpcode::SetChunk, 0, static_cast<intptr_t>(copy.size()), copy.data());
            }
            break;
        }
        case 7:
            if (effect_.parameterCount > 0)
                effect_.setParameter(&effect_, in.Byte() % effect_.parameterCount,
                                     in.Read<uint16_t>() / 65535.0f);
            break;
        case 8:
            Block(in);
            break;
        default:
            break;
        }
    }

    void Block(Input& in) {
        const int32_t frames = in.Read<uint16_t>() % kMaxFrames;
        std::vector<float> left(static_cast<size_t>(frames), 0.25f),
            right(static_cast<size_t>(frames), -0.25f);
        std::array<float*, 2> inputs{left.data(), right.data()};
        std::vector<float> outLeft(left.size()), outRight(right.size());
        std::array<float*, 2> outputs{outLeft.data(), outRight.data()};
        effect_.processReplacing(&effect_, inputs.data(), outputs.data(), frames);
    }

private:
    NAudioPluginVSTAdapter& adapter_;
    nt::vst2::Effect& effect_;
};

class Vst3Side {
public:
    explicit Vst3Side(NAudioPluginVST3Adapter& adapter) : adapter_(adapter) {}
    ~Vst3Side() {
        for (vst3::IPlugView*& view : views_) {
            if (view != nullptr)
                Check(view->release() == 0);
        }
    }

    void Run(Input& in, HostWindows& windows) {
        static constexpr const char* kNames[] = {"editor", "Editor", "", "editor ", nullptr, "view"};
        static constexpr const char* kTypes[] = {"HWND", "HWND", "NSView", "X11EmbedWindowID", "", nullptr};
        vst3::IPlugView*& view = views_[in.Byte() % kViews];
        const uint8_t operation = in.Byte() % 14;
        if (operation == 0) {
            if (view == nullptr) {
                const char* name = in.Choose(kNames);
                view = adapter_.createView(name);
                Check((view != nullptr) == (name != nullptr && std::strcmp(name, "editor") == 0));
            }
            return;
        }
        if (operation == 12) {
            adapter_.setParamNormalized(in.Byte() % 8, in.Read<uint16_t>() / 65535.0);
            return;
        }
        if (operation == 13) {
            Stream state;
            vst3::IComponent& component = adapter_;
            if (in.Byte() % 2 == 0)
                component.getState(&state);
            else
                state.bytes = in.Bytes(in.Byte());
            state.position = 0;
            component.setState(&state);
            return;
        }
        if (view == nullptr)
            return;
        switch (operation) {
        case 1: {
            const char* type = in.Choose(kTypes);
            view->attached(windows.Pick(in), type);
            break;
        }
        case 2:
            view->removed();
            break;
        case 3: {
            vst3::ViewRect rect{};
            if (view->getSize(in.Byte() % 4 == 0 ? nullptr : &rect) == vst3::kResultTrue)
                Check(rect.right - int64_t{rect.left} >= 0 && rect.bottom - int64_t{rect.top} >= 0);
            break;
        }
        case 4: {
            vst3::ViewRect rect = ReadRect(in);
            view->onSize(in.Byte() % 8 == 0 ? nullptr : &rect);
            break;
        }
        case 5: {
            vst3::ViewRect rect = ReadRect(in);
            if (view->checkSizeConstraint(&rect) == vst3::kResultTrue) {
                Check(rect.right - int64_t{rect.left} <= NHostEditor::kMaxExtent);
                Check(rect.bottom - int64_t{rect.top} <= NHostEditor::kMaxExtent);
            }
            break;
        }
        case 6:
            frame_.grants = in.Byte() % 2 == 0;
            view->setFrame(in.Byte() % 3 == 0 ? nullptr : &frame_);
            break;
        case 7:
            view->onKeyDown(in.Read<char16_t>(), in.Read<int16_t>(), in.Read<int16_t>());
            break;
        case 8:
            view->onKeyUp(in.Read<char16_t>(), in.Read<int16_t>(), in.Read<int16_t>());
            break;
        case 9:
            adapter_.ChangeEditorSize({ReadCoordinate(in), ReadCoordinate(in)});
            break;
        case 10:
            view->release();
            view = nullptr;
            break;
        default:
            view->addRef();
            view->release();
            break;
        }
    }

private:
    NAudioPluginVST3Adapter& adapter_;
    std::array<vst3::IPlugView*, kViews> views_{};
    Frame frame_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kMaxInput)
        return 0;
    static guifuzz::FuzzDesktop desktop("editorhostcalls");
    NEnsureModuleInitialized();
    NAudioPluginVSTAdapter* vst2 = CreateVSTAdapterInstance(&HostCallback);
    Check(vst2 != nullptr);
    std::unique_ptr<NAudioPlugin> plugin;
    try {
        plugin = CreatePluginInstance();
    } catch (...) {
        vst2->Dispatch(static_cast<int32_t>(EffectOpcode::Close), 0, 0, nullptr, 0.0f);
        return 0;
    }
    auto* vst3 = new NAudioPluginVST3Adapter(std::move(plugin));
    Check(vst3->initialize(nullptr) == vst3::kResultOk);
    {
        HostWindows windows(*desktop.system);
        Vst2Side first(*vst2);
        Vst3Side second(*vst3);
        first.Dispatch(EffectOpcode::MainsChanged, 0, 1);
        Input in(data, size);
        while (!in.Empty()) {
            switch (in.Byte() % 6) {
            case 0:
            case 1:
                first.Run(in, windows);
                break;
            case 2:
            case 3:
                second.Run(in, windows);
                break;
            case 4:
                windows.DestroyOne(in);
                break;
            default:
                desktop.Pump();
                break;
            }
        }
        desktop.Pump();
        if (in.Byte() % 2 == 0)
            vst3->terminate();
        // The host closes the instance with its editor open or not; the views go after or before.
        first.Dispatch(EffectOpcode::Close);
    }
    vst3->release();
    desktop.Pump();
    return 0;
}
