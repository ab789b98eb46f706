/*
 * Hosts one VST 3 plug-in whose component, audio processor and edit controller are reached from a
 * single object. Small host-side objects (stream, parameter queues, event list, handler, frame)
 * are passed to it as interfaces. Parameter changes and MIDI messages gather between blocks, and
 * `Process` delivers them with the next block and then empties both lists. Edits, latency reports
 * and resize requests from the plug-in go into `record_`. `Start` must come before `Process`, and
 * the view is made on demand and kept until `CloseEditor`.
 */
#include "HostEntries.h"
#include "HostVst3Abi.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace nthost {
namespace {

using namespace vst3;

// Takes four bits at a time from the top, so there are eight digits with leading zeros: 1 gives
// 0x00000001. The cast to unsigned keeps negative results from being shifted as signed values.
std::string Hex(Result result) {
    static const char digits[] = "0123456789abcdef";
    std::string text = "0x";
    for (int shift = 28; shift >= 0; shift -= 4)
        text += digits[(uint32_t(result) >> shift) & 0xF];
    return text;
}

// Keeps ASCII and turns every other UTF-16 unit into a question mark, so a surrogate pair gives
// two. Stops at the terminator or at `capacity`, whichever comes first.
std::string Narrow(const char16_t* text, std::size_t capacity) {
    std::string out;
    for (std::size_t i = 0; i < capacity && text[i] != 0; ++i)
        out += text[i] < 0x80 ? char(text[i]) : '?';
    return out;
}

// Reads a fixed-size field that may be filled to its last byte without a terminator.
std::string Field(const char* text, std::size_t capacity) {
    return std::string(text, strnlen(text, capacity));
}

// Compares raw bytes; `a` must point to at least as many bytes as an `Id` holds.
bool SameId(const uint8_t* a, const Id& b) noexcept {
    return std::memcmp(a, b.data(), b.size()) == 0;
}

/// The host's own objects live as long as the instance that uses them: their counts are not needed.
template <typename Interface> class HostObject : public Interface {
public:
    explicit HostObject(const Id& id) noexcept : id_(id) {}
    // Each host object answers to its own interface and to the base one. For other ids the pointer
    // is cleared, so the caller is not left with an old value.
    Result __stdcall queryInterface(const uint8_t* id, void** object) override {
        if (SameId(id, id_) || SameId(id, kUnknownId)) {
            *object = this;
            return kOk;
        }
        *object = nullptr;
        return kNoInterface;
    }
    uint32_t __stdcall addRef() override { return 1; }
    uint32_t __stdcall release() override { return 1; }

private:
    Id id_;
};

class HostApplicationObject final : public HostObject<HostApplication> {
public:
    HostApplicationObject() noexcept : HostObject(kHostApplicationId) {}
    Result __stdcall getName(char16_t* name) override {
        static constexpr char16_t kName[] = u"NTessella test host";
        // The array's end includes the terminator, so 20 UTF-16 units are written.
        std::copy(std::begin(kName), std::end(kName), name);
        return kOk;
    }
    // The host makes no objects on request, so a plug-in that asks for one has to manage without
    // it.
    Result __stdcall createInstance(uint8_t*, uint8_t*, void** object) override {
        *object = nullptr;
        return kNoInterface;
    }
};

class HandlerObject final : public HostObject<ComponentHandler> {
public:
    explicit HandlerObject(HostRecord& record) noexcept : HostObject(kComponentHandlerId), record_(record) {}
    // Start and end of a gesture are accepted but leave no trace; the values in between are what
    // the record keeps.
    Result __stdcall beginEdit(uint32_t) override { return kOk; }
    Result __stdcall performEdit(uint32_t id, double value) override {
        record_.automation.emplace_back(int(id), value);
        return kOk;
    }
    Result __stdcall endEdit(uint32_t) override { return kOk; }
    Result __stdcall restartComponent(int32_t flags) override {
        // The flags are a bit set: a call that carries the latency bit among others counts once,
        // and the other bits are accepted without action.
        if (flags & kLatencyChanged)
            ++record_.latencyReports;
        return kOk;
    }

private:
    HostRecord& record_;
};

// A growable byte buffer with one position shared by reading and writing. The position never
// passes the end: `seek` refuses targets outside the buffer, and `read` and `write` move it no
// further than the size.
class MemoryStream final : public HostObject<Stream> {
public:
    MemoryStream() noexcept : HostObject(kStreamId) {}
    explicit MemoryStream(std::span<const uint8_t> bytes)
        : HostObject(kStreamId), bytes_(bytes.begin(), bytes.end()) {}

