// The editor view of a VST 3 host, and the editor's size requests to the host's frame.

#include "foundation/NException.h"
#include "hosts/vst3/NAudioPluginVST3Adapter.h"
#include "plugin/audio/NAudioPlugin.h"
#include "plugin/audio/NAudioPluginEditorLink.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>

namespace {

constexpr char kEditorViewName[] = "editor";
constexpr char kWindowHandleType[] = "HWND";

bool IsWindowHandleType(vst3::FIDString type) noexcept {
    return type != nullptr && std::strcmp(type, kWindowHandleType) == 0;
}

/// A rectangle's side, 0 for a reversed one, without overflow.
int32_t Side(int32_t first, int32_t last) noexcept {
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{last} - first, 0, NHostEditor::kMaxExtent));
}

/// Gives the rectangle `size` from its corner on; a corner so far out that the size would not fit moves in.
void Place(vst3::ViewRect& rect, NEditorSize size) noexcept {
    constexpr int32_t kLast = std::numeric_limits<int32_t>::max();
    rect.left = std::min(rect.left, kLast - size.width);
    rect.top = std::min(rect.top, kLast - size.height);
    rect.right = rect.left + size.width;
    rect.bottom = rect.top + size.height;
}

} // namespace

/// One editor view that the host embeds into its window. The view counts its adapter, so that the plug-in
/// and its editor outlive every view; views of one instance take the editor in turn (the one attached last
/// holds it and alone sizes it, and an older one's `removed`, `onSize` and `checkSizeConstraint` then change
/// nothing). A view released while attached detaches the editor first, as `removed` does.
///
/// Answers in the interface's codes (`kResultTrue` 0, `kResultFalse` 1): `removed`, `onWheel`, `onFocus`
/// and `setFrame` answer `kResultFalse` whatever they did (`setFrame` keeps the frame all the same).
/// `onSize` answers `kResultTrue` when it resized the editor: a host may pass that answer on as its own
/// to the frame's `resizeView`, and a resize it granted must not read as refused.
class NAudioPluginVST3Adapter::NEditor final : public vst3::IPlugView {
public:
    explicit NEditor(NAudioPluginVST3Adapter& adapter) noexcept : adapter_(adapter) { adapter_.addRef(); }

    vst3::tresult NT_VST3_CALL queryInterface(const vst3::TUID interfaceId, void** object) override {
        if (object == nullptr)
            return vst3::kInvalidArgument;
        if (!vst3::FUnknown::iid.Matches(interfaceId) && !vst3::IPlugView::iid.Matches(interfaceId)) {
            *object = nullptr;
            return vst3::kNoInterface;
        }
        *object = static_cast<vst3::IPlugView*>(this);
        addRef();
        return vst3::kResultOk;
    }
    uint32_t NT_VST3_CALL addRef() override { return ++references_; }
    uint32_t NT_VST3_CALL release() override {
        const uint32_t count = --references_;
        if (count == 0)
            delete this;
        return count;
    }

    vst3::tresult NT_VST3_CALL isPlatformTypeSupported(vst3::FIDString type) override {
        return IsWindowHandleType(type) ? vst3::kResultTrue : vst3::kResultFalse;
    }

    vst3::tresult NT_VST3_CALL attached(void* parent, vst3::FIDString type) override {
        return NCatchAllResult("NAudioPluginVST3Adapter::NEditor::attached", vst3::kResultFalse, [&] {
            if (parent == nullptr || !IsWindowHandleType(type) || !adapter_.editor_.Attach(parent))
                return vst3::kResultFalse;
            adapter_.attachedView_ = this;
            adapter_.SetEditorFrame(this, frame_);
            return vst3::kResultTrue;
        });
    }

    vst3::tresult NT_VST3_CALL removed() override {
        NCatchAll("NAudioPluginVST3Adapter::NEditor::removed", [&] { Detach(); });
        return vst3::kResultFalse;
    }

    vst3::tresult NT_VST3_CALL onWheel(float) override { return vst3::kResultFalse; }

    vst3::tresult NT_VST3_CALL onKeyDown(vst3::TChar key, int16_t keyCode, int16_t) override {
        return Key(true, key, keyCode, "NAudioPluginVST3Adapter::NEditor::onKeyDown");
    }
    vst3::tresult NT_VST3_CALL onKeyUp(vst3::TChar key, int16_t keyCode, int16_t) override {
        return Key(false, key, keyCode, "NAudioPluginVST3Adapter::NEditor::onKeyUp");
    }

    vst3::tresult NT_VST3_CALL getSize(vst3::ViewRect* rect) override {
        if (rect == nullptr)
            return vst3::kInvalidArgument;
        return NCatchAllResult("NAudioPluginVST3Adapter::NEditor::getSize", vst3::kResultFalse, [&] {
            const std::optional<NEditorSize> size = adapter_.editor_.GetHostSize();
            if (!size)
                return vst3::kResultFalse;
            *rect = vst3::ViewRect{0, 0, size->width, size->height};
            return vst3::kResultTrue;
        });
    }

