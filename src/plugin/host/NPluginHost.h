#pragma once

#include "data/module/NPluginCallArgs.h"
#include "foundation/events/NEventTarget.h"
#include "foundation/events/NTaggedData.h"
#include "foundation/text/NString.h"
#include "plugin/effect/NPlugin.h"
#include "plugin/params/NParameterPanelRequests.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

class NDynamicLibrary;
class NPluginHost;
struct NPluginInfo;

/// A handler of one of the requests 1, 2 and 4 to 7 that a plug-in sends to its host.
using NPluginHostRequestHandler = void (*)(NPluginHost& host);
/// The handler of request 3 (a preset was loaded), with the request's value.
using NPluginHostPresetHandler = void (*)(NPluginHost& host, intptr_t index);

/// The host side of a plug-in interface function: keeps the function and the plug-in's handle, connects
/// the plug-in's host call-back to itself, sends commands, and answers the plug-in's requests through
/// handlers that its owners install. Commands are plain calls on the caller's thread.
///
/// Destroying a host that created its plug-in (one with a plug-in system) sends command 1: the plug-in
/// waits for its lock and deletes itself, so the caller must not hold that lock then.
class NPluginHost : public NEventTarget {
public:
    /// Requests 1 to 7.
    static constexpr int32_t kFirstRequest = 1;
    static constexpr int32_t kLastRequest = 7;

    NPluginHost();
    ~NPluginHost() override;

    /// Command 0 with this host and `NPluginHostCallbackEntry`; the answer becomes the plug-in handle.
    /// True when connected: a function is stored and its answer was not 0.
    virtual bool Connect() = 0;
    /// Called after the plug-in information was read.
    virtual void OnPluginAttached() {}
    /// Answers a request of the plug-in: 0 → `HandleRequest0`; 1 to 7 → the installed handler, when there
    /// is one, and 0; any other request −1.
    virtual intptr_t Dispatch(intptr_t request, NPluginCallArgs* args);
    /// −1.
    virtual intptr_t HandleRequest0(intptr_t value);

    /// Sends `command` with `args` (null: no arguments) to the plug-in; −1 without a function.
    intptr_t SendCommand(NPluginCommand command, NPluginCallArgs* args) const;
    /// Command 4: the plug-in's `OnParameterChanged`(index).
    intptr_t SendParameterChanged(int32_t index) const;
    /// Command 5 after setting the editor-open mark; `kPluginEditorNotBuilt` when the effect could not
    /// build its editor (the mark stays, so that command 6 still closes it).
    intptr_t OpenEditor(NPluginEditorParents* parents);
    /// Command 6 after clearing the editor-open mark.
    intptr_t CloseEditor(NPluginEditorParents* parents);

    /// Installs (or, with null, removes) the handler of request 1, 2, 4, 5, 6 or 7; other numbers are
    /// ignored. Any thread: the effect may send its requests from another one meanwhile.
    void SetRequestHandler(int32_t request, NPluginHostRequestHandler handler) noexcept;
    /// Installs or removes the handler of request 3; any thread.
    void SetPresetLoadedHandler(NPluginHostPresetHandler handler) noexcept {
        presetLoadedHandler_.store(handler, std::memory_order_release);
    }

    NPluginInterfaceFunction GetPluginFunction() const noexcept { return function_; }
    void SetPluginFunction(NPluginInterfaceFunction function) noexcept { function_ = function; }
    intptr_t GetPluginHandle() const noexcept { return handle_; }

    /// The plug-in's answer to command 2; null before it was read.
    NPluginInfo* GetPluginInfo() const noexcept { return info_; }
    /// Also makes the panel request marks for its declarations (allocates): before any request comes.
    void SetPluginInfo(NPluginInfo* info);

    /// Set while the plug-in's editor is built into a parameter panel.
    bool IsEditorOpen() const noexcept { return editorOpen_; }

    const NString& GetName() const noexcept { return name_; }
    void SetName(const NString& name) { name_ = name; }

    /// Set when this host created its plug-in through a plug-in system; then destruction deletes the
    /// plug-in. The system itself may be gone: only the mark is kept.
    bool CreatedPlugin() const noexcept { return createdPlugin_; }
    void SetCreatedPlugin(bool created) noexcept { createdPlugin_ = created; }

    /// A plug-in library this host loaded and whose function it uses; freed after the plug-in is gone.
    void SetLibrary(std::unique_ptr<NDynamicLibrary> library);
    NDynamicLibrary* GetLibrary() const noexcept { return library_.get(); }

    /// Data that other parts attach to the host: the adapter over the effect lends itself under tag 0, where
    /// the handlers of the effect's requests find it. The parameter panels keep nothing here: the adapter
    /// holds the main panel, and the panels' requests wait in `GetPanelRequests`.
    NTaggedData8& GetTaggedData() noexcept { return taggedData_; }
    const NTaggedData8& GetTaggedData() const noexcept { return taggedData_; }

    /// Where the handlers of requests 2 and 3 that a parameter panel installs leave them, on whatever thread
    /// the plug-in sends them; the panel's GUI side takes them (`NParameterPanel::ApplyRequests`).
    NParameterPanelRequests& GetPanelRequests() noexcept { return panelRequests_; }

protected:
    void SetPluginHandle(intptr_t handle) noexcept { handle_ = handle; }

private:
    NPluginInterfaceFunction function_ = nullptr;
    intptr_t handle_ = 0;
    std::unique_ptr<NDynamicLibrary> library_;
    bool editorOpen_ = false;
    /// Requests 1 to 7 by request − 1; entry 2 stays null (request 3 has its own handler).
    std::array<std::atomic<NPluginHostRequestHandler>, kLastRequest> handlers_{};
    std::atomic<NPluginHostPresetHandler> presetLoadedHandler_{nullptr};
    NPluginInfo* info_ = nullptr;
    NString name_;
    bool createdPlugin_ = false;
    NTaggedData8 taggedData_;
    NParameterPanelRequests panelRequests_;
};

/// The call-back that `Connect` gives a plug-in, with the host as user data: the host's `Dispatch`.
/// Exceptions of a handler pass to the plug-in, which sent the request.
intptr_t NPluginHostCallbackEntry(intptr_t host, intptr_t request, NPluginCallArgs* args);
