// Compiles the unit tests' precompiled header (see kestavar_unit_test in the
// top CMakeLists.txt); the test programs reuse it.
