#include "app/entry/programentry.h"

int main(int argc, char **argv)
{
    return Velto::VeltoApp::runProgram(argc, argv);
}
