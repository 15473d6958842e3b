#pragma once

// The data module: the three database connections, the catalogue connection and the DDL command of
// the schema upgrade, and every table, query and data source that the forms share. The main window
// creates it, keeps it as its member Engine and reaches the objects as its members.

#include "platform/dataset/Connection.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSource.h"
#include "platform/dataset/SqlCommand.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <vector>

class IStanEdytora;

// Port of the Firebird server of the local machine, through which server mode opens the scratch file,
// when the main database's server text names it: this machine (SerwerLokalny) with a port
// ("127.0.0.1/3051"). Else 0: the port the machine's Firebird configuration gives its clients
// (RemoteServicePort, 3050 unless set otherwise).
int PortSerweraLokalnego(const QString& serwer);

class TForm_Engine_FireBird : public QObject
{
    Q_OBJECT
public:
    // Builds every component and connects DB2 to the scratch database of the program folder; a
    // failure there (the engine or the file cannot be opened) leaves the constructor with its
    // EDatabaseError. stan is the editor state that the line arithmetic reads (see UstawStanEdytora).
    explicit TForm_Engine_FireBird(QObject* owner = nullptr, IStanEdytora* stan = nullptr);
    ~TForm_Engine_FireBird() override;

    // ---- connections ----
    k7::db::Connection* DB = nullptr;        // main database
    k7::db::Connection* DB2 = nullptr;       // scratch database: working lines of the edited document
    k7::db::Connection* DB3 = nullptr;       // postal codes
    k7::db::Connection* ibdbBaza = nullptr;  // catalogue reads of the schema upgrade, on DB's database
    k7::db::SqlCommand* update_db = nullptr; // DDL of the schema upgrade, on DB

    // ---- tables, in the order in which the after-connect start opens them ----
    k7::db::Table* Numeracje = nullptr;
    k7::db::Table* Sprzedawcy = nullptr;
    k7::db::Table* GrupyK = nullptr;
    k7::db::Table* Kontrahenci = nullptr;
    k7::db::Table* Grupy_Kontr = nullptr;
    k7::db::Table* Towary = nullptr;
    k7::db::Table* GrupyT = nullptr;
    k7::db::Table* Grupy_Towary = nullptr;
    k7::db::Table* Faktury = nullptr;
    k7::db::Table* Wyst_pozycje = nullptr;
    k7::db::Table* Faktury_Noty = nullptr;
    k7::db::Table* Faktury_koryg = nullptr;
    k7::db::Table* Wyst_pozycje_koryg = nullptr;
    k7::db::Table* Faktury_expo = nullptr;
    k7::db::Table* Wyst_pozycje_expo = nullptr;
    k7::db::Table* Faktury_zal = nullptr;
    k7::db::Table* Wyst_pozycje_zal = nullptr;
    k7::db::Table* Faktury_proforma = nullptr;
    k7::db::Table* Wyst_pozycje_proforma = nullptr;
    k7::db::Table* Notes = nullptr;
    k7::db::Table* Wysylki = nullptr;
    k7::db::Table* pozycje = nullptr;      // DB2
    k7::db::Table* stawkiVAT = nullptr;    // DB2
    k7::db::Table* Pozycje_Kor = nullptr;  // DB2
    k7::db::Table* pozycje_expo = nullptr; // DB2
    k7::db::Table* Noty_KSG = nullptr;
    k7::db::Table* admin1 = nullptr;
    k7::db::Table* podpis = nullptr;
    k7::db::Table* pozycjeWD = nullptr;
    k7::db::Table* ibctblUwagiObraz = nullptr;
    k7::db::Table* KP = nullptr;
    k7::db::Table* Zakupowe = nullptr;
    k7::db::Table* Pozycje_Zak = nullptr;
    k7::db::Table* Zdarzenia = nullptr;
    k7::db::Table* Ksiega = nullptr;

