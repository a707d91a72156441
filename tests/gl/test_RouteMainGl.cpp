// The main road under a real X server with OpenGL: the same walk, the 3D page included.
#include "shell/test_RouteMain.cpp"
