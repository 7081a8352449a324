// Test entry for widget tests (the app folder): the entry of testmain.cpp
// with a QApplication, so that widgets can be created and driven with QTest
// events on the offscreen platform.
#define PITCHLORE_TEST_WIDGETS
#include "testmain.cpp"
