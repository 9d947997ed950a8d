// ListNode and IntrusiveList: a circular doubly linked list whose links live inside the listed
// objects. Entering, leaving and moving an element is a constant number of link writes and never
// allocates. Used for the active game-object lists and the behaviour update lists, which are
// changed while they are walked.
//
// Threads: not synchronised; each list belongs to one thread (the main thread for every list of
// the object model).
#pragma once

#include <cstddef>

// The two links shared by nodes and list heads. Unlinked: both null.
class ListLinks
{
public:
    ListLinks() : m_Prev(nullptr), m_Next(nullptr) {}
    ListLinks(const ListLinks&) = delete;
    ListLinks& operator=(const ListLinks&) = delete;

    bool IsInList() const { return m_Next != nullptr; }

    // Joins the neighbours and nulls the links; nothing when not linked. Needs no list.
    void RemoveFromList()
    {
        if (!m_Next)
            return;
        m_Prev->m_Next = m_Next;
        m_Next->m_Prev = m_Prev;
        m_Prev = nullptr;
        m_Next = nullptr;
    }

protected:
    ~ListLinks() {}

    // Unlinks this if linked, then links it just before `position`.
    void LinkBefore(ListLinks& position)
    {
        RemoveFromList();
        m_Next = &position;
        m_Prev = position.m_Prev;
        position.m_Prev->m_Next = this;
        position.m_Prev = this;
    }

    template <class T> friend class IntrusiveList;

    ListLinks* m_Prev;
    ListLinks* m_Next;
};

// A node embedded in its owner. A node is in at most one list; inserting a linked node moves it.
// Destroying a node unlinks it, so an owner that dies while listed leaves no dangling link.
template <class T> class ListNode : public ListLinks
{
public:
    explicit ListNode(T* owner = nullptr) : m_Owner(owner) {}
    ~ListNode() { RemoveFromList(); }

    T* GetOwner() const { return m_Owner; }
    void SetOwner(T* owner) { m_Owner = owner; }

private:
    T* m_Owner;
};

// The head holds two links only: next is the first element, previous the last; an empty list
// links the head to itself. Destroying a list unlinks every node still in it.
template <class T> class IntrusiveList
{
public:
    typedef ListNode<T> Node;

    IntrusiveList() { m_Head.m_Prev = m_Head.m_Next = &m_Head; }
    ~IntrusiveList() { Clear(); }
    IntrusiveList(const IntrusiveList&) = delete;
    IntrusiveList& operator=(const IntrusiveList&) = delete;

    bool IsEmpty() const { return m_Head.m_Next == &m_Head; }
    Node* GetFirst() const { return IsEmpty() ? nullptr : static_cast<Node*>(m_Head.m_Next); }
    Node* GetLast() const { return IsEmpty() ? nullptr : static_cast<Node*>(m_Head.m_Prev); }
    // The node after `node` in this list, null after the last.
    Node* GetNextOf(const Node& node) const
    {
        return node.m_Next == &m_Head ? nullptr : static_cast<Node*>(node.m_Next);
    }

    // Unlinks the node from wherever it is, then appends it.
    void PushBack(Node& node) { node.LinkBefore(m_Head); }

    // Unlinks the node if linked, then inserts it just before `position` (which is linked).
    // Nothing when both are the same node.
    static void InsertBefore(Node& position, Node& node)
    {
        if (&position == &node)
            return;
        node.LinkBefore(position);
    }

    // Moves every node of `source`, first to last, to the end of this list; `source` ends empty.
    void AppendAll(IntrusiveList& source)
    {
        if (&source == this || source.IsEmpty())
            return;
        ListLinks* first = source.m_Head.m_Next;
        ListLinks* last = source.m_Head.m_Prev;
        first->m_Prev = m_Head.m_Prev;
        m_Head.m_Prev->m_Next = first;
        last->m_Next = &m_Head;
        m_Head.m_Prev = last;
        source.m_Head.m_Prev = source.m_Head.m_Next = &source.m_Head;
    }

    // Exchanges the contents of two lists; the end nodes are re-pointed at their new head.
    void Swap(IntrusiveList& other)
    {
        if (&other == this)
            return;
        ListLinks* first = m_Head.m_Next;
        ListLinks* last = m_Head.m_Prev;
        const bool wasEmpty = IsEmpty();
        TakeChain(other);
        if (wasEmpty)
            other.m_Head.m_Prev = other.m_Head.m_Next = &other.m_Head;
        else
            other.LinkChain(first, last);
    }

    // Unlinks every node (null links) and leaves the head self-linked.
    void Clear()
    {
        ListLinks* link = m_Head.m_Next;
        while (link != &m_Head)
        {
            ListLinks* next = link->m_Next;
            link->m_Prev = nullptr;
            link->m_Next = nullptr;
            link = next;
        }
        m_Head.m_Prev = m_Head.m_Next = &m_Head;
    }

    // Walks the list.
    size_t Count() const
    {
        size_t count = 0;
        for (const ListLinks* link = m_Head.m_Next; link != &m_Head; link = link->m_Next)
            ++count;
        return count;
    }

private:
    struct Head : ListLinks
    {
    };

    // Makes this list hold other's chain (other's head is left stale; the caller relinks it).
    void TakeChain(IntrusiveList& other)
    {
        if (other.IsEmpty())
            m_Head.m_Prev = m_Head.m_Next = &m_Head;
        else
            LinkChain(other.m_Head.m_Next, other.m_Head.m_Prev);
    }
    void LinkChain(ListLinks* first, ListLinks* last)
    {
        m_Head.m_Next = first;
        m_Head.m_Prev = last;
        first->m_Prev = &m_Head;
        last->m_Next = &m_Head;
    }

    Head m_Head;
};
