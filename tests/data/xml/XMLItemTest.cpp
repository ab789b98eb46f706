/*
 * Exercises NXMLItem trees held in memory: attributes, lookups and their caches, iterators,
 * copying, deletion, binary data kept as hexadecimal text, and random mixing. A typical test
 * parses a short document or adds items by hand, changes the tree, then compares its one-line
 * dump. Where a change moves items about, ExpectLinked also walks the parent, depth and sibling
 * links, which the dump doesn't show. The mixing test depends on the random state shared through
 * NRuntime and seeds it anew for each round.
 */
#include "XMLTestSupport.h"

#include "data/streams/NMemoryStream.h"
#include "foundation/NException.h"
#include "foundation/NRuntime.h"
#include "foundation/time/NRandom.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

using testsupport::Thrown;
using testsupport::Utf8;
using xmltest::Dump;
using xmltest::ExpectLinked;
using xmltest::Load;

namespace {

// A failed load is recorded without ending the test, so the caller goes on with whatever the item
// then holds.
NXMLItem Parsed(const std::string& document) {
    NXMLItem item;
    EXPECT_TRUE(Load(item, document));
    return item;
}

// Reads the names through the pointers, so the items must still be in their tree when this is
// called.
std::string Names(const std::vector<NXMLItem*>& items) {
    std::string out;
    for (const NXMLItem* item : items)
        out += (out.empty() ? "" : " ") + Utf8(item->Name());
    return out;
}

} // namespace

TEST(XMLItem, AttributesStaySortedAndAreFoundWithoutRegardToCase) {
    NXMLItem item("r");
    item.SetAttribute("B", "1");
    item.SetAttribute("a", "2");
    item.SetAttribute("C", "3");
    // "A" matches the stored "a": the value becomes 4, the first spelling stays and no fourth
    // attribute appears.
    item.SetAttribute("A", "4");
    EXPECT_EQ(Dump(item), "r[a=4,B=1,C=3]");
    EXPECT_EQ(Utf8(item.GetAttributeOr("c", "none")), "3");
    EXPECT_EQ(Utf8(item.GetAttributeOr("d", "none")), "none");
    // The result is the position the attribute had: in a, B, C the B stood at 1. The second call
    // finds nothing and gives -1.
    EXPECT_EQ(item.RemoveAttribute("b"), 1);
    EXPECT_EQ(item.RemoveAttribute("b"), -1);
    EXPECT_EQ(Dump(item), "r[a=4,C=3]");
    EXPECT_EQ(Utf8(Thrown([&] { item.GetRequiredAttribute("x"); }).Message()),
              "Could not find required attribute (x).");
}

// Floats and doubles take different formats: 0.1f is written with six decimals, 0.1 as the short
// "0.1". The two 64-bit limits show that no digit is lost on the way through a narrower type. The
// item has no name, so its dump starts at the bracket.
TEST(XMLItem, TypedSettersWriteTheLibrarysNumberTexts) {
    NXMLItem item;
    item.SetAttributeFloat("f", 0.1f);
    item.SetAttributeDouble("d", 0.1);
    item.SetAttributeDouble("h", 0.5);
    item.SetAttributeInt("i", -5);
    item.SetAttributeInt64("l", INT64_MIN);
    item.SetAttributeUInt64("u", UINT64_MAX);
    EXPECT_EQ(Dump(item), "[d=0.1,f=0.100000,h=0.5,i=-5,l=-9223372036854775808,u=18446744073709551615]");
}

TEST(NFindSortedByName, FindsEveryNameAndRefusesEmptyRanges) {
    NXMLItem item;
    const char* names[] = {"a", "B", "c", "D", "e"};
    for (const char* name : names)
        item.SetAttribute(name, "");
    const NXMLItem::Attributes& list = item.GetAttributes();
    // The first two arguments are the inclusive ends of the searched range, so a count of 0 gives
    // 0 to -1, which is empty. With count 3 the range is 0 to 2: "c" is found at 2, while "D"
    // gives -1 although the list holds it at 3.
    for (int32_t count = 0; count <= 5; ++count) {
        for (int32_t i = 0; i < 5; ++i)
            EXPECT_EQ(NFindSortedByName(0, count - 1, list, NString(names[i])), i < count ? i : -1);
    }
    // "B" is in the list at 1, but a range that starts after its end must find nothing.
    EXPECT_EQ(NFindSortedByName(3, 1, list, NString("B")), -1);
}

