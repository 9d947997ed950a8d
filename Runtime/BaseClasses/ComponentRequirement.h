// Component requirements: which component classes only work next to another (a renderer needs a
// transform, a joint a rigid body, an audio filter an audio source or listener), expanded over
// the class hierarchy, and which classes a game object may hold more than once. A fixed table,
// filled on the first query, once every class is registered.
//
// Threads: main thread only (adding and removing components).
#pragma once

#include <vector>

// Fills the requirement and allow-multiple maps; runs once, on the first query.
void InitializeComponentRequirements();
// Adds the class named `requiredClassName` to the sorted requirement list of the class named
// `className` and of every class derived from it. Unknown names are logged and ignored.
void RegisterRequiredComponent(const char* className, const char* requiredClassName);
// The class IDs that classID requires, ascending without duplicates; empty for none.
const std::vector<int>& GetRequiredComponents(int classID);
// Whether a game object may hold several components of exactly this class.
bool DoesComponentAllowMultiple(int classID);
