// The generic builder of a parameter panel: containers by the effect's information flags, the declarations
// in the editor mode's order, one control per shown declaration, and the advanced panel.

#include "editor/framework/NPluginParameters.h"
#include "editor/framework/NPluginParametersEntry.h"
#include "foundation/text/NFormatter.h"
#include "foundation/threads/NSynchronizer.h"
#include "gui/controls/NCaptionButton.h"
#include "gui/controls/NContentData.h"
#include "gui/controls/NControlGuards.h"
#include "gui/layout/NLayoutGrid.h"
#include "gui/layout/NLayoutOccupyBorder.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/presets/NPresetBar.h"
#include "gui/presets/NPresetView.h"
#include "gui/widgets/NButton.h"
#include "plugin/effect/NAudioEffectPlugin.h"
#include "plugin/effect/NParameterDeclaration.h"
#include "plugin/host/NAudioEffectPluginHost.h"

#include <algorithm>
#include <deque>
#include <vector>

namespace {

using Kind = NDeclarationType;

/// A group's minimal client width, in style units.
constexpr int32_t kGroupMinimalWidth = 195;
constexpr uint8_t kLabelTextFormat = 24;
constexpr uint8_t kCentredLabelTextFormat = 25;

/// Panel membership: shown in the main panel unless it is marked advanced only, and in the advanced
/// panel unless it is marked main only.
bool IsShownIn(const NParameterDeclaration& declaration, bool advanced) {
    if (declaration.HasFlag(NParameterFlag::kHidden))
        return false;
    const bool main = declaration.HasFlag(NParameterFlag::kMainPanel);
    const bool extra = declaration.HasFlag(NParameterFlag::kAdvancedPanel);
    return advanced ? !(main && !extra) : !(!main && extra);
}

/// The declaration indices in panel order for `mode`: each declaration moved once by its offset, the others
/// sliding along; after a forward move the position is looked at again.
std::vector<int32_t> PanelOrder(const std::vector<NParameterDeclaration>& declarations, int32_t mode) {
    std::vector<int32_t> order(declarations.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int32_t>(i);
    std::vector<bool> moved(order.size(), false);
    const auto count = static_cast<int32_t>(order.size());
    for (int32_t j = 0; j < count;) {
        const int32_t index = order[static_cast<size_t>(j)];
        const int32_t offset = declarations[static_cast<size_t>(index)].panel.MoveOffsetFor(mode);
        if (moved[static_cast<size_t>(index)] || offset == 0) {
            ++j;
            continue;
        }
        moved[static_cast<size_t>(index)] = true;
        const int32_t to = std::clamp(j + offset, 0, count - 1);
        order.erase(order.begin() + j);
        order.insert(order.begin() + to, index);
        if (offset < 0)
            ++j;
    }
    return order;
}

NContainer& MakeContainer(NControl& parent, const char* id) {
    return parent.AddChild<NContainer>(id);
}

} // namespace

/// One build of a panel; the current container, grid, top layout and caption group live only here.
class NPluginParameters::Builder {
public:
    Builder(NPluginParameters& panel, std::vector<NParameterDeclaration> copies, int32_t mode)
        : panel_(panel), copies_(std::move(copies)), mode_(mode) {}

