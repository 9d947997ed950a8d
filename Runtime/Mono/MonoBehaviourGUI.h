// The GUI event router's entry points into managed code (GUIUtility and GUI methods by name).
#pragma once

class GUIManagedDispatcher;

GUIManagedDispatcher& GetMonoGUIDispatcher();
