// The start and the end of the process.
#pragma once

// Sets the process up as the rest of the program expects it: a write to a
// closed pipe fails instead of killing the program.
void StartProcess();

// Writes the pending output (a failure there gives the runtime error report)
// and ends the process with status.
[[noreturn]] void EndRun(int status);

// Ends the process at once, without writing anything.
[[noreturn]] void ExitProcess(int status);
