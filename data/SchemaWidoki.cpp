#include "data/SchemaWidoki.h"

// Texts of the views that the registers, summaries and the book read. Every line is fixed text; the
// helpers below only spare writing the same expression forms dozens of times.

namespace {

const QString K4 = QStringLiteral(" AS NUMERIC(18, 4))");
const QString K2 = QStringLiteral(" AS NUMERIC(18, 2))");

// One rate group of the registers: the column suffix and the condition on a line's VAT code.
struct Grupa
{
    QString kolumna;
    QString (*warunek)(const QString& alias);
};

QString war23(const QString& a)
{
    return a + ".VAT = '23'";
}
QString war8(const QString& a)
{
    return a + ".VAT = '8'";
}
QString war5(const QString& a)
{
    return a + ".VAT = '5'";
}
QString war0(const QString& a)
{
    return a + ".VAT = '0'";
}
QString warZw(const QString& a)
{
    return a + ".VAT = 'zw.'";
}
QString warNp(const QString& a)
{
    return "(" + a + ".VAT = 'np.' OR " + a + ".VAT = 'nd.')";
}
QString warX(const QString& a)
{
    return a + ".VAT <> '23' AND " + a + ".VAT <> '8' AND " + a + ".VAT <> '5' AND " + a +
           ".VAT <> '0' AND " + a + ".VAT <> 'nd.' AND " + a + ".VAT <> 'zw.' AND " + a + ".VAT <> 'np.'";
}

const Grupa grupy[] = {
    {"STAWKA_23", war23},  {"STAWKA_8", war8},    {"STAWKA_5", war5}, {"STAWKA_0", war0},
    {"ZWOLNIENIE", warZw}, {"NIEDOTYCZY", warNp}, {"STAWKA_X", warX},
};

// An amount of one rate's row in PLN as the rate table (data/TabelaStawek) converts it: × the rate of
// exchange taken to four places ÷ the unit of the currency the rate is quoted for (1 EUR, 100 HUF), rounded
// once to the grosz, half away from zero. The product of two NUMERIC(18, 4) is exact and its quotient by an
// integer keeps eight places, so the rounding is the routine's to the grosz. Every view that converts a
// stored row (or, for a document without rows, its header) converts it here. `kurs` is a header's KURS
// column; its unit is the PRZELICZNIK beside it.
QString wZlotych(const QString& kwota, const QString& kurs)
{
    QString przelicznik = kurs;
    przelicznik.replace(QStringLiteral(".KURS"), QStringLiteral(".PRZELICZNIK"));
    return "CAST(" + kwota + " * CAST(" + kurs + " AS NUMERIC(18, 4)) / " + przelicznik + K2;
}

// The sum in PLN of a stored correction's rows (KORYG_STAWKI) of one column, each row converted at the
// corrected document's rate `kurs`; a correction without rows (no lines) its header column's.
QString zloteKorekty(const QString& k, const QString& kurs, const QString& kolumna, const QString& naglowek)
{
    return "COALESCE((SELECT SUM(" + wZlotych("S." + kolumna, kurs) +
           ") FROM KORYG_STAWKI S WHERE S.NR_F_KORYG = " + k + ".NR_F_KORYG), " +
           wZlotych(k + "." + naglowek, kurs) + ")";
}

// The sum in PLN of a document's stored rate rows (STAWKI_DOKUMENTU, as its save worked them out) of one
// złoty column; `brak` when it has none.
QString zloteDokumentu(const QString& rodzina, const QString& nr, const QString& kolumna, const QString& brak)
{
    return "COALESCE((SELECT SUM(X." + kolumna + ") FROM STAWKI_DOKUMENTU X WHERE X.RODZINA = " + rodzina +
           " AND X.NR_DOKUMENTU = " + nr + "), " + brak + ")";
}

// A document's VAT in PLN: the sum of the złoty taxes of its stored rate rows (each rate's tax × the rate of
// exchange, rounded once); one without rows (no lines) its header's. rodzina: 0 an invoice, 3 a purchase.
QString vatFaktury(const QString& f, const QString& rodzina = QStringLiteral("0"))
{
    return zloteDokumentu(rodzina, f + ".NR_FAKTURY", "KWOTAVAT_ZL",
                          wZlotych(f + ".WARTOSCVAT", f + ".KURS"));
}

// A correction's VAT in PLN: each rate's stored difference × the corrected document's rate, rounded once (as
// its register row states it); a correction without rows its header's.
QString vatKorekty(const QString& k, const QString& fkt)
{
    return zloteKorekty(k, fkt + ".KURS", "KWOTAVAT", "WARTOSCVAT");
}

// The net in PLN of a document with stored rate rows: the sum of the rows' złoty nets, so that the book and
// the summary add up to the register; without rows (no lines) the header's, on the gross basis its gross
// less its tax.
QString nettoFaktury(const QString& f, const QString& rodzina = QStringLiteral("0"))
{
    const QString naglowek =
        "CASE WHEN " + f + ".LICZOD = 'brutto' THEN " + wZlotych(f + ".BRUTTO", f + ".KURS") + " - " +
        wZlotych(f + ".WARTOSCVAT", f + ".KURS") + " ELSE " + wZlotych(f + ".NETTO", f + ".KURS") + " END";
    return zloteDokumentu(rodzina, f + ".NR_FAKTURY", "NETTO_ZL", naglowek);
}
QString nettoKorekty(const QString& k, const QString& fkt)
{
    return zloteKorekty(k, fkt + ".KURS", "NETTO", "NETTO");
}

// Net, gross and VAT in PLN at the given scale of a document whose net and VAT in PLN are given: gross is
// their sum, as a rate table's is.
QStringList zlote(const QString& netto, const QString& vat, const QString& r = K2)
{
    return {"CAST(" + netto + r, "CAST(" + netto + " + " + vat + r, "CAST(" + vat + r};
}

QString przecinki(const QStringList& l, const QString& wciecie)
{
    QStringList w;
    for (int i = 0; i < l.size(); ++i)
        w << wciecie + l[i] + (i + 1 < l.size() ? "," : "");
    return w.join('\n');
}

QStringList kolumnyRejestru(bool zakupowe)
{
    QStringList k{"NR_FAKTURY",
                  "LP_FAKTURY",
                  "LP_POZYCJI",
                  "IDENT_SPRZEDAWCY",
                  "DATA_WYSTAWIENIA",
                  "TOWAR_USLUGA",
                  "IDENT_KONTRAHENTA",
                  "FIRMA_KONTRAHENTA",
                  "ULICA_KONTRAHENTA",
                  "KOD_KONTRAHENTA",
                  "MIEJSCOWOSC_KONTRAHENTA",
                  "NIP_KONTRAHENTA",
                  "KWOTA_NETTO"};
    for (const auto& g : grupy)
        k << "KWOTA_NETTO_" + g.kolumna;
    k << "KWOTA_BRUTTO"
      << "KWOTA_VAT";
    for (const auto& g : grupy)
        k << "KWOTA_VAT_" + g.kolumna;
    k << "ZAPLACONA"
      << "FORMA_PLATNOSCI"
      << "RODZAJ"
      << "DATA_PLATNOSCI"
      << "VAT"
      << "LICZOD";
    if (zakupowe) {
        k.removeOne("LP_FAKTURY");
        k.removeOne("RODZAJ");
    }
    return k;
}

QStringList kolumnySum()
{
    QStringList k{"NR_FAKTURY"};
    for (const auto& g : grupy)
        k << "KWOTA_NETTO_" + g.kolumna;
    for (const auto& g : grupy)
        k << "KWOTA_VAT_" + g.kolumna;
    return k;
}

const QStringList kolumnyKontrahenta{"IDENT", "FIRMA", "ULICA", "KOD", "MIEJSCOWOSC", "NIP"};

// A contractor's column under the alias knt. The name is the firm's, else the person's ("Imię i nazwisko"):
// a private buyer is named in the registers and the book as on the documents.
QString kolumnaKontrahenta(const QString& knt, const QString& k)
{
    if (k == QLatin1String("FIRMA"))
        return "COALESCE(NULLIF(TRIM(" + knt + ".FIRMA), ''), " + knt + ".NAZWISKO)";
    return knt + "." + k;
}

QStringList widok(const QString& nazwa, const QStringList& kolumny, const QStringList& cialo)
{
    QStringList l{"CREATE VIEW " + nazwa + " (", przecinki(kolumny, "  "), ")", "AS"};
    l << cialo;
    l.last() += ";";
    return l;
}

// The register's columns from the header's net on for a view of rate rows under the alias `a`: the header's
// net, gross and VAT in PLN (naglowek, in that order; its rows' sums, as in the book), each rate group's net
// (netto) and VAT (vatStawki), and the closing columns with the basis `liczOd`.
void kolumnyStawekRejestru(QStringList& s, const QStringList& naglowek, const QString& a,
                           const QString& netto, const QString& vatStawki,
                           const QString& liczOd = QStringLiteral("FKT.LICZOD"), bool zakupowe = false)
{
    s << naglowek[0];
    for (const auto& g : grupy)
        s << "CASE WHEN " + g.warunek(a) + " THEN " + netto + " ELSE 0.0 END";
    s << naglowek[1] << naglowek[2];
    for (const auto& g : grupy)
        s << "CASE WHEN " + g.warunek(a) + " THEN " + vatStawki + " ELSE 0.0 END";
    s << "FKT.ZAPLACONA"
      << "FKT.FORMA_PL";
    if (!zakupowe)
        s << "FKT.RODZAJ";
    s << "FKT.DATA_PL" << a + ".VAT" << liczOd;
}

// A register of invoices (FAKTURY, RODZINA 0) or of purchase invoices (ZAKUPOWE, RODZINA 3): one row per rate
// of each document, its rate table as its save stored it (STAWKI_DOKUMENTU) in PLN; the header's figures the
// sums of those rows. No tax is worked out here. A purchase invoice's rows state the tax it deducts: the
// tax of each rate on the rate's sum, as the supplier's invoice states it (art. 106e ust. 1 pkt 14) and as
// the purchase document's own rate table and total state it.
QStringList rejestrStawek(const QString& nazwa, bool zakupowe)
{
    const QString rodzina = zakupowe ? QStringLiteral("3") : QStringLiteral("0");
    const QString vat = vatFaktury("FKT", rodzina);
    QStringList s{"FKT.NR_FAKTURY"};
    if (!zakupowe)
        s << "FKT.NUMERFAKT";
    s << "S.LP"
      << "SPR.IDENT"
      << "FKT.DATA_WYST"
      << "CAST(NULL AS VARCHAR(250))";
    for (const auto& k : kolumnyKontrahenta)
        s << kolumnaKontrahenta("KNT", k);
    kolumnyStawekRejestru(s, zlote(nettoFaktury("FKT", rodzina), vat, K4), "S", "S.NETTO_ZL", "S.KWOTAVAT_ZL",
                          QStringLiteral("FKT.LICZOD"), zakupowe);
    return widok(
        nazwa, kolumnyRejestru(zakupowe),
        {"SELECT", przecinki(s, "  "), zakupowe ? "FROM ZAKUPOWE FKT" : "FROM FAKTURY FKT",
         "LEFT JOIN SPRZEDAWCY SPR ON FKT.ID_SPRZEDAWCY = SPR.IDENT",
         "LEFT JOIN STAWKI_DOKUMENTU S ON S.RODZINA = " + rodzina + " AND S.NR_DOKUMENTU = FKT.NR_FAKTURY",
         "LEFT JOIN KONTRAHENCI KNT ON FKT.ID_KONTRAHENTA = KNT.IDENT"});
}

// The documents a correction can correct, under the columns of FAKTURY: the invoices, then the advance
// invoices and final settlements whose number no invoice has (a correction finds its document in that
// order). ZALICZKOWA tells the two apart; PODSTAWA is the basis the correction's rates are computed on,
// the net one for an advance invoice as its corrective printout computes it.
QString dokumentyKorygowane()
{
    // An advance invoice has no basis column: it is computed from the net.
    const QString kolumny =
        QStringLiteral("NUMERFAKT, ID_SPRZEDAWCY, ID_KONTRAHENTA, KURS, PRZELICZNIK, ZAPLACONA, FORMA_PL, "
                       "RODZAJ, DATA_PL, DATA_WYST");
    return "(SELECT F.NR_FAKTURY, " + kolumny +
           ", F.LICZOD, 0 AS ZALICZKOWA, CASE WHEN F.RODZAJ IS DISTINCT FROM 6 AND F.LICZOD = 'brutto' THEN "
           "'brutto' ELSE 'netto' END AS PODSTAWA FROM FAKTURY F UNION ALL SELECT Z.NR_F_ZAL, " +
           kolumny +
           ", CAST(NULL AS VARCHAR(10)), 1, 'netto' FROM FAKTURY_ZAL Z WHERE NOT EXISTS (SELECT 1 FROM "
           "FAKTURY "
           "F WHERE F.NR_FAKTURY = Z.NR_F_ZAL))";
}

// The corrections' register: one row per rate of each correction, its difference as the correction stores
// it (KORYG_STAWKI, as its editor and printout state it), in PLN at the corrected document's rate. A rate
// the correction leaves as it was has its row of 0. A correction whose document an earlier release deleted
// was issued all the same: it stays listed, at the rate 1, without the parties it took from its document.
QStringList rejestrKorekt()
{
    QStringList s{"FKTKRG.NR_F_KORYG", "FKT.NUMERFAKT",    "S.LP",
                  "SPR.IDENT",         "FKTKRG.DATA_WYST", "CAST(NULL AS VARCHAR(250))"};
    for (const auto& k : kolumnyKontrahenta)
        s << kolumnaKontrahenta("KNT", k);
    // Each rate's difference in PLN rounded once to the grosz, as the rows of a rate table are.
    kolumnyStawekRejestru(s, zlote(nettoKorekty("FKTKRG", "FKT"), vatKorekty("FKTKRG", "FKT"), K4), "S",
                          wZlotych("S.NETTO", "FKT.KURS"), wZlotych("S.KWOTAVAT", "FKT.KURS"));
    for (QString& k : s)
        k.replace(QStringLiteral("FKT.KURS"), QStringLiteral("COALESCE(FKT.KURS, 1)"))
            .replace(QStringLiteral("FKT.PRZELICZNIK"), QStringLiteral("COALESCE(FKT.PRZELICZNIK, 1)"));
    return widok("V_REJESTR_FKTR_KORYGUJACYCHN", kolumnyRejestru(false),
                 {"SELECT", przecinki(s, "  "), "FROM FAKTURY_KORYG FKTKRG",
                  "JOIN KORYG_STAWKI S ON S.NR_F_KORYG = FKTKRG.NR_F_KORYG",
                  "LEFT JOIN " + dokumentyKorygowane() + " FKT ON FKTKRG.NR_FAKTURY = FKT.NR_FAKTURY",
                  "LEFT JOIN SPRZEDAWCY SPR ON FKT.ID_SPRZEDAWCY = SPR.IDENT",
                  "LEFT JOIN KONTRAHENCI KNT ON FKT.ID_KONTRAHENTA = KNT.IDENT"});
}

// Per-document rate sums over a register view of rate rows (alias v), grouped by number and basis, in the
// order of kolumnySum() after NR_FAKTURY. The rows hold each rate's net and tax in PLN as the documents'
// rate tables (or a correction's differences) state them, on either basis: they are added up as they are.
QStringList sumyStawek(const QString& v)
{
    const QString r = K4;
    QStringList s;
    for (const auto& g : grupy)
        s << "CAST(SUM(" + v + ".KWOTA_NETTO_" + g.kolumna + ")" + r;
    for (const auto& g : grupy)
        s << "CAST(SUM(" + v + ".KWOTA_VAT_" + g.kolumna + ")" + r;
    return s;
}

// Sum view over a line view.
QStringList sumy(const QString& nazwa, const QString& zrodlo, const QString& v)
{
    QStringList s{v + ".NR_FAKTURY"};
    s << sumyStawek(v);
    return widok(nazwa, kolumnySum(),
                 {"SELECT", przecinki(s, "  "),
                  "FROM " + zrodlo + " " + v + " GROUP BY " + v + ".NR_FAKTURY, " + v + ".LICZOD ORDER BY " +
                      v + ".NR_FAKTURY"});
}

// Every row of both parts: a register, summary or book must not lose a document because another
// one happens to give an equal row.
QStringList suma2(const QString& nazwa, const QStringList& kolumny, const QString& a, const QString& b)
{
    return widok(nazwa, kolumny, {"SELECT * FROM " + a, "UNION ALL", "SELECT * FROM " + b});
}

QStringList kolumnyZestawienia()
{
    return {"NR_FAKTURY",
            "LP_FAKTURY",
            "IDENT_SPRZEDAWCY",
            "DATA_WYSTAWIENIA",
            "IDENT_KONTRAHENTA",
            "FIRMA_KONTRAHENTA",
            "ULICA_KONTRAHENTA",
            "KOD_KONTRAHENTA",
            "MIEJSCOWOSC_KONTRAHENTA",
            "NIP_KONTRAHENTA",
            "KWOTA_NETTO",
            "KWOTA_BRUTTO",
            "KWOTA_VAT",
            "ZAPLACONA",
            "FORMA_PLATNOSCI",
            "RODZAJ",
            "DATA_PLATNOSCI",
            "DATA_SP"};
}

QStringList kolumnyKsiegi()
{
    return {"NR_FAKTURY",
            "IDENT_SPRZEDAWCY",
            "DATA_WYSTAWIENIA",
            "IDENT_KONTRAHENTA",
            "FIRMA_KONTRAHENTA",
            "ULICA_KONTRAHENTA",
            "KOD_KONTRAHENTA",
            "MIEJSCOWOSC_KONTRAHENTA",
            "NIP_KONTRAHENTA",
            "KWOTA_NETTO",
            "KWOTA_BRUTTO",
            "KWOTA_VAT",
            "RODZAJ",
            "ZDARZENIE",
            "KOL"};
}

QStringList kontrahent(const QString& knt)
{
    QStringList s;
    for (const auto& k : kolumnyKontrahenta)
        s << kolumnaKontrahenta(knt, k);
    return s;
}

// One block of the book views: a document's net and VAT in PLN as its stored rate rows state them (a sales or
// purchase document's, a correction's, see nettoFaktury and nettoKorekty), gross their sum.
QStringList blokKsiegi(const QString& nr, const QString& data, const QString& spr, const QString& knt,
                       const QString& rodzaj, const QString& zdarzenie, const QString& netto,
                       const QString& vat)
{
    QStringList s{nr, spr + ".IDENT", data};
    s << kontrahent(knt);
    s << zlote(netto, vat);
    s << "'" + rodzaj + "'" << zdarzenie + ".ZDARZENIE" << zdarzenie + ".KOL";
    return s;
}

} // namespace