// HasAttribute and HasSubItem remember what they found, and the getters without arguments hand it
// out. The cache has to follow changes to the tree, because a remembered object that was deleted
// must lead to an exception and not to a stale pointer.
TEST(XMLItem, CachesFailWhenTheLookupFailedOrTheFoundObjectWasDeleted) {
    NXMLItem item = Parsed("<r a=\"1\" b=\"2\"><x/><y/><x/><z/></r>");
    const char* noAttribute =
        "There is no attribute in the cache. Previous call to HasAttribute probably did not succeed.";
    const char* noSubItem =
        "There is no subitem in the cache. Previous call to HasSubItem probably did not succeed.";
    EXPECT_EQ(Utf8(Thrown([&] { item.GetAttribute(); }).Message()), noAttribute);
    EXPECT_EQ(Utf8(Thrown([&] { item.GetSubItem(); }).Message()), noSubItem);

    ASSERT_TRUE(item.HasAttribute("A"));
    EXPECT_EQ(Utf8(item.GetAttribute()), "1");
    item.RemoveAttribute("b");
    EXPECT_EQ(Utf8(item.GetAttribute()), "1"); // another attribute went
    item.RemoveAttribute("a");
    EXPECT_EQ(Utf8(Thrown([&] { item.GetAttribute(); }).Message()), noAttribute);
    EXPECT_FALSE(item.HasAttribute("a"));

    // z is the last of four sub-items. Removing both x moves it from position 3 to 1, and the
    // cache must still give z.
    ASSERT_TRUE(item.HasSubItem("Z"));
    item.RemoveSubItems("x");
    EXPECT_EQ(item.GetSubItem()->GetName(), NString("z"));
    EXPECT_EQ(Dump(item), "r{y,z}");
    ExpectLinked(item);
    item.RemoveSubItems("z");
    EXPECT_EQ(Utf8(Thrown([&] { item.GetSubItem(); }).Message()), noSubItem);

    ASSERT_TRUE(item.HasSubItem("y"));
    // The new tree has a y too, but the remembered one went with the old sub-items, so the cache
    // must be empty.
    item = Parsed("<q><y/></q>");
    EXPECT_EQ(Utf8(Thrown([&] { item.GetSubItem(); }).Message()), noSubItem);
    ExpectLinked(item);
}

TEST(XMLItem, SubItemLookups) {
    NXMLItem item = Parsed("<r><p id=\"1\"/><q/><P id=\"Two\"/></r>");
    EXPECT_EQ(item.FindSubItem("Q"), item.GetSubItemAt(1));
    EXPECT_EQ(item.FindSubItem("none"), nullptr);
    // Both the attribute name and its value are compared without regard to case, and the first p
    // is passed over because its id is 1.
    EXPECT_EQ(item.FindSubItemByAttribute("p", "ID", "two"), item.GetSubItemAt(2));
    EXPECT_EQ(item.FindSubItemByAttribute("p", "id", "3"), nullptr);
    EXPECT_EQ(Utf8(Thrown([&] { item.GetRequiredSubItem("s"); }).Message()),
              "Could not find required subitem (s).");
    NXMLItem* created = item.GetOrCreateSubItem("s");
    // "S" matches the s just created, so the same item comes back and the dump shows it once.
    EXPECT_EQ(item.GetOrCreateSubItem("S"), created);
    EXPECT_EQ(Dump(item), "r{p[id=1],q,P[id=Two],s}");
    ExpectLinked(item);
}

TEST(XMLItem, IteratorVisitsTheSubItemsOfOneName) {
    NXMLItem item = Parsed("<r><Preset/><x/><preset/><PRESET/></r>");
    NXMLItem::Iterator iterator;
    // Start selects no item yet. The first match comes from Next, and GetItem throws until then.
    iterator.Start(&item, "preset");
    EXPECT_EQ(Utf8(Thrown([&] { iterator.GetItem(); }).Message()),
              "XML item iterator has not been initialized.");
    std::vector<NXMLItem*> seen;
    while (NXMLItem* found = iterator.Next())
        seen.push_back(found);
    EXPECT_EQ(Names(seen), "Preset preset PRESET");
    // An exhausted iterator keeps returning null and doesn't start over.
    EXPECT_EQ(iterator.Next(), nullptr);
}

