/*
 * Starts the program with its parts and returns runProgram's exit code.
 */
#include "app/entry/programentry.h"
#include "main/parts/programparts.h"

int main(int argc, char **argv)
{
    return Velto::VeltoApp::runProgram(argc, argv, Velto::VeltoApp::programParts());
}
