// "Import danych" end to end: the program (its own start on its own folder, tests/import/
// program_z_importem.cpp) presses the button and ends; the real import tool beside it comes up on a
// screen of its own, where the test, as a person, cancels it or restores an archive; the tool starts the
// program again, which must open its databases. Both the tool and the program it starts again used to
// inherit the first program's descriptors of the databases and of the engine's lock files, and the
// engine then refused the second start.

#include "platform/dataset/Connection.h"
#include "support/EkranVnc.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>

using k7test::EkranVnc;

namespace {

// The tool's four buttons, top to bottom (three versions to restore, then "Anuluj"): the rows of the
// screen painted in their colour, grouped.
QList<QRect> Przyciski(const QImage& ekran)
{
    const QRgb kolor = qRgb(208, 192, 164);
    QList<QRect> przyciski;
    for (int y = 0; y < ekran.height(); ++y) {
        int od = -1, ile = 0, do_ = -1;
        for (int x = 0; x < ekran.width(); ++x)
            if ((ekran.pixel(x, y) & 0xffffff) == (kolor & 0xffffff)) {
                od = od < 0 ? x : od;
                do_ = x;
                ++ile;
            }
        if (ile < 40)
            continue;
        const QRect wiersz(od, y, do_ - od + 1, 1);
        if (!przyciski.isEmpty() && przyciski.last().bottom() == y - 1)
            przyciski.last() |= wiersz;
        else
            przyciski.append(wiersz);
    }
    return przyciski;
}

// The tool's window once its four buttons are painted; empty when it did not come up within 60 s.
QList<QRect> CzekajNaPrzyciski(EkranVnc& ekran, QImage& obraz)
{
    for (int i = 0; i < 600; ++i) {
        obraz = ekran.obraz();
        const QList<QRect> przyciski = Przyciski(obraz);
        if (przyciski.size() == 4)
            return przyciski;
        QThread::msleep(100);
    }
    return {};
}

class Powrot : public ::testing::Test
{
protected:
    // The first start makes the databases, as on a new computer; each test starts from a copy.
    static void SetUpTestSuite()
    {
        s_wzor = new QTemporaryDir;
        const QDir wzor(s_wzor->path());
        QFile::copy(QStringLiteral(K7_PROGRAM_Z_IMPORTEM), wzor.filePath(QStringLiteral("Kalvento7")));
        // The exchange-rate table the editor loads at its creation (without it, it says so in a box).
        QFile kursy(wzor.filePath(QStringLiteral("waluty.ini")));
        if (kursy.open(QIODevice::WriteOnly))
            kursy.write(
                "[Ogolne]\r\nIlosc=0\r\nData=2026-01-02\r\n[0]\r\nKod=PLN\r\nPrzelicznik=1\r\nKurs=1\r\n");
        kursy.close();
        QProcess p;
        p.start(wzor.filePath(QStringLiteral("Kalvento7")), {});
        p.waitForFinished(300000);
        s_pierwszyStart = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    }
    static void TearDownTestSuite() { delete s_wzor; }

    void SetUp() override
    {
        ASSERT_TRUE(s_pierwszyStart.contains(QStringLiteral("otwarte "))) << s_pierwszyStart.toStdString();
        QDir(m_folder.path()).mkpath(QStringLiteral("db"));
        for (const char* n : {"db/Kalvento7.fdb", "db/Kalvento7tmp.fdb", "KODY.fdb", "Kalvento7.ini",
                              "waluty.ini", "Kalvento7"})
            ASSERT_TRUE(QFile::copy(QDir(s_wzor->path()).filePath(QLatin1String(n)), plik(QLatin1String(n))))
                << n;
        ASSERT_TRUE(QFile::copy(QStringLiteral(K7_IMPORT), plik(QStringLiteral("import"))));
        m_env = QProcessEnvironment::systemEnvironment();
        m_env.insert(QStringLiteral("FIREBIRD_LOCK"), robocze(QStringLiteral("blokady")));
        QDir().mkpath(robocze(QStringLiteral("blokady")));
    }

    void TearDown() override
    {
        // A tool or program left running by a failed test: only the copies in this test's own folder.
        for (const QFileInfo& proces : QDir(QStringLiteral("/proc")).entryInfoList(QDir::Dirs))
            if (QFileInfo(proces.filePath() + QStringLiteral("/exe"))
                    .symLinkTarget()
                    .startsWith(m_folder.path()))
                ::kill(pid_t(proces.fileName().toInt()), SIGKILL);
    }

    QString plik(const QString& nazwa) const { return QDir(m_folder.path()).filePath(nazwa); }
    QString program() const { return plik(QStringLiteral("Kalvento7")); }
    QString robocze(const QString& nazwa) const { return QDir(m_robocze.path()).filePath(nazwa); }

    // The program presses "Import danych" and ends; the tool it started comes up on the returned screen.
    void Importuj(EkranVnc& ekran)
    {
        const quint16 port = EkranVnc::wolnyPort();
        QProcessEnvironment env = m_env;
        env.insert(QStringLiteral("K7_QPA_IMPORTU"), QStringLiteral("vnc:size=800x600:port=%1").arg(port));
        QProcess p;
        p.setProcessEnvironment(env);
        // The tool and the program it starts again write here too, having inherited it.
        p.setStandardOutputFile(robocze(QStringLiteral("przebieg.txt")), QIODevice::Append);
        p.setStandardErrorFile(robocze(QStringLiteral("bledy.txt")), QIODevice::Append);
        p.start(program(), {QStringLiteral("--import")});
        ASSERT_TRUE(p.waitForFinished(180000)) << przebieg().toStdString();
        ASSERT_EQ(p.exitCode(), 0) << przebieg().toStdString();
        ASSERT_TRUE(ekran.polacz(port, 60000)) << "the import tool did not come up\n"
                                               << przebieg().toStdString();
    }

