// The main-camera search behind the managed main-camera property. Main thread only.
#pragma once

class Behaviour;

// Walks the active game objects tagged "MainCamera" (tag 5) in list order and returns the first
// enabled camera (a component derived from class 20) among their first cameras; null when none.
// Answers with the camera's Behaviour part.
Behaviour* FindMainCamera();