TEST(XMLItem, RecursiveIteratorWalksInDocumentOrderAndSurvivesRemoval) {
    NXMLItem item = Parsed("<r><A><A1/><A2 x=\"1\"><deep/></A2></A><B/></r>");
    NXMLItem::RecursiveIterator walk(&item);
    std::vector<NXMLItem*> seen;
    while (NXMLItem* found = walk.Next())
        seen.push_back(found);
    // A1 has neither attributes nor sub-items; A2 is descended into.
    EXPECT_EQ(Names(seen), "A A1 A2 deep B");
    EXPECT_EQ(walk.Next(), nullptr);
    // Running off the end leaves no current item, so GetItem fails just as it does before the
    // first Next.
    EXPECT_EQ(Utf8(Thrown([&] { walk.GetItem(); }).Message()), "XML item iterator has not been initialized.");

    // Removing an item skips what was below it and continues with what followed it.
    NXMLItem other = Parsed("<r><A><A1/><A2 x=\"1\"><deep/></A2><A3/></A><B/></r>");
    walk.Start(&other);
    std::string visited;
    while (NXMLItem* found = walk.Next()) {
        // The name is noted before the removal, since found is not to be used once RemoveCurrent
        // has run.
        visited += Utf8(found->Name()) + " ";
        if (found->GetName() == NString("A1") || found->GetName() == NString("A2"))
            walk.RemoveCurrent();
    }
    // "deep" is missing because A2 was removed before the walk went down into it. A3 follows, so
    // the walk found its way on from the removed item.
    EXPECT_EQ(visited, "A A1 A2 A3 B ");
    EXPECT_EQ(Dump(other), "r{A{A3},B}");
    ExpectLinked(other);
    // Start forgets the earlier position, so there is nothing to remove before the next call of
    // Next.
    walk.Start(&other);
    EXPECT_EQ(Utf8(Thrown([&] { walk.RemoveCurrent(); }).Message()),
              "XML item iterator has not been initialized.");
}

// Assignment replaces an item's name, attributes, text and sub-items but leaves it at its place in
// its own tree. Copy construction instead makes a root without a parent.
TEST(XMLItem, CopiesAreDeepAndLinkedAlsoFromOwnDescendants) {
    NXMLItem source = Parsed("<s a=\"1\">text<x><y b=\"2\"/><z/></x><w/></s>");
    NXMLItem parent("p");
    NXMLItem* target = parent.AddSubItem("t");
    *target = source;
    EXPECT_EQ(Dump(*target), Dump(source));
    EXPECT_EQ(target->GetParent(), &parent);
    // The depths are counted from the new place: t is at 1, the copied x at 2 and y at 3, whereas
    // y was at depth 2 in the source.
    EXPECT_EQ(target->GetSubItemAt(0)->GetSubItemAt(0)->GetDepth(), 3);
    ExpectLinked(parent);

    // The source may be the item itself or lie below it.
    *target = *target;
    EXPECT_EQ(Dump(*target), Dump(source));
    *target = *target->GetSubItemAt(0);
    // The source x was one of the sub-items this assignment replaces, so its content has to be
    // taken over before it goes. Its y and z also move up one level, which ExpectLinked checks.
    EXPECT_EQ(Dump(*target), "x{y[b=2],z}");
    ExpectLinked(parent);

    NXMLItem copy(*target);
    EXPECT_EQ(copy.GetParent(), nullptr);
    EXPECT_EQ(copy.GetDepth(), 0);
    ExpectLinked(copy);

    // Source and destination are the same item. Only the sub-items there at the start are copied,
    // so y,z becomes y,z,y,z; a loop that also followed the appended ones would not end.
    target->CopySubItemsFrom(*target, &parent, 1);
    EXPECT_EQ(Dump(*target), "x{y[b=2],z,y[b=2],z}");
    ExpectLinked(parent);
}

TEST(XMLItem, AnAddedTreeTakesTheDepthsOfItsNewPlace) {
    // While it stands alone the tree has depths 0, 1 and 2. Below root they must become 1, 2 and 3
    // for the whole branch, not just for the item added.
    auto tree = std::make_unique<NXMLItem>("t");
    tree->AddSubItem("c")->AddSubItem("g");
    NXMLItem root("r");
    root.AddSubItem("first");
    root.AddSubItem(std::move(tree));
    EXPECT_EQ(Dump(root), "r{first,t{c{g}}}");
    ExpectLinked(root);
}