    vst3::tresult NT_VST3_CALL onSize(vst3::ViewRect* rect) override {
        if (rect == nullptr)
            return vst3::kInvalidArgument;
        return NCatchAllResult("NAudioPluginVST3Adapter::NEditor::onSize", vst3::kResultFalse, [&] {
            if (!MaySize())
                return vst3::kResultFalse;
            // The host sized its window: the editor's new size is not asked of the host again.
            const bool wasResizing = std::exchange(adapter_.resizing_, true);
            const bool resized =
                adapter_.editor_.Resize({Side(rect->left, rect->right), Side(rect->top, rect->bottom)});
            adapter_.resizing_ = wasResizing;
            return resized ? vst3::kResultTrue : vst3::kResultFalse;
        });
    }

    vst3::tresult NT_VST3_CALL onFocus(vst3::TBool) override { return vst3::kResultFalse; }

    vst3::tresult NT_VST3_CALL setFrame(vst3::IPlugFrame* frame) override {
        frame_ = frame;
        if (adapter_.attachedView_ == this || adapter_.view_ == this)
            adapter_.SetEditorFrame(this, frame);
        return vst3::kResultFalse;
    }

    vst3::tresult NT_VST3_CALL canResize() override { return vst3::kResultTrue; }

    vst3::tresult NT_VST3_CALL checkSizeConstraint(vst3::ViewRect* rect) override {
        if (rect == nullptr)
            return vst3::kInvalidArgument;
        return NCatchAllResult("NAudioPluginVST3Adapter::NEditor::checkSizeConstraint", vst3::kResultFalse,
                               [&] {
                                   if (!MaySize())
                                       return vst3::kResultFalse;
                                   const std::optional<NEditorSize> held = adapter_.editor_.Constrain(
                                       {Side(rect->left, rect->right), Side(rect->top, rect->bottom)});
                                   if (!held)
                                       return vst3::kResultFalse;
                                   Place(*rect, *held);
                                   return vst3::kResultTrue;
                               });
    }

private:
    ~NEditor() {
        NCatchAll("NAudioPluginVST3Adapter::NEditor::~NEditor", [&] {
            // Released without `removed`: the editor must not stay in a host window about to go.
            Detach();
            if (adapter_.view_ == this)
                adapter_.SetEditorFrame(nullptr, nullptr);
        });
        adapter_.release();
    }

    /// Only the view that holds the editor sizes it; before any holds it, the newest view does.
    bool MaySize() const noexcept {
        const vst3::IPlugView* holder =
            adapter_.attachedView_ != nullptr ? adapter_.attachedView_ : adapter_.view_;
        return holder == this;
    }

    void Detach() {
        if (adapter_.attachedView_ != this)
            return;
        adapter_.attachedView_ = nullptr;
        adapter_.editor_.Detach();
    }

    vst3::tresult Key(bool down, vst3::TChar key, int16_t keyCode, const char* context) {
        return NCatchAllResult(context, vst3::kResultFalse, [&] {
            // Only the view that holds the editor takes keys.
            if (adapter_.attachedView_ != this)
                return vst3::kResultFalse;
            const int32_t vstKey = keyCode >= 0 ? keyCode : 0;
            return adapter_.editor_.ForwardKey(down, vstKey, key) ? vst3::kResultTrue : vst3::kResultFalse;
        });
    }

    NAudioPluginVST3Adapter& adapter_;
    vst3::IPlugFrame* frame_ = nullptr;
    std::atomic<uint32_t> references_{1};
};

vst3::IPlugView* NT_VST3_CALL NAudioPluginVST3Adapter::createView(vst3::FIDString name) {
    // Without an editor link the plug-in can make no editor, and where hosts' windows cannot hold one it
    // has none to offer: no view then.
    if (name == nullptr || std::strcmp(name, kEditorViewName) != 0 ||
        NGetAudioPluginEditorLink() == nullptr || !NHostOffersEditor())
        return nullptr;
    return NCatchAllResult("NAudioPluginVST3Adapter::createView", static_cast<vst3::IPlugView*>(nullptr),
                           [&] {
                               auto* view = new NEditor(*this);
                               // The newest view takes the resize requests until one is attached.
                               if (attachedView_ == nullptr)
                                   SetEditorFrame(view, nullptr);
                               return static_cast<vst3::IPlugView*>(view);
                           });
}

void NAudioPluginVST3Adapter::SetEditorFrame(vst3::IPlugView* view, vst3::IPlugFrame* frame) noexcept {
    view_ = view;
    frame_ = frame;
}

bool NAudioPluginVST3Adapter::ChangeEditorSize(const NEditorSize& size) {
    if (resizing_)
        return true;
    return NCatchAllResult("NAudioPluginVST3Adapter::ChangeEditorSize", false, [&] {
        if (!editor_.IsInLiveHostWindow() || attachedView_ == nullptr || frame_ == nullptr)
            return false;
        vst3::ViewRect rect{0, 0, size.width, size.height};
        resizing_ = true;
        struct Lower {
            bool& flag;
            ~Lower() { flag = false; }
        } lower{resizing_};
        return frame_->resizeView(view_, &rect) == vst3::kResultTrue;
    });
}
