// Qt's accessibility bridge held to a second.
#pragma once

// The bridge stays off where the accessibility bus' service, or a bus it would connect
// to, does not answer within a second. Call right after the application object exists,
// before any window.
void keepToolkitAccessibilityBounded();