TEST(XMLItem, DeleteUnlinksAnItemFromItsParent) {
    NXMLItem item = Parsed("<r><a/><b/><c/></r>");
    ASSERT_TRUE(item.HasSubItem("b"));
    // Deleting through the item itself must tell the parent: a and c become neighbours, and the b
    // remembered by HasSubItem is dropped, so GetSubItem throws.
    item.GetSubItemAt(1)->Delete();
    EXPECT_EQ(Dump(item), "r{a,c}");
    ExpectLinked(item);
    EXPECT_THROW(item.GetSubItem(), NException);
    (new NXMLItem(item))->Delete(); // an item without a parent deletes itself
}

// A destructor that called itself for each level would need 300000 nested calls and run out of
// stack. The chain is built by hand because the parser refuses such depth, and Dump and
// ExpectLinked are avoided because they recurse.
TEST(XMLItem, DeletingAVeryDeepTreeTakesLittleStack) {
    auto root = std::make_unique<NXMLItem>("root");
    NXMLItem* last = root.get();
    for (int i = 0; i < 300000; ++i)
        last = last->AddSubItem("e");
    EXPECT_EQ(last->GetDepth(), 300000);
    root.reset();
}

TEST(XMLItem, TextDataRoundTripsThroughHexadecimalText) {
    // The length 4 is given because the literal starts with a zero byte, at which a plain C string
    // would end.
    const std::string bytes = std::string("\x00\x01\xFE\xFF", 4) + std::string(3000, 'z');
    for (bool compressed : {false, true}) {
        NMemoryStream source;
        testsupport::Fill(source, bytes);
        // The whole stream is stored whatever its position: the text still starts with the first
        // four bytes, not with those at 100.
        source.Seek(100, NSeekOrigin::Start);
        NXMLItem item;
        item.SetTextData(source, compressed);
        if (!compressed) {
            EXPECT_EQ(Utf8(item.Text().Mid(0, 8)), "0001FEFF");
        }
        // 3004 bytes make 6008 digits when stored plainly, while the long run of z compresses to
        // fewer than 100.
        EXPECT_EQ(item.Text().GetLength() < 100, compressed);

        NMemoryStream target;
        // The data goes in at the current position, behind "pre", and the position is then put
        // back to 3, where the data begins.
        target.Write("pre", 3);
        item.ReadTextData(target, compressed);
        EXPECT_EQ(target.GetPosition(), 3);
        EXPECT_EQ(testsupport::Contents(target), "pre" + bytes);

        std::string buffer(bytes.size(), '?');
        item.ReadTextDataToBuffer(buffer.data(), static_cast<int32_t>(buffer.size()), compressed);
        EXPECT_EQ(buffer, bytes);

        NXMLItem fromBuffer;
        fromBuffer.SetTextDataFromBuffer(bytes.data(), static_cast<int32_t>(bytes.size()), compressed);
        EXPECT_EQ(fromBuffer.Text(), item.Text());
    }
}