    void Run() {
        MakeContainers();
        current_ = panel_.parameterContainer_;
        if (copies_.empty())
            return;
        const std::vector<int32_t> order = PanelOrder(copies_, mode_);
        OpenMainContainer(order);
        const int32_t firstColumns = copies_[static_cast<size_t>(order.front())].panel.ColumnsFor(mode_);
        baseColumns_ = firstColumns > 0 ? 2 * firstColumns : 2;
        bool wantsAdvanced = false;
        for (size_t position = 0; position < order.size(); ++position) {
            const int32_t index = order[position];
            const NParameterDeclaration& declaration = copies_[static_cast<size_t>(index)];
            wantsAdvanced = wantsAdvanced || declaration.HasFlag(NParameterFlag::kAdvancedPanel);
            if (!IsShownIn(declaration, panel_.isAdvanced_))
                continue;
            const int32_t columns = declaration.panel.ColumnsFor(mode_);
            if (position >= 1 && columns > 0 && declaration.type != Kind::GroupStart)
                grid_ = &current_->MakeLayout<NLayoutGrid>(2 * columns);
            MakeDeclaration(declaration, index, static_cast<int32_t>(position));
        }
        if (!panel_.isAdvanced_ && wantsAdvanced)
            MakeAdvancedPanel();
    }

private:
    void MakeContainers() {
        NControl& target = panel_.ParameterArea();
        const NPluginInfo& info = *panel_.Info();
        NControl* standard = nullptr;
        if (panel_.singleContainer_) {
            standard = &MakeContainer(target, "standard");
            target.MakeLayout<NLayoutLeft>().AddControl(*standard);
        } else if (info.HasFlag(NPluginInfo::kSideContainers)) {
            const bool variant = info.HasFlag(NPluginInfo::kSideLayoutVariant);
            NControl* user = nullptr;
            NControl* right = nullptr;
            if (info.HasFlag(NPluginInfo::kTwoColumns)) {
                auto& columns = target.MakeLayout<NLayoutHorizontal>();
                NControl& left = MakeContainer(target, "left");
                right = &MakeContainer(target, "right");
                columns.AddControl(left);
                columns.AddControl(*right);
                standard = &MakeContainer(left, "standard");
                user = &MakeContainer(left, "user");
                auto& stack = left.MakeLayout<NLayoutVertical>();
                stack.AddControl(*standard);
                stack.AddControl(*user);
                if (variant) {
                    right->SetLayoutRatio(0, right->GetLayoutRatioY());
                } else {
                    // The two columns share the width as their contents need it.
                    left.EditState().ratioFromMinimalSize = true;
                    right->EditState().ratioFromMinimalSize = true;
                }
            } else {
                standard = &MakeContainer(target, "standard");
                user = &MakeContainer(target, "user");
                right = &MakeContainer(target, "right");
                if (variant) {
                    target.MakeLayout<NLayoutRight>().AddControl(*right);
                    auto& stack = target.MakeLayout<NLayoutVertical>();
                    stack.AddControl(*standard);
                    stack.AddControl(*user);
                } else {
                    auto& stack = target.MakeLayout<NLayoutLeft>();
                    stack.AddControl(*standard);
                    stack.AddControl(*user);
                    target.SetLinkedControl(right);
                }
            }
            standard->SetLayoutRatio(standard->GetLayoutRatioX(), 0);
            panel_.userContainer_ = user;
            panel_.rightContainer_ = right;
        } else {
            panel_.userContainer_ = &target;
            panel_.rightContainer_ = nullptr;
        }
        panel_.parameterContainer_ = standard != nullptr ? standard : &target;
    }

    /// The first shown group with the mode's option gathers the groups in "MainContainer".
    void OpenMainContainer(const std::vector<int32_t>& order) {
        for (const int32_t index : order) {
            const NParameterDeclaration& declaration = copies_[static_cast<size_t>(index)];
            if (!IsShownIn(declaration, panel_.isAdvanced_) || declaration.type != Kind::GroupStart)
                continue;
            if (declaration.GetOption(mode_)) {
                NContainer& main = MakeContainer(*panel_.parameterContainer_, "MainContainer");
                topLayout_ = &panel_.parameterContainer_->MakeLayout<NLayoutTop>();
                topLayout_->AddControl(main);
                current_ = &main;
            }
            return;
        }
    }

    /// The entry of a declaration; a member of `group` (greyed by its switch) when one is given.
    Entry& NewEntry(int32_t index, Entry* group) {
        auto entry = std::make_unique<Entry>();
        entry->index = index;
        entry->declaredEnabled = copies_[static_cast<size_t>(index)].HasFlag(NParameterFlag::kEnabled);
        Entry& made = *entry;
        panel_.entries_[index] = std::move(entry);
        if (group != nullptr)
            group->members.push_back(&made);
        return made;
    }

