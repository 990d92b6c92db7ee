// What other programs ask of the selections the program owns, checked before the
// toolkit answers it.
#pragma once

// Call once the application exists.
void refuseMalformedSelectionRequests();