QString NettoFakturyWZlotych(const QString& alias)
{
    QString netto = nettoFaktury(alias);
    return netto.replace(alias + ".KURS", "COALESCE(" + alias + ".KURS, 1)");
}

QStringList SumyStawekRejestru(const QString& alias)
{
    const QStringList wyrazenia = sumyStawek(alias);
    const QStringList nazwy = kolumnySum().mid(1);
    QStringList l;
    for (int i = 0; i < wyrazenia.size(); ++i)
        l << wyrazenia[i] + " AS " + nazwy[i];
    return l;
}

QStringList WidokRejestruFakturVat()
{
    return rejestrStawek("V_REJESTR_FAKTUR_VATN", false);
}

QStringList WidokRejestruFakturVatSuma()
{
    // The rows are the invoices' rate tables as stored: summed as they are.
    return sumy("V_REJESTR_FAKTUR_VAT_SUMAN", "V_REJESTR_FAKTUR_VATN", "VRFV");
}

QStringList WidokRejestruKorekt()
{
    return rejestrKorekt();
}

QStringList WidokRejestruKorektSuma()
{
    return sumy("V_REJESTR_FKTR_KOR_SUMN", "V_REJESTR_FKTR_KORYGUJACYCHN", "VRFK");
}

QStringList WidokRejestruWszystkich()
{
    return suma2("V_REJESTR_FAKTUR_ALLN", kolumnyRejestru(false), "V_REJESTR_FAKTUR_VATN",
                 "V_REJESTR_FKTR_KORYGUJACYCHN");
}

