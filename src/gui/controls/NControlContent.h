#pragma once

#include "foundation/threads/NLock.h"
#include "gui/controls/NControl.h"

/// The base of every control that shows one content block: statics, buttons, check boxes, value controls.
/// It sizes itself from its content and paints it into its client rectangle. The block reference is
/// guarded by a content lock of its own, always taken after the window lock.
class NControlContent : public NControl {
public:
    NControlContent(NControl* parent, NString id, NContentRef content);
    ~NControlContent() override;

    /// Reads the common attributes, then the content attributes into a private copy of the content.
    void LoadFromXml(const NXMLItem& element) override;
    /// A plastic control needs its widest word and its unwrapped height; others their natural size.
    void GetMinimalContentSize(int32_t& width, int32_t& height) override;
    int32_t ComputePlasticSize(NExtent given, int32_t extent) override;
    /// While `colorInversion` is set, the style's inverted shape colour fills the control; otherwise as
    /// every control.
    void PaintBackground(NDrawer& drawer) override;
    void Paint(NDrawer& drawer) override;

    /// Called after the content was replaced; widgets with further contents make them private here.
    virtual void DetachContent(NContentRef& content);
    /// A new reference to the shown block. (read, then the content lock)
    virtual NContentRef GetContent();
    /// The control's own reference, for widgets that change it in place under the content lock.
    virtual NContentRef* GetContentPointer();

    /// Shows `content` instead and invalidates. (write, then the content lock)
    void SetContent(NContentRef content);
    /// The style's hit test of a point in window coordinates; routing asks it.
    bool ContainsPoint(int32_t x, int32_t y);
    /// Guards the block reference; taken after the window lock (`NControlContentLock`).
    NLock& GetContentLock() noexcept { return contentLock_; }

protected:
    /// The size `text` takes as this control's content in `textFormat`, measured as the content is (widest
    /// word and unwrapped height when plastic); 0 x 0 without a style.
    NSize MeasureTextContent(const NString& text, uint8_t textFormat);

private:
    NContentRef content_;
    NLock contentLock_;
};
