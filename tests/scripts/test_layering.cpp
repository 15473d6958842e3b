// scripts/layering on small trees: one include against each rule fails, the allowed forms pass, and the
// order comes from the tree's own table.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// A program of four layers, two sibling rooms and the frame on top.
const char* const Tabela = "# layers\n"
                           "platform/system\n"
                           "platform/widgets   platform/system\n"
                           "common             platform/widgets\n"
                           "data               common\n"
                           "shell              data\n"
                           "printouts          shell\n"
                           "editor             shell printouts   # a room\n"
                           "register           shell printouts\n"
                           "app                shell editor register\n";

using Pliki = std::vector<std::pair<QString, QString>>; // path, text

// What one run of the script gave, as the tests compare it: 0 for a tree that passes, 1 for
// includes against the layers, 2 when there is no table.
struct Wynik
{
    int kod = -1;
    QString wyjscie;
};

// The script run on a tree: its exit code and what it said.
Wynik Uruchom(const QString& drzewo)
{
    // bash is given the script's path, so the file needs no execute permission. The path comes
    // from the environment variable K7_SOURCE_DIR, which must be set before the tests start.
    QProcess p;
    // Both output streams land in one buffer, so a message is found whether the script writes it
    // to stdout or stderr.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("bash"),
            {qEnvironmentVariable("K7_SOURCE_DIR") + QStringLiteral("/scripts/layering"), drzewo});
    // A run longer than 30 seconds marks the test failed but still returns a result, since a
    // function that returns a value cannot use the ASSERT forms.
    EXPECT_TRUE(p.waitForFinished(30000));
    return {p.exitCode(), QString::fromUtf8(p.readAll())};
}

// Builds a throwaway tree from the table, one header per layer and the case's own files, then runs
// the script on it. The folder is deleted on return, which is fine because the result holds only
// copies of the output.
Wynik Sprawdz(const Pliki& pliki, const QString& tabela = QString::fromUtf8(Tabela))
{
    QTemporaryDir dir;
    // Creates missing parent folders first, because opening a file for writing does not. Opening
    // also truncates, so a later text for the same path replaces the earlier one.
    auto zapisz = [&](const QString& sciezka, const QString& tekst) {
        const QString pelna = dir.filePath(sciezka);
        QDir().mkpath(QFileInfo(pelna).absolutePath());
        QFile f(pelna);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << sciezka.toStdString();
        f.write(tekst.toUtf8());
    };
    zapisz(QStringLiteral("cmake/Warstwy.txt"), tabela);
    // Every layer has a header, so a tree of nothing but these passes.
    for (const char* h : {"platform/system/S.h", "platform/widgets/W.h", "common/C.h", "data/D.h",
                          "shell/H.h", "printouts/P.h", "editor/E.h", "register/R.h", "app/A.h"})
        zapisz(QString::fromLatin1(h), QStringLiteral("#pragma once\n"));
    // Written last, so a case may replace one of the plain headers above.
    for (const auto& [sciezka, tekst] : pliki)
        zapisz(sciezka, tekst);
    return Uruchom(dir.path());
}

struct Przypadek
{
    const char* nazwa;
    Pliki pliki;
    // Holds the file, the line number and both layers, so the test also pins which include is
    // blamed.
    const char* komunikat; // a part of the failure's line
};

TEST(Layering, OneIncludeAgainstEachRuleFails)
{
    const std::vector<Przypadek> przypadki = {
        {"a room includes its sibling",
         {{"editor/E.cpp", "#include \"editor/E.h\"\n#include \"register/R.h\"\n"}},
         "editor/E.cpp:2: editor must not include register"},
        {"upward through ../",
         {{"data/D.cpp", "#include \"D.h\"\n#include \"../shell/H.h\"\n"}},
         "data/D.cpp:2: data must not include shell"},
        {"upward through <x/...>",
         {{"common/C.cpp", "#include <QString>\n#include <data/D.h>\n"}},
         "common/C.cpp:2: common must not include data"},
        {"upward inside platform",
         {{"platform/system/S.cpp", "#  include \"platform/widgets/W.h\"\n"}},
         "platform/system/S.cpp:1: platform/system must not include platform/widgets"},
        {"the program includes a test",
         {{"shell/H.cpp", "#include \"tests/support/Pomoc.h\"\n"}},
         "shell/H.cpp:1: shell must not include tests"},
        {"the program includes a benchmark",
         {{"app/A.cpp", "#include \"../bench/Wspolne.h\"\n"}},
         "app/A.cpp:1: app must not include bench"},
    };
    for (const auto& c : przypadki) {
        const Wynik w = Sprawdz(c.pliki);
        EXPECT_EQ(w.kod, 1) << c.nazwa << "\n" << w.wyjscie.toStdString();
        EXPECT_TRUE(w.wyjscie.contains(QString::fromUtf8(c.komunikat))) << c.nazwa << "\n"
                                                                        << w.wyjscie.toStdString();
        // The count of 1 shows that nothing else in the tree was reported along with the intended
        // line.
        EXPECT_TRUE(w.wyjscie.contains(QStringLiteral("layering: 1 include(s) against the layers")))
            << c.nazwa << "\n"
            << w.wyjscie.toStdString();
    }
}

TEST(Layering, DownwardIncludesInEveryFormPass)
{
    // The table is followed through its rows: editor names only shell and printouts, yet reaches
    // platform/system by way of shell, data, common and platform/widgets. In tests/import the path
    // "../data/pomoc.h" means tests/data, not the data layer. Tests and benchmarks may include the
    // program, though the program may not include them.
    const Wynik w = Sprawdz({
        {"app/A.cpp",
         "#include \"editor/E.h\"\n#include <common/C.h>\n#include \"../platform/system/S.h\"\n"},
        {"editor/E.cpp", "#include \"E.h\"\n#include \"printouts/P.h\"\n#include \"platform/system/S.h\"\n"},
        {"platform/widgets/W.cpp", "#include \"platform/system/S.h\"\n#include <QtCore/QString>\n"},
        {"tests/data/pomoc.h", "#pragma once\n"},
        {"tests/import/test_i.cpp", "#include \"../data/pomoc.h\"\n#include \"app/A.h\"\n"},
        {"bench/bench_b.cpp", "#include \"register/R.h\"\n#include \"tests/data/pomoc.h\"\n"},
    });
    EXPECT_EQ(w.kod, 0) << w.wyjscie.toStdString();
    EXPECT_TRUE(w.wyjscie.contains(QStringLiteral("none against the layers"))) << w.wyjscie.toStdString();
}

TEST(Layering, TheOrderComesFromTheTable)
{
    const Pliki pliki = {{"editor/E.cpp", "#include \"register/R.h\"\n"},
                         {"register/R.cpp", "#include \"shell/H.h\"\n"}};
    // Only the include of register fails here; register's own include of shell is allowed by its
    // row.
    EXPECT_EQ(Sprawdz(pliki).kod, 1);
    // The same includes pass once the table lists the edge.
    const Wynik w = Sprawdz(pliki, QString::fromUtf8(Tabela) + QStringLiteral("editor register\n"));
    EXPECT_EQ(w.kod, 0) << w.wyjscie.toStdString();
    // Without a table nothing is checked, and that is a failure of its own.
    QTemporaryDir pusty;
    // Uruchom is called directly, because Sprawdz would write a table into the tree.
    EXPECT_EQ(Uruchom(pusty.path()).kod, 2);
}

} // namespace
