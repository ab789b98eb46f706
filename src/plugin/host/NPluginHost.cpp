#include "plugin/host/NPluginHost.h"

#include "data/module/NDynamicLibrary.h"
#include "plugin/effect/NParameterDeclaration.h"

NPluginHost::NPluginHost() = default;

NPluginHost::~NPluginHost() {
    if (createdPlugin_)
        SendCommand(NPluginCommand::Destroy, nullptr);
    taggedData_.Clear();
    // The plug-in's code goes last, after everything that may still call into it.
    library_.reset();
}

void NPluginHost::SetPluginInfo(NPluginInfo* info) {
    info_ = info;
    panelRequests_.SetDeclarationCount(info != nullptr ? static_cast<int32_t>(info->GetDeclarations().size())
                                                       : 0);
}

intptr_t NPluginHost::Dispatch(intptr_t request, NPluginCallArgs* args) {
    if (request == static_cast<intptr_t>(NPluginRequest::HandleRequest0))
        return HandleRequest0(args != nullptr ? args->GetValue(0) : 0);
    if (request < kFirstRequest || request > kLastRequest)
        return -1;
    if (request == static_cast<intptr_t>(NPluginRequest::PresetLoaded)) {
        if (NPluginHostPresetHandler handler = presetLoadedHandler_.load(std::memory_order_acquire))
            handler(*this, args != nullptr ? args->GetValue(0) : 0);
        return 0;
    }
    if (NPluginHostRequestHandler handler =
            handlers_[static_cast<size_t>(request - 1)].load(std::memory_order_acquire))
        handler(*this);
    return 0;
}

intptr_t NPluginHost::HandleRequest0(intptr_t) {
    return -1;
}

intptr_t NPluginHost::SendCommand(NPluginCommand command, NPluginCallArgs* args) const {
    if (function_ == nullptr)
        return -1;
    NPluginCallArgs none;
    return function_(handle_, static_cast<intptr_t>(command), args != nullptr ? args : &none);
}

intptr_t NPluginHost::SendParameterChanged(int32_t index) const {
    NPluginCallArgs args = NPluginCallArgs::WithFirst(static_cast<intptr_t>(index));
    return SendCommand(NPluginCommand::ParameterChanged, &args);
}

intptr_t NPluginHost::OpenEditor(NPluginEditorParents* parents) {
    editorOpen_ = true;
    NPluginCallArgs args = NPluginCallArgs::WithFirst(parents);
    return SendCommand(NPluginCommand::CreateEditor, &args);
}

intptr_t NPluginHost::CloseEditor(NPluginEditorParents* parents) {
    editorOpen_ = false;
    NPluginCallArgs args = NPluginCallArgs::WithFirst(parents);
    return SendCommand(NPluginCommand::DestroyEditor, &args);
}

void NPluginHost::SetRequestHandler(int32_t request, NPluginHostRequestHandler handler) noexcept {
    if (request < kFirstRequest || request > kLastRequest ||
        request == static_cast<int32_t>(NPluginRequest::PresetLoaded))
        return;
    handlers_[static_cast<size_t>(request - 1)].store(handler, std::memory_order_release);
}

void NPluginHost::SetLibrary(std::unique_ptr<NDynamicLibrary> library) {
    library_ = std::move(library);
}

intptr_t NPluginHostCallbackEntry(intptr_t host, intptr_t request, NPluginCallArgs* args) {
    return reinterpret_cast<NPluginHost*>(host)->Dispatch(request, args);
}
