// The store's connections as a service of the run, for the entry and bag
// windows.
#pragma once

#include "platform/forms/form.h"

namespace store {

// Registers how the connections over master.mdb in the database folder are
// made on their first use.
void ProvideConnections(forms::AppContext& app);

}  // namespace store