    Result __stdcall read(void* buffer, int32_t count, int32_t* done) override {
        // A read near the end is cut short and still answers `kOk`: with 10 bytes, position 8 and
        // a count of 4, n is 2 and the caller learns this from `done`. A negative count reads
        // nothing.
        const std::size_t n = count > 0 ? std::min(std::size_t(count), bytes_.size() - position_) : 0;
        std::memcpy(buffer, bytes_.data() + position_, n);
        position_ += n;
        if (done != nullptr)
            *done = int32_t(n);
        return kOk;
    }
    Result __stdcall write(void* buffer, int32_t count, int32_t* done) override {
        if (count < 0)
            return kInvalidArgument;
        const auto* source = static_cast<const uint8_t*>(buffer);
        // Overwrites from the position and grows just by what is missing: 4 bytes written at
        // position 8 of 10 make the size 12.
        if (bytes_.size() < position_ + std::size_t(count))
            bytes_.resize(position_ + std::size_t(count));
        std::copy_n(source, count, bytes_.begin() + std::ptrdiff_t(position_));
        position_ += std::size_t(count);
        if (done != nullptr)
            *done = count;
        return kOk;
    }
    Result __stdcall seek(int64_t position, int32_t mode, int64_t* result) override {
        // Mode 0 counts from the start, 1 from the position and 2 from the end. Other modes also
        // get a base here but are refused below, before the position is changed.
        const int64_t base = mode == 0 ? 0 : mode == 1 ? int64_t(position_) : int64_t(bytes_.size());
        const int64_t target = base + position;
        if (mode < 0 || mode > 2 || target < 0 || target > int64_t(bytes_.size()))
            return kInvalidArgument;
        position_ = std::size_t(target);
        if (result != nullptr)
            *result = target;
        return kOk;
    }
    Result __stdcall tell(int64_t* position) override {
        if (position == nullptr)
            return kInvalidArgument;
        *position = int64_t(position_);
        return kOk;
    }

    const std::vector<uint8_t>& Bytes() const noexcept { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
    std::size_t position_ = 0;
};

// The values of one parameter for one block, as pairs of frame offset and value.
class QueueObject final : public HostObject<ParamValueQueue> {
public:
    explicit QueueObject(uint32_t id) noexcept : HostObject(kParamValueQueueId), id_(id) {}
    uint32_t __stdcall getParameterId() override { return id_; }
    int32_t __stdcall getPointCount() override { return int32_t(points_.size()); }
    Result __stdcall getPoint(int32_t index, int32_t& offset, double& value) override {
        if (index < 0 || std::size_t(index) >= points_.size())
            return kInvalidArgument;
        offset = points_[std::size_t(index)].first;
        value = points_[std::size_t(index)].second;
        return kOk;
    }
    Result __stdcall addPoint(int32_t offset, double value, int32_t& index) override {
        // Points are appended in the order of the calls and not sorted by offset, so the new index
        // is the old count.
        index = int32_t(points_.size());
        points_.emplace_back(offset, value);
        return kOk;
    }

private:
    // The parameter's id; the base class has a private `id_` of its own for the interface.
    uint32_t id_;
    std::vector<std::pair<int32_t, double>> points_;
};

/// The parameter changes that the next block delivers, one queue per parameter.
class ChangesObject final : public HostObject<ParameterChanges> {
public:
    ChangesObject() noexcept : HostObject(kParameterChangesId) {}
    int32_t __stdcall getParameterCount() override { return int32_t(queues_.size()); }
    ParamValueQueue* __stdcall getParameterData(int32_t index) override {
        return index >= 0 && std::size_t(index) < queues_.size() ? queues_[std::size_t(index)].get()
                                                                 : nullptr;
    }
    // Returns the existing queue when the parameter has one, so two changes before a block become
    // two points in one queue. `index` is set in both cases.
    ParamValueQueue* __stdcall addParameterData(const uint32_t& id, int32_t& index) override {
        for (std::size_t i = 0; i < queues_.size(); ++i)
            if (queues_[i]->getParameterId() == id) {
                index = int32_t(i);
                return queues_[i].get();
            }
        index = int32_t(queues_.size());
        queues_.push_back(std::make_unique<QueueObject>(id));
        return queues_.back().get();
    }

