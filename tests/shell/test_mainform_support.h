#pragma once

// Databases for main-window tests: the three files of a new installation, raised once per test program
// to the current schema version, then copied into each test's program folder.

#include "app/OknoGlowne.h"
#include "data/AktualizacjaBazy.h"
#include "data/SchemaBazy.h"
#include "platform/dataset/Connection.h"
#include "platform/settings/IniFile.h"
#include "platform/system/Printers.h"
#include "shell/Login.h"
#include "shell/MainFaktury.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedMessages.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace oknotest {

inline QString wzorBaz()
{
    static QTemporaryDir katalog;
    static bool gotowe = false;
    if (!gotowe) {
        gotowe = true;
        const QString k = katalog.path() + QLatin1Char('/');
        EXPECT_TRUE(UtworzBazy(k)) << [] {
            QFile log(KatalogProgramu() + QLatin1String(PlikLogu));
            return log.open(QIODevice::ReadOnly) ? log.readAll().toStdString() : std::string();
        }();
        k7::db::Connection db(k + QLatin1String(PlikBazyGlownej));
        k7::db::Connection db2(k + QLatin1String(PlikBazyRoboczej));
        db.open();
        db2.open();
        EXPECT_EQ(AktualizujBaze(db, db2, k + QStringLiteral("Kalvento7.ini")), AktualnaWersjaBazy);
        db2.close();
        db.close();
    }
    return katalog.path() + QLatin1Char('/');
}

// Copies the upgraded databases and their settings file (DB_VER) into the program folder.
inline void kopiujBazy(const k7test::ProgramFolder& folder)
{
    const QString zrodlo = wzorBaz();
    QDir().mkpath(folder.filePath(QStringLiteral("db")));
    for (const char* plik : {PlikBazyGlownej, PlikBazyRoboczej, PlikBazyKodow, "Kalvento7.ini"}) {
        QFile::remove(folder.filePath(QLatin1String(plik)));
        ASSERT_TRUE(QFile::copy(zrodlo + QLatin1String(plik), folder.filePath(QLatin1String(plik)))) << plik;
        QFile(folder.filePath(QLatin1String(plik))).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    // The exchange-rate table that the editor loads at creation (without it, it says so in a box).
    folder.writeFile(QStringLiteral("waluty.ini"),
                     QByteArrayLiteral("[Ogolne]\r\nIlosc=0\r\nData=2026-01-02\r\n"
                                       "[0]\r\nKod=PLN\r\nPrzelicznik=1\r\nKurs=1\r\n"));
}

// A main window on the program folder's databases, with the connection dialog that start-up makes, shown as
// start-up shows it, closed and freed at the end.
class Okno
{
public:
    Okno()
    {
        okno = UtworzOknoGlowne();
        okno->Logowanie();
    }
    ~Okno()
    {
        zamknij();
        delete okno;
    }
    void pokaz() { okno->show(); }
    void zamknij()
    {
        if (okno->isVisible())
            okno->close();
    }
    TForm_MainFaktury* operator->() const { return okno; }
    TForm_MainFaktury& operator*() const { return *okno; }
    TForm_MainFaktury* okno;
};

// A main window shown over fresh copies of the upgraded databases, with "Biuro" as the only system
// printer; none when the copy failed (the test has failed then).
inline std::unique_ptr<Okno> pokazaneOknoBiura(const k7test::ProgramFolder& folder)
{
    kopiujBazy(folder);
    if (::testing::Test::HasFatalFailure())
        return nullptr;
    k7::Printers::setFakeSystemPrinters(QStringList{QStringLiteral("Biuro")}, QStringLiteral("Biuro"));
    auto okno = std::make_unique<Okno>();
    okno->pokaz();
    return okno;
}

// A test on a main window shown over fresh copies of the upgraded databases; message boxes are scripted.
// The window goes before the boxes' script.
class PokazaneOkno : public k7test::ProgramFolderTest
{
protected:
    void SetUp() override
    {
        kopiujBazy(folder);
        if (HasFatalFailure())
            return;
        m_okno = std::make_unique<Okno>();
        okno = m_okno->okno;
        okno->show();
        ASSERT_NE(okno->Engine, nullptr);
    }

    k7test::ScriptedMessages boxes;
    std::unique_ptr<Okno> m_okno;
    TForm_MainFaktury* okno = nullptr;
};

inline k7::IniFile ustawienia(const k7test::ProgramFolder& folder)
{
    return k7::IniFile(folder.filePath(QStringLiteral("Kalvento7.ini")));
}

// One document line of 23 % VAT into tabela, under the document number column kolumna; inne: more
// columns and their values.
inline void WstawLinie(k7::db::Connection& db, const QString& tabela, const QString& kolumna, const char* nr,
                       int lp, const char* nazwa, double ilosc, double netto, const QVariantMap& inne = {})
{
    QVariantMap p{{"NR", nr},
                  {"LP", lp},
                  {"N", QString::fromUtf8(nazwa)},
                  {"I", ilosc},
                  {"NJ", netto / ilosc},
                  {"NE", netto},
                  {"V", netto * 0.23},
                  {"B", netto * 1.23}};
    QString kolumny, wartosci;
    for (auto it = inne.begin(); it != inne.end(); ++it) {
        kolumny += QStringLiteral(", ") + it.key();
        wartosci += QStringLiteral(", :X_") + it.key();
        p.insert(QStringLiteral("X_") + it.key(), it.value());
    }
    db.execSql(QStringLiteral(
                   "INSERT INTO %1 (%2, LP, NAZWA, ILOSC, VAT, JM, NETTO_JEDN, NETTO, KWOTAVAT, BRUTTO%3) "
                   "VALUES (:NR, :LP, :N, :I, '23', 'szt.', :NJ, :NE, :V, :B%4)")
                   .arg(tabela, kolumna, kolumny, wartosci),
               p);
}

} // namespace oknotest