TEST(XMLItem, ReadingTextDataIntoABufferHandlesShortData) {
    NXMLItem item;
    item.SetValue("0A0B");
    char block[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    // Four digits give two bytes. The other six bytes of the block keep the value 1 they had, so a
    // caller must preset the buffer if short data is possible.
    item.ReadTextDataToBuffer(block, 8, false);
    EXPECT_EQ(std::string(block, 8), std::string("\x0A\x0B\x01\x01\x01\x01\x01\x01", 8));

    // Compressed data is stricter: three bytes where eight are asked for raise an error instead of
    // filling part of the block.
    item.SetTextDataFromBuffer("abc", 3, true);
    EXPECT_EQ(Utf8(Thrown([&] { item.ReadTextDataToBuffer(block, 8, true); }).Message()),
              "Value doesn't have correct format.");
}

TEST(XMLItem, StoresAnItemAsTheHexDigitsOfItsWholeIndentedDocument) {
    NXMLItem stored = Parsed("<s a=\"1\"><x>t</x></s>");
    const std::string document = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                 "<s a=\"1\">\n\t<x>\n\t\tt\n\t</x>\n</s>\n";
    auto hex = [](const std::string& bytes) {
        std::string digits;
        // The unsigned type matters: a byte of 0x80 or more in a signed char would give a negative
        // index. For '<', 0x3C, the digits are 3 and then C.
        for (unsigned char byte : bytes) {
            digits += "0123456789ABCDEF"[byte >> 4];
            digits += "0123456789ABCDEF"[byte & 15];
        }
        return digits;
    };
    // Compressed: the zlib format at level 9 of the same document.
    std::string deflated(compressBound(document.size()), '\0');
    // compress2 takes the room available in this variable and returns the bytes used in it, so the
    // buffer is cut to size afterwards.
    uLongf length = static_cast<uLongf>(deflated.size());
    ASSERT_EQ(compress2(reinterpret_cast<Bytef*>(deflated.data()), &length,
                        reinterpret_cast<const Bytef*>(document.data()), document.size(), 9),
              Z_OK);
    deflated.resize(length);

    for (bool compressed : {false, true}) {
        NXMLItem item;
        item.StoreItemAsTextData(stored, compressed);
        EXPECT_EQ(Utf8(item.Text()), hex(compressed ? deflated : document)) << compressed;
        NMemoryStream read;
        item.ReadTextData(read, compressed);
        EXPECT_EQ(testsupport::Contents(read), document);
        NXMLItem back;
        // The tabs and line feeds of the indented layout are lost in reading, so the tree equals
        // the stored one.
        ASSERT_TRUE(back.LoadFromStream(read));
        EXPECT_EQ(Dump(back), Dump(stored));
    }
}

namespace {

/// The decisions a mix makes, from the same generator the library steps.
class Draws {
public:
    explicit Draws(uint32_t seed) : state_(seed) {}
    // Steps first and then gives the upper 16 bits of the state, a number from 0 to 65535 whose
    // low bits decide the mix.
    uint32_t Next() {
        state_ = NRandomState32::Step(state_);
        return state_ >> 16;
    }

private:
    uint32_t state_;
};

} // namespace

// Replays the decisions by hand in the order the mix takes them: text, shared sub-items, sub-items
// only the other has, then attributes. A draw more or less at one place shifts all later
// decisions, so a change to the order or number of draws in MixRandomly must be repeated here.
TEST(XMLItem, MixRandomlyFollowsTheSharedRandomState) {
    const std::string mine = "<m a=\"1\" b=\"1\">mine<x v=\"1\"><k/></x><y v=\"1\"/></m>";
    const std::string theirs =
        "<t b=\"2\" c=\"2\">theirs<x v=\"2\"><k v=\"2\"/></x><z v=\"2\"><q/></z><z v=\"3\"/></t>";
    NRandomState32& state = NRuntime::Get().Random32();
    for (uint32_t seed : {1u, 2u, 7u, 12345u, 0xDEADBEEFu}) {
        // What the mix must do, worked out from the draws (x is the only name both have).
        Draws draws(seed);
        NXMLItem expected = Parsed(mine);
        if (draws.Next() & 1)
            expected.SetValue("theirs");
        // Three bits choose among eight cases: 0 keeps my x, 1 replaces it with theirs, and 2 to 7
        // mix the two.
        const uint32_t choice = draws.Next() & 7;
        NXMLItem* x = expected.GetSubItemAt(0);
        if (choice == 1)
            *x = Parsed("<x v=\"2\"><k v=\"2\"/></x>");
        if (choice >= 2) {
            // x mixed with their x: its text (empty on both sides), then its k, then its attribute.
            draws.Next();
            NXMLItem* k = x->GetSubItemAt(0);
            const uint32_t inner = draws.Next() & 7;
            if (inner == 1)
                k->SetAttribute("v", "2");
            if (inner >= 2) {
                // k has no text on either side, yet the draw for it is still spent.
                draws.Next();
                if (draws.Next() & 1)
                    k->SetAttribute("v", "2");
            }
            if (draws.Next() & 1)
                x->SetAttribute("v", "2");
        }
        // An odd draw adds the other's z with its attribute but without its sub-item q. The two z
        // are decided separately.
        if (draws.Next() & 1)
            expected.AddSubItem("z")->SetAttribute("v", "2");
        if (draws.Next() & 1)
            expected.AddSubItem("z")->SetAttribute("v", "3");
        // Attribute a exists only on my side and costs no draw. The draws go to b, which both
        // have, and c, which only the other has.
        if (draws.Next() & 1)
            expected.SetAttribute("b", "2");
        if (draws.Next() & 1)
            expected.SetAttribute("c", "2");

        // Seeded after the expected tree is ready. The two parses that follow must draw no
        // numbers, or the mix would start from another state than Draws did.
        state.Seed(seed);
        NXMLItem item = Parsed(mine);
        NXMLItem other = Parsed(theirs);
        item.MixRandomly(other, true);
        EXPECT_EQ(Dump(item), Dump(expected)) << seed;
        EXPECT_EQ(Dump(other), "t[b=2,c=2](theirs){z[v=2]{q},z[v=3]}"); // the match x was consumed
        ExpectLinked(item);
    }
}
