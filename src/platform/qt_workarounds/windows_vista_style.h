// The style the windows are drawn in: one that keeps the light face their fixed
// white and blue parts are made for.
#pragma once

// Call right after the application object exists, before any window.
void keepLightWidgetStyle();
