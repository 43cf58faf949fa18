// The fixwatch program itself, run as a child process: its command line, the
// headless decoder behind --decode, and the window program connecting by
// itself to a port it remembers, on the offscreen platform.
#include "PtyPair.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace std::chrono_literals;

const QString kProgram = QStringLiteral(FIX_BINARY_DIR "/mac/ui/app/fixwatch");

struct ProgramRun {
    int exitCode = -1;
    QString out, err;
};

ProgramRun run(const QStringList& arguments) {
    QProcess process;
    process.start(kProgram, arguments);
    ProgramRun result;
    if (!process.waitForFinished(20000)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

TEST(AppProgramTest, DecodePrintsOneObjectPerVerifiedSentence) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString capture = dir.filePath("capture.nmea");
    {
        QFile file(capture);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("$GPRMC,123519,A,4807.038,N,01131.000,E,010.0,084.4,230394,003.1,W*6F\r\n"
                   "$GPRMC,123519,A,4807.038,N,01131.000,E,010.0,084.4,230394,003.1,W*00\r\n"
                   "$GPGGA,123520,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*4D\r\n");
    }
    const struct {
        const char* units;
        const char* speed;
    } table[] = {{"0", "11.5 MPH"}, {"1", "18.5 KM/H"}, {"2", "10.0 KNOTS"}};
    for (const auto& row : table) {
        const ProgramRun result = run({"--decode", capture, "--units", row.units});
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        const QStringList lines = result.out.split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 2) << "the line with the wrong checksum is dropped:\n"
                                   << result.out.toStdString();
        for (const QString& line : lines)
            EXPECT_TRUE(line.startsWith('{')) << line.toStdString();
        EXPECT_TRUE(lines[0].contains(QString::fromLatin1(row.speed)))
            << "units " << row.units << ": " << lines[0].toStdString();
    }
}

TEST(AppProgramTest, CommandLineErrorsAndHelp) {
    const struct {
        const char* legend;
        QStringList arguments;
        int exitCode;
        const char* says; // on standard output for 0, standard error otherwise
    } table[] = {
        {"help", {"--help"}, 0, "--decode FILE"},
        {"decode without a file", {"--decode"}, 2, "--decode needs a value"},
        {"units not a number",
         {"--decode", "x.nmea", "--units", "km"},
         2,
         "--units takes a number"},
        {"units without decode", {"--units", "1"}, 2, "only with --decode"},
        {"unknown position format",
         {"--decode", "x.nmea", "--position-format", "latlon"},
         2,
         "--position-format takes ddm, dd, dms, utm, mgrs or maidenhead, not 'latlon'"},
        {"file that cannot be read", {"--decode", "/nonexistent/capture.nmea"}, 1, ""},
    };
    for (const auto& row : table) {
        const ProgramRun result = run(row.arguments);
        EXPECT_EQ(result.exitCode, row.exitCode) << row.legend;
        const QString& text = row.exitCode == 0 ? result.out : result.err;
        EXPECT_TRUE(text.contains(QString::fromLatin1(row.says)))
            << row.legend << ": " << text.toStdString();
    }
}

TEST(AppProgramTest, WindowProgramConnectsByItselfToTheRememberedPort) {
    fixtest::PtyPair pty;
    ASSERT_TRUE(pty.ok());
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    ASSERT_TRUE(QDir(config.path()).mkpath("fixwatch"));
    {
        QFile prefs(config.filePath("fixwatch/preferences.json"));
        ASSERT_TRUE(prefs.open(QIODevice::WriteOnly));
        prefs.write(QStringLiteral("{\"serialPort\": \"%1\", \"rate\": \"4800\", \"units\": 0}\n")
                        .arg(QString::fromStdString(pty.slavePath()))
                        .toUtf8());
    }
    // The program refuses a device that another process (this test) holds open.
    pty.releaseSlave();
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_CONFIG_HOME", config.path());
    env.insert("FIX_EXTRA_PORTS", QString::fromStdString(pty.slavePath()));
    env.insert("FIXWATCH_START_DELAY_MS", "200"); // its test hook: 0.2 s instead of 2 s
    program.setProcessEnvironment(env);
    program.start(kProgram, {});
    ASSERT_TRUE(program.waitForStarted());

    // The program drops what was waiting when it opens the port, so the
    // version line is repeated until the receiver commands come back.
    std::string received;
    const auto deadline = std::chrono::steady_clock::now() + 15s;
    while (std::chrono::steady_clock::now() < deadline &&
           received.find("$PSRF103,05,00,01,01*20") == std::string::npos) {
        pty.send("$Version GSW3.5.0 test receiver\r\n");
        received += pty.receiveFor(200ms);
    }
    program.terminate();
    program.waitForFinished(5000);
    EXPECT_NE(received.find("$PSRF103,00,00,01,01*25\r\n"), std::string::npos) << received;
    EXPECT_NE(received.find("$PSRF103,05,00,01,01*20\r\n"), std::string::npos) << received;
}

} // namespace