    bool Empty() const noexcept { return queues_.empty(); }
    void Clear() noexcept { queues_.clear(); }

private:
    // Held by pointer so that a queue stays at its address when the vector grows. `Clear` destroys
    // the queues, so pointers handed out earlier end there.
    std::vector<std::unique_ptr<QueueObject>> queues_;
};

/// The events that the next block delivers.
class EventsObject final : public HostObject<EventList> {
public:
    EventsObject() noexcept : HostObject(kEventListId) {}
    int32_t __stdcall getEventCount() override { return int32_t(events_.size()); }
    Result __stdcall getEvent(int32_t index, Event& event) override {
        if (index < 0 || std::size_t(index) >= events_.size())
            return kInvalidArgument;
        // The copy still points at the bytes stored in this list, so it is good until the list is
        // cleared or another message is added.
        event = events_[std::size_t(index)].event;
        return kOk;
    }
    Result __stdcall addEvent(Event&) override { return kOk; } // what the plug-in sends is not kept

    // The message travels as a data event with its three raw bytes, not as a note event.
    void AddMidi(const std::array<uint8_t, 3>& message) {
        events_.push_back({});
        Pending& pending = events_.back();
        pending.bytes = message;
        pending.event.type = kDataEvent;
        pending.event.data.size = uint32_t(message.size());
        pending.event.data.type = 0;
        for (Pending& each : events_) // the vector may have moved the earlier messages
            each.event.data.bytes = each.bytes.data();
    }
    bool Empty() const noexcept { return events_.empty(); }
    void Clear() noexcept { events_.clear(); }

private:
    // An event together with the bytes that its data pointer refers to, so both live equally long.
    struct Pending {
        Event event = {};
        std::array<uint8_t, 3> bytes = {};
    };
    std::vector<Pending> events_;
};

// Shared by all instances; it holds no changing state, and its static lifetime covers a plug-in
// that keeps the pointer after `initialize`.
HostApplicationObject gHostApplication;

/// The plug-in class this host makes: the first one of the audio-module category.
constexpr const char* kAudioCategory = "Audio Module Class";
/// The plug-in's own parameters have the ids below this; the MIDI controllers (10000 ...) and the bypass
/// (0x7FFF) are parameters for hosts only.
constexpr uint32_t kFirstHostOnlyId = 10000;

/// The host's frame around a view: the plug-in's resize requests go to the host's window, then back to the
/// view as `onSize`.
class FrameObject final : public HostObject<PlugFrame> {
public:
    explicit FrameObject(Effect& effect, HostRecord& record) noexcept
        : HostObject(kPlugFrameId), effect_(effect), record_(record) {}
    // The host's window decides first, and the view hears `onSize` only when the handler accepts.
    // The request is recorded either way, and without a handler the answer is `kFalse`.
    Result __stdcall resizeView(PlugView* view, ViewRect* size) override {
        if (view == nullptr || size == nullptr)
            return kInvalidArgument;
        const EditorSize wanted{size->right - size->left, size->bottom - size->top};
        record_.editorResizes.push_back(wanted);
        if (!effect_.onEditorResize || !effect_.onEditorResize(wanted))
            return kFalse;
        // Moved to the origin: a request of left 10, top 20, right 410, bottom 320 becomes 0, 0,
        // 400, 300.
        ViewRect given = {0, 0, wanted.width, wanted.height};
        return view->onSize(&given);
    }

private:
    Effect& effect_;
    HostRecord& record_;
};

class Vst3Effect final : public Effect {
public:
    explicit Vst3Effect(const Library& library)
        : Effect(Entry::Vst3), handler_(record_), frame_(*this, record_) {
        const auto getFactory = library.Require<GetFactoryFunction>("GetPluginFactory", "the VST 3 entry");
        factory_ = getFactory();
        if (factory_ == nullptr)
            throw std::runtime_error(library.Path() + ": GetPluginFactory gave no factory");
        // The destructor does not run when a constructor throws, so the references gathered so far
        // are given back here.
        try {
            Create(library);
        } catch (...) {
            Release();
            throw;
        }
    }

