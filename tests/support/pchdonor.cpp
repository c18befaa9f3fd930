// The source of the targets that compile the tests' shared header sets
// (tests/CMakeLists.txt): the headers are what it is compiled for.
