// The parameters of `NAudioPlugin`: the automation adapter list, access by global index, and the refresh of
// the editor's controls.

#include "foundation/NException.h"
#include "plugin/audio/NAudioPluginAutomationAdapter.h"
#include "plugin/audio/NAudioPluginInternals.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

/// The update thread's look at the pending list, in ms.
constexpr int kUpdatePeriodMs = 100;

/// Joins two parts of an identifier with " - ", leaving out an empty one.
NString JoinIdentifier(const NString& first, const NString& second) {
    if (first.IsEmpty())
        return second;
    if (second.IsEmpty())
        return first;
    NString joined = first;
    joined += " - ";
    joined += second;
    return joined;
}

} // namespace

// Access by global index.

NAudioPlugin::AutomationAdapter* NAudioPlugin::FindAdapter(int32_t index, int32_t& local) const noexcept {
    const int32_t position = FindAutomationAdapter(index);
    if (position < 0)
        return nullptr;
    AutomationAdapter* adapter = adapters_[position];
    local = index - adapter->firstIndex_;
    return adapter;
}

int32_t NAudioPlugin::FindAutomationAdapter(int32_t index) const noexcept {
    if (index < 0 || index >= totalParameterCount_)
        return -1;
    // The last adapter whose first index is not above `index`; adapters without parameters share the
    // first index of their successor and are passed over.
    const auto begin = adapters_.begin();
    const auto end = adapters_.end();
    auto found = std::upper_bound(begin, end, index, [](int32_t key, const AutomationAdapter* adapter) {
        return key < adapter->firstIndex_;
    });
    while (found != begin) {
        const AutomationAdapter* adapter = *--found;
        if (adapter->count_ == 0)
            continue;
        return index < adapter->firstIndex_ + adapter->count_ ? static_cast<int32_t>(found - begin) : -1;
    }
    return -1;
}

void NAudioPlugin::SetParameter(int32_t index, double value, bool silent) {
    NCatchAll("NAudioPlugin::SetParameter", [&] {
        NSynchronizerLocker lock(pluginLock_);
        int32_t local = 0;
        if (AutomationAdapter* adapter = FindAdapter(index, local))
            adapter->SetParameter(local, value, silent);
    });
}

void NAudioPlugin::SetParameterIfChanged(int32_t index, double value, bool silent) {
    NCatchAll("NAudioPlugin::SetParameterIfChanged", [&] {
        NSynchronizerLocker lock(pluginLock_);
        int32_t local = 0;
        AutomationAdapter* adapter = FindAdapter(index, local);
        // A NaN difference is no change.
        if (adapter != nullptr && std::fabs(value - adapter->GetParameter(local)) > kParameterChangeThreshold)
            adapter->SetParameter(local, value, silent);
    });
}

namespace {

/// Runs `call(adapter, local)` under the plug-in lock for the adapter that covers `index`; `neutral` when
/// none does or the call throws.
template <class Plugin, class Result, class Call>
Result AskAdapter(const char* context, Plugin& plugin, NFairLock& lock, int32_t index, Result neutral,
                  Call&& call) {
    return NCatchAllResult(context, neutral, [&]() -> Result {
        NSynchronizerLocker locker(lock);
        const int32_t position = plugin.FindAutomationAdapter(index);
        if (position < 0)
            return neutral;
        const NAudioPlugin::AutomationAdapter& adapter = *plugin.GetAutomationAdapter(position);
        return call(adapter, index - adapter.GetFirstIndex());
    });
}

} // namespace

double NAudioPlugin::GetParameter(int32_t index) const {
    return AskAdapter(
        "NAudioPlugin::GetParameter", *this, pluginLock_, index, 0.0,
        [](const AutomationAdapter& adapter, int32_t local) { return adapter.GetParameter(local); });
}

NString NAudioPlugin::GetParameterName(int32_t index) const {
    return AskAdapter(
        "NAudioPlugin::GetParameterName", *this, pluginLock_, index, NString(),
        [](const AutomationAdapter& adapter, int32_t local) { return adapter.GetParameterName(local); });
}

