#pragma once
// Registers the frame's pictures (the icon and the splash picture, under
// :/fixwatch/images) with Qt's resource system. A static library's resources
// are not registered by themselves; every user calls this first. Idempotent.
void InitAppResources();