    void MakeDeclaration(const NParameterDeclaration& declaration, int32_t index, int32_t position) {
        switch (declaration.type) {
        case Kind::Number:
        case Kind::Integer:
        case Kind::List:
        case Kind::Text:
            MakeValueControl(declaration, index);
            break;
        case Kind::Switch:
            if (declaration.toggle.inCaption && captionGroup_ != nullptr)
                MakeCaptionSwitch(declaration, index);
            else
                MakeValueControl(declaration, index);
            break;
        case Kind::GroupStart:
            MakeGroup(declaration, index, position);
            break;
        case Kind::Button:
            MakeButton(declaration, index, position);
            break;
        case Kind::None:
        default:
            break;
        }
    }

    /// The current grid; the first one is made when the first control outside a group needs it, so that a
    /// panel that starts with a group has no empty grid above it.
    NLayoutGrid& Grid() {
        if (grid_ == nullptr)
            grid_ = &current_->MakeLayout<NLayoutGrid>(baseColumns_);
        return *grid_;
    }

    /// The control in the current grid: beside its label, or over two cells.
    void Place(NControl& control, NStatic* label) {
        NLayoutGrid& grid = Grid();
        if (label != nullptr) {
            grid.AddControl(*label);
            grid.AddControl(control);
            return;
        }
        grid.AddControl(control);
        control.SetSpans(2, 1);
        grid.Append(1);
    }

    void Register(Entry& entry, NControl& control) {
        panel_.senders_[&control] = entry.index;
        control.SetEnabled(entry.declaredEnabled);
    }

    void MakeValueControl(const NParameterDeclaration& declaration, int32_t index) {
        NParameterControl made = NCreateParameterControl(declaration, *current_, mode_);
        if (made.control == nullptr)
            return;
        Entry& entry = NewEntry(index, group_);
        entry.made = made;
        NStatic* label = nullptr;
        if (made.wantsLabel) {
            const uint8_t format = mode_ == 0 ? kLabelTextFormat : kCentredLabelTextFormat;
            label = &current_->AddChild<NStatic>(declaration.identifier + "Label",
                                                 NMakeTextContent(declaration.name, format));
            label->SetLayoutBorder(2, label->GetLayoutBorderY());
            if (declaration.HasFlag(NParameterFlag::kBoldLabel))
                label->SetFont(NStdFont::Bold);
            if (mode_ == 1) {
                label->SetLayoutPlacement(0);
                label->SetLayoutRatio(0, label->GetLayoutRatioY());
            }
            made.control->SetAttachedControl(label);
        }
        Place(*made.control, label);
        made.control->changeEvent.AddHandler(&panel_, &NPluginParameters::OnValueChanged);
        Register(entry, *made.control);
    }

    /// The switch sits in the caption group's caption, which need not be the current group: it belongs to
    /// the caption group.
    void MakeCaptionSwitch(const NParameterDeclaration& declaration, int32_t index) {
        Entry& entry = NewEntry(index, captionGroup_);
        *entry.switchState = declaration.toggle.value;
        // A check mark beside the name tells on from off, as the switch's check box would outside a caption.
        auto button = std::make_unique<NCaptionButton>(
            declaration.identifier,
            NMakeTextIconContent(declaration.name, NStdIcon::CheckBoxOff, NContentLayout::ImageLeft), true,
            entry.switchState.get());
        button->GetSwitchedContent() =
            NMakeTextIconContent(declaration.name, NStdIcon::CheckBoxOn, NContentLayout::ImageLeft);
        button->GetFlags().SetFlag(NCaptionButton::kHasSwitchedContent, true);
        button->GetFlags().SetFlag(NCaptionButton::kMaySwitchOff, true);
        button->GetFlags().SetFlag(NCaptionButton::kEnabled, entry.declaredEnabled);
        button->SetText(declaration.help);
        button->clickEvent.AddHandler(&panel_, &NPluginParameters::OnCaptionSwitchClicked);
        entry.captionSwitch = button.get();
        panel_.senders_[button.get()] = index;
        captionGroup_->group->AddCaptionButton(std::move(button));
    }