NString NAudioPlugin::GetParameterID(int32_t index) const {
    return AskAdapter("NAudioPlugin::GetParameterID", *this, pluginLock_, index, NString(),
                      [](const AutomationAdapter& adapter, int32_t local) {
                          return JoinIdentifier(
                              JoinIdentifier(adapter.GetIDPrefix(), adapter.GetParameterGroup(local)),
                              adapter.GetParameterName(local));
                      });
}

NString NAudioPlugin::GetParameterValueName(int32_t index) const {
    return AskAdapter(
        "NAudioPlugin::GetParameterValueName", *this, pluginLock_, index, NString(),
        [](const AutomationAdapter& adapter, int32_t local) { return adapter.GetParameterValueName(local); });
}

NString NAudioPlugin::GetParameterValueNameFrom01(int32_t index, double value) const {
    return AskAdapter("NAudioPlugin::GetParameterValueNameFrom01", *this, pluginLock_, index, NString(),
                      [value](const AutomationAdapter& adapter, int32_t local) {
                          return adapter.GetParameterValueNameFrom01(local, value);
                      });
}

double NAudioPlugin::ParseParameterValueName(int32_t index, const NString& text) const {
    return AskAdapter("NAudioPlugin::ParseParameterValueName", *this, pluginLock_, index, 0.0,
                      [&text](const AutomationAdapter& adapter, int32_t local) {
                          return adapter.ParseParameterValueName(local, text);
                      });
}

NString NAudioPlugin::GetParameterUnitsName(int32_t index) const {
    return AskAdapter(
        "NAudioPlugin::GetParameterUnitsName", *this, pluginLock_, index, NString(),
        [](const AutomationAdapter& adapter, int32_t local) { return adapter.GetParameterUnitsName(local); });
}

int32_t NAudioPlugin::GetParameterType(int32_t index) const {
    return AskAdapter(
        "NAudioPlugin::GetParameterType", *this, pluginLock_, index,
        static_cast<int32_t>(NParameterType::Number),
        [](const AutomationAdapter& adapter, int32_t local) { return adapter.GetParameterType(local); });
}

double NAudioPlugin::GetParameterDefaultValue(int32_t index) const {
    return AskAdapter("NAudioPlugin::GetParameterDefaultValue", *this, pluginLock_, index, 0.5,
                      [](const AutomationAdapter& adapter, int32_t local) {
                          return adapter.GetParameterDefaultValue(local);
                      });
}

void NAudioPlugin::SendAutomationToHost(int32_t index, double value) {
    if (NAudioPluginAdapter* adapter = GetHostAdapter())
        adapter->SendAutomation(index, value);
}

void NAudioPlugin::SendAllParametersToHost() {
    NCatchAll("NAudioPlugin::SendAllParametersToHost", [this] {
        // The values are read in one hold of the plug-in lock, into room made before it, and sent after
        // it: taking the lock once for each of hundreds of parameters would wait for a block each time
        // while the audio thread is busy.
        std::vector<double> values(static_cast<size_t>(std::max(0, GetParameterCount())));
        {
            NSynchronizerLocker lock(pluginLock_);
            values.resize(std::min(values.size(), static_cast<size_t>(std::max(0, GetParameterCount()))));
            for (size_t index = 0; index < values.size(); ++index)
                values[index] = GetParameter(static_cast<int32_t>(index));
        }
        for (size_t index = 0; index < values.size(); ++index)
            SendAutomationToHost(static_cast<int32_t>(index), values[index]);
    });
}

// The adapter list.

void NAudioPlugin::AddAutomationAdapter(std::unique_ptr<AutomationAdapter> adapter) {
    NSynchronizerLocker lock(pluginLock_);
    adapters_.Add(adapter.get());
    adapter->owned_ = true;
    adapter.release();
}

void NAudioPlugin::AddAutomationAdapter(AutomationAdapter& adapter) {
    NSynchronizerLocker lock(pluginLock_);
    adapters_.Add(&adapter);
    adapter.owned_ = false;
}

NAudioPlugin::AutomationAdapter* NAudioPlugin::GetAutomationAdapter(int32_t position) const noexcept {
    return position >= 0 && position < adapters_.GetCount() ? adapters_[position] : nullptr;
}

