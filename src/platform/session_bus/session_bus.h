// The session bus, asked once at start whether it answers at all: a bus that does not
// within a second counts as none, for the toolkit too, and of an address with several
// entries the first that answers is the toolkit's.
#pragma once

// Call first thing, before the application object exists.
void settleSessionBus();
