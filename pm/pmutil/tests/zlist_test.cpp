/*
 * Tests the linked list of ZListNode objects and its typed copy-on-write wrapper ZTemplateList. It
 * covers nodes linking in at construction and out at deletion, order under AddTail and RemoveHead,
 * the assertion raised by removing from an empty list, sharing between copies until one changes,
 * and detaching that keeps only the list's own node type. Values copies a list through its
 * iterators so whole contents compare at once.
 */
#include <gtest/gtest.h>

#include <vector>

#include "pm/pmutil/zexcept.h"
#include "pm/pmutil/zlist.h"

namespace {

std::vector<ZString> Values(const ZTemplateList<ZString>& list) {
    return std::vector<ZString>(list.begin(), list.end());
}

TEST(ZListNode, LinksItselfInAndOut) {
    ZListNode a;
    ZListNode c;
    // Constructing with two neighbours links the node between them. Deleting it rejoins them
    // directly.
    ZListNode* b = new ZListNode(&a, &c);
    EXPECT_EQ(a.Next(), b);
    EXPECT_EQ(c.Prev(), b);
    delete b;
    EXPECT_EQ(a.Next(), &c);
    EXPECT_EQ(c.Prev(), &a);
}

TEST(ZList, AddTailAndRemoveHeadKeepOrder) {
    ZTemplateList<ZString> list;
    EXPECT_TRUE(list.IsEmpty());
    list.AddTail("one");
    list.AddTail("two");
    list.AddTail("three");
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(Values(list), (std::vector<ZString>{"one", "two", "three"}));
    list.RemoveHead();
    EXPECT_EQ(list.Head(), "two");
    // The new first node's Prev is cleared, so backward walks stop at the head.
    EXPECT_EQ(list.First()->Prev(), nullptr);
    list.RemoveHead();
    list.RemoveHead();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.First(), nullptr);
    EXPECT_EQ(list.Last(), nullptr);
    list.AddTail("again");  // a cleared list takes new nodes as first and last
    EXPECT_EQ(list.First(), list.Last());
}

TEST(ZList, RemoveHeadOnEmptyListFailsItsAssertion) {
    ZTemplateList<void*> list;
    try {
        // Removing from an empty list trips the ZASSERT in zlist.cpp: code Unexpected, Api
        // "Assertion Failed", Rc -1. The list stays empty.
        list.RemoveHead();
        FAIL() << "no exception";
    } catch (const ZInternalEx& ex) {
        EXPECT_EQ(ex.Code(), &ZErrCode::Unexpected);
        EXPECT_EQ(ex.Api(), "Assertion Failed");
        EXPECT_EQ(ex.Rc(), -1);
        ASSERT_EQ(ex.Where().size(), 1u);
        const ZExInfo& where = ex.Where()[0];
        EXPECT_EQ(where.file, "pm/pmutil/zlist.cpp");
        EXPECT_GT(where.line, 0);
        EXPECT_EQ(where.text, "\npm/pmutil/zlist.cpp[" + ZString(where.line, "%i") +
                                  "] ZASSERT( nodeCount > 0 );");
    }
    EXPECT_TRUE(list.IsEmpty());
}

TEST(ZList, CopiesShareUntilOneChanges) {
    ZTemplateList<ZString> a;
    a.AddTail("x");
    a.AddTail("y");
    ZTemplateList<ZString> b(a);
    // A copy shares its source's nodes until one of them changes.
    EXPECT_TRUE(a.IsShared());
    b.AddTail("z");
    // Changing b gives b its own nodes, so a stops being shared.
    EXPECT_FALSE(a.IsShared());
    EXPECT_EQ(Values(a), (std::vector<ZString>{"x", "y"}));
    EXPECT_EQ(Values(b), (std::vector<ZString>{"x", "y", "z"}));

    ZTemplateList<ZString> c;
    // Assignment shares in the same way, so changing c leaves a intact.
    c = a;
    c.RemoveHead();
    EXPECT_EQ(Values(a), (std::vector<ZString>{"x", "y"}));
    EXPECT_EQ(Values(c), (std::vector<ZString>{"y"}));

    // The last sharer to change still sees the common values, and copies outlive the original.
    auto* d = new ZTemplateList<ZString>(a);
    ZTemplateList<ZString> e(*d);
    // Deleting d leaves e sharing with a; e's change then detaches e alone.
    delete d;
    e.AddTail("w");
    EXPECT_EQ(Values(e), (std::vector<ZString>{"x", "y", "w"}));
    EXPECT_EQ(Values(a), (std::vector<ZString>{"x", "y"}));
}

TEST(ZList, DetachKeepsOnlyNodesOfTheListsType) {
    ZTemplateList<int> a;
    a.AddTail(1);
    // The base-class AddTail inserts a plain ZListNode, which a's count includes.
    a.ZList::AddTail(new ZListNode);  // a foreign node
    a.AddTail(2);
    ZTemplateList<int> b(a);
    b.AddTail(3);
    EXPECT_EQ(b.GetCount(), 3);
    EXPECT_EQ(std::vector<int>(b.begin(), b.end()), (std::vector<int>{1, 2, 3}));
    // Detaching b drops the foreign node, so b holds 1, 2, 3. a keeps all three of its nodes.
    EXPECT_EQ(a.GetCount(), 3);
}

}  // namespace