QStringList WidokRejestruWszystkichSuma()
{
    return suma2("V_REJESTR_FAKTUR_ALL_SUMAN", kolumnySum(), "V_REJESTR_FAKTUR_VAT_SUMAN",
                 "V_REJESTR_FKTR_KOR_SUMN");
}

QStringList WidokRejestruZakupow()
{
    return rejestrStawek("V_REJESTR_FAKTUR_ZAK", true);
}

QStringList WidokRejestruZakupowSuma()
{
    return sumy("V_REJESTR_FAKTUR_ZAK_SUMA", "V_REJESTR_FAKTUR_ZAK", "VRFV");
}

QStringList WidokZestawieniaFakturVat()
{
    QStringList s{"FKT.NR_FAKTURY", "FKT.NUMERFAKT", "SPR.IDENT", "FKT.DATA_WYST"};
    s << kontrahent("KNT");
    s << zlote(nettoFaktury("FKT"), vatFaktury("FKT"));
    s << "FKT.ZAPLACONA"
      << "FKT.FORMA_PL"
      << "FKT.RODZAJ"
      << "FKT.DATA_PL"
      << "FKT.DATA_SP";
    return widok("V_ZESTAWIENIE_FAKTUR_VAT", kolumnyZestawienia(),
                 {"SELECT", przecinki(s, "  "), "FROM FAKTURY FKT",
                  "LEFT JOIN SPRZEDAWCY SPR ON FKT.ID_SPRZEDAWCY = SPR.IDENT",
                  "LEFT JOIN KONTRAHENCI KNT ON FKT.ID_KONTRAHENTA = KNT.IDENT"});
}

