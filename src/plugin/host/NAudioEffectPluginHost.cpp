#include "plugin/host/NAudioEffectPluginHost.h"

#include "data/module/NDynamicLibrary.h"
#include "plugin/effect/NAudioEffectPlugin.h"

NAudioEffectPluginHost::NAudioEffectPluginHost() = default;

NAudioEffectPluginHost::~NAudioEffectPluginHost() = default;

bool NAudioEffectPluginHost::Connect() {
    NPluginCallArgs args(NPluginCallArgs::Kind::Plain,
                         reinterpret_cast<intptr_t>(static_cast<NPluginHost*>(this)),
                         NPluginCallArgs::Kind::Plain, reinterpret_cast<intptr_t>(&NPluginHostCallbackEntry));
    const intptr_t answer = SendCommand(NPluginCommand::SetHostCallback, &args);
    SetPluginHandle(answer);
    return GetPluginFunction() != nullptr && answer != 0;
}

NAudioEffectPlugin* NAudioEffectPluginHost::GetEffectObject() const {
    const intptr_t answer = SendCommand(NPluginCommand::GetEffectObject, nullptr);
    return answer == -1 ? nullptr : reinterpret_cast<NAudioEffectPlugin*>(answer);
}

int32_t NAudioEffectPluginHost::GetTailSize() const {
    return static_cast<int32_t>(SendCommand(NPluginCommand::GetTailSize, nullptr));
}

void NAudioEffectPluginHost::ProcessUpdate() const {
    SendCommand(NPluginCommand::ProcessUpdate, nullptr);
}

int32_t NCreateAudioEffectPluginHost(NPluginSystem* system, NPluginInterfaceFunction function,
                                     const NString& name, std::unique_ptr<NAudioEffectPluginHost>& host) {
    if (function == nullptr)
        return NPluginHostCreation::kNoFunction;
    auto created = std::make_unique<NAudioEffectPluginHost>();
    created->SetPluginFunction(function);
    if (!created->Connect())
        return NPluginHostCreation::kNotConnected;
    // From here the effect exists: a failure deletes it with the host.
    created->SetCreatedPlugin(system != nullptr);
    const intptr_t info = created->SendCommand(NPluginCommand::GetInfo, nullptr);
    if (info == 0 || info == -1)
        return NPluginHostCreation::kNoPluginInfo;
    created->SetPluginInfo(reinterpret_cast<NPluginInfo*>(info));
    created->OnPluginAttached();
    created->SendCommand(NPluginCommand::HostAttached, nullptr);
    created->SetName(name);
    host = std::move(created);
    return NPluginHostCreation::kCreated;
}
