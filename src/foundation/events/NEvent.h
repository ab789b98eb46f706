#pragma once

#include "foundation/containers/NList.h"
#include "foundation/containers/NListStorage.h"
#include "foundation/events/NEventLock.h"
#include "foundation/events/NEventProcessor.h"
#include "foundation/events/NEventTarget.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

/// A member function of an event target that takes a reference to a `P` record: the handler of an
/// event. Entries compare by their target; the method may be virtual (it is then called through the
/// target's virtual table).
template <class P> class NEventHandler {
public:
    /// `method` of `target`, whose class derives from `NEventTarget`.
    template <class T, class R> static NEventHandler Make(T* target, R (T::*method)(P&)) {
        static_assert(std::is_base_of_v<NEventTarget, T>, "handlers are event targets");
        using Method = R (T::*)(P&);
        static_assert(sizeof(Method) <= sizeof(MethodBytes), "member function pointer too large");
        NEventHandler handler;
        handler.target_ = target;
        handler.object_ = target;
        std::memcpy(handler.method_.bytes, &method, sizeof(Method));
        handler.invoker_ = [](void* object, const MethodBytes& bytes, P& record) {
            Method stored;
            std::memcpy(&stored, bytes.bytes, sizeof(Method));
            (static_cast<T*>(object)->*stored)(record);
        };
        return handler;
    }

    NEventTarget* GetTarget() const noexcept { return target_; }

    /// Calls the method on the target with `record`.
    void Invoke(P& record) const { invoker_(object_, method_, record); }

private:
    struct MethodBytes {
        alignas(void*) unsigned char bytes[2 * sizeof(void*)];
    };

    NEventTarget* target_ = nullptr;
    /// The target as its own class.
    void* object_ = nullptr;
    MethodBytes method_{};
    void (*invoker_)(void*, const MethodBytes&, P&) = nullptr;
};

/// The additionals of an ordinary handler entry: none.
struct NHandlerNoAdditionals {};

/// One connection of an event or callback: the additionals `H`, then the handler; `serial` tells the
/// entry apart from later ones of the same handler.
template <class P, class H> struct NEventHandlerEntry {
    H additionals;
    NEventHandler<P> handler;
    uint32_t serial;
};

/// The handler list shared by events and callbacks, with the delivery rule that keeps handlers safe from
/// each other: a delivery runs over a snapshot of the entries taken when it starts; an entry removed
/// meanwhile (its target destroyed or disconnected) is skipped, entries added meanwhile wait for the next
/// delivery, and the delivery stops when the list's owner is destroyed by a handler.
template <class P, class H> class NEventHandlerList {
public:
    using Entry = NEventHandlerEntry<P, H>;

    NEventHandlerList() = default;
    /// Ends every delivery still running over this list.
    ~NEventHandlerList() {
        for (Delivery* delivery = deliveries_; delivery != nullptr; delivery = delivery->outer)
            delivery->alive = false;
    }

    NEventHandlerList(const NEventHandlerList&) = delete;
    NEventHandlerList& operator=(const NEventHandlerList&) = delete;

    void Add(const NEventHandler<P>& handler, const H& additionals) {
        entries_.Add(Entry{additionals, handler, nextSerial_++});
    }

    /// Removes every entry of `target`, keeping the order of the rest; the number removed.
    int32_t RemoveTarget(const NEventTarget* target) {
        int32_t kept = 0;
        const int32_t count = entries_.GetCount();
        for (int32_t i = 0; i < count; ++i) {
            if (entries_[i].handler.GetTarget() != target)
                entries_[kept++] = entries_[i];
        }
        entries_.Truncate(kept);
        return count - kept;
    }

    const NList<Entry>& GetEntries() const noexcept { return entries_; }
    int32_t GetCount() const noexcept { return entries_.GetCount(); }
    bool IsEmpty() const noexcept { return entries_.IsEmpty(); }
    void Clear() noexcept { entries_.Clear(); }

    /// Calls `visit(entry)` for each entry of a snapshot taken now, skipping entries removed meanwhile and
    /// stopping when the list is destroyed. Returns how many were delivered.
    template <class Visit> int32_t Deliver(Visit&& visit) {
        const std::vector<Entry> snapshot(entries_.begin(), entries_.end());
        Delivery delivery{true, deliveries_};
        deliveries_ = &delivery;
        int32_t delivered = 0;
        try {
            for (const Entry& entry : snapshot) {
                if (!IsConnected(entry.serial))
                    continue;
                ++delivered;
                visit(entry);
                if (!delivery.alive)
                    return delivered;
            }
        } catch (...) {
            if (delivery.alive)
                Unlink(&delivery);
            throw;
        }
        Unlink(&delivery);
        return delivered;
    }

private:
    /// One delivery in progress; the list marks it dead when it is destroyed.
    struct Delivery {
        bool alive;
        Delivery* outer;
    };

    bool IsConnected(uint32_t serial) const noexcept {
        return std::any_of(entries_.begin(), entries_.end(),
                           [serial](const Entry& entry) { return entry.serial == serial; });
    }

    void Unlink(Delivery* delivery) noexcept {
        for (Delivery** link = &deliveries_; *link != nullptr; link = &(*link)->outer) {
            if (*link == delivery) {
                *link = delivery->outer;
                return;
            }
        }
    }

    NList<Entry> entries_;
    uint32_t nextSerial_ = 0;
    /// The innermost delivery in progress, linked to the ones it runs inside.
    Delivery* deliveries_ = nullptr;
};

