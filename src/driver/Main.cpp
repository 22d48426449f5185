// Entry point of bbspg.
#include "driver/Run.h"
#include "platform/Arguments.h"
#include "platform/Process.h"

int main(int argc, char **argv)
{
    StartProcess();
    TakeArguments(argc, argv);
    RunDriver();
}
