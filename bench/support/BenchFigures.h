#pragma once
// What the benchmark programs share in computing and running their figures.
#include <vector>

namespace benchfigures {

// The median of the values as the figures take it: the upper of the two
// middle ones for an even count; 0 for none.
double median(std::vector<double> values);

// The program's arguments without "--smoke", which asks for the suite's
// short run; `smoke` tells whether it was there. The pointers are argv's.
std::vector<char*> withoutSmoke(int argc, char** argv, bool& smoke);

// Takes a whole-number option "NAME=N" (NAME with its dashes) out of the
// arguments, so that Google Benchmark does not refuse it; `value` keeps what
// it had where the option is absent.
void takeNumberOption(std::vector<char*>& arguments, const char* name, int& value);

}  // namespace benchfigures
