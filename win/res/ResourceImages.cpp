#include "ResourceImages.h"

#include "ResourceTables.h"

#include <QFile>
#include <QString>

namespace fixres {

bool ImagesPresent() {
    if (!QFile::exists(QString::fromUtf8(kSkyPlotBitmapPath))) return false;
    for (int size : kIconSizes)
        if (!QFile::exists(QString::fromUtf8(kIconPath).arg(size))) return false;
    return true;
}

QIcon ProgramIcon() {
    QIcon icon;
    for (int size : kIconSizes)
        icon.addFile(QString::fromUtf8(kIconPath).arg(size), QSize(size, size));
    return icon;
}

} // namespace fixres
