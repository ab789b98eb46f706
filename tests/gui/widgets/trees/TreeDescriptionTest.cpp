// The GUI description reader of the tree control's items: a new root owned by the tree, items at any
// depth in document order with their flags, the last selected item in document order selected quietly,
// and a root that another owner keeps left alone.
#include "support/NDescriptionMarkup.h"
#include "support/NGuiFixture.h"
#include "support/NPostCounter.h"

#include "gui/widgets/NTreeControl.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using Item = NTreeControlItem;

// A null item gives "-", so a missing selection can be compared as plain text, as the selection
// table does with its last case.
std::string Name(const Item* item) {
    return item == nullptr ? "-" : Utf8(item->GetText());
}

class TreeDescription : public NGuiFixture {
protected:
    NTreeControl& MakeTree() {
        // The counter goes up before use, giving "window1", "window2" and so on, so a test that
        // builds several trees gives each window its own name.
        NWindow& window = MakeWindow({200, 300}, {0, 0}, ("window" + std::to_string(++windows_)).c_str());
        NTreeControl& tree = window.AddChild<NTreeControl>("tree");
        window.SetLinkedControl(&tree);
        return tree;
    }
    /// The shown rows as "name(depth)" separated by blanks.
    static std::string Rows(NTreeControl& tree) {
        std::string rows;
        // The walk follows visible rows, so children of a closed item are left out; a test that
        // needs those must go through the children lists instead.
        for (Item* row = tree.GetFirstItem(); row != nullptr; row = tree.GetNextVisibleItem(row))
            rows += Name(row) + "(" + std::to_string(row->depth) + ") ";
        return rows;
    }

private:
    int windows_ = 0;
};

