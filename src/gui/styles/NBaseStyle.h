#pragma once

#include "graphics/NBitmap.h"
#include "graphics/NFont.h"
#include "gui/controls/NGeometry.h"
#include "gui/styles/NStyle.h"
#include "gui/system/NCursor.h"

#include <array>
#include <cstdint>
#include <memory>

class NResourcePack;

/// Everything of a style that is not painting: the style resource pack whose index is the style definition
/// and whose resources are its images and font files; the standard cursors, fonts, icons and bitmaps; the
/// colour table and its draw-state alpha factors; the metrics; the default and minimal size of every control
/// kind; the colour inversion and text shadow of every kind; the four main colours and the icon colour that
/// the user may change; and the size factors ResizeX and ResizeY.
///
/// The tables are filled by reading the definition (`Initialize`). The definition's root element also
/// carries the user's settings between `LoadSettings` and the next reading: "maincolor0" to "maincolor3",
/// "ResizeX" and "ResizeY".
///
/// Re-reading keeps addresses: the cursor, font, icon and bitmap objects that `GetStdCursor`, `GetStdFont`,
/// `GetStdIcon` and `GetStdBitmap` hand out live as long as the style, and a later reading changes their
/// contents in place, so a control never holds a pointer into a discarded table. A reading that fails
/// changes nothing of the tables (it reads into a fresh set and swaps it in only when complete).
///
/// GUI thread only; the caller holds the window lock of the control it asks for.
class NBaseStyle : public NStyle {
public:
    /// How a control kind renders its content.
    struct ContentRendering {
        /// 1 inverted, 0 not, anything else: as the nearest enclosing control whose kind says 0 or 1.
        int8_t invert = -1;
        /// 0 to 255.
        uint8_t textShadowAlpha = 100;

        /// "invert" (default -1) and "textshadowalpha" (default 100) of one kind's element.
        void Load(const NXMLItem& item);
    };

    /// A pixel size in both directions.
    struct KindSize {
        int32_t width = 0;
        int32_t height = 0;
    };

    NBaseStyle();
    /// Deletes the pack, then the bitmaps, icons, fonts and cursors.
    ~NBaseStyle() override;

    // Resources and settings.
    /// Reads a new pack from `stream`; it replaces the current one only when it was read whole.
    void LoadResources(NStream& stream) override;
    /// Writes the current pack; throws `NException` "Style resources have not been loaded." without one.
    void StoreResources(NStream& stream) override;
    /// The pack; throws `NException` "Style resources have not been loaded." without one.
    NResourcePack& GetResources() const;
    bool HasResources() const noexcept { return static_cast<bool>(resources_); }
    /// Copies the user's "maincolor0" to "maincolor3" present in `settings`, and "ResizeX" and "ResizeY"
    /// (default 1), into the pack's root; they take effect at the next `Initialize`.
    void LoadSettings(const NXMLItem& settings) override;
    /// Writes "maincolor0" to "maincolor3" from the pack's root (the style's current main colour where the
    /// root has none) and the style's own "ResizeX" and "ResizeY" (12 significant digits).
    void StoreSettings(NXMLItem& settings) const override;
    /// Binds the window manager; loads the default pack when none is loaded; reads the base definition.
    void Initialize(NWindows& windowManager) override;
    /// Runs the style configuration window (`NBaseStyleConfiguration`: the four main colours, loading and
    /// saving a whole definition) modally over `owner`, which it keeps; true when anything was applied, also
    /// when the user cancelled. Needs a window manager.
    bool Configure(NControl* owner) override;
    /// Reads a new pack from `stream` and then, bound to `windowManager`, its definition (`Initialize`). The
    /// pack and what its definition gave are taken over only when both were read; otherwise the reader's
    /// `NException` passes on and the style keeps its pack and its look.
    void LoadDefinition(NStream& stream, NWindows& windowManager);
    /// Loads the library's built-in pack ("nstyle" of the module's resource pack), else "nstyle.nrf" beside
    /// the library, else in the current folder; `NException` "No style definition has been found." when
    /// none is there.
    void LoadDefaultResources();
    /// Reads the pack's resource `name` into `bitmap` (the 1 x 1 transparent placeholder when the pack has
    /// no such resource), resampled by the size factors when `scale` is set and they call for it. The images
    /// of one reading of the definition share one pixel budget (`NStyleValues::kImagePixelBudget`); an image
    /// beyond what is left throws `NException` "Invalid file contents. The image is too large.".
    void LoadBitmap(NBitmap& bitmap, const NString& name, bool scale);

    // Tables.
    NBitmap* GetStdIcon(NStdIcon icon, const NControl* control, uint8_t drawState) override;
    NBitmap* GetStdBitmap(NStdBitmap bitmap, const NControl* control, uint8_t drawState) override;
    NFont* GetStdFont(NStdFont font, const NControl* control, uint8_t drawState) override;
    NCursor* GetStdCursor(NStdCursor cursor, const NControl* control, uint8_t drawState) override;
    /// The table colour; for a control also scaled in alpha by the draw state, and inverted or shifted as
    /// the control's inversion asks (signal colours follow the text's brightness).
    NColor GetColor(NStdColor color, const NControl* control, uint8_t drawState) override;
    int32_t GetMetric(NStdMetric metric) override;
    uint8_t GetTextShadowAlpha(const NControl& control) override;

