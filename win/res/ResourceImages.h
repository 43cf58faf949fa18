#pragma once
// The pictures compiled into fixscope through the Qt resource system.
#include <QIcon>

namespace fixres {

// The sky-plot picture and the icon in every size can be loaded.
bool ImagesPresent();

// The program icon, with a picture for each size of the icon theme.
QIcon ProgramIcon();

} // namespace fixres