TEST_F(TreeDescription, ItemsNestInDocumentOrderWithTheirFlags) {
    NTreeControl& tree = MakeTree();
    tree.LoadFromXml(NParseDescription(R"(<treecontrol showroot="1">
        <item text="root">
            <item text="A" open="1"><item text="a1"/><Item text="a2" check="5" hascheckbox="0"/></item>
            <item text="B" enabled="0"><item text="b1"/></item>
            <other text="skipped"><item text="inside skipped"/></other>
            <item text="C"/>
        </item>
        <item text="second root element"/>
    </treecontrol>)"));
    EXPECT_TRUE(tree.HasOption(NTreeControlCore::kOwnsRoot));
    // A is open, so a1 and a2 show. B is not, so b1 is missing here although it was read, as the
    // check on its parent below proves. The "other" element is dropped together with the item
    // inside it, and the second top-level item adds nothing.
    EXPECT_EQ(Rows(tree), "root(0) A(1) a1(2) a2(2) B(1) C(1) ");
    Item* root = tree.GetRoot();
    ASSERT_EQ(root->children.GetCount(), 3);
    Item* a = root->children[0];
    Item* b = root->children[1];
    using F = NItemFlags;
    EXPECT_EQ(root->flags, F::kDefault | F::kOpen) << "the new root starts open";
    EXPECT_EQ(a->flags, F::kDefault | F::kOpen);
    // a2 is written as "Item" and still read. Its check="5" ends up as 1 rather than 5, and
    // hascheckbox="0" removes the check box flag that the defaults carry.
    EXPECT_EQ(a->children[1]->flags, F::kEnabled | 1);
    EXPECT_EQ(b->flags, F::kHasCheckBox);
    EXPECT_EQ(a->children[1]->previous, a->children[0]);
    EXPECT_EQ(b->children[0]->parent, b);
    EXPECT_EQ(tree.GetSelectedItem(), nullptr);
}

TEST_F(TreeDescription, TheLastSelectedItemInDocumentOrderIsSelectedWithoutNotice) {
    struct Case {
        const char* markup;
        const char* selected;
    };
    // The cases cover a selected item nested below another, two selected siblings, a later
    // selected="0" that must not displace an earlier choice, the root itself, and "true", which
    // does not count as selected.
    const Case cases[] = {
        {R"(<treecontrol><item text="r" selected="1"><item text="a"><item text="g" selected="1"/></item></item></treecontrol>)",
         "g"},
        {R"(<treecontrol><item text="r"><item text="a" selected="1"/><item text="b" selected="1"/></item></treecontrol>)",
         "b"},
        {R"(<treecontrol><item text="r"><item text="a" selected="1"><item text="c"/></item><item text="b" selected="0"/></item></treecontrol>)",
         "a"},
        {R"(<treecontrol><item text="r" selected="1"/></treecontrol>)", "r"},
        {R"(<treecontrol><item text="r" selected="true"/></treecontrol>)", "-"},
    };
    for (const Case& c : cases) {
        NTreeControl& tree = MakeTree();
        // The counter is attached before loading, so a notice sent during the load would be
        // counted.
        NPostCounter selections(tree.OnSelectionChange);
        tree.LoadFromXml(NParseDescription(c.markup));
        EXPECT_EQ(Name(tree.GetSelectedItem()), c.selected) << c.markup;
        EXPECT_EQ(selections.Delivered(), 0) << c.markup;
    }
}

TEST_F(TreeDescription, ATreeTakesANewRootAndLeavesOneItDoesNotOwnToItsOwner) {
    NTreeControl& tree = MakeTree();
    tree.LoadFromXml(
        NParseDescription(R"(<treecontrol><item text="first"><item text="x"/></item></treecontrol>)"));
    // The second load replaces the first root, so neither "first" nor "x" may remain.
    tree.LoadFromXml(NParseDescription(R"(<treecontrol/>)"));
    EXPECT_EQ(Rows(tree), "(0) ") << "an element without items leaves an empty root";

    NTreeControl& lent = MakeTree();
    // Ownership is switched off before the root is handed over, because the unique_ptr deletes
    // that item; a tree that deleted it too would free it twice. Loading then installs a root of
    // the tree's own and switches the option back on.
    lent.SetOption(NTreeControlCore::kOwnsRoot, false);
    auto kept = std::make_unique<Item>(NString("kept"));
    lent.SetRoot(kept.get());
    lent.LoadFromXml(NParseDescription(R"(<treecontrol><item text="new"/></treecontrol>)"));
    EXPECT_EQ(Name(lent.GetRoot()), "new");
    EXPECT_EQ(Name(kept.get()), "kept") << "the owner's root is still whole";
    EXPECT_TRUE(lent.HasOption(NTreeControlCore::kOwnsRoot));
}

TEST_F(TreeDescription, ItemsNestAsDeepAsTheDescriptionDoes) {
    // Deep enough to put heavy strain on the call stack if reading used a nested call per level.
    constexpr int32_t kDepth = 20000;
    NXMLItem element("treecontrol");
    NXMLItem* level = &element;
    for (int32_t i = 0; i < kDepth; ++i) {
        // Each new element becomes the parent of the next, giving a single chain; after the loop,
        // level is the innermost element and receives the selection and text.
        level = level->AddSubItem("item");
        level->SetAttribute("open", "1");
    }
    level->SetAttribute("selected", "1");
    level->SetAttribute("text", "deepest");
    NTreeControl& tree = MakeTree();
    tree.LoadFromXml(element);
    ASSERT_EQ(Name(tree.GetSelectedItem()), "deepest");
    EXPECT_EQ(tree.GetSelectedItem()->depth, kDepth - 1);
    // In an open chain each row holds one item, so index and depth agree: the root is 0 and the
    // last of 20000 items is 19999.
    EXPECT_EQ(tree.GetItemIndex(tree.GetSelectedItem()), kDepth - 1);
}

TEST_F(TreeDescription, AFailingItemLeavesTheItemsBeforeItInTheTree) {
    NTreeControl& tree = MakeTree();
    const std::string failure = NDescriptionFailure([&tree] {
        tree.LoadFromXml(NParseDescription(
            R"(<treecontrol><item text="r"><item text="a"/><item text="b" alignment="x"/><item text="c"/></item></treecontrol>)"));
    });
    EXPECT_EQ(failure, "Invalid NAlignment identifier to parse (x).");
    // Reading stops at b, whose alignment is invalid: b itself is not added and c is never
    // reached, while r and a, finished earlier, stay.
    EXPECT_EQ(Rows(tree), "r(0) a(1) ");
}

} // namespace