/// A typed event: a list of handlers plus a queue of posted records.
///
/// The sender either calls the handlers at once (`Call`, on its own thread) or posts a record to a
/// processor (`Post`), whose thread (the GUI thread) later delivers it. A destroyed target loses its
/// handlers at once; a destroyed event withdraws its pending posts, so that neither a dangling handler
/// nor a dangling queued call survives. Lists, queue and processor are guarded by the global lock;
/// handlers never run under it. Connecting, disconnecting and destroying happen on the GUI thread, as do
/// immediate calls and deliveries; other threads only post.
///
/// `P` is the record type (it begins with `NEventProcessor* processor`), `H` the additionals that each
/// handler entry carries.
template <class P, class H = NHandlerNoAdditionals> class NEvent : public NEventBase {
public:
    using Entry = NEventHandlerEntry<P, H>;

    NEvent() = default;
    /// Withdraws the pending posts, disconnects every handler's target, drops the queued records and ends
    /// a delivery in progress.
    ~NEvent() override {
        {
            NEventLock lock;
            // Pending entries pair with queued records, so an event with an empty queue need not reach its
            // processor (which may be gone).
            if (processor_ != nullptr && !queue_.IsEmpty())
                processor_->RemoveEvent(this);
            for (const Entry& entry : handlers_.GetEntries())
                entry.handler.GetTarget()->RemoveEvent(this);
        }
        queue_.Clear();
        handlers_.Clear();
    }

    /// Connects `method` of `target`; the same target and method connected twice are called twice.
    template <class T, class R> void AddHandler(T* target, R (T::*method)(P&), const H& additionals = H()) {
        AddHandlerEntry(NEventHandler<P>::Make(target, method), additionals);
    }
    /// The same with a handler made beforehand (as constructors receive them).
    void AddHandlerEntry(const NEventHandler<P>& handler, const H& additionals = H()) {
        NEventLock lock;
        handlers_.Add(handler, additionals);
        handler.GetTarget()->AddEvent(this);
    }

    /// Calls the handlers at once, in connection order, with `record` (its `processor` stays as given;
    /// callers pass null). True when at least one handler ran.
    bool Call(P record) {
        return handlers_.Deliver([&record](const Entry& entry) { entry.handler.Invoke(record); }) > 0;
    }

    /// Queues `record` for `processor` and adds one pending entry there; the record's `processor` is set
    /// to it. False, with nothing queued, when the event has no handler.
    bool Post(NEventProcessor* processor, P record) {
        NEventLock lock;
        if (handlers_.IsEmpty())
            return false;
        Enqueue(processor, std::move(record));
        return true;
    }

    /// A handler method through which this event relays another: a posted record is posted on to the same
    /// processor, an immediate call calls this event's handlers at once.
    void Relay(P& record) {
        if (record.processor != nullptr)
            Post(record.processor, record);
        else
            Call(record);
    }

    void ProcessQueued() override {
        P record = TakeQueued();
        handlers_.Deliver([&record](const Entry& entry) { entry.handler.Invoke(record); });
    }

    void ClearQueue() override {
        NEventLock lock;
        if (queue_.IsEmpty())
            return;
        if (processor_ != nullptr)
            processor_->RemoveEvent(this);
        queue_.Clear();
    }

    void RemoveTarget(NEventTarget* target) override {
        NEventLock lock;
        if (handlers_.RemoveTarget(target) > 0)
            target->RemoveEvent(this);
    }

    int32_t GetHandlerCount() const {
        NEventLock lock;
        return handlers_.GetCount();
    }
    int32_t GetQueuedCount() const {
        NEventLock lock;
        return queue_.GetCount();
    }
    /// The processor of the latest post; null before the first.
    NEventProcessor* GetProcessor() const {
        NEventLock lock;
        return processor_;
    }

protected:
    /// The entries, for deliveries of derived events.
    NEventHandlerList<P, H>& Handlers() noexcept { return handlers_; }
    const NEventHandlerList<P, H>& Handlers() const noexcept { return handlers_; }

    /// With the lock held: sets the processors, appends the record and one pending entry.
    void Enqueue(NEventProcessor* processor, P record) {
        processor_ = processor;
        record.processor = processor;
        queue_.Add(std::move(record));
        try {
            processor->AddEvent(this);
        } catch (...) {
            queue_.Truncate(queue_.GetCount() - 1);
            throw;
        }
    }

    /// Takes the oldest queued record; "Index out of range." when there is none.
    P TakeQueued() {
        NEventLock lock;
        if (queue_.IsEmpty())
            NThrowIndexOutOfRange();
        P record = std::move(queue_[0]);
        queue_.RemoveAt(0);
        return record;
    }

private:
    NEventProcessor* processor_ = nullptr;
    NEventHandlerList<P, H> handlers_;
    NList<P> queue_;
};

