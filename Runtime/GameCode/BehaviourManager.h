// The behaviour managers: the per-frame, per-fixed-step and late update lists, and the update
// manager's list. Each holds, per group key (ascending), an active list and a pending list of
// behaviour nodes. A behaviour joins the pending list; a pass first moves every pending list to
// the end of its active list, then calls each member of each group once, in list order.
//
// Members may be enabled, disabled, created and destroyed from inside the calls of a pass:
//   - every member present at the start of its group's turn is called at most once, and the
//     active list ends in the order it started with;
//   - a member removed during the pass is not called again and nothing refers to it afterwards,
//     so it may be destroyed at once;
//   - a member added during the pass (also one removed and added again) waits in the pending
//     list and is first called in the next pass, at the end of its group;
//   - a group created during the pass calls no one.
// Entering, leaving and moving a behaviour is a few link writes and allocates nothing; only the
// first use of a group key allocates its two list heads; a pass allocates nothing.
//
// Threads: main thread only; no locks. Safety during a pass comes from the lists, not locking.
#pragma once

#include "Runtime/BaseClasses/IntrusiveList.h"

#include <map>

class Behaviour;

typedef ListNode<Behaviour> BehaviourListNode;
typedef IntrusiveList<Behaviour> BehaviourList;

class BaseBehaviourManager
{
public:
    BaseBehaviourManager() {}
    BaseBehaviourManager(const BaseBehaviourManager&) = delete;
    BaseBehaviourManager& operator=(const BaseBehaviourManager&) = delete;
    // Clears every list (unlinking the nodes still in them), then frees them.
    virtual ~BaseBehaviourManager() {}

    // One pass: the manager's call on every member, group by group.
    virtual void Update() = 0;

    // Appends the node (owned by a behaviour) to the pending list of the group, first taking it
    // out of whatever list it is in. A new key gets its two lists here.
    void AddBehaviour(BehaviourListNode& node, int groupKey) { m_Lists[groupKey].m_Pending.PushBack(node); }
    static void RemoveBehaviour(BehaviourListNode& node) { node.RemoveFromList(); }

    // Moves every pending list, in key order, to the end of its group's active list.
    void IntegrateLists();

protected:
    // The pass, calling `Call` on each member.
    template <void (Behaviour::*Call)()> void UpdateLists();

private:
    static void PrefetchAhead(const BehaviourList& remaining, const BehaviourListNode& current);

private:
    struct Lists
    {
        BehaviourList m_Active;
        BehaviourList m_Pending;
    };
    // Map nodes never move, so the list heads the nodes point at stay put.
    std::map<int, Lists> m_Lists;
};

// Calls Behaviour::Update.
class BehaviourManager : public BaseBehaviourManager
{
public:
    void Update() override;
};

// Calls Behaviour::FixedUpdate, once per fixed step.
class FixedBehaviourManager : public BaseBehaviourManager
{
public:
    void Update() override;
};

// Calls Behaviour::LateUpdate.
class LateBehaviourManager : public BaseBehaviourManager
{
public:
    void Update() override;
};

// Calls Behaviour::Update, before rendering. No engine class enters it yet.
class UpdateManager : public BaseBehaviourManager
{
public:
    void Update() override;
};

// Made in this order by CreateBehaviourManagers (Behaviour's class initialisation) and deleted in
// the same order by DestroyBehaviourManagers (its clean-up). The accessors are valid in between.
void CreateBehaviourManagers();
void DestroyBehaviourManagers();
BaseBehaviourManager& GetBehaviourManager();
BaseBehaviourManager& GetFixedBehaviourManager();
BaseBehaviourManager& GetLateBehaviourManager();
BaseBehaviourManager& GetUpdateManager();
