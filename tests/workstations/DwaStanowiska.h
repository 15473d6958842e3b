#pragma once

// Two workstations as separate processes (each with its own program folder and work database) on one
// private server, driven line by line through the driver's commands (tests/workstations/stanowisko.cpp,
// "--polecenia"), with the test's own connection to the database they share.

#include "workstations/Stanowiska.h"

#include <QElapsedTimer>

#include <map>
#include <memory>

#include <gtest/gtest.h>

namespace k7test {

class DwaStanowiska : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NO_THROW(serwer = std::make_unique<k7test::SerwerFirebird>());
        a = std::make_unique<k7test::FolderStanowiska>(*serwer);
        b = std::make_unique<k7test::FolderStanowiska>(*serwer);
        {
            // The first start makes the database on the server and puts the seller and customers in.
            k7test::ProcesStanowiska pierwszy(QStringLiteral(K7_STANOWISKO), a->sciezka(), {"--przygotuj"});
            ASSERT_TRUE(pierwszy.zakoncz()) << pierwszy.wyjscie().toStdString();
            ASSERT_EQ(pierwszy.proces().exitCode(), 0) << pierwszy.wyjscie().toStdString();
        }
        db = std::make_unique<k7::db::Connection>(serwer->baza(QStringLiteral("Kalvento7.fdb")),
                                                  QStringLiteral("SYSDBA"), serwer->haslo());
        ASSERT_NO_THROW(db->open());
        pa = std::make_unique<k7test::ProcesStanowiska>(QStringLiteral(K7_STANOWISKO), a->sciezka(),
                                                        QStringList{"--polecenia"});
        pb = std::make_unique<k7test::ProcesStanowiska>(QStringLiteral(K7_STANOWISKO), b->sciezka(),
                                                        QStringList{"--polecenia"});
        ASSERT_TRUE(pa->czekajNa("gotowe")) << pa->wyjscie().toStdString();
        ASSERT_TRUE(pb->czekajNa("gotowe")) << pb->wyjscie().toStdString();
    }
    void TearDown() override
    {
        for (k7test::ProcesStanowiska* p : {pa.get(), pb.get()})
            if (p) {
                p->proces().closeWriteChannel();
                EXPECT_TRUE(p->zakoncz(60000));
                EXPECT_EQ(p->proces().exitCode(), 0) << p->wyjscie().toStdString();
                EXPECT_TRUE(p->linieZ("blad:").isEmpty()) << p->wyjscie().toStdString();
            }
    }

    // Sends a command and waits for its answer; the answer's result, with the boxes shown before it.
    struct Odpowiedz
    {
        QString wynik;
        QStringList bledy;
        QStringList wydruki; // "TITLE | Towar N, ..." per print
    };
    static void wyslij(k7test::ProcesStanowiska& p, const QString& polecenie)
    {
        p.proces().write((polecenie + QLatin1Char('\n')).toUtf8());
        p.proces().waitForBytesWritten(5000);
    }
    static Odpowiedz odbierz(k7test::ProcesStanowiska& p, int ktora)
    {
        QElapsedTimer t;
        t.start();
        while (p.linieZ("ok ").size() < ktora && p.proces().state() == QProcess::Running &&
               t.elapsed() < 60000)
            p.proces().waitForReadyRead(20);
        Odpowiedz o;
        int ok = 0;
        QStringList bledy, wydruki;
        for (const QString& l : p.linie()) {
            if (l.startsWith(QLatin1String("okno: ")))
                bledy << l.mid(6);
            if (l.startsWith(QLatin1String("wydruk: ")))
                wydruki << l.mid(8);
            if (!l.startsWith(QLatin1String("ok ")))
                continue;
            if (++ok == ktora) {
                o.wynik = l.section(QLatin1Char(' '), 2);
                o.bledy = bledy;
                o.wydruki = wydruki;
                return o;
            }
            bledy.clear();
            wydruki.clear();
        }
        ADD_FAILURE() << "no answer " << ktora << ":\n" << p.wyjscie().toStdString();
        return o;
    }
    Odpowiedz polecenie(k7test::ProcesStanowiska& p, const QString& tekst)
    {
        wyslij(p, tekst);
        return odbierz(p, ++odpowiedzi[&p]);
    }

    std::unique_ptr<k7test::SerwerFirebird> serwer;
    std::unique_ptr<k7test::FolderStanowiska> a, b;
    std::unique_ptr<k7::db::Connection> db;
    std::unique_ptr<k7test::ProcesStanowiska> pa, pb;
    std::map<k7test::ProcesStanowiska*, int> odpowiedzi;
};

} // namespace k7test
