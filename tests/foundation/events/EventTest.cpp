#include "foundation/NException.h"
#include "foundation/events/NEvent.h"
#include "foundation/events/NEventParams.h"
#include "foundation/events/NEventProcessor.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using NotifyEvent = NEvent<NOnNotifyParams>;
using ClickEvent = NEvent<NOnClickParams>;

/// A target that records what it was called with, and can run an action from inside its handler.
class Listener : public NEventTarget {
public:
    Listener(std::vector<std::string>* log, std::string name) : log_(log), name_(std::move(name)) {}

    void OnClick(NOnClickParams& record) {
        log_->push_back(name_ + ":" + std::to_string(record.value1) +
                        (record.processor ? "posted" : "called"));
        if (action)
            action(record);
    }
    virtual void OnNotify(NOnNotifyParams&) { log_->push_back(name_ + ":notify"); }

    std::function<void(NOnClickParams&)> action;

private:
    std::vector<std::string>* log_;
    std::string name_;
};

class DerivedListener : public Listener {
public:
    using Listener::Listener;
    void OnNotify(NOnNotifyParams&) override { overridden = true; }
    bool overridden = false;
};

NOnClickParams Click(int32_t value) {
    NOnClickParams record;
    record.value1 = value;
    return record;
}

using Log = std::vector<std::string>;

} // namespace

TEST(Event, CallRunsHandlersAtOnceInConnectionOrder) {
    Log log;
    Listener a(&log, "a");
    Listener b(&log, "b");
    ClickEvent event;
    EXPECT_FALSE(event.Call(Click(1)));
    event.AddHandler(&a, &Listener::OnClick);
    event.AddHandler(&b, &Listener::OnClick);
    EXPECT_TRUE(event.Call(Click(2)));
    EXPECT_EQ(log, (Log{"a:2called", "b:2called"}));
}

TEST(Event, VirtualHandlersAreCalledThroughTheTargetsClass) {
    Log log;
    DerivedListener derived(&log, "d");
    NotifyEvent event;
    event.AddHandler(static_cast<Listener*>(&derived), &Listener::OnNotify);
    event.Call({});
    EXPECT_TRUE(derived.overridden);
    EXPECT_TRUE(log.empty());
}

TEST(Event, PostWithoutHandlersQueuesNothing) {
    NEventProcessor processor;
    ClickEvent event;
    EXPECT_FALSE(event.Post(&processor, Click(1)));
    EXPECT_EQ(processor.GetPendingCount(), 0);
    EXPECT_EQ(event.GetQueuedCount(), 0);
    EXPECT_EQ(event.GetProcessor(), nullptr);
}

TEST(Event, PostsAreDeliveredOldestFirstByTheirProcessor) {
    Log log;
    Listener a(&log, "a");
    NEventProcessor processor;
    ClickEvent event;
    event.AddHandler(&a, &Listener::OnClick);
    for (int32_t value : {1, 2, 3})
        EXPECT_TRUE(event.Post(&processor, Click(value)));
    EXPECT_EQ(processor.GetPendingCount(), 3);
    EXPECT_EQ(event.GetQueuedCount(), 3);
    EXPECT_TRUE(log.empty());

    NEventProcessor* seen = nullptr;
    a.action = [&seen](NOnClickParams& record) { seen = record.processor; };
    processor.ProcessEvents();
    EXPECT_EQ(log, (Log{"a:1posted", "a:2posted", "a:3posted"}));
    EXPECT_EQ(seen, &processor);
    EXPECT_EQ(processor.GetPendingCount(), 0);
    EXPECT_EQ(event.GetQueuedCount(), 0);
}

TEST(Event, PostsMadeByHandlersFollowInTheSameRun) {
    Log log;
    Listener a(&log, "a");
    Listener b(&log, "b");
    NEventProcessor processor;
    ClickEvent first;
    ClickEvent second;
    first.AddHandler(&a, &Listener::OnClick);
    second.AddHandler(&b, &Listener::OnClick);
    a.action = [&](NOnClickParams& record) {
        if (record.value1 == 1)
            first.Post(&processor, Click(10));
    };
    first.Post(&processor, Click(1));
    second.Post(&processor, Click(2));
    processor.ProcessEvents();
    EXPECT_EQ(log, (Log{"a:1posted", "b:2posted", "a:10posted"}));
}

