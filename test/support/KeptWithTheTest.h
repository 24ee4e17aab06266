#pragma once
// Every program a test starts ends with the test, however the test ends (a
// failed check, a crash, SIGKILL, ctest's time-out): the test's keeper
// (test-keeper watch, TestKeeper.cpp), started once per test process at its
// first call here, ends every process that carries the test's mark in its
// environment once the test has ended, in any session or process group, and
// names each in a line. ChildProcess and PrivateXServer give the mark to all
// they start; a program passes it on to what it starts.
#include <sys/types.h>

#include <string>

namespace testsupport {

// The mark, "NAME=VALUE", of this process's programs, with its keeper
// watching; empty, with why, where no keeper could be started, or where the
// keeper has ended (killed from outside) before the test: what the test
// would start then could outlive it. A copy of the test made by fork gets a
// mark and a keeper of its own.
std::string keptWithTheTest(std::string& why);

// The process id of this process's keeper; 0 before its first start.
pid_t keeperOfThisProcess();

}  // namespace testsupport