    void MakeGroup(const NParameterDeclaration& declaration, int32_t index, int32_t position) {
        const bool joins = current_ != panel_.parameterContainer_ && declaration.GetOption(mode_);
        if (current_ != panel_.parameterContainer_) {
            // The container before keeps the size its controls need and no longer collapses on its own.
            current_->ComputeOwnMinimalSize();
            current_->EditState().collapsable = false;
        }
        if (!joins || topLayout_ == nullptr)
            topLayout_ = &panel_.parameterContainer_->MakeLayout<NLayoutTop>();
        const bool bordered = declaration.HasFlag(NParameterFlag::kBorderedGroup);
        NControl& group =
            panel_.parameterContainer_->AddChild<NPanel>(NString("Group") + NIntToString(position), bordered);
        group_ = nullptr;
        Entry& entry = NewEntry(index, nullptr);
        entry.group = &group;
        if (bordered)
            captionGroup_ = &entry;
        group.SetMinimalClientSize(kGroupMinimalWidth, group.GetMinimalClientSize().height);
        // As high as its controls need, not the style's default size of a panel.
        group.EditState().takesDefaultSize = false;
        group.StoreSize(0, 0);
        group.SetCaption(declaration.name, NCaptionType::Small);
        group.EditState().collapsable =
            panel_.collapsableGroups_ || declaration.HasFlag(NParameterFlag::kCollapsable);
        topLayout_->AddControl(group);
        if (declaration.GetOption(mode_) && current_ != panel_.parameterContainer_)
            JoinCollapseRing(*current_, group);
        if (!bordered && declaration.GetOption(mode_))
            group.MakeLayout<NLayoutOccupyBorder>(8, 0, 0, 0);
        if (declaration.group.icon != nullptr) {
            auto& icon = group.AddChild<NStatic>(
                "icon", NMakeBitmapContent(const_cast<NBitmap*>(declaration.group.icon)));
            group.MakeLayout<NLayoutRight>().AddControl(icon);
        }
        const int32_t columns = declaration.panel.ColumnsFor(mode_);
        grid_ = &group.MakeLayout<NLayoutGrid>(columns > 0 ? 2 * columns : baseColumns_);
        if (NPresetManagerBase* presets = declaration.GetPresetManager())
            MakePresetButtons(*presets, group, entry);
        if (declaration.group.enable != nullptr) {
            *entry.switchState = *declaration.group.enable;
            auto button = std::make_unique<NCaptionButton>("enable", NMakeStdIconContent(NStdIcon::Enable),
                                                           true, entry.switchState.get());
            button->GetFlags().SetFlag(NCaptionButton::kMaySwitchOff, true);
            button->clickEvent.AddHandler(&panel_, &NPluginParameters::OnEnableSwitchClicked);
            entry.enableButton = button.get();
            panel_.senders_[button.get()] = index;
            group.AddCaptionButton(std::move(button));
        }
        if (!declaration.help.IsEmpty())
            group.SetHelpText(declaration.help);
        else
            group.SetCaptionFlags(7);
        Register(entry, group);
        group_ = &entry;
        current_ = &group;
    }

    /// The group's compact preset bar with "Random"; the main panel answers for a group that both panels
    /// show.
    void MakePresetButtons(NPresetManagerBase& presets, NControl& group, Entry& entry) {
        NPresetView::Of(presets).ShowByName();
        NAddRandomButton(presets, group);
        NAddPresetButtons(presets, group, false, false);
        const bool mainShowsIt =
            panel_.isAdvanced_ && panel_.owner_ != nullptr && panel_.owner_->entries_.count(entry.index) != 0;
        if (!mainShowsIt)
            entry.presetDisplay = std::make_unique<GroupPresetDisplay>(panel_, presets, entry.index, group);
    }

