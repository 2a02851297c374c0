#pragma once
// Counts the program's allocations, for tests that a path allocates
// nothing. The replaced operators live in their own file, so that no test
// sees their bodies next to a new-expression.

namespace runnertest {

// operator new calls so far, in every thread; no unit.
long Allocations();

}  // namespace runnertest