TEST(Event, ProcessingMayBeEnteredAgainFromAHandler) {
    Log log;
    Listener a(&log, "a");
    NEventProcessor processor;
    ClickEvent event;
    event.AddHandler(&a, &Listener::OnClick);
    a.action = [&](NOnClickParams& record) {
        if (record.value1 == 1)
            processor.ProcessEvents(); // a modal loop
    };
    for (int32_t value : {1, 2, 3})
        event.Post(&processor, Click(value));
    processor.ProcessEvents();
    EXPECT_EQ(log, (Log{"a:1posted", "a:2posted", "a:3posted"}));
}

TEST(Event, DestroyedTargetsAreNotCalledByPendingPosts) {
    Log log;
    Listener stays(&log, "stays");
    auto goes = std::make_unique<Listener>(&log, "goes");
    NEventProcessor processor;
    ClickEvent event;
    event.AddHandler(goes.get(), &Listener::OnClick);
    event.AddHandler(&stays, &Listener::OnClick);
    event.Post(&processor, Click(1));
    goes.reset();
    processor.ProcessEvents();
    EXPECT_EQ(log, (Log{"stays:1posted"}));

    auto last = std::make_unique<Listener>(&log, "last");
    ClickEvent lonely;
    lonely.AddHandler(last.get(), &Listener::OnClick);
    lonely.Post(&processor, Click(2));
    last.reset();
    EXPECT_EQ(lonely.GetHandlerCount(), 0);
    processor.ProcessEvents();
    EXPECT_EQ(log.size(), 1u);
}

TEST(Event, DestroyedEventsWithdrawTheirPosts) {
    Log log;
    Listener a(&log, "a");
    NEventProcessor processor;
    ClickEvent stays;
    stays.AddHandler(&a, &Listener::OnClick);
    auto goes = std::make_unique<ClickEvent>();
    goes->AddHandler(&a, &Listener::OnClick);
    goes->Post(&processor, Click(1));
    stays.Post(&processor, Click(2));
    goes->Post(&processor, Click(3));
    EXPECT_EQ(a.GetEvents().GetCount(), 2);
    goes.reset();
    EXPECT_EQ(processor.GetPendingCount(), 1);
    EXPECT_EQ(a.GetEvents().GetCount(), 1);
    processor.ProcessEvents();
    EXPECT_EQ(log, (Log{"a:2posted"}));
}

TEST(Event, ClearQueueDropsRecordsAndPendingEntries) {
    Log log;
    Listener a(&log, "a");
    NEventProcessor processor;
    ClickEvent event;
    event.AddHandler(&a, &Listener::OnClick);
    event.Post(&processor, Click(1));
    event.Post(&processor, Click(2));
    event.ClearQueue();
    EXPECT_EQ(processor.GetPendingCount(), 0);
    processor.ProcessEvents();
    EXPECT_TRUE(log.empty());
    EXPECT_THROW(event.ProcessQueued(), NException);
}

TEST(Event, SameHandlerTwiceIsCalledTwiceAndRemovedAtOnce) {
    Log log;
    Listener a(&log, "a");
    ClickEvent event;
    event.AddHandler(&a, &Listener::OnClick);
    event.AddHandler(&a, &Listener::OnClick);
    EXPECT_EQ(a.GetEvents().GetCount(), 1);
    event.Call(Click(1));
    EXPECT_EQ(log.size(), 2u);
    event.RemoveTarget(&a);
    EXPECT_EQ(event.GetHandlerCount(), 0);
    EXPECT_EQ(a.GetEvents().GetCount(), 0);
    EXPECT_FALSE(event.Call(Click(2)));
}

TEST(Event, RelayedEventsAreDeliveredTheWayTheirSourceWas) {
    Log log;
    Listener a(&log, "a");
    NEventProcessor processor;
    ClickEvent source;
    ClickEvent relayed;
    relayed.AddHandler(&a, &Listener::OnClick);
    source.AddHandler(&relayed, &ClickEvent::Relay);

    source.Call(Click(1));
    EXPECT_EQ(log, (Log{"a:1called"}));

    source.Post(&processor, Click(2));
    processor.ProcessEvents();
    EXPECT_EQ(log, (Log{"a:1called", "a:2posted"}));
    EXPECT_EQ(relayed.GetProcessor(), &processor);
}