QStringList WidokZestawieniaKorekt()
{
    QStringList s{"FKTKRG.NR_F_KORYG", "FKT.NUMERFAKT", "SPR.IDENT", "FKTKRG.DATA_WYST"};
    s << kontrahent("KNT");
    s << zlote(nettoKorekty("FKTKRG", "FKT"), vatKorekty("FKTKRG", "FKT"));
    s << "FKT.ZAPLACONA"
      << "FKT.FORMA_PL"
      << "FKT.RODZAJ"
      << "FKT.DATA_PL"
      << "FKT.DATA_WYST";
    return widok("V_ZESTAWIENIE_FKTR_KORYGUJACYCH", kolumnyZestawienia(),
                 {"SELECT", przecinki(s, "  "), "FROM FAKTURY_KORYG FKTKRG",
                  "LEFT JOIN " + dokumentyKorygowane() + " FKT ON FKTKRG.NR_FAKTURY = FKT.NR_FAKTURY",
                  "LEFT JOIN SPRZEDAWCY SPR ON FKT.ID_SPRZEDAWCY = SPR.IDENT",
                  "LEFT JOIN KONTRAHENCI KNT ON FKT.ID_KONTRAHENTA = KNT.IDENT"});
}

QStringList WidokZestawieniaWszystkich()
{
    return suma2("V_ZESTAWIENIE_FAKTUR_ALL", kolumnyZestawienia(), "V_ZESTAWIENIE_FAKTUR_VAT",
                 "V_ZESTAWIENIE_FKTR_KORYGUJACYCH");
}

