#pragma once
// The pictures compiled into fixscope through the Qt resource system.

namespace fixres {

// Both the sky-plot background and the icon can be loaded.
bool ImagesPresent();

} // namespace fixres
