// A provider that goes away takes itself out, so that no one reads a destroyed one.
#include "shell/effects/navigation_facts.hpp"

namespace shell {

NavigationFacts::~NavigationFacts() { Withdraw(this); }

}  // namespace shell