QStringList WidokKsiegi()
{
    const QStringList sprzedaz = blokKsiegi("FKT.NR_FAKTURY", "FKT.DATA_WYST", "SPR", "KNT", "1", "FKT",
                                            nettoFaktury("FKT"), vatFaktury("FKT"));
    QStringList wpisy{"FKT2.NR_DOKUMENTU", "SPR2.IDENT", "FKT2.DATA_WYST"};
    wpisy << kontrahent("KNT2");
    wpisy << "FKT2.KWOTA"
          << "FKT2.KWOTA"
          << "FKT2.KWOTA"
          << "'2'"
          << "FKT2.ZDARZENIE"
          << "FKT2.KOL";
    const QStringList zakupy = blokKsiegi("FKT1.NR_FAKTURY", "FKT1.DATA_WYST", "SPR1", "KNT1", "0", "FKT1",
                                          nettoFaktury("FKT1", "3"), vatFaktury("FKT1", "3"));
    return widok("V_PKPIR", kolumnyKsiegi(),
                 {"SELECT", przecinki(sprzedaz, "  "), "FROM FAKTURY FKT",
                  "LEFT JOIN SPRZEDAWCY SPR ON FKT.ID_SPRZEDAWCY = SPR.IDENT",
                  "LEFT JOIN KONTRAHENCI KNT ON FKT.ID_KONTRAHENTA = KNT.IDENT", "UNION ALL", "SELECT",
                  przecinki(wpisy, "  "), "FROM KSIEGA FKT2",
                  "LEFT JOIN SPRZEDAWCY SPR2 ON FKT2.ID_SPRZEDAWCY = SPR2.IDENT",
                  "LEFT JOIN KONTRAHENCI KNT2 ON FKT2.ID_KONTRAHENTA = KNT2.IDENT", "UNION ALL", "SELECT",
                  przecinki(zakupy, "  "), "FROM ZAKUPOWE FKT1",
                  "LEFT JOIN SPRZEDAWCY SPR1 ON FKT1.ID_SPRZEDAWCY = SPR1.IDENT",
                  "LEFT JOIN KONTRAHENCI KNT1 ON FKT1.ID_KONTRAHENTA = KNT1.IDENT"});
}

QStringList WidokKsiegiWszystkich()
{
    const QStringList korekty =
        blokKsiegi("FKTKRG3.NR_F_KORYG", "FKTKRG3.DATA_WYST", "SPR3", "KNT3", "3", "FKT3",
                   nettoKorekty("FKTKRG3", "FKT3"), vatKorekty("FKTKRG3", "FKT3"));
    return widok("V_PKPIR_ALL", kolumnyKsiegi(),
                 {"SELECT * FROM V_PKPIR", "UNION ALL", "SELECT", przecinki(korekty, "  "),
                  "FROM FAKTURY_KORYG FKTKRG3",
                  "LEFT JOIN FAKTURY FKT3 ON FKTKRG3.NR_FAKTURY = FKT3.NR_FAKTURY",
                  "LEFT JOIN SPRZEDAWCY SPR3 ON FKT3.ID_SPRZEDAWCY = SPR3.IDENT",
                  "LEFT JOIN KONTRAHENCI KNT3 ON FKT3.ID_KONTRAHENTA = KNT3.IDENT",
                  // A correction of an advance invoice enters the book through its chain (V_PKPIR_ZAL).
                  "WHERE FKT3.NR_FAKTURY IS NOT NULL OR NOT EXISTS (SELECT 1 FROM FAKTURY_ZAL Z WHERE "
                  "Z.NR_F_ZAL = FKTKRG3.NR_FAKTURY)"});
}

// ---------------------------------------------------------------- advance invoices
//
// An advance invoice enters the sales registers and the summaries in the period of its issue date with
// the rows its save stored (ZALICZKI_STAWKI): the amount received split over the order's rates, or for a
// final settlement (KONCOWA = 1) the order less the earlier advances as corrected, rate by rate, so that
// a chain adds up to its order once. The split is data/PodzialZaliczki's; the views only add rows up. The
// book differs: an advance received for a later delivery is not income, so the book takes a chain once, as
// its order, on the final settlement's date (see V_PKPIR_ZAL).
// Amounts here are in the document's currency; the readers convert them at its rate.

namespace {

// The net or the tax in PLN of an advance's stored rows (V_ZAL_ROZLICZENIE) of the advance `nr`, each row
// converted at the rate `kursZaliczki` once, as its register rows state them.
QString zloteZaliczki(const QString& nr, const QString& kursZaliczki, const QString& kolumna)
{
    return "(SELECT SUM(" + wZlotych("R." + kolumna, kursZaliczki) +
           ") FROM V_ZAL_ROZLICZENIE R WHERE R.NR_F_ZAL = " + nr + ")";
}

// Per-document amounts in PLN under the alias ZR: the sums of its rows' converted net and tax, gross their
// sum.
QStringList kwotyZaliczki()
{
    return zlote("ZR.NETTO", "ZR.KWOTA_VAT");
}

const QStringList zrodloZaliczki{
    "FROM FAKTURY_ZAL FKT",
    "JOIN (SELECT R.NR_F_ZAL, SUM(" + wZlotych("R.NETTO", "Z.KURS") + ") AS NETTO, SUM(" +
        wZlotych("R.KWOTA_VAT", "Z.KURS") +
        ") AS KWOTA_VAT FROM V_ZAL_ROZLICZENIE R JOIN FAKTURY_ZAL Z ON Z.NR_F_ZAL = R.NR_F_ZAL GROUP BY "
        "R.NR_F_ZAL) ZR ON ZR.NR_F_ZAL = FKT.NR_F_ZAL",
    "LEFT JOIN SPRZEDAWCY SPR ON FKT.ID_SPRZEDAWCY = SPR.IDENT",
    "LEFT JOIN KONTRAHENCI KNT ON FKT.ID_KONTRAHENTA = KNT.IDENT"};

} // namespace