    // ---- queries whose text their users set ----
    k7::db::Query* Q_Numeracje = nullptr;
    k7::db::Query* Q_Sprzedawcy = nullptr;
    k7::db::Query* Q_GrupyK = nullptr;
    k7::db::Query* Q_Kontrahenci = nullptr;
    k7::db::Query* Q_Grupy_Kontr = nullptr;
    k7::db::Query* Q_Towary = nullptr;
    k7::db::Query* Q_GrupyT = nullptr;
    k7::db::Query* Q_Grupy_Towary = nullptr;
    k7::db::Query* Q_Faktury = nullptr;
    k7::db::Query* Q_Faktury_koryg = nullptr;
    k7::db::Query* Q_Faktury_expo = nullptr;
    k7::db::Query* Q_Faktury_zal = nullptr;
    k7::db::Query* Q_Wyst_pozycje_zal = nullptr;
    k7::db::Query* Q_Faktury_Proforma = nullptr;
    k7::db::Query* Q_noty = nullptr;
    k7::db::Query* L_Towary = nullptr;
    k7::db::Query* ChangeIdent = nullptr;
    k7::db::Query* Query_Extra = nullptr;
    k7::db::Query* Dluznicy = nullptr;
    k7::db::Query* Query2 = nullptr;
    k7::db::Query* Q_podpis = nullptr;
    k7::db::Query* ibcqryUwagiObraz = nullptr;
    k7::db::Query* ibcqryStawkiVatZalRozl = nullptr;
    k7::db::Query* Update = nullptr;
    k7::db::Query* Q_Pozycje = nullptr;
    k7::db::Query* R_Q1 = nullptr;
    k7::db::Query* fakturyKorygujaceWaluta = nullptr;
    k7::db::Query* Query12 = nullptr; // DB2
    k7::db::Query* Kody = nullptr;    // DB3

    // ---- queries with a fixed text ----
    k7::db::Query* pozycjeFakturyExpo = nullptr;
    k7::db::Query* pozycjeFakturyProforma = nullptr;
    k7::db::Query* pozycjeFaktury = nullptr;
    k7::db::Query* pozycjeFakturyKoryg = nullptr;
    k7::db::Query* pozycjeFakturyZal = nullptr;
    k7::db::Query* L_Sprzedawcy = nullptr;
    k7::db::Query* L_Kontrahenci = nullptr;
    k7::db::Query* L_Faktury = nullptr;
    k7::db::Query* L_Fpf = nullptr;
    k7::db::Query* Proforma = nullptr;
    k7::db::Query* Q_nrzal = nullptr;
    k7::db::Query* Query1 = nullptr;
    k7::db::Query* Q_tident = nullptr;
    k7::db::Query* Q_kident = nullptr;
    k7::db::Query* Q_sident = nullptr;
    k7::db::Query* Q_KP = nullptr;
    k7::db::Query* Q_KP1 = nullptr;
    k7::db::Query* Q_Zakupowe = nullptr;
    k7::db::Query* Q_Pozycje_Zak = nullptr;
    k7::db::Query* Q_Ksiega = nullptr;
    k7::db::Query* L_pozycje = nullptr;      // DB2
    k7::db::Query* L_Pozycje_Kor = nullptr;  // DB2
    k7::db::Query* L_pozycje_expo = nullptr; // DB2

    // ---- data sources ----
    k7::db::DataSource* DS_Numeracje = nullptr;
    k7::db::DataSource* DS_Sprzedawcy = nullptr;
    k7::db::DataSource* DS_Grupy = nullptr;
    k7::db::DataSource* DS_Kontrahenci = nullptr;
    k7::db::DataSource* DS_Grupy_Kontr = nullptr;
    k7::db::DataSource* DS_GK = nullptr;
    k7::db::DataSource* DS_Towary = nullptr;
    k7::db::DataSource* DS_GrupyT = nullptr;
    k7::db::DataSource* DS_Grupy_Towary = nullptr;
    k7::db::DataSource* DS_Faktury = nullptr; // the list query L_Faktury, not the table
    k7::db::DataSource* DS_Wyst_pozycje = nullptr;
    k7::db::DataSource* DS_Noty = nullptr;
    k7::db::DataSource* DS_Faktury_koryg = nullptr;
    k7::db::DataSource* DS_Wyst_pozycje_koryg = nullptr;
    k7::db::DataSource* DS_Faktury_expo = nullptr;
    k7::db::DataSource* DS_Wyst_pozycje_expo = nullptr;
    k7::db::DataSource* DS_Faktury_zal = nullptr;
    k7::db::DataSource* DS_Wyst_pozycje_zal = nullptr;
    k7::db::DataSource* DS_Faktury_proforma = nullptr;
    k7::db::DataSource* DS_Wyst_pozycje_proforma = nullptr;
    k7::db::DataSource* DS_Notes = nullptr;
    k7::db::DataSource* dsKP = nullptr;
    k7::db::DataSource* dsZdarzenia = nullptr;
    k7::db::DataSource* DS_LSprzedawcy = nullptr;
    k7::db::DataSource* DS_LKontrahenci = nullptr;
    k7::db::DataSource* DS_LTowary = nullptr;
    k7::db::DataSource* DS_LFaktury = nullptr;
    k7::db::DataSource* DataSource1 = nullptr;
    k7::db::DataSource* DataSource2 = nullptr;
    k7::db::DataSource* DS_Wysylki = nullptr;
    k7::db::DataSource* DS_pozycje = nullptr;
    k7::db::DataSource* IBCDataSource2 = nullptr;
    k7::db::DataSource* DS_stawkiVAT = nullptr;
    k7::db::DataSource* DS_Pozycje_Kor = nullptr;
    k7::db::DataSource* DS_pozycje_expo = nullptr;
    k7::db::DataSource* IBCDataSource3 = nullptr;
    k7::db::DataSource* DStabelka = nullptr;
    k7::db::DataSource* DS_NKSG = nullptr;
    k7::db::DataSource* DS_LFpf = nullptr;
    k7::db::DataSource* DS_admin1 = nullptr;
    k7::db::DataSource* DS_podpis = nullptr;
    k7::db::DataSource* pWD = nullptr;
    k7::db::DataSource* DS_UwagiObraz = nullptr;
    k7::db::DataSource* dsQ_KP = nullptr;
    k7::db::DataSource* dsQ_Zakupowe = nullptr;
    k7::db::DataSource* dsKsiega = nullptr;

