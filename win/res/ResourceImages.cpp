#include "ResourceImages.h"

#include "ResourceTables.h"

#include <QFile>
#include <QString>

namespace fixres {

bool ImagesPresent() {
    return QFile::exists(QString::fromUtf8(kSkyPlotBitmapPath)) &&
           QFile::exists(QString::fromUtf8(kIconPath));
}

} // namespace fixres