    // Takes things down in the reverse of their setup: the view, then processing, then the
    // component, and the references last, as each step still calls through them.
    ~Vst3Effect() override {
        if (view_ != nullptr)
            CloseEditor(true);
        if (started_)
            Stop();
        component_->terminate();
        Release();
    }

    std::string Describe() override {
        FactoryInfo factory = {};
        factory_->getFactoryInfo(&factory);
        std::string text =
            Field(className_, sizeof className_) + " by " + Field(factory.vendor, sizeof factory.vendor);
        // The second factory interface is optional. Without it the description just lacks the
        // subcategories and versions; when it is given, its reference is released after use.
        Factory2* factory2 = nullptr;
        if (factory_->queryInterface(kFactory2Id.data(), reinterpret_cast<void**>(&factory2)) == kOk &&
            factory2) {
            ClassInfo2 info = {};
            if (factory2->getClassInfo2(classIndex_, &info) == kOk)
                text += ", VST 3 class \"" + Field(info.subCategories, sizeof info.subCategories) +
                        "\" version " + Field(info.version, sizeof info.version) + " (" +
                        Field(info.sdkVersion, sizeof info.sdkVersion) + ")";
            factory2->release();
        }
        text += ", " + std::to_string(controller_->getParameterCount()) + " host parameters";
        for (int32_t direction : {kInput, kOutput}) {
            const int32_t count = component_->getBusCount(kAudio, direction);
            for (int32_t i = 0; i < count; ++i) {
                BusInfo bus = {};
                if (component_->getBusInfo(kAudio, direction, i, bus) == kOk)
                    text +=
                        ", bus \"" + Narrow(bus.name, 128) + "\" (" + std::to_string(bus.channelCount) + ")";
            }
        }
        return text;
    }

    // Counts by id, since the controller lists the host-only parameters too: ids 0, 1, 10000 and
    // 0x7FFF give 2.
    int ParameterCount() override {
        int count = 0;
        const int32_t total = controller_->getParameterCount();
        for (int32_t i = 0; i < total; ++i) {
            ParameterInfo info = {};
            if (controller_->getParameterInfo(i, info) == kOk && info.id < kFirstHostOnlyId)
                ++count;
        }
        return count;
    }

    // The index is used directly as the parameter id, here and in `SetParameter`.
    double GetParameter(int index) override { return controller_->getParamNormalized(uint32_t(index)); }

    /// As a host does: the controller learns the value at once, the processor with the next block.
    void SetParameter(int index, double value) override {
        controller_->setParamNormalized(uint32_t(index), value);
        int32_t queueIndex = 0;
        int32_t pointIndex = 0;
        // The point lies at offset 0, so the change applies from the start of the next block.
        changes_.addParameterData(uint32_t(index), queueIndex)->addPoint(0, value, pointIndex);
    }

    void SendMidi(const std::array<uint8_t, 3>& message) override { events_.AddMidi(message); }

    std::vector<uint8_t> GetState() override {
        MemoryStream stream;
        const Result result = component_->getState(&stream);
        if (result != kOk)
            throw std::runtime_error("getState answered " + Hex(result));
        return stream.Bytes();
    }

    bool SetState(std::span<const uint8_t> state) override {
        MemoryStream forComponent(state);
        const Result result = component_->setState(&forComponent);
        // A host gives the controller the same document; a single-object plug-in may leave this undone.
        MemoryStream forController(state);
        controller_->setComponentState(&forController);
        return result == kOk;
    }