    /// Collapsing any member of a ring collapses the others: `group` joins the ring that ends with
    /// `previous`, or starts one with it.
    void JoinCollapseRing(NControl& previous, NControl& group) {
        if (ringLast_ != &previous)
            ringFirst_ = &previous;
        previous.SetCollapseRingNext(&group);
        group.SetCollapseRingNext(ringFirst_);
        ringLast_ = &group;
    }

    void MakeButton(const NParameterDeclaration& declaration, int32_t index, int32_t position) {
        auto& button = current_->AddChild<NButton>(NString("Button") + NIntToString(position),
                                                   NMakeTextContent(declaration.name));
        if (!declaration.help.IsEmpty())
            button.SetHelpText(declaration.help);
        button.clickEvent.AddHandler(&panel_, &NPluginParameters::OnButtonClicked);
        Place(button, nullptr);
        Entry& entry = NewEntry(index, group_);
        entry.made.control = &button;
        entry.made.wantsLabel = false;
        Register(entry, button);
    }

    void MakeAdvancedPanel() {
        auto advanced =
            std::make_unique<NPluginParameters>(nullptr, panel_.host_->GetName() + "Advanced", false, true);
        advanced->owner_ = &panel_;
        advanced->SetControlType(NControlType::Window);
        // Its window state keeps the placement only: the values are the effect's, never a former window's.
        advanced->EditState().saveSubcontrolState = false;
        advanced->CreateTopLevelWindow(panel_.GetWindow(), "Advanced settings", false, {0, 0}, {1, 1});
        panel_.advanced_ = std::move(advanced);
        panel_.advanced_->SetPlugin(panel_.host_, true);
        auto& button = panel_.parameterContainer_->AddChild<NButton>("AdvancedButton",
                                                                     NMakeTextContent("Advanced settings"));
        button.SetFont(NStdFont::Large3);
        button.SetLayoutRatio(button.GetLayoutRatioX(), 0);
        button.clickEvent.AddHandler(&panel_, &NPluginParameters::OnAdvancedButton);
        panel_.parameterContainer_->MakeLayout<NLayoutTop>().AddControl(button);
    }

    NPluginParameters& panel_;
    std::vector<NParameterDeclaration> copies_;
    int32_t mode_;
    int32_t baseColumns_ = 2;
    NControl* current_ = nullptr;
    NLayoutGrid* grid_ = nullptr;
    NLayoutTop* topLayout_ = nullptr;
    /// The last bordered group, whose caption takes caption switches.
    Entry* captionGroup_ = nullptr;
    /// The group whose members the controls made now are.
    Entry* group_ = nullptr;
    /// The collapse ring being built: its first and its last member.
    NControl* ringFirst_ = nullptr;
    NControl* ringLast_ = nullptr;
};

void NPluginParameters::BuildControls(int32_t editorMode) {
    NControlWriteLock lock(*this);
    ClearEntries();
    std::vector<NParameterDeclaration> copies;
    // A group's switch is a flag of the effect: its copy points at the state read under the lock.
    std::deque<bool> groupSwitches;
    {
        // The values are copied under the effect's lock; the controls are made with it released.
        NAudioEffectPlugin* effect = host_->GetEffectObject();
        NSynchronizerLocker effectLock(effect != nullptr ? &effect->GetLock() : nullptr);
        for (const NParameterDeclaration& declaration : Info()->GetDeclarations()) {
            copies.push_back(declaration);
            if (declaration.group.enable != nullptr)
                copies.back().group.enable = &groupSwitches.emplace_back(*declaration.group.enable);
        }
    }
    Builder(*this, std::move(copies), editorMode).Run();
    ApplyEnabledStates();
}