QStringList WidokLancuchaZaliczek()
{
    // Each final settlement with every earlier advance of its chain, found by following NR_POD back. A
    // chain that leads back into itself ends: the depth is bounded and every advance is listed once.
    return widok(
        "V_ZAL_LANCUCH", {"NR_KONCOWEJ", "NR_F_ZAL"},
        {"WITH RECURSIVE L (NR_KONCOWEJ, NR, GLEBOKOSC) AS (",
         "  SELECT K.NR_F_ZAL, K.NR_POD, 1 FROM FAKTURY_ZAL K WHERE K.KONCOWA = 1 AND K.NR_POD <> ''",
         "  UNION ALL",
         "  SELECT L.NR_KONCOWEJ, Z.NR_POD, L.GLEBOKOSC + 1 FROM L JOIN FAKTURY_ZAL Z ON Z.NR_F_ZAL = "
         "L.NR",
         "  WHERE Z.NR_POD <> '' AND L.GLEBOKOSC < 500)",
         "SELECT DISTINCT L.NR_KONCOWEJ, L.NR FROM L JOIN FAKTURY_ZAL Z ON Z.NR_F_ZAL = L.NR",
         "WHERE L.NR <> L.NR_KONCOWEJ"});
}

QStringList WidokRozliczeniaZaliczek()
{
    // What each advance and final settlement enters, rate by rate: the rows its save stored as
    // data/PodzialZaliczki works them out.
    return widok("V_ZAL_ROZLICZENIE", {"NR_F_ZAL", "VAT", "KOLEJNOSC", "BRUTTO", "KWOTA_VAT", "NETTO"},
                 {"SELECT S.NR_F_ZAL, S.VAT, S.LP, S.BRUTTO, S.KWOTAVAT, S.NETTO FROM ZALICZKI_STAWKI S"});
}

QStringList WidokRejestruZaliczek()
{
    // The shape of the invoice register, one row per rate of each advance: its rate columns hold the net
    // and its VAT columns the tax of the rows the advance stored, summed as they are.
    // Each rate's net and tax in PLN converted once, as the rows of a rate table are (not the gross and the
    // tax converted and the net drawn from them, which is a grosz off now and then); gross their sum.
    const QString netto = wZlotych("ZR.NETTO", "FKT.KURS");
    const QString vat = wZlotych("ZR.KWOTA_VAT", "FKT.KURS");
    const auto calosc = [](const QString& w) {
        return "CAST(SUM(" + w + ") OVER (PARTITION BY ZR.NR_F_ZAL) AS NUMERIC(18, 4))";
    };
    QStringList s{"FKT.NR_F_ZAL", "FKT.NUMERFAKT", "ZR.KOLEJNOSC",
                  "SPR.IDENT",    "FKT.DATA_WYST", "CAST(NULL AS VARCHAR(250))"};
    s << kontrahent("KNT");
    kolumnyStawekRejestru(s, {calosc(netto), calosc(netto + " + " + vat), calosc(vat)}, "ZR", netto, vat,
                          QStringLiteral("CAST('brutto' AS VARCHAR(10))"));
    return widok("V_REJESTR_FAKTUR_ZALN", kolumnyRejestru(false),
                 {"SELECT", przecinki(s, "  "), "FROM V_ZAL_ROZLICZENIE ZR",
                  "JOIN FAKTURY_ZAL FKT ON FKT.NR_F_ZAL = ZR.NR_F_ZAL",
                  "LEFT JOIN SPRZEDAWCY SPR ON FKT.ID_SPRZEDAWCY = SPR.IDENT",
                  "LEFT JOIN KONTRAHENCI KNT ON FKT.ID_KONTRAHENTA = KNT.IDENT"});
}

QStringList WidokZestawieniaZaliczek()
{
    // An advance documents money received: it is never listed as unpaid. A final settlement is, while
    // anything of what it asks for is still due.
    QStringList s{"FKT.NR_F_ZAL", "FKT.NUMERFAKT", "SPR.IDENT", "FKT.DATA_WYST"};
    s << kontrahent("KNT") << kwotyZaliczki();
    s << "CAST(CASE WHEN EXISTS (SELECT 1 FROM V_NALEZNOSCI N WHERE N.NR_DOKUMENTU = FKT.NR_F_ZAL AND "
         "N.KONCOWA = 1 AND N.POZOSTALO_KP >= 0.005) THEN 1 ELSE 0 END AS SMALLINT)"
      << "FKT.FORMA_PL"
      << "FKT.RODZAJ"
      << "FKT.DATA_PL"
      << "FKT.DATA_SP";
    return widok("V_ZESTAWIENIE_FAKTUR_ZAL", kolumnyZestawienia(),
                 QStringList{"SELECT", przecinki(s, "  ")} + zrodloZaliczki);
}