    void Start(double rate, int maxBlock) override {
        uint64_t input = kStereo;
        uint64_t output = kStereo;
        // Asks for one stereo bus each way. The answer is not checked, whereas a failing setup or
        // activation below throws.
        processor_->setBusArrangements(&input, 1, &output, 1);
        ProcessSetup setup = {kRealtime, kSample32, maxBlock, rate};
        // Must come before `setActive`, as VST 3 allows the processing setup to change only while
        // the component is inactive.
        Check(processor_->setupProcessing(setup), "setupProcessing");
        Check(component_->setActive(1), "setActive");
        processor_->setProcessing(1); // optional for a plug-in
        started_ = true;
    }

    int Latency() override { return int(processor_->getLatencySamples()); }

    void Process(float* const* inputs, float* const* outputs, int frames) override {
        // Two channels with no silence flags, so `inputs` and `outputs` must each hold two channel
        // pointers.
        AudioBusBuffers input = {2, 0, const_cast<float**>(inputs)};
        AudioBusBuffers output = {2, 0, const_cast<float**>(outputs)};
        ProcessData data = {};
        data.processMode = kRealtime;
        data.symbolicSampleSize = kSample32;
        data.sampleCount = frames;
        data.inputCount = 1;
        data.outputCount = 1;
        data.inputs = &input;
        data.outputs = &output;
        // An empty list is passed as null, so the plug-in gets a list only when there is something
        // in it.
        data.inputParameterChanges = changes_.Empty() ? nullptr : &changes_;
        data.inputEvents = events_.Empty() ? nullptr : &events_;
        const Result result = processor_->process(data);
        // Emptied before the result is checked, so that a block that fails does not leave its
        // changes and events to be delivered a second time.
        changes_.Clear();
        events_.Clear();
        Check(result, "process");
    }

    // Reverses `Start`. The answers are not checked, so a refusal does not throw, which matters
    // when the destructor calls this.
    void Stop() override {
        processor_->setProcessing(0);
        component_->setActive(0);
        started_ = false;
    }

    bool HasEditor() override {
        if (view_ != nullptr)
            return true;
        // Without a view, one is made as a trial and released at once, leaving `view_` null.
        PlugView* view = MakeView();
        if (view == nullptr)
            return false;
        view->release();
        return true;
    }

    // Makes the view when there is none and keeps it, so that a following `OpenEditor` attaches
    // the same view that was measured.
    EditorSize GetEditorSize() override {
        if (view_ == nullptr)
            view_ = MakeView();
        ViewRect rect = {};
        if (view_ == nullptr || view_->getSize(&rect) != kOk)
            throw std::runtime_error("the VST 3 view reports no size");
        return {rect.right - rect.left, rect.bottom - rect.top};
    }

    bool OpenEditor(void* window) override {
        if (view_ == nullptr)
            view_ = MakeView();
        if (view_ == nullptr || view_->isPlatformTypeSupported("HWND") != kOk)
            return false;
        // Set before `attached`, so that a resize request made while the view attaches already
        // reaches the host.
        view_->setFrame(&frame_);
        return view_->attached(window, "HWND") == kOk;
    }

    // With `told` false the view is released without hearing `removed` or losing its frame. In
    // both cases `view_` becomes null, so a second call does nothing.
    void CloseEditor(bool told) override {
        if (view_ == nullptr)
            return;
        if (told) {
            view_->removed();
            view_->setFrame(nullptr);
        }
        view_->release();
        view_ = nullptr;
    }

    // The VST 3 view interface has no idle call, so there is nothing to pass on.
    void IdleEditor() override {}

    bool ForwardKey(bool down, char16_t character, int virtualKey, bool shift) override {
        if (view_ == nullptr)
            return false;
        const int16_t modifiers = shift ? 1 : 0;
        // True only for `kOk`, meaning that the view used the key; any other answer counts as not
        // handled.
        return (down ? view_->onKeyDown(character, int16_t(virtualKey), modifiers)
                     : view_->onKeyUp(character, int16_t(virtualKey), modifiers)) == kOk;
    }

