#pragma once

#include <functional>

namespace k7::db {

// For tests that end the process in the middle of a DDL statement: called once the engine has run a DDL
// statement that Connection commits on its own, before that commit. Empty by default.
void setBeforeDdlCommitHook(std::function<void()> hook);

} // namespace k7::db