void NAudioPlugin::RemoveAdapterAt(int32_t position) noexcept {
    AutomationAdapter* adapter = adapters_[position];
    adapters_.RemoveAt(position);
    if (adapter->owned_)
        delete adapter;
}

void NAudioPlugin::RebuildParameterIndex() {
    NSynchronizerLocker lock(pluginLock_);
    std::stable_sort(
        adapters_.begin(), adapters_.end(),
        [](const AutomationAdapter* a, const AutomationAdapter* b) { return a->orderKey_ < b->orderKey_; });
    int32_t total = 0;
    int32_t visible = 0;
    bool anyInterpolated = false;
    for (AutomationAdapter* adapter : adapters_) {
        adapter->firstIndex_ = total;
        total += adapter->count_;
        if (!adapter->temporary_)
            visible += adapter->count_;
        for (int32_t local = 0; local < adapter->count_ && !anyInterpolated; ++local)
            anyInterpolated = adapter->IsParameterInterpolated(local);
    }
    totalParameterCount_ = total;
    hostParameterCount_ = visible;
    interpolation_.clear();
    interpolated_.clear();
    identifierLookup_.Invalidate();
    {
        // Every adapter can be queued once, without the queue growing on the audio thread.
        NSynchronizerLocker pending(pendingUpdateLock_);
        pendingUpdates_.reserve(static_cast<size_t>(adapters_.GetCount()));
        pendingRoom_.store(adapters_.GetCount(), std::memory_order_relaxed);
    }
    if (!anyInterpolated)
        return;
    interpolation_.resize(static_cast<size_t>(total));
    for (int32_t position = 0; position < adapters_.GetCount(); ++position) {
        const AutomationAdapter& adapter = *adapters_[position];
        for (int32_t local = 0; local < adapter.count_; ++local) {
            const int32_t index = adapter.firstIndex_ + local;
            InterpolationRecord& record = interpolation_[index];
            record.adapterPosition = position;
            record.localIndex = local;
            if (adapter.IsParameterInterpolated(local)) {
                interpolated_.push_back(index);
                record.start = adapter.GetParameter(local);
            }
        }
    }
}

void NAudioPlugin::DestroyTemporaryAutomationAdapters() noexcept {
    NCatchAll("NAudioPlugin::DestroyTemporaryAutomationAdapters", [this] {
        // The plug-in lock before the pending-update lock, as a parameter change takes them.
        NSynchronizerLocker lock(pluginLock_);
        updateThread_->ClearRequests();
        ForgetPendingUpdates();
        identifierLookup_.Invalidate();
        // The table names adapter positions, which change now.
        interpolation_.clear();
        interpolated_.clear();
        for (int32_t position = adapters_.GetCount() - 1; position >= 0; --position)
            if (adapters_[position]->temporary_)
                RemoveAdapterAt(position);
    });
}

void NAudioPlugin::DestroyAutomationAdapters() noexcept {
    NCatchAll("NAudioPlugin::DestroyAutomationAdapters", [this] {
        NSynchronizerLocker lock(pluginLock_);
        ForgetPendingUpdates();
        identifierLookup_.Invalidate();
        interpolation_.clear();
        interpolated_.clear();
        for (int32_t position = adapters_.GetCount() - 1; position >= 0; --position)
            RemoveAdapterAt(position);
        totalParameterCount_ = 0;
        hostParameterCount_ = 0;
    });
}

void NAudioPlugin::RebuildTemporaryAutomationAdapters() {
    NCatchAll("NAudioPlugin::RebuildTemporaryAutomationAdapters", [this] {
        {
            NSynchronizerLocker lock(pluginLock_);
            DestroyTemporaryAutomationAdapters();
            AddTemporaryAutomationAdapters();
            RebuildParameterIndex();
            OnParameterIndexRebuilt();
            ConnectAutomationEvents();
        }
    });
}

void NAudioPlugin::ConnectAutomationEvents() {
    NCatchAll("NAudioPlugin::ConnectAutomationEvents", [this] {
        NSynchronizerLocker lock(pluginLock_);
        for (AutomationAdapter* adapter : adapters_)
            adapter->ConnectEvents();
    });
}

