// The entry of the benchmarks of the core: the selected benchmarks, reported against the floor.

#include "benchfloor.h"

int main(int argc, char** argv)
{
    return BenchFloor::run(argc, argv);
}
