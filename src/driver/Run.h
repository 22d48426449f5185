// The run from the argument count to the exit status.
#pragma once

[[noreturn]] void RunDriver();