TEST(Event, HandlersThatDisconnectOthersMidDeliverySkipThem) {
    Log log;
    auto first = std::make_unique<Listener>(&log, "first");
    auto second = std::make_unique<Listener>(&log, "second");
    Listener third(&log, "third");
    ClickEvent event;
    event.AddHandler(first.get(), &Listener::OnClick);
    event.AddHandler(second.get(), &Listener::OnClick);
    event.AddHandler(&third, &Listener::OnClick);

    // The first handler destroys the second target and disconnects the third.
    first->action = [&](NOnClickParams&) {
        second.reset();
        event.RemoveTarget(&third);
    };
    EXPECT_TRUE(event.Call(Click(1)));
    EXPECT_EQ(log, (Log{"first:1called"}));

    // A handler connected during a delivery waits for the next one.
    log.clear();
    first->action = [&](NOnClickParams&) { event.AddHandler(&third, &Listener::OnClick); };
    NEventProcessor processor;
    event.Post(&processor, Click(2));
    processor.ProcessEvents();
    EXPECT_EQ(log, (Log{"first:2posted"}));
    first->action = nullptr;
    event.Call(Click(3));
    EXPECT_EQ(log, (Log{"first:2posted", "first:3called", "third:3called"}));
}

TEST(Event, AHandlerMayDestroyTheEventDeliveringToIt) {
    Log log;
    Listener a(&log, "a");
    Listener b(&log, "b");
    NEventProcessor processor;
    auto event = std::make_unique<ClickEvent>();
    event->AddHandler(&a, &Listener::OnClick);
    event->AddHandler(&b, &Listener::OnClick);
    a.action = [&](NOnClickParams&) { event.reset(); };

    event->Post(&processor, Click(1));
    event->Post(&processor, Click(2));
    processor.ProcessEvents();
    EXPECT_EQ(log, (Log{"a:1posted"}));
    EXPECT_EQ(processor.GetPendingCount(), 0);
    EXPECT_EQ(a.GetEvents().GetCount(), 0);

    log.clear();
    event = std::make_unique<ClickEvent>();
    event->AddHandler(&a, &Listener::OnClick);
    event->AddHandler(&b, &Listener::OnClick);
    event->Call(Click(3));
    EXPECT_EQ(log, (Log{"a:3called"}));
}

TEST(Event, AThrowingHandlerLeavesTheRestPending) {
    Log log;
    Listener a(&log, "a");
    NEventProcessor processor;
    ClickEvent event;
    event.AddHandler(&a, &Listener::OnClick);
    a.action = [](NOnClickParams& record) {
        if (record.value1 == 1)
            throw NException("handler failed");
    };
    event.Post(&processor, Click(1));
    event.Post(&processor, Click(2));
    EXPECT_THROW(processor.ProcessEvents(), NException);
    EXPECT_EQ(processor.GetPendingCount(), 1);
    processor.ProcessEvents();
    EXPECT_EQ(log, (Log{"a:1posted", "a:2posted"}));
}

TEST(Event, StringRecordsShareTheirText) {
    class TextListener : public NEventTarget {
    public:
        void OnText(NOnStringParams& record) { texts.push_back(record.text); }
        std::vector<NString> texts;
    };
    TextListener listener;
    NEvent<NOnStringParams> event;
    event.AddHandler(&listener, &TextListener::OnText);
    NEventProcessor processor;
    NOnStringParams record;
    record.text = NString("shared");
    record.text += " text";
    event.Post(&processor, record);
    processor.ProcessEvents();
    ASSERT_EQ(listener.texts.size(), 1u);
    EXPECT_TRUE(listener.texts[0] == record.text);
    EXPECT_EQ(record.text.GetShareCount(), 2);
}

TEST(Callback, InvokesInOrderAndForgetsRemovedTargets) {
    Log log;
    Listener a(&log, "a");
    Listener b(&log, "b");
    NCallback<NOnClickParams> callback;
    callback.AddHandler(&a, &Listener::OnClick);
    callback.AddHandler(&b, &Listener::OnClick);
    callback.AddHandler(&a, &Listener::OnClick);
    // Callbacks are not registered with their targets.
    EXPECT_EQ(a.GetEvents().GetCount(), 0);
    callback.Invoke(Click(1));
    EXPECT_EQ(log, (Log{"a:1called", "b:1called", "a:1called"}));

    log.clear();
    a.action = [&](NOnClickParams&) { callback.RemoveTarget(&b); };
    callback.Invoke(Click(2));
    EXPECT_EQ(log, (Log{"a:2called", "a:2called"}));
    EXPECT_EQ(callback.GetHandlerCount(), 2);
}

TEST(EventProcessor, GlobalProcessorStartsEmpty) {
    EXPECT_EQ(gEventProcessor.GetPendingCount(), 0);
    gEventProcessor.ProcessEvents();
    gEventProcessor.NotifyPosted();
}
