#pragma once

#include "foundation/NObject.h"
#include "foundation/NRect.h"
#include "foundation/containers/NList.h"

#include <cstdint>

class NControl;
class NXMLItem;

/// What the layouts of a control report while its minimal size is computed: the room they add beside the
/// client area, what they require of the area that remains, and the spacing next to the client area that
/// may be dropped when that area stays empty. Pixels; every layout of the control updates one record in
/// list order.
struct NLayoutSizes {
    /// Room added across (strips and spacing left and right) and down.
    int32_t needWidth = 0;
    int32_t needHeight = 0;
    /// What the area inside the strips must hold.
    int32_t extentWidth = 0;
    int32_t extentHeight = 0;
    /// Spacing between the innermost strip of a side and the client area.
    int32_t gapLeft = 0;
    int32_t gapTop = 0;
    int32_t gapRight = 0;
    int32_t gapBottom = 0;
};

/// Places some of a control's children in the rectangle it is given and returns what is left, which goes to
/// the control's next layout. A control applies its layouts in order; what the last one leaves is the
/// client area of its linked control and its own content.
///
/// A layout does not own its controls (the control tree does) and is owned by the control it was made for.
/// Spacing between neighbours is the style's `DefLayoutSpace` plus `space`, 0 while the layout holds no
/// control. Called under the window's lock on the GUI thread; allocates nothing while arranging or
/// measuring.
class NLayout : public NObject {
public:
    /// How large a placed control counts, borders on both sides included.
    class SizeComputer {
    public:
        virtual int32_t GetWidth(const NControl& control) const = 0;
        virtual int32_t GetHeight(const NControl& control) const = 0;

    protected:
        ~SizeComputer() = default;
    };
    /// The current size (the minimal one of a plastic control; the collapsed one where it applies).
    class CurrentSizeComputer final : public SizeComputer {
    public:
        int32_t GetWidth(const NControl& control) const override;
        int32_t GetHeight(const NControl& control) const override;
    };
    /// The minimal size, raised to the current one in a fixed direction (ratio 0); a collapsed control
    /// counts no height.
    class MinimalSizeComputer final : public SizeComputer {
    public:
        int32_t GetWidth(const NControl& control) const override;
        int32_t GetHeight(const NControl& control) const override;
    };

    /// A layout holding nothing; `NControl::AddLayout` (or `MakeLayout`) gives it to the control it
    /// serves, and another layout may hold it as a member (the corner layout's rows).
    NLayout() = default;
    /// Extracts every control.
    ~NLayout() override;
    NLayout(const NLayout&) = delete;
    NLayout& operator=(const NLayout&) = delete;

    /// Reads "layoutspace", "deflayoutborderx" and "deflayoutbordery" where present.
    virtual void LoadFromXml(const NXMLItem& element);
    /// Reads the placement attributes of one control element; nothing here.
    virtual void LoadControlPlacement(NControl& control, const NXMLItem& element);
    /// Takes the control: sets `laidOut` and its owner layout, applies the default borders, appends it. A
    /// control held by another layout leaves that one first.
    virtual void Insert(NControl& control);
    /// Releases the control. Throws `NException` "Index out of range." when the layout does not hold it,
    /// before anything changes.
    virtual void Extract(NControl& control);
    /// `Insert`, then clears the control's layout data (space and spans).
    virtual void AddControl(NControl& control);
    /// What a control's destruction calls: `Extract`.
    virtual void RemoveControl(NControl& control);
    /// Places the controls in `rectangle`; returns the part left for the next layout. Here: unchanged.
    virtual NRect Arrange(NControl& owner, const NRect& rectangle);
    /// Adds this layout's needs to `sizes`, measuring controls with `computer`. Nothing here.
    virtual void ComputeSize(NControl& owner, NLayoutSizes& sizes, const SizeComputer& computer);
    virtual void ComputeMinimalSize(NControl& owner, NLayoutSizes& sizes);
    virtual void ComputeCurrentSize(NControl& owner, NLayoutSizes& sizes);
    /// `NPlasticDirections` in which the layout's controls grow usefully; 0 here.
    virtual uint8_t GetPlasticDirections();

    const NList<NControl*>& GetControls() const noexcept { return controls_; }
    int32_t GetSpace() const noexcept { return space_; }
    void SetSpace(int32_t space) noexcept { space_ = space; }
    /// Borders given to every control inserted from now on; -1 keeps the control's own.
    void SetDefaultBorders(int32_t x, int32_t y) noexcept;

protected:
    /// The style's spacing plus `space`; 0 without controls.
    int32_t GetSpacing() const;

private:
    NList<NControl*> controls_;
    int32_t space_ = 0;
    int32_t defaultBorderX_ = -1;
    int32_t defaultBorderY_ = -1;
};
