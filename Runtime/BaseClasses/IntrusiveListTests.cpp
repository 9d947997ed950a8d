/*
 * These tests drive IntrusiveList and its nodes through small lists of one-letter items, so that a
 * list's order can be compared as a string such as "abc". ListedNames produces that string and
 * cross-checks the list's accessors on the way, which makes each order check also a consistency
 * check. The cases cover moving nodes within and between lists, splicing and swapping whole lists,
 * and unlinking when either a node or a list is destroyed.
 */
#include "Runtime/BaseClasses/IntrusiveList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
struct Item
{
    // The node is given its owner's address, so an Item must stay where it was constructed; the
    // deleted copy operations of ListLinks rule out copying one.
    explicit Item(char name) : m_Name(name), m_Node(this) {}
    char m_Name;
    ListNode<Item> m_Node;
};
typedef IntrusiveList<Item> ItemList;

// The owners' names first to last, checked against a walk from the back so that both link
// directions agree.
std::string ListedNames(const ItemList& list)
{
    std::string forward;
    for (const ItemList::Node* node = list.GetFirst(); node; node = list.GetNextOf(*node))
        forward += node->GetOwner()->m_Name;
    // Count and IsEmpty are compared with the walk just made, so a wrong result shows up in
    // whichever test asked for the names.
    EXPECT_EQ(forward.size(), list.Count());
    EXPECT_EQ(forward.empty(), list.IsEmpty());
    if (!forward.empty())
    {
        EXPECT_EQ(forward.front(), list.GetFirst()->GetOwner()->m_Name);
        EXPECT_EQ(forward.back(), list.GetLast()->GetOwner()->m_Name);
    }
    return forward;
}

// Members are destroyed in reverse order, so both lists clear their nodes while the items are
// still alive.
struct Lists
{
    Item a{'a'}, b{'b'}, c{'c'}, d{'d'};
    ItemList first, second;
};
} // namespace

TEST(IntrusiveListTest, PushBackMovesALinkedNodeBetweenLists)
{
    Lists l;
    l.first.PushBack(l.a.m_Node);
    l.first.PushBack(l.b.m_Node);
    l.first.PushBack(l.c.m_Node);
    EXPECT_EQ("abc", ListedNames(l.first));
    // No removal comes first: PushBack itself unlinks b and joins a to c, which is why the first
    // list then reads "ac".
    l.second.PushBack(l.b.m_Node);
    EXPECT_EQ("ac", ListedNames(l.first));
    EXPECT_EQ("b", ListedNames(l.second));
    l.first.PushBack(l.a.m_Node); // within the same list: to the end
    EXPECT_EQ("ca", ListedNames(l.first));
}

TEST(IntrusiveListTest, InsertBeforeRemoveAndClear)
{
    Lists l;
    l.first.PushBack(l.a.m_Node);
    l.first.PushBack(l.c.m_Node);
    ItemList::InsertBefore(l.c.m_Node, l.b.m_Node);
    EXPECT_EQ("abc", ListedNames(l.first));
    ItemList::InsertBefore(l.b.m_Node, l.b.m_Node); // same node: nothing
    EXPECT_EQ("abc", ListedNames(l.first));
    // Here the moved node is already in the same list and behind the position, so c leaves the end
    // and lands at the front.
    ItemList::InsertBefore(l.a.m_Node, l.c.m_Node);
    EXPECT_EQ("cab", ListedNames(l.first));

    l.a.m_Node.RemoveFromList();
    EXPECT_FALSE(l.a.m_Node.IsInList());
    l.a.m_Node.RemoveFromList(); // not linked: nothing
    EXPECT_EQ("cb", ListedNames(l.first));

    l.first.Clear();
    EXPECT_EQ("", ListedNames(l.first));
    EXPECT_FALSE(l.b.m_Node.IsInList());
    EXPECT_FALSE(l.c.m_Node.IsInList());
    l.first.PushBack(l.d.m_Node); // a cleared list is usable again
    EXPECT_EQ("d", ListedNames(l.first));
}

TEST(IntrusiveListTest, AppendAllAndSwap)
{
    struct Case
    {
        const char* m_First;
        const char* m_Second;
    };
    // Every combination of empty and non-empty lists.
    const Case cases[] = {{"", ""}, {"ab", ""}, {"", "cd"}, {"a", "bcd"}};
    for (const Case& test : cases)
    {
        SCOPED_TRACE(std::string(test.m_First) + "|" + test.m_Second);
        // The items are built directly in the array, as a node can be neither copied nor moved.
        // They outlive the lists in the block below, so their links can be examined afterwards.
        Item items[] = {Item('a'), Item('b'), Item('c'), Item('d')};
        auto fill = [&items](ItemList& list, const char* names)
        {
            for (const char* name = names; *name; ++name)
                list.PushBack(items[*name - 'a'].m_Node);
        };
        {
            ItemList first, second;
            fill(first, test.m_First);
            fill(second, test.m_Second);
            first.Swap(second);
            EXPECT_EQ(test.m_Second, ListedNames(first));
            EXPECT_EQ(test.m_First, ListedNames(second));
            // Both heads work after the swap.
            Item extra('e');
            // Appending writes through the head's previous link and the old last node, so a link
            // left pointing at the other head by Swap would show here. For "a" and "bcd" the
            // second list becomes "ae".
            second.PushBack(extra.m_Node);
            EXPECT_EQ(std::string(test.m_First) + "e", ListedNames(second));
            // The extra node has to leave before the append, or its letter would appear in the
            // joined result; "a" and "bcd" then give "bcda".
            extra.m_Node.RemoveFromList();

            first.AppendAll(second);
            EXPECT_EQ(std::string(test.m_Second) + test.m_First, ListedNames(first));
            EXPECT_EQ("", ListedNames(second));
        }
        for (const Item& item : items)
            EXPECT_FALSE(item.m_Node.IsInList()); // the lists unlinked them as they died
    }
}

TEST(IntrusiveListTest, ADyingNodeLeavesItsList)
{
    ItemList list;
    Item a('a'), c('c');
    list.PushBack(a.m_Node);
    {
        // b sits between a and c when its scope ends, so its destructor has to join two real
        // neighbours and not just the head.
        Item b('b');
        list.PushBack(b.m_Node);
        list.PushBack(c.m_Node);
    }
    EXPECT_EQ("ac", ListedNames(list));
}
