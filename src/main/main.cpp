#include "app/entry/programentry.h"
#include "foundation/kernel/hugepageheap.h"
#include "main/parts/programparts.h"

int main(int argc, char **argv)
{
    Velto::Util::restartWithHugePageHeap(argv);
    return Velto::VeltoApp::runProgram(argc, argv, Velto::VeltoApp::programParts());
}