    // Geometry from the tables and the concrete style's borders and caption heights.
    void ExcludeCaption(const NControl& control, NRect& rectangle) override;
    int32_t AddBorders(const NControl& control, bool vertical, int32_t size) override;
    int32_t RemoveBorders(const NControl& control, bool vertical, int32_t size) override;
    void ComputeClientRectangles(const NControl& control, NRect& clientRectangle,
                                 NRect& contentRectangle) override;
    bool ContainsPoint(const NControl& control, int32_t x, int32_t y) override;
    bool IsInCaption(const NControl& control, int32_t x, int32_t y) override;
    void GetMinimalClientSize(const NControl& control, int32_t& width, int32_t& height) override;
    void GetDefaultSize(const NControl& control, int32_t& width, int32_t& height) override;
    void GetCollapsedSize(const NControl& control, int32_t& width, int32_t& height) override;
    NControl* GetCaptionButtonControl(const NCaptionButton& button) override;
    int32_t ConvertSizeX(int32_t size) override;
    int32_t ConvertSizeY(int32_t size) override;
    void ClientToOuterSize(const NControl& control, int32_t clientWidth, int32_t clientHeight, int32_t& width,
                           int32_t& height) override;
    /// Sets the control's style-inverted flag from the content rendering of its kind and its ancestors'.
    void UpdateControl(NControl& control) override;
    bool ProcessSystemEvent(NControl& control, const NSystemEvent& event) override;
    void ReleaseControl(NControl& control) override;

    /// The height of a kind's caption band for a caption type, with or without the border above it.
    virtual int32_t GetCaptionHeight(NControlType kind, NCaptionType captionType, bool withoutTopBorder) = 0;
    /// The frame of a kind, across and down.
    virtual void GetBorderSize(NControlType kind, int32_t variant, int32_t& x, int32_t& y) = 0;

    // What the definition gave, for painters, readers and the configuration window.
    /// 1 for enabled, else the disabled factor, times the focused, highlighted and clicked factors of the
    /// bits that are set.
    float GetDrawStateFactor(uint8_t drawState) const noexcept;
    /// `value` times `factor`, clamped to 0 to 255 and truncated.
    static uint8_t ScaleAlpha(uint8_t value, float factor) noexcept;
    NColor GetMainColor(int32_t index) const noexcept;
    /// Main colour `index` (0 to 3, limited to that) as a variable that a colour control may be bound to.
    /// It lives as long as the style, and every reading of the definition sets it from the pack's
    /// "maincolor" + index. A colour written there shows once `ApplyMainColors` and `Initialize` have run.
    NColor& MainColorVariable(int32_t index) noexcept;
    /// Writes the four main colours in use into the pack's root as "maincolor0" to "maincolor3" (colour
    /// texts), so that the next `Initialize` reads the definition again with them. Throws `NException`
    /// "Style resources have not been loaded." without a pack.
    void ApplyMainColors();
    NColor GetIconColor() const noexcept;
    double GetResizeX() const noexcept;
    double GetResizeY() const noexcept;
    /// Zero sizes for a kind of 22 or more.
    KindSize GetKindDefaultSize(NControlType kind) const noexcept;
    KindSize GetKindMinimalSize(NControlType kind) const noexcept;
    ContentRendering GetContentRendering(NControlType kind) const noexcept;

protected:
    /// The base tables, read as one set.
    struct Tables;

    /// The tables in use; never null.
    Tables& GetTables() noexcept { return *tables_; }
    const Tables& GetTables() const noexcept { return *tables_; }
    /// Reads the base definition of `root` into `tables` (a fresh set); throws on the first failure.
    void ReadBaseDefinition(const NXMLItem& root, Tables& tables);
    /// Puts a completely read set in place: its contents go into the objects handed out so far, and
    /// `tables` receives the previous contents, so that a second call puts them back.
    void TakeTables(Tables& tables) noexcept;
    /// Replaces the pack (the old one is deleted).
    void TakeResources(std::unique_ptr<NResourcePack> resources) noexcept;
    std::unique_ptr<NResourcePack> ReleaseResources() noexcept;
    /// Raises the default and minimal size of a kind to at least `width` x `height` (reading only).
    void RaiseKindSize(Tables& tables, NControlType kind, int32_t width, int32_t height) noexcept;
    /// Whether the tables hold what the pack's definition says as it stands, so that `Initialize` need not
    /// read it again. `LoadResources` and `LoadSettings` clear it.
    bool IsDefinitionCurrent() const noexcept { return definitionCurrent_; }
    void SetDefinitionCurrent(bool current) noexcept { definitionCurrent_ = current; }

private:
    std::unique_ptr<NResourcePack> resources_;
    std::unique_ptr<Tables> tables_;
    bool definitionCurrent_ = false;
    /// What the reading under way may still take of its image pixel budget.
    int64_t imagePixelsLeft_ = 0;
};

/// The base tables of a style, read as one set (see `NBaseStyle`).
struct NBaseStyle::Tables {
    std::array<NCursor, kStdCursorCount> cursors;
    std::array<NFont, 8> fonts;
    std::array<NBitmap, kStdIconCount> icons;
    std::array<NBitmap, 5> bitmaps;
    std::array<NColor, 8> colors{};
    std::array<int32_t, kStdMetricCount> metrics{};
    float disabledAlpha = 1.0F;
    float focusedAlpha = 1.0F;
    float highlightedAlpha = 1.0F;
    float clickedAlpha = 1.0F;
    std::array<NColor, 4> mainColors{};
    NColor iconColor{};
    double resizeX = 1.0;
    double resizeY = 1.0;
    std::array<KindSize, kControlTypeCount> defaultSizes{};
    std::array<KindSize, kControlTypeCount> minimalSizes{};
    std::array<ContentRendering, kControlTypeCount> contentRendering{};
};
