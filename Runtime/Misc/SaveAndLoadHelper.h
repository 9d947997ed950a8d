// Bringing the engine's global state up and down, and turning a level that has been read into
// the running scene: engine initialisation in two phases (without and with graphics), the
// global managers from "mainData" (preloaded settings first, then all seventeen, loaded or made
// with defaults), the level managers of each level, destruction of the previous level's scene,
// the finishing steps of level, first-scene and additive loads, and the full clean-up at quit.
//
// Steps of neighbouring subsystems the engine does not have yet (render buffers, the culler,
// render textures, the GUI event router, the shader system, the text-mesh cache, particles,
// renderers, the managed runtime's collection, the unused-asset collection, lightmaps of
// additive loads) are left out until those subsystems exist.
//
// Threads: main thread only. The level operations call in from the preload manager's
// main-thread step while the loading thread waits.
#pragma once

#include <string>
#include <vector>

class GameManager;

// Engine start without graphics: registers the classes, numbers the component messages,
// resolves the manager table's class IDs and resets tags and layers to the built-ins. True.
bool InitializeEngine();
// Reads the settings managers of slots 0, 1, 11, 6 and 13 (in that order) from `path`, each
// at local file ID slot + 1. "" on success; otherwise "Could not preload global game manager
// #<slot>" for the first that is missing or of another class, whose slot stays empty, and the
// later slots are not touched.
std::string PreloadGlobalManagers(const std::string& path);
// Engine start with graphics, once (later calls return at once): every class's initialisation
// callback, the message-handler tables and the built-in resource table. True.
bool InitializeEngineGraphics();
// Fills slots 0-16 from `path`: a global manager at local file ID slot + 1 is loaded, a place
// without one (or with an object that is not a global manager) gets a default manager, and a
// slot whose class is not registered stays empty. "" on success, after which file IDs continue
// from 10002 and run-time IDs from -10002. Otherwise "Could not load global game manager
// #<slot>\n" when the file holds a global manager of the wrong class there (slots from it on
// keep their contents), or "PlayerLoadGlobalManagers: <problems>\n" when validation fails.
std::string PlayerLoadGlobalManagers(const std::string& path);
// A manager of the class made by the factory, reset, woken with after-load mode 0 and named
// after its class; null when the class cannot be made.
GameManager* CreateDefaultManager(int classID);
// Refills every slot from the live managers: a slot takes the single manager derived from its
// class. "" when slots 0-16 each have exactly one; otherwise " Missing <class>" and " Too many
// instances of <class>" items for those slots. Level slots without exactly one stay empty,
// without text; slots of unregistered classes stay empty.
std::string ValidateManagerContext();
// Connects loaded managers into the table: an ID that is not a manager logs "manager == NULL";
// then every slot takes the live manager of exactly its class, a default one when there is
// none, and one of several (logging "Multiple managers are loaded of type: <class>"; the one
// already in the slot, else the first loaded, is kept and the others are destroyed).
void RegisterLoadedManagers(const std::vector<int>& managerIDs);

// Before a new level is integrated: destroys every game object that is neither persistent nor
// marked to survive (hide flag 4), with its hierarchy, and the level managers of the table.
void DestroyLevelObjects();
// After DestroyLevelObjects: registers the level's managers, closes the level file unless it
// was registered explicitly, revalidates the table and runs the per-level clean-up.
void FinishLoadLevel(const std::string& levelPath, const std::vector<int>& managerIDs);
// The first scene, read from "mainData": replaces the level managers with the loaded ones and
// closes "mainData" unless it was registered explicitly.
void FinishLoadMainData(const std::vector<int>& managerIDs);
// An additive load whose objects are already integrated: the first loaded LightmapSettings (in
// list order) is destroyed, and the level file is closed unless it was registered explicitly.
// `loadedIDs` may be null.
void FinishLoadLevelAdditive(const std::string& levelPath, const std::vector<int>* loadedIDs);

// Quit, before the persistent manager is deleted: every object, the message identifiers and
// the classes' clean-up callbacks.
void CleanupEngine();
// Destroys the game objects (those marked to survive last), then deletes every other object,
// the managers from slot 20 down and finally the player settings.
void CleanupAllObjects();