    EditorSize ResizeEditor(EditorSize wanted) override {
        if (view_ == nullptr)
            throw std::runtime_error("no VST 3 view to size");
        ViewRect rect = {0, 0, wanted.width, wanted.height};
        // The view may change the rectangle here, and `onSize` then gets the changed one. If 500
        // by 300 is asked and the view makes it 480 by 300, the caller gets 480 by 300 back.
        if (view_->checkSizeConstraint(&rect) != kOk)
            throw std::runtime_error("checkSizeConstraint refused");
        if (view_->onSize(&rect) != kOk)
            throw std::runtime_error("onSize refused");
        return {rect.right - rect.left, rect.bottom - rect.top};
    }

private:
    PlugView* MakeView() { return static_cast<PlugView*>(controller_->createView("editor")); }

    static void Check(Result result, const char* operation) {
        if (result != kOk)
            throw std::runtime_error(std::string(operation) + " answered " + Hex(result));
    }

    // Picks the class, makes the component, initialises it and then asks it for the other
    // interfaces. Each pointer is stored as soon as it is held, so that `Release` finds it if a
    // later step throws.
    void Create(const Library& library) {
        const int32_t classes = factory_->countClasses();
        ClassInfo info = {};
        // The loop leaves `classIndex_` on the match, where `Describe` uses it again. Reaching
        // `classes` means that none matched, which also covers an empty factory.
        for (classIndex_ = 0; classIndex_ < classes; ++classIndex_)
            if (factory_->getClassInfo(classIndex_, &info) == kOk &&
                Field(info.category, sizeof info.category) == kAudioCategory)
                break;
        if (classIndex_ == classes)
            throw std::runtime_error(library.Path() + ": the VST 3 factory offers no audio module class");
        std::memcpy(className_, info.name, sizeof className_);

        void* object = nullptr;
        const Result created =
            factory_->createInstance(reinterpret_cast<const char*>(info.classId),
                                     reinterpret_cast<const char*>(kComponentId.data()), &object);
        if (created != kOk || object == nullptr)
            throw std::runtime_error(library.Path() + ": the VST 3 factory made no component (" +
                                     Hex(created) + ")");
        component_ = static_cast<Component*>(object);
        Check(component_->initialize(&gHostApplication), "initialize");
        Query(kAudioProcessorId, processor_, "audio processor");
        // Asked of the component itself, so a plug-in whose controller is a separate class fails
        // here. With one object behind both, one `initialize` and one `terminate` are enough.
        Query(kEditControllerId, controller_, "edit controller");
        Check(controller_->setComponentHandler(&handler_), "setComponentHandler");
    }

    // The cast from `void*` holds because the object answered for exactly this id, so `id` and
    // `Interface` must belong together. The reference gained is given back in `Release`.
    template <typename Interface> void Query(const Id& id, Interface*& target, const char* what) {
        void* object = nullptr;
        if (component_->queryInterface(id.data(), &object) != kOk || object == nullptr)
            throw std::runtime_error(std::string("the VST 3 component offers no ") + what);
        target = static_cast<Interface*>(object);
    }

    // Copes with a half-made instance by skipping null pointers. The factory needs no check, since
    // the constructor throws before this can run without one.
    void Release() noexcept {
        if (controller_ != nullptr)
            controller_->release();
        if (processor_ != nullptr)
            processor_->release();
        if (component_ != nullptr)
            component_->release();
        factory_->release();
        controller_ = nullptr;
        processor_ = nullptr;
        component_ = nullptr;
    }

    // The plug-in holds pointers to these two, so they are members: they outlast the releases in
    // the destructor's body.
    HandlerObject handler_;
    FrameObject frame_;
    // Null until a size or an editor is asked for; it may exist without being attached to a
    // window.
    PlugView* view_ = nullptr;
    ChangesObject changes_;
    EventsObject events_;
    Factory* factory_ = nullptr;
    Component* component_ = nullptr;
    AudioProcessor* processor_ = nullptr;
    EditController* controller_ = nullptr;
    int32_t classIndex_ = 0;
    char className_[64] = {};
    bool started_ = false;
};

} // namespace

// As the effect runs code from `library` without keeping hold of it, the library must stay loaded
// until the effect is destroyed.
std::unique_ptr<Effect> OpenVst3Effect(const Library& library) {
    return std::make_unique<Vst3Effect>(library);
}

} // namespace nthost