QStringList WidokKsiegiZaliczek()
{
    // Sales income, without an event or column of its own (so column "07"). A chain is income once, on
    // its final settlement's date, with the whole order's net (the settlement's header states the order as
    // the corrections made before it left it): an advance alone, or a chain not settled yet, is not in the
    // book, nor is a correction of an advance. A correction of the settlement, made after it whatever the
    // dates say, enters on its own date with its own change (RODZAJ '3', as the book's corrections).
    // In PLN: the order as the settlement's stored rate table converts it, rate by rate (STAWKI_DOKUMENTU,
    // RODZINA 2); a correction's rows each converted at the settlement's rate; gross net plus tax.
    const auto kwoty = [](const QString& f) {
        if (f == QLatin1String("FKT"))
            return zlote(
                zloteDokumentu("2", "FKT.NR_F_ZAL", "NETTO_ZL", wZlotych("FKT.NETTO", "FKT.KURS")),
                zloteDokumentu("2", "FKT.NR_F_ZAL", "KWOTAVAT_ZL", wZlotych("FKT.WARTOSCVAT", "FKT.KURS")));
        return zlote(nettoKorekty(f, "FKT"), vatKorekty(f, "FKT"));
    };
    const auto blok = [&](const QString& nr, const QString& data, const QString& f, const QString& rodzaj) {
        QStringList s{nr, "SPR.IDENT", data};
        s << kontrahent("KNT") << kwoty(f);
        s << "'" + rodzaj + "'"
          << "CAST(NULL AS VARCHAR(50))"
          << "CAST(NULL AS VARCHAR(2))";
        return przecinki(s, "  ");
    };
    const QStringList strony{"LEFT JOIN SPRZEDAWCY SPR ON FKT.ID_SPRZEDAWCY = SPR.IDENT",
                             "LEFT JOIN KONTRAHENCI KNT ON FKT.ID_KONTRAHENTA = KNT.IDENT"};
    QStringList cialo{"SELECT", blok("FKT.NR_F_ZAL", "FKT.DATA_WYST", "FKT", "1"), "FROM FAKTURY_ZAL FKT"};
    cialo << strony;
    cialo << "WHERE FKT.KONCOWA = 1"
          << "UNION ALL"
          << "SELECT" << blok("FKTKRG.NR_F_KORYG", "FKTKRG.DATA_WYST", "FKTKRG", "3")
          << "FROM FAKTURY_KORYG FKTKRG"
          << "JOIN FAKTURY_ZAL FKT ON FKT.NR_F_ZAL = FKTKRG.NR_FAKTURY";
    cialo << strony;
    // A correction of a number that an invoice holds as well corrects the invoice (V_PKPIR_ALL books it).
    cialo << "WHERE FKT.KONCOWA = 1"
          << "AND NOT EXISTS (SELECT 1 FROM FAKTURY F WHERE F.NR_FAKTURY = FKTKRG.NR_FAKTURY)";
    return widok("V_PKPIR_ZAL", kolumnyKsiegi(), cialo);
}

// ---------------------------------------------------------------- what is still due
//
// One row for every document that can be owed: each invoice, and each final settlement of an advance chain
// whose number no invoice holds. What is due is what the document asks for, less what was paid with it,
// plus its corrections' gross differences (never below zero: a correction beyond it owes the buyer, not
// him); cash receipts pay it up to what is due (a receipt holds what was handed over, change included).
// An invoice marked paid (ZAPLACONA 0) owes nothing, whatever its amounts; NALEZNOSC is what the amounts
// alone leave, which the paid flag follows (data/Naleznosc). The register's pane, the receipt dialog, the
// demand, the invoice summary and the debtor list all read it here.

namespace {

// What a final settlement asks for: the gross of the rows its save stored (the order less the advances as
// corrected), which its printout states as "Do zapłaty". Its WPLACONO is what was paid with it.
QString kwotaKoncowej(const QString& z)
{
    return "COALESCE((SELECT SUM(R.BRUTTO) FROM V_ZAL_ROZLICZENIE R WHERE R.NR_F_ZAL = " + z +
           ".NR_F_ZAL), 0)";
}

QString sumaKorekt(const QString& wyrazenie, const QString& nr)
{
    return "COALESCE((SELECT SUM(" + wyrazenie + ") FROM FAKTURY_KORYG K WHERE K.NR_FAKTURY = " + nr +
           "), 0)";
}

// The net (brutto: the gross, net plus tax) in PLN of every correction of the document `nr`: their stored
// rows, each converted at the document's rate `kursDokumentu`, as the corrections' register rows state them.
QString zloteKorektDokumentu(const QString& nr, const QString& kursDokumentu, bool brutto = false)
{
    QString kwota = zloteKorekty("K", kursDokumentu, "NETTO", "NETTO");
    if (brutto)
        kwota += " + " + zloteKorekty("K", kursDokumentu, "KWOTAVAT", "WARTOSCVAT");
    return "COALESCE((SELECT SUM(" + kwota + ") FROM FAKTURY_KORYG K WHERE K.NR_FAKTURY = " + nr + "), 0)";
}

// A document's gross in PLN under the alias D of what is due: an invoice's as the register files it, the sum
// of its stored rate rows' złoty gross (each row's net and tax converted once; one without rows, no lines,
// its header's converted as a row is), a final settlement's its rows' (V_ZAL_ROZLICZENIE) converted row by
// row; with its corrections' rows converted at its rate.
QString bruttoWZlotych()
{
    const QString naglowek = "CASE WHEN D.LICZOD = 'brutto' THEN " + wZlotych("D.H_BRUTTO", "D.KURS") +
                             " ELSE " + wZlotych("D.H_NETTO", "D.KURS") + " + " +
                             wZlotych("D.H_VAT", "D.KURS") + " END";
    return "IIF(D.KONCOWA = 0, " + zloteDokumentu("0", "D.NR", "BRUTTO_ZL", naglowek) + ", COALESCE(" +
           zloteZaliczki("D.NR", "D.KURS", "NETTO") + " + " + zloteZaliczki("D.NR", "D.KURS", "KWOTA_VAT") +
           ", 0)) + " + zloteKorektDokumentu("D.NR", "D.KURS", true);
}

QString sumaWplat(const QString& nr)
{
    return "COALESCE((SELECT SUM(P.KWOTA) FROM KP P WHERE P.FAKTURA = " + nr + "), 0)";
}

} // namespace

