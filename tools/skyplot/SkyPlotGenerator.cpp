// Writes fixscope's sky-plot background (skyplot.png, 155 x 155, 16 colours)
// and its program icon at the sizes of the desktop's icon theme
// (icons/fixscope-N.png) into a folder:
//     skyplot_gen OUTPUT_DIR
// The window draws the sky plot itself for its screen; these files are the
// picture as committed and the icons that are installed.
#include "SkyPlotPicture.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>

namespace {

constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: skyplot_gen OUTPUT_DIR\n");
        return 2;
    }
    QDir out(QString::fromLocal8Bit(argv[1]));
    bool ok = out.mkpath(QStringLiteral("icons")) &&
              fixres::SkyPlotPicture(1).save(out.filePath("skyplot.png"), "PNG");
    for (int size : kIconSizes)
        ok = ok && fixres::SkyPlotIcon(size).save(
                       out.filePath(QStringLiteral("icons/fixscope-%1.png").arg(size)), "PNG");
    if (!ok) {
        std::fprintf(stderr, "skyplot_gen: cannot write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
