// Writes fixwatch's splash picture (splash.png, 200 x 200) and its application
// icon at the sizes of the desktop's icon theme (icons/fixwatch-N.png) into a
// folder. The window draws the splash picture itself for its screen; these
// files are the picture as committed and the icons that are installed.
#include "FixwatchPictures.h"

#include <QDir>
#include <QImage>
#include <QString>
#include <cstdio>

namespace {

constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

bool save(const QImage& image, const QString& path) {
    if (image.save(path, "PNG")) return true;
    std::fprintf(stderr, "splash_gen: cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: splash_gen FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral("icons"))) {
        std::fprintf(stderr, "splash_gen: cannot make %s/icons\n", argv[1]);
        return 1;
    }
    bool ok = save(fixwatch_pictures::splashPicture(1), folder.filePath("splash.png"));
    for (int size : kIconSizes)
        ok = ok && save(fixwatch_pictures::applicationIcon(size),
                        folder.filePath(QStringLiteral("icons/fixwatch-%1.png").arg(size)));
    return ok ? 0 : 1;
}