QString DoZaplatyFaktury(const QString& f)
{
    return "MAXVALUE(0, COALESCE(" + f + ".POZOSTALO, MAXVALUE(0, " + f + ".BRUTTO - COALESCE(" + f +
           ".WPLACONO, 0))) + " + sumaKorekt("K.BRUTTO", f + ".NR_FAKTURY") + ")";
}

QString SumaWplatKP(const QString& nr)
{
    return sumaWplat(nr);
}

QStringList WidokNaleznosci()
{
    const QString r = K2;
    const QString oplacone = "MINVALUE(D.WPLATY, D.DO_ZAPLATY)";
    const QString zaplacona = "D.ZAPLACONA = 0";
    // In PLN what is due is the document's gross as its rows convert it (the register's), less what was paid
    // converted once at its rate: never a remaining total converted, which is a grosz off the rows now and
    // then.
    // Worked out here, not in the documents' rows below, so that a reader of the other columns (the paid
    // flag's renewal in every save) does not pay for it.
    const QString bruttoWaluty = "(IIF(D.KONCOWA = 0, D.H_BRUTTO, COALESCE((SELECT SUM(R.BRUTTO) FROM "
                                 "V_ZAL_ROZLICZENIE R WHERE R.NR_F_ZAL = D.NR), 0)) + " +
                                 sumaKorekt("K.BRUTTO", "D.NR") + ")";
    const auto zostaloWZlotych = [&](const QString& zostalo) {
        return "IIF(" + zaplacona + " OR " + zostalo + " < 0.005, 0, CAST(" + bruttoWZlotych() + r + " - " +
               wZlotych("(" + bruttoWaluty + " - (" + zostalo + "))", "D.KURS") + ")";
    };
    const QStringList s{"D.NR",
                        "D.KONCOWA",
                        "D.ID_KONTRAHENTA",
                        "D.DATA_WYST",
                        "D.DATA_PL",
                        "D.KURS",
                        "D.NETTO_ZL",
                        "D.Z_DOKUMENTEM + IIF(" + zaplacona + ", D.DO_ZAPLATY, 0)",
                        "IIF(" + zaplacona + ", 0, D.DO_ZAPLATY)",
                        "D.Z_DOKUMENTEM + IIF(" + zaplacona + ", D.DO_ZAPLATY, " + oplacone + ")",
                        "IIF(" + zaplacona + ", 0, D.DO_ZAPLATY - " + oplacone + ")",
                        "D.DO_ZAPLATY - " + oplacone,
                        zostaloWZlotych("D.DO_ZAPLATY"),
                        zostaloWZlotych("D.DO_ZAPLATY - " + oplacone)};
    // The net after corrections in PLN as the summary lists the rows: the invoice's and each correction's at
    // the invoice's basis and rate; a final settlement's as the register enters it.
    const QStringList faktury{"F.NR_FAKTURY AS NR",
                              "0 AS KONCOWA",
                              "F.ID_KONTRAHENTA",
                              "F.DATA_WYST",
                              "F.DATA_PL",
                              "COALESCE(F.KURS, 1) AS KURS",
                              "COALESCE(F.PRZELICZNIK, 1) AS PRZELICZNIK",
                              "CAST(" + nettoFaktury("F") + " + " +
                                  zloteKorektDokumentu("F.NR_FAKTURY", "F.KURS") + r + " AS NETTO_ZL",
                              "F.ZAPLACONA",
                              "COALESCE(F.WPLACONO, 0) AS Z_DOKUMENTEM",
                              DoZaplatyFaktury("F") + " AS DO_ZAPLATY",
                              SumaWplatKP("F.NR_FAKTURY") + " AS WPLATY",
                              "F.LICZOD",
                              "F.NETTO AS H_NETTO",
                              "F.WARTOSCVAT AS H_VAT",
                              "F.BRUTTO AS H_BRUTTO"};
    // A final settlement's: what it asks less what was paid with it, with its corrections.
    const QString resztaKoncowej = "MAXVALUE(0, " + kwotaKoncowej("Z") + " - COALESCE(Z.WPLACONO, 0) + " +
                                   sumaKorekt("K.BRUTTO", "Z.NR_F_ZAL") + ")";
    const QStringList koncowe{"Z.NR_F_ZAL",
                              "1",
                              "Z.ID_KONTRAHENTA",
                              "Z.DATA_WYST",
                              "Z.DATA_PL",
                              "COALESCE(Z.KURS, 1)",
                              "COALESCE(Z.PRZELICZNIK, 1)",
                              "CAST(COALESCE(" + zloteZaliczki("Z.NR_F_ZAL", "Z.KURS", "NETTO") + ", 0) + " +
                                  zloteKorektDokumentu("Z.NR_F_ZAL", "Z.KURS") + r,
                              "CAST(NULL AS SMALLINT)",
                              "COALESCE(Z.WPLACONO, 0)",
                              resztaKoncowej,
                              sumaWplat("Z.NR_F_ZAL"),
                              "CAST(NULL AS VARCHAR(10))",
                              "Z.NETTO",
                              "Z.WARTOSCVAT",
                              "Z.BRUTTO"};
    return widok("V_NALEZNOSCI",
                 {"NR_DOKUMENTU", "KONCOWA", "ID_KONTRAHENTA", "DATA_WYST", "DATA_PL", "KURS", "NETTO_ZL",
                  "WPLACONO", "POZOSTALO", "WPLACONO_KP", "POZOSTALO_KP", "NALEZNOSC", "POZOSTALO_ZL",
                  "POZOSTALO_KP_ZL"},
                 {"SELECT", przecinki(s, "  "), "FROM (", "  SELECT", przecinki(faktury, "    "),
                  "  FROM FAKTURY F", "  UNION ALL", "  SELECT", przecinki(koncowe, "    "),
                  "  FROM FAKTURY_ZAL Z WHERE Z.KONCOWA = 1 AND NOT EXISTS (SELECT 1 FROM FAKTURY F WHERE "
                  "F.NR_FAKTURY = Z.NR_F_ZAL)",
                  ") D"});
}