void NAudioPlugin::AddTemporaryAutomationAdapters() {}

void NAudioPlugin::OnParameterIndexRebuilt() {}

int32_t NAudioPlugin::FindParameterByIdentifier(const NString& identifier) {
    NSynchronizerLocker lock(pluginLock_);
    return identifierLookup_.Find(*this, identifier);
}

int32_t NAudioPlugin::FindParameterByIdentifierLoose(const NString& identifier, NString* matched) {
    NSynchronizerLocker lock(pluginLock_);
    return identifierLookup_.FindLoose(*this, identifier, matched);
}

// The refresh of the editor's controls.

void NAudioPlugin::ForgetPendingUpdates() {
    NSynchronizerLocker lock(pendingUpdateLock_);
    pendingUpdates_.clear();
    pendingAll_.store(false, std::memory_order_relaxed);
    pendingCount_.store(0, std::memory_order_relaxed);
}

void NAudioPlugin::NeedUpdateEditor(AutomationAdapter* adapter) noexcept {
    // The audio thread queues here: it only tries the lock, which the update request holds for a swap, and
    // when it is taken asks for a refresh of every control instead. The list has room for every adapter.
    const NSynchronizerTryLocker lock(pendingUpdateLock_);
    if (!lock.Owns() || pendingUpdates_.size() >= pendingUpdates_.capacity()) {
        pendingAll_.store(true, std::memory_order_relaxed);
        pendingCount_.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    if (std::find(pendingUpdates_.begin(), pendingUpdates_.end(), adapter) != pendingUpdates_.end())
        return;
    pendingUpdates_.push_back(adapter);
    pendingCount_.fetch_add(1, std::memory_order_relaxed);
}

NAudioPlugin::UpdateThread::UpdateThread(NAudioPlugin& plugin) : plugin_(plugin) {
    SetStackSize(kStackBytes);
    request_.AddHandler(this, &UpdateThread::OnUpdateRequest);
}

NAudioPlugin::UpdateThread::~UpdateThread() {
    RequestStop();
    WaitForEnd(-1);
}

int NAudioPlugin::UpdateThread::Thread() {
    while (!IsStopRequested()) {
        NAudioPluginEditorLink* link = NGetAudioPluginEditorLink();
        const bool pending =
            plugin_.pendingCount_.load(std::memory_order_relaxed) > 0 || plugin_.HasEditorRequests();
        if (pending && link != nullptr && link->HasWindowSystem()) {
            request_.Post(&gEventProcessor, NOnNotifyParams{});
            link->RequestExecuteEvents();
        }
        WaitForWakeUp(kUpdatePeriodMs);
    }
    return 0;
}

void NAudioPlugin::UpdateThread::OnUpdateRequest(NOnNotifyParams&) {
    // Room for every adapter, made before the lock is taken, becomes the queue's: the lock, which the
    // audio thread meets when it queues an adapter, is held only for the swap.
    std::vector<AutomationAdapter*> updates;
    updates.reserve(static_cast<size_t>(plugin_.pendingRoom_.load(std::memory_order_relaxed)));
    {
        NSynchronizerLocker lock(plugin_.pendingUpdateLock_);
        updates.swap(plugin_.pendingUpdates_);
        plugin_.pendingCount_.store(0, std::memory_order_relaxed);
    }
    if (plugin_.pendingAll_.exchange(false, std::memory_order_relaxed)) {
        // A queueing was missed: every control is refreshed, from a copy of the list of adapters.
        updates.clear();
        NSynchronizerLocker lock(plugin_.pluginLock_);
        for (AutomationAdapter* adapter : plugin_.adapters_)
            updates.push_back(adapter);
    }
    // Outside the lock: a change meanwhile queues its adapter for the next cycle.
    for (AutomationAdapter* adapter : updates)
        NCatchAll("NAudioPlugin::UpdateThread::OnUpdateRequest", [adapter] { adapter->UpdateControl(); });
    NCatchAll("NAudioPlugin::UpdateThread::OnUpdateRequest", [this] { plugin_.ApplyEditorRequests(); });
}
