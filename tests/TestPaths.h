// Folders and programs of this build that tests read or run. Their absolute paths live in one
// generated source per test binary (orvik_add_test_paths in cmake/OrvikTestPaths.cmake), so the
// files that use them compile alike in every clone and share the compiler cache.
#pragma once

// The value registered under name for this binary; a name the binary was not given aborts with
// a line that says which.
const char* OrvikTestPath(const char* name);

#define ORVIK_SOURCE_DIR OrvikTestPath("ORVIK_SOURCE_DIR")
#define ORVIK_DATA_DIR OrvikTestPath("ORVIK_DATA_DIR")
#define ORVIK_ENGINE_DATA_DIR OrvikTestPath("ORVIK_ENGINE_DATA_DIR")
#define ORVIK_ENGINE_MANAGED_DIR OrvikTestPath("ORVIK_ENGINE_MANAGED_DIR")
#define ORVIK_TEST_MANAGED_DIR OrvikTestPath("ORVIK_TEST_MANAGED_DIR")
#define ORVIK_TEST_HOST_DIR OrvikTestPath("ORVIK_TEST_HOST_DIR")
#define ORVIK_TEST_WEBSTREAM_DIR OrvikTestPath("ORVIK_TEST_WEBSTREAM_DIR")
#define ORVIK_TEST_WEBSTREAM_SOURCE_DIR OrvikTestPath("ORVIK_TEST_WEBSTREAM_SOURCE_DIR")
#define ORVIK_PLAYER OrvikTestPath("ORVIK_PLAYER")
#define ORVIK_DATABUILD OrvikTestPath("ORVIK_DATABUILD")
#define ORVIK_ENGINE_ASSEMBLY OrvikTestPath("ORVIK_ENGINE_ASSEMBLY")
#define ORVIK_DATABUILD_TOOL OrvikTestPath("ORVIK_DATABUILD_TOOL")
#define ORVIK_SCRIPTS_DATA_DIR OrvikTestPath("ORVIK_SCRIPTS_DATA_DIR")
#define ORVIK_SCRIPTS_CONTENT_DIR OrvikTestPath("ORVIK_SCRIPTS_CONTENT_DIR")
#define ORVIK_COROUTINES_DATA_DIR OrvikTestPath("ORVIK_COROUTINES_DATA_DIR")
#define ORVIK_APPLICATION_DATA_DIR OrvikTestPath("ORVIK_APPLICATION_DATA_DIR")
#define ORVIK_DEVICE_DATA_DIR OrvikTestPath("ORVIK_DEVICE_DATA_DIR")
#define ORVIK_KEYBOARD_DATA_DIR OrvikTestPath("ORVIK_KEYBOARD_DATA_DIR")
#define ORVIK_LEVELASYNC_DATA_DIR OrvikTestPath("ORVIK_LEVELASYNC_DATA_DIR")
#define ORVIK_UNLOAD_DATA_DIR OrvikTestPath("ORVIK_UNLOAD_DATA_DIR")
#define ORVIK_QUIT_DATA_DIR OrvikTestPath("ORVIK_QUIT_DATA_DIR")
#define ORVIK_SOUND_DATA_DIR OrvikTestPath("ORVIK_SOUND_DATA_DIR")
#define ORVIK_CAMERAS_DATA_DIR OrvikTestPath("ORVIK_CAMERAS_DATA_DIR")
#define ORVIK_CAMERAS_CONTENT_DIR OrvikTestPath("ORVIK_CAMERAS_CONTENT_DIR")
#define ORVIK_DRAWING_DATA_DIR OrvikTestPath("ORVIK_DRAWING_DATA_DIR")
#define ORVIK_IMAGEFILTERS_DATA_DIR OrvikTestPath("ORVIK_IMAGEFILTERS_DATA_DIR")
#define ORVIK_ANIMATION_DATA_DIR OrvikTestPath("ORVIK_ANIMATION_DATA_DIR")
#define ORVIK_ECHO_DATA_DIR OrvikTestPath("ORVIK_ECHO_DATA_DIR")
#define ORVIK_SOUNDPLAY_DATA_DIR OrvikTestPath("ORVIK_SOUNDPLAY_DATA_DIR")
#define ORVIK_SKINNING_DATA_DIR OrvikTestPath("ORVIK_SKINNING_DATA_DIR")
#define ORVIK_PHYSICS_DATA_DIR OrvikTestPath("ORVIK_PHYSICS_DATA_DIR")
#define ORVIK_LIGHTING_DATA_DIR OrvikTestPath("ORVIK_LIGHTING_DATA_DIR")
#define ORVIK_DETERMINISM_DATA_DIR OrvikTestPath("ORVIK_DETERMINISM_DATA_DIR")
#define ORVIK_TEXTURES_DATA_DIR OrvikTestPath("ORVIK_TEXTURES_DATA_DIR")
#define ORVIK_PRIMITIVES_DATA_DIR OrvikTestPath("ORVIK_PRIMITIVES_DATA_DIR")
#define ORVIK_SHADERS_DATA_DIR OrvikTestPath("ORVIK_SHADERS_DATA_DIR")
