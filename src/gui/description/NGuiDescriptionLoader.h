#pragma once

#include "foundation/text/NString.h"
#include "gui/controls/NControl.h"

#include <memory>
#include <utility>

class NLayout;
class NValue;
class NXMLItem;

/// How a creator of the GUI description loader makes an object of class `T` unless its registration names
/// another way: a control as a child of `parent` with an empty id (the element's "id" names it
/// afterwards), a layout appended to `parent`'s layouts, a value of its own with the class's own range. A
/// way of making is a class with the one static function of its kind (`MakeControl`, `MakeLayout` or
/// `MakeValue`) that returns a `T`.
template <class T> struct NGuiDescriptionConstruction {
    static T& MakeControl(NControl& parent) { return parent.AddChild<T>(NString()); }
    static T& MakeLayout(NControl& parent) { return parent.MakeLayout<T>(); }
    static std::unique_ptr<T> MakeValue() { return std::make_unique<T>(); }
};

/// Turns the elements of a GUI description into live layouts, controls and values.
///
/// A description is an XML element tree read into a control through its `NControl::LoadFromXml`: the
/// control reads its own attributes and hands its element to `CreateChildren`, which makes one object for
/// every sub-element whose name the registry knows and lets it read its element, so that each new control
/// builds its own children in turn. A layout element appends a layout to the control it stands in and puts
/// the controls it holds, at any depth of layout elements, into the control's last layout. A value element
/// is not a child element: a value control finds it as its "value" or "maxvalue" sub-element, whose "type"
/// names the value class (`CreateValue`).
///
/// The registry holds one creator per name: 10 layouts, 31 controls (element names) and 30 value types
/// ("type" names), all matched without regard to case; a name is hashed into a small bucket kept in name
/// order and found there by bisection. It is filled once, by `NRegisterGuiDescriptionElements` or the
/// first look-up, and emptied when the library unloads.
///
/// Nothing here catches: an exception of a constructor, a reader or a layout (a bad corner target, an
/// occupy-border layout asked to place a control) passes out of `CreateChildren` and out of the
/// `LoadFromXml` that called it, and what was built before it stays in its parent. Elements without a
/// creator are skipped with everything below them, as are elements nested deeper than an XML document may
/// be (`NXMLItem::kMaxLevels` levels of creation).
///
/// GUI thread only; the objects made take their window's lock through their own setters.
class NGuiDescriptionLoader {
public:
    /// Makes the layout or the control of one element.
    class Creator {
    public:
        explicit Creator(NString name) noexcept : name_(std::move(name)) {}
        virtual ~Creator() = default;
        Creator(const Creator&) = delete;
        Creator& operator=(const Creator&) = delete;

        /// The element name it serves.
        const NString& GetName() const noexcept { return name_; }
        /// Builds what `element` describes for `parent`, which owns the result. `placeInLayout`: the element
        /// stands inside a layout element, so a control goes into the parent's last layout.
        virtual void Create(NControl& parent, const NXMLItem& element, bool placeInLayout) const = 0;

    private:
        NString name_;
    };

    /// Makes the value of one value element.
    class ValueCreator {
    public:
        explicit ValueCreator(NString name) noexcept : name_(std::move(name)) {}
        virtual ~ValueCreator() = default;
        ValueCreator(const ValueCreator&) = delete;
        ValueCreator& operator=(const ValueCreator&) = delete;

        /// The value-type name it serves.
        const NString& GetName() const noexcept { return name_; }
        /// A new value of the class's own range that has read `element` (`NValue::LoadDescription`).
        virtual std::unique_ptr<NValue> Create(const NXMLItem& element) const = 0;

    private:
        NString name_;
    };

    /// A layout of class `T`, made by `Make`: appended to the parent, reads the element's layout
    /// attributes, then the element's children become the parent's and go into its last layout.
    template <class T, class Make = NGuiDescriptionConstruction<T>> class Layout final : public Creator {
    public:
        using Creator::Creator;
        void Create(NControl& parent, const NXMLItem& element, bool /*placeInLayout*/) const override {
            NLayout& layout = Make::MakeLayout(parent);
            FinishLayout(parent, layout, element);
        }
    };

    /// A control of class `T`, made by `Make`: a child of the parent that reads its element; placed in the
    /// parent's last layout (with the element's placement attributes) when it stands in a layout element
    /// and is not the parent's linked control.
    template <class T, class Make = NGuiDescriptionConstruction<T>> class Control final : public Creator {
    public:
        using Creator::Creator;
        void Create(NControl& parent, const NXMLItem& element, bool placeInLayout) const override {
            NControl& control = Make::MakeControl(parent);
            FinishControl(parent, control, element, placeInLayout);
        }
    };

    /// A value of class `T`, made by `Make`.
    template <class T, class Make = NGuiDescriptionConstruction<T>> class Value final : public ValueCreator {
    public:
        using ValueCreator::ValueCreator;
        std::unique_ptr<NValue> Create(const NXMLItem& element) const override {
            std::unique_ptr<NValue> value = Make::MakeValue();
            Describe(*value, element);
            return value;
        }
    };

    /// Fills the registry with the elements of the toolkit, once; later calls return at once. Safe to call
    /// from several threads.
    static void BuildRegistry();

    /// The creator of the element's name, or null.
    static const Creator* FindCreator(const NXMLItem& element);
    /// The value the value element describes, or null when its "type" names no value type. Throws
    /// `NException` "Could not find required attribute (type)." when it has no "type", and the formatter's
    /// `NException` when the value cannot show itself in its "format".
    static std::unique_ptr<NValue> CreateValue(const NXMLItem& element);
    /// Creates, in document order, the object of every sub-element of `element` that has a creator, for
    /// `parent`; see the class comment.
    static void CreateChildren(NControl& parent, const NXMLItem& element, bool placeInLayout);

    /// Adds a creator of class `T`, made by `Make`, under `name`; a name registered twice is found as its
    /// latest creator.
    template <class T, class Make = NGuiDescriptionConstruction<T>>
    static void RegisterLayout(const char* name) {
        Insert(std::make_unique<Layout<T, Make>>(NString(name)));
    }
    template <class T, class Make = NGuiDescriptionConstruction<T>>
    static void RegisterControl(const char* name) {
        Insert(std::make_unique<Control<T, Make>>(NString(name)));
    }
    template <class T, class Make = NGuiDescriptionConstruction<T>>
    static void RegisterValue(const char* name) {
        Insert(std::make_unique<Value<T, Make>>(NString(name)));
    }

    /// The number of layout and control creators, and of value creators.
    static int32_t GetCreatorCount();
    static int32_t GetValueCreatorCount();
    /// The value creator of a "type" name, or null.
    static const ValueCreator* FindValueCreator(const NString& type);

private:
    /// Registers the 71 names of the toolkit (NGuiDescriptionElements.cpp).
    static void RegisterToolkitElements();
    static void Insert(std::unique_ptr<Creator> creator);
    static void Insert(std::unique_ptr<ValueCreator> creator);
    static void FinishLayout(NControl& parent, NLayout& layout, const NXMLItem& element);
    static void FinishControl(NControl& parent, NControl& control, const NXMLItem& element,
                              bool placeInLayout);
    static void Describe(NValue& value, const NXMLItem& element);
};

/// Fills the loader's registry and installs it in the control base, so that `NControl::LoadFromXml` builds
/// the children of an element and value controls their values. The editor's window system calls it when it
/// starts; so does every other user of GUI descriptions (a static library keeps no self-registering
/// objects). Calling it again does nothing more.
void NRegisterGuiDescriptionElements();