    // ---- handlers ----
    // Before-post handler of pozycje: completes the working line (quantity, stock check, amounts).
    void pozycjeBeforePost(k7::db::DataSet& DataSet);
    // After-insert handler of Numeracje: every empty counter 1, the default number pattern.
    void NumeracjeAfterInsert(k7::db::DataSet& DataSet);

    // ---- set-up by the main window ----
    // The editor state read by pozycjeBeforePost (not owned; null: the handler reports a failure).
    void UstawStanEdytora(IStanEdytora* stan) { m_stan = stan; }
    IStanEdytora* StanEdytora() const { return m_stan; }

    // User and password of every connection, DB2, DB3 and ibdbBaza included (the [Connection] keys
    // of the settings file). Open connections keep their session until they reconnect.
    void UstawLogowanie(const QString& uzytkownik, const QString& haslo);
    // How long a save waits for a row another workstation's transaction holds (the [Connection] key
    // "LockTimeout", seconds); a value below 1 takes CzasBlokadyDomyslny.
    void UstawCzasBlokady(int sekundy);
    static constexpr int CzasBlokadyDomyslny = k7::db::Connection::kDefaultLockTimeout;

    // Local file mode: DB, DB2, DB3 and ibdbBaza point at the files of the program folder.
    // Connections that are open are closed first.
    void UstawBazyLokalne();
    // Server mode: DB (and ibdbBaza) is "server:database"; the scratch file is reached through the
    // server of the local machine (PortSerweraLokalnego); DB3 stays on the local postal-code file.
    void UstawBazySerwera(const QString& serwer, const QString& baza);

    // Full paths of the three files in the program folder.
    static QString SciezkaBazy();
    static QString SciezkaBazyRoboczej();
    static QString SciezkaBazyKodow();

    // Every table of the module in declaration order (what the after-connect start opens).
    const QList<k7::db::Table*>& Tabele() const { return m_tabele; }
    // Every query of the module.
    const QList<k7::db::Query*>& Zapytania() const { return m_zapytania; }

private:
    k7::db::Table* tabela(k7::db::Connection* c, const char* nazwa, const QString& tabela,
                          const QStringList& pola = {}, const QString& porzadek = QString());
    k7::db::Query* zapytanie(k7::db::Connection* c, const char* nazwa, const QString& sql = QString(),
                             const QStringList& pola = {});
    k7::db::DataSource* zrodlo(k7::db::DataSet* ds);

    IStanEdytora* m_stan = nullptr;
    std::vector<std::unique_ptr<k7::db::Connection>> m_polaczenia;
    std::unique_ptr<k7::db::SqlCommand> m_update_db;
    std::vector<std::unique_ptr<k7::db::DataSet>> m_zbiory;
    std::vector<std::unique_ptr<k7::db::DataSource>> m_zrodla;
    QList<k7::db::Table*> m_tabele;
    QList<k7::db::Query*> m_zapytania;
};
