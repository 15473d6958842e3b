#pragma once

// One program folder per test program with the three database files raised to the current schema,
// and a data module on it. Made once (creating and upgrading the files takes a while); tests empty
// the tables they use.

#include "common/Util.h"
#include "data/AktualizacjaBazy.h"
#include "data/DB_Engine_FireBird.h"
#include "data/IStanEdytora.h"
#include "data/SchemaBazy.h"
#include "platform/dataset/Connection.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

#include <memory>

namespace k7test {

// Editor state that a test sets by hand.
struct StanTestowy : IStanEdytora
{
    int precyzja = 2;
    bool liczOdNetto = true;
    bool magazyn = false;
    bool flagaWydruku = false;
    bool domyslnyVat = false;
    QString tekstVat = QStringLiteral("23");

    int Precyzja() const override { return precyzja; }
    bool LiczOdNetto() const override { return liczOdNetto; }
    bool WersjaMagazynowa() const override { return magazyn; }
    bool FlagaWydruku() const override { return flagaWydruku; }
    bool DomyslnyVat() const override { return domyslnyVat; }
    QString TekstDomyslnegoVat() const override { return tekstVat; }
};

// Creates the files of a new installation under `katalog` and upgrades them.
inline void PrzygotujBazy(const QString& katalog)
{
    ASSERT_TRUE(UtworzBazy(katalog));
    k7::db::Connection db(katalog + QStringLiteral("/db/Kalvento7.fdb"));
    k7::db::Connection db2(katalog + QStringLiteral("/db/Kalvento7tmp.fdb"));
    db.open();
    db2.open();
    ASSERT_EQ(AktualizujBaze(db, db2, katalog + QStringLiteral("/Kalvento7.ini")), AktualnaWersjaBazy);
    db.close();
    db2.close();
}

// A temporary program folder with the upgraded databases of a new installation, set as the program
// folder while it lives; the previous program folder comes back when it goes.
class FolderZBazami
{
public:
    FolderZBazami() : m_poprzedni(KatalogProgramu())
    {
        UstawKatalogProgramu(m_katalog.path());
        PrzygotujBazy(m_katalog.path());
    }
    ~FolderZBazami() { UstawKatalogProgramu(m_poprzedni); }
    QString sciezka(const QString& plik = {}) const
    {
        return plik.isEmpty() ? m_katalog.path() : m_katalog.filePath(plik);
    }
    // Statements on the main database, which is closed again afterwards.
    void naBazieGlownej(const std::function<void(k7::db::Connection&)>& robota) const
    {
        k7::db::Connection db(sciezka(QStringLiteral("db/Kalvento7.fdb")));
        db.open();
        robota(db);
    }

private:
    QTemporaryDir m_katalog;
    QString m_poprzedni;
};

class EngineTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_folder = new FolderZBazami();
        s_stan = new StanTestowy();
        s_engine = new TForm_Engine_FireBird(nullptr, s_stan);
        s_engine->DB->open();
    }
    static void TearDownTestSuite()
    {
        delete s_engine;
        delete s_stan;
        delete s_folder;
    }
    void SetUp() override { *s_stan = StanTestowy(); }

    static TForm_Engine_FireBird& E() { return *s_engine; }
    static StanTestowy& Stan() { return *s_stan; }

    static inline FolderZBazami* s_folder = nullptr;
    static inline StanTestowy* s_stan = nullptr;
    static inline TForm_Engine_FireBird* s_engine = nullptr;
};

} // namespace k7test
