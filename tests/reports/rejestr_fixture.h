#pragma once

// A data module on upgraded databases with one seller, two contractors and helpers that store sales and
// purchase invoices with their lines by plain parameterised INSERTs, emptied before each test.

#include "data/test_engine_fixture.h"
#include "zaliczki_fixture.h"

#include "data/Korekty.h"
#include "data/TabelaStawek.h"
#include "platform/dataset/Connection.h"
#include "platform/dataset/Query.h"
#include "platform/dataset/Table.h"
#include "platform/widgets/MessageService.h"
#include "support/RunProgram.h"
#include "support/ScriptedMessages.h"

#include <QComboBox>
#include <QDate>
#include <QProcess>

namespace rejestrtest {

using zaliczkitest::Linia;

class Rejestry : public k7test::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        k7::db::Connection& db = *E().DB;
        for (const char* t :
             {"WYST_POZYCJE", "FAKTURY", "POZYCJE_ZAK", "ZAKUPOWE", "WYST_POZYCJE_KORYG", "FAKTURY_KORYG",
              "KORYG_STAWKI", "WYST_POZYCJE_ZAL", "FAKTURY_ZAL", "KSIEGA", "SPRZEDAWCY", "KONTRAHENCI"})
            db.execSql(QStringLiteral("DELETE FROM ") + QLatin1String(t));
        db.execSql(
            QStringLiteral("INSERT INTO SPRZEDAWCY (IDENT, FIRMA, ULICA, KOD, MIEJSCOWOSC, NIP, "
                           "ID_NUMERACJI) VALUES (:I, :F, :U, '30-001', 'Kraków', '677-000-11-22', 1)"),
            {{"I", "O'Brien"}, {"F", "Przedsiębiorstwo Żuraw O'Brien"}, {"U", "ul. Łąkowa 7"}});
        kontrahent("KLIENT", "Zakład Ślusarski Gęś i Syn");
        kontrahent("INNY", "Inny Odbiorca");
        E().Sprzedawcy->open();
        E().Sprzedawcy->refresh();
    }

    void kontrahent(const QString& ident, const QString& firma)
    {
        E().DB->execSql(
            QStringLiteral("INSERT INTO KONTRAHENCI (IDENT, FIRMA, ULICA, KOD, MIEJSCOWOSC, NIP, "
                           "USUNIETY) VALUES (:I, :F, 'ul. Długa 1', '31-147', 'Łódź', '525-111', 0)"),
            {{"I", ident}, {"F", firma}});
    }

    // A correction's header made the last of its document's corrections, as a save makes it.
    static QString SqlKorekty()
    {
        return QStringLiteral(
            "INSERT INTO FAKTURY_KORYG (NR_F_KORYG, NR_FAKTURY, DATA_WYST, NETTO, WARTOSCVAT, "
            "BRUTTO, KOLEJNOSC) SELECT :NR, :F, :D, :N, :V, :B, COALESCE(MAX(KOLEJNOSC), 0) + 1 "
            "FROM FAKTURY_KORYG WHERE NR_FAKTURY = :F2");
    }

    // A stored invoice, net based, rate 1, its totals the sums of its lines.
    void faktura(const QString& nr, const QDate& data, const std::vector<Linia>& linie,
                 const QString& kontrahent = QStringLiteral("KLIENT"), bool zakup = false,
                 const QString& kol = QStringLiteral("07"),
                 const QString& sprzedawca = QStringLiteral("O'Brien"))
    {
        double n = 0, v = 0;
        for (const Linia& l : linie) {
            n += l.netto;
            v += l.kwotaVat;
        }
        const QString tabela = zakup ? QStringLiteral("ZAKUPOWE") : QStringLiteral("FAKTURY");
        E().DB->execSql(QStringLiteral("INSERT INTO ") + tabela +
                            QStringLiteral(" (NR_FAKTURY, ID_SPRZEDAWCY, ID_KONTRAHENTA, NETTO, WARTOSCVAT, "
                                           "BRUTTO, DATA_WYST, DATA_SP, KURS, LICZOD, ZDARZENIE, KOL) VALUES "
                                           "(:NR, :S, :K, :N, :V, :B, :D, :D, 1, 'netto', :Z, :KOL)"),
                        {{"NR", nr},
                         {"S", sprzedawca},
                         {"K", kontrahent},
                         {"N", n},
                         {"V", v},
                         {"B", n + v},
                         {"D", data},
                         {"Z", QStringLiteral("Sprzedaż wyrobów, usług i towarów")},
                         {"KOL", kol}});
        zaliczkitest::linieDokumentu(*E().DB,
                                     zakup ? QStringLiteral("POZYCJE_ZAK") : QStringLiteral("WYST_POZYCJE"),
                                     QStringLiteral("NR_FAKTURY"), nr, linie);
        // As a save stores it: its rate table.
        ZapiszStawkiDokumentu(*E().DB, zakup ? Rodzina::Zakupowa : Rodzina::Faktura, nr);
    }

    void zaliczka(const QString& nr, const QDate& data, const std::vector<Linia>& linie, double wplacono,
                  const QString& poprzednia = {}, bool koncowa = false)
    {
        zaliczkitest::zaliczka(*E().DB, nr, data, linie, wplacono, poprzednia, koncowa);
    }

    // A correction of an invoice's first line to the given net and VAT; its totals are the differences.
    void korekta(const QString& nr, const QString& faktura, const QDate& data, const Linia& po,
                 double roznicaNetto, double roznicaVat)
    {
        E().DB->execSql(SqlKorekty(), {{"NR", nr},
                                       {"F", faktura},
                                       {"F2", faktura},
                                       {"D", data},
                                       {"N", roznicaNetto},
                                       {"V", roznicaVat},
                                       {"B", roznicaNetto + roznicaVat}});
        E().DB->execSql(
            QStringLiteral("INSERT INTO WYST_POZYCJE_KORYG (NR_F_KORYG, LP, VAT, NETTO, KWOTAVAT, "
                           "BRUTTO, NR_FAKTURY) VALUES (:NR, 1, :VAT, :N, :KV, :B, :F)"),
            {{"NR", nr},
             {"VAT", QString::fromUtf8(po.vat)},
             {"N", po.netto},
             {"KV", po.kwotaVat},
             {"B", po.netto + po.kwotaVat},
             {"F", faktura}});
        // As a save stores it: its place in the made order and its differences per rate.
        UzupelnijKorekty(*E().DB);
    }

    // A correction of any stored document with its lines after correction, numbered from 1; its totals
    // are the differences it states.
    void korekta(const QString& nr, const QString& dokument, const QDate& data, const std::vector<Linia>& po,
                 double roznicaNetto, double roznicaVat)
    {
        E().DB->execSql(SqlKorekty(), {{"NR", nr},
                                       {"F", dokument},
                                       {"F2", dokument},
                                       {"D", data},
                                       {"N", roznicaNetto},
                                       {"V", roznicaVat},
                                       {"B", roznicaNetto + roznicaVat}});
        zaliczkitest::linieDokumentu(*E().DB, QStringLiteral("WYST_POZYCJE_KORYG"),
                                     QStringLiteral("NR_F_KORYG"), nr, po);
        UzupelnijKorekty(*E().DB);
    }

    // One month of the working day: an invoice (VAT 2 147,65), an advance of 3 240,00 on an order of
    // 10 800,00 at 8 % (VAT 240,00), its final settlement (VAT 560,00) and a correction of the invoice
    // (VAT -55,20).
    void miesiacZZaliczkami(const QDate& d)
    {
        faktura("FV/1", d, {{"23", 9337.61, 2147.65}});
        zaliczka("FV/1/ZAL", d.addDays(1), {{"8", 10000, 800}}, 3240);
        zaliczka("FV/2/ZALK", d.addDays(2), {{"8", 10000, 800}}, 7560, "FV/1/ZAL", true);
        korekta("KOR/1", "FV/1", d.addDays(3), {"23", 9097.61, 2092.45}, -240, -55.2);
    }

    static void wypelnij(QComboBox* c, const QString& sql)
    {
        c->clear();
        k7::db::Query q(E().DB, sql);
        q.open();
        for (q.first(); !q.eof(); q.next())
            c->addItem(q.field(0)->asString());
    }

    k7test::ScriptedMessages boxes;
};

// Text of a PDF file as a reader extracts it.
inline QString tekstPdf(const QString& plik)
{
    return k7test::pdfText(plik);
}

} // namespace rejestrtest
