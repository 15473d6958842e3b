#pragma once

// DDL routines of the schema upgrade, one per database object. Each puts its statement into the DDL
// command update_db and executes it. A creating or altering routine returns true when its statements
// ran; on a database failure it writes the log record "<routine>()" / "<class>:<message>" (with the
// warning box, except Script_ALTER_NUMERACJE) and returns false. The dropping routines report the
// same way; nobody uses their result.

#include <QString>

#include <exception>

namespace k7::db {
class SqlCommand;
}

// Executes the command's statement, committed at once (the layer commits DDL in a transaction of
// its own, so a refusal the engine makes only at commit, such as a view still in use, is raised
// like any other).
void WykonajDDL(k7::db::SqlCommand& update_db);

// While one lives, the routines log their failures without the box and keep the last one: the upgrade
// tells the user once, naming its step, and logs the cause under the step. A statement that waited the
// lock timeout for an object another workstation uses (k7::db::ELockTimeout) is then raised out of the
// routine, after its log record: the upgrade asks what to do instead of waiting at every further one.
class PrzechwytBledowSkryptow
{
public:
    PrzechwytBledowSkryptow();
    ~PrzechwytBledowSkryptow();
    PrzechwytBledowSkryptow(const PrzechwytBledowSkryptow&) = delete;
    PrzechwytBledowSkryptow& operator=(const PrzechwytBledowSkryptow&) = delete;

    // "<routine>(): <class>:<message>" of the last failure since the start or the last wyczysc(); empty
    // when none.
    QString ostatni() const { return m_ostatni; }
    // The first failure since the start that was a full disk, as ostatni() gives it; empty when none. The
    // failures that follow it (a view that reads one that could not be made) are its consequences.
    QString brakMiejsca() const { return m_brakMiejsca; }
    void wyczysc()
    {
        m_ostatni.clear();
        m_brakMiejsca.clear();
    }

private:
    friend void ZglosBladSkryptu(const char* routine, const std::exception& e, bool pokaz);
    PrzechwytBledowSkryptow* m_poprzedni;
    QString m_ostatni;
    QString m_brakMiejsca;
};

// A routine's failure: the log record "<routine>()" with the engine's text, with the box when pokaz is set
// and no PrzechwytBledowSkryptow lives.
void ZglosBladSkryptu(const char* routine, const std::exception& e, bool pokaz);

// Views of older schema versions, only ever dropped.
void Script_DROP_V_REJESTR_FAKTUR_VAT(k7::db::SqlCommand& update_db);
void Script_DROP_V_REJESTR_FAKTUR_VAT_SUMA(k7::db::SqlCommand& update_db);
void Script_DROP_V_REJESTR_FKTR_KORYGUJACYCH(k7::db::SqlCommand& update_db);
void Script_DROP_V_REJESTR_FKTR_KORYGUJACYCH_SUM(k7::db::SqlCommand& update_db);
void Script_DROP_V_REJESTR_FAKTUR_ALL(k7::db::SqlCommand& update_db);
void Script_DROP_V_REJESTR_FAKTUR_ALL_SUMA(k7::db::SqlCommand& update_db);

bool Script_V_ZESTAWIENIE_FAKTUR_VAT(k7::db::SqlCommand& update_db);
void Script_DROP_V_ZESTAWIENIE_FAKTUR_VAT(k7::db::SqlCommand& update_db);
bool Script_V_ZESTAWIENIE_FKTR_KORYGUJACYCH(k7::db::SqlCommand& update_db);
void Script_DROP_V_ZESTAWIENIE_FKTR_KORYGUJACYCH(k7::db::SqlCommand& update_db);
bool Script_V_ZESTAWIENIE_FAKTUR_ALL(k7::db::SqlCommand& update_db);
void Script_DROP_V_ZESTAWIENIE_FAKTUR_ALL(k7::db::SqlCommand& update_db);

bool Script_UWAGI_OBRAZ(k7::db::SqlCommand& update_db);
// Makes AKTUALNY_NUMER a 64-bit counter and the pattern and seven counters mandatory, filling empty
// ones first. The counter column is widened in place (its values stay); it is added, starting at 1,
// only where it is missing. Every statement may be repeated, so an interrupted run is finished by
// the next one.
bool Script_ALTER_NUMERACJE(k7::db::SqlCommand& update_db);
// Runs on the scratch database: the caller points update_db at it first.
bool Script_ALTER_TABLE_POZYCJE_DB2(k7::db::SqlCommand& update_db);
bool Script_CREATE_TABLE_STAWKIVAT_ZAL_ROZL(k7::db::SqlCommand& update_db);

bool Script_V_REJESTR_FAKTUR_VAT(k7::db::SqlCommand& update_db); // V_REJESTR_FAKTUR_VATN
void Script_DROP_V_REJESTR_FAKTUR_VATN(k7::db::SqlCommand& update_db);
bool Script_V_REJESTR_FAKTUR_VAT_SUMA(k7::db::SqlCommand& update_db); // V_REJESTR_FAKTUR_VAT_SUMAN
void Script_DROP_V_REJESTR_FAKTUR_VAT_SUMAN(k7::db::SqlCommand& update_db);
bool Script_V_REJESTR_FKTR_KORYGUJACYCHN(k7::db::SqlCommand& update_db);
void Script_DROP_V_REJESTR_FKTR_KORYGUJACYCHN(k7::db::SqlCommand& update_db);
bool Script_V_REJESTR_FKTR_KORYGUJACYCH_SUM(k7::db::SqlCommand& update_db); // V_REJESTR_FKTR_KOR_SUMN
void Script_DROP_V_REJESTR_FKTR_KOR_SUMN(k7::db::SqlCommand& update_db);
bool Script_V_REJESTR_FAKTUR_ALL(k7::db::SqlCommand& update_db); // V_REJESTR_FAKTUR_ALLN
void Script_DROP_V_REJESTR_FAKTUR_ALLN(k7::db::SqlCommand& update_db);
bool Script_V_REJESTR_FAKTUR_ALL_SUMA(k7::db::SqlCommand& update_db); // V_REJESTR_FAKTUR_ALL_SUMAN
void Script_DROP_V_REJESTR_FAKTUR_ALL_SUMAN(k7::db::SqlCommand& update_db);

bool Script_Zakupowe(k7::db::SqlCommand& update_db);
bool Script_Pozycje_Zakupowe(k7::db::SqlCommand& update_db);
bool Script_V_REJESTR_FAKTUR_ZAK(k7::db::SqlCommand& update_db);
void Script_DROP_V_REJESTR_FAKTUR_ZAK(k7::db::SqlCommand& update_db);
bool Script_V_REJESTR_FAKTUR_ZAK_SUMA(k7::db::SqlCommand& update_db);
void Script_DROP_V_REJESTR_FAKTUR_ZAK_SUMA(k7::db::SqlCommand& update_db);

bool Script_V_PKPIR(k7::db::SqlCommand& update_db);
void Script_DROP_V_PKPIR(k7::db::SqlCommand& update_db);
bool Script_V_PKPIR_ALL(k7::db::SqlCommand& update_db);
// The views of advance invoices in the registers, summaries and book: those present are dropped and all
// are made again. True when every one was made.
bool Script_WidokiZaliczek(k7::db::SqlCommand& update_db);
void Script_DROP_V_PKPIR_ALL(k7::db::SqlCommand& update_db);
// Every view the registers, summaries and the book read from the documents: those present are dropped
// and all are made again from their current texts. True when every one was made.
bool Script_WidokiDokumentow(k7::db::SqlCommand& update_db);
bool Script_Ksiega(k7::db::SqlCommand& update_db);