    QString przebieg() const
    {
        QFile f(robocze(QStringLiteral("przebieg.txt")));
        QFile b(robocze(QStringLiteral("bledy.txt")));
        return (f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString()) +
               (b.open(QIODevice::ReadOnly) ? QStringLiteral("-- stderr:\n") + QString::fromUtf8(b.readAll())
                                            : QString());
    }
    QStringList linie(const QString& poczatek) const
    {
        QFile f(robocze(QStringLiteral("przebieg.txt")));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList w;
        for (const QString& l : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n')))
            if (l.startsWith(poczatek))
                w << l;
        return w;
    }

    // The program started again by the tool: it opened its databases and ended on its own. The marker
    // count it read is returned, -1 when it did not come back.
    int PowrotProgramu()
    {
        for (int i = 0; i < 1800 && linie(QStringLiteral("koniec ")).size() < 2; ++i)
            QThread::msleep(100);
        const QStringList otwarte = linie(QStringLiteral("otwarte "));
        EXPECT_EQ(linie(QStringLiteral("koniec ")).size(), 2) << przebieg().toStdString();
        EXPECT_TRUE(linie(QStringLiteral("blad")).isEmpty()) << przebieg().toStdString();
        if (otwarte.size() != 2)
            return -1;
        EXPECT_NE(otwarte[0].section(QLatin1Char(' '), 1, 1), otwarte[1].section(QLatin1Char(' '), 1, 1));
        return otwarte[1].section(QStringLiteral("znacznik="), 1).toInt();
    }

    static inline QTemporaryDir* s_wzor = nullptr;
    static inline QString s_pierwszyStart;
    QTemporaryDir m_folder, m_robocze;
    QProcessEnvironment m_env;
};

TEST_F(Powrot, CancelledImportStartsTheProgramAgainWithItsDatabaseOpen)
{
    EkranVnc ekran;
    Importuj(ekran);
    if (HasFatalFailure())
        return;
    QImage obraz;
    const QList<QRect> przyciski = CzekajNaPrzyciski(ekran, obraz);
    ASSERT_EQ(przyciski.size(), 4);
    ASSERT_TRUE(ekran.klik(przyciski[3].center())); // "Anuluj"
    ASSERT_TRUE(ekran.zamkniety(30000)) << "the import tool did not end";
    EXPECT_EQ(PowrotProgramu(), 0);
}

TEST_F(Powrot, RestoredArchiveIsOpenedByTheProgramStartedAgain)
{
    // The archive: this folder's database with one customer more, as the program's archiving zips it.
    const QString kopia = robocze(QStringLiteral("archiwum/db/Kalvento7.fdb"));
    QDir().mkpath(QFileInfo(kopia).path());
    ASSERT_TRUE(QFile::copy(plik(QStringLiteral("db/Kalvento7.fdb")), kopia));
    {
        k7::db::Connection db(kopia);
        db.open();
        db.execSql(QStringLiteral("INSERT INTO KONTRAHENCI (IDENT, FIRMA) VALUES (:I, :F)"),
                   {{QStringLiteral("I"), QStringLiteral("Z ARCHIWUM")},
                    {QStringLiteral("F"), QStringLiteral("Klient z archiwum")}});
        db.close();
    }
    const QString archiwum = robocze(QStringLiteral("archiwum.zip"));
    QProcess zip;
    zip.setWorkingDirectory(robocze(QStringLiteral("archiwum")));
    zip.start(QStringLiteral("zip"), {QStringLiteral("-q"), archiwum, QStringLiteral("db/Kalvento7.fdb")});
    ASSERT_TRUE(zip.waitForFinished(60000) && zip.exitCode() == 0);

    EkranVnc ekran;
    Importuj(ekran);
    if (HasFatalFailure())
        return;
    QImage obraz;
    const QList<QRect> przyciski = CzekajNaPrzyciski(ekran, obraz);
    ASSERT_EQ(przyciski.size(), 4);
    ASSERT_TRUE(ekran.klik(przyciski[0].center())); // "Przywróć dane z Kalvento 7"
    // The file dialog: the archive's path typed into its name field.
    obraz = ekran.czekajNaZmiane(obraz);
    ASSERT_FALSE(obraz.isNull()) << "no file dialog";
    ASSERT_TRUE(ekran.pisz(archiwum));
    QThread::msleep(300);
    obraz = ekran.obraz();
    ASSERT_TRUE(ekran.klawisz(EkranVnc::Enter));
    // "Czy zastąpić aktualne dane, danymi z archiwum?", "Nie" chosen at first: over to "Tak".
    obraz = ekran.czekajNaZmiane(obraz);
    ASSERT_FALSE(obraz.isNull()) << "no question";
    ASSERT_TRUE(ekran.klawisz(EkranVnc::Tab) && ekran.klawisz(EkranVnc::Spacja));
    // "Baza danych została skopiowana.", once the copy is done: OK. Enter does nothing in the tool's
    // own window meanwhile.
    bool zamkniety = false;
    for (int i = 0; i < 120 && !zamkniety; ++i)
        zamkniety = !ekran.klawisz(EkranVnc::Enter) || ekran.zamkniety(500);
    ASSERT_TRUE(zamkniety) << "the import tool did not end";
    EXPECT_EQ(PowrotProgramu(), 1);
}

} // namespace