/// A handler list without queue or processor, called at once by its owner. Its entries are not
/// registered with their targets: the owner removes a target's entries itself (`RemoveTarget`).
template <class P, class H = NHandlerNoAdditionals> class NCallback : public NObject {
public:
    using Entry = NEventHandlerEntry<P, H>;

    NCallback() = default;
    ~NCallback() override = default;

    NCallback(const NCallback&) = delete;
    NCallback& operator=(const NCallback&) = delete;

    template <class T, class R> void AddHandler(T* target, R (T::*method)(P&), const H& additionals = H()) {
        AddHandlerEntry(NEventHandler<P>::Make(target, method), additionals);
    }
    void AddHandlerEntry(const NEventHandler<P>& handler, const H& additionals = H()) {
        NEventLock lock;
        handlers_.Add(handler, additionals);
    }

    /// Calls every entry in order with `record`, without the lock, by the delivery rule of
    /// `NEventHandlerList`.
    void Invoke(P record) {
        handlers_.Deliver([&record](const Entry& entry) { entry.handler.Invoke(record); });
    }

    /// Removes every entry of `target`, keeping the order of the rest.
    virtual void RemoveTarget(NEventTarget* target) {
        NEventLock lock;
        handlers_.RemoveTarget(target);
    }

    int32_t GetHandlerCount() const {
        NEventLock lock;
        return handlers_.GetCount();
    }

private:
    NEventHandlerList<P, H> handlers_;
};
