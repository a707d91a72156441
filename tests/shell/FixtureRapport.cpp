// The report tests' fixture, built once into the shell tests: the road tests and the command-line
// report's test read the PDFs they make with it.
#include "reports/RapportFixture.cpp"
