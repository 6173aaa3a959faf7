// The executable itself: started without a hand-over file it has nothing to
// show, so it ends at once instead of lingering without a window.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>

#include <filesystem>

#include "support/TempDir.h"

namespace {

TEST(RavlinExecutable, ExitsAtOnceWithoutHandOverFile) {
    const std::string exe = std::string(TRV_BINARY_DIR) + "/bin/Ravlin";
    if (!std::filesystem::exists(exe)) GTEST_SKIP() << "Ravlin is not built in this tree";
    trvtest::TempHome home;
    for (const QStringList& args : {QStringList{"-m", "rvl"}, QStringList{"-m", "rvl", "-f"}}) {
        QProcess process;
        process.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
        process.start(QString::fromStdString(exe), args);
        ASSERT_TRUE(process.waitForFinished(20000)) << args.join(' ').toStdString();
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0);
    }
    bool logged = false;
    for (const auto& e : std::filesystem::recursive_directory_iterator(home.path()))
        if (e.path().extension() == ".log") logged = true;
    EXPECT_TRUE(logged) << "the reason is logged";
}

}  // namespace
